// "&Detalhes" of the desk window on the demo plant: the opening chain runs behind the
// button, its double-click and its pop-up entry, with the real password dialog and
// taxpayer check window answered by a polling operator.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "database/session.h"
#include "desk/abertura/abertura_romaneio.h"
#include "estacao_roteirizada.h"
#include "support/scripted_interaction.h"
#include "support/test_database.h"
#include "ui/desk/tf_expedicao_novo.h"
#include "ui/dialogs/tf_expedicao_login.h"
#include "ui/sefaz/tf_expedicao_novo_consulta_cliente_sefaz.h"

namespace {

namespace msg = desk::mensagens_abertura;

class AberturaPelaMesa : public testing::Test {
protected:
    void SetUp() override {
        database_ = std::make_unique<TestDatabase>(TestDatabase::Template::Demo);
        session_ = std::make_unique<db::Session>(database_->connect("expedicao"));
        conn().exec("select pkg_quira.set_empresa(1)");
        // The demo's workstation, whatever this machine was called when it was loaded.
        const QString estacao =
            conn().scalar("select estacao from quira_pcp.parametro_balanca limit 1").toString();
        desk::AmbienteMesa ambiente;
        ambiente.nomeTerminal = [estacao] { return estacao; };
        ambiente.diretorioTrabalho = dir_.path();
        mesa_ = std::make_unique<TF_ExpedicaoNovo>(*session_, ui_, ambiente);
        mesa_->criaEstacao = [this](const desk::DadosAbertura& romaneio, bool estorno) {
            estacoes_ << estorno;
            romaneiosDasEstacoes_ << romaneio.SEQUENCIAL_ROMANEIO.toDouble();
            atuaisNaMesa_ << mesa_->sequencialRomaneioAtual().toDouble();
            return estacaoRoteirizada({});
        };
        mesa_->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(mesa_.get()));
    }
    void TearDown() override {
        mesa_.reset();
        session_.reset();
    }

    db::Connection& conn() { return session_->main(); }

    void vaiPara(double sequencial) {
        QTableView* grade = mesa_->DBGrid1();
        for (int i = 0; i < grade->model()->rowCount(); ++i) {
            if (mesa_->mesa().campo(i, "SEQUENCIAL_ROMANEIO").toDouble() == sequencial) {
                grade->setCurrentIndex(grade->model()->index(i, 0));
                return;
            }
        }
        FAIL() << "manifest not listed: " << sequencial;
    }

    // Answers the modal windows while `acao` runs: the password dialog with `usuario`
    // and `senha` (Esc when `senha` is empty), the taxpayer check closed once done.
    QStringList opera(const std::function<void()>& acao, const QString& usuario = {},
                      const QString& senha = {}) {
        QStringList vistas;
        QTimer operador;
        QObject::connect(&operador, &QTimer::timeout, [&] {
            QWidget* w = QApplication::activeModalWidget();
            if (auto* login = qobject_cast<TF_ExpedicaoLogin*>(w)) {
                vistas << login->objectName();
                if (senha.isEmpty()) {
                    QTest::keyClick(login, Qt::Key_Escape);
                    return;
                }
                login->Usuario()->setText(usuario);
                login->Senha()->setText(senha);
                login->B_OK()->trigger();
            } else if (auto* sefaz = qobject_cast<TF_ExpedicaoNovoConsultaClienteSefaz*>(w)) {
                if (!sefaz->consultaConcluida()) return;
                vistas << sefaz->objectName();
                sefaz->close();
            }
        });
        operador.start(10);
        acao();
        operador.stop();
        return vistas;
    }

    long long linhasLog(double romaneio) {
        return conn()
            .scalar("select count(*) from quira_ven.romaneio_log where sequencial_romaneio = :r",
                    {{"r", romaneio}})
            .toInt();
    }

    QTemporaryDir dir_;
    std::unique_ptr<TestDatabase> database_;
    std::unique_ptr<db::Session> session_;
    ScriptedInteraction ui_;
    std::unique_ptr<TF_ExpedicaoNovo> mesa_;
    QList<bool> estacoes_;
    QList<double> romaneiosDasEstacoes_;  // the manifest each station was created for
    QList<double> atuaisNaMesa_;          // the desk's current manifest meanwhile
};

TEST_F(AberturaPelaMesa, DuploCliqueNumRomaneioNaoLiberado) {
    mesa_->cbConcluido()->click();  // 5014 has no orders yet: concluded
    vaiPara(5014);
    QTableView* grade = mesa_->DBGrid1();
    const QRect celula = grade->visualRect(grade->currentIndex());
    // The first press of a double click, then the double click itself.
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, celula.center());
    QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {}, celula.center());
    EXPECT_EQ(ui_.texts(), QStringList{QString::fromUtf8(msg::kNaoLiberado)});
    EXPECT_TRUE(estacoes_.isEmpty());
}

TEST_F(AberturaPelaMesa, SenhaCanceladaNaoAbre) {
    vaiPara(5013);
    const QStringList vistas = opera([&] { mesa_->b_contar()->trigger(); });
    EXPECT_EQ(vistas, QStringList{"F_ExpedicaoLogin"});
    EXPECT_EQ(ui_.texts(), QStringList{QString::fromUtf8(msg::kSemSenha)});
    EXPECT_TRUE(estacoes_.isEmpty());
    EXPECT_EQ(linhasLog(5013), 0);
}

// The gateway cannot be reached, so the orders stay unchecked: the operator goes on
// and the desk's account, which may release them, approves with a password.
TEST_F(AberturaPelaMesa, AbreOCarregamentoDepoisDaSenhaEDaConsultaSefaz) {
    conn().exec("update quira_nfe.parametros set edoc_host = '127.0.0.1', edoc_porta = 1");
    conn().exec("delete from quira.cache_cadastro");
    vaiPara(5013);
    ui_.answers = {app::Interaction::Answer::Yes};
    const QStringList vistas = opera([&] { mesa_->b_contar()->trigger(); },
                                     QStringLiteral("SUPERVISOR"), QStringLiteral("Super123"));
    EXPECT_EQ(vistas, QStringList({"F_ExpedicaoLogin", "F_ExpedicaoNovoConsultaClienteSefaz",
                                   "F_ExpedicaoLogin"}));
    EXPECT_EQ(ui_.texts(), QStringList{QString::fromUtf8(msg::kPedidosSemConsulta)});
    EXPECT_EQ(estacoes_, QList<bool>{false});
    EXPECT_EQ(romaneiosDasEstacoes_, QList<double>{5013});
    EXPECT_EQ(linhasLog(5013), 1);
    // The list was read again and still stands on the manifest.
    EXPECT_EQ(mesa_->sequencialRomaneioAtual().toDouble(), 5013);
}

// The release of unchecked orders needs the right of whoever types the password: the
// operator's own password does not lend him the desk account's right.
TEST_F(AberturaPelaMesa, LiberacaoSemConsultaExigeODireitoDeQuemDigitaASenha) {
    conn().exec("update quira_nfe.parametros set edoc_host = '127.0.0.1', edoc_porta = 1");
    conn().exec("delete from quira.cache_cadastro");
    vaiPara(5013);
    ui_.answers = {app::Interaction::Answer::Yes};
    opera([&] { mesa_->b_contar()->trigger(); }, QStringLiteral("OPERADOR"),
          QStringLiteral("Oper123"));
    EXPECT_EQ(ui_.texts(),
              QStringList({QString::fromUtf8(msg::kPedidosSemConsulta),
                           QStringLiteral("Usuário sem permissão para Liberar Romaneio")}));
    EXPECT_TRUE(estacoes_.isEmpty());
    EXPECT_EQ(linhasLog(5013), 0);
}

// The operator clicks into "até" and then "&Detalhes" (tool bar buttons take no focus):
// the chain's password dialog takes the focus from the date. The list is not refreshed
// under the action, and the station opens on the manifest the chain validated.
TEST_F(AberturaPelaMesa, FocoSaindoDoAteParaAAcaoAbreORomaneioValidado) {
    conn().exec("update quira_nfe.parametros set edoc_host = '127.0.0.1', edoc_porta = 1");
    conn().exec("delete from quira.cache_cadastro");
    vaiPara(5004);
    ASSERT_NE(mesa_->DBGrid1()->currentIndex().row(), 0) << "the refresh would not move it";
    mesa_->AdrockDateTimeEdit2()->setFocus();
    QTRY_VERIFY(mesa_->AdrockDateTimeEdit2()->hasFocus());
    ui_.answers = {app::Interaction::Answer::Yes};
    const QStringList vistas = opera([&] { mesa_->b_contar()->trigger(); },
                                     QStringLiteral("SUPERVISOR"), QStringLiteral("Super123"));
    ASSERT_EQ(vistas.value(0), QStringLiteral("F_ExpedicaoLogin"));
    EXPECT_EQ(romaneiosDasEstacoes_, QList<double>{5004});
    EXPECT_EQ(atuaisNaMesa_, QList<double>{5004});
    EXPECT_EQ(linhasLog(5004), 1);
    EXPECT_EQ(mesa_->sequencialRomaneioAtual().toDouble(), 5004);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
