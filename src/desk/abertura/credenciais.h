#pragma once

#include <QString>
#include <cstdint>

namespace app {
class Interaction;
}
namespace db {
class Connection;
}

namespace desk {

// Error shown when a user name and password do not prove a login.
inline constexpr char kSenhaNaoCombina[] = "Senha e usuário não combinam !";

// The database role a user name typed in a login dialog logs in as. The host's user
// names are upper case and its roles are plain (unquoted, so lower-case) names.
QString papelDoUsuario(const QString& usuario);

// True when `senha` is the password of `usuario`: a second connection to the same
// server and database is opened with them and dropped at once, carrying no work.
// The password goes as typed (passwords are case-sensitive) and is never kept. Only a
// login the server checked with the password counts: an empty password, a role the
// server lets in without one (trusted accounts) and any failure to connect give false.
bool ProvaCredenciais(db::Connection& conn, const QString& usuario, const QString& senha);

// What a password dialog knows about its login: whether the credentials were
// accepted and, for the login and approval dialogs, the module connection's user.
class ProvaLogin {
public:
    ProvaLogin(db::Connection& conn, app::Interaction& interaction);

    bool Conectou = false;
    QString Current_User;          // UsuarioBanco after a success; emptied after a failure
    std::int64_t Codigo_User = 0;  // CodigoUsuarioBanco after a success

    // Proves the typed user and password. Accepted: Conectou, Current_User and
    // Codigo_User are set and true is returned. Refused: the error "Senha e usuário
    // não combinam !", Conectou false, Current_User emptied, false returned.
    bool prova(const QString& usuario, const QString& senha);

private:
    db::Connection& conn_;
    app::Interaction& interaction_;
};

// Shipping right of a user (by the user name typed in the permission dialog):
// ENCERRAR_ITEM_EXPEDICAO when `encerraItem`, otherwise LIBERAR_EXPEDICAO, of the
// employee whose USERNAME is that name; true exactly when it is 1.
bool UsuarioLiberado(db::Connection& conn, const QString& usuario, bool encerraItem);

}  // namespace desk
