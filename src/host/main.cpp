// Stands in for the plant's ERP: opens its database session, leaves the connection
// parameters for the module in the hand-over table, loads the shipping module, hands
// it the session, opens the desk and unloads the module again.
#include <dlfcn.h>
#include <libpq-fe.h>
#include <unistd.h>

#include <QCoreApplication>
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "host_options.h"
#include "module_exports.h"

namespace {

std::filesystem::path executableDir() {
    char buf[PATH_MAX];
    // readlink does not end the path with a null, hence the room kept for one; on failure the
    // working directory stands in.
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return std::filesystem::current_path();
    buf[n] = '\0';
    return std::filesystem::path(buf).parent_path();
}

std::string defaultModulePath() {
    const auto dir = executableDir();
    // The module folder beside the host's build folder is tried first, then the host's own folder;
    // failing both, the bare name leaves the search to dlopen.
    for (const auto& candidate :
         {dir / "../module/libK52904_TB31076.so", dir / "libK52904_TB31076.so"}) {
        if (std::filesystem::exists(candidate)) return candidate.lexically_normal().string();
    }
    return "libK52904_TB31076.so";
}

bool exec(PGconn* conn, const char* sql, int n, const char* const* values) {
    PGresult* res = PQexecParams(conn, sql, n, nullptr, values, nullptr, nullptr, 0);
    // Both statuses count as success because a select returns rows while delete and insert return
    // none; a failing call's message goes to stderr.
    bool ok = PQresultStatus(res) == PGRES_COMMAND_OK || PQresultStatus(res) == PGRES_TUPLES_OK;
    if (!ok) std::fprintf(stderr, "expedicao-host: %s", PQerrorMessage(conn));
    PQclear(res);
    return ok;
}

// The module reads these rows once when it takes the session over. The password is
// never written: the module shares the host's open session.
bool writeHandOverRows(PGconn* conn, int language) {
    // The server is recorded as host:port of the open connection, for example "localhost:5432".
    const std::string server = std::string(PQhost(conn)) + ":" + PQport(conn);
    const std::string lang = std::to_string(language);
    const std::pair<std::string, std::string> rows[] = {
        {"*BDE*SERVER NAME", server},
        {"*BDE*DATABASE NAME", PQdb(conn)},
        {"*BDE*USER NAME", PQuser(conn)},
        {"*BDE*LANGUAGE", lang},
    };
    // Earlier hand-over rows are deleted first, so only this session's four rows remain.
    if (!exec(conn, "delete from quira.quira_session where name like '*BDE*%'", 0, nullptr))
        return false;
    int order = 0;
    for (const auto& [name, value] : rows) {
        // n_value numbers the rows 1 to 4 in the order listed.
        const std::string n = std::to_string(++order);
        const char* values[] = {name.c_str(), n.c_str(), value.c_str()};
        if (!exec(conn,
                  "insert into quira.quira_session (name, n_value, c_value) values ($1, $2, $3)", 3,
                  values))
            return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    HostOptions options;
    // Exit codes: 2 for a bad command line, 3 for the database, 4 for the module, 5 when the
    // module refuses the session or the desk.
    if (auto error = parseHostOptions({argv + 1, argv + argc}, options)) {
        std::fprintf(stderr, "expedicao-host: %s\n%s", error->c_str(), kHostUsage);
        return 2;
    }
    if (options.help) {
        std::fputs(kHostUsage, stdout);
        return 0;
    }

    std::string password = options.passwordFromStdin ? readPasswordLine(std::cin) : std::string();
    const char* keys[] = {"dbname", "password", nullptr};
    const char* values[] = {options.conninfo.c_str(), password.c_str(), nullptr};
    // With expand_dbname set to 1, the conninfo text passed as dbname is read as a connection
    // string; empty values leave libpq to the PG* environment and its other password sources.
    PGconn* conn = PQconnectdbParams(keys, values, 1);
    // The password copy is zeroed as soon as the connection attempt is over.
    std::fill(password.begin(), password.end(), '\0');
    if (PQstatus(conn) != CONNECTION_OK) {
        std::fprintf(stderr, "expedicao-host: não foi possível conectar ao banco de dados: %s",
                     PQerrorMessage(conn));
        PQfinish(conn);
        return 3;
    }
    // The ERP's session always has a current company, chosen at its login.
    const std::string company = std::to_string(options.company);
    const char* companyValue[] = {company.c_str()};
    // The company must be set before the hand-over rows are written and before the module takes
    // the session.
    if (!exec(conn, "select pkg_quira.set_empresa($1::numeric)", 1, companyValue) ||
        !writeHandOverRows(conn, options.language)) {
        PQfinish(conn);
        return 3;
    }

    const std::string path = options.modulePath.empty() ? defaultModulePath() : options.modulePath;
    // RTLD_NOW resolves every symbol at load, so a module with unmet dependencies fails here
    // rather than midway.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        std::fprintf(stderr, "expedicao-host: não foi possível carregar o módulo %s: %s\n",
                     path.c_str(), dlerror());
        PQfinish(conn);
        return 4;
    }
    auto dbSync = reinterpret_cast<DBSyncFunction>(dlsym(module, "DBSync"));
    auto openDesk =
        reinterpret_cast<Ex_F_ExpedicaoNovoFunction>(dlsym(module, "Ex_F_ExpedicaoNovo"));
    auto libExit = reinterpret_cast<LibExitFunction>(dlsym(module, "LibExit"));
    if (!dbSync || !openDesk || !libExit) {
        std::fprintf(
            stderr,
            "expedicao-host: o módulo %s não exporta DBSync, Ex_F_ExpedicaoNovo e LibExit\n",
            path.c_str());
        dlclose(module);
        PQfinish(conn);
        return 4;
    }

    int status = 0;
    // The session must reach the module before the desk is opened; a refusal skips the desk.
    if (dbSync(nullptr, conn, nullptr) != 0) {
        std::fprintf(stderr, "expedicao-host: o módulo não aceitou a sessão do banco de dados\n");
        status = 5;
    } else if (openDesk(nullptr, options.modeless ? 0 : 1) != 0) {
        status = 5;
    } else if (options.modeless) {
        // The host's own message loop keeps the modeless desk alive until it is closed.
        QCoreApplication::exec();
    }
    // Runs after any outcome once the symbols were found, and before dlclose; the connection is
    // finished last because the module was using it.
    libExit();
    dlclose(module);
    PQfinish(conn);
    return status;
}
