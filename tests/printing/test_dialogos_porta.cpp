// The printer port dialogs on the offscreen platform.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>

#include "support/qt_print.h"
#include "support/scripted_interaction.h"
#include "ui/impressao/tf_expedicao_novo_detalhe_impressora.h"
#include "ui/impressao/tf_porta_impressao.h"

namespace {

// The dialog writes each combo change straight back into porta_impressora, but calls the store
// callback only when B_Sair is triggered, and then once, with the final text.
TEST(TF_ExpedicaoNovoDetalheImpressora, ShowsCopiesAndStoresTheDesksPort) {
    QString porta_impressora = "LPT1";
    QStringList gravadas;
    TF_ExpedicaoNovoDetalheImpressora f(porta_impressora, [&](const QString& p) { gravadas << p; });
    f.show();
    EXPECT_EQ(f.windowTitle(), "Impressora");
    QStringList itens;
    for (int i = 0; i < f.ComboBox1()->count(); ++i) itens << f.ComboBox1()->itemText(i);
    // The eight fixed ports come in this order, and the caller's current port "LPT1" is
    // preselected from among them.
    EXPECT_EQ(itens, QStringList({"PRN", "TSPRN", "LPT1", "LPT2", "LPT3", "COM1", "COM2", "COM3"}));
    EXPECT_EQ(f.ComboBox1()->currentText(), "LPT1");

    // The combo accepts text outside its eight items, such as a socket address. The edit alone
    // changes the caller's string without storing anything.
    f.ComboBox1()->setCurrentText("socket://10.0.0.9:9100");
    EXPECT_EQ(porta_impressora, "socket://10.0.0.9:9100");
    EXPECT_TRUE(gravadas.isEmpty());
    f.B_Sair()->trigger();
    EXPECT_EQ(gravadas, QStringList({"socket://10.0.0.9:9100"}));
}

// OK with an empty choice is refused through the operator's message box: the dialog stays open and
// nothing is stored. Once a port is chosen, OK stores it and hides the dialog.
TEST(TF_PortaImpressao, OkNeedsAPortAndStoresIt) {
    ScriptedInteraction operador;
    QStringList gravadas;
    TF_PortaImpressao f(
        operador, [] { return QString(); }, [&](const QString& p) { gravadas << p; });
    f.show();
    EXPECT_EQ(f.windowTitle(), "Porta Impressão");
    EXPECT_EQ(f.b_OK()->text(), "&OK");
    // GENERIC is the third item (index 2). The stored port loader returns an empty string, so
    // nothing starts out selected.
    EXPECT_EQ(f.ComboBox1()->findText("GENERIC"), 2);
    EXPECT_EQ(f.ComboBox1()->currentText(), "");

    f.b_OK()->trigger();
    EXPECT_EQ(operador.texts(), QStringList({"A porta de impressão não foi selecionada!"}));
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(gravadas.isEmpty());

    f.ComboBox1()->setCurrentText("GENERIC");
    f.b_OK()->trigger();
    EXPECT_EQ(gravadas, QStringList({"GENERIC"}));
    EXPECT_FALSE(f.isVisible());
}

// The initial choice comes from the loader lambda. The store callback can be empty here because OK
// is never triggered.
TEST(TF_PortaImpressao, ShowsTheStoredPort) {
    ScriptedInteraction operador;
    TF_PortaImpressao f(operador, [] { return QString("COM2"); }, {});
    f.show();
    EXPECT_EQ(f.ComboBox1()->currentText(), "COM2");
}

}  // namespace
