// The composition path of a reading's registration: the composition's checks and its
// closing rule with romaneio_composicao 1 and 0, against the components as the grid
// counts them, and the checks run again under the registration's lock.
#include <gtest/gtest.h>

#include "database/connection.h"
#include "planta_estacao.h"
#include "station/partes_capote.h"
#include "station/registro_composicao.h"
#include "support/test_database.h"

using namespace estacao;

namespace {

// Scripted operator whose weight panel first runs a hook and then lets the base class give the
// scripted answer. A test uses the hook to change the database while the panel is up.
class OperadorPesoComEfeito : public OperadorRoteirizado {
public:
    RespostaPeso OpcaoPeso(bool exibe) override {
        // The hook runs before the answer is returned, so its change is already in place when the
        // registration goes on past the panel. When no hook is set, the call only passes through
        // to the base class.
        if (aoPerguntar) aoPerguntar();
        return OperadorRoteirizado::OpcaoPeso(exibe);
    }
    std::function<void()> aoPerguntar;
};

// Each test gets a new database built from the schema template and its own connection, so data
// from one test never reaches another.
class RegistroComposicao : public ::testing::Test {
protected:
    void SetUp() override {
        database_ = std::make_unique<TestDatabase>(TestDatabase::Template::Schema);
        conn_ = database_->connect();
        planta_ = std::make_unique<PlantaEstacao>(*conn_);
        // Item 5030: 500 kg of the composition 10930 (250 kg a piece, so 2 pieces),
        // made of 2 x 10931 and 1 x 10932 a piece: 4 and 2 ordered.
        conn_->runScript(R"SQL(
insert into quira_ven.produto (sequencial_produto, codigo_produto, descricao, sequencial_linha,
                               peso_bruto, peso_liquido, romaneio_composicao)
values (30, '10930', 'KIT', 1, 20, 250, 1), (31, '10931', 'PARTE A', 1, 20, 20, 0),
       (32, '10932', 'PARTE B', 1, 20, 20, 0), (33, '10933', 'AVULSO', 1, 20, 20, 0);
insert into quira_ven.composicao (sequencial_produto, sequencial_produto_filho, codigo_almoxarifado, quantidade)
values (30, 31, 1, 2), (30, 32, 1, 1);
insert into quira_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto,
                                   codigo_produto, quantidade, quantidade_original, tipo_unidade_medida)
values (5030, 1000, 30, 10930, 500, 500, 'P');
)SQL");
    }

    db::Connection& conn() { return *conn_; }

    // Adds `quantas` rows of 20 kg and 1 piece each to item 5030 for `produto`, with box numbers
    // ANTIGA<id>. `ids_` keeps growing across calls and across cases even after the rows are
    // deleted. For example, registradas(31, 4) followed by registradas(32, 1) gives ids 1 to 4 and
    // then 5. A count of zero adds nothing.
    void registradas(int produto, int quantas) {
        for (int i = 0; i < quantas; ++i)
            conn().exec(
                "insert into quira_ven.item_pedido_lote (id_item_pedido_lote,"
                " sequencial_item_pedido, numero_caixa, peso, quantidade,"
                " sequencial_produto) values (:id, 5030, :n, 20, 1, :p)",
                {{"id", ++ids_}, {"n", QStringLiteral("ANTIGA%1").arg(ids_)}, {"p", produto}});
    }

    // Puts a new stock box through `planta_` and builds a reading of it for item 5030. The box
    // must exist first, because the part's stock lot id is looked up by its number.
    EntradaRegistro entrada(int produto, const QString& codigo, double peso = 20) {
        // The counter is zero-padded to five digits after "00030", so the first call gives
        // 0003000001 and the second 0003000002.
        const QString numero = QStringLiteral("00030%1").arg(++caixas_, 5, 10, QLatin1Char('0'));
        planta_->caixa(numero, produto, peso);
        EntradaRegistro e;
        // The figures are loaded after `registradas`, so they count the rows already registered
        // for the item.
        e.figuras = CarregaFigurasItem(conn(), 5030);
        // The weight is kept in thousandths: the default 20 kg becomes 20000.
        e.peso = static_cast<Milesimos>(peso * 1000);
        e.pesoBrutoProduto = 20 * kMil;
        e.parametrosPeso = {10000, 10000, 100000};  // maximum 22 kg, limit 40 kg
        e.dataProducao = QDate(2026, 12, 1);
        // The box and the registration carry the component's code, while the item stays on the
        // composition's code 10930. The refusal expected for product 33 names both of these codes.
        e.codigoProdutoCaixa = e.codigoProdutoRegistro = codigo;
        e.codigoProdutoItem = QStringLiteral("10930");
        e.codigoEmpresa = 1;
        e.usuario = QStringLiteral("OPERADOR");
        e.registro.sequencialItemPedido = 5030;
        // The single part holds the box number, the stock lot found by that number, the weight,
        // and the product sequence found by code.
        e.registro.partes = {{numero,
                              conn().scalar("select id_lote_entrada from quira_pcp.lote_entrada"
                                            " where numero_caixa = :n",
                                            {{"n", numero}}),
                              e.peso,
                              conn().scalar("select sequencial_produto from quira_ven.produto"
                                            " where codigo_produto = :c",
                                            {{"c", codigo}})}};
        e.registro.idLote = numero;
        return e;
    }

    // Reads the item's expedido column and treats only the value 1 as closed.
    bool fechado() {
        return conn()
                   .scalar(
                       "select expedido from quira_ven.item_pedido"
                       " where sequencial_item_pedido = 5030")
                   .toInt() == 1;
    }

    std::unique_ptr<TestDatabase> database_;
    std::unique_ptr<db::Connection> conn_;
    std::unique_ptr<PlantaEstacao> planta_;
    int ids_ = 0, caixas_ = 0;
};

// Each case resets the item's rows, its romaneio_composicao flag and its closed state before it
// runs, so the cases do not depend on one another. Box numbers keep growing through `caixas_`, so
// stock boxes left by earlier cases are never read again.
TEST_F(RegistroComposicao, VerificacoesEEncerramento) {
    struct Caso {
        const char* nome;
        int romaneio;
        int partesA, partesB;
        bool itemFechado;
        int produto;
        const char* codigo;
        QString mensagem;  // empty: registered
        bool fecha;
    };
    // Two pieces of 10930 need 4 of A (31) and 2 of B (32). The first row has 4 A and reads one B,
    // which is registered; B then has 1 of 2, so the item stays open under romaneio 1. The second
    // row is the same reading under romaneio 0, and the item closes because A is already complete.
    // The third row has 3 A and reads a fourth: A is complete but B is still open. The fourth row
    // reads a fifth A and is refused. In the last row the item is already closed, so `fecha` stays
    // true.
    const Caso casos[] = {
        {"romaneio 1: segunda parte aberta", 1, 4, 0, false, 32, "10932", {}, false},
        {"romaneio 0: a primeira completa fecha", 0, 4, 0, false, 32, "10932", {}, true},
        {"romaneio 1: primeira parte aberta", 1, 3, 0, false, 31, "10931", {}, false},
        {"componente completo", 1, 4, 0, false, 31, "10931",
         "A quantidade total desta composiçao de produto já foi atingida !", false},
        {"fora da composicao", 1, 0, 0, false, 33, "10933",
         "O produto 10933 não está cadastrado como composição do produto 10930 em almoxarifados "
         "da empresa 1 !",
         false},
        {"item fechado", 1, 0, 0, true, 31, "10931",
         "A quantidade total desse produto já foi atingida !", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        conn().exec("delete from quira_ven.item_pedido_lote");
        conn().exec(
            "update quira_ven.produto set romaneio_composicao = :r"
            " where sequencial_produto = 30",
            {{"r", c.romaneio}});
        conn().exec(
            "update quira_ven.item_pedido set expedido = :x"
            " where sequencial_item_pedido = 5030",
            {{"x", c.itemFechado ? 1 : 0}});
        registradas(31, c.partesA);
        registradas(32, c.partesB);
        OperadorRoteirizado operador;
        const EntradaRegistro e = entrada(c.produto, c.codigo);
        // The empty braces give no seams for the registration.
        const ResultadoLeituraRegistro r = RegistraLeituraComposicao(conn(), operador, e, {});
        EXPECT_EQ(r.passo.mensagem().mensagem, c.mensagem);
        // A reading counts as written exactly when no message is expected.
        EXPECT_EQ(r.gravou, c.mensagem.isEmpty());
        // The composition path does not advance the order in any of these cases.
        EXPECT_FALSE(r.avancaPedido);
        EXPECT_EQ(fechado(), c.fecha);
        // The expected count is the rows registered beforehand plus one only when this reading was
        // written. For the first row that is 4 + 0 + 1 = 5.
        EXPECT_EQ(conn().scalar("select count(*) from quira_ven.item_pedido_lote").toInt(),
                  c.partesA + c.partesB + (c.mensagem.isEmpty() ? 1 : 0));
    }
}

TEST_F(RegistroComposicao, ItemFechadoEnquantoOOperadorDecideOPeso) {
    // A box above the maximum: while "Peso menor que o mínimo..." is up, another station
    // closes the item; under the lock the registration refuses and writes nothing.
    auto outra = database_->connect();
    OperadorPesoComEfeito operador;
    operador.respostas = {3};
    operador.aoPerguntar = [&] {
        outra->exec(
            "update quira_ven.item_pedido set expedido = 1"
            " where sequencial_item_pedido = 5030");
    };
    // A 25 kg box lies between the 22 kg maximum and the 40 kg limit, so it reaches the weight
    // panel and is not refused outright.
    const ResultadoLeituraRegistro r =
        RegistraLeituraComposicao(conn(), operador, entrada(31, "10931", 25), {});
    // Only the weight panel was shown, so the refusal under the lock comes without any further
    // panel.
    EXPECT_EQ(operador.paineis, QStringList{"OpcaoPeso:2"});
    EXPECT_EQ(r.passo.mensagem().mensagem, "A quantidade total desse produto já foi atingida !");
    EXPECT_FALSE(r.gravou);
    EXPECT_EQ(conn().scalar("select count(*) from quira_ven.item_pedido_lote").toInt(), 0);
    // No log row is written either, so the answer given on the panel leaves no trace once the item
    // has closed.
    EXPECT_EQ(conn().scalar("select count(*) from quira_ven.item_pedido_log").toInt(), 0);
}

TEST_F(RegistroComposicao, CapoteComEtiquetasDasPartes) {
    // A capote of a hindquarter (60 %) and a forequarter (40 %), each part in stock under
    // a label that starts like the capote's.
    conn().runScript(R"SQL(
insert into quira_ven.produto (sequencial_produto, codigo_produto, descricao, sequencial_linha, tipo_peca)
values (40, '10940', 'CAPOTE', 1, null), (41, '10941', 'TRASEIRO', 1, 1), (42, '10942', 'DIANTEIRO', 1, 3);
insert into quira_ven.composicao (sequencial_produto, sequencial_produto_filho, codigo_almoxarifado,
                                  quantidade, percentual_peso)
values (40, 41, 1, 1, 60), (40, 42, 1, 1, 40);
insert into quira_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto,
                                   codigo_produto, quantidade, quantidade_original, tipo_unidade_medida)
values (5040, 1000, 40, 10940, 10, 10, 'U');
)SQL");
    // The two part boxes weigh 61 and 39 kg under labels that share the capote's prefix and end in
    // T and D.
    planta_->caixa("R00000000000042T", 41, 61);
    planta_->caixa("R00000000000042D", 42, 39);
    // The expected part weights are 60 % and 40 % of 100 kg, held in thousandths. The labels start
    // empty and are filled in by CarregaEtiquetasCapote.
    std::vector<ParteCapote> partes{{"10941", 41, 60000, {}}, {"10942", 42, 40000, {}}};
    const QString rotulo = QStringLiteral("R00000000000042XYZ");
    CarregaEtiquetasCapote(conn(), partes, rotulo, 1);
    ASSERT_TRUE(partes[0].etiqueta && partes[1].etiqueta);
    EXPECT_EQ(partes[1].etiqueta->numeroCaixa, "R00000000000042D");
    ASSERT_FALSE(VerificaEtiquetasCapote(partes).recusou());

    PedidoRegistro p;
    p.sequencialItemPedido = 5040;
    p.partes = partesCapote(partes, rotulo, 100 * kMil, 100 * kMil);
    p.idLote = rotulo;
    // The decision ignores the figures and always returns the same fixed DecisaoRegistro.
    p.decide = [](const FigurasItem&) { return std::optional<DecisaoRegistro>({true, false, {}}); };
    const ResultadoRegistro r = RegistraCaixa(conn(), p);
    ASSERT_EQ(r.tipo, ResultadoRegistro::Tipo::Gravado);
    // The rows are ordered by id, so the hindquarter's row comes first.
    const db::Result linhas = conn().exec(
        "select numero_caixa, peso, id_item_pedido_lote_capote from quira_ven.item_pedido_lote"
        " order by id_item_pedido_lote");
    ASSERT_EQ(linhas.rowCount(), 2);
    EXPECT_EQ(linhas.value(0, "numero_caixa").toString(), "R00000000000042T");
    // The stored weights are the 60/40 shares of the capote, not the 61 and 39 kg of the stock
    // boxes.
    EXPECT_EQ(milesimosDe(linhas.value(0, "peso")), 60 * kMil);
    EXPECT_EQ(milesimosDe(linhas.value(1, "peso")), 40 * kMil);
    // The second row points to the first row's id. Both are passed through milesimosDe, so they
    // are compared as numbers.
    EXPECT_EQ(milesimosDe(linhas.value(1, "id_item_pedido_lote_capote")), milesimosDe(r.ids[0]));

    // Read again: its parts are found shipped in manifest 100, nothing more is written.
    CarregaEtiquetasCapote(conn(), partes, rotulo, 1);
    EXPECT_EQ(
        VerificaEtiquetasCapote(partes),
        ResultadoPasso::recusa("Etiqueta do Traseiro já expedida no Romaneio 100.", 20, true));
}

}  // namespace
