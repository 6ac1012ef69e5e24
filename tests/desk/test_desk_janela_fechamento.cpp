// The closing actions on the desk window (offscreen) with the operator's dialogs
// scripted: each button's outcome in the database and the list re-read and positioned;
// the manifest editor's fields, look-ups and save; the shared search dialog over a
// statement.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "desk/consultas_mesa.h"
#include "desk/fechamento/editor_romaneio.h"
#include "desk/fechamento/gravacao_romaneio.h"
#include "planta_teste.h"
#include "support/fixed_clock.h"
#include "support/qt_print.h"
#include "support/scripted_interaction.h"
#include "ui/desk/aba_certificado_sanitario.h"
#include "ui/desk/tf_expedicao_novo.h"
#include "ui/desk/tf_expedicao_novo_romaneio_detalhe.h"
#include "ui/search/pesquisa_sql.h"

namespace {

// The clock's date. kOntem, the day before at 08:00, lies inside the default period, so manifests
// dated then are listed.
const QDate kHoje(2024, 3, 15);
const QDateTime kOntem(QDate(2024, 3, 14), QTime(8, 0));

// The desk with its closing dialogs scripted.
class MesaRoteirizada : public TF_ExpedicaoNovo {
public:
    using TF_ExpedicaoNovo::TF_ExpedicaoNovo;
    // The window obtains its closing callbacks through these overrides. They return copies of
    // these members at call time, so a test assigns the callbacks after abre() and before
    // triggering a button.
    desk::OperacoesFechamento fechamento;
    desk::OperacoesLiberacaoCarga liberacao;

protected:
    desk::OperacoesFechamento operacoesFechamento() override { return fechamento; }
    desk::OperacoesLiberacaoCarga operacoesLiberacaoCarga() override { return liberacao; }
};

class JanelaFechamento : public testing::Test {
protected:
    void SetUp() override {
        database_ = std::make_unique<TestDatabase>(TestDatabase::Template::Schema);
        session_ = std::make_unique<db::Session>(database_->connect());
        planta_ = std::make_unique<PlantaTeste>(conn());
        conn().exec("select pkg_quira.set_empresa(1)");
        // Seeds two carriers: 7 with an active entity and 8 with an inactive one. It also adds the
        // user POSTGRES with the rights to end manifests and release loads, and the states GO and
        // MT. Turning load validation on makes B_LiberarCarga visible.
        conn().runScript(R"(
INSERT INTO quira_ven.entidade (id_entidade, nome, ativa) VALUES (1, 'TRANSP', 1), (2, 'PARADA', 0);
INSERT INTO quira_ven.transportadora (sequencial_transportadora, razao_social, id_entidade)
VALUES (7, 'TRANSPORTES TESTE', 1), (8, 'TRANSPORTES PARADOS', 2);
INSERT INTO quira_rh.funcionario (codigo_funcionario, nome, username,
       permite_encerrar_romaneio_exp, permite_liberar_carga_exp)
VALUES (1, 'CONTA DA DOCA', 'POSTGRES', 1, 1);
INSERT INTO quira_mat.estado VALUES ('GO'), ('MT');
UPDATE quira.config_quira SET utiliza_validacao_carga_exped = 1;
)");
    }
    // interaction_ is declared after janela_ and would otherwise be destroyed first. Resetting the
    // window first keeps it from outliving the objects it was built from.
    void TearDown() override {
        janela_.reset();
        planta_.reset();
        session_.reset();
        database_.reset();
    }

    db::Connection& conn() { return session_->main(); }

    MesaRoteirizada& abre() {
        desk::AmbienteMesa ambiente;
        ambiente.nomeTerminal = [] { return QStringLiteral("DOCA-TESTE"); };
        ambiente.relogio = &relogio_;
        ambiente.diretorioTrabalho = dir_.path();
        janela_ = std::make_unique<MesaRoteirizada>(*session_, interaction_, ambiente);
        janela_->show();
        // The focus checks in these tests need an active window. The failure is non-fatal because
        // a reference must still be returned.
        janela_->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(janela_.get()));
        return *janela_;
    }

    // A manifest with one shipped order: listed as concluded, ready to be closed.
    double carregado() {
        const double seq = planta_->romaneio(kOntem);
        conn().exec(
            "update quira_ven.romaneio set sequencial_transportadora = 7, placa_veiculo ="
            " 'QRA1A23', uf_placa = 'MT', marca_veiculo = 'VOLVO' where"
            " sequencial_romaneio = :k",
            {{"k", seq}});
        planta_->item(planta_->pedido(seq, "A", nullptr, 1), 1, 1);
        return seq;
    }

    QTableView* grade() { return janela_->DBGrid1(); }
    int linhaDe(double seq) {
        for (int i = 0; i < grade()->model()->rowCount(); ++i)
            if (janela_->mesa().campo(i, "SEQUENCIAL_ROMANEIO").toDouble() == seq) return i;
        return -1;
    }
    // Unlike the other file's helper, this takes a sequential. It moves only the current index and
    // leaves the selection untouched.
    void vaiPara(double seq) {
        grade()->selectionModel()->setCurrentIndex(grade()->model()->index(linhaDe(seq), 0),
                                                   QItemSelectionModel::NoUpdate);
    }

    FixedClock relogio_{kHoje};
    QTemporaryDir dir_;
    std::unique_ptr<TestDatabase> database_;
    std::unique_ptr<db::Session> session_;
    std::unique_ptr<PlantaTeste> planta_;
    std::unique_ptr<MesaRoteirizada> janela_;
    ScriptedInteraction interaction_;
};

TEST_F(JanelaFechamento, ClosingTheCurrentManifestTakesItOffTheListAndMovesOn) {
    const double antigo = carregado();
    const double novo = carregado();
    MesaRoteirizada& j = abre();
    j.cbConcluido()->click();
    vaiPara(novo);
    // Both dialogs are scripted. Approval returns a supervisor, and the editor writes seal 777
    // through GravaRomaneio, which seals the manifest.
    j.fechamento.loginAprovacao = [] { return std::optional<QString>("SUPERVISOR"); };
    j.fechamento.editaRomaneio = [&](const db::Value& romaneio, const QString&) {
        auto r = desk::RegistroRomaneio::le(conn(), romaneio);
        r->define("NUMERO_LACRE", "777");
        EXPECT_TRUE(desk::GravaRomaneio(*session_, interaction_, *r, {}));
    };
    ASSERT_TRUE(j.b_fechamento()->isEnabled());
    j.b_fechamento()->trigger();

    // After the re-read the sealed manifest is gone, and the current row moves to the only
    // remaining manifest. No message is shown.
    EXPECT_EQ(linhaDe(novo), -1) << "a sealed manifest leaves the list";
    EXPECT_EQ(j.sequencialRomaneioAtual().toDouble(), antigo);
    EXPECT_TRUE(interaction_.shown.empty());
}

TEST_F(JanelaFechamento, EndingFollowsTheSelectionAndTheCaptionFollowsTheRow) {
    const double a = planta_->romaneio(kOntem);
    planta_->item(planta_->pedido(a), 0, 1);
    MesaRoteirizada& j = abre();
    j.cbConcluido()->click();
    vaiPara(a);
    EXPECT_EQ(j.captionEncerrarRomaneio(), QStringLiteral("Encerrar &Romaneio"));

    // Ending works on selected rows, not the current one. With none selected it shows the
    // selection message and returns focus to the grid.
    j.B_EncerrarRomaneio()->trigger();
    EXPECT_EQ(interaction_.texts(),
              QStringList{"ATENÇÃO: É necessário selecionar o(s) romaneio(s) !"});
    EXPECT_EQ(QApplication::focusWidget(), grade());

    grade()->selectRow(linhaDe(a));
    j.B_EncerrarRomaneio()->trigger();
    EXPECT_EQ(j.sequencialRomaneioAtual().toDouble(), a);
    EXPECT_EQ(j.captionEncerrarRomaneio(), QStringLiteral("Desfazer Encerramento"));
    // The caption now offers undoing, and the database shows the manifest ended. The next
    // selection and trigger reverse both.
    EXPECT_TRUE(desk::RomaneioEncerrado(conn(), a));

    grade()->selectRow(linhaDe(a));
    j.B_EncerrarRomaneio()->trigger();
    EXPECT_EQ(j.captionEncerrarRomaneio(), QStringLiteral("Encerrar &Romaneio"));
    EXPECT_FALSE(desk::RomaneioEncerrado(conn(), a));
}

TEST_F(JanelaFechamento, ALoadReleaseDisablesTheButtonForTheRow) {
    const double seq = carregado();
    const double pesagem = planta_->pesagem();
    conn().exec("update quira_ven.romaneio set id_pesagem = :p where sequencial_romaneio = :k",
                {{"p", pesagem}, {"k", seq}});
    MesaRoteirizada& j = abre();
    j.cbConcluido()->click();
    vaiPara(seq);
    ASSERT_TRUE(j.B_LiberarCarga()->isVisible());
    ASSERT_TRUE(j.B_LiberarCarga()->isEnabled());
    // Scripted password and justification stand in for the release dialogs. Afterwards the same
    // manifest is current and its button is disabled.
    j.liberacao.verificaSenha = [] { return std::optional<QString>("postgres"); };
    j.liberacao.justificativa = [](const desk::DadosLiberacaoCarga&) {
        return std::optional<QString>("liberado pela gerência de logística");
    };
    j.B_LiberarCarga()->trigger();
    EXPECT_EQ(j.sequencialRomaneioAtual().toDouble(), seq);
    EXPECT_FALSE(j.B_LiberarCarga()->isEnabled());
}

TEST_F(JanelaFechamento, WithoutAWeighingThereIsNoLoadToRelease) {
    const double seq = carregado();
    MesaRoteirizada& j = abre();
    j.cbConcluido()->click();
    vaiPara(seq);
    ASSERT_TRUE(j.B_LiberarCarga()->isVisible());
    // Without a weighing the button is shown but disabled.
    EXPECT_FALSE(j.B_LiberarCarga()->isEnabled());
    // Reached anyway (the station asks the same), nothing is asked or written.
    bool pediuSenha = false;
    j.liberacao.verificaSenha = [&] {
        pediuSenha = true;
        return std::optional<QString>("postgres");
    };
    // Calling the release directly with the same callbacks returns false before asking for the
    // password. It names the manifest in its message and writes no permission log row.
    EXPECT_FALSE(desk::LiberacaoCarga(conn(), interaction_, j.liberacao).liberacaoCargaMaxima(seq));
    EXPECT_FALSE(pediuSenha);
    EXPECT_EQ(interaction_.texts(),
              QStringList{QStringLiteral("ATENÇÃO! O Romaneio %1 não possui pesagem cadastrada: "
                                         "não há carga máxima a liberar.")
                              .arg(seq)});
    EXPECT_EQ(conn().scalar("select count(*) from quira_ven.log_permissao_carga_exp").toInt(), 0);
}

class EditorJanela : public JanelaFechamento {
protected:
    void SetUp() override {
        JanelaFechamento::SetUp();
        // The editor works on the record of a loaded manifest, for user POSTGRES. Its search
        // callback records each statement and answers with escolha_, so a test sets escolha_
        // before pressing F3.
        seq_ = carregado();
        editor_ = std::make_unique<desk::EditorRomaneio>(
            *session_, interaction_, *desk::RegistroRomaneio::le(conn(), seq_), "POSTGRES", false,
            integracoes::OpcoesWebhook());
        form_ = std::make_unique<TF_ExpedicaoNovoRomaneioDetalhe>(*editor_,
                                                                  [this](const desk::Pesquisa& p) {
                                                                      pesquisas_ << p.sql;
                                                                      return escolha_;
                                                                  });
        form_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    }
    void TearDown() override {
        // The form was built on the editor, so it is destroyed before the editor and both before
        // the base fixture's window and database.
        form_.reset();
        editor_.reset();
        JanelaFechamento::TearDown();
    }
    QLineEdit* campo(const char* c) { return form_->campo(QString::fromLatin1(c)); }

    double seq_ = 0;
    std::unique_ptr<desk::EditorRomaneio> editor_;
    std::unique_ptr<TF_ExpedicaoNovoRomaneioDetalhe> form_;
    QStringList pesquisas_;
    db::Value escolha_;
};

TEST_F(EditorJanela, FieldsShowTheRowAndLookUpsFillTheNames) {
    EXPECT_EQ(form_->windowTitle(), QStringLiteral("Detalhes Romaneio"));
    EXPECT_EQ(campo("SEQUENCIAL_ROMANEIO")->text(), QString::number(seq_));
    EXPECT_EQ(campo("PLACA_VEICULO")->objectName(), QStringLiteral("dbEdtPlaca"));
    EXPECT_EQ(form_->cmbUF()->currentText(), QStringLiteral("MT"));
    EXPECT_EQ(campo("RAZAO_SOCIAL_TRANSPORTADORA")->text(), QStringLiteral("TRANSPORTES TESTE"));
    // The seeded employee has no hooks right, so the hook quantity field is disabled.
    EXPECT_FALSE(campo("QUANTIDADE_GANCHO")->isEnabled()) << "the user has no hooks right";
    EXPECT_EQ(form_->quantidadePedidos()->text(), QStringLiteral("Quantidade de Pedidos : 1"));

    // F3 in the carrier searches; the choice is looked up.
    escolha_ = 8;
    campo("SEQUENCIAL_TRANSPORTADORA")->setFocus();
    QTest::keyClick(campo("SEQUENCIAL_TRANSPORTADORA"), Qt::Key_F3);
    ASSERT_EQ(pesquisas_.size(), 1);
    EXPECT_TRUE(pesquisas_.front().contains(QStringLiteral("quira_ven.transportadora")));
    EXPECT_EQ(campo("RAZAO_SOCIAL_TRANSPORTADORA")->text(), QStringLiteral("TRANSPORTES PARADOS"));
    EXPECT_EQ(interaction_.texts(),
              QStringList{"Atenção! Essa Transportadora encontra-se inativada no Sistema. "
                          "Verificar o Cadastro de Entidades! "});
    EXPECT_EQ(QApplication::focusWidget(), campo("SEQUENCIAL_TRANSPORTADORA"));
}

TEST_F(EditorJanela, SaveNeedsTheSealThenWritesAndCloses) {
    // A save without a seal shows the message, keeps the form open and reports nothing saved.
    form_->B_Grava()->trigger();
    EXPECT_EQ(interaction_.texts(), QStringList{"É necessário digitar o Lacre !"});
    EXPECT_TRUE(form_->isVisible());
    EXPECT_FALSE(form_->gravou());

    campo("NUMERO_LACRE")->setText(QStringLiteral("LAC-1"));
    campo("MARCA_VEICULO")->setText(QStringLiteral("SCANIA"));
    form_->B_Grava()->trigger();
    EXPECT_TRUE(form_->gravou());
    EXPECT_FALSE(form_->isVisible());
    const db::Result r = conn().exec(
        "select numero_lacre, marca_veiculo, frete, tipo_transporte from quira_ven.romaneio"
        " where sequencial_romaneio = :k",
        {{"k", seq_}});
    EXPECT_EQ(r.value(0, "numero_lacre").toString(), QStringLiteral("LAC-1"));
    EXPECT_EQ(r.value(0, "marca_veiculo").toString(), QStringLiteral("SCANIA"));
    // Freight 'E' and transport type 'TE' are not typed in this test; they come from the save
    // itself.
    EXPECT_EQ(r.value(0, "frete").toString(), QStringLiteral("E"));
    EXPECT_EQ(r.value(0, "tipo_transporte").toString(), QStringLiteral("TE"));
}

TEST_F(EditorJanela, TheSealTimeIsCheckedAndSavedAndThePlatesMasked) {
    EXPECT_EQ(campo("PLACA_VEICULO")->inputMask(), QStringLiteral(">AAA9N99;_"));
    EXPECT_EQ(campo("PLACA_VEICULO")->text(), QStringLiteral("QRA1A23"));
    QLineEdit* horario = campo("HORARIO_LACRE");
    ASSERT_TRUE(horario);
    EXPECT_EQ(horario->inputMask(), QStringLiteral("99:99;_"));
    campo("NUMERO_LACRE")->setText(QStringLiteral("LAC-1"));

    // "2599" reads as 25:99 through the mask. It is rejected with the focus returned to the field,
    // while "1740" is saved and read back as 17:40.
    horario->setText(QStringLiteral("2599"));
    form_->B_Grava()->trigger();
    EXPECT_EQ(interaction_.texts(),
              QStringList{"Horário Lacre inválido! Informe a hora e os minutos (hh:mm)."});
    EXPECT_EQ(QApplication::focusWidget(), horario);
    EXPECT_FALSE(form_->gravou());

    horario->setText(QStringLiteral("1740"));
    form_->B_Grava()->trigger();
    ASSERT_TRUE(form_->gravou());
    EXPECT_EQ(conn()
                  .scalar("select to_char(horario_lacre, 'HH24:MI') from quira_ven.romaneio where"
                          " sequencial_romaneio = :k",
                          {{"k", seq_}})
                  .toString(),
              QStringLiteral("17:40"));
}

TEST_F(EditorJanela, CertificatesAreTypedInTheirTabAndWrittenAtOnce) {
    // The certificate tab stays hidden until utiliza_controle_csn is set. The form is then
    // destroyed before its editor is replaced, and both are rebuilt so they read the new
    // parameter.
    EXPECT_FALSE(form_->abas()->isTabVisible(form_->abas()->indexOf(form_->certificado())))
        << "the company keeps no certificates";
    conn().exec("update quira_ven.parametros set utiliza_controle_csn = 1");
    form_.reset();
    editor_ = std::make_unique<desk::EditorRomaneio>(
        *session_, interaction_, *desk::RegistroRomaneio::le(conn(), seq_), "POSTGRES", false,
        integracoes::OpcoesWebhook());
    form_ = std::make_unique<TF_ExpedicaoNovoRomaneioDetalhe>(
        *editor_, [](const desk::Pesquisa&) { return db::Value(); });
    form_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    QTabWidget* abas = form_->abas();
    const int aba = abas->indexOf(form_->certificado());
    ASSERT_TRUE(abas->isTabVisible(aba));
    EXPECT_EQ(abas->tabText(aba), QStringLiteral("Ce&rtificado Sanitário Nacional"));
    EXPECT_TRUE(campo("CARREGAMENTO")->isVisible());
    abas->setCurrentIndex(aba);
    AbaCertificadoSanitario* c = form_->certificado();
    QTableWidget* grade = c->grade();
    EXPECT_FALSE(c->B_Modifica()->isEnabled());
    // Returns the saved certificates joined by commas. With no rows the aggregate is null, which
    // reads as an empty string.
    auto gravados = [&] {
        return conn()
            .scalar(
                "select string_agg(certificado_sanitario_nacional, ',' order by 1) from"
                " quira_ven.romaneio_certificado where sequencial_romaneio = :k",
                {{"k", seq_}})
            .toString();
    };

    // Nothing to delete yet.
    c->B_Exclui()->trigger();
    ASSERT_EQ(interaction_.shown.size(), 1u);
    EXPECT_EQ(interaction_.shown.front().text,
              QStringLiteral("Não existe nenhum registro para ser excluído!"));
    EXPECT_EQ(interaction_.shown.front().caption, QStringLiteral(".:: Advertência ::."));

    // Insert opens a row; the number typed and Enter write it and open the next row.
    grade->setFocus();
    // Insert adds a row and opens an editor in its cell. The focused widget is that editor, not
    // the grid.
    QTest::keyClick(grade, Qt::Key_Insert);
    ASSERT_EQ(grade->rowCount(), 1);
    QWidget* celula = QApplication::focusWidget();
    ASSERT_TRUE(celula && celula != grade);
    QTest::keyClicks(celula, QStringLiteral("CSN-77"));
    QTest::keyClick(celula, Qt::Key_Return);
    // The cell's editor commits on its way out of the key event.
    EXPECT_TRUE(QTest::qWaitFor([&] { return grade->rowCount() == 2; }));
    EXPECT_EQ(gravados(), QStringLiteral("CSN-77"));
    EXPECT_EQ(grade->currentRow(), 1);

    // The blank row is dropped at the save, never written; the save goes on.
    form_->B_Grava()->trigger();
    EXPECT_EQ(grade->rowCount(), 1);
    EXPECT_EQ(gravados(), QStringLiteral("CSN-77"));

    grade->setCurrentCell(0, 0);
    c->B_Exclui()->trigger();
    EXPECT_EQ(grade->rowCount(), 0);
    EXPECT_TRUE(gravados().isEmpty());
}

// Runs the search and, once its dialog is up, `acao` on it.
db::Value pesquisa(db::Connection& conn, const PesquisaSql& p,
                   const std::function<void(QWidget&)>& acao) {
    // abrePesquisaSql blocks in a modal dialog, so a 10 ms timer polls for it. The timer stops
    // before acao runs, so acao runs once. acao checks visibility because an action may already
    // have closed the dialog.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* dialogo = QApplication::activeModalWidget();
        if (dialogo && dialogo->isVisible()) {
            poll.stop();
            acao(*dialogo);
        }
    });
    poll.start(10);
    return abrePesquisaSql(nullptr, conn, p);
}

TEST_F(JanelaFechamento, TheSearchDialogBindsTheWordAndReturnsTheChosenColumn) {
    PesquisaSql p;
    p.sql = QStringLiteral(
        "SELECT razao_social \"Razão Social\", sequencial_transportadora \"Código\" FROM "
        "quira_ven.transportadora");
    // The result column counts from 1: column 2 is "Código", so the first row yields carrier 7.
    p.colunaResultado = 2;
    struct Caso {
        const char* nome;
        bool global5;
        int operador;
        const char* palavra;
        bool clicaOk;
        db::Value esperado;
    };
    // Cases: an empty word with OK returns the first row, and "parad" matches case-insensitively
    // to give 8. Quote and percent characters are taken as plain text, so nothing matches and the
    // result is empty. Cancel returns empty. In the global5 dialog a word that leaves one row
    // chooses it and closes, so no button is clicked.
    const Caso casos[] = {
        {"primeira linha", false, 1, "", true, 7},
        {"contendo, sem caixa", false, 1, "parad", true, 8},
        {"aspas e porcento tomados como texto", false, 1, "' or '1'='1", true, {}},
        {"cancela", false, 1, "", false, {}},
        {"global5: uma só linha escolhe sozinha", true, 1, "transportes p", false, 8},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        p.global5 = c.global5;
        p.operadorPadrao = c.operador;
        const db::Value r = pesquisa(conn(), p, [&](QWidget& d) {
            EXPECT_EQ(d.objectName(), c.global5 ? QStringLiteral("F_PesquisaGlobal5")
                                                : QStringLiteral("F_PesquisaGlobal2"));
            if (*c.palavra) {
                d.findChild<QLineEdit*>(QStringLiteral("Word_Search"))
                    ->setText(QString::fromUtf8(c.palavra));
                d.findChild<QPushButton*>(c.global5 ? QStringLiteral("B_Localiza")
                                                    : QStringLiteral("B_Pesquisa"))
                    ->click();
            }
            // The global5 case closes the dialog on its own, so this click is skipped for it.
            if (d.isVisible())
                d.findChild<QPushButton*>(c.clicaOk ? QStringLiteral("B_OK")
                                                    : QStringLiteral("B_Cancela"))
                    ->click();
        });
        EXPECT_EQ(r.toString(), c.esperado.toString());
    }
}

}  // namespace
