// The host program's refusals: each says what went wrong and exits non-zero.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

#include "database/connection.h"
#include "support/test_database.h"

namespace {

struct HostRun {
    int status;
    std::string output;
};

// `input` becomes the program's standard input.
HostRun runHost(const std::string& args, const std::string& input = {}) {
    const std::string command = (input.empty() ? "" : "printf '%s\\n' '" + input + "' | ") +
                                std::string(EXPEDICAO_HOST_PATH) + " " + args + " 2>&1" +
                                (input.empty() ? " </dev/null" : "");
    FILE* pipe = popen(command.c_str(), "r");
    HostRun run{-1, {}};
    std::array<char, 512> buf;
    while (pipe && fgets(buf.data(), buf.size(), pipe)) run.output += buf.data();
    const int raw = pipe ? pclose(pipe) : -1;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

TEST(HostProgram, RefusesWithAClearMessage) {
    TestDatabase database;
    const std::string good = "--conninfo '" + database.conninfo() + "'";
    struct Case {
        std::string args;
        int status;
        std::string message;
    };
    const Case cases[] = {
        {"--conninfo 'host=/nonexistent dbname=nada connect_timeout=2'", 3,
         "não foi possível conectar ao banco de dados"},
        {good + " --module /nonexistent/libK52904_TB31076.so", 4,
         "não foi possível carregar o módulo"},
        {good + " --module " + EXPEDICAO_FOREIGN_LIBRARY, 4,
         "não exporta DBSync, Ex_F_ExpedicaoNovo e LibExit"},
        {"--language", 2, "falta o valor de --language"},
        {"--desconhecida", 2, "opção desconhecida"},
        {"--company x", 2, "valor inválido para --company: x"},
        // A password on the command line is seen by every user of the machine.
        {"--conninfo '" + database.conninfo() + " password=segredo-123'", 2,
         "--conninfo não pode conter a senha"},
        {"--conninfo 'postgresql://postgres:segredo-123@localhost/nada'", 2,
         "--conninfo não pode conter a senha"},
        {"--conninfo 'host=x segredo-123'", 2, "parâmetros de conexão inválidos em --conninfo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const HostRun run = runHost(c.args);
        EXPECT_EQ(run.status, c.status);
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("password="), std::string::npos);
        EXPECT_EQ(run.output.find("segredo"), std::string::npos);
    }
}

// The password read from standard input reaches the login: the right one connects (and
// then stops at the missing module), a wrong one does not.
TEST(HostProgram, PasswordComesFromStandardInput) {
    TestDatabase database;
    auto admin = database.connect();
    admin->exec("drop role if exists operador_host");  // roles outlive a failed run
    admin->exec("create role operador_host login password 'Senha-123' in role quira_user");
    const std::string args = "--conninfo '" + database.conninfo("operador_host") +
                             "' --password-stdin --module /nonexistent/libK52904_TB31076.so";
    EXPECT_EQ(runHost(args, "Senha-123").status, 4);
    EXPECT_EQ(runHost(args, "errada").status, 3);
    admin->exec("drop role operador_host");
}

}  // namespace
