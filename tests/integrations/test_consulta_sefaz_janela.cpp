// The window of the taxpayer check as the desk drives it: shown when the manifest asks
// for the check, running it once per opening and showing the coloured report.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <functional>
#include <memory>

#include "app/error_guard.h"
#include "database/connection.h"
#include "integrations/cadastro_sefaz.h"
#include "integrations/http_client.h"
#include "support/erros_gravados.h"
#include "support/https_test_server.h"
#include "support/qt_print.h"
#include "support/scripted_interaction.h"
#include "support/test_database.h"
#include "ui/sefaz/tf_expedicao_novo_consulta_cliente_sefaz.h"

namespace {

TestPki* pki = nullptr;

// Reads the canned gateway reply for one CNPJ from the fixtures directory. A file that cannot be
// opened gives an empty body instead of an error, so the server still answers 200 with nothing in
// it.
QByteArray fixture(const QString& cnpj) {
    QFile f(QDir(QStringLiteral(EXPEDICAO_SEFAZ_FIXTURES)).filePath(cnpj + ".xml"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class JanelaConsultaSefaz : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // The guard keeps one TestPki for the whole program, even if the suite is set up more than
        // once, so every test shares the same certificates.
        if (!pki) pki = new TestPki;
    }
    void SetUp() override {
        // Asserting here stops the test before any server or database work when the certificates
        // could not be made.
        ASSERT_TRUE(pki->ok()) << pki->error().toStdString();
        server_ = std::make_unique<TestHttpsServer>(pki->server, pki->serverKey);
        ASSERT_TRUE(server_->start());
        // Each request is answered from the fixture named by its CNPJConsCad query parameter, so
        // the reply depends only on the customer being asked about.
        server_->handler = [](const ReceivedRequest& r) {
            return CannedResponse{200, "OK", fixture(r.query(QStringLiteral("CNPJConsCad")))};
        };
        conn_ = database_.connect();
        conn_->exec(
            "INSERT INTO quira_fis.empresa (codigo_empresa, razao_social, cnpj)"
            " VALUES (1, 'FRIGORIFICO TESTE LTDA', '12345678000195')");
        // The port bound as :porta is the one the server just started on, which is how the
        // window's check reaches this test server instead of a real gateway.
        conn_->exec(
            "INSERT INTO quira_nfe.parametros"
            " (codigo_empresa, edoc_host, edoc_porta, edoc_grupo, edoc_usuario, edoc_senha)"
            " VALUES (1, 'https://localhost', :porta, 'GRUPO1', 'gateway', 'segredo')",
            {{"porta", static_cast<int>(server_->port())}});
        // Category 1 asks for the check and category 3 does not. Romaneio 100 holds only category
        // 1 orders and romaneio 300 only category 3, which the no-window test relies on.
        conn_->exec(
            "INSERT INTO quira_ven.categoria_pedido"
            " (sequencial_categoria_pedido, consulta_sit_cliente_sefaz) VALUES (1, 1), (3, 0)");
        conn_->exec(
            "INSERT INTO quira_ven.romaneio (sequencial_romaneio, codigo_empresa)"
            " VALUES (100, 1), (300, 1)");
        conn_->exec(
            "INSERT INTO quira_fin.cliente (codigo_cliente, nome_fantasia, cgc, tipo_pessoa, uf)"
            " VALUES (1, 'HABILITADA', '11111111000111', 'J', 'MT'),"
            "        (2, 'BAIXADA', '22222222000122', 'J', 'MT'),"
            "        (5, 'GATEWAY EM FALHA', '55555555000155', 'J', 'MT')");
        // Romaneio 100 has three orders, for customers 1, 2 and 5 in that order. That is where the
        // progress maximum of 3, the three requests and the three report rows in the first test
        // come from.
        conn_->exec(
            "INSERT INTO quira_ven.pedido (sequencial_pedido, numero_pedido, codigo_empresa,"
            " sequencial_romaneio, codigo_cliente, sequencial_categoria_pedido)"
            " VALUES (1001, 1, 1, 100, 1, 1), (1002, 2, 1, 100, 2, 1), (1003, 3, 1, 100, 5, 1),"
            "        (3001, 4, 1, 300, 1, 3)");
        integracoes::HttpClientOptions options;
        // Trusting only the test CA lets the client verify the local server's certificate.
        options.trustedCaCertificates = {pki->ca};
        sefaz_ =
            std::make_shared<TF_SEFAZ>(*conn_, std::make_shared<integracoes::HttpClient>(options));
        // The window gets the same sefaz_ the test keeps, so a timeout set on sefaz_ is the one
        // the window's check uses.
        janela_ = std::make_unique<TF_ExpedicaoNovoConsultaClienteSefaz>(*conn_, operador_, nullptr,
                                                                         sefaz_);
    }

    // Runs the desk's call; `naJanela` runs once the window is on screen and its check
    // has ended (or failed), then the window is closed through B_Sair. Returns how
    // many times a modal window was seen.
    int abre(double romaneio, const std::function<void()>& naJanela = {}) {
        int vista = 0;
        QTimer poll;
        // The timer ticks inside the modal loop that gerenciaConsultaClienteSefaz runs. It counts
        // and closes only while this window is the active modal, and only once the check has ended
        // or an error was recorded. After B_Sair closes it, the window is no longer modal, so
        // later ticks do nothing and vista stays at one per opening.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (QApplication::activeModalWidget() != janela_.get()) return;
            if (!janela_->consultaConcluida() && erros_.erros.isEmpty()) return;
            ++vista;
            if (naJanela) naJanela();
            janela_->B_Sair()->trigger();
        });
        poll.start(10);
        // Returns once the window is closed, or at once when no window is shown, so vista is final
        // here.
        janela_->gerenciaConsultaClienteSefaz(romaneio);
        return vista;
    }

    TestDatabase database_;
    std::unique_ptr<db::Connection> conn_;
    std::unique_ptr<TestHttpsServer> server_;
    std::shared_ptr<TF_SEFAZ> sefaz_;
    ScriptedInteraction operador_;
    ErrosGravados erros_;
    std::unique_ptr<TF_ExpedicaoNovoConsultaClienteSefaz> janela_;
};

TEST_F(JanelaConsultaSefaz, ShowsTheColouredReportOfOneCheckPerOpening) {
    QStringList linhas;
    QList<QColor> cores;
    size_t pedidosAposReativar = 0;
    const int vista = abre(100, [&] {
        EXPECT_EQ(janela_->windowTitle(), "Consulta Cliente Sefaz");
        // The caption says the check has ended.
        EXPECT_EQ(janela_->lblConsultandoRomaneio()->text(),
                  QStringLiteral("Consulta do Romaneio 100 concluída."));
        // Maximum and value are both 3: one step per order of romaneio 100, all done.
        EXPECT_EQ(janela_->barraProgressoConsulta()->maximum(), 3);
        EXPECT_EQ(janela_->barraProgressoConsulta()->value(), 3);
        // Each text block is one report line. Its colour is read from the first fragment, so a
        // line is judged by the colour it starts with.
        for (QTextBlock b = janela_->redtResultado()->document()->begin(); b.isValid();
             b = b.next()) {
            linhas << b.text();
            cores << b.begin().fragment().charFormat().foreground().color();
        }
        // Coming back to the window (after a message box, another window) asks nothing again.
        QEvent ativa(QEvent::WindowActivate);
        QApplication::sendEvent(janela_.get(), &ativa);
        QApplication::processEvents();
        QApplication::processEvents();
        pedidosAposReativar = server_->requests.size();
    });

    EXPECT_EQ(vista, 1);
    EXPECT_TRUE(erros_.erros.isEmpty()) << erros_.erros.join('\n').toStdString();
    // Rows 3 to 5 are the three orders in insertion order: customer 1 enabled, customer 2 blocked,
    // customer 5 not checked.
    ASSERT_EQ(linhas.size(), 7);
    EXPECT_EQ(linhas[1], sefaz::kLinhaTitulo);
    EXPECT_TRUE(linhas[3].endsWith(" HABILITADO      |     NÃO    |"));
    EXPECT_TRUE(linhas[4].endsWith(" BLOQUEADO       |     SIM    |"));
    EXPECT_TRUE(linhas[5].endsWith(" NAO CONSULTADO  |     NÃO    |"));
    // Green marks an enabled customer, red a blocked one, and black one that was not checked.
    EXPECT_EQ(cores[3], QColor(0, 128, 0));
    EXPECT_EQ(cores[4], QColor(255, 0, 0));
    EXPECT_EQ(cores[5], QColor(0, 0, 0));
    // Three requests, one per order, including the row reported as not checked, so that state
    // comes from the reply and not from a skipped request.
    EXPECT_EQ(server_->requests.size(), 3u);
    EXPECT_EQ(pedidosAposReativar, 3u);

    // State left on the window for the desk: the blocked order sets bloqueado, and the single
    // not-checked order gives qtdeNaoConsultado 1.
    EXPECT_TRUE(janela_->bloqueado);
    EXPECT_EQ(janela_->sMsg, "2");
    EXPECT_EQ(janela_->qtdeNaoConsultado, 1);
    EXPECT_EQ(janela_->romaneioConsulta, 100);

    // The release goes through the desk's password dialog.
    conn_->exec(
        "INSERT INTO quira_rh.funcionario (codigo_funcionario, username, "
        "libera_pedido_sem_sintegra)"
        " VALUES (1, 'postgres', 1)");
    // With no approval password scripted, validation fails even though an employee may release
    // orders. The same call passes once the dialog is scripted to return a password.
    EXPECT_FALSE(janela_->validarPedidosSemConsulta());  // nobody to approve
    janela_->setAprovacaoSenha([] { return QStringLiteral("POSTGRES"); });
    EXPECT_TRUE(janela_->validarPedidosSemConsulta());
}

// A gateway that never answers: the window still takes Esc and its close button, which
// stop the check at once; what was not asked about is not checked.
TEST_F(JanelaConsultaSefaz, EscOrClosingStopsACheckWaitingOnTheGateway) {
    // The server takes the request and never answers. The two-minute limit means only closing the
    // window can end the wait within the test.
    server_->silent = true;
    sefaz_->setTempoLimiteMs(120000);
    struct Caso {
        const char* nome;
        std::function<void()> fecha;
    } casos[] = {
        {"Esc",
         [&] {
             // The key press is posted rather than sent, so it is delivered by the event loop the
             // window runs while the check waits.
             QCoreApplication::postEvent(
                 janela_.get(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
         }},
        {"close button", [&] { janela_->close(); }},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Cleared per case, so the single request expected below belongs to this case alone.
        server_->requests.clear();
        bool pedido = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            // Closes only once, and only after the first request has reached the server while the
            // window still reports it is checking, so the close lands mid-wait.
            if (pedido || server_->requests.empty() || !janela_->consultando()) return;
            pedido = true;
            caso.fecha();
        });
        poll.start(5);
        janela_->gerenciaConsultaClienteSefaz(100);

        EXPECT_TRUE(pedido);
        EXPECT_FALSE(janela_->isVisible());
        EXPECT_TRUE(janela_->consultaConcluida());
        // Only one request: the later orders were never asked about. All three orders count as not
        // checked, including the one left waiting, and nothing is marked blocked.
        EXPECT_EQ(server_->requests.size(), 1u);
        EXPECT_EQ(janela_->lblConsultandoRomaneio()->text(),
                  QStringLiteral("Consulta do Romaneio 100 interrompida."));
        EXPECT_EQ(janela_->qtdeNaoConsultado, 3);
        EXPECT_FALSE(janela_->bloqueado);
        EXPECT_TRUE(erros_.erros.isEmpty()) << erros_.erros.join('\n').toStdString();
    }
}

TEST_F(JanelaConsultaSefaz, NoWindowWhenNoOrderCategoryAsksForTheCheck) {
    // Leftover state from an earlier opening must be reset even when no window appears.
    janela_->bloqueado = true;
    janela_->qtdeNaoConsultado = 2;
    EXPECT_EQ(abre(300), 0);
    EXPECT_FALSE(janela_->bloqueado);
    EXPECT_EQ(janela_->qtdeNaoConsultado, 0);
    EXPECT_TRUE(server_->requests.empty());
}

TEST_F(JanelaConsultaSefaz, ACheckThatFailedStopsTheOpening) {
    // Renaming the customer table makes the check's query fail. The error guard records one error,
    // the opening ends with SilentAbort, and the check never counts as concluded.
    conn_->exec("ALTER TABLE quira_fin.cliente RENAME TO cliente_fora");
    int vista = 0;
    EXPECT_THROW(vista = abre(100), app::SilentAbort);
    EXPECT_EQ(erros_.erros.size(), 1);
    EXPECT_FALSE(janela_->consultaConcluida());
    (void)vista;
}

}  // namespace
