// The station window on the offscreen platform, opened the way the desk opens it, for
// a manifest of the demo plant: a label typed into the label edit selects its item.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include "database/session.h"
#include "janela_estacao.h"
#include "operador_roteirizado.h"
#include "support/erros_gravados.h"
#include "support/scripted_interaction.h"
#include "support/test_database.h"
#include "ui/desk/tf_expedicao_novo.h"
#include "ui/station/tf_expedicao_novo_detalhe.h"

namespace {

class JanelaEstacao : public JanelaEstacaoTeste {
protected:
    void SetUp() override {
        database_ = std::make_unique<TestDatabase>(TestDatabase::Template::Demo);
        conecta();
        // The truck's open weighing linked to the manifest, as opening it does.
        session_->main().exec(
            "update quira_ven.romaneio set id_pesagem = 1001 where sequencial_romaneio = 5012");
    }
    TF_ExpedicaoNovoDetalhe& abre(double romaneio) { return abreNaMesa(romaneio); }
};

TEST_F(JanelaEstacao, EtiquetaDigitadaSelecionaOItem) {
    TF_ExpedicaoNovoDetalhe& e = abre(5012);
    EXPECT_EQ(e.windowTitle(), "Detalhes da Expedição");
    ASSERT_EQ(e.DBGrid2()->model()->rowCount(), 2);
    ASSERT_EQ(e.DBGrid1()->model()->rowCount(), 2);
    EXPECT_EQ(produtoDoItem(e), "10205");

    QLineEdit* edit = e.EditCodBarra();
    ASSERT_TRUE(edit->isVisible());
    ASSERT_TRUE(edit->isEnabled());
    edit->setFocus();
    QTest::keyClicks(edit, "0000100001");
    QTest::keyClick(edit, Qt::Key_Return);

    EXPECT_TRUE(operador_.mensagens.empty()) << operador_.textos().join("|").toStdString();
    EXPECT_EQ(produtoDoItem(e), "10101");
    EXPECT_EQ(e.estacao().leitura().numeroCaixa, "0000100001");
    EXPECT_TRUE(edit->text().isEmpty());
    EXPECT_FALSE(session_->main().inTransaction());
    // The box was registered: "Etiqueta Expedida" shows, for a while.
    QWidget* expedida = e.findChild<QWidget*>("pnlEtiquetaExpedida");
    ASSERT_NE(expedida, nullptr);
    EXPECT_TRUE(expedida->isVisible());
    auto* timer = e.findChild<QTimer*>("TimerEtiquetaLida");
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());

    // A box of a product in no item of the order: the panel goes with the first key,
    // the message comes, and the grid stays; the panel does not come back.
    QTest::keyClicks(edit, "0000900001");
    EXPECT_FALSE(expedida->isVisible());
    QTest::keyClick(edit, Qt::Key_Return);
    ASSERT_EQ(operador_.mensagens.size(), 1u);
    EXPECT_EQ(operador_.ultima().texto,
              "O produto 10999 - CUPIM BOVINO RESFRIADO não Pertence a este Pedido");
    EXPECT_EQ(produtoDoItem(e), "10101");
    EXPECT_FALSE(expedida->isVisible());

    // The label reading was logged for the order.
    auto outra = database_->connect();
    EXPECT_EQ(outra->scalar("select count(*) from quira.log_leitura_etiqueta where chave = '70001'")
                  .toInt(),
              2);
}

// The demo labels listed in db/demo/150_station.sql, as a newcomer types them, one
// after the other: each reading leaves the field empty for the next, and a refusal's
// status bar describes the box refused, never the one read before it.
TEST_F(JanelaEstacao, EtiquetasDaDemonstracao) {
    TF_ExpedicaoNovoDetalhe& e = abre(5012);
    struct Caso {
        const char* etiqueta;
        int pedido;            // order made current first (0: keep)
        const char* mensagem;  // start of the message; empty: none
        const char* produto;   // item selected afterwards
        const char* barra;     // the message's box code
    };
    const Caso casos[] = {
        {"000020000101002210261210", 0, "", "10205", ""},
        {"0000100001", 0, "", "10101", ""},
        {"0000150001", 0, "Esta etiqueta não pode ser expedida, pois não atingiu o tempo", "10101",
         "0000150001"},
        {"0000100901", 0, "Esta etiqueta não pode ser expedida, pois está endereçada", "10101",
         "0000100901"},
        {"0000900001", 0, "O produto 10999 - CUPIM BOVINO RESFRIADO não Pertence", "10101",
         "0000900001"},
        {"0000100998", 0, "Peso do produto deve ser maior que zero !", "10101", "0000100998"},
        {"789123456789577018450226121000000001", 1, "", "30001", ""},
        {"789123456789577018450226121000000099", 0, "Caixa Estornada no dia ", "30001",
         "789123456789577018450226121000000099"},
    };
    QStringList barras;
    operador_.aoMostrar = [&] { barras << e.estacao().barrasMensagem().codigo; };
    QLineEdit* edit = e.EditCodBarra();
    edit->setFocus();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.etiqueta);
        if (c.pedido) {
            e.DBGrid2()->setCurrentIndex(e.DBGrid2()->model()->index(c.pedido, 0));
            edit->setFocus();
        }
        operador_.mensagens.clear();
        barras.clear();
        QTest::keyClicks(edit, c.etiqueta);
        QTest::keyClick(edit, Qt::Key_Return);
        if (*c.mensagem) {
            EXPECT_TRUE(operador_.ultima().texto.startsWith(QString::fromUtf8(c.mensagem)))
                << operador_.ultima().texto.toStdString();
            EXPECT_EQ(barras,
                      QStringList{QStringLiteral(" Código : ") + QString::fromUtf8(c.barra)});
        } else {
            EXPECT_TRUE(operador_.mensagens.empty()) << operador_.textos().join("|").toStdString();
        }
        EXPECT_EQ(produtoDoItem(e), c.produto);
        EXPECT_TRUE(edit->text().isEmpty()) << edit->text().toStdString();
        EXPECT_FALSE(session_->main().inTransaction());
    }
}

// A label that reaches the field while a refusal's message is up is dropped whole when
// the reading ends: the next scan is read alone.
TEST_F(JanelaEstacao, EtiquetaDuranteAMensagemNaoSeJuntaAProxima) {
    TF_ExpedicaoNovoDetalhe& e = abre(5012);
    QLineEdit* edit = e.EditCodBarra();
    edit->setFocus();
    operador_.aoMostrar = [&] { QTest::keyClicks(edit, "00001"); };
    QTest::keyClicks(edit, "0000900001");
    QTest::keyClick(edit, Qt::Key_Return);
    ASSERT_EQ(operador_.mensagens.size(), 1u);
    EXPECT_TRUE(edit->text().isEmpty()) << edit->text().toStdString();

    operador_.aoMostrar = nullptr;
    operador_.mensagens.clear();
    QTest::keyClicks(edit, "0000100001");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_TRUE(operador_.mensagens.empty()) << operador_.textos().join("|").toStdString();
    EXPECT_EQ(e.estacao().leitura().numeroCaixa, "0000100001");
    EXPECT_EQ(produtoDoItem(e), "10101");
}

// What an operator cannot read on the station's screen: a caption or readout narrower
// than its text, two controls of the top panel over each other, a tool bar button in
// the overflow, a grid whose columns leave the grid's width unused.
QStringList ilegiveis(TF_ExpedicaoNovoDetalhe& e) {
    QStringList r;
    QWidget* painel = e.findChild<QWidget*>("Panel2");
    QList<QWidget*> visiveis;
    for (QWidget* w : painel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!w->isVisible() || w->objectName().startsWith("Bevel")) continue;
        visiveis << w;
        if (!painel->rect().contains(w->geometry())) r << w->objectName() + " fora do painel";
    }
    for (QWidget* w : painel->findChildren<QWidget*>()) {
        if (!w->isVisible()) continue;
        const bool texto = qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w);
        // A check box's hint has room around its indicator; its text needs a line.
        const int altura = qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)
                               ? w->fontMetrics().height()
                               : w->sizeHint().height();
        if (texto && (w->sizeHint().width() > w->width() || altura > w->height()))
            r << QStringLiteral("%1 corta o texto (%2x%3 em %4x%5)")
                     .arg(w->objectName())
                     .arg(w->sizeHint().width())
                     .arg(w->sizeHint().height())
                     .arg(w->width())
                     .arg(w->height());
    }
    for (int i = 0; i < visiveis.size(); ++i)
        for (int j = i + 1; j < visiveis.size(); ++j)
            if (visiveis[i]->geometry().intersects(visiveis[j]->geometry()))
                r << visiveis[i]->objectName() + " sobre " + visiveis[j]->objectName();
    QToolBar* barra = e.findChild<QToolBar*>("ToolBar1");
    for (QAction* a : barra->actions()) {
        QWidget* botao = barra->widgetForAction(a);
        if (a->isVisible() && !a->isSeparator() && (!botao || !botao->isVisible()))
            r << a->iconText() + " escondido na barra";
    }
    for (QTableView* grade : {e.DBGrid1(), e.DBGrid2()}) {
        const int usado = grade->horizontalHeader()->length();
        if (usado < grade->viewport()->width())
            r << QStringLiteral("%1 usa %2 de %3")
                     .arg(grade->objectName())
                     .arg(usado)
                     .arg(grade->viewport()->width());
    }
    return r;
}

TEST_F(JanelaEstacao, LegivelNasTelasDasDocas) {
    // A station with the weighing panel, and a reader-only one ("L").
    for (const char* tipo : {"C", "L"}) {
        SCOPED_TRACE(tipo);
        session_->main().exec(std::string("update quira_ven.parametros set tipo_expedicao = '") +
                              tipo + "'");
        TF_ExpedicaoNovoDetalhe& e = abre(5012);
        EXPECT_TRUE(e.windowState() & Qt::WindowMaximized);
        EXPECT_EQ(e.findChild<QWidget*>("Panel2")->height(), *tipo == 'L' ? 92 : 153);
        for (const QSize tela : {QSize(1280, 800), QSize(1366, 768)}) {
            SCOPED_TRACE(tela.width());
            e.setWindowState(Qt::WindowNoState);
            e.resize(tela);
            QApplication::processEvents();
            const QStringList problemas = ilegiveis(e);
            EXPECT_TRUE(problemas.isEmpty()) << problemas.join("\n").toStdString();
        }
        // No production date before a box gives one.
        EXPECT_TRUE(e.findChild<QDateEdit*>("AdrockDateTimeEdit1")->text().trimmed().isEmpty());
    }
}

// Closing the station with a reading left open after the server dropped the connection:
// the error goes to the error form, and the window closes all the same.
TEST_F(JanelaEstacao, FecharSemServidorRelataOErroEFecha) {
    TF_ExpedicaoNovoDetalhe& e = abre(5012);
    e.estacao().abreTransacaoPesagem();
    const db::Value pid = session_->main().scalar("select pg_backend_pid()");
    database_->connect()->exec("select pg_terminate_backend(:pid::int)", {{"pid", pid}});
    ErrosGravados erros;
    e.close();
    EXPECT_FALSE(e.isVisible());
    EXPECT_EQ(erros.erros.size(), 1);
}

TEST_F(JanelaEstacao, BarraEMenuDaEstacao) {
    TF_ExpedicaoNovoDetalhe& e = abre(5013);
    QStringList barra;
    for (QAction* a : e.findChild<QToolBar*>("ToolBar1")->actions())
        if (!a->isSeparator()) barra << a->iconText();
    EXPECT_EQ(barra, (QStringList{"&Sair", "&Detalhes", "&Informações", "I&mpressora",
                                  "Estoque &Físico", "&Manual", "&Encerra Item", "E&stornar",
                                  "Pallet's / Ganchos", "E&tiqueta Cliente", "&Balança", "&Leitor",
                                  "&Paralização", "&Última Etiqueta"}));
    QStringList menu;
    for (QAction* a : e.findChild<QMenu*>("PopupMenu3")->actions())
        menu << (a->isSeparator() ? QStringLiteral("-") : a->text());
    while (!menu.isEmpty() && menu.last() == "-") menu.removeLast();
    EXPECT_EQ(e.findChild<QMenu*>("PopupMenu3")->actions().first(), e.B_Sair());
    EXPECT_TRUE(menu.join(",").contains(
        "Impressora,-,Estoque Físico,Manual,Encerra Item,Estornar,Pallet's / Ganchos,-"))
        << menu.join(",").toStdString();
    EXPECT_FALSE(e.findChild<QCheckBox*>("cbImprimeEtqAut")->isVisible());
    EXPECT_TRUE(e.findChild<QCheckBox*>("cbLeituraDePallets")->isVisible());
}

TEST_F(JanelaEstacao, SemPermissaoODigitadoSomeECopiarColarSaoBloqueados) {
    session_->main().exec(
        "update quira_rh.funcionario set codbar_manual_expedicao = 0 where username = 'EXPEDICAO'");
    TF_ExpedicaoNovoDetalhe& e = abre(5012);
    EXPECT_FALSE(e.estacao().PermiteCodBarManual);
    // The edit is disabled for an operator who may not type labels.
    EXPECT_FALSE(e.EditCodBarra()->isEnabled());
    auto* timer = e.findChild<QTimer*>("TimerLeitorUSB");
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->interval(), TF_ExpedicaoNovoDetalhe::kTempoLeitorUSB);

    // Were the edit enabled, what is typed by hand vanishes; a paste is refused.
    QLineEdit* edit = e.EditCodBarra();
    edit->setEnabled(true);
    edit->setFocus();
    QTest::keyClicks(edit, "00001");
    EXPECT_EQ(edit->text(), "00001");
    EXPECT_TRUE(QTest::qWaitFor([&] { return edit->text().isEmpty(); },
                                TF_ExpedicaoNovoDetalhe::kTempoLeitorUSB + 5000));

    QApplication::clipboard()->setText("0000100001");
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(edit->text().isEmpty());
    EXPECT_TRUE(QApplication::clipboard()->text().isEmpty());
    EXPECT_EQ(operador_.ultima().texto, "Atenção! Usuário sem permissão para Expedição Manual!!");
    EXPECT_EQ(operador_.ultima().tamanho, 18);
}

}  // namespace

// The logic names the window's controls by their component names: every name it sets,
// after the start-up and after readings in both outcomes, is a control of the window, so
// a control renamed in the form (or misspelt in the logic) is caught here and not on a
// dock.
TEST_F(JanelaEstacao, TodoControleDaLogicaExisteNaJanela) {
    TF_ExpedicaoNovoDetalhe& e = abre(5012);
    QLineEdit* edit = e.EditCodBarra();
    for (const char* etiqueta : {"0000100001", "0000900001", "12345"}) {
        edit->setFocus();
        QTest::keyClicks(edit, etiqueta);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    const auto& controles = e.estacao().controles().todos();
    ASSERT_FALSE(controles.isEmpty());
    QStringList ausentes;
    for (auto it = controles.cbegin(); it != controles.cend(); ++it)
        if (!e.findChild<QObject*>(it.key())) ausentes << it.key();
    ausentes.sort();
    EXPECT_TRUE(ausentes.isEmpty()) << ausentes.join(", ").toStdString();
}
