/*
 * Implements the desk's closing, reversal and shipping-end actions on a manifest. It pairs
 * database checks on the session's main connection with the window callbacks in
 * OperacoesFechamento. The closing checks the seal and the unshipped orders, asks for an approver
 * and hands the manifest to the editor callback. It then runs the orders' similar-product routine
 * and stamps the loading log's end, with no transaction of its own. The reversal checks two
 * rights, a search choice, a confirmation, the weighing audit and the gross weight, then writes in
 * one transaction. Each completed action ends with reabre, so the desk's list is re-read.
 */
#include "fechamento_romaneio.h"

#include "app/interaction.h"
#include "database/routines/protheus_integration.h"
#include "database/routines/session_routines.h"
#include "database/session.h"
#include "database/transaction.h"
#include "desk/fechamento/integracao_protheus_romaneio.h"
#include "desk/fechamento/mensagens_fechamento.h"
#include "desk/regras_mesa.h"
#include "integrations/notifica_webhook_expedicao.h"

namespace desk {

namespace m = mensagens_fechamento;
using Icon = app::Interaction::Icon;
using Buttons = app::Interaction::Buttons;
using Answer = app::Interaction::Answer;

namespace {

// Message constants are decoded as UTF-8; column and routine names go through fromLatin1 instead.
QString texto(const char* t) { return QString::fromUtf8(t); }

// Runs one of the closing's stored routines (a code constant) for one key.
void executa(db::Connection& conn, const char* rotina, const char* parametro,
             const db::Value& chave) {
    // The routine and parameter names are spliced into the SQL text, and only the key is bound.
    // For example, executa(conn, "A.B", "P", k) runs "SELECT A.B(:P)" with P bound to k.
    conn.exec(QStringLiteral("SELECT /*PRG #7842*/ %1(:%2)")
                  .arg(QString::fromLatin1(rotina), QString::fromLatin1(parametro))
                  .toStdString(),
              {{parametro, chave}});
}

}  // namespace

// The session and interaction are held by reference and must outlive this object; the callbacks
// and webhook options are moved in.
FechamentoRomaneio::FechamentoRomaneio(db::Session& sessao, app::Interaction& interaction,
                                       OperacoesFechamento operacoes,
                                       integracoes::OpcoesWebhook opcoes)
    : sessao_(sessao),
      interaction_(interaction),
      operacoes_(std::move(operacoes)),
      opcoes_(std::move(opcoes)) {}

// Every callback in OperacoesFechamento may be unset; without reabreRomaneios this does nothing.
void FechamentoRomaneio::reabre() {
    if (operacoes_.reabreRomaneios) operacoes_.reabreRomaneios();
}

// The column name is spliced into the SQL. When several employees share a user name, the one with
// the lowest CODIGO_FUNCIONARIO decides.
bool FechamentoRomaneio::permissao(const char* coluna, const QString& usuario) {
    // The host keeps user names in upper case; they are compared so whatever the case.
    const db::Value valor =
        sessao_.main().scalar(QStringLiteral("SELECT /*PRG #4050*/ %1 FROM QUIRA_RH.FUNCIONARIO\n"
                                             " WHERE UPPER(USERNAME) = UPPER(TRIM(:USUARIO))\n"
                                             " ORDER BY CODIGO_FUNCIONARIO LIMIT 1")
                                  .arg(QString::fromLatin1(coluna))
                                  .toStdString(),
                              {{"USUARIO", usuario}});
    // No employee row, a null column or any value other than 1 (for example 0 or 2) denies the
    // right.
    return !valor.isNull() && valor.toDouble() == 1.0;
}

// Yields the lowest order number that has an item with expedido = 0 whose rotulo is not CANCELADO.
// A null rotulo counts as not cancelled through the COALESCE.
db::Value FechamentoRomaneio::pedidoNaoEncerrado(const db::Value& sequencialRomaneio) {
    return sessao_.main().scalar(
        " SELECT /*PRG #7842*/ i.sequencial_pedido \n"
        "   FROM quira_ven.item_pedido i\n"
        "   JOIN quira_ven.pedido p ON p.sequencial_pedido = i.sequencial_pedido\n"
        "  WHERE p.sequencial_romaneio = :SEQUENCIAL_ROMANEIO\n"
        "    AND i.expedido = 0\n"
        "    AND COALESCE(i.rotulo, ' ') <> 'CANCELADO'\n"
        "  GROUP BY i.sequencial_pedido\n"
        "  ORDER BY i.sequencial_pedido",
        {{"SEQUENCIAL_ROMANEIO", sequencialRomaneio}});
}

// An order whose SITUACAO is null is also left out, because NULL <> 'C' is not true in SQL. The
// first column of each row is copied in ascending order; the list is empty when no order
// qualifies.
QList<db::Value> FechamentoRomaneio::pedidosRomaneio(const db::Value& sequencialRomaneio) {
    const db::Result r = sessao_.main().exec(
        "SELECT /*PRG #7842*/ P2.SEQUENCIAL_PEDIDO FROM QUIRA_VEN.PEDIDO P2\n"
        " WHERE P2.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO\n"
        "   AND P2.SITUACAO <> 'C'\n"
        " ORDER BY P2.SEQUENCIAL_PEDIDO",
        {{"SEQUENCIAL_ROMANEIO", sequencialRomaneio}});
    QList<db::Value> pedidos;
    for (int i = 0; i < r.rowCount(); ++i) pedidos << r.value(i, 0);
    return pedidos;
}

void FechamentoRomaneio::b_fechamentoClick(const db::Value& sequencialRomaneio) {
    // A list older than another desk's closing still offers the manifest: closing it
    // again would tell the integration and the receiver a second time.
    const db::Value lacreAtual = sessao_.main().scalar(
        "SELECT /*PRG #7842*/ NUMERO_LACRE FROM QUIRA_VEN.ROMANEIO\n"
        " WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO",
        {{"SEQUENCIAL_ROMANEIO", sequencialRomaneio}});
    // The seal is read afresh rather than taken from the list. The list is re-read before
    // stopping, so the operator sees the manifest as already closed.
    if (!lacreAtual.isNullOrEmpty()) {
        interaction_.warn(texto(m::kRomaneioJaFechado).arg(sequencialRomaneio.toString()));
        reabre();
        app::abortSilently();
    }
    const db::Value pendente = pedidoNaoEncerrado(sequencialRomaneio);
    // No reabre here: the list is still current, and only an order remains unshipped.
    if (!pendente.isNull()) {
        interaction_.warn(texto(m::kPedidoNaoEncerrado).arg(pendente.toString()));
        app::abortSilently();
    }
    const std::optional<QString> aprovador =
        operacoes_.loginAprovacao ? operacoes_.loginAprovacao() : std::nullopt;
    // An unset loginAprovacao counts as a refused approval. Returning here writes nothing and
    // leaves the list as it was.
    if (!aprovador) return;

    // Whether the seal is written depends on the editor's own save. finalizaFechamento runs even
    // when the editor closed without saving.
    if (operacoes_.editaRomaneio)
        operacoes_.editaRomaneio(sequencialRomaneio, aprovador->trimmed());
    finalizaFechamento(sequencialRomaneio);
    reabre();
}

void FechamentoRomaneio::finalizaFechamento(const db::Value& sequencialRomaneio) {
    // Each order's routine call stands alone. A database error midway propagates after the earlier
    // orders' calls have already run.
    db::Connection& conn = sessao_.main();
    // These run whether the editor saved or not, each statement on its own.
    for (const db::Value& pedido : pedidosRomaneio(sequencialRomaneio))
        executa(conn, "pkg_item_pedido_lote.atualiza_pedido_similar", "SEQUENCIAL_PEDIDO", pedido);
    // Stamps every log row of the manifest with the statement's time and the session's database
    // user, not the approver.
    conn.exec(
        " UPDATE /*PRG #7842*/ QUIRA_VEN.ROMANEIO_LOG \n"
        "    SET DATA_TERMINO = statement_timestamp()::timestamp \n"
        "       , USUARIO_TERMINO = session_user  \n"
        "  WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO",
        {{"SEQUENCIAL_ROMANEIO", sequencialRomaneio}});
}

void FechamentoRomaneio::B_EstornarFechamentoClick() {
    db::Connection& conn = sessao_.main();
    // The operator's own right is checked against the database user before any dialog opens.
    if (!permissao("PERMITE_ESTORNO_FECH_EXPEDICAO", rotinas::UsuarioBanco(conn))) {
        interaction_.inform(texto(m::kSemPermissaoEstorno));
        app::abortSilently();
    }
    // The approver must hold the right to change output invoices: an approval by
    // someone without it proves nothing.
    const std::optional<QString> aprovador =
        operacoes_.loginAprovacao ? operacoes_.loginAprovacao() : std::nullopt;
    // An unset callback, a cancelled login and an approver without ALTERAR_NOTA_SAIDA all get the
    // same message. They return without aborting and without re-reading the list.
    if (!aprovador || !permissao("ALTERAR_NOTA_SAIDA", *aprovador)) {
        interaction_.inform(texto(m::kSemPermissaoOperacao));
        return;
    }

    const db::Value escolhido =
        operacoes_.pesquisa ? operacoes_.pesquisa(pesquisaRomaneioEstorno()) : db::Value();
    // A null or empty choice, or any answer other than Yes, re-reads the list and stops before any
    // write.
    if (escolhido.isNullOrEmpty() ||
        interaction_.ask(Icon::Confirmation, texto(m::kConfirmaEstorno), {}, Buttons::YesNo) !=
            Answer::Yes) {
        reabre();
        return;
    }

    const db::Result auditoria = conn.exec(
        "SELECT /*PRG #7842*/ SITUACAO FROM QUIRA_PEC.PESAGEM_AUDITORIA"
        " WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO",
        {{"SEQUENCIAL_ROMANEIO", escolhido}});
    for (int i = 0; i < auditoria.rowCount(); ++i) {
        // Any audit row with situation F (trimmed, so "F " also matches) blocks the reversal; no
        // rows, or other situations, let it pass.
        if (auditoria.value(i, 0).toString().trimmed() == u"F") {
            interaction_.error(texto(m::kAuditoriaFechada));
            app::abortSilently();
        }
    }

    const db::Value pesoBruto = conn.scalar(
        "SELECT /*PRG #7842*/ COALESCE(P.PESO_BRUTO, 0) AS PESO_BRUTO\n"
        "  FROM QUIRA_VEN.ROMANEIO R\n"
        "  JOIN QUIRA_PEC.PESAGEM P ON P.ID_PESAGEM = R.ID_PESAGEM\n"
        " WHERE R.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO",
        {{"SEQUENCIAL_ROMANEIO", escolhido}});
    // Only a gross weight above zero asks the question and resets the weighing. For example,
    // PESO_BRUTO 0 gives zeraPesagem false and no prompt; declining the prompt stops before any
    // write.
    const bool zeraPesagem = pesoBruto.toDouble() > 0;
    if (zeraPesagem && !interaction_.confirm(texto(m::kPesagemFechada))) app::abortSilently();

    // False means the Protheus refusal was already shown, so the list is left as it was.
    if (estornaFechamento(escolhido, zeraPesagem)) reabre();
}

bool FechamentoRomaneio::estornaFechamento(const db::Value& sequencialRomaneio, bool zeraPesagem) {
    db::Connection& conn = sessao_.main();
    const db::Params chave{{"SEQUENCIAL_ROMANEIO", sequencialRomaneio}};
    try {
        // The FOR UPDATE lock holds until the commit or rollback, so a second desk reversing the
        // same manifest waits and then finds the seal cleared.
        db::Transaction transacao(conn);
        // The manifest is locked and checked again: an order invoiced or a reversal by
        // another desk since the search keeps the closing.
        const db::Value estornavel = conn.scalar(
            "SELECT /*PRG #7842*/ CASE WHEN R.NUMERO_LACRE IS NOT NULL AND NOT EXISTS (\n"
            "         SELECT 1 FROM QUIRA_VEN.PEDIDO P\n"
            "          WHERE P.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO\n"
            "            AND P.DATA_FATURAMENTO IS NOT NULL) THEN 1 ELSE 0 END\n"
            "  FROM QUIRA_VEN.ROMANEIO R\n"
            " WHERE R.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO\n"
            "   FOR UPDATE OF R",
            chave);
        if (estornavel.toInt() != 1) {
            transacao.rollback();
            interaction_.error(texto(m::kNaoPodeEstornar).arg(sequencialRomaneio.toString()));
            app::abortSilently();
        }
        // The weighing is reached through the manifest's ID_PESAGEM; the gross values and their
        // check are zeroed, and their dates and user are nulled.
        if (zeraPesagem)
            conn.exec(
                " UPDATE /*PRG #7842*/ QUIRA_PEC.PESAGEM\n"
                "    SET PESO_BRUTO = 0, DATA_PESO_BRUTO = NULL, PESO_LIQUIDO = 0,\n"
                "        PESO_BRUTO_CONFERENCIA = 0, DATA_CONFERENCIA_BRUTO = NULL,\n"
                "        USUARIO_CONFERENCIA_BRUTO = NULL\n"
                "  WHERE ID_PESAGEM = (SELECT ID_PESAGEM FROM QUIRA_VEN.ROMANEIO\n"
                "                       WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO)",
                chave);
        // Protheus first, inside the transaction: its failure undoes the weighing's
        // reset and sends nothing; the webhook's failure undoes the integration too.
        const QString falhaProtheus = IntegraRomaneioProtheus(conn, sequencialRomaneio.toString(),
                                                              rotinas::kOperacaoExclusao);
        if (!falhaProtheus.isEmpty()) {
            transacao.rollback();
            interaction_.inform(falhaProtheus);
            return false;
        }
        // The receiver is told before the seal goes: the document carries it.
        integracoes::EnvioWebhook envio = integracoes::NotificaWebhookExpedicao(
            sessao_, sequencialRomaneio.toString(), u'D', opcoes_);
        conn.exec(
            " UPDATE /*PRG #7842*/ QUIRA_VEN.ROMANEIO \n"
            "    SET NUMERO_LACRE = NULL   \n"
            "  WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO",
            chave);
        // Unlike the closing's calls, these undo calls share the reversal's transaction, so they
        // stand or fall with the seal's clearing.
        for (const db::Value& pedido : pedidosRomaneio(sequencialRomaneio))
            executa(conn, "pkg_item_pedido_lote.desfazer_pedido_similar", "SEQUENCIAL_PEDIDO",
                    pedido);
        conn.exec(
            " UPDATE /*PRG #7842*/ QUIRA_VEN.ROMANEIO_LOG \n"
            "    SET DATA_DESFAZER_TERMINO = statement_timestamp()::timestamp \n"
            "       , USUARIO_DESFAZER_TERMINO = session_user  \n"
            "  WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO",
            chave);
        transacao.commit();
        envio.confirma();
    } catch (const integracoes::ErroWebhook& e) {
        interaction_.error(QString::fromUtf8(e.what()));
        app::abortSilently();
    }
    return true;
}

ResultadoEncerramento FechamentoRomaneio::B_EncerrarRomaneioClick(
    const QString& caption, const QList<db::Value>& selecionados, const db::Value& atual) {
    db::Connection& conn = sessao_.main();
    const QString usuario = rotinas::UsuarioBanco(conn);
    // Unlike the other actions, a missing right here returns Nada instead of aborting.
    if (!permissao("PERMITE_ENCERRAR_ROMANEIO_EXP", usuario)) {
        interaction_.error(texto(m::kSemPermissaoEncerrar).arg(usuario));
        return ResultadoEncerramento::Nada;
    }
    // The selection must be non-empty even for the reopen branch, which uses only `atual`.
    if (selecionados.isEmpty()) {
        interaction_.inform(texto(m::kSelecioneRomaneios));
        return ResultadoEncerramento::SemSelecao;
    }
    // The caption chooses the branch, and only an exact match with kCaptionEncerrar ends
    // manifests; any other caption reopens.
    if (caption == QString::fromUtf8(kCaptionEncerrar)) {
        if (interaction_.ask(Icon::Confirmation, texto(m::kConfirmaEncerramento), {},
                             Buttons::OkCancel) != Answer::Ok)
            return ResultadoEncerramento::Nada;
        // Each selected manifest is ended by its own call, with no transaction, so a failure
        // midway leaves the earlier ones ended.
        for (const db::Value& romaneio : selecionados)
            executa(conn, "PKG_ROMANEIO.ENCERRAR_EXPEDICAO_ROMANEIO", "SEQUENCIAL_ROMANEIO",
                    romaneio);
    } else {
        if (interaction_.ask(Icon::Confirmation, texto(m::kConfirmaDesfazer), {},
                             Buttons::OkCancel) != Answer::Ok)
            return ResultadoEncerramento::Nada;
        // This routine's parameter is named P_SEQUENCIAL_ROMANEIO, unlike the ending routine's
        // parameter.
        executa(conn, "PKG_ROMANEIO.DESFAZ_ENCERR_EXPED_ROMANEIO", "P_SEQUENCIAL_ROMANEIO", atual);
    }
    reabre();
    return ResultadoEncerramento::Feito;
}

}  // namespace desk
