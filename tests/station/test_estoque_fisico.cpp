// "Consulta Estoque Físico" on the offscreen platform over a small stock: the boxes of
// the product in the warehouse on the day, grouped by chamber, address, production date
// and SIF, and the totals of boxes and kilograms.
#include <gtest/gtest.h>

#include <QLabel>

#include "database/connection.h"
#include "planta_estacao.h"
#include "station/estoque_fisico.h"
#include "support/test_database.h"
#include "ui/forms/query_table_model.h"
#include "ui/station/tf_consulta_estoque_fisico.h"

namespace {

TEST(EstoqueFisico, LinhasETotaisDoProdutoNoAlmoxarifado) {
    TestDatabase database(TestDatabase::Template::Schema);
    auto conn = database.connect();
    PlantaEstacao planta(*conn);
    // Address 11 is in chamber QUARENTENA; address 12 in no chamber. Counted: three boxes
    // at 11 made on 01/12, one at 12; not counted: shipped, cancelled, another product,
    // another warehouse, labelled after the day.
    conn->runScript(R"SQL(
update quira_mat.endereco_almoxarifado set descricao = 'RUA A' where id_endereco_almoxarifado = 11;
insert into quira_mat.endereco_almoxarifado (id_endereco_almoxarifado, codigo_almoxarifado, descricao)
values (12, 1, 'RUA B');
insert into quira_mat.almoxarifado (codigo_almoxarifado, descricao, codigo_empresa) values (2, 'OUTRO', 1);
insert into quira_pcp.lote_entrada (numero_caixa, sequencial_produto, codigo_almoxarifado,
       id_endereco_almoxarifado, data_producao, data_etiqueta, codigo_sif, peso, expedido, cancelado)
values ('A1', 1, 1, 11, date '2026-12-01', date '2026-12-01', 2222, 10.5, 0, 0),
       ('A2', 1, 1, 11, date '2026-12-01', date '2026-12-01', 2222, 11.25, 0, 0),
       ('A3', 1, 1, 11, date '2026-12-01', null, 2222, 1000, 0, 0),
       ('B1', 1, 1, 12, date '2026-12-02', date '2026-12-02', 2222, 9, 0, 0),
       ('X1', 1, 1, 11, date '2026-12-01', date '2026-12-01', 2222, 7, 1, 0),
       ('X2', 1, 1, 11, date '2026-12-01', date '2026-12-01', 2222, 7, 0, 1),
       ('X3', 2, 1, 11, date '2026-12-01', date '2026-12-01', 2222, 7, 0, 0),
       ('X4', 1, 2, 11, date '2026-12-01', date '2026-12-01', 2222, 7, 0, 0),
       ('X5', 1, 1, 11, date '2026-12-01', date '2026-12-11', 2222, 7, 0, 0);
)SQL");
    TF_ConsultaEstoqueFisico d(*conn);
    d.dData_Base = QDateTime(QDate(2026, 12, 10), QTime(15, 30));
    d.nAlmoxarifado = 1;
    d.nProduto = 1;
    d.show();
    EXPECT_EQ(d.windowTitle(), "Consulta Estoque Físico");
    forms::QueryTableModel* m = d.Q_EstoqueFisico();
    ASSERT_EQ(m->rowCount(), 2);
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), "Câmara");
    EXPECT_EQ(m->data(m->index(0, 0)).toString(), "QUARENTENA");
    EXPECT_EQ(m->data(m->index(0, 1)).toString(), "RUA A");
    EXPECT_EQ(m->data(m->index(0, 2)).toString(), "01/12/2026");
    EXPECT_EQ(m->data(m->index(0, 4)).toString(), "3");
    EXPECT_EQ(m->data(m->index(0, 5)).toString(), "1.021,750");
    EXPECT_EQ(m->data(m->index(1, 0)).toString(), "NENHUMA");
    EXPECT_EQ(m->data(m->index(1, 1)).toString(), "RUA B");
    EXPECT_EQ(d.texto("DBTextAlmoxarifado")->text(), "1 - CAMARA 1");
    EXPECT_EQ(d.texto("DBTextProduto")->text(), "10101 - PICANHA");
    EXPECT_EQ(d.texto("DBTextDataBase")->text(), "10/12/2026");
    EXPECT_EQ(d.texto("TotalCX")->text(), "4");
    EXPECT_EQ(d.texto("TotalKG")->text(), "1.030,750");
}

TEST(EstoqueFisico, SemProdutoNaoConsulta) {
    TestDatabase database(TestDatabase::Template::Schema);
    auto conn = database.connect();
    PlantaEstacao planta(*conn);
    EXPECT_FALSE(estacao::parametrosEstoqueFisico(*conn, QStringLiteral("0"), 1));
    const auto p = estacao::parametrosEstoqueFisico(*conn, QStringLiteral("10205"), 1);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->nProduto.toInt(), 2);
    EXPECT_TRUE(p->dData_Base.isValid());
}

}  // namespace
