// The login, approval, permission and plate dialogs against the demo plant's real
// PostgreSQL roles (supervisor / Super123, operador / Oper123; the desk's own account
// expedicao is trusted on the socket), on the offscreen platform.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <deque>
#include <functional>

#include "database/connection.h"
#include "desk/abertura/abertura_romaneio.h"
#include "desk/abertura/credenciais.h"
#include "estacao_roteirizada.h"
#include "support/scripted_interaction.h"
#include "support/test_database.h"
#include "ui/dialogs/dialogos_abertura.h"
#include "ui/dialogs/tf_expedicao_login.h"
#include "ui/dialogs/tf_expedicao_placa.h"
#include "ui/dialogs/tf_login_aprovacao.h"
#include "ui/dialogs/tf_verifica_senha.h"

namespace {

// The refusal text every wrong password is expected to produce; the tests compare each shown
// message against it.
const QString kRecusa = QString::fromUtf8(desk::kSenhaNaoCombina);
using DialogoSenhaRef = std::reference_wrapper<dialogs::DialogoSenha>;

// Each test starts from a new copy of the Demo database, connected as the desk's account
// expedicao. ui_ collects the messages the code under test shows, which the tests read through
// shown and texts().
class Dialogos : public testing::Test {
protected:
    void SetUp() override {
        // Built in SetUp, so it runs once per test: the permission change made in one test never
        // reaches another.
        database_ = std::make_unique<TestDatabase>(TestDatabase::Template::Demo);
        conn_ = database_->connect("expedicao");
    }

    // Shows a dialog (not modally, so the test drives it) with its window active.
    static void mostra(QDialog& d) {
        d.show();
        d.activateWindow();
        // Waiting for activation matters because the hasFocus checks in the tests only hold once
        // the window is active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    }

    static void digita(QLineEdit* campo, const QString& texto) {
        campo->setFocus();
        // Cleared first so the typed text replaces the field's prefilled value, such as the
        // EXPEDICAO default, instead of appending to it.
        campo->clear();
        QTest::keyClicks(campo, texto);
    }

    std::unique_ptr<TestDatabase> database_;
    std::unique_ptr<db::Connection> conn_;
    ScriptedInteraction ui_;
};

// User names are accepted in either case, and passwords only as typed and only for their own user.
// EXPEDICAO is refused with any password because that account connects as trusted and no password
// of its own is ever proved.
TEST_F(Dialogos, CredenciaisSoComASenhaDoProprioUsuarioComoDigitada) {
    struct {
        const char* usuario;
        const char* senha;
        bool aceita;
    } const tabela[] = {
        {"SUPERVISOR", "Super123", true},
        {"supervisor", "Super123", true},
        {"OPERADOR", "Oper123", true},
        {"OPERADOR", "Super123", false},    // another user's password
        {"SUPERVISOR", "super123", false},  // passwords are case-sensitive
        {"SUPERVISOR", "SUPER123", false},
        {"SUPERVISOR", "", false},
        {"", "Super123", false},
        {"NINGUEM", "Super123", false},
        {"EXPEDICAO", "qualquer", false},  // trusted account: no password was checked
        {"POSTGRES", "x", false},
    };
    for (const auto& linha : tabela) {
        SCOPED_TRACE(std::string(linha.usuario) + "/" + linha.senha);
        EXPECT_EQ(desk::ProvaCredenciais(*conn_, linha.usuario, linha.senha), linha.aceita);
    }
    // Proving credentials raises no message; refusing is left to the dialogs.
    EXPECT_TRUE(ui_.shown.empty());
}

TEST_F(Dialogos, LoginTresSenhasErradasDepoisACerta) {
    TF_ExpedicaoLogin login(*conn_, ui_);
    EXPECT_EQ(login.windowTitle(), QStringLiteral("Login"));
    mostra(login);
    // The dialog opens with the desk's account name upper-cased and the focus already in the
    // password field.
    EXPECT_EQ(login.Usuario()->text(), QStringLiteral("EXPEDICAO"));
    EXPECT_TRUE(login.Senha()->hasFocus());

    digita(login.Usuario(), QStringLiteral("supervisor"));
    // Typed in lower case, the user name is read back upper-cased.
    EXPECT_EQ(login.Usuario()->text(), QStringLiteral("SUPERVISOR"));
    int recusas = 0;
    for (const char* errada : {"x", "super123", "Super1234"}) {
        digita(login.Senha(), QString::fromLatin1(errada));
        // Enter moves on, and leaving a typed password presses "&OK".
        QTest::keyClick(login.Senha(), Qt::Key_Return);
        ++recusas;
        // A new refusal message is the only sign that the attempt has finished, so the wait is on
        // the message count reaching the attempt number (1, 2, 3).
        EXPECT_TRUE(QTest::qWaitFor([&] { return ui_.texts().size() == recusas; }));
        EXPECT_TRUE(login.isVisible());
        EXPECT_FALSE(login.Conectou);
        EXPECT_TRUE(login.Current_User.isEmpty());
        // After a refusal the dialog stays open with no user, and the focus goes back to the
        // password so the operator can retry.
        EXPECT_TRUE(login.Senha()->hasFocus());
    }
    EXPECT_EQ(ui_.texts(), QStringList({kRecusa, kRecusa, kRecusa}));
    for (const auto& m : ui_.shown) EXPECT_EQ(m.icon, app::Interaction::Icon::Error);

    digita(login.Senha(), QStringLiteral("Super123"));
    // The password is masked one asterisk per character: eight characters give eight asterisks.
    EXPECT_EQ(login.Senha()->displayText(), QStringLiteral("********"));
    login.B_OK()->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !login.isVisible(); }));
    EXPECT_FALSE(login.isVisible());
    EXPECT_TRUE(login.Conectou);
    // Current_User stays the connection's own account, not the user whose password was proved.
    EXPECT_EQ(login.Current_User, QStringLiteral("expedicao"));
    EXPECT_GT(login.Codigo_User, 0);
    // The accepted password is cleared from the field once the dialog closes.
    EXPECT_TRUE(login.Senha()->text().isEmpty()) << "the password is not kept";
    // The accepted attempt shows nothing, so the count stays at the three refusals.
    EXPECT_EQ(ui_.shown.size(), 3u);
}

// The first try pairs OPERADOR with another user's password and must be refused while the dialog
// stays open. The second sets the right password without key events and presses Enter in the user
// field, so confirmation is checked from a field other than the password.
TEST_F(Dialogos, AprovacaoEnterConfirmaDeQualquerCampo) {
    TF_Login_Aprovacao aprovacao(*conn_, ui_);
    mostra(aprovacao);
    EXPECT_TRUE(aprovacao.Senha()->hasFocus());
    digita(aprovacao.Usuario(), QStringLiteral("OPERADOR"));
    digita(aprovacao.Senha(), QStringLiteral("Super123"));
    QTest::keyClick(aprovacao.Senha(), Qt::Key_Return);
    EXPECT_TRUE(aprovacao.isVisible());
    EXPECT_EQ(ui_.texts(), QStringList{kRecusa});

    aprovacao.Senha()->setText(QStringLiteral("Oper123"));
    aprovacao.Usuario()->setFocus();
    QTest::keyClick(aprovacao.Usuario(), Qt::Key_Return);
    EXPECT_FALSE(aprovacao.isVisible());
    EXPECT_TRUE(aprovacao.Conectou);
    EXPECT_EQ(aprovacao.Current_User, QStringLiteral("expedicao"));
    // The approving user is read from the dialog afterwards.
    EXPECT_EQ(aprovacao.Usuario()->text(), QStringLiteral("OPERADOR"));
}

// SUPERVISOR loses the right to close items here, so it is cleared only for the plain release.
// OPERADOR is cleared for neither case. Conectou is still true in every row: proving the password
// and holding the right are checked separately.
TEST_F(Dialogos, VerificaSenhaEPermissaoDoUsuarioDigitado) {
    conn_->exec(
        "update quira_rh.funcionario set encerrar_item_expedicao = 0 where username = "
        "'SUPERVISOR'");
    struct {
        const char* usuario;
        const char* senha;
        bool encerraItem;
        bool liberado;
    } const tabela[] = {
        {"SUPERVISOR", "Super123", false, true},
        {"SUPERVISOR", "Super123", true, false},
        {"OPERADOR", "Oper123", false, false},
        {"OPERADOR", "Oper123", true, false},
    };
    for (const auto& linha : tabela) {
        SCOPED_TRACE(std::string(linha.usuario) + (linha.encerraItem ? " encerra" : " libera"));
        // A fresh dialog for each row, since every row ends with the dialog closed.
        TF_Verifica_Senha verifica(*conn_, ui_);
        EXPECT_FALSE(verifica.encerra_item);
        // encerra_item starts false and must be set before the dialog is shown.
        verifica.encerra_item = linha.encerraItem;
        mostra(verifica);
        EXPECT_EQ(verifica.Usuario()->text(), QStringLiteral("EXPEDICAO"));
        digita(verifica.Usuario(), QString::fromLatin1(linha.usuario));
        QTest::keyClick(verifica.Usuario(), Qt::Key_Return);
        ASSERT_TRUE(verifica.Senha()->hasFocus()) << "Enter in the user name moves to the password";
        // The right is only reported after the password is proved, even for a user who holds it.
        EXPECT_FALSE(verifica.Usuario_Liberado()) << "no right before the password is proved";
        QTest::keyClicks(verifica.Senha(), QString::fromLatin1(linha.senha));
        QTest::keyClick(verifica.Senha(), Qt::Key_Return);
        EXPECT_FALSE(verifica.isVisible());
        EXPECT_TRUE(verifica.Conectou);
        EXPECT_EQ(verifica.Usuario_Liberado(), linha.liberado);
    }
    EXPECT_TRUE(ui_.shown.empty());
}

// Escape must close each of the three dialogs without connecting and without a message, even with
// valid credentials typed. It also leaves their password fields empty.
TEST_F(Dialogos, EscapeFechaSemConectar) {
    TF_ExpedicaoLogin login(*conn_, ui_);
    TF_Login_Aprovacao aprovacao(*conn_, ui_);
    TF_Verifica_Senha verifica(*conn_, ui_);
    for (DialogoSenhaRef d :
         {DialogoSenhaRef(login), DialogoSenhaRef(aprovacao), DialogoSenhaRef(verifica)}) {
        SCOPED_TRACE(d.get().objectName().toStdString());
        mostra(d.get());
        digita(d.get().Usuario(), QStringLiteral("SUPERVISOR"));
        digita(d.get().Senha(), QStringLiteral("Super123"));
        QTest::keyClick(d.get().Senha(), Qt::Key_Escape);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !d.get().isVisible(); }));
        EXPECT_FALSE(d.get().isVisible());
        EXPECT_FALSE(d.get().Conectou);
        EXPECT_TRUE(d.get().Senha()->text().isEmpty());
    }
    // Only the login dialog is checked here, to confirm that Escape set no user.
    EXPECT_TRUE(login.Current_User.isEmpty());
    EXPECT_TRUE(ui_.shown.empty());
}

TEST_F(Dialogos, PlacaPropostaECompletaOuNada) {
    // Demo: truck QRA1A23 has the open weighing 1101, not yet on any manifest.
    {
        TF_ExpedicaoPlaca placa(*conn_);
        EXPECT_EQ(placa.windowTitle(), QStringLiteral("Placa"));
        placa.sequencial_romaneio = 5012;
        // setPlaca accepts the dashed form, and the mask displays it with a space in place of the
        // dash.
        placa.setPlaca(QStringLiteral("QRA-1A23"));
        EXPECT_EQ(placa.MaskEdit1()->displayText(), QStringLiteral("QRA 1A23"));
        mostra(placa);
        QTest::keyClick(placa.MaskEdit1(), Qt::Key_Return);
        EXPECT_FALSE(placa.isVisible());
        EXPECT_TRUE(placa.pesagem_ok);
        EXPECT_FALSE(placa.cancelou);
        // A full plate plus Enter closes the dialog with that truck's open weighing.
        EXPECT_EQ(placa.id_pesagem.toDouble(), 1101);
    }
    // A half-typed plate matches no truck, even though the mask shows placeholders.
    for (const char* parcial : {"QRA1", "QRA1A2", "Q"}) {
        SCOPED_TRACE(parcial);
        TF_ExpedicaoPlaca placa(*conn_);
        placa.sequencial_romaneio = 5012;
        mostra(placa);
        placa.MaskEdit1()->setFocus();
        // home(false) puts the cursor at the mask's first position without selecting anything, so
        // the typed characters fill the plate from its start.
        placa.MaskEdit1()->home(false);
        QTest::keyClicks(placa.MaskEdit1(), QString::fromLatin1(parcial).toLower());
        QTest::keyClick(placa.MaskEdit1(), Qt::Key_Return);
        EXPECT_FALSE(placa.isVisible());
        EXPECT_FALSE(placa.pesagem_ok);
        EXPECT_FALSE(placa.cancelou);
        // A partial plate closes the dialog as neither found nor cancelled, and no weighing is
        // taken.
        EXPECT_TRUE(placa.id_pesagem.isNull());
    }
    {
        TF_ExpedicaoPlaca placa(*conn_);
        placa.sequencial_romaneio = 5012;
        placa.setPlaca(QStringLiteral("QRA1A23"));
        mostra(placa);
        QTest::keyClick(placa.MaskEdit1(), Qt::Key_Escape);
        EXPECT_FALSE(placa.isVisible());
        EXPECT_FALSE(placa.pesagem_ok);
        // Escape is the only path shown that sets cancelou.
        EXPECT_TRUE(placa.cancelou);
    }
}

// The demo's manifest 5012 opened through the real dialogs, answered by an operator
// who types the supervisor's password and the truck's plate.
TEST_F(Dialogos, AberturaDoRomaneioDeDemonstracao) {
    // The parent widget the opening dialogs are attached to.
    QWidget mesa;
    desk::OperacoesAbertura operacoes;
    // Attaches the real login and plate dialogs to operacoes. The hooks replaced below only log a
    // step name into passos, so the order of the whole opening can be compared at the end.
    dialogs::ligaDialogosAbertura(operacoes, &mesa, *conn_, ui_);
    QStringList passos;
    operacoes.possuiBalancaParametrizada = [&] { passos << "balanca"; };
    // Answers every customer query with an empty situation and returns false from
    // validarPedidosSemConsulta.
    struct SemBloqueio : desk::ConsultaContribuintes {
        desk::SituacaoContribuintes gerenciaConsultaClienteSefaz(const db::Value&) override {
            return {};
        }
        bool validarPedidosSemConsulta() override { return false; }
    };
    operacoes.consultaContribuintes = [&] {
        passos << "sefaz";
        return std::make_unique<SemBloqueio>();
    };
    // Logs "estorno" or "estacao" depending on the flag; the expected steps include "estacao", so
    // this opening is not a reversal.
    operacoes.criaEstacao = [&](const desk::DadosAbertura&, bool estorno) {
        return estacaoRoteirizada(
            [&passos, estorno] { passos << (estorno ? "estorno" : "estacao"); });
    };
    operacoes.reabreRomaneios = [&] { passos << "reabre"; };

    // The operator answers whichever dialog is on screen.
    std::deque<std::function<bool(QWidget*)>> roteiro = {
        [&](QWidget* w) {
            auto* login = qobject_cast<TF_ExpedicaoLogin*>(w);
            if (!login) return false;
            passos << "senha";
            login->Usuario()->setText(QStringLiteral("SUPERVISOR"));
            login->Senha()->setText(QStringLiteral("Super123"));
            login->B_OK()->trigger();
            return true;
        },
        [&](QWidget* w) {
            auto* placa = qobject_cast<TF_ExpedicaoPlaca*>(w);
            if (!placa) return false;
            passos << "placa";
            placa->MaskEdit1()->setText(QStringLiteral("QRA1A23"));
            placa->B_OK()->trigger();
            return true;
        },
    };
    QTimer operador;
    // b_contarClick blocks while the dialogs run modally. The timer fires inside their event loops
    // and polls every 10 ms for the active modal widget.
    QObject::connect(&operador, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (w && !roteiro.empty() && roteiro.front()(w)) roteiro.pop_front();
    });
    operador.start(10);

    desk::DadosAbertura dados;
    // Builds the opening data from the demo rows. consulta_sefaz is the number of orders on
    // manifest 5012.
    const db::Result r = conn_->exec(
        "select r.expedido, r.id_pesagem, (select count(*) from quira_ven.pedido p"
        " where p.sequencial_romaneio = r.sequencial_romaneio) as consulta_sefaz,"
        " pa.confirma_peso_expedicao_tendal, pa.solicita_placa_expedicao"
        " from quira_ven.romaneio r join quira_ven.parametros pa using (codigo_empresa)"
        " where r.sequencial_romaneio = 5012");
    dados.EXPEDIDO = r.value(0, "expedido");
    dados.SEQUENCIAL_ROMANEIO = 5012;
    dados.ID_PESAGEM = r.value(0, "id_pesagem");
    dados.CONSULTA_SEFAZ = r.value(0, "consulta_sefaz");
    dados.codigoEmpresa = 1;
    dados.confirma_peso_expedicao_tendal = r.value(0, "confirma_peso_expedicao_tendal");
    dados.solicita_placa_expedicao = r.value(0, "solicita_placa_expedicao");

    // Runs the whole opening synchronously, returning only after the scripted operator has
    // answered both dialogs.
    desk::AberturaRomaneio(*conn_, ui_, std::move(operacoes)).b_contarClick(dados);
    operador.stop();

    // An empty script proves that both dialogs were shown and answered.
    EXPECT_TRUE(roteiro.empty());
    EXPECT_EQ(passos, QStringList({"balanca", "senha", "placa", "sefaz", "estacao", "reabre"}));
    EXPECT_TRUE(ui_.shown.empty()) << ui_.texts().join(" | ").toStdString();
    // The plate chosen in the dialog leaves weighing 1101 recorded on the manifest.
    EXPECT_EQ(
        conn_->scalar("select id_pesagem from quira_ven.romaneio where sequencial_romaneio = 5012")
            .toDouble(),
        1101);
    // The log names the desk's connection account as the one who started the manifest, not the
    // supervisor whose password was typed.
    EXPECT_EQ(conn_
                  ->scalar("select usuario_inicio from quira_ven.romaneio_log"
                           " where sequencial_romaneio = 5012")
                  .toString(),
              QStringLiteral("expedicao"));
}

}  // namespace

int main(int argc, char** argv) {
    // The offscreen platform is set only when the caller chose none, and before QApplication is
    // created, since the platform is fixed at construction.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
