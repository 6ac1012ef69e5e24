-- The demo plant's box labels.
--   20 "CAIXA ZPL": a ZPL template layout at 203 dpi (8 dots/mm) and 300 dpi
--      (12 dots/mm), 100 x 75 mm, filled by its statement for :NUMERO_CAIXA and
--      :CODIGO_EMPRESA (for example box 0000100001 of company 1).
--   21 "CAIXA LINHAS": a line layout of two records (ZPL commands around the fields)
--      over the same statement.
-- Workstation resolution: '1' (203 dpi) for company 1, '2' (300 dpi) for company 2.

INSERT INTO quira_ven.layout_exp (id_layout_exp, descricao, ativo, novo_layout, sql,
                                  layout_etiqueta, layout_etiqueta_300dpi)
VALUES (20, 'CAIXA ZPL', 1, 1,
$sql$SELECT l.numero_caixa AS numero_caixa, p.codigo_produto, p.descricao AS produto,
       round(l.peso, 3) AS peso, l.data_producao::date AS data_producao,
       l.data_validade::date AS data_validade, e.razao_social AS empresa
  FROM quira_pcp.lote_entrada l
  JOIN quira_ven.produto p ON p.sequencial_produto = l.sequencial_produto
  JOIN quira_fis.empresa e ON e.codigo_empresa = :CODIGO_EMPRESA
 WHERE l.numero_caixa = :NUMERO_CAIXA$sql$,
$zpl$^XA^CI28^PW800^LL600
^FO40,30^A0N,36,36^FD<<EMPRESA>>^FS
^FO40,90^A0N,48,48^FD<<PRODUTO>>^FS
^FO40,160^A0N,30,30^FDProduto: <<CODIGO_PRODUTO>>^FS
^FO40,200^A0N,30,30^FDPeso liquido: <<PESO>> kg^FS
^FO40,240^A0N,30,30^FDProducao: <<DATA_PRODUCAO>>  Validade: <<DATA_VALIDADE>>^FS
^FO40,300^BY3^BCN,160,Y,N,N^FD<<NUMERO_CAIXA>>^FS
^XZ$zpl$,
$zpl$^XA^CI28^PW1200^LL900
^FO60,45^A0N,54,54^FD<<EMPRESA>>^FS
^FO60,135^A0N,72,72^FD<<PRODUTO>>^FS
^FO60,240^A0N,45,45^FDProduto: <<CODIGO_PRODUTO>>^FS
^FO60,300^A0N,45,45^FDPeso liquido: <<PESO>> kg^FS
^FO60,360^A0N,45,45^FDProducao: <<DATA_PRODUCAO>>  Validade: <<DATA_VALIDADE>>^FS
^FO60,450^BY4^BCN,240,Y,N,N^FD<<NUMERO_CAIXA>>^FS
^XZ$zpl$);

INSERT INTO quira_ven.layout_exp (id_layout_exp, descricao, ativo, novo_layout, sql)
SELECT 21, 'CAIXA LINHAS', 1, 0, sql FROM quira_ven.layout_exp WHERE id_layout_exp = 20;

INSERT INTO quira_ven.layout_exp_registro (id_layout_exp_registro, id_layout_exp, ordem)
VALUES (211, 21, 1), (212, 21, 2);

INSERT INTO quira_ven.layout_exp_campo
       (id_layout_exp_registro, ordem, tipo, formato, tamanho, conteudo, nome)
VALUES (211, 1, 'C', NULL, 24, '^XA^FO40,40^A0N,40,40^FD', 'inicio'),
       (211, 2, 'V', NULL, 30, 'PRODUTO', 'produto'),
       (211, 3, 'C', NULL, 3, '^FS', 'fim do produto'),
       (212, 1, 'C', NULL, 22, '^FO40,100^A0N,30,30^FD', 'peso'),
       (212, 2, 'V', '9990D000', 6, 'PESO', 'peso liquido'),
       (212, 3, 'C', NULL, 4, ' kg ', 'unidade'),
       (212, 4, 'V', 'DD/MM/YYYY', 10, 'DATA_VALIDADE', 'validade'),
       (212, 5, 'C', NULL, 6, '^FS^XZ', 'fim');

UPDATE quira_pcp.parametro_balanca
   SET resolucao_impressora_zebra = CASE codigo_empresa WHEN 2 THEN '2' ELSE '1' END;
