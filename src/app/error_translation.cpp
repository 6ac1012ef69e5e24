/*
 * Turns raw database errors into the operator's text by calling a server function, and keeps the
 * helpers for the host's accounting inconsistencies and for the technical report the error form
 * copies.
 */
#include "error_translation.h"

#include <QStringList>

namespace app {

QString translateErrorMessage(db::Session& session, const QString& rawMessage) {
    // Without a server there is nobody to ask; a lost connection's own text is already
    // the operator's.
    if (session.main().isBroken()) return rawMessage;
    // A failed transaction refuses every statement until it is rolled back, so the second
    // connection, which is outside that transaction, is asked instead.
    db::Connection& conn = session.main().transactionFailed() ? session.side() : session.main();
    return conn
        .scalar("select /*PRG #7842*/ pkg_erro.mensagem_erro(:1) as mensagem", {{"1", rawMessage}})
        .toString();
}

bool isAccountingError(const QString& rawMessage) {
    return rawMessage.contains(QLatin1String("CTB_ONLINE"));
}

void recordAccountingInconsistencies(db::Connection& conn) {
    conn.exec("select /*PRG #7842*/ pkg_inconsistencia_contabil.grava_inconsistencia()");
}

void clearAccountingInconsistencies(db::Connection& conn) {
    conn.exec("select /*PRG #7842*/ pkg_inconsistencia_contabil.zera_inconsistencia()");
    // The table is emptied after the reset call, in the same connection and transaction state.
    conn.exec("delete /*PRG #7842*/ from quira_fis.inconsistencia_contabilizacao");
}

QString technicalReport(const QString& shownMessage, const QString& technicalMessage) {
    // Lines are joined with CR LF, and an empty line separates the shown text from the technical
    // one.
    return QStringList{QStringLiteral("****** Mensagem Exibida ******"), shownMessage, QString(),
                       QStringLiteral("****** Mensagem Técnica ******"), technicalMessage}
        .join(QStringLiteral("\r\n"));
}

}  // namespace app
