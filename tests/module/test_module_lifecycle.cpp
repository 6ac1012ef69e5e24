// Drives the module in-process the way the exports do: load, hand-over of the host's
// session, the desk's clock check, and the release on exit.
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <stdexcept>

#include "app/error_guard.h"
#include "database/connection.h"
#include "database/errors.h"
#include "database/routines/label_reading_log.h"
#include "database/routines/session_routines.h"
#include "module/data_module.h"
#include "module/module_globals.h"
#include "module/shipping_module.h"
#include "support/scripted_interaction.h"
#include "support/test_database.h"
#include "ui/desk/tf_expedicao_novo.h"
#include "ui/error/tf_erro.h"
#include "ui/search/search_forms.h"

namespace {

// Each test gets a fresh database and a host connection. The ShippingModule singleton is loaded
// with the scripted operator, and TearDown releases it again so the next test starts clean.
class ModuleLifecycle : public testing::Test {
protected:
    void SetUp() override {
        host_ = PQconnectdb(database_.conninfo().c_str());
        ASSERT_EQ(PQstatus(host_), CONNECTION_OK);
        // Set before load so that any message shown while loading goes to the scripted operator.
        module().interaction = &operator_;
        module().load();
    }
    void TearDown() override {
        // Released only if still loaded, because libExit on a released module throws
        // std::logic_error (see CallsOutOfOrderFailAndChangeNothing).
        if (module().isLoaded()) module().libExit();
        module().interaction = nullptr;
        PQfinish(host_);
    }
    ShippingModule& module() { return ShippingModule::instance(); }
    // Writes the rows into quira_session through the adopted host connection, with n_value
    // counting 1, 2, 3… in the given order. This is the order the params later keep.
    void handOver(const std::vector<std::pair<std::string, std::string>>& rows) {
        auto conn = db::Connection::adopt(host_);
        int n = 0;
        for (const auto& [name, value] : rows)
            conn->exec(
                "insert into quira.quira_session (name, n_value, c_value) values (:n, :o, :v)",
                {{"n", name}, {"o", ++n}, {"v", value}});
    }

    // Runs `action`; each window shown modally meanwhile is recorded ("name: title"),
    // handed to `whileShown` and closed.
    QStringList runClosingModalWindows(const std::function<void()>& action,
                                       const std::function<void(QWidget*)>& whileShown = {}) {
        // The timer only fires while `action` runs an event loop, such as a modal exec. Closing
        // the active modal widget ends that loop so `action` returns. The list records message-box
        // text, or the window title for other widgets.
        QStringList shown;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                QString text = w->objectName() + QStringLiteral(": ");
                if (auto* box = qobject_cast<QMessageBox*>(w))
                    text += box->text();
                else
                    text += w->windowTitle();
                shown << text;
                if (whileShown) whileShown(w);
                w->close();
            }
        });
        // Polls every 20 ms while the action runs.
        poll.start(20);
        action();
        return shown;
    }
    // Counts top-level widgets named F_ExpedicaoNovo, whether visible or not, so a desk that was
    // built but never freed still counts.
    int deskWindows() const {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("F_ExpedicaoNovo")) ++n;
        return n;
    }

    TestDatabase database_;
    PGconn* host_ = nullptr;
    ScriptedInteraction operator_;
};

TEST_F(ModuleLifecycle, LoadCreatesTheSharedObjects) {
    const ModuleGlobals& g = globals();
    EXPECT_NE(g.F_PesquisaGlobal, nullptr);
    EXPECT_NE(g.F_PesquisaGlobal2, nullptr);
    EXPECT_NE(g.F_PesquisaGlobal5, nullptr);
    EXPECT_NE(g.F_PesquisaGlobal5Report, nullptr);
    EXPECT_NE(g.F_Erro, nullptr);
    ASSERT_NE(g.DataModule_Library, nullptr);
    // Loading sets the default locale, so 7 March 2026 in short format reads day/month/year:
    // "07/03/2026".
    EXPECT_EQ(QLocale().toString(QDate(2026, 3, 7), QLocale::ShortFormat), "07/03/2026");
}

TEST_F(ModuleLifecycle, HandOverIsConsumedOnceAndChoosesTheLanguage) {
    // Three '*BDE*' rows and one unrelated row. The prefix is stripped to build Database1 params
    // in n_value order, LANGUAGE=2 selects language 2, and OUTRA stays in the table.
    handOver({{"*BDE*SERVER NAME", "db1"},
              {"*BDE*USER NAME", "expedicao"},
              {"*BDE*LANGUAGE", "2"},
              {"OUTRA", "fica"}});
    module().dbSync(host_);
    TDataModule_Library& dm = *globals().DataModule_Library;
    EXPECT_EQ(dm.Database1.params(),
              QStringList({"SERVER NAME=db1", "USER NAME=expedicao", "LANGUAGE=2"}));
    EXPECT_EQ(dm.siLangDispatcher_Main.activeLanguage(), 2);
    EXPECT_TRUE(dm.Database1.isAttached());
    EXPECT_EQ(dm.Database1.connection().handle(), host_);

    // A second hand-over with no rows left clears the params, and the language falls back to 1.
    module().dbSync(host_);
    EXPECT_TRUE(dm.Database1.params().isEmpty());
    EXPECT_EQ(dm.siLangDispatcher_Main.activeLanguage(), 1);
    auto conn = db::Connection::adopt(host_);
    EXPECT_EQ(conn->scalar("select string_agg(name, ',') from quira.quira_session").toString(),
              "OUTRA");
}

TEST_F(ModuleLifecycle, ModalDeskRefusedWhenClocksDisagree) {
    module().dbSync(host_);
    auto conn = db::Connection::adopt(host_);
    const QDateTime server = conn->scalar("select statement_timestamp()::timestamp").toDateTime();
    // The workstation clock is set 3 h 1 min behind the server. The modal desk is refused with one
    // message and no desk is kept.
    module().workstationClock = [server] { return server.addSecs(-(3 * 3600 + 60)); };
    module().openDesk(true);
    ASSERT_EQ(operator_.shown.size(), 1u);
    EXPECT_EQ(operator_.shown[0].text,
              "Data/hora do servidor é muito diferente do computador local.");
    EXPECT_EQ(globals().F_ExpedicaoNovo, nullptr);
    // Restored because the module is a singleton shared by every test in this binary.
    module().workstationClock = [] { return QDateTime::currentDateTime(); };
}

TEST_F(ModuleLifecycle, ModalDeskOpensWhenClocksAgree) {
    module().dbSync(host_);
    module().workstationClock = [] { return QDateTime::currentDateTime(); };
    // The poll closes the modal desk. The only window seen is the desk titled "Expedição", and
    // nothing reached the scripted operator.
    const QStringList shown = runClosingModalWindows([&] { module().openDesk(true); });
    EXPECT_EQ(shown, QStringList{"F_ExpedicaoNovo: Expedição"});
    EXPECT_TRUE(operator_.shown.empty()) << operator_.texts().join('\n').toStdString();
    // After the modal desk closes, the global desk pointer is cleared again.
    EXPECT_EQ(globals().F_ExpedicaoNovo, nullptr);
}

TEST_F(ModuleLifecycle, ModalDeskIsFreedWhenTheServerClockFails) {
    module().dbSync(host_);
    // The host left a failed transaction open: reading the server clock fails.
    PQclear(PQexec(host_, "begin"));
    PQclear(PQexec(host_, "select 1/0"));
    const int before = deskWindows();
    EXPECT_THROW(module().openDesk(true), std::exception);
    PQclear(PQexec(host_, "rollback"));
    // The window count is unchanged, so no desk window is left behind by the failed opening.
    EXPECT_EQ(deskWindows(), before);
    EXPECT_EQ(globals().F_ExpedicaoNovo, nullptr);
}

// A modeless desk uses the module's session; handing a new session over or releasing
// the module closes it first, so nothing is left working on a freed session.
TEST_F(ModuleLifecycle, OpenModelessDeskIsClosedBeforeItsSessionGoes) {
    struct Case {
        const char* entry;
        std::function<void()> call;
    };
    const Case cases[] = {
        {"DBSync", [this] { module().dbSync(host_); }},
        {"LibExit", [this] { module().libExit(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        // Loaded again on each pass, because the LibExit case leaves the module released.
        module().load();
        module().dbSync(host_);
        module().openDesk(false);
        QPointer<TF_ExpedicaoNovo> desk = globals().F_ExpedicaoNovo;
        ASSERT_TRUE(desk && desk->isVisible());

        c.call();
        // Were the desk still there, this would run on the freed session.
        if (desk) desk->session().main().scalar("select 1");
        EXPECT_TRUE(desk.isNull());
        EXPECT_EQ(globals().F_ExpedicaoNovo, nullptr);
    }
    // After the second hand-over a new desk works on the new session.
    module().load();
    module().dbSync(host_);
    module().dbSync(host_);
    module().openDesk(false);
    ASSERT_NE(globals().F_ExpedicaoNovo, nullptr);
    EXPECT_EQ(globals().F_ExpedicaoNovo->session().main().scalar("select 1").toInt(), 1);
}

TEST_F(ModuleLifecycle, SessionStaysWhileAModalDeskIsOpen) {
    module().dbSync(host_);
    module().workstationClock = [] { return QDateTime::currentDateTime(); };
    int refused = 0;
    // While the modal desk is shown, both DBSync and LibExit are tried. Each must throw
    // std::logic_error, so refused ends at 2, and the session and data module survive.
    runClosingModalWindows(
        [&] { module().openDesk(true); },
        [&](QWidget*) {
            for (const auto& call : {std::function<void()>([&] { module().dbSync(host_); }),
                                     std::function<void()>([&] { module().libExit(); })}) {
                try {
                    call();
                } catch (const std::logic_error&) {
                    ++refused;
                }
            }
        });
    EXPECT_EQ(refused, 2);
    EXPECT_TRUE(module().isSynchronised());
    EXPECT_NE(globals().DataModule_Library, nullptr);
}

TEST_F(ModuleLifecycle, CallsOutOfOrderFailAndChangeNothing) {
    // Before the host hands its session over there is no desk.
    EXPECT_THROW(module().openDesk(false), std::logic_error);
    EXPECT_THROW(module().openDesk(true), std::logic_error);
    EXPECT_EQ(globals().F_ExpedicaoNovo, nullptr);
    EXPECT_EQ(deskWindows(), 0);

    module().dbSync(host_);
    module().libExit();
    // After release, all four calls throw std::logic_error, and the shared objects stay null.
    for (const auto& call : {std::function<void()>([&] { module().dbSync(host_); }),
                             std::function<void()>([&] { module().openDesk(false); }),
                             std::function<void()>([&] { module().openDesk(true); }),
                             std::function<void()>([&] { module().libExit(); })}) {
        EXPECT_THROW(call(), std::logic_error);
    }
    EXPECT_EQ(globals().DataModule_Library, nullptr);
    EXPECT_EQ(globals().F_Erro, nullptr);
}

TEST_F(ModuleLifecycle, ErrorBeforeTheHandOverIsShown) {
    const QStringList shown = runClosingModalWindows(
        [] { app::guarded([] { throw std::runtime_error("falha antes da sessão"); }); });
    EXPECT_EQ(shown, QStringList{"MensagemErro: falha antes da sessão"});
}

TEST_F(ModuleLifecycle, LibExitClearsEachReferenceBeforeFreeingIt) {
    ModuleGlobals& g = globals();
    std::vector<std::string> freed;
    // Hooks each object's destroyed signal. At that moment the matching ModuleGlobals pointer,
    // reached through the member pointer, must already be null, and the name is logged so the
    // order of frees can be checked.
    auto watch = [&](QObject* object, const char* name, auto member) {
        QObject::connect(object, &QObject::destroyed, [&freed, &g, name, member] {
            EXPECT_EQ(g.*member, nullptr) << name << " still referenced while freed";
            freed.push_back(name);
        });
    };
    watch(g.F_PesquisaGlobal, "F_PesquisaGlobal", &ModuleGlobals::F_PesquisaGlobal);
    watch(g.F_PesquisaGlobal2, "F_PesquisaGlobal2", &ModuleGlobals::F_PesquisaGlobal2);
    watch(g.F_PesquisaGlobal5, "F_PesquisaGlobal5", &ModuleGlobals::F_PesquisaGlobal5);
    watch(g.F_PesquisaGlobal5Report, "F_PesquisaGlobal5Report",
          &ModuleGlobals::F_PesquisaGlobal5Report);
    watch(g.F_Erro, "F_Erro", &ModuleGlobals::F_Erro);
    watch(g.DataModule_Library, "DataModule_Library", &ModuleGlobals::DataModule_Library);
    module().libExit();
    // Objects are freed in this fixed order, with DataModule_Library last.
    EXPECT_EQ(freed, (std::vector<std::string>{"F_PesquisaGlobal", "F_PesquisaGlobal2",
                                               "F_PesquisaGlobal5", "F_PesquisaGlobal5Report",
                                               "F_Erro", "DataModule_Library"}));
}

TEST(DataModule, ConnectingByItselfTakesTheRoleAndTheDefaultCompany) {
    TestDatabase database(TestDatabase::Template::Demo);
    struct Case {
        QStringList params;
        int company;
    };
    for (const Case& c :
         {Case{{"DEFAULT COMPANY=2"}, 2}, Case{{"DEFAULT COMPANY=x"}, 1}, Case{{}, 1}}) {
        SCOPED_TRACE(c.params.join(',').toStdString());
        TDataModule_Library dm;
        dm.Database1.setOwnConnectionInfo(database.conninfo("expedicao"));
        dm.Database1.setParams(c.params);
        db::Connection& conn = dm.Database1.connection();
        // The session login stays "expedicao" while the current role is quira_user, so the module
        // switched role after connecting.
        EXPECT_EQ(conn.scalar("select current_user").toString(), "quira_user");
        EXPECT_EQ(conn.scalar("select session_user").toString(), "expedicao");
        EXPECT_EQ(conn.scalar("select pkg_quira.get_empresa()").toInt(), c.company);
    }
}

// Who the user is: after the module takes the application role the checks and the
// rows it writes still see the person who logged in, so the read-only account keeps
// its restrictions and the log names the operator.
TEST(DataModule, ConnectingByItselfTheLoginKeepsItsIdentityAndRestrictions) {
    TestDatabase database(TestDatabase::Template::Demo);
    auto admin = database.connect();
    struct Case {
        const char* login;
        int seesCompany2;
        int denied;  // get_no_insert, get_no_update, get_no_delete
        bool writes;
    };
    // "expedicao" sees company 2, is denied nothing and can write. "consulta" sees only company 1,
    // has all three denials set to 1 and cannot write.
    for (const Case& c : {Case{"expedicao", 1, 0, true}, Case{"consulta", 0, 1, false}}) {
        SCOPED_TRACE(c.login);
        TDataModule_Library dm;
        dm.Database1.setOwnConnectionInfo(database.conninfo(c.login));
        db::Connection& conn = dm.Database1.connection();
        EXPECT_EQ(rotinas::UsuarioBanco(conn), c.login);
        EXPECT_EQ(
            rotinas::CodigoUsuarioBanco(conn),
            admin->scalar("select oid::bigint from pg_roles where rolname = :r", {{"r", c.login}})
                .toInt());
        EXPECT_EQ(conn.scalar("select quira.permissao_empresa(1)").toInt(), 1);
        EXPECT_EQ(conn.scalar("select quira.permissao_empresa(2)").toInt(), c.seesCompany2);
        const db::Result denied = conn.exec(
            "select pkg_quira.get_no_insert(), pkg_quira.get_no_update(), "
            "pkg_quira.get_no_delete()");
        for (int column = 0; column < 3; ++column)
            EXPECT_EQ(denied.value(0, column).toInt(), c.denied);
        EXPECT_NO_THROW(rotinas::LeParametrosSessao(conn));

        // The label-reading log is written through a sibling connection of the module's own. Its
        // usuario column must still name the login.
        auto log = conn.openSibling();
        auto writeLog = [&] {
            rotinas::RegistraLogLeituraEtiqueta(*log, "1", "0000100001", "DOCA",
                                                rotinas::TLogEtiquetaProcesso::EXPEDICAO);
        };
        if (c.writes) {
            writeLog();
            EXPECT_EQ(
                admin->scalar("select max(usuario) from quira.log_leitura_etiqueta").toString(),
                c.login);
            EXPECT_NO_THROW(conn.scalar("select edoc_senha from quira_nfe.parametros"));
        } else {
            // The read-only login's log write and update both raise db::DatabaseError.
            EXPECT_THROW(writeLog(), db::DatabaseError);
            EXPECT_THROW(conn.exec("update quira_fis.empresa set razao_social = 'X'"),
                         db::DatabaseError);
            // The gateway's address is readable, its password is not.
            EXPECT_NO_THROW(conn.scalar("select edoc_host from quira_nfe.parametros"));
            EXPECT_THROW(conn.scalar("select edoc_senha from quira_nfe.parametros"),
                         db::DatabaseError);
        }
    }
}

// The module's own connection comes back after the server dropped it: the next
// action reconnects, in the same object the screens hold, and takes the role and the
// company again.
TEST(DataModule, OwnConnectionIsOpenedAgainAfterItWasLost) {
    TestDatabase database(TestDatabase::Template::Demo);
    auto admin = database.connect();
    TDataModule_Library dm;
    dm.Database1.setOwnConnectionInfo(database.conninfo("expedicao"));
    dm.Database1.setParams({"DEFAULT COMPANY=2"});
    db::Connection* screensKeep = &dm.Database1.connection();
    const auto pid = screensKeep->scalar("select pg_backend_pid()").toInt();
    // The server ends the module's backend. The next statement throws db::ConnectionLost with
    // kMsgConexaoPerdidaRefeita.
    admin->exec("select pg_terminate_backend(:pid::int)", {{"pid", pid}});
    try {
        dm.Database1.connection().exec("select 1");
        FAIL() << "no error";
    } catch (const db::ConnectionLost& e) {
        EXPECT_STREQ(e.what(), db::kMsgConexaoPerdidaRefeita);
    }
    db::Connection& again = dm.Database1.connection();
    // The same Connection object comes back on a new backend pid, with role quira_user and company
    // 2 taken again from the params.
    EXPECT_EQ(&again, screensKeep);  // opened again in place: references stay good
    EXPECT_NE(again.scalar("select pg_backend_pid()").toInt(), pid);
    EXPECT_EQ(again.scalar("select current_user").toString(), "quira_user");
    EXPECT_EQ(again.scalar("select pkg_quira.get_empresa()").toInt(), 2);
}

}  // namespace

int main(int argc, char** argv) {
    // Offscreen is used only if no platform is set. The QApplication must exist before any test
    // builds widgets.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
