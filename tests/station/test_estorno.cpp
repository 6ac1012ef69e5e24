// Taking shipped boxes back against the real database: each refusal and a normal
// reversal over one plant, what the reversal undoes of the registration (rows, item
// figures, stock entry, shelf slot, quarters, a composed lot), the parts of a capote,
// a failure inside the reversal leaving everything as it was, a box shipped again after
// its reversal, lots without label, and two stations taking back the same boxes.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "database/connection.h"
#include "database/errors.h"
#include "planta_estacao.h"
#include "station/estorno_caixa.h"
#include "station/registro_caixa.h"
#include "support/test_database.h"

using namespace estacao;
using Tipo = ResultadoEstorno::Tipo;

namespace {

// Fixture for the reversal tests. Each test gets its own database built from the Schema template,
// a connection to it and the plant on that connection. Motive 3 is inserted because every request
// from pedido() names motive 3, and the reversal row records it.
class EstornoCaixa : public ::testing::Test {
protected:
    void SetUp() override {
        database_ = std::make_unique<TestDatabase>(TestDatabase::Template::Schema);
        conn_ = database_->connect();
        planta_ = std::make_unique<PlantaEstacao>(*conn_);
        // Motive 3 must exist before any reversal runs, since the reversal row stores
        // id_motivo_estorno_expedicao 3.
        conn().exec(
            "insert into quira_ven.motivo_estorno_expedicao (id_motivo_estorno_expedicao,"
            " descricao) values (3, 'AVARIA')");
    }

    db::Connection& conn() { return *conn_; }

    // Creates the box through the plant, then takes the highest lot id for that number. Called
    // before the box is registered, that is the stock row just created, not a shipping row that a
    // later registration may add under the same number.
    db::Value lote(const QString& numero, int produto = 1, double peso = 20) {
        planta_->caixa(numero, produto, peso);
        return conn().scalar(
            "select max(id_lote_entrada) from quira_pcp.lote_entrada where numero_caixa = :n",
            {{"n", numero}});
    }

    // Registers parts (box number, lot, product) against an item as one registration.
    ResultadoRegistro registra(int item, std::vector<ParteRegistro> partes,
                               db::Connection* c = nullptr) {
        // The registration is keyed by the first part's box number. The decide callback returns
        // the same fixed decision whatever figures the item has, so no registration here waits for
        // an answer.
        PedidoRegistro p;
        p.sequencialItemPedido = item;
        p.partes = std::move(partes);
        p.idLote = p.partes.front().numeroCaixa;
        p.nomeTerminal = QStringLiteral("DOCA-1");
        p.decide = [](const FigurasItem&) {
            return std::optional<DecisaoRegistro>(DecisaoRegistro{true, false, {}});
        };
        // A null connection means the fixture's own. The EXPECT prints the refusal text, so a
        // refused setup registration shows why it failed.
        const ResultadoRegistro r = RegistraCaixa(c ? *c : conn(), p);
        EXPECT_EQ(r.tipo, ResultadoRegistro::Tipo::Gravado)
            << r.recusa.mensagem().mensagem.toStdString();
        return r;
    }
    ResultadoRegistro registraCaixa(int item, const QString& numero, const db::Value& id) {
        // One part with weight 20 * kMil, the same figure that milesimosDe gives for the weight 20
        // of lote(), as checked against the reversal row's peso below.
        return registra(item, {{numero, id, 20 * kMil, {}}});
    }

    // Defaults to order 1000, manifest 100, user SUPERVISOR and motive 3. Tests override the order
    // (1001 for the box moved to item 5003) or clear it for lots without label.
    PedidoEstorno pedido(const QString& numero, int pedido = 1000) {
        PedidoEstorno p;
        p.numeroCaixa = numero;
        p.sequencialPedido = pedido;
        p.sequencialRomaneio = 100;
        p.usuarioEstorno = QStringLiteral("SUPERVISOR");
        p.motivo = 3;
        return p;
    }

    // Counts the lot rows with origem 'E' for a box number, which the registration adds at
    // shipping and a reversal must remove.
    std::int64_t lotesDeExpedicao(const QString& numero) {
        return planta_->conta(
            "select count(*) from quira_pcp.lote_entrada where numero_caixa = :n and origem = 'E'",
            {{"n", numero}});
    }

    // Members are destroyed in reverse order: the plant first, then the connection it refers to,
    // then the database.
    std::unique_ptr<TestDatabase> database_;
    std::unique_ptr<db::Connection> conn_;
    std::unique_ptr<PlantaEstacao> planta_;
};

TEST_F(EstornoCaixa, CadaRecusaENadaMudaEOEstornoNormal) {
    struct Caso {
        const char* nome;
        const char* preparo;
        bool importadas;  // the desk uses warehouse files and no file is imported
        Tipo tipo;
        QString mensagem;
        int tamanho;
        bool comoRotulo;
    };
    // Each refusal has its own message, size and label flag. The last case shows the same request
    // reversing once nothing blocks it.
    const Caso casos[] = {
        {"pedido faturado",
         "update quira_ven.pedido set situacao = 'F' where sequencial_pedido = 1000", false,
         Tipo::Recusado, "Pedido Faturado. Impossível estornar !", 28, false},
        {"caixas do arquivo de remessa",
         "update quira_ven.item_pedido_lote set importado = 1 where sequencial_item_pedido = 5002",
         true, Tipo::Recusado,
         "Não foi possivel estornar a caixa: %1. Pois existem caixas expedidas pelo arquivo de "
         "remessa armazenagem. Utilize a opção importação de caixas !",
         18, true},
        {"caixa de outro pedido",
         "update quira_ven.item_pedido_lote set sequencial_item_pedido = 5003"
         " where sequencial_item_pedido = 5001",
         false, Tipo::Recusado, "Este produto não foi expedido !", 28, false},
        {"prateleira tomada por outra caixa",
         "update quira_pcp.item_prateleira set id_lote_entrada = 999", false, Tipo::Recusado,
         "A caixa deve ser Reprocessada antes de voltar ao estoque !", 18, false},
        {"estorno normal", "select 1", true, Tipo::Estornado, {}, 0, false},
    };
    // A box of item 5002 that came from a warehouse file, in the same order.
    registraCaixa(5002, "0000200001", lote("0000200001", 2));
    // Gives each case its own box: the first is 0000100101, the fifth 0000100105.
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Undoes the previous case's preparation so it cannot leak into this one: an invoiced
        // order, an imported flag, the shelf slot, and that case's registration. The registration
        // of item 5002 is kept so the import check always has a row to look at.
        conn().exec("update quira_ven.pedido set situacao = 'A'");
        conn().exec("update quira_ven.item_pedido_lote set importado = 0");
        conn().exec("delete from quira_pcp.item_prateleira");
        conn().exec("delete from quira_ven.item_pedido_lote where sequencial_item_pedido <> 5002");
        const QString numero = QStringLiteral("00001001%1").arg(++n, 2, 10, QLatin1Char('0'));
        const db::Value id = lote(numero);
        // Slot 77 holds this lot before shipping. The registration empties it, as the failure test
        // shows, and a normal reversal puts the lot back.
        conn().exec(
            "insert into quira_pcp.item_prateleira (id_item_prateleira, id_lote_entrada) values "
            "(77, :i)",
            {{"i", id}});
        const ResultadoRegistro registro = registraCaixa(5001, numero, id);
        // Runs after the registration, so each condition is met only at reversal time. The normal
        // case runs "select 1", which changes nothing.
        conn().exec(c.preparo);

        PedidoEstorno p = pedido(numero);
        p.parametros.verificaCaixasImportadas = c.importadas;
        const std::uint64_t antes = conn().roundTrips();
        const ResultadoEstorno r = EstornaCaixa(conn(), p);
        // Neither a refusal nor a reversal may leave a transaction open on the caller's
        // connection.
        EXPECT_FALSE(conn().inTransaction());
        EXPECT_EQ(r.tipo, c.tipo);
        if (c.tipo == Tipo::Recusado) {
            // The message's %1 becomes the box number. In the second case, for example, it reads
            // "...caixa: 0000100102. Pois...".
            EXPECT_EQ(r.recusa, ResultadoPasso::recusa(QString(c.mensagem).replace("%1", numero),
                                                       c.tamanho, c.comoRotulo));
            // A refusal changes nothing: one registration, one shipping row, the lot still
            // shipped, and no reversal row.
            EXPECT_EQ(planta_->registrosDaCaixa(numero), 1);
            EXPECT_EQ(lotesDeExpedicao(numero), 1);
            EXPECT_EQ(planta_->expedidoLote(id), 1);
            EXPECT_EQ(planta_->conta("select count(*) from quira_ven.item_pedido_lote_estorno"), 0);
            continue;
        }
        // The locking read, then the reversal with COMMIT.
        EXPECT_EQ(conn().roundTrips() - antes, 2u);
        EXPECT_EQ(planta_->registrosDaCaixa(numero), 0);
        EXPECT_EQ(lotesDeExpedicao(numero), 0);
        EXPECT_EQ(planta_->expedidoLote(id), 0);
        EXPECT_EQ(milesimosDe(conn().scalar("select id_lote_entrada from quira_pcp.item_prateleira"
                                            " where id_item_prateleira = 77")),
                  milesimosDe(id));
        const db::Result estorno = conn().exec("select * from quira_ven.item_pedido_lote_estorno");
        ASSERT_EQ(estorno.rowCount(), 1);
        // The reversal row reuses the registration's id both as its own key and as
        // id_item_pedido_lote.
        EXPECT_EQ(milesimosDe(estorno.first("id_item_pedido_lote_estorno")),
                  milesimosDe(registro.ids[0]));
        EXPECT_EQ(milesimosDe(estorno.first("id_item_pedido_lote")), milesimosDe(registro.ids[0]));
        EXPECT_EQ(estorno.first("sequencial_item_pedido").toInt(), 5001);
        EXPECT_EQ(estorno.first("usuario").toString(), "SUPERVISOR");
        EXPECT_EQ(estorno.first("numero_caixa").toString(), numero);
        EXPECT_EQ(milesimosDe(estorno.first("peso")), 20 * kMil);
        EXPECT_EQ(estorno.first("quantidade").toInt(), 1);  // the box's own quantity
        EXPECT_EQ(estorno.first("id_motivo_estorno_expedicao").toInt(), 3);
        EXPECT_FALSE(estorno.first("data").isNull());
        // The item reopened and recomputed, and its log row.
        EXPECT_EQ(r.sequencialItemPedido.toInt(), 5001);
        EXPECT_FALSE(r.figuras.expedido);
        EXPECT_EQ(r.figuras.pesado, 0);
        EXPECT_EQ(r.pesoEstornado, 20 * kMil);
        EXPECT_EQ(r.etiquetasEstornadas, 1);
        // Packs both columns into one number: expedido 1 with quantity 1 would read 11, and only 0
        // with 0 reads 0.
        EXPECT_EQ(
            planta_->conta("select expedido * 10 + quantidade_expedido from quira_ven.item_pedido"
                           " where sequencial_item_pedido = 5001"),
            0);
        const db::Result log = conn().exec("select * from quira_ven.item_pedido_log");
        ASSERT_EQ(log.rowCount(), 1);
        // The log names the product code 10101 and the order number 21000, not sequencial_pedido
        // 1000.
        EXPECT_EQ(log.first("descricao").toString(),
                  "(ESTORNO) - PRODUTO : 10101 - PEDIDO : 21000 - NUMERO CAIXA : " + numero);
        EXPECT_EQ(log.first("username").toString(),
                  conn().scalar("select session_user").toString());
        EXPECT_EQ(log.first("liberacao").toInt(), 0);
    }
}

// Checks that a failure inside the reversal rolls back every write made before it.
TEST_F(EstornoCaixa, FalhaDentroDoEstornoDeixaTudoComoEstava) {
    const db::Value id = lote("0000100201");
    conn().exec(
        "insert into quira_pcp.item_prateleira (id_item_prateleira, id_lote_entrada) values (78, "
        ":i)",
        {{"i", id}});
    const ResultadoRegistro registro = registraCaixa(5001, "0000100201", id);
    // Marks the item shipped so that keeping this flag after the failure proves the item was not
    // rewritten.
    conn().exec(
        "update quira_ven.item_pedido set expedido = 1 where sequencial_item_pedido = 5001");
    // A reversal row with the registration's id already there: the reversal fails
    // half-way, after it has written the shelf, the stock and the quarters.
    conn().exec(
        "insert into quira_ven.item_pedido_lote_estorno (id_item_pedido_lote_estorno)"
        " values (:i)",
        {{"i", registro.ids[0]}});
    // The unique violation reaches the caller as an exception, not as a refused result.
    EXPECT_THROW(EstornaCaixa(conn(), pedido("0000100201")), db::UniqueViolation);
    EXPECT_FALSE(conn().inTransaction());
    EXPECT_EQ(planta_->registrosDaCaixa("0000100201"), 1);
    EXPECT_EQ(lotesDeExpedicao("0000100201"), 1);
    EXPECT_EQ(planta_->expedidoLote(id), 1);
    // The slot is empty again, as the registration left it, so the shelf write was undone too.
    EXPECT_TRUE(conn()
                    .scalar("select id_lote_entrada from quira_pcp.item_prateleira"
                            " where id_item_prateleira = 78")
                    .isNull());
    EXPECT_EQ(
        planta_->conta("select expedido from quira_ven.item_pedido where sequencial_item_pedido = "
                       "5001"),
        1);
    EXPECT_EQ(planta_->conta("select count(*) from quira_ven.item_pedido_log"), 0);
}

// Ships, reverses and ships the same lot again twice on item 5001, then once on item 5003.
TEST_F(EstornoCaixa, ExpedeEstornaExpedeDeNovoUmRegistro) {
    const db::Value id = lote("0000100301");
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        registraCaixa(5001, "0000100301", id);
        EXPECT_EQ(planta_->registrosDaCaixa("0000100301"), 1);
        EXPECT_EQ(lotesDeExpedicao("0000100301"), 1);
        EXPECT_EQ(EstornaCaixa(conn(), pedido("0000100301")).tipo, Tipo::Estornado);
        EXPECT_EQ(planta_->registrosDaCaixa("0000100301"), 0);
    }
    registraCaixa(5003, "0000100301", id);
    EXPECT_EQ(planta_->registrosDaCaixa("0000100301"), 1);
    EXPECT_EQ(lotesDeExpedicao("0000100301"), 1);
    // One reversal row per round. Each reversal removed its registration, so the third
    // registration is the only one left.
    EXPECT_EQ(planta_->conta("select count(*) from quira_ven.item_pedido_lote_estorno"), 2);
    // Reversed in the wrong order: not shipped there.
    EXPECT_EQ(EstornaCaixa(conn(), pedido("0000100301")).recusa.mensagem().mensagem,
              "Este produto não foi expedido !");
    EXPECT_EQ(EstornaCaixa(conn(), pedido("0000100301", 1001)).tipo, Tipo::Estornado);
}

// Reading one part of a capote takes back all three parts registered with it.
TEST_F(EstornoCaixa, PartesDoCapoteVoltamJuntasEOutraCaixaDoPrefixoFica) {
    // A capote whose three parts were found by their own labels, registered together.
    const ResultadoRegistro capote =
        registra(5001, {{"000030000100001", lote("000030000100001", 3), 50 * kMil, 3},
                        {"000030000100002", lote("000030000100002", 4), 30 * kMil, 4},
                        {"000030000100003", lote("000030000100003", 5), 20 * kMil, 5}});
    // Another box of the same item whose number shares the first 15 characters.
    registra(5001, {{"0000300001000019", lote("0000300001000019", 3), 10 * kMil, 3}});

    // Reverses the middle part: three labels come back and 50 + 30 + 20 = 100 in weight.
    const ResultadoEstorno r = EstornaCaixa(conn(), pedido("000030000100002"));
    ASSERT_EQ(r.tipo, Tipo::Estornado);
    EXPECT_EQ(r.etiquetasEstornadas, 3);
    EXPECT_EQ(r.pesoEstornado, 100 * kMil);
    const db::Result estornos = conn().exec(
        "select id_item_pedido_lote, numero_caixa from quira_ven.item_pedido_lote_estorno"
        " order by 1");
    ASSERT_EQ(estornos.rowCount(), 3);
    // The reversal rows, ordered by registration id, match the capote's registration ids one by
    // one.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(milesimosDe(estornos.value(i, 0)),
                  milesimosDe(capote.ids[static_cast<size_t>(i)]));
    // The 16-character box that shares the first 15 characters is left shipped, with its one
    // registration and shipping row. Only one log row is written for the three parts.
    EXPECT_EQ(planta_->registrosDaCaixa("0000300001000019"), 1);
    EXPECT_EQ(planta_->conta("select count(*) from quira_ven.item_pedido_lote"), 1);
    EXPECT_EQ(planta_->conta("select count(*) from quira_pcp.lote_entrada where origem = 'E'"), 1);
    EXPECT_EQ(planta_->conta("select count(*) from quira_ven.item_pedido_log"), 1);
}

TEST_F(EstornoCaixa, LoteCompostoVoltaAoEstoqueEQuartosSaoCarimbados) {
    // Receipt item 61 makes product 1 from product 3. Quarters 1 and 2 are both sides of record
    // 900, and quarters 3 and 4 are side 1 of record 901.
    conn().runScript(R"SQL(
insert into quira_ven.item_recepcao_produto (id_item_recepcao_produto, sequencial_produto,
                                             sequencial_produto_origem)
values (61, 1, 3);
insert into quira_pcp.quarteio (id_quarteio, id_registro_abate, banda, origem)
values (1, 900, 1, 'Q'), (2, 900, 2, 'Q'), (3, 901, 1, 'E'), (4, 901, 1, 'Q');
)SQL");
    // A lot received as a product made of another, cancelled when it was shipped.
    const db::Value id = lote("0000100401");
    // Tags the lot as received from that item, with species PRD and movement type 7, before it is
    // shipped.
    conn().exec(
        "update quira_pcp.lote_entrada set id_item_recepcao_produto = 61,"
        " especie_movimento = 'PRD', tipo_movimento = 7 where id_lote_entrada = :i",
        {{"i", id}});
    registraCaixa(5001, "0000100401", id);
    // Cancelled after shipping, so the reversal must also clear cancelado.
    conn().exec("update quira_pcp.lote_entrada set cancelado = 1 where id_lote_entrada = :i",
                {{"i", id}});
    // The registration's slaughter record (a capote) and the quarter made at shipping.
    conn().exec("update quira_ven.item_pedido_lote set id_registro_abate_capote = 900");
    // Links quarter 3 to the shipping lot row, the only one with origem 'E'.
    conn().exec(
        "update quira_pcp.quarteio set id_lote_entrada = (select id_lote_entrada from"
        " quira_pcp.lote_entrada where origem = 'E') where id_quarteio = 3");

    PedidoEstorno e = pedido("0000100401");
    e.parametros.quarteiaNaExpedicao = true;
    ASSERT_EQ(EstornaCaixa(conn(), e).tipo, Tipo::Estornado);
    // This local name hides the fixture's lote() for the rest of the test.
    const db::Result lote = conn().exec(
        "select cancelado, expedido from quira_pcp.lote_entrada where id_lote_entrada = :i",
        {{"i", id}});
    EXPECT_EQ(lote.first("cancelado").toInt(), 0);
    EXPECT_EQ(lote.first("expedido").toInt(), 0);
    // Exactly one stock movement, an entry of class E that carries the lot's species PRD, its box
    // number and company 1.
    const db::Result movimento = conn().exec("select * from quira_pcp.conta_corrente_lote");
    ASSERT_EQ(movimento.rowCount(), 1);
    EXPECT_EQ(movimento.first("classe_movimento").toString(), "E");
    EXPECT_EQ(milesimosDe(movimento.first("id_lote_entrada")), milesimosDe(id));
    EXPECT_EQ(movimento.first("especie_movimento").toString(), "PRD");
    EXPECT_EQ(movimento.first("numero_caixa").toString(), "0000100401");
    EXPECT_EQ(movimento.first("codigo_empresa").toInt(), 1);
    // The capote's slaughter record (both sides), then the quarter made at shipping and
    // its side; the other record's other quarters stay.
    EXPECT_EQ(
        planta_->conta("select count(*) from quira_pcp.quarteio where data_estorno is not null"
                       " and usuario_estorno is not null"),
        4);
}

TEST_F(EstornoCaixa, LoteSemEtiquetaPeloIdDoManifesto) {
    // Product 2 is set to move without labels. Registrations 41 (item 5002, quantity 3) and 42
    // (item 5001) are inserted directly, with no box in stock.
    conn().runScript(R"SQL(
update quira_ven.produto set forma_movimentacao = 'S', movimentacao_producao = 'A'
 where sequencial_produto = 2;
insert into quira_ven.item_pedido_lote (id_item_pedido_lote, sequencial_item_pedido, id_lote,
                                        numero_caixa, peso, quantidade)
values (41, 5002, '730001', '730001', 55.5, 3), (42, 5001, '730002', '730002', 20, 1);
)SQL");
    // Empty box number and null order, so the lookup goes only by the lot id and the manifest. The
    // result reports item 5002 and order number 21000.
    PedidoEstorno p = pedido({});
    p.sequencialPedido = db::Value();
    p.idLoteSemEtiqueta = QStringLiteral("730001");
    const ResultadoEstorno r = EstornaCaixa(conn(), p);
    ASSERT_EQ(r.tipo, Tipo::Estornado);
    EXPECT_EQ(r.sequencialItemPedido.toInt(), 5002);
    EXPECT_EQ(r.numeroPedido, "21000");
    // The reversal row keeps the registration's quantity 3, not 1.
    EXPECT_EQ(planta_->conta("select quantidade from quira_ven.item_pedido_lote_estorno"), 3);
    EXPECT_EQ(conn().scalar("select descricao from quira_ven.item_pedido_log").toString(),
              "(ESTORNO) - PRODUTO : 10205 - PEDIDO : 21000 - NUMERO CAIXA : 730001");

    // A product shipped with labels, an id not registered, another manifest: not found.
    for (const char* idLote : {"730002", "730009"}) {
        p.idLoteSemEtiqueta = QString::fromLatin1(idLote);
        EXPECT_EQ(EstornaCaixa(conn(), p).tipo, Tipo::NaoEncontrado);
    }
    conn().exec(
        "insert into quira_ven.item_pedido_lote (id_item_pedido_lote, sequencial_item_pedido,"
        " id_lote, numero_caixa) values (43, 5002, '730003', '730003')");
    // Registration 43 exists on item 5002, but manifest 101 is not the request's, so it is not
    // found.
    p.idLoteSemEtiqueta = QStringLiteral("730003");
    p.sequencialRomaneio = 101;
    EXPECT_EQ(EstornaCaixa(conn(), p).tipo, Tipo::NaoEncontrado);
    // The order invoiced refuses it like a label.
    p.sequencialRomaneio = 100;
    conn().exec("update quira_ven.pedido set situacao = 'F' where sequencial_pedido = 1000");
    EXPECT_EQ(EstornaCaixa(conn(), p).recusa.mensagem().mensagem,
              "Pedido Faturado. Impossível estornar !");
    EXPECT_EQ(
        planta_->conta("select count(*) from quira_ven.item_pedido_lote where id_lote = '730003'"),
        1);
}

// Two stations take back the same 40 boxes at once while a third ships them again:
// every box is reversed as often as it was shipped, never twice for one registration.
TEST_F(EstornoCaixa, DuasEstacoesEstornamAsMesmasCaixas) {
    constexpr int kCaixas = 40;
    // Raises the item's quantity far above the at most 80 registrations this test makes: 40 at the
    // start plus 40 re-shipped.
    conn().exec(
        "update quira_ven.item_pedido set quantidade = 1000, quantidade_original = 1000"
        " where sequencial_item_pedido = 5001");
    std::vector<std::pair<QString, db::Value>> caixas;
    for (int i = 1; i <= kCaixas; ++i) {
        // Box numbers are 00004 followed by five digits: box 7 is 0000400007.
        const QString numero = QStringLiteral("00004%1").arg(i, 5, 10, QLatin1Char('0'));
        caixas.emplace_back(numero, lote(numero));
        registraCaixa(5001, numero, caixas.back().second);
    }
    std::atomic<int> estornadas{0}, recusadas{0}, reexpedidas{0}, excecoes{0};
    // Each station uses its own connection and goes over every box twice, so a box re-shipped
    // after the first pass can be taken back in the second. Any exception is counted, because one
    // escaping a thread's function would end the whole process.
    auto estorna = [&] {
        try {
            auto c = database_->connect();
            for (int volta = 0; volta < 2; ++volta) {
                for (const auto& [numero, id] : caixas) {
                    const ResultadoEstorno r = EstornaCaixa(*c, pedido(numero));
                    // Results that are neither a reversal nor a refusal, such as not found, are
                    // counted in neither total.
                    if (r.estornou())
                        ++estornadas;
                    else if (r.tipo == Tipo::Recusado)
                        ++recusadas;
                }
            }
        } catch (...) {
            ++excecoes;
        }
    };
    std::thread a(estorna), b(estorna);
    // The third station registers each box once more on item 5001 while the other two reverse.
    std::thread expede([&] {
        try {
            auto c = database_->connect();
            for (const auto& [numero, id] : caixas) {
                PedidoRegistro p;
                p.sequencialItemPedido = 5001;
                p.partes = {{numero, id, 20 * kMil, {}}};
                p.idLote = numero;
                p.decide = [](const FigurasItem&) {
                    return std::optional<DecisaoRegistro>(DecisaoRegistro{true, false, {}});
                };
                if (RegistraCaixa(*c, p).registrou()) ++reexpedidas;
            }
        } catch (...) {
            ++excecoes;
        }
    });
    a.join();
    b.join();
    expede.join();
    EXPECT_EQ(excecoes.load(), 0);
    const std::int64_t restantes =
        planta_->conta("select count(*) from quira_ven.item_pedido_lote");
    // Every registration ends either reversed or still present: 40 + re-shipped = reversed +
    // remaining. For example, 15 re-shipped and 5 remaining means 50 reversals.
    EXPECT_EQ(estornadas.load(), kCaixas + reexpedidas.load() - restantes);
    // One reversal row per reversal counted, so no registration was taken back twice.
    EXPECT_EQ(planta_->conta("select count(*) from quira_ven.item_pedido_lote_estorno"),
              estornadas.load());
    // What is registered is shipped in stock, and nothing else.
    EXPECT_EQ(planta_->conta("select count(*) from quira_pcp.lote_entrada where origem = 'E'"),
              restantes);
    EXPECT_EQ(planta_->conta("select count(*) from quira_pcp.lote_entrada where origem is null and"
                             " expedido = 1"),
              restantes);
    EXPECT_EQ(planta_->conta("select quantidade_expedido from quira_ven.item_pedido"
                             " where sequencial_item_pedido = 5001"),
              restantes);
}

}  // namespace
