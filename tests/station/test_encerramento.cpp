// Acting on the order at the station, against the database: the manual closing of an
// item (login, right, refusals, tolerance of the order's container, the two log rows in
// the closing's transaction), the release to invoicing and the stoppage with its motive.
#include <gtest/gtest.h>

#include "database/connection.h"
#include "planta_estacao.h"
#include "station/encerramento_item.h"
#include "station/paralisacao.h"
#include "station/registro_leitura.h"
#include "station/registro_paralisacao.h"
#include "support/test_database.h"

using namespace estacao;
using Tipo = ResultadoEncerramento::Tipo;

namespace {

class EncerramentoItem : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test starts from a fresh database built from the schema template. The members are
        // declared in the order database, connection, plant, so they are destroyed in reverse: the
        // plant, which borrows the connection, goes first, and the connection goes before the
        // database it came from.
        database_ = std::make_unique<TestDatabase>(TestDatabase::Template::Schema);
        conn_ = database_->connect();
        planta_ = std::make_unique<PlantaEstacao>(*conn_);
        // Item 5001 ships by weight here: 100 kg ordered, 96 kg registered.
        conn().runScript(R"SQL(
update quira_ven.item_pedido set tipo_unidade_medida = 'P', quantidade = 100
 where sequencial_item_pedido = 5001;
insert into quira_ven.item_pedido_lote (id_item_pedido_lote, sequencial_item_pedido, numero_caixa, peso)
values (1, 5001, '0000100001', 50), (2, 5001, '0000100002', 46);
insert into quira_ven.parametro_exportacao (codigo_empresa, tipo_tolerancia_expedicao,
                                            peso_tolerancia_expedicao)
values (1, 'P', 5);
)SQL");
    }

    db::Connection& conn() { return *conn_; }
    // Attaches container 8 to order 1000 with one product row whose flag is desativar: 0 keeps the
    // weight tolerance check, 1 switches it off. The ids are fixed, so each test calls this once.
    void container(int desativar) {
        conn().exec(
            "insert into quira_ven.container (id_container, sequencial_pedido) values (8, 1000)");
        conn().exec(
            "insert into quira_ven.container_produto (id_container_produto, id_container,"
            " desativar_tolerancia_expedicao) values (81, 8, :d)",
            {{"d", desativar}});
    }

    std::unique_ptr<TestDatabase> database_;
    std::unique_ptr<db::Connection> conn_;
    std::unique_ptr<PlantaEstacao> planta_;
    OperadorRoteirizado operador_;
};

// Fixture order 1000 also has a reception row of type 'X' that points at it. Closing item 5001
// should set that row's triangular flag, along with the item's own shipped flag and weight.
TEST_F(EncerramentoItem, FechaComDoisLogsNaMesmaTransacaoEMarcaATriangular) {
    conn().exec(
        "insert into quira_ven.recepcao_produto (id_recepcao_produto, tipo_recepcao,"
        " sequencial_pedido_export_local) values (71, 'X', 1000)");
    // With the 'P' parameter and a tolerance of 5 kg, the band is 100 ± 5, and the boxes hold 50 +
    // 46 = 96 kg.
    container(0);  // 96 kg inside 95..105
    // The round-trip count taken here brackets only the closing call, so the checks below that use
    // the connection do not count.
    const std::uint64_t antes = conn().roundTrips();
    const ResultadoEncerramento r = EncerraItemManual(conn(), 5001, "SUPERVISOR");
    ASSERT_EQ(r.tipo, Tipo::Encerrado) << r.mensagem.toStdString();
    // The locking read, then the closing and its logs with COMMIT.
    EXPECT_EQ(conn().roundTrips() - antes, 2u);
    EXPECT_FALSE(conn().inTransaction());
    EXPECT_TRUE(r.figuras.expedido);
    EXPECT_EQ(planta_->expedidoItem(5001), 1);
    EXPECT_EQ(planta_->conta("select quantidade_peso from quira_ven.item_pedido"
                             " where sequencial_item_pedido = 5001"),
              96);
    EXPECT_EQ(planta_->conta("select expedido_triangular from quira_ven.recepcao_produto"), 1);
    const db::Result log = conn().exec(
        "select username, descricao, liberacao from quira_ven.item_pedido_log"
        " order by id_item_pedido_log");
    // The two log rows differ only in their user. The first carries the name that authorised the
    // closing; the second carries the database session user.
    ASSERT_EQ(log.rowCount(), 2);
    EXPECT_EQ(log.value(0, "username").toString(), "SUPERVISOR");
    EXPECT_EQ(log.value(1, "username").toString(), conn().scalar("select session_user").toString());
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(log.value(i, "descricao").toString(),
                  "(ENCERRAMENTO) - PRODUTO : 10101 - PEDIDO : 21000");
        EXPECT_EQ(log.value(i, "liberacao").toInt(), 0);
    }
}

// Each case first restores a state that would close: the order open, modo_embarque 'L', 96 kg, and
// kg tolerance. It then breaks exactly one condition. The login always grants the right, so the
// refusal has to come from the item checks.
TEST_F(EncerramentoItem, CadaRecusaDeixaOItemAbertoESemLog) {
    struct Caso {
        const char* nome;
        const char* preparo;
        QString mensagem;
    };
    const Caso casos[] = {
        {"pedido faturado", "update quira_ven.pedido set situacao = 'F'",
         "O pedido selecionado já se encontra faturado, por favor verifique!"},
        {"sem leitor", "update quira_ven.item_pedido set modo_embarque = 'M'",
         "A Forma de Expedição do item selecionado está setado como \"Sem Leitor\", por favor "
         "verifique!"},
        {"abaixo da tolerancia em kg",
         "update quira_ven.item_pedido_lote set peso = 44.999 where id_item_pedido_lote = 2",
         "A quantidade Expedida está fora da margem de tolerância aceitável(95,000 a 105,000), "
         "por favor verifique!"},
        {"abaixo da tolerancia em %",
         "update quira_ven.parametro_exportacao set tipo_tolerancia_expedicao = '%',"
         " percent_tolerancia_expedicao = 3",
         "A quantidade Expedida está fora da margem de tolerância aceitável(97,000 a 103,000), "
         "por favor verifique!"},
    };
    container(0);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        conn().runScript(R"SQL(
update quira_ven.pedido set situacao = 'A';
update quira_ven.item_pedido set modo_embarque = 'L';
update quira_ven.item_pedido_lote set peso = 46 where id_item_pedido_lote = 2;
update quira_ven.parametro_exportacao set tipo_tolerancia_expedicao = 'P';
)SQL");
        conn().exec(c.preparo);
        // The message list is cleared for each case, so exactly one warning must come from that
        // case alone.
        operador_.caixas.shown.clear();
        const ResultadoEncerramento r = B_EncerraClick(conn(), operador_, 5001, [] {
            return LoginLiberacao{true, "SUPERVISOR", true};
        });
        EXPECT_EQ(r.tipo, Tipo::Recusado);
        ASSERT_EQ(operador_.caixas.shown.size(), 1u);
        EXPECT_EQ(operador_.caixas.shown[0].text, c.mensagem);
        EXPECT_EQ(operador_.caixas.shown[0].caption, ".:: Advertência ::.");
        EXPECT_EQ(planta_->expedidoItem(5001), 0);
        // A refusal writes no log row and leaves no transaction open behind it.
        EXPECT_EQ(planta_->conta("select count(*) from quira_ven.item_pedido_log"), 0);
        EXPECT_FALSE(conn().inTransaction());
    }
    // Without a container the weight is not checked; a container may switch it off.
    conn().exec("update quira_ven.container_produto set desativar_tolerancia_expedicao = 1");
    EXPECT_EQ(EncerraItemManual(conn(), 5001, "SUPERVISOR").tipo, Tipo::Encerrado);
    // Once the product rows are deleted, item 5002 closes with no weight check at all.
    conn().exec("delete from quira_ven.container_produto");
    EXPECT_EQ(EncerraItemManual(conn(), 5002, "SUPERVISOR").tipo, Tipo::Encerrado);
}

TEST_F(EncerramentoItem, LoginCanceladoESemPermissao) {
    // A default LoginLiberacao counts as a cancelled login. It yields Cancelado and shows no
    // message box.
    const ResultadoEncerramento cancelado =
        B_EncerraClick(conn(), operador_, 5001, [] { return LoginLiberacao{}; });
    EXPECT_EQ(cancelado.tipo, Tipo::Cancelado);
    EXPECT_TRUE(operador_.caixas.shown.empty());
    // A login that is accepted but lacks the right yields a single warning, and the item stays
    // open.
    const ResultadoEncerramento semPermissao = B_EncerraClick(conn(), operador_, 5001, [] {
        return LoginLiberacao{true, "OPERADOR", false};
    });
    EXPECT_EQ(semPermissao.tipo, Tipo::SemPermissao);
    ASSERT_EQ(operador_.caixas.shown.size(), 1u);
    EXPECT_EQ(operador_.caixas.shown[0].text,
              "Usuário não tem permissão para executar essa operação!");
    EXPECT_EQ(planta_->expedidoItem(5001), 0);
}

TEST_F(EncerramentoItem, LiberaFaturamentoRecalculaDosItens) {
    // The order's flag is forced to 1 first. The call recomputes it from the items and resets it
    // to 0, because item 5002 is still open.
    conn().exec("update quira_ven.pedido set expedido = 1 where sequencial_pedido = 1000");
    EXPECT_FALSE(LiberaFaturamento(conn(), 1000));  // item 5002 is still open
    EXPECT_EQ(
        planta_->conta("select expedido from quira_ven.pedido where sequencial_pedido = 1000"), 0);
    // Once all of order 1000's items are marked as shipped, the release succeeds and sets the
    // flag. Order 1001 is untouched, so the recalculation is limited to the order it is given.
    conn().exec("update quira_ven.item_pedido set expedido = 1 where sequencial_pedido = 1000");
    EXPECT_TRUE(LiberaFaturamento(conn(), 1000));
    EXPECT_EQ(
        planta_->conta("select expedido from quira_ven.pedido where sequencial_pedido = 1000"), 1);
    EXPECT_EQ(
        planta_->conta("select expedido from quira_ven.pedido where sequencial_pedido = 1001"), 0);
}

TEST_F(EncerramentoItem, ParalisacaoExigeMotivoEAcabaNaProximaLeitura) {
    conn().exec(
        "insert into quira_pcp.motivo_paralisacao (id_motivo_paralisacao, descricao_motivo)"
        " values (4, 'FALTA DE CAMINHAO')");
    // For an existing order, loading returns its romaneio, the order number, the session user and
    // a valid date. An unknown order such as 999 returns nothing.
    const std::optional<DadosParalisacao> dados = CarregaParalisacao(conn(), 1000);
    ASSERT_TRUE(dados);
    EXPECT_EQ(dados->romaneio.toInt(), 100);
    EXPECT_EQ(dados->pedido.toInt(), 1000);
    EXPECT_EQ(dados->usuario, conn().scalar("select session_user").toString());
    EXPECT_TRUE(dados->data.isValid());
    EXPECT_FALSE(CarregaParalisacao(conn(), 999));
    EXPECT_EQ(DescricaoMotivoParalisacao(conn(), 4), "FALTA DE CAMINHAO");
    // An unregistered reason yields an empty description rather than a failure.
    EXPECT_EQ(DescricaoMotivoParalisacao(conn(), 5), "");

    // A zero and a null reason both count as not informed, while an id with no reason row counts
    // as not registered. All three return a message and write no stoppage row.
    EXPECT_EQ(GravaParalisacao(conn(), 1000, 0), QString(kMotivoParalisacaoNaoInformado));
    EXPECT_EQ(GravaParalisacao(conn(), 1000, db::Value()), QString(kMotivoParalisacaoNaoInformado));
    EXPECT_EQ(GravaParalisacao(conn(), 1000, 5), QString(kMotivoParalisacaoNaoCadastrado));
    EXPECT_EQ(planta_->conta("select count(*) from quira_pcp.paralisacao"), 0);

    // On success no message comes back. The row is stamped with the server's statement time and
    // the session user, data_final stays null so the stoppage remains open, and no transaction is
    // left open.
    EXPECT_EQ(GravaParalisacao(conn(), 1000, 4), std::nullopt);
    const db::Result p = conn().exec(
        "select *, data_inicial <= statement_timestamp()::timestamp as pelo_servidor"
        " from quira_pcp.paralisacao");
    ASSERT_EQ(p.rowCount(), 1);
    EXPECT_EQ(p.first("id_motivo_paralisacao").toInt(), 4);
    EXPECT_EQ(p.first("sequencial_romaneio").toInt(), 100);
    EXPECT_EQ(p.first("usuario").toString(), conn().scalar("select session_user").toString());
    EXPECT_TRUE(p.first("pelo_servidor").toBool());
    EXPECT_TRUE(p.first("data_final").isNull());
    EXPECT_FALSE(conn().inTransaction());
    // The next reading of a box ends it.
    EXPECT_EQ(encerraParalisacao(conn(), 100), 1);
    EXPECT_FALSE(conn().scalar("select data_final from quira_pcp.paralisacao").isNull());
}

}  // namespace
