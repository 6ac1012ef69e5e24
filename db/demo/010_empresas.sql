-- The demo plant: two companies, who sees them, this machine as a workstation.
\if :{?terminal}
\else
\set terminal `hostname | tr '[:lower:]' '[:upper:]'`
\endif

INSERT INTO quira_fis.empresa (codigo_empresa, razao_social, nome_fantasia, cnpj, inscricao_estadual, cidade, uf)
VALUES (1, 'FRIGORIFICO QUIRA LTDA', 'QUIRA MATRIZ', '12345678000195', '283012345', 'CUIABA', 'MT'),
       (2, 'QUIRA CARNES FILIAL', 'QUIRA FILIAL', '12345678000276', '283054321', 'RONDONOPOLIS', 'MT');

INSERT INTO quira.usuario_empresa (usuario, codigo_empresa)
VALUES ('EXPEDICAO', 1), ('EXPEDICAO', 2), ('CONSULTA', 1);

-- consulta looks but never changes anything
INSERT INTO quira.permissao_usuario_tela (usuario, tela, no_insert, no_update, no_delete)
VALUES ('CONSULTA', '*', 1, 1, 1);

INSERT INTO quira_pcp.estacao_trabalho (nome_estacao, codigo_empresa, descricao)
VALUES (:'terminal', 1, 'Doca de expedição 1');

INSERT INTO quira_ven.parametros (codigo_empresa, desabilitar_pesagem_balancao, permite_pesagem_mult_romaneio)
VALUES (1, 0, 0),
       (2, 1, 1);

UPDATE quira.config_quira SET nome_sistema = 'QUIRA ERP - DEMONSTRAÇÃO';
