-- The company's default warehouse, which "Estoque Físico" at the station lists the shown
-- product's stock in.
UPDATE quira_ven.parametros SET almoxarifado_padrao = 1 WHERE codigo_empresa = 1;
