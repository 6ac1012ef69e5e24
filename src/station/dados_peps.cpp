/*
 * Runs the stock side of a box's FIFO finding as one call to the server function
 * PKG_LOTE_ENTRADA.DADOS_PEPS and reads its rows into DadosPeps. consultaPeps binds ChavesPeps
 * into a statement that a caller may batch with others. dadosPeps takes the single values from the
 * first row and one campaign from each row that has one. carregaDadosPeps does both steps on one
 * connection.
 */
#include "station/dados_peps.h"

#include "database/connection.h"
#include "database/result.h"

namespace estacao {

namespace {

// Q_MenorDataValidade, Q_MenorDataProducao, Q_CampanhaFIFO_Vigente with
// Q_ItemCampanhaFifo, the item's campaigns and AlmoxarifadoTerceiros in one call (see
// pkg_lote_entrada.dados_peps).
const char* const kQ_Peps = R"SQL(
SELECT /*PRG #7843*/ *
  FROM PKG_LOTE_ENTRADA.DADOS_PEPS(:HABILITA_PEPS::numeric, :CODIGO_EMPRESA::numeric,
           :SEQUENCIAL_PRODUTO::numeric, :SEQUENCIAL_PEDIDO::numeric,
           :SEQUENCIAL_ITEM_PEDIDO::numeric, :CODIGO_ALMOXARIFADO::numeric,
           :INCLUIR_DEVOLUCAO_PEPS::numeric, :DATA_CRITERIO::date, :DATA_VALIDADE::timestamp,
           :DATA_PRODUCAO::timestamp)
)SQL";

// Invalid dates are sent as null, and the server function decides how a missing date counts.
db::Value data(const QDate& d) { return d.isValid() ? db::Value(d) : db::Value(); }

}  // namespace

db::Statement consultaPeps(const ChavesPeps& c) {
    db::Params p;
    // The flag is sent as 1 or 0 because its placeholder is cast to numeric.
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
    // No rows gives the defaults: no third-party warehouse, invalid dates, campaign ids of 0 and
    // no campaigns.
    if (r.isEmpty()) return d;
    // The single values are read from row 0 only.
    d.almoxarifadoTerceiros = r.value(0, "ALMOXARIFADO_TERCEIROS").toBool();
    d.menorDataValidade = r.value(0, "MENOR_DATA_VALIDADE").toDate();
    d.menorDataProducao = r.value(0, "MENOR_DATA_PRODUCAO").toDate();
    d.idCampanhaFifoProduto = r.value(0, "ID_CAMPANHA_FIFO_PRODUTO").toInt();
    d.idCampanhaFifoItem = r.value(0, "ID_CAMPANHA_FIFO_ITEM").toInt();
    for (int i = 0; i < r.rowCount(); ++i) {
        // A row with a null campaign id adds nothing, so a result of one such row gives the single
        // values with an empty campaign list.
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
