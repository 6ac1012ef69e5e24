// The test cluster and its templates: what the stand-in holds, who may log in and
// what the host's roles may touch.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QString>

#include "database/connection.h"
#include "database/errors.h"
#include "support/test_database.h"

namespace {

TEST(TestCluster, SchemaTemplateHoldsTheStandInWithoutDemoRows) {
    TestDatabase database;
    auto conn = database.connect();
    for (const char* object :
         {"quira.quira_session", "quira.clausula_in", "quira.config_quira", "quira_fis.empresa",
          "quira_pec.pesagem", "quira_ven.romaneio", "quira.sq_log_leitura_etiqueta",
          "quira_fis.inconsistencia_contabilizacao"}) {
        SCOPED_TRACE(object);
        EXPECT_FALSE(conn->scalar("select to_regclass(:name)", {{"name", object}}).isNull());
    }
    EXPECT_EQ(conn->scalar("select count(*) from quira.config_quira").toInt(), 1);
    EXPECT_EQ(conn->scalar("select count(*) from quira_fis.empresa").toInt(), 0);
}

TEST(TestCluster, DemoTemplateHoldsThePlantAndThisWorkstation) {
    TestDatabase database(TestDatabase::Template::Demo);
    auto conn = database.connect("expedicao");
    EXPECT_EQ(conn->scalar("select razao_social from quira_fis.empresa where codigo_empresa = 1")
                  .toString(),
              "FRIGORIFICO QUIRA LTDA");
    char host[256] = {};
    ASSERT_EQ(::gethostname(host, sizeof host - 1), 0);
    EXPECT_EQ(
        conn->scalar("select count(*) from quira_pcp.estacao_trabalho where nome_estacao = :n",
                     {{"n", QString::fromUtf8(host).toUpper()}})
            .toInt(),
        1);
}

// The demo's accounts on one database shared by the suite.
class ClusterAccess : public testing::Test {
protected:
    static void SetUpTestSuite() { database_ = new TestDatabase(TestDatabase::Template::Demo); }
    static void TearDownTestSuite() {
        delete database_;
        database_ = nullptr;
    }
    static TestDatabase* database_;
};
TestDatabase* ClusterAccess::database_ = nullptr;

TEST_F(ClusterAccess, EachUserSeesItsOwnCompanies) {
    struct Case {
        const char* user;
        int company;
        int visible;
    };
    const Case cases[] = {
        {"expedicao", 1, 1}, {"expedicao", 2, 1}, {"expedicao", 3, 0},
        {"consulta", 1, 1},  {"consulta", 2, 0},  {"postgres", 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.user) + " " + std::to_string(c.company));
        auto conn = database_->connect(c.user);
        EXPECT_EQ(conn->scalar("select quira.permissao_empresa(:e)", {{"e", c.company}}).toInt(),
                  c.visible);
    }
}

TEST_F(ClusterAccess, ScreenPermissionsDenyOnlyWhereARowSaysSo) {
    for (auto [user, denied] : {std::pair{"consulta", 1}, std::pair{"expedicao", 0}}) {
        SCOPED_TRACE(user);
        auto conn = database_->connect(user);
        db::Result r = conn->exec(
            "select pkg_quira.get_no_insert(), pkg_quira.get_no_update(), "
            "pkg_quira.get_no_delete()");
        for (int column = 0; column < 3; ++column) EXPECT_EQ(r.value(0, column).toInt(), denied);
    }
}

TEST_F(ClusterAccess, OnlyTrustedAccountsLogInWithoutPassword) {
    auto admin = database_->connect();
    const std::string role = "operador_" + database_->name();
    admin->exec("create role " + role + " login password 'Senha-123' in role quira_user");

    EXPECT_THROW(database_->connect(role), db::ConnectionLost);
    EXPECT_THROW(admin->openAs(role, "senha-errada"), db::ConnectionLost);
    EXPECT_EQ(admin->openAs(role, "Senha-123")->scalar("select current_user").toString(),
              QString::fromStdString(role));

    admin->exec("drop role " + role);
}

TEST_F(ClusterAccess, ObjectsOfLaterFilesAreGrantedToTheHostRole) {
    auto admin = database_->connect();
    admin->exec("create table quira_ven.nova_tabela (id numeric primary key)");
    admin->exec("create sequence quira_ven.sq_nova_tabela");
    admin->exec("create schema pkg_novo");
    admin->exec(
        "create function pkg_novo.dobro(n numeric) returns numeric language sql as 'select n * 2'");

    auto conn = database_->connect("expedicao");
    conn->exec(
        "insert into quira_ven.nova_tabela (id) values (nextval('quira_ven.sq_nova_tabela'))");
    EXPECT_EQ(conn->scalar("select pkg_novo.dobro(id) from quira_ven.nova_tabela").toInt(), 2);
}

TEST_F(ClusterAccess, ConnectionStampedTablesAreReachableOnlyThroughTheirViews) {
    auto conn = database_->connect("expedicao");
    EXPECT_THROW(conn->exec("select * from quira.clausula_in_conexao"), db::DatabaseError);
    EXPECT_THROW(conn->exec("select * from quira.quira_session_conexao"), db::DatabaseError);
}

}  // namespace
