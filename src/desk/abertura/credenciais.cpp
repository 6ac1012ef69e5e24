/*
 * Proves a typed user name and password by opening a short-lived second connection as the matching
 * role, and reads a user's shipping right from the employee table. papelDoUsuario turns the typed
 * name into the role name. ProvaCredenciais uses that role and accepts only a login the server
 * checked with a password. ProvaLogin wraps that check for a dialog: on success it fills its
 * public fields from the module connection, and on failure it reports the error. UsuarioLiberado
 * stands apart from the login and only reads one column.
 */
#include "credenciais.h"

#include <libpq-fe.h>

#include <algorithm>
#include <string>

#include "app/interaction.h"
#include "database/connection.h"
#include "database/errors.h"
#include "database/routines/session_routines.h"

namespace desk {

namespace {

// Overwrites a copy of the password before its memory is given back.
void apaga(std::string& texto) {
    // Writing through a volatile pointer keeps the compiler from dropping these stores as dead,
    // since the string is cleared right after; clear alone only sets the length to zero.
    volatile char* p = texto.data();
    for (std::size_t i = 0; i < texto.size(); ++i) p[i] = '\0';
    texto.clear();
}

}  // namespace

// Example: "  OPERADOR " becomes "operador". A name made only of blanks becomes empty, which
// ProvaCredenciais refuses.
QString papelDoUsuario(const QString& usuario) { return usuario.trimmed().toLower(); }

bool ProvaCredenciais(db::Connection& conn, const QString& usuario, const QString& senha) {
    const QString papel = papelDoUsuario(usuario);
    // An empty role or password returns false before any connection is tried, so an empty password
    // never passes, even for a role that needs none.
    if (papel.isEmpty() || senha.isEmpty()) return false;

    std::string senhaDigitada = senha.toStdString();
    bool provou = false;
    try {
        // prova is released at the end of the try block, so the test connection lives only for
        // this check.
        std::unique_ptr<db::Connection> prova = conn.openAs(papel.toStdString(), senhaDigitada);
        // A role the server trusts logs in whatever password was typed; that proves
        // nothing about the person at the keyboard.
        provou = PQconnectionUsedPassword(prova->handle()) == 1;
    } catch (const db::DatabaseError&) {
        // A failed login or a connection error is a refusal here, not an error for the caller.
        provou = false;
    }
    // Reached on both the accepted path and the DatabaseError path, so the copy is overwritten in
    // either case.
    apaga(senhaDigitada);
    return provou;
}

ProvaLogin::ProvaLogin(db::Connection& conn, app::Interaction& interaction)
    : conn_(conn), interaction_(interaction) {}

bool ProvaLogin::prova(const QString& usuario, const QString& senha) {
    if (ProvaCredenciais(conn_, usuario, senha)) {
        Conectou = true;
        // Current_User and Codigo_User are read on the module connection conn_, not on the test
        // connection.
        Current_User = rotinas::UsuarioBanco(conn_);
        Codigo_User = rotinas::CodigoUsuarioBanco(conn_);
        return true;
    }
    Conectou = false;
    interaction_.error(QString::fromUtf8(kSenhaNaoCombina));
    Current_User.clear();
    return false;
}

bool UsuarioLiberado(db::Connection& conn, const QString& usuario, bool encerraItem) {
    // The host keeps user names in upper case; compare them so whatever the case.
    const char* sql = encerraItem ? "SELECT /*PRG #4760*/ ENCERRAR_ITEM_EXPEDICAO\n"
                                    "  FROM QUIRA_RH.FUNCIONARIO\n"
                                    " WHERE UPPER(USERNAME) = UPPER(:USUARIO)\n"
                                    " ORDER BY CODIGO_FUNCIONARIO\n"
                                    " LIMIT 1"
                                  : "SELECT /*PRG #4760*/ LIBERAR_EXPEDICAO\n"
                                    "  FROM QUIRA_RH.FUNCIONARIO\n"
                                    " WHERE UPPER(USERNAME) = UPPER(:USUARIO)\n"
                                    " ORDER BY CODIGO_FUNCIONARIO\n"
                                    " LIMIT 1";
    const db::Value valor = conn.scalar(sql, {{"USUARIO", usuario.trimmed()}});
    // Null gives false, which covers both no employee with that name and a null column. Any value
    // other than exactly 1, such as 0 or 2, also gives false.
    return !valor.isNull() && valor.toDouble() == 1.0;
}

}  // namespace desk
