// The reversal quantity dialog on the offscreen platform: the active motives with the
// first one chosen, each refusal of OK keeping it open, Enter as OK, and the batch it
// gives.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QTest>

#include "database/connection.h"
#include "support/scripted_interaction.h"
#include "support/test_database.h"
#include "ui/forms/num_edit.h"
#include "ui/station/tf_expedicao_novo_detalhe_qtde_estorno.h"

namespace {

TEST(QtdeEstorno, RecusasMantemODialogoEOkDaOLote) {
    TestDatabase database(TestDatabase::Template::Schema);
    auto conn = database.connect();
    conn->exec(
        "insert into quira_ven.motivo_estorno_expedicao (id_motivo_estorno_expedicao, descricao,"
        " ativo) values (2, 'INATIVO', 0), (3, 'AVARIA', 1), (5, 'TROCA', 1)");
    ScriptedInteraction caixas;
    TF_ExpedicaoNovoDetalheQtdeEstorno d(*conn, caixas);
    d.totalPermitidoEstorno = 3;
    d.show();
    EXPECT_EQ(d.windowTitle(), "Quantidade para Estorno");
    ASSERT_EQ(d.cmbMotivoEstorno()->count(), 2);
    EXPECT_EQ(d.cmbMotivoEstorno()->currentText(), "AVARIA");

    struct Caso {
        double quantidade;
        int motivo;  // index in the combo, -1 none
        const char* mensagem;
    };
    const Caso casos[] = {
        {4, 0, "A Quantidade Informada Excede a quantidade Total de Etiquetas expedidas!"},
        {0, 0, "A Quantidade Informada deve ser maior que zero!"},
        {2, -1, "Motivo do estorno não informado!"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem);
        caixas.shown.clear();
        d.edtQuantidadeEstorno()->setValue(c.quantidade);
        d.cmbMotivoEstorno()->setCurrentIndex(c.motivo);
        d.SpeedButton2()->trigger();
        ASSERT_EQ(caixas.shown.size(), 1u);
        EXPECT_EQ(caixas.shown[0].text, c.mensagem);
        EXPECT_EQ(caixas.shown[0].icon, app::Interaction::Icon::Information);
        EXPECT_TRUE(d.isVisible());
    }

    // Enter in the quantity is OK: exactly the labels shipped, the second motive.
    caixas.shown.clear();
    d.edtQuantidadeEstorno()->setValue(3);
    d.cmbMotivoEstorno()->setCurrentIndex(1);
    d.edtQuantidadeEstorno()->setFocus();
    QTest::keyClick(d.edtQuantidadeEstorno(), Qt::Key_Return);
    EXPECT_TRUE(caixas.shown.empty());
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.quantidadeEstorno().quantidade, 3);
    EXPECT_EQ(d.quantidadeEstorno().motivo.toInt(), 5);
}

}  // namespace
