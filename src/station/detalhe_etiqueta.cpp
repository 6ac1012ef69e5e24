/*
 * Builds the filter for the FIFO label details of the station's current order and product, and
 * binds it to the details' queries. filtroEtiquetasPeps reads the product, company, desk parameter
 * and the refused box's date from the station. It then looks up the order item's FIFO campaign and
 * shipping criterion start, and picks the date type from the product line's PEPS flag. Before
 * returning, it fills the reserved-box list on the connection. The details' queries must then run
 * on that same connection, with vinculaFiltro binding the returned filter.
 */
#include "station/detalhe_etiqueta.h"

#include "database/connection.h"
#include "database/query.h"
#include "station/consultas_estacao.h"
#include "station/estacao_expedicao.h"

namespace estacao {

FiltroEtiquetasPeps filtroEtiquetasPeps(EstacaoExpedicao& estacao) {
    db::Connection& conn = estacao.conexao();
    FiltroEtiquetasPeps f;
    f.codigoProduto = estacao.codigo_produto_msg.trimmed();
    f.codigoEmpresa = estacao.contexto().empresaRomaneio;
    f.incluirDevolucao = estacao.contexto().parametroMesa("INCLUIR_DEVOLUCAO_PEPS");
    f.dataBase = estacao.data_base_msg;
    f.idCampanhaFifo = 0;
    f.dataCriterio = QDate(1899, 1, 1);

    // Without an item row for this order and product, the campaign stays 0 and the criterion date
    // stays 01/01/1899.
    db::Query item(sql::itemProdutoPedido());
    item.bind("SEQUENCIAL_PEDIDO", estacao.campoPedido("SEQUENCIAL_PEDIDO"))
        .bind("CODIGO_PRODUTO", f.codigoProduto);
    const db::Result& i = item.open(conn);
    if (i.rowCount() > 0) {
        f.idCampanhaFifo = i.value(0, "ID_CAMPANHA_FIFO");
        db::Query criterio(sql::criterioExpedicao());
        criterio.bind("SEQUENCIAL_ITEM_PEDIDO", i.value(0, "SEQUENCIAL_ITEM_PEDIDO"));
        const db::Result& c = criterio.open(conn);
        // Only a valid DATA_INICIAL replaces the default; a null or invalid date keeps 01/01/1899.
        if (c.rowCount() > 0 && c.value(0, "DATA_INICIAL").toDate().isValid())
            f.dataCriterio = c.value(0, "DATA_INICIAL").toDate();
    }
    const db::Value peps = conn.scalar(
        "SELECT /*PRG #9161*/ L.HABILITA_PEPS FROM QUIRA_VEN.PRODUTO PR"
        " JOIN QUIRA_VEN.LINHA L ON L.SEQUENCIAL_LINHA = PR.SEQUENCIAL_LINHA"
        " WHERE PR.CODIGO_PRODUTO = :CODIGO_PRODUTO LIMIT 1",
        {{"CODIGO_PRODUTO", f.codigoProduto}});
    // HABILITA_PEPS equal to 1 gives "P" (production date); any other value gives "V".
    f.tipoData = peps.toDouble() == 1 ? QStringLiteral("P") : QStringLiteral("V");
    // By validity the FIFO check leaves every campaign's reserved boxes out, whatever the
    // item's campaign: the list shows the boxes that check compared with.
    if (f.tipoData == QStringLiteral("V")) f.idCampanhaFifo = 0;
    // The list is filled last, so it uses the campaign left after the "V" reset.
    preparaEtiquetasReservadas(conn, f);
    return f;
}

void preparaEtiquetasReservadas(db::Connection& conn, const FiltroEtiquetasPeps& f) {
    // The subquery takes the lowest SEQUENCIAL_PRODUTO for the code, and COALESCE turns a null
    // campaign into 0.
    conn.exec(
        "SELECT /*PRG #9161*/ PKG_LOTE_ENTRADA.ETIQUETAS_CAMPANHA_FIFO(:CODIGO_EMPRESA::numeric,"
        " (SELECT PR.SEQUENCIAL_PRODUTO FROM QUIRA_VEN.PRODUTO PR"
        "   WHERE PR.CODIGO_PRODUTO = :CODIGO_PRODUTO ORDER BY 1 LIMIT 1),"
        " COALESCE(:ID_CAMPANHA_FIFO::numeric, 0))",
        {{"CODIGO_EMPRESA", f.codigoEmpresa},
         {"CODIGO_PRODUTO", f.codigoProduto},
         {"ID_CAMPANHA_FIFO", f.idCampanhaFifo}});
}

void vinculaFiltro(db::Query& q, const FiltroEtiquetasPeps& f) {
    q.bind("CODIGO_PRODUTO", f.codigoProduto)
        .bind("CODIGO_EMPRESA", f.codigoEmpresa)
        .bind("TIPO_DATA", f.tipoData)
        .bind("INCLUIR_DEVOLUCAO_PEPS",
              f.incluirDevolucao.isNull() ? db::Value(0) : f.incluirDevolucao)
        .bind("DATA_PRODUCAO_VENCIMENTO", f.dataBase)
        .bind("ID_CAMPANHA_FIFO", f.idCampanhaFifo)
        .bind("DATA_CRITERIO", f.dataCriterio);
}

}  // namespace estacao
