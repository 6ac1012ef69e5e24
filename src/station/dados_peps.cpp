#include "station/dados_peps.h"

#include "database/connection.h"
#include "database/result.h"

namespace estacao {

namespace {

// Q_MenorDataValidade, Q_MenorDataProducao, Q_CampanhaFIFO_Vigente with
// Q_ItemCampanhaFifo, the item's campaigns and AlmoxarifadoTerceiros in one statement:
// one row per running campaign of the chosen item's product (one row with null
// campaign columns when there is none), the facts repeated on each. The reserved
// boxes are computed here by the same functions that fill the details' IN list, so
// the decision costs no call of its own. The stock is only read for the date FIFO
// compares (a subquery in a branch not taken never runs), walking the product's
// unshipped stock in date order and testing box by box up to the first that qualifies,
// and a campaign's range is counted only as far as the decision needs (one box past what
// it reserves).
const char* const kQ_Peps = R"SQL(
WITH /*PRG #7843*/ RESERVADAS AS (
    SELECT R.ID_LOTE_ENTRADA, R.ID_CAMPANHA_FIFO
      FROM PKG_LOTE_ENTRADA.CAIXAS_RESERVADAS_FIFO(:CODIGO_EMPRESA::numeric,
               :SEQUENCIAL_PRODUTO::numeric, 0) R
), ITEM AS (
    SELECT IT.SEQUENCIAL_PRODUTO, COALESCE(IT.ID_CAMPANHA_FIFO, 0) AS ID_CAMPANHA_FIFO
      FROM QUIRA_VEN.ITEM_PEDIDO IT
     WHERE IT.SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO::numeric
), FATOS AS (
    SELECT COALESCE((SELECT AL.TERCEIROS > 0 FROM QUIRA_MAT.ALMOXARIFADO AL
                      WHERE AL.CODIGO_ALMOXARIFADO = :CODIGO_ALMOXARIFADO::numeric), FALSE)
               AS ALMOXARIFADO_TERCEIROS,
           COALESCE((SELECT COALESCE(IT.ID_CAMPANHA_FIFO, 0) FROM QUIRA_VEN.ITEM_PEDIDO IT
                      WHERE IT.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO::numeric
                        AND IT.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO::numeric
                      ORDER BY IT.EXPEDIDO, IT.SEQUENCIAL_ITEM_PEDIDO
                      LIMIT 1), 0) AS ID_CAMPANHA_FIFO_PRODUTO,
           COALESCE((SELECT I.ID_CAMPANHA_FIFO FROM ITEM I), 0) AS ID_CAMPANHA_FIFO_ITEM
)
SELECT F.ALMOXARIFADO_TERCEIROS, F.ID_CAMPANHA_FIFO_PRODUTO, F.ID_CAMPANHA_FIFO_ITEM,
       CASE WHEN :HABILITA_PEPS::numeric = 2 THEN
       (SELECT DATE_TRUNC('day', LE.DATA_VALIDADE)
          FROM QUIRA_PCP.LOTE_ENTRADA LE
         WHERE LE.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO::numeric
           AND LE.EXPEDIDO = 0
           AND LE.DATA_VALIDADE >= DATE_TRUNC('day', STATEMENT_TIMESTAMP()::timestamp)
           AND PKG_LOTE_ENTRADA.DISPONIVEL_PEPS(LE.ID_LOTE_ENTRADA, :CODIGO_EMPRESA::numeric,
                   :SEQUENCIAL_PRODUTO::numeric, :INCLUIR_DEVOLUCAO_PEPS::numeric)
           AND NOT COALESCE((SELECT TRUE FROM RESERVADAS R
                              WHERE R.ID_LOTE_ENTRADA = LE.ID_LOTE_ENTRADA
                              LIMIT 1), FALSE)
         ORDER BY LE.DATA_VALIDADE
         LIMIT 1) END AS MENOR_DATA_VALIDADE,
       CASE WHEN :HABILITA_PEPS::numeric = 1 THEN
       (SELECT DATE_TRUNC('day', COALESCE(LE.DATA_IMPRESSA, LE.DATA_PRODUCAO))
          FROM QUIRA_PCP.LOTE_ENTRADA LE
         WHERE LE.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO::numeric
           AND LE.EXPEDIDO = 0
           AND COALESCE(LE.DATA_IMPRESSA, LE.DATA_PRODUCAO)
                   >= COALESCE(:DATA_CRITERIO::date, DATE '1899-01-01')
           AND PKG_LOTE_ENTRADA.DISPONIVEL_PEPS(LE.ID_LOTE_ENTRADA, :CODIGO_EMPRESA::numeric,
                   :SEQUENCIAL_PRODUTO::numeric, :INCLUIR_DEVOLUCAO_PEPS::numeric)
           AND COALESCE((SELECT TRUE FROM RESERVADAS R
                          WHERE R.ID_LOTE_ENTRADA = LE.ID_LOTE_ENTRADA
                            AND (F.ID_CAMPANHA_FIFO_PRODUTO = 0
                                 OR R.ID_CAMPANHA_FIFO = F.ID_CAMPANHA_FIFO_PRODUTO)
                          LIMIT 1), FALSE) = (F.ID_CAMPANHA_FIFO_PRODUTO > 0)
         ORDER BY COALESCE(LE.DATA_IMPRESSA, LE.DATA_PRODUCAO)
         LIMIT 1) END AS MENOR_DATA_PRODUCAO,
       C.ID_CAMPANHA_FIFO, C.DESCRICAO, C.QUANTIDADE_RESERVADA, C.CAIXA_NA_FAIXA,
       C.CAIXAS_NA_FAIXA
  FROM FATOS F
  LEFT JOIN LATERAL (
       SELECT C.ID_CAMPANHA_FIFO, C.DESCRICAO, C.QUANTIDADE_RESERVADA,
              C.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO::numeric
                  AND PKG_LOTE_ENTRADA.NA_FAIXA_CAMPANHA(C.TIPO_CAMPANHA, C.DATA_INICIAL,
                          C.DATA_FINAL, :DATA_VALIDADE::timestamp, :DATA_PRODUCAO::timestamp)
                  AS CAIXA_NA_FAIXA,
              (SELECT COUNT(*) FROM (
                   SELECT 1
                     FROM PKG_LOTE_ENTRADA.CAIXAS_DISPONIVEIS_PEPS(:CODIGO_EMPRESA::numeric,
                              C.SEQUENCIAL_PRODUTO, 0) D
                    WHERE PKG_LOTE_ENTRADA.NA_FAIXA_CAMPANHA(C.TIPO_CAMPANHA, C.DATA_INICIAL,
                              C.DATA_FINAL, D.DATA_VALIDADE, D.DATA_IMPRESSA)
                    LIMIT GREATEST(C.QUANTIDADE_RESERVADA, 0) + 1) N) AS CAIXAS_NA_FAIXA
         FROM ITEM I
        CROSS JOIN LATERAL PKG_LOTE_ENTRADA.CAMPANHAS_FIFO_VIGENTES(:CODIGO_EMPRESA::numeric,
                               I.SEQUENCIAL_PRODUTO) C
  ) C ON TRUE
 ORDER BY C.ID_CAMPANHA_FIFO
)SQL";

db::Value data(const QDate& d) { return d.isValid() ? db::Value(d) : db::Value(); }

}  // namespace

db::Statement consultaPeps(const ChavesPeps& c) {
    db::Params p;
    p.set("HABILITA_PEPS", c.habilitaPeps)
        .set("CODIGO_EMPRESA", c.codigoEmpresa)
        .set("SEQUENCIAL_PRODUTO", c.sequencialProduto)
        .set("SEQUENCIAL_PEDIDO", c.sequencialPedido)
        .set("SEQUENCIAL_ITEM_PEDIDO", c.sequencialItemPedido)
        .set("CODIGO_ALMOXARIFADO", c.codigoAlmoxarifado)
        .set("INCLUIR_DEVOLUCAO_PEPS", c.incluirDevolucao ? 1 : 0)
        .set("DATA_CRITERIO", data(c.dataCriterio))
        .set("DATA_VALIDADE", data(c.dataValidade))
        .set("DATA_PRODUCAO", data(c.dataProducao));
    return {kQ_Peps, std::move(p)};
}

DadosPeps dadosPeps(const db::Result& r) {
    DadosPeps d;
    if (r.isEmpty()) return d;
    d.almoxarifadoTerceiros = r.value(0, "ALMOXARIFADO_TERCEIROS").toBool();
    d.menorDataValidade = r.value(0, "MENOR_DATA_VALIDADE").toDate();
    d.menorDataProducao = r.value(0, "MENOR_DATA_PRODUCAO").toDate();
    d.idCampanhaFifoProduto = r.value(0, "ID_CAMPANHA_FIFO_PRODUTO").toInt();
    d.idCampanhaFifoItem = r.value(0, "ID_CAMPANHA_FIFO_ITEM").toInt();
    for (int i = 0; i < r.rowCount(); ++i) {
        if (r.value(i, "ID_CAMPANHA_FIFO").isNull()) continue;
        CampanhaFifoVigente c;
        c.idCampanhaFifo = r.value(i, "ID_CAMPANHA_FIFO").toInt();
        c.descricao = r.value(i, "DESCRICAO").toString();
        c.quantidadeReservada = r.value(i, "QUANTIDADE_RESERVADA").toInt();
        c.caixaNaFaixa = r.value(i, "CAIXA_NA_FAIXA").toBool();
        c.caixasNaFaixa = r.value(i, "CAIXAS_NA_FAIXA").toInt();
        d.campanhas.append(c);
    }
    return d;
}

DadosPeps carregaDadosPeps(db::Connection& conn, const ChavesPeps& chaves) {
    const db::Statement consulta = consultaPeps(chaves);
    return dadosPeps(conn.exec(consulta.sql, consulta.params));
}

}  // namespace estacao
