// The shared routines against the stand-in of the host's database.
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include "database/connection.h"
#include "database/errors.h"
#include "database/routines/routines.h"
#include "database/transaction.h"
#include "support/scripted_interaction.h"
#include "support/test_database.h"

// Readable failure output for Qt texts.
void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using namespace rotinas;

// One database serves the whole suite, and the rows below are loaded once. Rows a test commits
// stay visible to the tests after it. SetUp gives each test its own connection.
class RoutinesTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        database_ = new TestDatabase();
        database_->connect()->runScript(kFixture);
    }
    static void TearDownTestSuite() {
        delete database_;
        database_ = nullptr;
    }
    void SetUp() override { conn_ = database_->connect(); }

    db::Connection& conn() { return *conn_; }
    // Reads the first value of a one-value query as an int. The tests use it for row counts and
    // for a role's oid.
    long long count(const std::string& sql, const db::Params& params = {}) {
        return conn_->scalar(sql, params).toInt();
    }

    // Two companies, one with a logo and one with a null logo, whose parameter flags are 0/0 and
    // 1/1; one active and one inactive entity; and layout 5.
    static constexpr const char* kFixture = R"SQL(
        insert into quira_fis.empresa (codigo_empresa, razao_social, logotipo) values
            (1, 'Frigorífico São João Ltda', '\x89504e470d0a1a0a'::bytea),
            (2, 'Comercial Norte', null);
        insert into quira_ven.parametros
            (codigo_empresa, desabilitar_pesagem_balancao, permite_pesagem_mult_romaneio) values
            (1, 0, 0), (2, 1, 1);
        insert into quira_ven.entidade (id_entidade, nome, ativa) values
            (10, 'Cliente Ativo', 1), (11, 'Cliente Inativo', 0);
        insert into quira_ven.layout_exp (id_layout_exp, descricao) values (5, 'Caixa padrão');
    )SQL";

    // Shared with the derived suites, which add their own rows through it in their SetUpTestSuite.
    static TestDatabase* database_;
    std::unique_ptr<db::Connection> conn_;
};
TestDatabase* RoutinesTest::database_ = nullptr;

// --- Session and identity ---------------------------------------------------------

TEST_F(RoutinesTest, UserAndItsCode) {
    // The tests connect as the postgres role, and CodigoUsuarioBanco is that role's oid in
    // pg_roles.
    EXPECT_EQ(UsuarioBanco(conn()), "postgres");
    EXPECT_EQ(CodigoUsuarioBanco(conn()),
              count("select oid from pg_roles where rolname = 'postgres'"));
}

// Before pkg_quira.set_empresa there is no current company, so EmpresaAtual is null and there is
// no logo. NomeEmpresa upper-cases razao_social, gives "<Todas>" for 0 or a negative code, and
// gives empty text for an unknown code.
TEST_F(RoutinesTest, CurrentCompanyNameAndLogo) {
    EXPECT_TRUE(EmpresaAtual(conn()).isNull());
    EXPECT_TRUE(LogotipoEmpresa(conn()).isEmpty());

    conn().exec("select pkg_quira.set_empresa(1)");
    EXPECT_EQ(EmpresaAtual(conn()).toInt(), 1);
    EXPECT_EQ(LogotipoEmpresa(conn()), QByteArray("\x89PNG\r\n\x1a\n"));

    conn().exec("select pkg_quira.set_empresa(2)");
    EXPECT_TRUE(LogotipoEmpresa(conn()).isEmpty()) << "null logo";

    EXPECT_EQ(NomeEmpresa(conn(), 1), QString::fromUtf8("FRIGORÍFICO SÃO JOÃO LTDA"));
    EXPECT_EQ(NomeEmpresa(conn(), 0), "<Todas>");
    EXPECT_EQ(NomeEmpresa(conn(), -1), "<Todas>");
    EXPECT_EQ(NomeEmpresa(conn(), 99), "");
}

// With the logo column renamed, the read fails. LogotipoEmpresa returns no image and, inside a
// transaction, leaves it healthy, so the session row inserted beforehand is committed; the count
// of 1 confirms that. After the column is restored, a read inside a transaction works again.
TEST_F(RoutinesTest, LogoFailureGivesNoImageAndKeepsTheCallersTransaction) {
    conn().exec("select pkg_quira.set_empresa(1)");
    conn().exec("alter table quira_fis.empresa rename column logotipo to logo_antigo");
    EXPECT_TRUE(LogotipoEmpresa(conn()).isEmpty());
    {
        db::Transaction t(conn());
        conn().exec(
            "insert into quira.quira_session (name, n_value, c_value) values ('LOGO', 1, 'x')");
        EXPECT_TRUE(LogotipoEmpresa(conn()).isEmpty());
        EXPECT_FALSE(conn().transactionFailed());
        t.commit();
    }
    conn().exec("alter table quira_fis.empresa rename column logo_antigo to logotipo");
    EXPECT_EQ(count("select count(*) from quira.quira_session where name = 'LOGO'"), 1);
    db::Transaction t(conn());
    EXPECT_EQ(LogotipoEmpresa(conn()), QByteArray("\x89PNG\r\n\x1a\n"))
        << "read inside a transaction";
}

// Ten thousand repeated reads give the clock time to move. A later value inside one transaction
// shows the result is not the transaction's start time. The first value must also lie within 5
// seconds of the local clock.
TEST_F(RoutinesTest, ServerClockMovesInsideATransaction) {
    db::Transaction t(conn());
    const QDateTime first = DataHoraServidor(conn());
    // Asks again until the server's clock has moved on (it does within milliseconds).
    QDateTime second = DataHoraServidor(conn());
    for (int i = 0; i < 10000 && second <= first; ++i) second = DataHoraServidor(conn());
    EXPECT_TRUE(first.isValid());
    EXPECT_GT(second, first);
    EXPECT_LT(std::llabs(first.secsTo(QDateTime::currentDateTime())), 5);
}

// Only names starting with "*BDE*" (case-sensitive) are read, ordered by n_value, with the marker
// text stripped: "*BDE*LANGUAGE*BDE*" gives LANGUAGE, and a null value gives "PASSWORD=". Orders 1
// to 4 give USER NAME, SERVER NAME, LANGUAGE, PASSWORD. Rows read are deleted; the three other
// rows stay.
TEST_F(RoutinesTest, SessionParametersAreReadInOrderAndConsumed) {
    conn().exec(R"(insert into quira.quira_session (name, n_value, c_value) values
                   ('*BDE*SERVER NAME', 2, 'orcl'),
                   ('*BDE*USER NAME', 1, 'quira'),
                   ('*BDE*LANGUAGE*BDE*', 3, '2'),
                   ('*BDE*PASSWORD', 4, null),
                   ('OUTRO*BDE*', 0, 'fica'),
                   ('_BDE_NAO', 0, 'fica'),
                   ('*bde*minusculo', 0, 'fica'))");
    EXPECT_EQ(LeParametrosSessao(conn()),
              QStringList({"USER NAME=quira", "SERVER NAME=orcl", "LANGUAGE=2", "PASSWORD="}));
    EXPECT_TRUE(LeParametrosSessao(conn()).isEmpty()) << "the hand-over is consumed once";
    EXPECT_EQ(count("select count(*) from quira.quira_session where c_value = 'fica'"), 3);
}

// The layout's data_utilizacao is set to the server's current time, and the check allows one
// minute.
TEST_F(RoutinesTest, LayoutUseIsStamped) {
    RegistraUtilizacaoLayout(conn(), 5);
    EXPECT_EQ(
        count("select count(*) from quira_ven.layout_exp where id_layout_exp = 5"
              " and data_utilizacao > statement_timestamp()::timestamp - interval '1 minute'"),
        1);
}

// --- Configuration and lookups ---------------------------------------------------

TEST_F(RoutinesTest, ConfigurationColumn) {
    // Reads the named column of quira.config_quira, with the name matched in any case. An unknown
    // column raises db::DatabaseError, and an empty table gives null.
    EXPECT_EQ(BuscaConfiguracao(conn(), "VERSAO").toString(), "15.0");
    EXPECT_THROW(BuscaConfiguracao(conn(), "coluna_inexistente"), db::DatabaseError);

    db::Transaction t(conn());
    conn().exec("delete from quira.config_quira");
    EXPECT_TRUE(BuscaConfiguracao(conn(), "versao").isNull());
}

// Table, column and key-column names match in any case. The key may be a double or text. An
// optional extra condition filters the row. A missing row, or a row rejected by the condition,
// gives null, and so does a null key.
TEST_F(RoutinesTest, LookupByKey) {
    EXPECT_EQ(BuscaValor(conn(), "quira_ven.entidade", "nome", "id_entidade", 10.0).toString(),
              "Cliente Ativo");
    EXPECT_EQ(BuscaValor(conn(), "QUIRA_VEN.ENTIDADE", "NOME", "ID_ENTIDADE", "11").toString(),
              "Cliente Inativo");
    EXPECT_EQ(
        BuscaValor(conn(), "quira_ven.entidade", "nome", "id_entidade", 10, "ativa = 1").toString(),
        "Cliente Ativo");
    EXPECT_TRUE(
        BuscaValor(conn(), "quira_ven.entidade", "nome", "id_entidade", 11, "ativa = 1").isNull());
    EXPECT_TRUE(BuscaValor(conn(), "quira_ven.entidade", "nome", "id_entidade", 999).isNull());
    EXPECT_TRUE(BuscaValor(conn(), "quira_ven.entidade", "nome", "id_entidade", {}).isNull());
}

// Each name is checked before any SQL is sent, so a refused name throws db::StatementError and the
// open transaction is not marked failed. Quoted identifiers and empty names are refused too, and
// BuscaConfiguracao applies the same check to its column.
TEST_F(RoutinesTest, LookupRefusesNamesThatAreNotPlainIdentifiers) {
    struct Case {
        const char* table;
        const char* column;
        const char* key;
    };
    const Case cases[] = {
        {"quira_ven.entidade; delete from quira_ven.entidade", "nome", "id_entidade"},
        {"quira_ven.entidade", "nome from quira_ven.entidade --", "id_entidade"},
        {"quira_ven.entidade", "(select 1)", "id_entidade"},
        {"quira_ven.entidade", "nome", "id_entidade = id_entidade or 1"},
        {"\"quira_ven\".\"entidade\"", "nome", "id_entidade"},
        {"quira_ven.entidade", "", "id_entidade"},
    };
    db::Transaction t(conn());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + " | " + c.column + " | " + c.key);
        EXPECT_THROW(BuscaValor(conn(), c.table, c.column, c.key, 10), db::StatementError);
        // Nothing reached the server: the transaction is still healthy.
        EXPECT_FALSE(conn().transactionFailed());
    }
    EXPECT_THROW(BuscaConfiguracao(conn(), "versao, (select 1)"), db::StatementError);
    EXPECT_FALSE(conn().transactionFailed());
}

// Returns the entity's ativa flag; an unknown id gives 0.
TEST_F(RoutinesTest, EntityActivity) {
    EXPECT_EQ(EntidadeAtiva(conn(), 10), 1);
    EXPECT_EQ(EntidadeAtiva(conn(), 11), 0);
    EXPECT_EQ(EntidadeAtiva(conn(), 999), 0);
}

// The name is trimmed and matched in any case, and two calls in a row give consecutive values.
TEST_F(RoutinesTest, NextSequenceValue) {
    const double first = ProximoValorSequence(conn(), "quira.sq_log_leitura_etiqueta");
    EXPECT_EQ(ProximoValorSequence(conn(), "  QUIRA.SQ_LOG_LEITURA_ETIQUETA "), first + 1);
}

// A missing sequence, a missing schema, a table, or text with SQL in it all give the same message,
// quoting the name trimmed as given.
TEST_F(RoutinesTest, NextValueOfWhatIsNotASequence) {
    struct Case {
        const char* name;
        const char* message;
    };
    const Case cases[] = {
        {"quira.sq_inexistente", "Sequence quira.sq_inexistente não existe!"},
        {" esquema_inexistente.sq ", "Sequence esquema_inexistente.sq não existe!"},
        {"quira.config_quira", "Sequence quira.config_quira não existe!"},
        {"quira.sq_log_leitura_etiqueta'); drop table quira.config_quira; --",
         "Sequence quira.sq_log_leitura_etiqueta'); drop table quira.config_quira; -- não existe!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            ProximoValorSequence(conn(), c.name);
            ADD_FAILURE() << "no error";
        } catch (const db::DatabaseError& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), QString::fromUtf8(c.message));
        }
    }
}

// A missing sequence is reported without leaving the caller's transaction failed.
TEST_F(RoutinesTest, MissingSequenceKeepsTheTransactionUsable) {
    db::Transaction t(conn());
    EXPECT_THROW(ProximoValorSequence(conn(), "quira.sq_inexistente"), db::DatabaseError);
    EXPECT_FALSE(conn().transactionFailed());
}

// --- IN-list table -----------------------------------------------------------------

TEST_F(RoutinesTest, InListStoresEachKindInItsColumn) {
    struct Case {
        const char* name;
        db::Value value;
        const char* column;
        const char* stored;  // column read back as text
    };
    const Case cases[] = {
        {"integer", 42, "numero", "42"},
        {"float", 2.5, "numero", "2.5"},
        {"numeric", db::Numeric{"12345678901234.125"}, "numero", "12345678901234.125"},
        {"date", QDate(2024, 2, 29), "data", "2024-02-29 00:00:00"},
        {"date-time", QDateTime(QDate(2024, 3, 1), QTime(13, 45, 7)), "data",
         "2024-03-01 13:45:07"},
        {"text", QStringLiteral("Família 'A'"), "caracter", "Família 'A'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The key is cleared first so the read below sees only this case's row.
        LimpaClausulaIn(conn(), 8);
        InsereClausulaIn(conn(), 8, c.value);
        const db::Result rows = conn().exec(
            std::string("select ") + c.column +
            "::text, num_nonnulls(numero, data, caracter) from quira.clausula_in where chave = 8");
        ASSERT_EQ(rows.rowCount(), 1);
        EXPECT_EQ(rows.value(0, 0).toString(), QString::fromUtf8(c.stored));
        EXPECT_EQ(rows.value(0, 1).toInt(), 1) << "only its own column is filled";
    }
}

// Booleans, nulls and bytes throw "Tipo de dado inválido!" and store nothing.
TEST_F(RoutinesTest, InListRefusesOtherKinds) {
    LimpaClausulaIn(conn(), 9);
    for (const db::Value& v : {db::Value(true), db::Value(), db::Value(QByteArray("x"))}) {
        try {
            InsereClausulaIn(conn(), 9, v);
            ADD_FAILURE() << "no error";
        } catch (const db::DatabaseError& e) {
            EXPECT_STREQ(e.what(), "Tipo de dado inválido!");
        }
    }
    EXPECT_EQ(count("select count(*) from quira.clausula_in where chave = 9"), 0);
}

// Clearing deletes only the given key's rows.
TEST_F(RoutinesTest, ClearingAKeyLeavesTheOthers) {
    InsereClausulaIn(conn(), 8, 1);
    InsereClausulaIn(conn(), 8, 2);
    InsereClausulaIn(conn(), 9, "x");
    LimpaClausulaIn(conn(), 8);
    EXPECT_EQ(count("select count(*) from quira.clausula_in where chave = 8"), 0);
    EXPECT_EQ(count("select count(*) from quira.clausula_in where chave = 9"), 1);
}

// --- Weighing validation -------------------------------------------------------------

class ValidaPesagemTest : public RoutinesTest {
protected:
    // Adds weighing categories, weighings dated a given number of days before today at 10:00, and
    // manifests that hold them. Weighing 120 is held by master 10 and by its detail 11.
    static void SetUpTestSuite() {
        RoutinesTest::SetUpTestSuite();
        database_->connect()->runScript(R"SQL(
            insert into quira_pec.categoria_pesagem (id_categoria_pesagem, descricao, confere_faturamento)
            values (1, 'Expedição', 1), (2, 'Avulsa', 0);
            -- id, company, category, days before today (with 10:00 as time), tare, cancelled
            insert into quira_pec.pesagem
                (id_pesagem, codigo_empresa, id_categoria_pesagem, data_criacao, tara, cancelado)
            select id, empresa, categoria,
                   date_trunc('day', statement_timestamp()::timestamp) - dias * interval '1 day'
                   + interval '10 hours', tara, cancelado
              from (values (100, 1, 1, 0, 500, 0),
                           (101, 1, 2, 1, null, 1),
                           (102, 1, 1, 4, 500, 0),
                           (103, 1, 1, 3, 500, 0),
                           (110, 1, 1, 0, 500, 0),
                           (111, 1, 2, 0, 0, 1),
                           (120, 1, 1, 0, 500, 0),
                           (130, 2, 1, 0, 500, 0),
                           (131, 2, 2, 0, 500, 0)) v(id, empresa, categoria, dias, tara, cancelado);
            insert into quira_ven.romaneio
                (sequencial_romaneio, codigo_empresa, sequencial_romaneio_mestre, id_pesagem)
            values (1, 1, null, 110),
                   (3, 1, null, 111),
                   (10, 1, null, 120),   -- master holding the weighing
                   (11, 1, 10, 120),     -- its detail, with the same weighing
                   (12, 1, null, null),
                   (20, 2, null, 130);
        )SQL");
    }
};

// Each message except the category one ends in a newline, so several can be concatenated into one
// text.
constexpr char kCancelada[] = "Esta Pesagem está cancelada!\n";
constexpr char kSemTara[] = "Esta Pesagem não possui a tara informada!\n";
constexpr char kCategoria[] =
    "A categoria desta Pesagem não está configurada para estar disponível no Fechamento de "
    "Expedição! Verifique!";

// An empty text means valid. Cancelled, missing tare and category-off messages are appended in
// that order. Four days old is refused, while three days is accepted. A weighing held by another
// manifest is refused, naming that manifest's master (10, not 11), and no later message follows:
// weighing 111 lacks the category message that 101 gets. Company 2's flags let 130 and 131 pass.
TEST_F(ValidaPesagemTest, Messages) {
    struct Case {
        const char* name;
        double pesagem;
        double romaneio;
        QString expected;
    };
    const Case cases[] = {
        {"valid, created today", 100, 12, ""},
        {"not registered", 999, 12, "A Pesagem informada não está cadastrada!\n"},
        {"cancelled, no tare, category off: in that order", 101, 12,
         QString::fromUtf8(kCancelada) + QString::fromUtf8(kSemTara) +
             QString::fromUtf8(kCategoria)},
        {"older than three days", 102, 12,
         QString::fromUtf8("A Pesagem informada foi criada a mais de 3 dias e não pode ser "
                           "utilizada! Efetue uma nova pesagem!\n")},
        {"three days old still counts", 103, 12, ""},
        {"linked to another manifest", 110, 12,
         QString::fromUtf8("A Pesagem informada já está relacionada ao Romaneio: 1. Verifique!\n")},
        {"linked to the same manifest", 110, 1, ""},
        {"cancelled and linked: nothing after the link", 111, 12,
         QString::fromUtf8(kCancelada) +
             QString::fromUtf8(
                 "A Pesagem informada já está relacionada ao Romaneio: 3. Verifique!\n")},
        {"detail of the manifest holding it", 120, 11, ""},
        {"master of a detail holding it", 120, 10, ""},
        {"unrelated manifest sees the master first", 120, 12,
         QString::fromUtf8(
             "A Pesagem informada já está relacionada ao Romaneio: 10. Verifique!\n")},
        {"company allows one weighing on many manifests", 130, 21, ""},
        {"weighbridge check disabled for the company", 131, 21, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ValidaPesagem(conn(), c.pesagem, c.romaneio), c.expected);
    }
}

// --- Protheus integration ----------------------------------------------------------

class IntegracaoTest : public RoutinesTest {
protected:
    // Two APIs, one without a URL. Resources point to a schema-qualified procedure, a plain one,
    // text that is not a name, a procedure that raises an error, and a resource on the API without
    // a URL. chamada_integracao records each call.
    static void SetUpTestSuite() {
        RoutinesTest::SetUpTestSuite();
        database_->connect()->runScript(R"SQL(
            insert into quira_mat.integracao_api (id_integracao_api, nome, url) values
                (1, 'Totvs Protheus', 'https://protheus.local/api'),
                (2, 'Balança Online', null);
            insert into quira_mat.integracao_recurso
                (id_integracao_recurso, id_integracao_api, nome_recurso, stored_procedure) values
                (1, 1, 'RECLASSIFICACAO', 'public.integra_reclassificacao'),
                (2, 1, 'ROMANEIOEXPEDICAO', 'integra_romaneio'),
                (3, 1, 'PRODUTO', 'integra_romaneio(''1'', ''I''); drop table chamada_integracao; call x'),
                (4, 1, 'ABATE', 'integra_falha'),
                (5, 2, 'GRUPO', 'integra_romaneio');
            create table chamada_integracao (procedimento text, argumentos text[]);
            create procedure integra_reclassificacao(chave text, operacao text, extra text)
                language sql
                as $$ insert into chamada_integracao values ('reclassificacao', array[chave, operacao, extra]) $$;
            create procedure integra_romaneio(chave text, operacao text)
                language sql
                as $$ insert into chamada_integracao values ('romaneio', array[chave, operacao]) $$;
            create procedure integra_falha(chave text, operacao text)
                language plpgsql
                as $$ begin raise exception 'Protheus fora do ar'; end $$;
        )SQL");
    }
    // Empties the call record so chamadas lists only this test's calls.
    void SetUp() override {
        RoutinesTest::SetUp();
        conn().exec("delete from chamada_integracao");
    }
    // Each call is rendered as "procedure:arg1|arg2", with null arguments shown as <null>.
    QStringList chamadas() {
        const db::Result r = conn().exec(
            "select procedimento || ':' || array_to_string(argumentos, '|', '<null>')"
            "  from chamada_integracao");
        QStringList out;
        for (int i = 0; i < r.rowCount(); ++i) out << r.value(i, 0).toString();
        return out;
    }
    ScriptedInteraction ui_;
};

// Integration is active when its API has a non-empty URL. An API is found by part of its name in
// any case, so "protheus" and "TOTVS" find the same API. A resource also needs a URL on its own
// API.
TEST_F(IntegracaoTest, ConfiguredApisAndResources) {
    EXPECT_TRUE(IntegracaoProtheusAtiva(conn()));
    EXPECT_TRUE(RecursoApiHabilitado(conn(), "protheus", "reclassificacao"));
    EXPECT_TRUE(RecursoApiHabilitado(conn(), "TOTVS", "RomaneioExpedicao"));
    EXPECT_FALSE(RecursoApiHabilitado(conn(), "protheus", "GRUPO"));
    EXPECT_FALSE(RecursoApiHabilitado(conn(), "balança", "GRUPO")) << "API without URL";

    db::Transaction t(conn());
    conn().exec("update quira_mat.integracao_api set url = '' where id_integracao_api = 1");
    EXPECT_FALSE(IntegracaoProtheusAtiva(conn())) << "an empty URL is no URL";
}

// Key and operation are bound arguments, so "it's" arrives intact. Operation 0 becomes I, 1
// becomes U and 2 becomes D. The extra argument is passed only when given. A successful call shows
// no message.
TEST_F(IntegracaoTest, CallsTheProcedureWithBoundArguments) {
    using R = TRecursoIntegracaoProtheus;
    EXPECT_TRUE(ExecutaIntegracaoProtheus(conn(), ui_, R::riRECLASSIFICACAO, "123", 0, "EX"));
    EXPECT_TRUE(ExecutaIntegracaoProtheus(conn(), ui_, R::riROMANEIOEXPEDICAO, "456", 2, "EX"));
    EXPECT_TRUE(ExecutaIntegracaoProtheus(conn(), ui_, R::riROMANEIOEXPEDICAO, "it's", 1));
    EXPECT_EQ(chamadas(),
              QStringList({"reclassificacao:123|I|EX", "romaneio:456|D", "romaneio:it's|U"}));
    EXPECT_TRUE(ui_.shown.empty());
}

// GRUPO is configured only on the API without a URL, and DESOSSA has no row. Both return false
// with one information message naming the resource.
TEST_F(IntegracaoTest, ResourceNotConfigured) {
    for (auto recurso :
         {TRecursoIntegracaoProtheus::riGRUPO, TRecursoIntegracaoProtheus::riDESOSSA}) {
        ui_.shown.clear();
        EXPECT_FALSE(ExecutaIntegracaoProtheus(conn(), ui_, recurso, "1", 0));
        ASSERT_EQ(ui_.shown.size(), 1u);
        EXPECT_EQ(ui_.shown[0].icon, app::Interaction::Icon::Information);
        EXPECT_EQ(ui_.shown[0].text,
                  "Recurso (" + NomeRecurso(recurso) +
                      QString::fromUtf8(
                          ") não lozalizado no Console de Integração. Por favor verifique."));
    }
}

// The configured procedure text is not a plain name, so it is never run. The call returns false
// with one information message, and no call is recorded.
TEST_F(IntegracaoTest, ProcedureNameThatIsNotANameIsNotRun) {
    EXPECT_FALSE(
        ExecutaIntegracaoProtheus(conn(), ui_, TRecursoIntegracaoProtheus::riPRODUTO, "1", 0));
    ASSERT_EQ(ui_.shown.size(), 1u);
    EXPECT_EQ(ui_.shown[0].icon, app::Interaction::Icon::Information);
    EXPECT_TRUE(chamadas().isEmpty());
}

// The server's error text appears in an information message, and the caller's transaction stays
// usable. The earlier "antes" row, recorded with an empty array, survives next to the later
// successful call.
TEST_F(IntegracaoTest, FailureIsShownAndLeavesTheCallersTransactionUsable) {
    db::Transaction t(conn());
    conn().exec("insert into chamada_integracao values ('antes', '{}')");
    EXPECT_FALSE(
        ExecutaIntegracaoProtheus(conn(), ui_, TRecursoIntegracaoProtheus::riABATE, "1", 0));
    ASSERT_EQ(ui_.shown.size(), 1u);
    EXPECT_EQ(ui_.shown[0].icon, app::Interaction::Icon::Information);
    EXPECT_TRUE(ui_.shown[0].text.contains("Protheus fora do ar"))
        << ui_.shown[0].text.toStdString();

    EXPECT_FALSE(conn().transactionFailed());
    EXPECT_TRUE(ExecutaIntegracaoProtheus(conn(), ui_,
                                          TRecursoIntegracaoProtheus::riROMANEIOEXPEDICAO, "7", 0));
    EXPECT_EQ(chamadas(), QStringList({"antes:", "romaneio:7|I"}));
}

// --- Label-reading log -------------------------------------------------------------

TEST_F(RoutinesTest, ReadingLogSurvivesRollbackAndCommitsNothingElse) {
    // A second connection that sees only committed rows.
    auto observer = database_->connect();
    auto logged = [&] {
        return observer
            ->scalar("select count(*) from quira.log_leitura_etiqueta where codbar = '0123456789'")
            .toInt();
    };
    auto pending = [&] {
        return observer->scalar("select count(*) from quira_ven.entidade where id_entidade = 500")
            .toInt();
    };

    // The log row is committed at once even while the station's connection has a transaction open.
    // That transaction stays open and uncommitted, and its rollback does not remove the log row.
    // The row records the session user, the given terminal and key, the process name, an id and
    // the current time.
    LogLeituraEtiqueta log(conn());
    {
        db::Transaction t(conn());
        conn().exec("insert into quira_ven.entidade (id_entidade, nome) values (500, 'Pendente')");
        log.registra("77", "0123456789", "DOCA01", TLogEtiquetaProcesso::DEVOLUCAO);
        EXPECT_TRUE(conn().inTransaction());
        EXPECT_EQ(logged(), 1) << "the log row is committed at once";
        EXPECT_EQ(pending(), 0) << "the station's pending work is not committed";
        t.rollback();
    }
    EXPECT_EQ(logged(), 1);
    EXPECT_EQ(pending(), 0);

    const db::Result row = observer->exec(
        "select usuario, terminal, chave, processo, id_log_leitura_etiqueta,"
        "       data > statement_timestamp()::timestamp - interval '1 minute'"
        "  from quira.log_leitura_etiqueta where codbar = '0123456789'");
    EXPECT_EQ(row.value(0, 0).toString(), "postgres");
    EXPECT_EQ(row.value(0, 1).toString(), "DOCA01");
    EXPECT_EQ(row.value(0, 2).toString(), "77");
    EXPECT_EQ(row.value(0, 3).toString(), "DEVOLUCAO");
    EXPECT_FALSE(row.value(0, 4).isNull());
    EXPECT_TRUE(row.value(0, 5).toBool());
}

// The free function refuses a connection that is inside a transaction and throws
// db::StatementError.
TEST_F(RoutinesTest, ReadingLogRefusesAConnectionInATransaction) {
    db::Transaction t(conn());
    EXPECT_THROW(RegistraLogLeituraEtiqueta(conn(), "1", "2", "3", TLogEtiquetaProcesso::EXPEDICAO),
                 db::StatementError);
}

}  // namespace
