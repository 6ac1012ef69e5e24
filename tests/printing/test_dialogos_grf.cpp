// The GRF dialogs on the offscreen platform over the demo plant: the packages the
// layouts in use need come marked, "&Porta" keeps the port in the workstation's
// settings file, "&Arquivos" lists the files and "&Enviar" sends them to a capture
// printer, logged without committing the station's pending work.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>

#include "captura_tcp.h"
#include "database/connection.h"
#include "database/routines/in_list.h"
#include "database/session.h"
#include "devices/impressao/impressora_etiquetas.h"
#include "devices/impressao/porta_grf.h"
#include "devices/impressao/selecao_grf.h"
#include "no_modal.h"
#include "support/qt_print.h"
#include "support/scripted_interaction.h"
#include "support/test_database.h"
#include "ui/impressao/tf_impressao_etiqueta_interna_grf.h"
#include "ui/impressao/tf_impressao_etiqueta_interna_grf_enviar.h"
#include "ui/impressao/tf_porta_impressao.h"

namespace {

using namespace impressao;

// Package 3 has no files, and layout 20 uses only package 1.
constexpr const char* kPacotes = R"SQL(
insert into quira_pcp.pacote_grf values (1, 'LOGOTIPOS'), (2, 'SELOS'), (3, 'SEM ARQUIVOS');
insert into quira_pcp.arquivos_grf values
    (10, 1, 'LOGO.GRF', '~DGR:LOGO.GRF,00002,001,FF'),
    (11, 1, 'MARCA.GRF', '~DGR:MARCA.GRF,00002,001,0F'),
    (20, 2, 'SIF.GRF', '~DGR:SIF.GRF,00002,001,AA');
insert into quira_ven.layout_exp_grf values (20, 1);
)SQL";

// The check state of column 0 for each row, in row order.
QList<bool> marcas(QTableView* grade) {
    QList<bool> m;
    for (int i = 0; i < grade->model()->rowCount(); ++i)
        m << (grade->model()->index(i, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked);
    return m;
}

// The display text of column c for each row, in row order.
QStringList coluna(QTableView* grade, int c) {
    QStringList textos;
    for (int i = 0; i < grade->model()->rowCount(); ++i)
        textos << grade->model()->index(i, c).data().toString();
    return textos;
}

// The packages are inserted on their own connection. The session runs as expedicao and stores
// layout 20 as the layout in use. portas_ keeps the chosen port in a file inside the temporary
// folder.
class DialogosGRF : public testing::Test {
protected:
    void SetUp() override {
        database_.connect()->runScript(kPacotes);
        session_ = std::make_unique<db::Session>(database_.connect("expedicao"));
        // The layout in use, as the customer-label dialog leaves it before opening.
        rotinas::InsereClausulaIn(session_->main(), kChaveLayoutsGRF, 20);
    }
    // Counts on a fresh connection outside the session, so only rows already committed are seen.
    long long contagem(const char* sql) { return database_.connect()->scalar(sql).toInt(); }

    TestDatabase database_{TestDatabase::Template::Demo};
    std::unique_ptr<db::Session> session_;
    ScriptedInteraction operador_;
    QTemporaryDir dir_;
    devices::PortasLocais portas_{dir_.filePath("portas.ini")};
};

TEST_F(DialogosGRF, PackagesOfTheLayoutsInUseComeMarkedAndTheButtonsChangeTheMarks) {
    TF_ImpressaoEtiquetaInternaGRF f(*session_, operador_, "DOCA1", portas_);
    f.show();
    EXPECT_EQ(f.windowTitle(), "Selecionar Pacotes GRF");
    EXPECT_EQ(f.PageControl1()->currentIndex(), 0);
    EXPECT_EQ(f.PageControl1()->tabText(1), "Layouts Utilizados");
    EXPECT_EQ(coluna(f.DBGrid1(), 1), QStringList({"1", "2", "3"}));
    EXPECT_EQ(coluna(f.DBGrid1(), 2), QStringList({"LOGOTIPOS", "SELOS", "SEM ARQUIVOS"}));
    // Only package 1 comes marked, because layout 20 uses it.
    EXPECT_EQ(marcas(f.DBGrid1()), QList<bool>({true, false, false}));
    EXPECT_EQ(coluna(f.DBGrid2(), 1), QStringList({"CAIXA ZPL"}));
    EXPECT_EQ(f.btnConfirmar()->text(), "&Arquivos");
    EXPECT_EQ(f.btnConfirmar()->toolTip(), "Envia .GRF para a Impressora");
    EXPECT_EQ(f.btnPorta()->toolTip(), "Porta Impressora");
    EXPECT_TRUE(f.btnConfirmar()->isEnabled());

    f.b_InverterSelecao()->click();
    // Inverting flips each row's mark.
    EXPECT_EQ(marcas(f.DBGrid1()), QList<bool>({false, true, true}));
    f.b_DesmarcarTodos()->click();
    EXPECT_EQ(marcas(f.DBGrid1()), QList<bool>({false, false, false}));
    f.b_SelecionarTodos()->click();
    EXPECT_EQ(marcas(f.DBGrid1()), QList<bool>({true, true, true}));

    // Closing clears the layouts in use.
    f.B_Sair()->trigger();
    EXPECT_EQ(
        session_->main().scalar("select count(*) from quira.clausula_in where chave = 99").toInt(),
        0);
}

TEST_F(DialogosGRF, ArquivosSendsTheMarkedFilesToThePortChosenWithPorta) {
    TF_ImpressaoEtiquetaInternaGRF f(*session_, operador_, "DOCA1", portas_);
    f.show();
    f.btnConfirmar()->trigger();
    // Without a saved port, "&Arquivos" refuses before opening anything.
    EXPECT_EQ(operador_.texts(), QStringList({"A porta de impressão não foi selecionada!"}));

    CapturaTcp captura;
    // Registered before the trigger, because btnPorta blocks in the modal dialog until the
    // callback closes it.
    noModal<TF_PortaImpressao>([&](TF_PortaImpressao& porta) {
        EXPECT_EQ(porta.windowTitle(), "Porta Impressão");
        porta.ComboBox1()->setCurrentText(captura.endereco());
        porta.b_OK()->trigger();
    });
    f.btnPorta()->trigger();
    // The port chosen in the dialog is read back from the settings file.
    EXPECT_EQ(PortaGRFSalva(portas_), captura.endereco());

    f.b_DesmarcarTodos()->click();
    // Only package 3, which has no files, is marked, so the send must be refused.
    f.DBGrid1()->model()->setData(f.DBGrid1()->model()->index(2, 0), Qt::Checked,
                                  Qt::CheckStateRole);
    f.btnConfirmar()->trigger();
    EXPECT_EQ(operador_.texts().last(), "É Necessário selecionar ao menos um pacote com arquivo!");

    // The station's work pending on the session is not committed by the sending's log.
    session_->main().exec("begin");
    session_->main().exec("insert into quira_pcp.pacote_grf values (9, 'PENDENTE')");
    f.b_SelecionarTodos()->click();
    QStringList memo, status;
    noModal<TF_ImpressaoEtiquetaInternaGRF_Enviar>([&](TF_ImpressaoEtiquetaInternaGRF_Enviar&
                                                           enviar) {
        EXPECT_EQ(enviar.windowTitle(), "Selecionar Arquivos");
        EXPECT_EQ(coluna(enviar.DBGrid1(), 1), QStringList({"LOGO.GRF", "MARCA.GRF", "SIF.GRF"}));
        EXPECT_EQ(coluna(enviar.DBGrid1(), 3), QStringList({"LOGOTIPOS", "LOGOTIPOS", "SELOS"}));
        // Unmarks MARCA.GRF, so only two of the three files are sent.
        enviar.DBGrid1()->model()->setData(enviar.DBGrid1()->model()->index(1, 0), Qt::Unchecked,
                                           Qt::CheckStateRole);
        enviar.btnConfirmar()->trigger();
        memo = enviar.Memo1()->toPlainText().split('\n');
        // The status column is captured before the dialog closes.
        status = coluna(enviar.DBGrid1(), 4);
        // Marks are cleared after a successful send.
        EXPECT_EQ(marcas(enviar.DBGrid1()), QList<bool>({false, false, false}));
        enviar.B_Sair()->trigger();
    });
    f.btnConfirmar()->trigger();

    // Each file arrives as its own connection, in the order listed. No third connection means the
    // unmarked file was not sent.
    EXPECT_EQ(captura.recebe(), QByteArray("~DGR:LOGO.GRF,00002,001,FF"));
    EXPECT_EQ(captura.recebe(), QByteArray("~DGR:SIF.GRF,00002,001,AA"));
    EXPECT_FALSE(captura.temConexao());
    EXPECT_EQ(memo, QStringList({"SUCESSO: Arquivo LOGO.GRF OK!", "SUCESSO: Arquivo SIF.GRF OK!"}));
    EXPECT_EQ(status, QStringList({"Enviado com sucesso!", "", "Enviado com sucesso!"}));
    EXPECT_EQ(operador_.texts().last(), "Procedimento de Envio concluído!");
    EXPECT_EQ(contagem("select count(*) from quira_pcp.arquivos_grf_impressao "
                       "where estacao_trabalho = 'DOCA1' and usuario_impressao = 'expedicao'"),
              2);
    EXPECT_EQ(contagem("select count(*) from quira_pcp.pacote_grf where id_pacote_grf = 9"), 0);
    session_->main().exec("rollback");
}

// With nothing marked, "&Enviar" refuses. With both files marked and the GENERIC port, each file
// fails with its own error, then a summary message follows. The memo and status column record each
// failure, and the marks stay so the operator can retry.
TEST_F(DialogosGRF, EnviarNeedsAMarkedFileAndRefusesGenericFileByFile) {
    ImpressoraEtiquetas impressora(saidasDaEstacao(portas_));
    TF_ImpressaoEtiquetaInternaGRF_Enviar f(
        *session_, operador_, impressora,
        {{10, "LOGO.GRF", "LOGOTIPOS", false, {}}, {20, "SIF.GRF", "SELOS", false, {}}}, "GENERIC",
        "DOCA1");
    f.show();
    EXPECT_EQ(f.btnConfirmar()->text(), "&Enviar");
    f.btnConfirmar()->trigger();
    EXPECT_EQ(operador_.texts(), QStringList({"É Necessário selecionar ao menos um arquivo!"}));

    for (int i = 0; i < 2; ++i)
        f.DBGrid1()->model()->setData(f.DBGrid1()->model()->index(i, 0), Qt::Checked,
                                      Qt::CheckStateRole);
    // Cleared so that only the messages from this send are compared.
    operador_.shown.clear();
    f.btnConfirmar()->trigger();
    EXPECT_EQ(operador_.texts(),
              QStringList({"Porta inválida! (GENERIC)", "Porta inválida! (GENERIC)",
                           "Procedimento de Envio concluído com falhas, verifique e tente "
                           "novamente!"}));
    EXPECT_EQ(operador_.shown[0].icon, app::Interaction::Icon::Error);
    EXPECT_EQ(f.Memo1()->toPlainText(),
              "FALHA: Porta inválida! (GENERIC). Arquivo LOGO.GRF\n"
              "FALHA: Porta inválida! (GENERIC). Arquivo SIF.GRF");
    EXPECT_EQ(coluna(f.DBGrid1(), 4), QStringList({"Falhou", "Falhou"}));
    EXPECT_EQ(marcas(f.DBGrid1()), QList<bool>({true, true}));
}

}  // namespace
