/*
 * Closes an order item by hand once a login grants release. Inside one transaction, it reads the
 * item under a row lock and refuses an invoiced order, an item not shipped by reader, or a
 * registered weight outside the tolerance window. Otherwise it commits, in one batch, the closing,
 * the triangular reception flag, the item refresh, two log rows and the item's figures query.
 * Weights travel as Milesimos, converted with milesimosDe and emUnidades. LiberaFaturamento is
 * separate: it marks the order as shipped only when every item is.
 */
#include "station/encerramento_item.h"

#include "app/interaction.h"
#include "database/connection.h"
#include "database/errors.h"
#include "database/transaction.h"
#include "station/registro_caixa.h"
#include "station/registro_leitura.h"
#include "station/regras_estacao.h"

namespace estacao {

namespace {

// Q_VerificaItem with the tolerance (Q_ParametroExportacao and the order's first
// container product), the triangular export (Q_IdentificaExpedicaoTriangular) and the
// item's ordered and registered weights, under the item's lock.
constexpr char kVerificaItem[] = R"SQL(
SELECT /*PRG #7843*/ PE.SITUACAO, IT.MODO_EMBARQUE, PE.NUMERO_PEDIDO, PR.CODIGO_PRODUTO,
       CASE WHEN IT.TIPO_UNIDADE_MEDIDA = 'U' THEN IT.QUANTIDADE * COALESCE(PR.PESO_LIQUIDO, 0)
            ELSE IT.QUANTIDADE END AS QUANTIDADE_PESO_PEDIDO,
       (SELECT COALESCE(SUM(IPL.PESO), 0) FROM QUIRA_VEN.ITEM_PEDIDO_LOTE IPL
         WHERE IPL.SEQUENCIAL_ITEM_PEDIDO = IT.SEQUENCIAL_ITEM_PEDIDO) AS PESO_TOTAL,
       CP.TEM_CONTAINER, CP.DESATIVAR_TOLERANCIA_EXPEDICAO,
       PX.TIPO_TOLERANCIA_EXPEDICAO, PX.PESO_TOLERANCIA_EXPEDICAO,
       PX.PERCENT_TOLERANCIA_EXPEDICAO,
       EXISTS (SELECT 1 FROM QUIRA_VEN.CONTAINER C
                 JOIN QUIRA_VEN.RECEPCAO_PRODUTO RP
                   ON RP.SEQUENCIAL_PEDIDO_EXPORT_LOCAL = C.SEQUENCIAL_PEDIDO
                WHERE C.SEQUENCIAL_PEDIDO = IT.SEQUENCIAL_PEDIDO
                  AND RP.TIPO_RECEPCAO = 'X') AS TRIANGULAR
  FROM QUIRA_VEN.ITEM_PEDIDO IT
  JOIN QUIRA_VEN.PEDIDO PE ON PE.SEQUENCIAL_PEDIDO = IT.SEQUENCIAL_PEDIDO
  LEFT JOIN QUIRA_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO
  LEFT JOIN QUIRA_VEN.PARAMETRO_EXPORTACAO PX ON PX.CODIGO_EMPRESA = PE.CODIGO_EMPRESA
  LEFT JOIN LATERAL (SELECT TRUE AS TEM_CONTAINER, P.DESATIVAR_TOLERANCIA_EXPEDICAO
                       FROM QUIRA_VEN.CONTAINER C
                       JOIN QUIRA_VEN.CONTAINER_PRODUTO P ON P.ID_CONTAINER = C.ID_CONTAINER
                      WHERE C.SEQUENCIAL_PEDIDO = IT.SEQUENCIAL_PEDIDO
                      ORDER BY P.ID_CONTAINER_PRODUTO
                      LIMIT 1) CP ON TRUE
 WHERE IT.SEQUENCIAL_ITEM_PEDIDO = :ITEM
   FOR NO KEY UPDATE OF IT FOR SHARE OF PE
)SQL";

// Q_Encerra_Item.
constexpr char kEncerraItem[] =
    "UPDATE /*PRG #7843*/ QUIRA_VEN.ITEM_PEDIDO SET EXPEDIDO = 1"
    " WHERE SEQUENCIAL_ITEM_PEDIDO = :ITEM";
// The triangular flag is passed as 1 or 0, taken from the TRIANGULAR column.
constexpr char kRecepcaoTriangular[] =
    "SELECT /*PRG #7843*/ PKG_ITEM_PEDIDO_LOTE.SET_RECEPCAO_TRIANGULAR(:ITEM, "
    ":VALOR::numeric)";
constexpr char kAtualizaItem[] =
    "SELECT /*PRG #7843*/ PKG_ITEM_PEDIDO_LOTE.ATUALIZA_ITEM_PEDIDO(:ITEM)";
// A null user falls back to SESSION_USER, so the two log rows record the login user and the
// session user.
constexpr char kLog[] =
    "INSERT /*PRG #7843*/ INTO QUIRA_VEN.ITEM_PEDIDO_LOG"
    " (ID_ITEM_PEDIDO_LOG, SEQUENCIAL_ITEM_PEDIDO, DATA, USERNAME, DESCRICAO, LIBERACAO)"
    " VALUES (NEXTVAL('QUIRA_VEN.SQ_ITEM_PEDIDO_LOG'), :ITEM,"
    " STATEMENT_TIMESTAMP()::TIMESTAMP, COALESCE(:USUARIO::text, SESSION_USER::text), :DESCRICAO, "
    "0)";
// Must stay the last statement of the batch, since the figures are read from the last result.
constexpr char kFiguras[] =
    "SELECT /*PRG #7843*/ * FROM PKG_REGISTRO_CAIXA.FIGURAS_ITEM(:ITEM::numeric)";

// Q_LiberaFaturamento.
constexpr char kLiberaFaturamento[] = R"SQL(
UPDATE /*PRG #7843*/ QUIRA_VEN.PEDIDO PE
   SET EXPEDIDO = CASE WHEN (SELECT COUNT(*) FILTER (WHERE IT.EXPEDIDO = 1) = COUNT(*)
                               FROM QUIRA_VEN.ITEM_PEDIDO IT
                              WHERE IT.SEQUENCIAL_PEDIDO = PE.SEQUENCIAL_PEDIDO)
                       THEN 1 ELSE 0 END
 WHERE PE.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO
RETURNING PE.EXPEDIDO
)SQL";

// Values come from the first row, and all weights and percentages are converted to Milesimos.
// TEM_CONTAINER comes only from the lateral join, which yields a row when the order has a
// container product.
DadosEncerramento dadosDe(const db::Result& r) {
    DadosEncerramento d;
    d.situacaoPedido = r.first("SITUACAO").toString();
    d.modoEmbarque = r.first("MODO_EMBARQUE").toString();
    d.numeroPedido = r.first("NUMERO_PEDIDO").toString();
    d.codigoProduto = r.first("CODIGO_PRODUTO").toString();
    d.quantidadePesoPedido = milesimosDe(r.first("QUANTIDADE_PESO_PEDIDO"));
    d.pesoTotal = milesimosDe(r.first("PESO_TOTAL"));
    d.temContainer = r.first("TEM_CONTAINER").toBool();
    d.desativarTolerancia = r.first("DESATIVAR_TOLERANCIA_EXPEDICAO").toDouble() != 0;
    d.tipoTolerancia = r.first("TIPO_TOLERANCIA_EXPEDICAO").toString();
    d.pesoTolerancia = milesimosDe(r.first("PESO_TOLERANCIA_EXPEDICAO"));
    d.percentTolerancia = milesimosDe(r.first("PERCENT_TOLERANCIA_EXPEDICAO"));
    d.triangular = r.first("TRIANGULAR").toBool();
    return d;
}

ResultadoEncerramento recusado(QString mensagem) {
    ResultadoEncerramento r;
    r.tipo = ResultadoEncerramento::Tipo::Recusado;
    r.mensagem = std::move(mensagem);
    return r;
}

}  // namespace

// Limits are printed with three decimals and thousands separators.
QString msgForaDaTolerancia(Milesimos inferior, Milesimos superior) {
    const QString formato = QStringLiteral("###,###,##0.000");
    return QStringLiteral("A quantidade Expedida está fora da margem de tolerância aceitável(") +
           formataFloat(emUnidades(inferior), formato) + QStringLiteral(" a ") +
           formataFloat(emUnidades(superior), formato) + QStringLiteral("), por favor verifique!");
}

JanelaTolerancia janelaTolerancia(const DadosEncerramento& d) {
    JanelaTolerancia j;
    // Without a container, or with tolerance disabled for the first container product, the window
    // is returned inactive and never refuses.
    if (!d.temContainer || d.desativarTolerancia) return j;
    j.ativa = true;
    // "P" uses a fixed weight margin; otherwise the margin is the ordered weight times the
    // percentage over 100·kMil. For example, ordered 1000 with 2% gives a margin of 20 and a
    // window of 980 to 1020.
    const Milesimos margem =
        d.tipoTolerancia == u"P"
            ? d.pesoTolerancia
            : multiplicaDivide(d.quantidadePesoPedido, d.percentTolerancia, 100 * kMil);
    j.inferior = d.quantidadePesoPedido - margem;
    j.superior = d.quantidadePesoPedido + margem;
    return j;
}

std::optional<QString> recusaEncerramento(const DadosEncerramento& d) {
    // Checks run in order: invoiced order, then reader shipping mode, then tolerance. A total
    // exactly on a limit is accepted.
    if (d.situacaoPedido == u"F") return QString::fromUtf8(kPedidoJaFaturado);
    if (d.modoEmbarque != u"L") return QString::fromUtf8(kItemSemLeitor);
    const JanelaTolerancia j = janelaTolerancia(d);
    if (j.ativa && (d.pesoTotal > j.superior || d.pesoTotal < j.inferior))
        return msgForaDaTolerancia(j.inferior, j.superior);
    return std::nullopt;
}

QString logEncerramentoManual(const QString& produto, const QString& pedido) {
    return QStringLiteral("(ENCERRAMENTO) - PRODUTO : %1 - PEDIDO : %2").arg(produto, pedido);
}

ResultadoEncerramento EncerraItemManual(db::Connection& conn, const db::Value& item,
                                        const QString& usuarioLogin) {
    db::Transaction tx(conn);
    // FOR NO KEY UPDATE locks the item and FOR SHARE locks the order until the commit, so a
    // concurrent closing of the same item waits here.
    const db::Result lido = conn.exec(kVerificaItem, {{"ITEM", item}});
    if (lido.isEmpty()) return recusado(QStringLiteral("Item do pedido não encontrado!"));
    const DadosEncerramento d = dadosDe(lido);
    if (const std::optional<QString> recusa = recusaEncerramento(d)) return recusado(*recusa);
    const QString log = logEncerramentoManual(d.codigoProduto, d.numeroPedido);
    // The closing, its two log rows and COMMIT in one round trip.
    const std::vector<db::Result> r = tx.commitWith({
        {kEncerraItem, {{"ITEM", item}}},
        {kRecepcaoTriangular, {{"ITEM", item}, {"VALOR", d.triangular ? 1 : 0}}},
        {kAtualizaItem, {{"ITEM", item}}},
        {kLog, {{"ITEM", item}, {"USUARIO", usuarioLogin}, {"DESCRICAO", log}}},
        {kLog, {{"ITEM", item}, {"USUARIO", db::Value()}, {"DESCRICAO", log}}},
        {kFiguras, {{"ITEM", item}}},
    });
    ResultadoEncerramento e;
    e.tipo = ResultadoEncerramento::Tipo::Encerrado;
    // Figures come from kFiguras' result, the last in the batch.
    e.figuras = figurasItemDe(r.back());
    return e;
}

ResultadoEncerramento B_EncerraClick(db::Connection& conn, app::Interaction& operador,
                                     const db::Value& item,
                                     const std::function<LoginLiberacao()>& login) {
    // Without a login callback, a default LoginLiberacao is used.
    const LoginLiberacao l = login ? login() : LoginLiberacao{};
    // Not connected: a default result is returned with no message shown.
    if (!l.conectou) return {};
    if (!l.liberado) {
        operador.warn(QString::fromUtf8(kSemPermissao), QString::fromUtf8(kCaptionAdvertencia));
        ResultadoEncerramento r;
        r.tipo = ResultadoEncerramento::Tipo::SemPermissao;
        return r;
    }
    try {
        ResultadoEncerramento r = EncerraItemManual(conn, item, l.usuario);
        if (r.tipo == ResultadoEncerramento::Tipo::Recusado)
            operador.warn(r.mensagem, QString::fromUtf8(kCaptionAdvertencia));
        return r;
    } catch (const db::DatabaseError& e) {
        ResultadoEncerramento r = recusado(QString::fromStdString(e.what()));
        operador.ask(app::Interaction::Icon::Error, r.mensagem, QString(),
                     app::Interaction::Buttons::Ok);
        return r;
    }
}

bool LiberaFaturamento(db::Connection& conn, const db::Value& sequencialPedido) {
    const db::Result r = conn.exec(kLiberaFaturamento, {{"SEQUENCIAL_PEDIDO", sequencialPedido}});
    // Returns true only when the order row exists and now reads 1. For example, with 2 of 3 items
    // shipped, EXPEDIDO is set to 0 and false is returned.
    return !r.isEmpty() && r.first("EXPEDIDO").toInt() == 1;
}

}  // namespace estacao
