#pragma once

#include <QString>

#include "database/session.h"

namespace app {

// Asks the database for the operator's text of a raw error message. When the main
// connection's transaction has failed (it would refuse any statement), the question
// goes through the second connection instead. When the main connection is gone the
// message is returned as it is.
QString translateErrorMessage(db::Session& session, const QString& rawMessage);

// Errors raised by the host's on-line accounting carry this mark.
bool isAccountingError(const QString& rawMessage);
// Records the pending accounting inconsistencies so that they can be listed.
void recordAccountingInconsistencies(db::Connection& conn);
// Resets the accounting inconsistencies and empties their table.
void clearAccountingInconsistencies(db::Connection& conn);

// The text copied by "Copiar informações técnicas".
QString technicalReport(const QString& shownMessage, const QString& technicalMessage);

}  // namespace app
