// The simple path of a reading's registration with the scripted operator: each answer
// of each decision panel writes what it says and nothing else, the release of a closed
// item, the figures changing under the lock while a panel is up, and what happens
// after the commit.
#include <gtest/gtest.h>

#include "database/connection.h"
#include "planta_estacao.h"
#include "station/registro_leitura.h"
#include "support/test_database.h"

using namespace estacao;

namespace {

// Turns kilograms into thousandths, rounded by adding 0.5 before the cast: 12.5 becomes 12500 and
// 0.3 becomes 300.
constexpr Milesimos kg(double v) { return static_cast<Milesimos>(v * 1000 + 0.5); }

// Registers what the operator's panel shows, with a side effect while it is up.
class OperadorComEfeito : public OperadorRoteirizado {
public:
    // The hook runs before the scripted answer, so its change lands between the panel and the
    // check the registration runs again under its lock.
    bool MensagemEncerrar() override {
        if (aoPerguntar) aoPerguntar();
        return OperadorRoteirizado::MensagemEncerrar();
    }
    std::function<void()> aoPerguntar;
};

class RegistroLeitura : public ::testing::Test {
protected:
    // The four ANTIGA rows of 20 kg make the 80 kg already shipped, leaving 20 kg before the 100
    // kg ordered and 30 kg before the 110 kg maximum. Each test starts from a new copy of the
    // schema.
    void SetUp() override {
        database_ = std::make_unique<TestDatabase>(TestDatabase::Template::Schema);
        conn_ = database_->connect();
        planta_ = std::make_unique<PlantaEstacao>(*conn_);
        // A weight item ordered 100 kg of a product whose standard box is 10 kg
        // (minimum 90, maximum 110) with 80 kg shipped.
        conn_->runScript(R"SQL(
insert into quira_ven.produto (sequencial_produto, codigo_produto, descricao, sequencial_linha, peso_bruto)
values (6, '10600', 'COSTELA PESO', 1, 10);
insert into quira_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto,
                                   codigo_produto, quantidade, quantidade_original, tipo_unidade_medida)
values (5010, 1000, 6, 10600, 100, 100, 'P');
insert into quira_ven.item_pedido_lote (id_item_pedido_lote, sequencial_item_pedido, numero_caixa, peso)
select n, 5010, 'ANTIGA' || n, 20 from generate_series(1, 4) n;
)SQL");
    }

    db::Connection& conn() { return *conn_; }

    // A box of `peso` kg in stock read for `item`, with bounds that never refuse it.
    EntradaRegistro entrada(int item, double peso, int produto = 6) {
        // The box number is "00006" followed by the counter padded to five digits, so each call
        // reads a box no earlier call used.
        const QString numero = QStringLiteral("00006%1").arg(++caixas_, 5, 10, QLatin1Char('0'));
        planta_->caixa(numero, produto, peso);
        EntradaRegistro e;
        // The figures are loaded before this box is registered, so they hold only what was shipped
        // earlier.
        e.figuras = CarregaFigurasItem(conn(), item);
        e.peso = kg(peso);
        e.pesoBrutoLote = kg(peso + 1);
        e.pesoBrutoProduto = kg(10);
        e.parametrosPeso = {1000000, 0, 2000000};
        e.dataProducao = QDate(2026, 12, 1);
        e.codigoProdutoCaixa = e.codigoProdutoItem = QStringLiteral("10600");
        e.usuario = QStringLiteral("OPERADOR");
        e.registro.sequencialItemPedido = item;
        // The part's product is left empty, unlike the composition path, where it is filled from
        // the product code.
        e.registro.partes = {{numero,
                              conn().scalar("select id_lote_entrada from quira_pcp.lote_entrada"
                                            " where numero_caixa = :n",
                                            {{"n", numero}}),
                              kg(peso),
                              {}}};
        e.registro.idLote = numero;
        return e;
    }

    std::unique_ptr<TestDatabase> database_;
    std::unique_ptr<db::Connection> conn_;
    std::unique_ptr<PlantaEstacao> planta_;
    int caixas_ = 0;
};

// With 80 kg shipped, a 5 kg box stays below the 90 kg minimum, so it registers without a panel. A
// 15 kg box makes 95 kg, and Encerrar asks whether to close: answer 1 closes, answer 0 does not. A
// 25 kg box makes 105 kg and closes without a panel. A 35 kg box makes 115 kg, above 110, so
// Opcao:peso is shown: answer 0 does nothing, 1 closes without registering, and 2 registers and
// closes.
TEST_F(RegistroLeitura, DecisaoDeQuantidadeDoItemDePeso) {
    struct Caso {
        double caixa;
        std::vector<int> respostas;
        QStringList paineis;
        bool registra, fecha;
    };
    const Caso casos[] = {
        {5, {}, {}, true, false},
        {15, {1}, {"Encerrar"}, true, true},
        {15, {0}, {"Encerrar"}, true, false},
        {25, {}, {}, true, true},
        {35, {0}, {"Opcao:peso"}, false, false},
        {35, {1}, {"Opcao:peso"}, false, true},
        {35, {2}, {"Opcao:peso"}, true, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message()
                     << c.caixa << " kg, resposta " << (c.respostas.empty() ? -1 : c.respostas[0]));
        // Only the boxes of earlier cases are removed, so the 80 kg baseline stays for every case.
        conn().exec("delete from quira_ven.item_pedido_lote where numero_caixa not like 'ANTIGA%'");
        conn().exec("update quira_ven.item_pedido set expedido = 0");
        OperadorRoteirizado operador;
        operador.respostas.assign(c.respostas.begin(), c.respostas.end());
        const EntradaRegistro e = entrada(5010, c.caixa);
        const ResultadoLeituraRegistro r = RegistraLeituraSimples(conn(), operador, e, {});
        EXPECT_EQ(operador.paineis, c.paineis);
        EXPECT_EQ(r.gravou, c.registra);
        EXPECT_EQ(planta_->registrosDoItem(5010), 4 + (c.registra ? 1 : 0));
        EXPECT_EQ(planta_->expedidoItem(5010), c.fecha ? 1 : 0);
        EXPECT_EQ(conn()
                      .scalar("select count(*) from quira_pcp.lote_entrada where expedido = 1"
                              " and numero_caixa = :n",
                              {{"n", e.registro.idLote}})
                      .toInt(),
                  c.registra ? 2 : 0);  // the stock lot and its shipping entry
        // No answer in this table writes an item log.
        EXPECT_EQ(planta_->conta("select count(*) from quira_ven.item_pedido_log"), 0);
    }
}

// A 12.5 kg box lies above the 11 kg maximum but below the 15 kg limit. With `exibe` on, the panel
// is OpcaoPeso:3: answer 0 leaves everything as it was, and answer 1 closes the item and logs the
// closing. With `exibe` off, the panel is OpcaoPeso:2, and answer 3 registers the box and logs the
// weight with a decimal comma.
TEST_F(RegistroLeitura, PesoForaDaFaixa) {
    struct Caso {
        bool exibe;
        int resposta;
        const char* painel;
        bool registra, fecha;
        QString log;
    };
    const Caso casos[] = {
        {true, 0, "OpcaoPeso:3", false, false, {}},
        {true, 1, "OpcaoPeso:3", false, true, "(ENCERRAMENTO) - PRODUTO : 10600 - PEDIDO : 21000"},
        {false, 3, "OpcaoPeso:2", true, false,
         "(PESO FORA DA FAIXA) - PRODUTO : 10600 - PEDIDO : 21000 - PESO_MEDIO : 10 - PESO : "
         "12,5"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.resposta);
        // The log is cleared for each case, so the row count below reflects only the current case.
        conn().exec("delete from quira_ven.item_pedido_log");
        conn().exec("update quira_ven.item_pedido set expedido = 0");
        OperadorRoteirizado operador;
        operador.respostas = {c.resposta};
        EntradaRegistro e = entrada(5010, 12.5);
        e.parametrosPeso = {10000, 10000, 50000};  // maximum 11 kg, limit 15 kg
        e.exibeOpcaoNaoAceitaEncerra = c.exibe;
        const ResultadoLeituraRegistro r = RegistraLeituraSimples(conn(), operador, e, {});
        EXPECT_EQ(operador.paineis, QStringList{c.painel});
        EXPECT_EQ(r.gravou, c.registra);
        EXPECT_EQ(planta_->expedidoItem(5010), c.fecha ? 1 : 0);
        const db::Result logs =
            conn().exec("select descricao, username from quira_ven.item_pedido_log");
        EXPECT_EQ(logs.rowCount(), c.log.isEmpty() ? 0 : 1);
        if (!c.log.isEmpty()) {
            EXPECT_EQ(logs.first("descricao").toString(), c.log);
            EXPECT_EQ(logs.first("username").toString(), "OPERADOR");
        }
    }
}

// The item is closed before every case, so the Liberacao panel is always shown. Answer 0 cancels
// without any login. An invoiced order ("F") is refused before the login is asked. A login whose
// last field is false only shows the kSemPermissao box. Only the supervisor case registers, and it
// logs under the supervisor's name.
TEST_F(RegistroLeitura, LiberacaoDeItemFechado) {
    struct Caso {
        const char* nome;
        int liberacao;
        LoginLiberacao login;
        const char* situacaoPedido;
        bool registra;
        QString mensagem;
        QStringList caixas;
    };
    const Caso casos[] = {
        {"cancelar", 0, {}, "A", false, {}, {}},
        {"login cancelado", 1, {false, {}, false}, "A", false, {}, {}},
        {"sem o direito", 1, {true, "OPERADOR", false}, "A", false, {}, {kSemPermissao}},
        {"liberado", 1, {true, "SUPERVISOR", true}, "A", true, {}, {}},
        {"pedido faturado",
         1,
         {true, "SUPERVISOR", true},
         "F",
         false,
         "Pedido Faturado. Impossível expedir !",
         {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        conn().exec("delete from quira_ven.item_pedido_log");
        conn().exec(
            "update quira_ven.item_pedido set expedido = 1 where sequencial_item_pedido = 5010");
        conn().exec("update quira_ven.pedido set situacao = :s where sequencial_pedido = 1000",
                    {{"s", c.situacaoPedido}});
        OperadorRoteirizado operador;
        operador.respostas = {c.liberacao};
        const EntradaRegistro e = entrada(5010, 5);
        const std::int64_t antes = planta_->registrosDoItem(5010);
        SeamsRegistro seams;
        int logins = 0;
        // The seam counts its calls and returns the login set for the case.
        seams.loginLiberacao = [&] {
            ++logins;
            return c.login;
        };
        const ResultadoLeituraRegistro r = RegistraLeituraSimples(conn(), operador, e, seams);
        EXPECT_EQ(operador.paineis, QStringList{"Liberacao"});
        // The login is asked only after answer 1, and never for the invoiced order.
        EXPECT_EQ(logins, c.liberacao == 1 && c.mensagem.isEmpty() ? 1 : 0);
        EXPECT_EQ(r.gravou, c.registra);
        EXPECT_EQ(planta_->registrosDoItem(5010) - antes, c.registra ? 1 : 0);
        EXPECT_EQ(r.passo.mensagem().mensagem, c.mensagem);
        EXPECT_EQ(operador.caixas.texts(), c.caixas);
        // The item stays closed even when the release registers a box.
        EXPECT_EQ(planta_->expedidoItem(5010), 1);
        const db::Result logs =
            conn().exec("select descricao, username, liberacao from quira_ven.item_pedido_log");
        ASSERT_EQ(logs.rowCount(), c.registra ? 1 : 0);
        if (c.registra) {
            EXPECT_EQ(logs.first("descricao").toString(),
                      "(LIBERACAO) - PRODUTO : 10600 - PEDIDO : 21000");
            EXPECT_EQ(logs.first("username").toString(), "SUPERVISOR");
            EXPECT_EQ(logs.first("liberacao").toInt(), 1);
        }
    }
}

TEST_F(RegistroLeitura, FigurasMudamDuranteOPainelEOOperadorEPerguntadoDeNovo) {
    // 80 kg shipped, a box of 15 kg: "Deseja Encerrar ?". While the panel is up another
    // station ships 20 kg, so under the lock the box would pass the maximum.
    auto outra = database_->connect();
    OperadorComEfeito operador;
    operador.aoPerguntar = [&] {
        // The hook clears itself before the insert, so any later Encerrar panel has no side effect
        // and row 99 is inserted only once.
        operador.aoPerguntar = nullptr;
        outra->exec(
            "insert into quira_ven.item_pedido_lote (id_item_pedido_lote,"
            " sequencial_item_pedido, numero_caixa, peso) values (99, 5010, 'OUTRA', 20)");
    };
    // After the other station's 20 kg, the item holds 100 kg, and the 15 kg box would reach 115
    // kg. That is why Opcao:peso follows Encerrar.
    operador.respostas = {1, 2};  // close; then accept and close
    const ResultadoLeituraRegistro r =
        RegistraLeituraSimples(conn(), operador, entrada(5010, 15), {});
    EXPECT_EQ(operador.paineis, (QStringList{"Encerrar", "Opcao:peso"}));
    EXPECT_TRUE(r.gravou);
    // The count of 6 is the 4 baseline rows, the other station's row and this box.
    EXPECT_EQ(planta_->registrosDoItem(5010), 6);
    EXPECT_EQ(planta_->expedidoItem(5010), 1);
}

TEST_F(RegistroLeitura, DepoisDoCommit) {
    // A customer label that fails to print is reported after the commit; the box stays
    // registered and the item closes all the same.
    conn().exec(
        "update quira_ven.item_pedido set quantidade = 1, quantidade_original = 1"
        " where sequencial_item_pedido = 5003");
    OperadorRoteirizado operador;
    SeamsRegistro seams;
    int impressoes = 0;
    seams.imprimeEtiquetaCliente = [&] {
        ++impressoes;
        // The print seam throws, so the failure comes after the commit instead of undoing the
        // registration.
        throw std::runtime_error("Impressora sem papel");
    };
    EntradaRegistro e = entrada(5003, 20, 1);
    ResultadoLeituraRegistro r = RegistraLeituraSimples(conn(), operador, e, seams);
    EXPECT_TRUE(r.gravou);
    EXPECT_TRUE(r.avancaPedido);
    EXPECT_EQ(planta_->expedidoItem(5003), 1);
    EXPECT_EQ(impressoes, 1);
    // The later message is the exception's text, then "\r", then the fixed label-error text.
    EXPECT_EQ(r.mensagemPosterior, QString("Impressora sem papel\rErro na impressão da Etiqueta "
                                           "Cliente."));

    // The same box read again by another item: registered elsewhere, so this reading
    // did not register (gravou false) and nothing is printed.
    e.figuras = CarregaFigurasItem(conn(), 5001);
    e.registro.sequencialItemPedido = 5001;
    r = RegistraLeituraSimples(conn(), operador, e, seams);
    EXPECT_FALSE(r.gravou);
    // The repeated box is refused silently, without a message for the operator.
    EXPECT_TRUE(r.passo.silenciosa());
    EXPECT_EQ(impressoes, 1);
    EXPECT_EQ(planta_->registrosDoItem(5001), 0);
}

// A 13 kg box that each adjustment makes invalid. Every refusal comes before any panel and writes
// nothing, so the item keeps its 4 rows. In the first case the message gives a 12 kg limit, below
// the box. In the second, the validity date 05/12 falls after the production date 01/12. The last
// case turns on capacity validation with a zero tare.
TEST_F(RegistroLeitura, RecusasAntesDeQualquerPainel) {
    struct Caso {
        const char* nome;
        std::function<void(EntradaRegistro&)> ajuste;
        QString mensagem;
    };
    const Caso casos[] = {
        {"acima do limite",
         [](EntradaRegistro& e) {
             e.parametrosPeso = {10000, 10000, 20000};
         },
         "PESO INVÁLIDO !\rAcima do Limite de 12,00.\rVerifique Cadastro de Produtos aba "
         "\"Geral\" - \"Expedição\", ou o Percentual de Tolerância nos Parâmetros de Vendas, aba "
         "\"Expedição\""},
        {"data de producao",
         [](EntradaRegistro& e) { e.figuras.dataValidade = QDate(2026, 12, 5); },
         "Data produção deve ser igual ou maior que 05/12/2026 !"},
        {"unidades que nao cabem",
         [](EntradaRegistro& e) {
             e.figuras.tipoUnidadeMedida = "U";
             e.figuras.quantidadePedido = kg(9.5);
             e.figuras.pesado = kg(9);
             e.figuras.restante = kg(0.5);
             e.pecas = kg(0.3);
         },
         "A quantidade desse produto ultrapassou o limite máximo! "},
        {"veiculo sem tara",
         [](EntradaRegistro& e) {
             e.validaCapacidadeCarga = true;
             e.capacidade = {true, 0, kg(1000), 0, 0, false};
         },
         "ATENÇÃO! A Tara do Veículo está com valor igual a Zero!\rPor favor verifique."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        OperadorRoteirizado operador;
        EntradaRegistro e = entrada(5010, 13);
        c.ajuste(e);
        const ResultadoLeituraRegistro r = RegistraLeituraSimples(conn(), operador, e, {});
        EXPECT_EQ(r.passo.mensagem().mensagem, c.mensagem);
        EXPECT_FALSE(r.gravou);
        EXPECT_TRUE(operador.paineis.isEmpty());
        EXPECT_EQ(planta_->registrosDoItem(5010), 4);
    }
}

}  // namespace
