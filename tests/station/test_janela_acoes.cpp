// The station window's buttons that open its satellite dialogs and release an order to
// invoicing, on the offscreen platform over the demo plant (manifest 5012, order 21001
// current): each opens its dialog for the station's manifest or order, and what the
// dialog saves reaches the database.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <functional>

#include "database/session.h"
#include "janela_estacao.h"
#include "operador_roteirizado.h"
#include "support/scripted_interaction.h"
#include "support/test_database.h"
#include "ui/desk/tf_expedicao_novo.h"
#include "ui/forms/num_edit.h"
#include "ui/station/tf_expedicao_novo_detalhe.h"
#include "ui/station/tf_expedicao_novo_detalhe_qtde_pallet_gancho.h"
#include "ui/station/tf_expedicao_paralisacao.h"
#include "ui/station/tf_expedidos.h"

namespace {

class AcoesJanela : public JanelaEstacaoTeste {
protected:
    void SetUp() override {
        database_ = std::make_unique<TestDatabase>(TestDatabase::Template::Demo);
        conecta();
        conn().exec(
            "update quira_ven.romaneio set id_pesagem = 1001 where sequencial_romaneio = 5012");
    }
    db::Connection& conn() { return session_->main(); }

    TF_ExpedicaoNovoDetalhe& abre() { return abreNaMesa(5012); }

    // Triggers the action and runs `noDialogo` on the modal dialog it opens (closed after
    // unless `noDialogo` closed it). Returns whether a dialog of type D opened.
    template <class D>
    bool abreDialogo(const std::function<void()>& acao, const std::function<void(D&)>& noDialogo) {
        bool aberto = false;
        // Polled: a form may let pending events run while it is built, before it is up.
        QTimer espera;
        QObject::connect(&espera, &QTimer::timeout, [&] {
            auto* d = qobject_cast<D*>(QApplication::activeModalWidget());
            if (!d || !d->isVisible()) return;
            espera.stop();
            aberto = true;
            noDialogo(*d);
            if (d->isVisible()) d->close();
        });
        espera.start(5);
        acao();
        return aberto;
    }
};

TEST_F(AcoesJanela, InformacoesAbreOsExpedidosDoRomaneio) {
    TF_ExpedicaoNovoDetalhe& e = abre();
    EXPECT_TRUE(abreDialogo<TF_Expedidos>([&] { e.acao("B_Informacoes")->trigger(); },
                                          [](TF_Expedidos& d) {
                                              EXPECT_EQ(d.windowTitle(), "Expedidos");
                                              EXPECT_EQ(d.vSequencialRomaneio.toInt(), 5012);
                                          }));
}

// A stoppage without a registered reason is refused and the dialog stays; with one it
// is recorded for the manifest from the server's clock and the dialog closes.
TEST_F(AcoesJanela, ParalisacaoGravaComMotivoCadastrado) {
    TF_ExpedicaoNovoDetalhe& e = abre();
    const db::Value pedido = e.estacao().campoPedido("SEQUENCIAL_PEDIDO");
    const int antes = conn()
                          .scalar(
                              "select count(*) from quira_pcp.paralisacao"
                              " where sequencial_romaneio = 5012")
                          .toInt();
    EXPECT_TRUE(abreDialogo<TF_ExpedicaoParalisacao>(
        [&] { e.acao("B_Paralizacao")->trigger(); },
        [&](TF_ExpedicaoParalisacao& d) {
            EXPECT_EQ(d.windowTitle(), "Paralisação");
            EXPECT_EQ(d.DBText(1)->text(), "5012");
            EXPECT_EQ(d.DBText(2)->text(), pedido.toString());
            EXPECT_EQ(d.DBText(4)->text(), "expedicao");
            EXPECT_FALSE(d.B_Novo()->isVisible());
            d.B_Grava()->trigger();  // no reason
            d.NumEdit1()->setValue(999);
            d.B_Grava()->trigger();  // not registered
            EXPECT_TRUE(d.isVisible());
            d.NumEdit1()->setValue(902);
            d.NumEdit1Exit();
            EXPECT_EQ(d.Label6()->text(), "AGUARDANDO VEICULO");
            d.B_Grava()->trigger();
            EXPECT_FALSE(d.isVisible());
        }));
    EXPECT_EQ(operador_.caixas.texts(), (QStringList{"Motivo da paralisação não informado!",
                                                     "Motivo da paralisação não cadastrado!"}));
    const db::Result r = conn().exec(
        "select count(*) as n, max(usuario) as usuario, bool_and(data_final is null) as aberta,"
        " bool_and(abs(extract(epoch from data_inicial - localtimestamp)) < 60) as agora"
        " from quira_pcp.paralisacao where sequencial_romaneio = 5012"
        " and id_motivo_paralisacao = 902");
    EXPECT_EQ(conn()
                  .scalar("select count(*) from quira_pcp.paralisacao"
                          " where sequencial_romaneio = 5012")
                  .toInt(),
              antes + 1);
    EXPECT_EQ(r.first("N").toInt(), 1);
    EXPECT_EQ(r.first("USUARIO").toString(), "expedicao");
    EXPECT_TRUE(r.first("ABERTA").toBool());
    EXPECT_TRUE(r.first("AGORA").toBool());
}

// Without either permission the operator is told so; with the pallet permission only
// "Qtde Pallet" shows and its count is saved on the manifest.
TEST_F(AcoesJanela, PalletsGanchosPelasPermissoesDoOperador) {
    TF_ExpedicaoNovoDetalhe& e = abre();
    EXPECT_FALSE(abreDialogo<TF_ExpedicaoNovoDetalheQtdePalletGancho>(
        [&] { e.acao("PalletsGanchos1")->trigger(); },
        [](TF_ExpedicaoNovoDetalheQtdePalletGancho&) {}));
    EXPECT_EQ(operador_.caixas.texts(),
              QStringList{"Usuário não tem permissão para executar essa operação!"});
    EXPECT_EQ(operador_.caixas.shown.at(0).caption, ".:: Advertência ::.");

    database_->connect()->exec(
        "update quira_rh.funcionario set permite_inf_qtde_pallet_roman = 1"
        " where username = 'EXPEDICAO'");
    EXPECT_TRUE(abreDialogo<TF_ExpedicaoNovoDetalheQtdePalletGancho>(
        [&] { e.acao("PalletsGanchos1")->trigger(); },
        [](TF_ExpedicaoNovoDetalheQtdePalletGancho& d) {
            EXPECT_EQ(d.windowTitle(), "Detalhes da Expedição - Qtde Pallet's / Ganchos");
            EXPECT_TRUE(d.pnlQtdeGanchos()->isHidden());
            EXPECT_FALSE(d.pnlQtdePallet()->isHidden());
            d.edtQtdePallet()->setText("12");
            emit d.edtQtdePallet()->textEdited("12");
            d.B_Grava()->trigger();
            EXPECT_FALSE(d.isVisible());
        }));
    EXPECT_EQ(conn()
                  .scalar("select quantidade_pallet from quira_ven.romaneio"
                          " where sequencial_romaneio = 5012")
                  .toInt(),
              12);
}

// Invoiced by order, every item of the current order shipped: "Liberar Faturamento"
// marks the order shipped and the station moves to the next order.
TEST_F(AcoesJanela, LiberarFaturamentoMarcaOPedidoEAvanca) {
    database_->connect()->runScript(
        "update quira.config_quira set forma_faturamento = 'P';"
        "update quira_ven.item_pedido set expedido = 1 where sequencial_pedido = 70001;");
    TF_ExpedicaoNovoDetalhe& e = abre();
    ASSERT_EQ(e.estacao().campoPedido("SEQUENCIAL_PEDIDO").toInt(), 70001);
    auto* botao = e.findChild<QPushButton*>("b_liberar_faturamento");
    ASSERT_TRUE(botao->isVisible());
    ASSERT_TRUE(botao->isEnabled());
    botao->click();
    EXPECT_EQ(conn()
                  .scalar("select expedido from quira_ven.pedido where sequencial_pedido = 70001")
                  .toInt(),
              1);
    EXPECT_NE(e.estacao().campoPedido("SEQUENCIAL_PEDIDO").toInt(), 70001);
}

}  // namespace
