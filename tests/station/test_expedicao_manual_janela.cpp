// The manual shipping dialog on the offscreen platform, opened by the station window's
// "&Manual" over manifest 5015 of the demo plant: a whole label typed into "Código
// Barra" ships its box, the dialog stays for the next one, and the third-party flag of
// the box's product line goes with that reading only.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "contagens_planta.h"
#include "database/session.h"
#include "janela_estacao.h"
#include "operador_roteirizado.h"
#include "support/scripted_interaction.h"
#include "support/test_database.h"
#include "ui/desk/tf_expedicao_novo.h"
#include "ui/station/tf_expedicao_manual.h"
#include "ui/station/tf_expedicao_novo_detalhe.h"

namespace {

class ExpedicaoManualJanela : public JanelaEstacaoTeste {
protected:
    void SetUp() override {
        database_ = std::make_unique<TestDatabase>(TestDatabase::Template::Demo);
        conecta();
    }

    TF_ExpedicaoNovoDetalhe& abre(double romaneio) { return abreNaMesa(romaneio); }

    std::int64_t caixasExpedidas(const char* caixa) {
        return ContagensPlanta(session_->main()).registrosDaCaixa(QString::fromLatin1(caixa));
    }
};

TEST_F(ExpedicaoManualJanela, EtiquetaDigitadaExpedeACaixaEODialogoEsperaAProxima) {
    // PICANHA's line holds products of other firms: its boxes may be shipped by hand on
    // the day they were produced.
    session_->main().exec(
        "update quira_ven.linha set produto_terceiro = 1 where sequencial_linha ="
        " (select sequencial_linha from quira_ven.produto where codigo_produto = '10101')");
    TF_ExpedicaoNovoDetalhe& e = abre(5015);
    estacao::EstacaoExpedicao& logica = e.estacao();

    bool viuDialogo = false;
    QTimer::singleShot(0, [&] {
        auto* dialogo = qobject_cast<TF_ExpedicaoManual*>(QApplication::activeModalWidget());
        ASSERT_NE(dialogo, nullptr);
        viuDialogo = true;
        QApplication::setActiveWindow(dialogo);
        ASSERT_EQ(QApplication::activeWindow(), dialogo);
        EXPECT_EQ(dialogo->windowTitle(), "Expedição Manual");
        EXPECT_FALSE(dialogo->btnCaixa()->isVisible());
        EXPECT_FALSE(dialogo->rgOrigemProduto()->isVisible());
        EXPECT_TRUE(dialogo->edCodBar()->isVisible());
        EXPECT_TRUE(logica.ExpedicaoManual);

        // A whole label in "Código Barra": leaving the field fills the box's data.
        dialogo->edCodBar()->setFocus();
        QTest::keyClicks(dialogo->edCodBar(), "0000100081");
        dialogo->edNumeroCaixa()->setFocus();
        EXPECT_EQ(dialogo->edNumeroCaixa()->text(), "0000100081");
        EXPECT_EQ(dialogo->edCodigoProduto()->text(), "00010101");

        dialogo->B_OK()->trigger();
        EXPECT_TRUE(logica.leitura().gravou) << operador_.textos().join("|").toStdString();
        EXPECT_TRUE(logica.leitura().produtoTerceiro);
        EXPECT_EQ(caixasExpedidas("0000100081"), 1);
        // Still open, empty for the next box.
        EXPECT_TRUE(dialogo->isVisible());
        EXPECT_TRUE(dialogo->edNumeroCaixa()->text().isEmpty());
        EXPECT_TRUE(dialogo->edCodBar()->text().isEmpty());

        // A box number of a box not in production, confirmed with Insert.
        dialogo->edNumeroCaixa()->setFocus();
        QTest::keyClicks(dialogo->edNumeroCaixa(), "99999");
        QTest::keyClick(dialogo->edNumeroCaixa(), Qt::Key_Insert);
        EXPECT_EQ(operador_.ultima().texto, "Etiqueta não encontrada na produção!");
        EXPECT_EQ(caixasExpedidas("00099999"), 0);

        dialogo->B_Cancela()->trigger();
    });
    e.acao("B_Manual")->trigger();
    ASSERT_TRUE(viuDialogo);
    EXPECT_FALSE(logica.ExpedicaoManual);

    // The next box read in the label edit is an ordinary reading again.
    operador_.mensagens.clear();
    QLineEdit* edit = e.EditCodBarra();
    edit->setFocus();
    QTest::keyClicks(edit, "0000100082");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_TRUE(logica.leitura().gravou) << operador_.textos().join("|").toStdString();
    EXPECT_FALSE(logica.leitura().produtoTerceiro);
    EXPECT_EQ(caixasExpedidas("0000100082"), 1);
}

}  // namespace
