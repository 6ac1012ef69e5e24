/*
 * Takes a shipped box back inside a database transaction. `EstornaCaixa` hands `umaTentativa` to
 * `repeteTransacao`, which runs it up to `kTentativas` times. Each attempt locks and reads through
 * `PKG_ESTORNO_CAIXA.TRAVA` and turns the rows into `DadosEstorno` with `dadosDe`. `decideEstorno`
 * then returns a refusal, or says whether to restore the shelf slot and stamp the quarter. Only
 * after that does ESTORNA run, sent together with the commit. A not-found lot or a refusal returns
 * before ESTORNA.
 */
#include "station/estorno_caixa.h"

#include <QStringList>

#include "database/connection.h"
#include "database/errors.h"
#include "database/transaction.h"
#include "station/registro_caixa.h"
#include "station/repete_transacao.h"

namespace estacao {

namespace {

// Transactions run for one reversal before a serialization failure or deadlock is let
// through.
constexpr int kTentativas = 8;

// Exactly one of :NUMERO_CAIXA and :ID_LOTE carries a value: the box number for a label, or the
// typed id for a lot without label. The other is bound as null.
constexpr char kTrava[] = R"SQL(
SELECT /*PRG #7843*/ *
  FROM PKG_ESTORNO_CAIXA.TRAVA(:NUMERO_CAIXA, :SEQUENCIAL_PEDIDO::numeric, :ID_LOTE,
                               :SEQUENCIAL_ROMANEIO::numeric)
)SQL";

// :IDS arrives as the array-literal text built by `arrayIds` and is cast to numeric[] here.
constexpr char kEstorna[] = R"SQL(
SELECT /*PRG #7843*/ *
  FROM PKG_ESTORNO_CAIXA.ESTORNA(:IDS::numeric[], :ITEM::numeric, :USUARIO, :MOTIVO::numeric,
                                 :PRATELEIRA, :QUARTEIO, :LOG_DESCRICAO, :LOG_USUARIO)
)SQL";

// The order's fields come from the first row. Only rows with a non-null ID_ITEM_PEDIDO_LOTE become
// registrations, so an order found with nothing shipped yields an empty `registros`. An empty
// result gives a default `DadosEstorno`: empty situation, 0 imported boxes, no registrations.
DadosEstorno dadosDe(const db::Result& r) {
    DadosEstorno d;
    if (r.isEmpty()) return d;
    d.sequencialPedido = r.first("SEQUENCIAL_PEDIDO");
    d.numeroPedido = r.first("NUMERO_PEDIDO").toString();
    d.situacaoPedido = r.first("SITUACAO_PEDIDO").toString();
    d.caixasImportadas = r.first("CAIXAS_IMPORTADAS").toInt();
    for (int i = 0; i < r.rowCount(); ++i) {
        if (r.value(i, "ID_ITEM_PEDIDO_LOTE").isNull()) continue;
        RegistroEstornavel e;
        e.idItemPedidoLote = r.value(i, "ID_ITEM_PEDIDO_LOTE");
        e.sequencialItemPedido = r.value(i, "SEQUENCIAL_ITEM_PEDIDO");
        e.numeroCaixa = r.value(i, "NUMERO_CAIXA").toString();
        e.codigoProduto = r.value(i, "CODIGO_PRODUTO").toString();
        e.loteEstoque = r.value(i, "LOTE_ESTOQUE");
        e.idItemPrateleira = r.value(i, "ID_ITEM_PRATELEIRA");
        e.prateleiraOcupada = r.value(i, "PRATELEIRA_OCUPADA");
        e.quarteioExpedicao = r.value(i, "QUARTEIO_EXPEDICAO").toBool();
        d.registros.push_back(std::move(e));
    }
    return d;
}

// Joins each registration's id, passed through `milesimosDe` and `numerico`, into one braced,
// comma-separated literal. Two ids become `{a,b}`.
QString arrayIds(const std::vector<RegistroEstornavel>& registros) {
    QStringList ids;
    for (const RegistroEstornavel& r : registros)
        ids << numerico(milesimosDe(r.idItemPedidoLote)).toString();
    return u'{' + ids.join(u',') + u'}';
}

ResultadoEstorno umaTentativa(db::Connection& conn, const PedidoEstorno& pedido) {
    ResultadoEstorno r;
    // A non-empty lot id alone selects the path for a lot without label.
    const bool semEtiqueta = !pedido.idLoteSemEtiqueta.isEmpty();
    db::Transaction tx(conn);
    const db::Result travado = conn.exec(
        kTrava, {{"NUMERO_CAIXA", semEtiqueta ? db::Value() : pedido.numeroCaixa},
                 {"SEQUENCIAL_PEDIDO", pedido.sequencialPedido},
                 {"ID_LOTE", semEtiqueta ? db::Value(pedido.idLoteSemEtiqueta) : db::Value()},
                 {"SEQUENCIAL_ROMANEIO", pedido.sequencialRomaneio}});
    const DadosEstorno dados = dadosDe(travado);
    // Only the lot path reports not found. For a label, an empty list goes on to `decideEstorno`,
    // which refuses it as not shipped.
    if (semEtiqueta && dados.registros.empty()) {
        r.tipo = ResultadoEstorno::Tipo::NaoEncontrado;
        return r;
    }
    // On the lot path, the typed lot id is what the result and the log row call the box number.
    r.numeroCaixa = semEtiqueta ? pedido.idLoteSemEtiqueta : pedido.numeroCaixa;
    r.numeroPedido = dados.numeroPedido;
    const DecisaoEstorno decisao = decideEstorno(dados, pedido.parametros, r.numeroCaixa);
    if (decisao.recusa.recusou()) {
        r.recusa = decisao.recusa;
        return r;
    }
    // `registros` is non-empty here, because `decideEstorno` refuses an empty list. The item and
    // the product of the log row come from the first registration only.
    const RegistroEstornavel& primeiro = dados.registros.front();
    r.sequencialItemPedido = primeiro.sequencialItemPedido;
    r.codigoProduto = primeiro.codigoProduto;
    // The reversal, its log row and COMMIT go together in one round trip.
    const std::vector<db::Result> resultados = tx.commitWith({db::Statement{
        kEstorna,
        {{"IDS", arrayIds(dados.registros)},
         {"ITEM", primeiro.sequencialItemPedido},
         {"USUARIO", pedido.usuarioEstorno},
         {"MOTIVO", pedido.motivo},
         {"PRATELEIRA", decisao.restauraPrateleira},
         {"QUARTEIO", decisao.quarteio},
         {"LOG_DESCRICAO", logEstorno(primeiro.codigoProduto, dados.numeroPedido, r.numeroCaixa)},
         {"LOG_USUARIO", pedido.usuarioBanco}}}});
    // The first result is ESTORNA's. Its first row carries the item's new figures and what left
    // the totals.
    const db::Result& estornado = resultados.at(0);
    r.tipo = ResultadoEstorno::Tipo::Estornado;
    r.figuras = figurasItemDe(estornado);
    r.pesoEstornado = milesimosDe(estornado.first("PESO_ESTORNADO"));
    r.quantidadeEstornada = milesimosDe(estornado.first("QUANTIDADE_ESTORNADA"));
    r.etiquetasEstornadas = static_cast<int>(estornado.first("ETIQUETAS_ESTORNADAS").toInt());
    return r;
}

}  // namespace

QString msgEstornoCaixasImportadas(const QString& numeroCaixa) {
    return QStringLiteral("Não foi possivel estornar a caixa: ") + numeroCaixa +
           QStringLiteral(
               ". Pois existem caixas expedidas pelo arquivo de remessa armazenagem. "
               "Utilize a opção importação de caixas !");
}

QString logEstorno(const QString& produto, const QString& pedido, const QString& numeroCaixa) {
    return QStringLiteral("(ESTORNO) - PRODUTO : %1 - PEDIDO : %2 - NUMERO CAIXA : %3")
        .arg(produto, pedido, numeroCaixa);
}

// The checks run in a fixed order, and the first hit decides. An invoiced order refuses even when
// it also holds imported boxes. In the slot loop, one registration whose slot is taken refuses the
// whole reversal. Otherwise `restauraPrateleira` turns true when at least one registration had a
// slot. Take two registrations, one with a free slot and one with none: the slot is restored.
DecisaoEstorno decideEstorno(const DadosEstorno& dados, const ParametrosEstorno& parametros,
                             const QString& numeroCaixa) {
    DecisaoEstorno d;
    if (dados.situacaoPedido == u"F") {
        d.recusa = ResultadoPasso::recusa(QString::fromUtf8(kEstornoPedidoFaturado), 28);
        return d;
    }
    if (parametros.verificaCaixasImportadas && dados.caixasImportadas > 0) {
        d.recusa = ResultadoPasso::recusa(msgEstornoCaixasImportadas(numeroCaixa), 18, true);
        return d;
    }
    if (dados.registros.empty()) {
        d.recusa = ResultadoPasso::recusa(QString::fromUtf8(kEstornoNaoExpedido), 28);
        return d;
    }
    for (const RegistroEstornavel& r : dados.registros) {
        if (r.idItemPrateleira.isNullOrEmpty()) continue;
        // Another box took the slot meanwhile: this one goes back through reprocessing.
        if (!r.prateleiraOcupada.isNullOrEmpty()) {
            d.recusa = ResultadoPasso::recusa(QString::fromUtf8(kEstornoReprocessar), 18);
            return d;
        }
        d.restauraPrateleira = true;
    }
    // Only the first registration's flag is read, and it counts only when the station quarters at
    // shipping.
    d.quarteio = parametros.quarteiaNaExpedicao && dados.registros.front().quarteioExpedicao;
    return d;
}

// The same `pedido` is replayed on each attempt. Each run of `umaTentativa` opens its own
// transaction and reads again.
ResultadoEstorno EstornaCaixa(db::Connection& conn, const PedidoEstorno& pedido) {
    return repeteTransacao<ResultadoEstorno>(kTentativas,
                                             [&] { return umaTentativa(conn, pedido); });
}

}  // namespace estacao
