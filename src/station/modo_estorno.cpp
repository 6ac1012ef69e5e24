/*
 * Holds a station's reversal mode: it reads the active motives and a user's permission, validates
 * the quantity dialog's input and switches modes. AlternaModoEstorno asks the operator first. To
 * enter the mode it then gets a login and calls AutorizaEstorno, which checks PermiteEstorno and
 * fills the shared ModoEstorno batch from the quantity dialog. contaEstorno then counts boxes
 * against that batch, and apresentacaoModo turns the on/off flag into captions.
 */
#include "station/modo_estorno.h"

#include "app/interaction.h"
#include "database/connection.h"

namespace estacao {

std::vector<MotivoEstorno> CarregaMotivosEstorno(db::Connection& conn) {
    const db::Result r = conn.exec(
        "SELECT /*PRG #7843*/ ID_MOTIVO_ESTORNO_EXPEDICAO, DESCRICAO"
        " FROM QUIRA_VEN.MOTIVO_ESTORNO_EXPEDICAO WHERE ATIVO = 1 ORDER BY 1");
    std::vector<MotivoEstorno> motivos;
    for (int i = 0; i < r.rowCount(); ++i)
        motivos.push_back({r.value(i, 0), r.value(i, 1).toString()});
    return motivos;
}

bool PermiteEstorno(db::Connection& conn, const QString& usuario) {
    const db::Result r = conn.exec(
        "SELECT /*PRG #7843*/ PERMITE_ESTORNO_EXPEDICAO FROM QUIRA_RH.FUNCIONARIO"
        " WHERE USERNAME = :USUARIO",
        {{"USUARIO", usuario}});
    // No employee row for the name gives false, as does any value other than 1.
    return !r.isEmpty() && r.first("PERMITE_ESTORNO_EXPEDICAO").toInt() == 1;
}

std::optional<QString> validaQuantidadeEstorno(const QString& quantidade, int totalPermitido,
                                               const db::Value& motivo) {
    bool ok = false;
    const int n = quantidade.trimmed().toInt(&ok);
    // The checks run in this order, so the first failing one chooses the message. With a total of
    // 5, " -3 " parses to -3, passes the total check and gets the zero message.
    if (!ok) return QStringLiteral("'%1' não é um valor inteiro válido").arg(quantidade.trimmed());
    if (n > totalPermitido) return QString::fromUtf8(kQuantidadeExcede);
    if (n <= 0) return QString::fromUtf8(kQuantidadeZero);
    if (motivo.isNullOrEmpty() || motivo.toDouble() <= 0)
        return QString::fromUtf8(kMotivoNaoInformado);
    return std::nullopt;
}

bool ModoEstorno::contaEstorno() {
    ++quantidadeEstornada;
    // This is an equality test, not >=: with a batch of 3, only the third call returns true.
    return quantidadeEstornada == quantidadeEstorno;
}

bool AutorizaEstorno(db::Connection& conn, app::Interaction& operador, const QString& usuario,
                     int totalPermitido, const DialogosEstorno& dialogos, ModoEstorno& modo) {
    if (!PermiteEstorno(conn, usuario)) {
        operador.error(QString::fromUtf8(kEstornoSemPermissao));
        return false;
    }
    // The batch is cleared before the dialog opens, so a cancelled dialog leaves quantity 0 and a
    // null motive. The user is not set here; the caller sets it.
    modo.quantidadeEstorno = 0;
    modo.quantidadeEstornada = 0;
    modo.codigoMotivoEstorno = db::Value();
    const std::optional<QuantidadeEstorno> q =
        dialogos.quantidade ? dialogos.quantidade(totalPermitido) : std::nullopt;
    if (!q) return false;
    modo.quantidadeEstorno = q->quantidade;
    modo.codigoMotivoEstorno = q->motivo;
    return true;
}

bool AlternaModoEstorno(db::Connection& conn, app::Interaction& operador, int totalPermitido,
                        const DialogosEstorno& dialogos, ModoEstorno& modo) {
    const bool sim =
        operador.ask(app::Interaction::Icon::Warning,
                     QString::fromUtf8(modo.ativo ? kPerguntaModoExpedicao : kPerguntaModoEstorno),
                     QString::fromUtf8(kCaptionConfirmacao),
                     app::Interaction::Buttons::YesNo) == app::Interaction::Answer::Yes;
    if (!sim) return false;
    if (modo.ativo) {
        modo.sai();
        return true;
    }
    // Entering needs a login dialog; without one, or with a cancelled login, nothing changes.
    // ativo and usuario are set only after authorization succeeds.
    const std::optional<QString> usuario = dialogos.login ? dialogos.login() : std::nullopt;
    if (!usuario || !AutorizaEstorno(conn, operador, *usuario, totalPermitido, dialogos, modo))
        return false;
    modo.usuario = *usuario;
    modo.ativo = true;
    return true;
}

ApresentacaoModo apresentacaoModo(bool estorno) {
    if (estorno) return {QStringLiteral("Detalhes do Estorno"), QStringLiteral("E&xpedir"), true};
    return {QStringLiteral("Detalhes da Expedição"), QStringLiteral("E&stornar"), false};
}

}  // namespace estacao
