-- The demo plant's closing: who may close, reverse, end and release; what the manifest
-- editor looks up (weighings, vehicles with their default drivers, transport-document
-- orders, freight modalities, states); the people named on the manifests as active
-- entities.
--
-- To try: close 5009 with "&Fechamento" (approver SUPERVISOR/Super123): in the editor
-- search the weighing (F3 in "Pesagem": 2009, which fills the plate), the carrier's
-- CT-e order (F3 in "Pedido CT-e": 9001), type the make and the seal, then "&Grava".
-- Reverse the closing of 5007 with "&Estornar Fechamento" (approver SUPERVISOR).

UPDATE quira_rh.funcionario
   SET permite_estorno_fech_expedicao = 1, permite_encerrar_romaneio_exp = 1
 WHERE username = 'EXPEDICAO';
UPDATE quira_rh.funcionario
   SET alterar_nota_saida = 1, permite_liberar_carga_exp = 1,
       permite_inf_qtde_ganchos_roman = 1, permite_inf_qtde_pallet_roman = 1
 WHERE username = 'SUPERVISOR';

-- Drivers and deliverers are entities of their own; 101 and 102 drive.
INSERT INTO quira_ven.entidade (id_entidade, nome, ativa)
VALUES (7101, 'JOÃO CARLOS DA SILVA', 1), (7102, 'PEDRO HENRIQUE SOUZA', 1),
       (7201, 'MARCOS ANTONIO LIMA', 1), (7202, 'LUIZ FERNANDO COSTA', 1)
ON CONFLICT DO NOTHING;
UPDATE quira_rh.funcionario SET id_entidade = 7000 + codigo_funcionario, codigo_funcao = 10
 WHERE codigo_funcionario IN (101, 102);
UPDATE quira_rh.funcionario SET id_entidade = 7000 + codigo_funcionario, codigo_funcao = 20
 WHERE codigo_funcionario IN (201, 202);
UPDATE quira.config_quira SET codigo_funcao_motorista = 10;

-- Today's weighing of 5009's truck, not yet on a manifest.
INSERT INTO quira_pec.pesagem (id_pesagem, codigo_empresa, id_categoria_pesagem, data_criacao,
                               placa, uf_placa, tara, tara_data, observacao, cancelado)
VALUES (2009, 1, 1, date_trunc('day', statement_timestamp()::timestamp) + interval '6 hours',
        'QRF6F78', 'MT', 12150, date_trunc('day', statement_timestamp()::timestamp)
        + interval '6 hours', 'Entrada para o romaneio 5009', 0)
ON CONFLICT DO NOTHING;

INSERT INTO quira_fro.equipamento (codigo_equipamento, descricao, numero_placa, uf_placa,
                                   ativo_inativo, condicao, capacidade_carga, tara_kg)
VALUES (301, 'TRUCK BAÚ REFRIGERADO 09', 'QRF-6F78', 'MT', 'A', 'T', 14000, 12150)
ON CONFLICT (codigo_equipamento) DO NOTHING;
INSERT INTO quira_ven.parametro_equipamento (codigo_equipamento, codigo_motorista)
VALUES (301, 102) ON CONFLICT DO NOTHING;

-- The carrier issues transport documents: its open order.
INSERT INTO quira_fis.cte_pedido (id_cte_pedido, codigo_empresa, id_emitente, situacao,
                                  data_emissao, saldo)
VALUES (9001, 1, 6001, 'A', date_trunc('day', statement_timestamp()::timestamp), 5000)
ON CONFLICT DO NOTHING;

INSERT INTO quira_fis.modalidade_frete_nfe (codigo_modalidade_frete, descricao)
VALUES ('0', 'Contratação do Frete por conta do Remetente (CIF)'),
       ('1', 'Contratação do Frete por conta do Destinatário (FOB)'),
       ('2', 'Contratação do Frete por conta de Terceiros'),
       ('9', 'Sem Ocorrência de Transporte')
ON CONFLICT DO NOTHING;
INSERT INTO quira_mat.estado (uf)
VALUES ('GO'), ('MS'), ('MT'), ('PR'), ('SP') ON CONFLICT DO NOTHING;

-- The sender of the logistics notice of a load release.
INSERT INTO quira.processo_notificacao (id_processo_notificacao, descricao, remetente_default)
VALUES (5, 'DIVERGÊNCIAS DE CARGA', 'expedicao@quira.example') ON CONFLICT DO NOTHING;
