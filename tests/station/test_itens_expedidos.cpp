// "Detalhes Itens Expedidos" on the offscreen platform: the item's registered boxes newest
// first with their product, a received box in blue, the totals and what is left of the
// item in the other unit; "Expedidos": the manifest's boxes per volume kind.
#include <gtest/gtest.h>

#include <QBrush>
#include <QLabel>
#include <QTableView>

#include "database/connection.h"
#include "planta_estacao.h"
#include "station/itens_expedidos.h"
#include "support/test_database.h"
#include "ui/forms/query_table_model.h"
#include "ui/station/tf_expedicao_novo_detalhe_itens.h"
#include "ui/station/tf_expedidos.h"

namespace {

TEST(ItensExpedidos, RestanteNaOutraUnidade) {
    using estacao::RestanteItem;
    // By weight: 30 kg left at 8 kg a box is 3.75 boxes (shown "4"); no average yet: the
    // weight itself. In units: 3 boxes left at 8 kg are 24 kg.
    EXPECT_EQ(estacao::restanteItem(false, 30, 8), (RestanteItem{3.75, 30}));
    EXPECT_EQ(estacao::restanteItem(false, 30, 0), (RestanteItem{30, 30}));
    EXPECT_EQ(estacao::restanteItem(true, 3, 8), (RestanteItem{3, 24}));
}

TEST(ItensExpedidos, CaixasDoItemETotais) {
    TestDatabase database(TestDatabase::Template::Schema);
    auto conn = database.connect();
    PlantaEstacao planta(*conn);
    conn->runScript(R"SQL(
insert into quira_ven.item_pedido_lote (id_item_pedido_lote, sequencial_item_pedido, id_lote,
                                        numero_caixa, peso, quantidade, data_producao,
                                        sequencial_produto, id_item_recepcao_produto)
values (11, 5001, '0000100001', '0000100001', 7.5, 1, date '2026-12-01', null, null),
       (12, 5001, '0000100002', '0000100002', 8.5, 1, date '2026-12-02', 2, 61),
       (13, 5002, '0000200001', '0000200001', 20, 1, null, null, null);
)SQL");
    TF_ExpedicaoNovoDetalheItens d(*conn);
    d.abre(5001, QStringLiteral("10101 - PICANHA"), 30, false);
    EXPECT_EQ(d.windowTitle(), "Detalhes Itens Expedidos");
    forms::QueryTableModel* m = d.Q_Item_Pedido_Lote();
    ASSERT_EQ(m->rowCount(), 2);
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), "Qtde");
    // Newest first; an ordinary box shows the item's product, a substitute its own.
    EXPECT_EQ(m->value(0, QStringLiteral("NUMERO_CAIXA")).toString(), "0000100002");
    EXPECT_EQ(m->value(0, QStringLiteral("CODIGO_PRODUTO")).toString(), "10205");
    EXPECT_EQ(m->value(1, QStringLiteral("CODIGO_PRODUTO")).toString(), "10101");
    EXPECT_EQ(m->data(m->index(0, 0), Qt::ForegroundRole).value<QBrush>().color(), Qt::blue);
    EXPECT_FALSE(m->data(m->index(1, 0), Qt::ForegroundRole).isValid());
    EXPECT_EQ(d.texto("DBTextProduto")->text(), "10101 - PICANHA");
    EXPECT_EQ(d.texto("DBTextQuantidadeTotal")->text(), "2");
    EXPECT_EQ(d.texto("DBTextPesoTotal")->text(), "16,000");
    EXPECT_EQ(d.texto("DBTextPesoMedio")->text(), "8,000");
    EXPECT_EQ(d.texto("L_Peso_Restante")->text(), "30,000");
    EXPECT_EQ(d.texto("L_Quantidade_Restante")->text(), "4");
}

TEST(ItensExpedidos, VolumesDoRomaneio) {
    TestDatabase database(TestDatabase::Template::Schema);
    auto conn = database.connect();
    PlantaEstacao planta(*conn);
    conn->runScript(R"SQL(
update quira_ven.produto set especie_volume = 'CX' where sequencial_produto = 1;
update quira_ven.produto set especie_volume = 'PC' where sequencial_produto = 2;
insert into quira_ven.item_pedido_lote (id_item_pedido_lote, sequencial_item_pedido, numero_caixa)
values (11, 5001, 'A'), (12, 5001, 'B'), (13, 5003, 'C'), (14, 5002, 'D');
)SQL");
    TF_Expedidos d(*conn);
    d.vSequencialRomaneio = 100;
    d.show();
    forms::QueryTableModel* m = d.Q_Expedido();
    ASSERT_EQ(m->rowCount(), 2);
    EXPECT_EQ(m->value(0, QStringLiteral("ESPECIE_VOLUME")).toString(), "CX");
    EXPECT_EQ(m->value(0, QStringLiteral("QUANTIDADE")).toInt(), 3);
    EXPECT_EQ(m->value(1, QStringLiteral("QUANTIDADE")).toInt(), 1);
    EXPECT_EQ(d.DBTextTotal()->text(), "4");
}

}  // namespace
