-- The demo workstation's scale speaks the frames of scripts/demo-scale.sh (generic
-- routine): STX, six digits with three decimals, "E" when stable, ETX.
UPDATE quira_pcp.parametro_balanca_item i
   SET inicio_string = 2, fim_string = 3, posicoes_peso = 2, tamanho_string = 6,
       numero_decimais = 3, posicoes_estab = 8, caracter_estab = 'E',
       utiliza_estabilizacao_balanca = 1
  FROM quira_pcp.parametro_balanca p
 WHERE p.id_parametro_balanca = i.id_parametro_balanca
   AND p.estacao = :'terminal';
