-- The station's satellite dialogs: the label position of the physical stock and the
-- traceability labels of one animal read before a quarter is weighed.

-- Label position: every stock box with where it lies. A box leaves the position when it
-- is shipped or cancelled; the stand-in books no other exit movement, so
-- data_movimentacao_saida is always null here.
CREATE OR REPLACE VIEW quira.v_posicao_etiqueta AS
    SELECT le.id_lote_entrada,
           le.numero_caixa,
           le.codigo_almoxarifado,
           le.id_endereco_almoxarifado,
           le.sequencial_produto,
           le.data_producao,
           le.codigo_sif,
           le.peso,
           le.cancelado,
           le.expedido,
           coalesce(le.data_etiqueta, le.data_producao) AS data_etiqueta,
           NULL::timestamp AS data_movimentacao_saida
      FROM quira_pcp.lote_entrada le;

-- Traceability labels read for one animal (animal, piece type, half), private to the
-- connection that reads them: a view over a table stamped with the connection, as
-- quira.clausula_in (010_conexao.sql).
CREATE UNLOGGED TABLE IF NOT EXISTS quira_ven.item_pedido_lote_quarteio_tmp_conexao (
    id_registro_abate  numeric     NOT NULL,
    tipo_peca          numeric     NOT NULL,
    banda              numeric     NOT NULL,
    ordem              bigserial,
    pid                integer     NOT NULL DEFAULT pg_backend_pid(),
    inicio_conexao     timestamptz NOT NULL DEFAULT quira.inicio_conexao()
);
CREATE INDEX IF NOT EXISTS item_pedido_lote_quarteio_tmp_conexao_i1
    ON quira_ven.item_pedido_lote_quarteio_tmp_conexao (pid, inicio_conexao);
REVOKE ALL ON quira_ven.item_pedido_lote_quarteio_tmp_conexao FROM quira_user, quira_consulta;
CREATE TRIGGER item_pedido_lote_quarteio_tmp_conexao_limpeza
    AFTER DELETE ON quira_ven.item_pedido_lote_quarteio_tmp_conexao
    FOR EACH STATEMENT EXECUTE FUNCTION quira.remove_linhas_conexoes_encerradas();

-- ordem: the order of reading, so the last label read can be taken back.
CREATE OR REPLACE VIEW quira_ven.item_pedido_lote_quarteio_tmp AS
    SELECT id_registro_abate, tipo_peca, banda, ordem
      FROM quira_ven.item_pedido_lote_quarteio_tmp_conexao
     WHERE pid = pg_backend_pid()
       AND inicio_conexao = (SELECT quira.inicio_conexao());
GRANT USAGE ON SEQUENCE quira_ven.item_pedido_lote_quarteio_tmp_conexao_ordem_seq TO quira_user;
