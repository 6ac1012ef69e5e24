// Products without label against the database: the box written at the scale is
// registered against its order item (direct or through a substitute), the item's own
// minimum and the weight bounds refuse with nothing registered, the weight-out-of-range
// dialog's three outcomes (the closing without the box keeps no box), the closed item's
// release login, and the item closing by itself when complete.
#include <gtest/gtest.h>

#include "estacao_no_banco.h"
#include "station/registro_leitura.h"

using namespace estacao;

namespace {

// Product 20 '40001' has no label (moved 'S', produced 'A') and a standard weight of
// 10 kg: bounds 1 (minimum), 12 (maximum) and 13 (limit) with the plant's 10/20/30 %.
// Order 1000 asks for 3 units of it (item 5020); product 21 '40002' substitutes 10205.
constexpr char kPlantaSemEtiqueta[] = R"SQL(
insert into quira_ven.produto (sequencial_produto, codigo_produto, descricao, sequencial_linha,
                               codigo_material, peso_bruto, dias_validade, forma_movimentacao,
                               movimentacao_producao)
values (20, '40001', 'MOCOTO SEM ETIQUETA', 1, 401, 10, 10, 'S', 'A'),
       (21, '40002', 'RABO SEM ETIQUETA', 1, 402, 22, 10, 'S', 'A'),
       (22, '40003', 'BUCHO SEM PESO', 1, 403, 0, 10, 'S', 'A');
insert into quira_ven.grupo_produto (sequencial_produto, produto_substituido) values (2, 21);
insert into quira_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto,
                                   codigo_produto, quantidade, quantidade_original, tipo_unidade_medida)
values (5020, 1000, 20, 40001, 3, 3, 'U'),
       (5022, 1000, 22, 40003, 3, 3, 'U')
)SQL";

class ProdutoSemEtiqueta : public EstacaoNoBanco {
protected:
    ProdutoSemEtiqueta() : EstacaoNoBanco(kPlantaSemEtiqueta) {}
    void SetUp() override {
        EstacaoNoBanco::SetUp();
        criaEstacao();
        vaiAoPedido(1000);
        estacao_->loginLiberacaoItem = [this] {
            operador_.paineis << QStringLiteral("Login");
            return login_;
        };
        operador_.mensagens.clear();
    }

    // One weighing: the box written at the scale in the weighing's transaction, then
    // registered; the transaction ends as the weighing ends it (commit when the box was
    // shipped).
    void pesa(const QString& produto, double peso, int sequencialProduto = 20) {
        ++caixas_;
        const QString caixa = QStringLiteral("SE%1").arg(caixas_, 8, 10, QLatin1Char('0'));
        EstacaoExpedicao& e = *estacao_;
        e.v_expediu_quarteio = false;
        e.abreTransacaoPesagem();
        conn().exec(
            "insert into quira_pcp.lote_entrada (numero_caixa, sequencial_produto, peso,"
            " data_producao, codigo_almoxarifado, origem_etiqueta) values (:n, :p, :peso,"
            " date '2026-12-15', 1, 'E')",
            {{"n", caixa}, {"p", sequencialProduto}, {"peso", peso}});
        e.RegistraProdutoSemEtiqueta(produto, caixa, QDate(2026, 12, 15), db::Value(0), 1, peso,
                                     1000, peso + 0.4);
        e.FinalizaGravacao(e.v_expediu_quarteio);
    }

    int caixasEmEstoque() {
        return static_cast<int>(
            conn()
                .scalar("select count(distinct numero_caixa) from quira_pcp.lote_entrada"
                        " where numero_caixa like 'SE%'")
                .toInt());
    }
    bool itemFechado(int item) {
        return conn()
                   .scalar(
                       "select expedido from quira_ven.item_pedido"
                       " where sequencial_item_pedido = :i",
                       {{"i", item}})
                   .toDouble() == 1;
    }
    QStringList logs(int item) {
        const db::Result r = conn().exec(
            "select descricao, username from quira_ven.item_pedido_log"
            " where sequencial_item_pedido = :i order by 1",
            {{"i", item}});
        QStringList l;
        for (int i = 0; i < r.rowCount(); ++i)
            l << r.value(i, "descricao").toString() + " / " + r.value(i, "username").toString();
        return l;
    }

    LoginLiberacao login_;
    int caixas_ = 0;
};

TEST_F(ProdutoSemEtiqueta, RegistraNoItemDoProdutoEFechaOItemCompleto) {
    pesa("40001", 10);
    pesa("40001", 11.5);
    EXPECT_EQ(planta_->registrosDoItem(5020), 2);
    EXPECT_FALSE(itemFechado(5020));
    EXPECT_TRUE(operador_.mensagens.empty()) << operador_.textos().join(" | ").toStdString();
    EXPECT_TRUE(operador_.paineis.isEmpty());
    pesa("40001", 9.2);
    EXPECT_EQ(planta_->registrosDoItem(5020), 3);
    EXPECT_TRUE(itemFechado(5020));
    EXPECT_EQ(caixasEmEstoque(), 3);
    EXPECT_EQ(conn()
                  .scalar("select count(distinct numero_caixa) from quira_pcp.lote_entrada"
                          " where numero_caixa like 'SE%' and expedido = 1")
                  .toInt(),
              3);
    EXPECT_EQ(estacao_->contador_caixas, 3);
}

TEST_F(ProdutoSemEtiqueta, ProdutoQueSubstituiOItemDoPedido) {
    pesa("40002", 22, 21);
    EXPECT_EQ(planta_->registrosDoItem(5002), 1) << operador_.textos().join(" | ").toStdString();
}

TEST_F(ProdutoSemEtiqueta, RecusasNadaRegistramNemDeixamACaixa) {
    struct Caso {
        const char* nome;
        const char* preparo;
        const char* produto;
        double peso;
        const char* mensagem;
        int tamanho;
    };
    const Caso casos[] = {
        {"minimo do item", "update quira_ven.item_pedido set peso_minimo_expedicao = 11", "40001",
         10.5, "Peso(10.500) inferior ao Peso Mínimo(11.000) especificado no Pedido!", 25},
        {"acima do limite", "", "40001", 13.5, "PESO INVÁLIDO !\rAcima do Limite de ", 19},
        {"abaixo do minimo", "", "40001", 0.5, "PESO INVÁLIDO !\rAbaixo do Limite de ", 19},
        {"sem peso bruto", "", "40003", 5, "Peso Bruto não informado no Cadastro de Produtos.", 19},
        {"fora do pedido", "", "10999", 15, "O produto 10999 não Pertence a este Pedido", 19},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        if (*c.preparo) conn().exec(c.preparo);
        operador_.mensagens.clear();
        pesa(QString::fromLatin1(c.produto), c.peso, c.produto == QLatin1String("40003") ? 22 : 20);
        ASSERT_EQ(operador_.mensagens.size(), 1u);
        EXPECT_TRUE(operador_.ultima().texto.startsWith(QString::fromUtf8(c.mensagem)))
            << operador_.ultima().texto.toStdString();
        EXPECT_EQ(operador_.ultima().tamanho, c.tamanho);
        EXPECT_EQ(conn().scalar("select count(*) from quira_ven.item_pedido_lote").toInt(), 0);
        EXPECT_EQ(caixasEmEstoque(), 0);
        conn().exec("update quira_ven.item_pedido set peso_minimo_expedicao = null");
    }
}

TEST_F(ProdutoSemEtiqueta, ForaDaFaixaComSuasTresRespostas) {
    conn().exec("update quira_ven.parametros set exibe_opcao_nao_aceita_encerra = 1");
    estacao_->FormShow();
    for (int i = 0; i < estacao_->Q_Pedidos.result().rowCount(); ++i)
        if (estacao_->Q_Pedidos.result().value(i, "SEQUENCIAL_PEDIDO").toInt() == 1000)
            estacao_->movePedido(i);

    // "Não aceita e Continua": nothing registered, the box not kept.
    operador_.respostas = {0};
    pesa("40001", 12.5);
    EXPECT_EQ(operador_.paineis, QStringList{"OpcaoPeso:3"});
    EXPECT_EQ(planta_->registrosDoItem(5020), 0);
    EXPECT_EQ(caixasEmEstoque(), 0);

    // "Aceita e Continua": registered with its log.
    operador_.respostas = {3};
    pesa("40001", 12.5);
    EXPECT_EQ(planta_->registrosDoItem(5020), 1);
    EXPECT_EQ(caixasEmEstoque(), 1);
    EXPECT_FALSE(itemFechado(5020));
    ASSERT_EQ(logs(5020).size(), 1);
    EXPECT_TRUE(logs(5020).at(0).startsWith(
        "(PESO FORA DA FAIXA) - PRODUTO : 40001 - PEDIDO : 21000 - PESO_MEDIO : 10 - PESO : 12,5"));

    // "Não aceita e Encerra": the item closes, the new box is not kept.
    operador_.respostas = {1};
    pesa("40001", 12.5);
    EXPECT_EQ(planta_->registrosDoItem(5020), 1);
    EXPECT_EQ(caixasEmEstoque(), 1);
    EXPECT_TRUE(itemFechado(5020));
    EXPECT_EQ(logs(5020).size(), 2);
    EXPECT_TRUE(logs(5020).filter("(ENCERRAMENTO)").size() == 1)
        << logs(5020).join("\n").toStdString();
}

TEST_F(ProdutoSemEtiqueta, ItemFechadoPedeALiberacaoDeQuemTemODireito) {
    conn().exec(
        "update quira_ven.item_pedido set expedido = 1 where sequencial_item_pedido = 5020");
    // "Deseja Cancelar ?": nothing registered.
    operador_.respostas = {0};
    pesa("40001", 10);
    EXPECT_EQ(planta_->registrosDoItem(5020), 0);
    EXPECT_EQ(caixasEmEstoque(), 0);

    // A user without the right.
    login_ = {true, QStringLiteral("OPERADOR"), false};
    operador_.respostas = {1};
    pesa("40001", 10);
    EXPECT_EQ(planta_->registrosDoItem(5020), 0);
    EXPECT_EQ(operador_.caixas.shown.size(), 1u);

    // The supervisor releases it: registered with the release's log.
    login_ = {true, QStringLiteral("SUPERVISOR"), true};
    operador_.respostas = {1};
    pesa("40001", 10);
    EXPECT_EQ(planta_->registrosDoItem(5020), 1);
    EXPECT_EQ(logs(5020),
              QStringList{"(LIBERACAO) - PRODUTO : 40001 - PEDIDO : 21000 / SUPERVISOR"});
}

}  // namespace
