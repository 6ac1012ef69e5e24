/*
 * Registers a shipped box in one database transaction per attempt. RegistraCaixa hands
 * umaTentativa to repeteTransacao, which runs it at most kTentativas times. Each attempt packs the
 * parts into parallel array literals and runs kTrava to lock the item. On the locked figures it
 * checks for a box registered elsewhere and the order's state, then re-runs the caller's `decide`
 * and optional `confirmaSobTrava`. It then sends kGrava together with the COMMIT. figurasItemDe
 * reads the item's figures from the first row of either statement, and ResultadoRegistro carries
 * them back in every outcome.
 */
#include "station/registro_caixa.h"

#include <QStringList>

#include "database/connection.h"
#include "database/errors.h"
#include "database/transaction.h"
#include "station/decisao_quantidade.h"
#include "station/repete_transacao.h"

namespace estacao {

namespace {

// Transactions run for one registration before a serialization failure or deadlock is
// let through; each one is short, so a few retries always get through in practice.
constexpr int kTentativas = 8;

// Index i of CAIXAS, LOTES and PRODUTOS describes the same part. The returned row holds the item's
// figures and the FALHA_* columns that umaTentativa checks before deciding.
constexpr char kTrava[] = R"SQL(
SELECT /*PRG #7843*/ *
  FROM PKG_REGISTRO_CAIXA.TRAVA(:ITEM, :CAIXAS::text[], :LOTES::numeric[], :PRODUTOS::numeric[])
)SQL";

// CAIXAS, LOTES, PESOS and PRODUTOS are parallel by part, and LOGS_DESCRICAO, LOGS_USUARIO and
// LOGS_LIBERACAO are parallel by log row. A reordering on either side would mix up rows.
constexpr char kGrava[] = R"SQL(
SELECT /*PRG #7843*/ *
  FROM PKG_REGISTRO_CAIXA.GRAVA(:ITEM, :ACEITA, :ENCERRA, :ENCERRA_COMPLETO,
       :CAIXAS::text[], :LOTES::numeric[], :PESOS::numeric[], :PRODUTOS::numeric[],
       :ID_LOTE, :DATA_PRODUCAO::timestamp, :QUANTIDADE::numeric, :CODIGO_ALMOXARIFADO::numeric,
       :IMPORTADO::numeric, :NOME_TERMINAL, :TARA::numeric, :ID_REGISTRO_ABATE::numeric,
       :LOGS_DESCRICAO::text[], :LOGS_USUARIO::text[], :LOGS_LIBERACAO::numeric[],
       :ID_LOTE_TARA::numeric, :TARA_TOTAL::numeric, :ID_PALLET::numeric)
)SQL";

// An array literal of texts ({"a","b",NULL}) for a text[] parameter.
QString arrayTexto(const QStringList& valores, const std::vector<bool>& nulos = {}) {
    QStringList itens;
    for (qsizetype i = 0; i < valores.size(); ++i) {
        if (i < static_cast<qsizetype>(nulos.size()) && nulos[static_cast<size_t>(i)]) {
            itens << QStringLiteral("NULL");
            continue;
        }
        QString v = valores[i];
        v.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
        itens << u'"' + v + u'"';
    }
    return u'{' + itens.join(u',') + u'}';
}

// An array literal of numbers from values (null stays NULL).
QString arrayNumeros(const std::vector<db::Value>& valores) {
    // A value that is null or empty becomes NULL. Any other value goes through milesimosDe (second
    // argument 0) and back through numerico before it is written.
    QStringList itens;
    for (const db::Value& v : valores) {
        if (v.isNullOrEmpty()) {
            itens << QStringLiteral("NULL");
        } else {
            Milesimos m = milesimosDe(v, 0);
            itens << numerico(m).toString();
        }
    }
    return u'{' + itens.join(u',') + u'}';
}

}  // namespace

// An empty result gives a default-constructed FigurasItem. EXPEDIDO counts as set on any nonzero
// value, but APURACAO_QUANTIDADE_EXPEDIDA and PEDIDO_EXPEDIDO only on exactly 1.
FigurasItem figurasItemDe(const db::Result& r) {
    FigurasItem f;
    if (r.isEmpty()) return f;
    f.sequencialItemPedido = r.first("SEQUENCIAL_ITEM_PEDIDO");
    f.sequencialPedido = r.first("SEQUENCIAL_PEDIDO");
    f.numeroPedido = r.first("NUMERO_PEDIDO").toString();
    f.quantidadePedido = milesimosDe(r.first("QUANTIDADE_PEDIDO"));
    f.quantidadeMinima = milesimosDe(r.first("QUANTIDADE_MINIMA"));
    f.quantidadeMaxima = milesimosDe(r.first("QUANTIDADE_MAXIMA"));
    f.pesado = milesimosDe(r.first("PESADO"));
    f.restante = milesimosDe(r.first("RESTANTE"));
    f.pesoTotal = milesimosDe(r.first("PESO_TOTAL"));
    f.tipoUnidadeMedida = r.first("TIPO_UNIDADE_MEDIDA").toString();
    f.expedido = r.first("EXPEDIDO").toInt() != 0;
    f.apuracaoQuantidadeExpedida = r.first("APURACAO_QUANTIDADE_EXPEDIDA").toInt() == 1;
    f.liberado = static_cast<int>(r.first("LIBERADO").toInt());
    f.dataValidade = r.first("DATA_VALIDADE").toDate();
    f.situacaoPedido = r.first("SITUACAO_PEDIDO").toString();
    f.pedidoExpedido = r.first("PEDIDO_EXPEDIDO").toInt() == 1;
    f.situacaoSefazExpedicao = r.first("SITUACAO_SEFAZ_EXPEDICAO").toString();
    f.situacaoSefazRemessa = r.first("SITUACAO_SEFAZ_REMESSA").toString();
    return f;
}

namespace {

// Parses an array's text form by dropping the braces and splitting on commas: "{12, 15}" gives the
// numerics 12 and 15. Empty parts are skipped, so "{}" gives no ids.
std::vector<db::Value> idsDe(const db::Value& array) {
    std::vector<db::Value> ids;
    QString texto = array.toString();
    texto.remove(u'{').remove(u'}');
    for (const QString& parte : texto.split(u',', Qt::SkipEmptyParts))
        ids.emplace_back(db::Numeric{parte.trimmed()});
    return ids;
}

struct Arrays {
    QString caixas, lotes, pesos, produtos;
};

// Builds one entry per part, in the parts' order, which is also the order in which the new ids
// come back.
Arrays arraysDe(const std::vector<ParteRegistro>& partes) {
    QStringList caixas;
    std::vector<db::Value> lotes, pesos, produtos;
    for (const ParteRegistro& p : partes) {
        caixas << p.numeroCaixa;
        lotes.push_back(p.idLoteEntrada);
        pesos.push_back(numerico(p.peso));
        produtos.push_back(p.sequencialProduto);
    }
    return {arrayTexto(caixas), arrayNumeros(lotes), arrayNumeros(pesos), arrayNumeros(produtos)};
}

ResultadoRegistro umaTentativa(db::Connection& conn, const PedidoRegistro& pedido) {
    ResultadoRegistro r;
    const Arrays a = arraysDe(pedido.partes);
    // A return before commitWith leaves this transaction uncommitted, so a refusal or a changed
    // decision writes nothing.
    db::Transaction tx(conn);
    const db::Result travado = conn.exec(kTrava, {{"ITEM", pedido.sequencialItemPedido},
                                                  {"CAIXAS", a.caixas},
                                                  {"LOTES", a.lotes},
                                                  {"PRODUTOS", a.produtos}});
    // The figures are read before the emptiness check, so every outcome carries them; an empty row
    // gives the defaults.
    r.figuras = figurasItemDe(travado);
    if (travado.isEmpty()) {
        r.recusa = ResultadoPasso::recusa(
            QStringLiteral("Item do pedido não encontrado! Nada foi expedido."), 20);
        return r;
    }
    // A non-null FALHA_CAIXA means a box is already registered. Without FALHA_PEDIDO only the
    // label is named; with it, mensagemJaExpedido builds the message, which may be silent.
    if (!travado.first("FALHA_CAIXA").isNull()) {
        if (travado.first("FALHA_PEDIDO").isNull()) {
            r.recusa = ResultadoPasso::recusa(QStringLiteral("Etiqueta ") +
                                                  travado.first("FALHA_CAIXA").toString() +
                                                  QStringLiteral(" já expedida!"),
                                              20, true);
        } else {
            r.recusa = mensagemJaExpedido(travado.first("FALHA_PEDIDO").toString(),
                                          travado.first("FALHA_ROMANEIO").toString(),
                                          travado.first("FALHA_DATA").toDateTime(),
                                          travado.first("FALHA_ANTIGA").toBool(true));
        }
        return r;
    }
    r.recusa = VerificaSituacaoPedido(r.figuras, pedido.faturamentoNaLiberacao, pedido.importado);
    if (r.recusa.recusou()) return r;
    // A PedidoRegistro without `decide` also ends as DecisaoMudou, just like a decision that no
    // longer holds.
    std::optional<DecisaoRegistro> decisao =
        pedido.decide ? pedido.decide(r.figuras) : std::optional<DecisaoRegistro>();
    if (!decisao) {
        r.tipo = ResultadoRegistro::Tipo::DecisaoMudou;
        return r;
    }
    // The decision is copied so that confirmaSobTrava may change `encerra` or the logs before
    // anything is written.
    DecisaoRegistro confirmada = *decisao;
    if (pedido.confirmaSobTrava) {
        r.recusa = pedido.confirmaSobTrava(conn, confirmada);
        if (r.recusa.recusou()) return r;
    }
    decisao = confirmada;
    r.decisao = confirmada;
    QStringList descricoes, usuarios;
    std::vector<db::Value> liberacoes;
    // The logs are split into three parallel arrays, with the release flag sent as 1 or 0.
    for (const LogItemPedido& l : decisao->logs) {
        descricoes << l.descricao;
        usuarios << l.usuario;
        liberacoes.emplace_back(l.liberacao ? 1 : 0);
    }
    // The writing and COMMIT go together in one round trip.
    const std::vector<db::Result> resultados = tx.commitWith({db::Statement{
        kGrava,
        {{"ITEM", pedido.sequencialItemPedido},
         {"ACEITA", decisao->aceita},
         {"ENCERRA", decisao->encerra},
         {"ENCERRA_COMPLETO", decisao->aceita && pedido.encerraSeCompleto},
         {"CAIXAS", a.caixas},
         {"LOTES", a.lotes},
         {"PESOS", a.pesos},
         {"PRODUTOS", a.produtos},
         {"ID_LOTE", pedido.idLote},
         {"DATA_PRODUCAO",
          pedido.dataProducao.isValid() ? db::Value(pedido.dataProducao) : db::Value()},
         {"QUANTIDADE", numerico(pedido.quantidade > 0 ? pedido.quantidade : kMil)},
         {"CODIGO_ALMOXARIFADO", pedido.codigoAlmoxarifado},
         {"IMPORTADO", pedido.importado ? 1 : 0},
         {"NOME_TERMINAL", pedido.nomeTerminal},
         {"TARA", numerico(pedido.tara)},
         {"ID_REGISTRO_ABATE", pedido.idRegistroAbateCapote},
         {"LOGS_DESCRICAO", arrayTexto(descricoes)},
         {"LOGS_USUARIO", arrayTexto(usuarios)},
         {"LOGS_LIBERACAO", arrayNumeros(liberacoes)},
         {"ID_LOTE_TARA", pedido.idLoteTara},
         {"TARA_TOTAL", numerico(pedido.taraTotal)},
         {"ID_PALLET", pedido.idPalletDesmontar}}}});
    // This is kGrava's row, so the figures returned now reflect the new rows.
    const db::Result& gravado = resultados.at(0);
    r.tipo = ResultadoRegistro::Tipo::Gravado;
    r.figuras = figurasItemDe(gravado);
    r.ids = idsDe(gravado.first("IDS"));
    r.pedidoCompleto = gravado.first("PEDIDO_COMPLETO").toBool();
    r.pesoRegistrado = milesimosDe(gravado.first("PESO_REGISTRADO"));
    r.quantidadeRegistrada = milesimosDe(gravado.first("QUANTIDADE_REGISTRADA"));
    r.etiquetasRegistradas = static_cast<int>(gravado.first("ETIQUETAS_REGISTRADAS").toInt());
    return r;
}

}  // namespace

// A registration no older than the antiga cut-off refuses silently, so a label read twice gives no
// message. Otherwise the order, manifest and date go into a refusal of level 12.
ResultadoPasso mensagemJaExpedido(const QString& pedido, const QString& romaneio,
                                  const QDateTime& data, bool antiga) {
    if (!antiga) return ResultadoPasso::recusaSilenciosa();
    return ResultadoPasso::recusa(
        QStringLiteral("Este produto já foi expedido no Pedido: ") + pedido +
            QStringLiteral(", Romaneio: ") + romaneio + QStringLiteral(" em: ") +
            data.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) + QStringLiteral("!"),
        12);
}

// Each retry calls umaTentativa afresh: it rebuilds the arrays, locks again and re-runs `decide`
// on the figures of that attempt.
ResultadoRegistro RegistraCaixa(db::Connection& conn, const PedidoRegistro& pedido) {
    return repeteTransacao<ResultadoRegistro>(kTentativas,
                                              [&] { return umaTentativa(conn, pedido); });
}

}  // namespace estacao
