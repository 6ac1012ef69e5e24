// Loads the built library the way the host does and checks what it exports.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "module_exports.h"
#include "support/test_database.h"

#ifndef EXPEDICAO_MODULE_PATH
#error "EXPEDICAO_MODULE_PATH must name the built module"
#endif

namespace {

// Runs nm -D --defined-only on the file and keeps the last space-separated field of each output
// line, which is the symbol name. If popen fails, the loop never runs and an empty set comes back,
// so the export test fails instead of crashing.
std::set<std::string> definedDynamicSymbols(const std::string& path) {
    std::set<std::string> out;
    FILE* pipe = popen(("nm -D --defined-only '" + path + "'").c_str(), "r");
    char line[512];
    while (pipe && fgets(line, sizeof line, pipe)) {
        std::string s(line);
        while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
        auto space = s.rfind(' ');
        out.insert(s.substr(space + 1));
    }
    if (pipe) pclose(pipe);
    return out;
}

// The whole set is compared, so an extra exported symbol fails the test just as a missing one
// does.
TEST(ModuleExports, OnlyTheThreeEntryPointsAreVisible) {
    EXPECT_EQ(definedDynamicSymbols(EXPEDICAO_MODULE_PATH),
              (std::set<std::string>{"DBSync", "Ex_F_ExpedicaoNovo", "LibExit"}));
}

TEST(ModuleExports, CallsInTheHostsOrderWorkAndCallsOutOfOrderFail) {
    TestDatabase database;
    PGconn* conn = PQconnectdb(database.conninfo().c_str());
    ASSERT_EQ(PQstatus(conn), CONNECTION_OK);
    // Seeds one hand-over row. The later count of '*BDE*%' rows then shows that adopting the
    // session consumed it.
    PQclear(PQexec(conn,
                   "insert into quira.quira_session (name, n_value, c_value) "
                   "values ('*BDE*LANGUAGE', 1, '3')"));

    // RTLD_NOW resolves every symbol at load time, so an unresolved dependency fails here and
    // dlerror says which.
    void* module = dlopen(EXPEDICAO_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << dlerror();
    auto dbSync = reinterpret_cast<DBSyncFunction>(dlsym(module, "DBSync"));
    auto openDesk =
        reinterpret_cast<Ex_F_ExpedicaoNovoFunction>(dlsym(module, "Ex_F_ExpedicaoNovo"));
    auto libExit = reinterpret_cast<LibExitFunction>(dlsym(module, "LibExit"));
    ASSERT_TRUE(dbSync && openDesk && libExit);

    // The module is loaded but has no session yet, so opening the desk must fail. DBSync with a
    // null connection must fail too.
    EXPECT_NE(openDesk(nullptr, 0), 0) << "no desk before the session is handed over";
    EXPECT_NE(dbSync(nullptr, nullptr, nullptr), 0) << "no session to adopt";
    // Handing over the host's connection succeeds, and the seeded '*BDE*' row is gone afterwards
    // (count "0").
    EXPECT_EQ(dbSync(nullptr, conn, nullptr), 0);
    PGresult* left =
        PQexec(conn, "select count(*) from quira.quira_session where name like '*BDE*%'");
    EXPECT_STREQ(PQgetvalue(left, 0, 0), "0");
    PQclear(left);
    EXPECT_EQ(openDesk(nullptr, 0), 0);  // modeless: returns at once
    EXPECT_EQ(dbSync(nullptr, conn, nullptr), 0) << "again, with the desk open";
    EXPECT_EQ(openDesk(nullptr, 0), 0);
    // LibExit succeeds even with a modeless desk open. After it, each entry point returns
    // non-zero.
    EXPECT_EQ(libExit(), 0) << "with the desk open";
    // Released: every entry point fails.
    EXPECT_NE(dbSync(nullptr, conn, nullptr), 0);
    EXPECT_NE(openDesk(nullptr, 0), 0);
    EXPECT_NE(libExit(), 0);
    EXPECT_EQ(dlclose(module), 0);
    // The host's session is still its own and usable.
    EXPECT_EQ(PQstatus(conn), CONNECTION_OK);
    PGresult* ok = PQexec(conn, "select 1");
    EXPECT_EQ(PQresultStatus(ok), PGRES_TUPLES_OK);
    PQclear(ok);
    PQfinish(conn);
}

}  // namespace

int main(int argc, char** argv) {
    // The module makes its own application object, as it does inside the host.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
