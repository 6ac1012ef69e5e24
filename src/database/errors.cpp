/*
 * Holds the operator texts shared by the error types and turns a server SQLSTATE into the matching
 * typed exception. Each branch throws, so a call never returns, and a state that no test matches
 * ends as a plain DatabaseError.
 */
#include "errors.h"

namespace db {

// The header pairs this text with connections the module reconnects itself and the next one with
// the host's session, which must be reopened.
const char* const kMsgConexaoPerdidaRefeita =
    "A conexão com o banco de dados foi perdida. Nada do que estava em andamento foi "
    "gravado; repita a operação para reconectar.";
const char* const kMsgConexaoPerdidaReabrir =
    "A conexão com o banco de dados foi perdida. Nada do que estava em andamento foi "
    "gravado; feche a expedição e abra-a novamente depois de reconectar o sistema.";
const char* const kMsgFalhaConexao = "Não foi possível conectar ao banco de dados.";
const char* const kMsgRegistroBloqueado =
    "O registro está em uso em outra estação. Nada foi gravado; aguarde e tente novamente.";

void throwDatabaseError(const std::string& message, const std::string& sqlState,
                        const std::string& detail, const std::string& hint) {
    if (sqlState == "23505") throw UniqueViolation(message, sqlState, detail, hint);
    if (sqlState == "40001") throw SerializationFailure(message, sqlState, detail, hint);
    if (sqlState == "40P01") throw DeadlockDetected(message, sqlState, detail, hint);
    // Unlike the other branches, what() becomes the fixed operator text and the server's message
    // moves into detail, so the server's own detail is not kept.
    if (sqlState == "55P03") throw LockTimeout(kMsgRegistroBloqueado, sqlState, message, hint);
    // Class 08 (connection exception) and the administrator/crash shutdowns of 57P0x.
    if (sqlState.rfind("08", 0) == 0 || sqlState == "57P01" || sqlState == "57P02" ||
        sqlState == "57P03")
        throw ConnectionLost(message, sqlState, detail, hint);
    throw DatabaseError(message, sqlState, detail, hint);
}

}  // namespace db
