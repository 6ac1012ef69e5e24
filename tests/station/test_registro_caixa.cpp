// Registering a box against the real database: what one registration writes and what
// it refuses, all-or-nothing capotes, the stock side, a connection killed in the middle,
// and eight stations racing for the same boxes and the last units of the same items.
#include <gtest/gtest.h>

#include <QDateTime>
#include <algorithm>
#include <atomic>
#include <random>
#include <thread>

#include "database/connection.h"
#include "database/errors.h"
#include "planta_estacao.h"
#include "station/decisao_quantidade.h"
#include "station/leitura_pallet.h"
#include "station/registro_caixa.h"
#include "station/rotinas_item_pedido.h"
#include "support/test_database.h"

using namespace estacao;
using Tipo = ResultadoRegistro::Tipo;

namespace {

// Builds a decide callback that ignores the item's figures read under the lock and always returns
// the same decision, so a test fixes the outcome before calling RegistraCaixa.
std::function<std::optional<DecisaoRegistro>(const FigurasItem&)> fixa(DecisaoRegistro d) {
    return [d](const FigurasItem&) { return std::optional<DecisaoRegistro>(d); };
}

// The simple path's decision for a unit box, as the race's stations answer it: register
// what fits, close what completes, and register nothing past the item's quantity.
std::optional<DecisaoRegistro> decideUnidade(const FigurasItem& f) {
    // Quantities here are in thousandths, as 20 * kMil for a 20 kg box and milesimosDe show, so
    // kMil is the quantity of one unit box.
    const SituacaoSimples s = situacaoSimples(f, false, 0, kMil);
    // Any case other than a plain quantity gets the default decision; the race counts a Gravado
    // result that registered nothing as a refusal.
    if (s.caso != CasoSimples::Quantidade) return DecisaoRegistro{};
    // Only Registra and RegistraEncerra accept the box, and only RegistraEncerra closes the item;
    // every other quantity case, such as a box past the item's quantity, registers nothing.
    switch (s.quantidade) {
        case CasoQuantidade::Registra:
            return DecisaoRegistro{true, false, {}};
        case CasoQuantidade::RegistraEncerra:
            return DecisaoRegistro{true, true, {}};
        default:
            return DecisaoRegistro{};
    }
}

// Each test gets a fresh database from the schema template, one connection to it and a
// PlantaEstacao on that connection, so no test sees another's rows.
class RegistroCaixa : public ::testing::Test {
protected:
    void SetUp() override {
        database_ = std::make_unique<TestDatabase>(TestDatabase::Template::Schema);
        conn_ = database_->connect();
        planta_ = std::make_unique<PlantaEstacao>(*conn_);
    }

    db::Connection& conn() { return *conn_; }

    // Creates a stock box through the plant and returns its lot id; max is taken because one box
    // number can have several lot_entrada rows once a shipping entry for it has been written.
    db::Value lote(const QString& numero, int produto = 1, double peso = 20) {
        planta_->caixa(numero, produto, peso);
        return conn().scalar(
            "select max(id_lote_entrada) from quira_pcp.lote_entrada where numero_caixa = :n",
            {{"n", numero}});
    }

    // A one-part registration of a 20 kg box against the given item; the decision defaults to
    // accept and continue, and any other decision is fixed through fixa.
    PedidoRegistro pedido(int item, const QString& numero, const db::Value& idLote,
                          DecisaoRegistro decisao = {true, false, {}}) {
        PedidoRegistro p;
        p.sequencialItemPedido = item;
        // The part holds the box number, its stock lot id (empty for a label not in stock), its
        // weight in thousandths and an empty fourth field; capote parts put 3, 4 or 5 there.
        p.partes = {{numero, idLote, 20 * kMil, {}}};
        p.idLote = numero;
        p.dataProducao = QDate(2026, 12, 1);
        p.codigoAlmoxarifado = 1;
        p.nomeTerminal = QStringLiteral("DOCA-1");
        p.tara = 800;
        p.decide = fixa(std::move(decisao));
        return p;
    }

    std::unique_ptr<TestDatabase> database_;
    std::unique_ptr<db::Connection> conn_;
    std::unique_ptr<PlantaEstacao> planta_;
};

TEST_F(RegistroCaixa, CaixaEmEstoqueGravaLinhaLoteDeExpedicaoEFigurasDoItem) {
    const db::Value id = lote("0000100001");
    // Round trips are counted only around RegistraCaixa, so the box creation above is not
    // included.
    const std::uint64_t antes = conn().roundTrips();
    const ResultadoRegistro r = RegistraCaixa(conn(), pedido(5001, "0000100001", id));
    // BEGIN with the locking read, the writing with COMMIT.
    EXPECT_EQ(conn().roundTrips() - antes, 2u);
    ASSERT_EQ(r.tipo, Tipo::Gravado) << r.recusa.mensagem().mensagem.toStdString();
    EXPECT_TRUE(r.registrou());
    ASSERT_EQ(r.ids.size(), 1u);
    // Item 5001 asks for 4 units (see the figures read under the lock in the refusal test), so one
    // box gives pesado 1 unit and restante 4 − 1 = 3 units.
    EXPECT_EQ(r.figuras.pesado, kMil);
    EXPECT_EQ(r.figuras.restante, 3 * kMil);
    // What the box adds to the manifest's totals.
    EXPECT_EQ(r.pesoRegistrado, 20 * kMil);
    EXPECT_EQ(r.quantidadeRegistrada, kMil);
    EXPECT_EQ(r.etiquetasRegistradas, 1);
    // The registration commits or rolls back itself; no transaction is left open on the
    // connection.
    EXPECT_FALSE(conn().inTransaction());

    const db::Result linha =
        conn().exec("select * from quira_ven.item_pedido_lote where id_item_pedido_lote = :i",
                    {{"i", r.ids[0]}});
    ASSERT_EQ(linha.rowCount(), 1);
    EXPECT_EQ(linha.first("numero_caixa").toString(), "0000100001");
    EXPECT_EQ(linha.first("id_lote").toString(), "0000100001");
    EXPECT_EQ(milesimosDe(linha.first("id_lote_entrada")), milesimosDe(id));
    EXPECT_EQ(milesimosDe(linha.first("peso")), 20 * kMil);
    EXPECT_EQ(milesimosDe(linha.first("tara")), 800);
    EXPECT_EQ(linha.first("nome_terminal").toString(), "DOCA-1");
    // The part was built with no value in its fourth field, and the line's product stays null.
    EXPECT_TRUE(linha.first("sequencial_produto").isNull());
    EXPECT_FALSE(linha.first("data_movimentacao").isNull());

    // The stock lot is shipped, and the shipping lot entry points back to both.
    EXPECT_EQ(planta_->expedidoLote(id), 1);
    // The shipping lot entry is found through the registration's id, which it stores.
    const db::Result saida = conn().exec(
        "select * from quira_pcp.lote_entrada where id_item_pedido_lote = :i", {{"i", r.ids[0]}});
    ASSERT_EQ(saida.rowCount(), 1);
    EXPECT_EQ(saida.first("origem").toString(), "E");
    EXPECT_EQ(saida.first("expedido").toInt(), 1);
    // id_lote_anterior links the shipping entry back to the stock lot it came from.
    EXPECT_EQ(milesimosDe(saida.first("id_lote_anterior")), milesimosDe(id));
    // The lists read the item's figures from the item row.
    EXPECT_EQ(planta_->conta("select quantidade_expedido from quira_ven.item_pedido"
                             " where sequencial_item_pedido = 5001"),
              1);
}

TEST_F(RegistroCaixa, CaixaJaExpedidaSilenciosaEm10SegundosDepoisComMensagem) {
    const db::Value id = lote("0000100002");
    ASSERT_EQ(RegistraCaixa(conn(), pedido(5001, "0000100002", id)).tipo, Tipo::Gravado);

    // Read again at once, for another item: a double read, refused without a message.
    ResultadoRegistro r = RegistraCaixa(conn(), pedido(5003, "0000100002", id));
    EXPECT_EQ(r.tipo, Tipo::Recusado);
    EXPECT_TRUE(r.recusa.silenciosa());

    // Backdating every registration's time moves the first shipment out of the window in which a
    // repeated read counts as a double read, so the refusal now names order, manifest and time.
    conn().exec(
        "update quira_ven.item_pedido_lote"
        " set data_movimentacao = timestamp '2026-12-14 09:15:00'");
    r = RegistraCaixa(conn(), pedido(5003, "0000100002", id));
    EXPECT_EQ(r.recusa,
              ResultadoPasso::recusa("Este produto já foi expedido no Pedido: 1000, Romaneio: 100 "
                                     "em: 14/12/2026 09:15:00!",
                                     12));
    EXPECT_EQ(planta_->registrosDoItem(5003), 0);
    // Two rows: the stock box and the shipping entry from the first registration; neither refusal
    // added one.
    EXPECT_EQ(planta_->conta(
                  "select count(*) from quira_pcp.lote_entrada where numero_caixa = '0000100002'"),
              2);
}

TEST_F(RegistroCaixa, CadaDecisaoGravaOQueDizENadaMais) {
    // Only the "nao aceita e encerra" decision carries this log; the table checks it is written
    // exactly when the decision holds it.
    const LogItemPedido encerramento{"(ENCERRAMENTO) - PRODUTO : 10101 - PEDIDO : 21000",
                                     "POSTGRES", false};
    struct Caso {
        const char* nome;
        DecisaoRegistro decisao;
        std::int64_t linhas, itemFechado, logs, loteExpedido;
    };
    const Caso casos[] = {
        {"aceita e continua", {true, false, {}}, 1, 0, 0, 1},
        {"aceita e encerra", {true, true, {}}, 1, 1, 0, 1},
        {"nao aceita e encerra", {false, true, {encerramento}}, 0, 1, 1, 0},
        {"nao aceita e continua", {false, false, {}}, 0, 0, 0, 0},
    };
    // Each case uses a new box number: n = 1 gives "0000100201", n = 2 gives "0000100202", and so
    // on.
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The item is reopened and its logs cleared so each case's closing and log counts are its
        // own.
        conn().exec("update quira_ven.item_pedido set expedido = 0");
        conn().exec("delete from quira_ven.item_pedido_log");
        const QString numero = QStringLiteral("00001002%1").arg(++n, 2, 10, QLatin1Char('0'));
        const db::Value id = lote(numero);
        // Rows are measured as a difference because earlier accepting cases leave their rows on
        // item 5001.
        const std::int64_t antes = planta_->registrosDoItem(5001);
        const ResultadoRegistro r = RegistraCaixa(conn(), pedido(5001, numero, id, c.decisao));
        // Gravado means the locked transaction ran to its end even when the decision refused;
        // registrou() tells whether a row was written.
        ASSERT_EQ(r.tipo, Tipo::Gravado);
        EXPECT_EQ(r.registrou(), c.decisao.aceita);
        EXPECT_EQ(planta_->registrosDoItem(5001) - antes, c.linhas);
        EXPECT_EQ(planta_->conta("select expedido from quira_ven.item_pedido"
                                 " where sequencial_item_pedido = 5001"),
                  c.itemFechado);
        EXPECT_EQ(planta_->conta("select count(*) from quira_ven.item_pedido_log"
                                 " where descricao like '(ENCERRAMENTO)%' and liberacao = 0"),
                  c.logs);
        EXPECT_EQ(planta_->expedidoLote(id), c.loteExpedido);
    }
}

TEST_F(RegistroCaixa, RecusasSobATravaNaoGravamNada) {
    struct Caso {
        const char* nome;
        const char* preparo;
        bool decisaoMuda;
        Tipo tipo;
        QString mensagem;
    };
    const Caso casos[] = {
        {"pedido cancelado",
         "update quira_ven.pedido set situacao = 'C' where sequencial_pedido = 1000", false,
         Tipo::Recusado, "Pedido Cancelado. Impossível expedir !"},
        {"pedido faturado",
         "update quira_ven.pedido set situacao = 'F' where sequencial_pedido = 1000", false,
         Tipo::Recusado, "Pedido Faturado. Impossível expedir !"},
        {"sefaz", "update quira_ven.pedido set situacao_sefaz_expedicao = 'B'", false,
         Tipo::Recusado, "Cliente com Restrição na Sefaz! Não é possível expedir este pedido!"},
        {"lote cancelado", "update quira_pcp.lote_entrada set cancelado = 1", false, Tipo::Recusado,
         "Etiqueta 0000100300 já expedida!"},
        {"decisao mudou", "select 1", true, Tipo::DecisaoMudou, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // All lot rows are deleted so the same box number can be created again each case and the
        // shipped count starts at zero.
        conn().exec("delete from quira_pcp.lote_entrada");
        // The order is put back to an open state with no Sefaz restriction before the case's own
        // preparation changes it.
        conn().exec(
            "update quira_ven.pedido set situacao = 'A', situacao_sefaz_expedicao = null"
            " where sequencial_pedido = 1000");
        const db::Value id = lote("0000100300");
        // "select 1" leaves everything as it is, so the decision-changed case fails only because
        // its decide returns nothing.
        conn().exec(c.preparo);
        PedidoRegistro p = pedido(5001, "0000100300", id);
        // A decide that returns nullopt stands for a decision that no longer holds under the lock;
        // the result is DecisaoMudou with an empty message.
        if (c.decisaoMuda) p.decide = [](const FigurasItem&) { return std::nullopt; };
        const ResultadoRegistro r = RegistraCaixa(conn(), p);
        EXPECT_EQ(r.tipo, c.tipo);
        EXPECT_EQ(r.recusa.mensagem().mensagem, c.mensagem);
        EXPECT_EQ(planta_->registrosDoItem(5001), 0);
        // Even on a refusal the result carries the item's figures read under the lock: 4 units for
        // item 5001.
        EXPECT_EQ(r.figuras.quantidadePedido, 4 * kMil);  // the figures read under the lock
        EXPECT_EQ(planta_->conta("select count(*) from quira_pcp.lote_entrada where expedido = 1"),
                  0);
        EXPECT_FALSE(conn().inTransaction());
    }
}

TEST_F(RegistroCaixa, UltimaUnidadeFechaOItemEOPedidoCompleto) {
    // Reducing item 5003 to one unit makes this single box complete it.
    conn().exec(
        "update quira_ven.item_pedido set quantidade = 1, quantidade_original = 1"
        " where sequencial_item_pedido = 5003");
    const ResultadoRegistro r =
        RegistraCaixa(conn(), pedido(5003, "0000100400", lote("0000100400")));
    ASSERT_EQ(r.tipo, Tipo::Gravado);
    EXPECT_TRUE(r.figuras.expedido);
    EXPECT_EQ(r.figuras.restante, 0);
    EXPECT_TRUE(r.pedidoCompleto);  // order 1001 has that item alone
}

TEST_F(RegistroCaixa, CapoteTudoOuNada) {
    // Three parts of a capote read by one traceability label, none of them in stock.
    PedidoRegistro p = pedido(5001, "R000000000000001", {});
    // All three parts share one label and no stock lot; the first registered row becomes the
    // capote's parent.
    p.partes = {{"R000000000000001", {}, 50 * kMil, 3},
                {"R000000000000001", {}, 30 * kMil, 4},
                {"R000000000000001", {}, 20 * kMil, 5}};
    const ResultadoRegistro r = RegistraCaixa(conn(), p);
    ASSERT_EQ(r.tipo, Tipo::Gravado);
    ASSERT_EQ(r.ids.size(), 3u);
    // The two other parts point to the first row's id, so the parent has 2 children.
    EXPECT_EQ(planta_->conta("select count(*) from quira_ven.item_pedido_lote"
                             " where id_item_pedido_lote_capote = :p",
                             {{"p", r.ids[0]}}),
              2);
    // The parent row's own capote column stays null.
    EXPECT_TRUE(conn()
                    .scalar("select id_item_pedido_lote_capote from quira_ven.item_pedido_lote"
                            " where id_item_pedido_lote = :p",
                            {{"p", r.ids[0]}})
                    .isNull());

    // A capote whose second part is already shipped registers none of its parts.
    const db::Value primeira = lote("0000500001", 3);
    const db::Value segunda = lote("0000500002", 4);
    // Only the second part is marked shipped, so a refusal must also undo the first part's writes.
    conn().exec("update quira_pcp.lote_entrada set expedido = 1 where id_lote_entrada = :i",
                {{"i", segunda}});
    PedidoRegistro q = pedido(5001, "R000000000000002", {});
    q.partes = {{"0000500001", primeira, 50 * kMil, 3}, {"0000500002", segunda, 50 * kMil, 4}};
    const ResultadoRegistro s = RegistraCaixa(conn(), q);
    EXPECT_EQ(s.tipo, Tipo::Recusado);
    EXPECT_EQ(s.recusa.mensagem().mensagem, "Etiqueta 0000500002 já expedida!");
    // The first part's lot stays unshipped and item 5001 still holds just the 3 rows of the first
    // capote.
    EXPECT_EQ(planta_->expedidoLote(primeira), 0);
    EXPECT_EQ(planta_->registrosDoItem(5001), 3);

    // The same label not in stock cannot be shipped twice, not even by the database.
    EXPECT_EQ(RegistraCaixa(conn(), p).tipo, Tipo::Recusado);
    // A direct insert of the same label for another item raises UniqueViolation, so the database
    // refuses a second shipment of a label that has no stock lot.
    EXPECT_THROW(conn().exec("insert into quira_ven.item_pedido_lote (id_item_pedido_lote,"
                             " sequencial_item_pedido, numero_caixa, sequencial_produto)"
                             " values (1, 5003, 'R000000000000001', 3)"),
                 db::UniqueViolation);
}

TEST_F(RegistroCaixa, FigurasDoItemCrescemComoARecontagem) {
    // The registration grows the item's figures by its rows; whatever the product counts
    // (pieces or rows) and with a capote's parts, they equal a full recount.
    for (const int apuracao : {0, 1}) {
        SCOPED_TRACE(apuracao);
        conn().exec(
            "update quira_ven.produto set apuracao_quantidade_expedida = :a"
            " where sequencial_produto = (select sequencial_produto from quira_ven.item_pedido"
            "                              where sequencial_item_pedido = 5001)",
            {{"a", apuracao}});
        // apuracao 0 gives box "0000100100" and capote label "R000000000000090"; 1 gives
        // "0000100101" and "R000000000000091".
        const QString caixa = QStringLiteral("000010010%1").arg(apuracao);
        ASSERT_EQ(RegistraCaixa(conn(), pedido(5001, caixa, lote(caixa))).tipo, Tipo::Gravado);
        PedidoRegistro capote = pedido(5001, QStringLiteral("R00000000000009%1").arg(apuracao), {});
        capote.partes = {{capote.idLote, {}, 50 * kMil, 3}, {capote.idLote, {}, 30 * kMil, 4}};
        ASSERT_EQ(RegistraCaixa(conn(), capote).tipo, Tipo::Gravado);

        const char* figuras =
            "select quantidade_expedido || '/' || quantidade_peso from quira_ven.item_pedido"
            " where sequencial_item_pedido = 5001";
        // Quantity and weight are read as one "quantity/weight" string before the recount, so one
        // comparison covers both columns.
        const std::string crescidas = conn().scalar(figuras).toString().toStdString();
        // The package recount rebuilds the item's figures from its rows; the figures grown by
        // registration must equal it.
        conn().exec("select pkg_item_pedido_lote.atualiza_item_pedido(5001, 1)");
        EXPECT_EQ(crescidas, conn().scalar(figuras).toString().toStdString());
    }
}

TEST_F(RegistroCaixa, PrateleiraPalletETaraNaMesmaTransacao) {
    const db::Value id = lote("0000100500");
    conn().exec(
        "insert into quira_pcp.item_prateleira (id_item_prateleira, id_lote_entrada)"
        " values (77, :i)",
        {{"i", id}});
    // Pallet 9 is set to dismantle automatically, and every lot is placed on it.
    conn().exec("insert into quira_pcp.pallet (id_pallet, desmontar_automatico) values (9, 1)");
    conn().exec("update quira_pcp.lote_entrada set id_pallet = 9");
    PedidoRegistro p = pedido(5001, "0000100500", id);
    p.idPalletDesmontar = 9;
    p.idLoteTara = id;
    p.taraTotal = 1500;
    const ResultadoRegistro r = RegistraCaixa(conn(), p);
    ASSERT_EQ(r.tipo, Tipo::Gravado);
    // The shelf item loses its lot, and the registration row takes the shelf id 77.
    EXPECT_TRUE(conn().scalar("select id_lote_entrada from quira_pcp.item_prateleira").isNull());
    EXPECT_EQ(planta_->conta("select id_item_prateleira from quira_ven.item_pedido_lote"), 77);
    // The pallet is emptied and stamped with its dismantling date in the same registration.
    EXPECT_EQ(planta_->conta("select count(*) from quira_pcp.lote_entrada where id_pallet = 9"), 0);
    EXPECT_FALSE(conn().scalar("select data_desmontagem from quira_pcp.pallet").isNull());
    // The tare total given in the request is stored on the lot named by idLoteTara.
    EXPECT_EQ(milesimosDe(conn().scalar(
                  "select tara_total from quira_pcp.lote_entrada where id_lote_entrada = :i",
                  {{"i", id}})),
              1500);
    // A second shipment of the same stock lot is refused by the database itself.
    EXPECT_THROW(conn().exec("insert into quira_ven.item_pedido_lote (id_item_pedido_lote,"
                             " sequencial_item_pedido, numero_caixa, id_lote_entrada)"
                             " values (2, 5003, '0000100500', :i)",
                             {{"i", id}}),
                 db::UniqueViolation);
}

TEST_F(RegistroCaixa, LogEEncerramentoAvulsos) {
    conn().exec(
        "insert into quira_ven.item_pedido_lote (id_item_pedido_lote,"
        " sequencial_item_pedido, numero_caixa, peso) values (1, 5001, 'X', 20)");
    // Closing and logging are called directly, outside any registration.
    EncerraItemPedido(conn(), 5001);
    GravaLogItemPedido(conn(), "(LIBERACAO) - PRODUTO : 10101 - PEDIDO : 21000", "SUPERVISOR", true,
                       5001);
    // expedido * 10 + quantidade_expedido packs both figures into one number: closed (1) with one
    // row counted (1) gives 11.
    EXPECT_EQ(planta_->conta("select expedido * 10 + quantidade_expedido from quira_ven.item_pedido"
                             " where sequencial_item_pedido = 5001"),
              11);
    const db::Result log = conn().exec("select * from quira_ven.item_pedido_log");
    ASSERT_EQ(log.rowCount(), 1);
    EXPECT_EQ(log.first("username").toString(), "SUPERVISOR");
    EXPECT_EQ(log.first("liberacao").toInt(), 1);
    EXPECT_FALSE(log.first("data").isNull());
}

TEST_F(RegistroCaixa, CaixasDoPallet) {
    conn().exec("insert into quira_pcp.pallet (id_pallet) values (9), (10)");
    // Box a is on pallet 9 through id_pallet, box b through id_pallet_expedicao; the pallet's
    // boxes include both.
    const db::Value a = lote("0000100801");
    const db::Value b = lote("0000100802");
    conn().exec("update quira_pcp.lote_entrada set id_pallet = 9 where id_lote_entrada = :i",
                {{"i", a}});
    conn().exec(
        "update quira_pcp.lote_entrada set id_pallet_expedicao = 9"
        " where id_lote_entrada = :i",
        {{"i", b}});
    const auto caixas = CarregaCaixasPallet(conn(), numeroPallet("P00000000000009"));
    ASSERT_TRUE(caixas);
    ASSERT_EQ(caixas->size(), 2u);
    EXPECT_EQ((*caixas)[1].codigoBarra, "0000100802");
    EXPECT_EQ((*caixas)[0].codigoProduto, "10101");
    // Pallet 10 exists with no boxes, so the result is an empty list rather than a failure.
    const auto vazio = CarregaCaixasPallet(conn(), "00000000000010");
    ASSERT_TRUE(vazio);
    EXPECT_TRUE(vazio->empty());
    // A pallet that does not exist and a number that is not numeric both give an empty result.
    EXPECT_FALSE(CarregaCaixasPallet(conn(), "00000000000011"));
    EXPECT_FALSE(CarregaCaixasPallet(conn(), "0000000000ABC"));
}

TEST_F(RegistroCaixa, DeadlockESerializacaoSaoRepetidosSemAparecer) {
    const db::Value id = lote("0000100700");
    PedidoRegistro p = pedido(5001, "0000100700", id);
    int chamadas = 0;
    // Stands for any statement of the transaction failing with either error.
    p.confirmaSobTrava = [&](db::Connection&, DecisaoRegistro&) {
        ++chamadas;
        if (chamadas == 1) throw db::DeadlockDetected("deadlock detected", "40P01");
        if (chamadas == 2) throw db::SerializationFailure("could not serialize", "40001");
        return ResultadoPasso::continua();
    };
    const ResultadoRegistro r = RegistraCaixa(conn(), p);
    // Both errors are retried without reaching the caller: three attempts, one row, one shipped
    // lot.
    EXPECT_EQ(r.tipo, Tipo::Gravado);
    EXPECT_EQ(r.tentativas, 3);
    EXPECT_EQ(planta_->registrosDoItem(5001), 1);
    EXPECT_EQ(planta_->expedidoLote(id), 1);
    EXPECT_FALSE(conn().inTransaction());
}

TEST_F(RegistroCaixa, ConexaoDerrubadaNoMeioNaoDeixaNadaEPodeSerReaberta) {
    const db::Value id = lote("0000100600");
    auto outra = database_->connect();
    // The backend pid lets the second connection terminate this connection's server process.
    const db::Value pid = conn().scalar("select pg_backend_pid()");
    PedidoRegistro p = pedido(5001, "0000100600", id);
    // Between the locking read and the writing, while the item and the lot are held.
    p.decide = [&](const FigurasItem&) {
        outra->exec("select pg_terminate_backend(:p::int)", {{"p", pid}});
        return std::optional<DecisaoRegistro>(DecisaoRegistro{true, false, {}});
    };
    const ResultadoRegistro r = RegistraCaixa(conn(), p);
    // A lost connection is reported as a value with a message, not thrown.
    EXPECT_EQ(r.tipo, Tipo::ConexaoPerdida);
    EXPECT_FALSE(r.recusa.mensagem().mensagem.isEmpty());
    // The second connection sees no registration row and the lot still unshipped, so the
    // rolled-back transaction left nothing.
    EXPECT_EQ(outra->scalar("select count(*) from quira_ven.item_pedido_lote").toInt(), 0);
    EXPECT_EQ(outra
                  ->scalar("select expedido from quira_pcp.lote_entrada where id_lote_entrada"
                           " = :i",
                           {{"i", id}})
                  .toInt(),
              0);
    ASSERT_TRUE(conn().isBroken());
    // After reopening, the same box registers normally, which shows no lock or row was left
    // behind.
    ASSERT_TRUE(conn().reopen());
    EXPECT_EQ(RegistraCaixa(conn(), pedido(5001, "0000100600", id)).tipo, Tipo::Gravado);
}

// Eight stations, each on its own connection, read the same 1,000 boxes in their own
// orders against 20 unit items of 25 units each: every unit is shipped exactly once,
// no box twice, no item past its quantity, and every outcome is a value.
TEST_F(RegistroCaixa, OitoEstacoesDisputamAsMesmasCaixas) {
    constexpr int kItens = 20, kUnidades = 25, kCaixas = 1000, kEstacoes = 8;
    // Items 7001 to 7020 of 25 units on order 1000, and boxes "C000000001" to "C000001000" in
    // stock.
    conn().runScript(R"SQL(
insert into quira_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto,
                                   codigo_produto, quantidade, quantidade_original, tipo_unidade_medida)
select 7000 + i, 1000, 1, 10101, 25, 25, 'U' from generate_series(1, 20) i;
insert into quira_pcp.lote_entrada (numero_caixa, sequencial_produto, data_producao, peso,
                                    codigo_almoxarifado, expedido)
select 'C' || lpad(n::text, 9, '0'), 1, date '2026-12-01', 20, 1, 0
  from generate_series(1, 1000) n;
)SQL");
    std::vector<std::pair<QString, db::Value>> caixas;
    const db::Result lotes = conn().exec(
        "select numero_caixa, id_lote_entrada from quira_pcp.lote_entrada"
        " where numero_caixa like 'C%' order by numero_caixa");
    for (int i = 0; i < lotes.rowCount(); ++i)
        caixas.emplace_back(lotes.value(i, 0).toString(), lotes.value(i, 1));
    ASSERT_EQ(static_cast<int>(caixas.size()), kCaixas);

    // Counters are atomic because all eight station threads update them.
    std::atomic<int> registradas{0}, recusadas{0}, outras{0}, excecoes{0}, retentativas{0};
    std::vector<std::thread> estacoes;
    for (int e = 0; e < kEstacoes; ++e) {
        estacoes.emplace_back([&, e] {
            try {
                // Each station opens its own connection, so the races happen between database
                // sessions.
                auto c = database_->connect();
                std::vector<int> ordem(kCaixas);
                for (int i = 0; i < kCaixas; ++i) ordem[static_cast<size_t>(i)] = i;
                // Seeding the shuffle with the station index gives each station a different but
                // repeatable order.
                std::shuffle(ordem.begin(), ordem.end(), std::mt19937(static_cast<unsigned>(e)));
                for (int i : ordem) {
                    const auto& [numero, id] = caixas[static_cast<size_t>(i)];
                    PedidoRegistro p;
                    // Box i always goes to item 7001 + i % 20 on every station, so each item has
                    // 1000 / 20 = 50 candidate boxes for its 25 units.
                    p.sequencialItemPedido = 7001 + i % kItens;
                    p.partes = {{numero, id, 20 * kMil, {}}};
                    p.idLote = numero;
                    p.decide = decideUnidade;
                    const ResultadoRegistro r = RegistraCaixa(*c, p);
                    // Attempts beyond the first are added up.
                    retentativas += r.tentativas - 1;
                    // A result that registered counts as registered; a Recusado or a Gravado that
                    // registered nothing counts as refused; any other type counts apart.
                    if (r.registrou())
                        ++registradas;
                    else if (r.tipo == Tipo::Recusado || r.tipo == Tipo::Gravado)
                        ++recusadas;
                    else
                        ++outras;
                }
            } catch (...) {
                // Exceptions are caught inside the thread so a failure shows as a count instead of
                // ending the process.
                ++excecoes;
            }
        });
    }
    for (std::thread& t : estacoes) t.join();

    EXPECT_EQ(excecoes.load(), 0);
    EXPECT_EQ(outras.load(), 0);
    // 20 items of 25 units give 500 registrations, and 8 stations reading 1000 boxes give 8000
    // outcomes.
    EXPECT_EQ(registradas.load(), kItens * kUnidades);
    EXPECT_EQ(registradas + recusadas, kEstacoes * kCaixas);
    // What the stations were told is what the database holds.
    EXPECT_EQ(planta_->conta("select count(*) from quira_ven.item_pedido_lote"),
              kItens * kUnidades);
    // No stock lot appears in more than one registration row.
    EXPECT_EQ(planta_->conta(
                  "select count(*) from (select id_lote_entrada from quira_ven.item_pedido_lote"
                  " group by id_lote_entrada having count(*) > 1) x"),
              0);
    // No race item holds more rows than its quantity.
    EXPECT_EQ(planta_->conta(
                  "select count(*) from quira_ven.item_pedido it where it.sequencial_item_pedido"
                  " > 7000 and (select count(*) from quira_ven.item_pedido_lote l where"
                  " l.sequencial_item_pedido = it.sequencial_item_pedido) > it.quantidade"),
              0);
    // Every race item ended closed with exactly 25 units counted.
    EXPECT_EQ(
        planta_->conta("select count(*) from quira_ven.item_pedido where sequencial_item_pedido"
                       " > 7000 and (expedido <> 1 or quantidade_expedido <> 25)"),
        0);
    // origem is null only on the stock rows, not on the shipping entries with origem 'E', so
    // exactly 500 stock boxes are marked shipped.
    EXPECT_EQ(
        planta_->conta("select count(*) from quira_pcp.lote_entrada where numero_caixa like 'C%'"
                       " and expedido = 1 and origem is null"),
        kItens * kUnidades);
}

}  // namespace
