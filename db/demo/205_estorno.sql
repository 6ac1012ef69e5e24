-- Reversal at the station: SUPERVISOR may take shipped boxes back, for one of these
-- motives.
UPDATE quira_rh.funcionario SET permite_estorno_expedicao = 1 WHERE username = 'SUPERVISOR';

INSERT INTO quira_ven.motivo_estorno_expedicao (id_motivo_estorno_expedicao, descricao, ativo)
VALUES (1, 'CAIXA AVARIADA', 1),
       (2, 'PRODUTO LIDO NO PEDIDO ERRADO', 1),
       (3, 'EXCESSO DE CARGA', 1),
       (9, 'MOTIVO ANTIGO', 0)
ON CONFLICT DO NOTHING;

-- Other motives of a stoppage of the loading.
INSERT INTO quira_pcp.motivo_paralisacao (id_motivo_paralisacao, descricao_motivo, observacao)
VALUES (902, 'AGUARDANDO VEICULO', NULL),
       (903, 'MANUTENCAO DA DOCA', 'Doca parada para manutenção')
ON CONFLICT DO NOTHING;
