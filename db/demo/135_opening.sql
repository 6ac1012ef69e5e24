-- Opening the demo plant's manifests for loading.
--
-- Operator accounts that prove themselves with a password in the login, approval and
-- permission dialogs (cluster-wide, created only when missing; not trusted on the
-- local socket, so the password is always checked):
--   supervisor / Super123   may let loads go, end order items and release manifests
--                           whose customers could not be checked
--   operador   / Oper123    no shipping rights
-- The desk's own account (expedicao) is trusted on the socket: it can never prove a
-- password, so the dialogs are answered with one of the accounts above.
--
-- Opening asks for the password (solicita_senha_expedicao) and checks the production
-- parameters (estoque_on_line). Manifests of company 1 (see 030_desk.sql):
--   5012  orders call for the weighing check; truck QRA1A23 has an open weighing
--         within tolerance: type the plate, the manifest links it and opens
--   5013  no weighing check; opens at once
--   5010  truck QRE5E67's weighing differs beyond the tolerance, unjustified: stops
--         (weighing item 11021; justified, the manifest goes on to its taxpayer check)
--   5002  released; its customer is blocked by the tax office (140_sefaz.sql): the
--         taxpayer check stops it
--   5014  not released for shipping: stops at the first check
-- Company 2: 6003 (truck QRP6P78) has a divergent but justified weighing and opens.
DO $$
DECLARE
    conta record;
BEGIN
    FOR conta IN SELECT * FROM (VALUES ('supervisor', 'Super123'), ('operador', 'Oper123')) AS c(papel, senha) LOOP
        IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = conta.papel) THEN
            BEGIN
                EXECUTE format('CREATE ROLE %I LOGIN PASSWORD %L IN ROLE quira_user',
                               conta.papel, conta.senha);
            EXCEPTION WHEN duplicate_object OR unique_violation THEN
                NULL;
            END;
        END IF;
    END LOOP;
END
$$;

UPDATE quira.config_quira
   SET estoque_on_line = 1,
       solicita_senha_expedicao = 1;

INSERT INTO quira_pcp.parametros (codigo_empresa)
VALUES (1), (2)
ON CONFLICT DO NOTHING;
UPDATE quira_pcp.parametros
   SET expedicao = coalesce(expedicao, 51),
       estorno_expedicao = coalesce(estorno_expedicao, 52),
       tp_mov_expedicao_ajuste_saida = coalesce(tp_mov_expedicao_ajuste_saida, 53),
       tp_mov_expedicao_ajuste_entda = coalesce(tp_mov_expedicao_ajuste_entda, 54)
 WHERE codigo_empresa IN (1, 2);

UPDATE quira_ven.parametros SET peso_maximo_balancao = 100, peso_minimo_balancao = 100 WHERE codigo_empresa = 1;
UPDATE quira_ven.parametros SET peso_maximo_balancao = 80, peso_minimo_balancao = 80 WHERE codigo_empresa = 2;

INSERT INTO quira_ven.categoria_pedido (sequencial_categoria_pedido, descricao)
VALUES (1, 'VENDA MERCADO INTERNO'),
       (2, 'VENDA COM CONFERÊNCIA DE PESAGEM')
ON CONFLICT DO NOTHING;
UPDATE quira_ven.categoria_pedido SET obriga_conferencia_pesagem = 1 WHERE sequencial_categoria_pedido = 2;

UPDATE quira_ven.pedido
   SET sequencial_categoria_pedido = CASE WHEN sequencial_romaneio IN (5012, 5010, 6003) THEN 2 ELSE 1 END
 WHERE sequencial_categoria_pedido IS NULL;

-- Released for shipping: everything listed except the manifest without orders.
UPDATE quira_ven.romaneio
   SET expedido = 1
 WHERE sequencial_romaneio IN (5002, 5003, 5004, 5005, 5008, 5009, 5010, 5012, 5013, 6001, 6002,
                               6003);

INSERT INTO quira_fro.tipo_frota (codigo_tipo, descricao, peso_maximo_frota_balancao, peso_minimo_frota_balancao)
VALUES (1, 'CAMINHÃO TRUCK', 150, 150),
       (2, 'CARRETA', 0, 0)
ON CONFLICT DO NOTHING;

INSERT INTO quira_fro.equipamento (codigo_equipamento, descricao, numero_placa, codigo_tipo)
VALUES (1, 'TRUCK BAÚ REFRIGERADO 01', 'QRA1A23', 1),
       (2, 'CARRETA FRIGORÍFICA 02', 'QRE5E67', 2),
       (3, 'TRUCK BAÚ REFRIGERADO 03', 'QRP6P78', 1)
ON CONFLICT DO NOTHING;

-- Open weighings (tare taken, no gross weight yet) of this morning's trucks, dated
-- from the load so that they stay inside the three days a weighing can be used.
INSERT INTO quira_pec.pesagem (id_pesagem, codigo_empresa, id_categoria_pesagem, data_criacao, placa, peso_bruto, tara, cancelado)
VALUES (1101, 1, 1, statement_timestamp()::timestamp - interval '3 hours', 'QRA1A23', NULL, 11950, 0),
       (1102, 1, 1, statement_timestamp()::timestamp - interval '2 hours', 'QRE5E67', NULL, 14100, 0),
       (1103, 2, 1, statement_timestamp()::timestamp - interval '1 hour', 'QRP6P78', NULL, 9800, 0);

INSERT INTO quira_pec.pesagem_item (id_pesagem_item, id_pesagem, peso_saida, peso_entrada, justificativa, usuario_justificativa, data_justificativa)
VALUES (11011, 1101, 11950, 11990, NULL, NULL, NULL),
       (11021, 1102, 14100, 14420, NULL, NULL, NULL),
       (11031, 1103, 9800, 9500,
        'Troca do estepe e abastecimento entre as pesagens.', 'SUPERVISOR',
        statement_timestamp()::timestamp - interval '30 minutes');

INSERT INTO quira_rh.funcionario (codigo_funcionario, nome, username, liberar_expedicao, encerrar_item_expedicao, libera_pedido_sem_sintegra)
VALUES (801, 'SUPERVISOR DE EXPEDIÇÃO', 'SUPERVISOR', 1, 1, 1),
       (802, 'OPERADOR DE DOCA', 'OPERADOR', 0, 0, 0),
       (803, 'CONTA DO TERMINAL DE EXPEDIÇÃO', 'EXPEDICAO', 0, 0, 1)
ON CONFLICT DO NOTHING;
