#pragma once

#include <stdexcept>
#include <string>

namespace db {

// An error reported by the server or by libpq. what() is the server's primary
// message; it never contains connection credentials.
class DatabaseError : public std::runtime_error {
public:
    DatabaseError(const std::string& message, std::string sqlState = {}, std::string detail = {},
                  std::string hint = {})
        : std::runtime_error(message),
          sqlState_(std::move(sqlState)),
          detail_(std::move(detail)),
          hint_(std::move(hint)) {}

    const std::string& sqlState() const { return sqlState_; }
    const std::string& detail() const { return detail_; }
    const std::string& hint() const { return hint_; }

private:
    std::string sqlState_;
    std::string detail_;
    std::string hint_;
};

class UniqueViolation : public DatabaseError {
    using DatabaseError::DatabaseError;
};
class SerializationFailure : public DatabaseError {
    using DatabaseError::DatabaseError;
};
class DeadlockDetected : public DatabaseError {
    using DatabaseError::DatabaseError;
};
// The connection to the server is gone. what() is the operator's text, saying whether
// the next action reconnects or the screen must be opened again; detail() keeps
// libpq's own text for the technical report.
class ConnectionLost : public DatabaseError {
    using DatabaseError::DatabaseError;
};
// A row the statement needed stayed locked by another session for longer than the
// lock timeout. what() is the operator's text; the statement changed nothing and its
// transaction can only be rolled back.
class LockTimeout : public DatabaseError {
    using DatabaseError::DatabaseError;
};
// A statement was given a :name that the caller did not bind, or SQL that cannot be
// used as it stands; a programming fault, never the server's.
class StatementError : public DatabaseError {
    using DatabaseError::DatabaseError;
};

// Operator texts of the errors that are the server's state rather than a statement's.
extern const char* const kMsgConexaoPerdidaRefeita;  // the module reconnects by itself
extern const char* const kMsgConexaoPerdidaReabrir;  // the host's session: reopen
extern const char* const kMsgFalhaConexao;           // a new connection was refused
extern const char* const kMsgRegistroBloqueado;      // lock timeout

// Throws the error type matching the SQLSTATE.
[[noreturn]] void throwDatabaseError(const std::string& message, const std::string& sqlState,
                                     const std::string& detail = {}, const std::string& hint = {});

}  // namespace db
