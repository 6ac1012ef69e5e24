// The station's start-up against the database: orders and their ordering, items and
// components with their quantities, the releases withdrawn, the operator's rights, and
// the controls that follow the parameters.
#include <gtest/gtest.h>

#include "planta_estacao.h"

namespace {

// Each test opens its station on a database copied from the schema template, seeded by
// PlantaEstacao, after changing rows or the context it reads, and then checks grids, controls and
// the operator's messages.
class InicioEstacao : public testing::Test {
protected:
    // The session must exist before PlantaEstacao, which seeds through conn(); the context is
    // copied so that each test may change it before abre().
    void SetUp() override {
        database_ = std::make_unique<TestDatabase>(TestDatabase::Template::Schema);
        session_ = std::make_unique<db::Session>(database_->connect());
        planta_ = std::make_unique<PlantaEstacao>(conn());
        contexto_ = PlantaEstacao::contexto();
    }
    // The station was built on *session_ and the session on the database, so they are released in
    // that order.
    void TearDown() override {
        estacao_.reset();
        session_.reset();
        database_.reset();
    }

    db::Connection& conn() { return session_->main(); }
    // Runs a text of several statements through PlantaEstacao::executa, unlike conn().exec, which
    // the tests use for single statements with bound parameters.
    void sql(const char* texto) { PlantaEstacao::executa(conn(), texto); }

    // Each call replaces estacao_, so a reference returned by an earlier call must not be used
    // after the next one. Scale mode is marked before FormCreate so that start-up already sees it,
    // and FormShow runs after FormCreate, as a form does.
    estacao::EstacaoExpedicao& abre(bool modoBalanca = false) {
        estacao_ = std::make_unique<estacao::EstacaoExpedicao>(*session_, contexto_, operador_);
        if (modoBalanca) {
            estacao_->controles().operadorMarcou("rbEmbarqueLeitor", false);
            estacao_->controles().operadorMarcou("rbEmbarqueBalanca", true);
        }
        estacao_->FormCreate();
        estacao_->FormShow();
        return *estacao_;
    }

    // Order numbers in the grid's row order, for comparing the whole listing at once.
    QList<double> pedidos() {
        QList<double> r;
        for (int i = 0; i < estacao_->Q_Pedidos.result().rowCount(); ++i)
            r << estacao_->Q_Pedidos.result().value(i, "SEQUENCIAL_PEDIDO").toDouble();
        return r;
    }

    std::unique_ptr<TestDatabase> database_;
    std::unique_ptr<db::Session> session_;
    std::unique_ptr<PlantaEstacao> planta_;
    estacao::ContextoEstacao contexto_;
    // Outlives every station a test opens, so a test that opens twice clears its messages or boxes
    // between the openings.
    OperadorRoteirizado operador_;
    std::unique_ptr<estacao::EstacaoExpedicao> estacao_;
};

// Ordering 0 and 7 list order 1001 before 1000, ordering 1 lists 1000 first; each case also starts
// on the first row, with the item fields following that order.
TEST_F(InicioEstacao, OrdemDosPedidos) {
    struct Caso {
        int ordem;
        QList<double> esperado;
    };
    // Order 1002 is cancelled and never listed; an unknown ordering lists ascending.
    for (const Caso& c : {Caso{0, {1001, 1000}}, Caso{1, {1000, 1001}}, Caso{7, {1001, 1000}}}) {
        SCOPED_TRACE(c.ordem);
        // The setting is read by abre() below, so each case reopens the station after the update.
        conn().exec("update quira.config_quira set ordem_carregamento_romaneio = :o",
                    {{"o", c.ordem}});
        abre();
        EXPECT_EQ(pedidos(), c.esperado);
        EXPECT_EQ(estacao_->linhaPedido(), 0);
        EXPECT_EQ(estacao_->campoItem("SEQUENCIAL_PEDIDO").toDouble(), c.esperado.first());
    }
}

// With every order cancelled the grids are empty and no row is current (-1), yet the mode controls
// stay usable and nothing is reported.
TEST_F(InicioEstacao, TodosPedidosCanceladosDeixamAsGradesVazias) {
    conn().exec("update quira_ven.pedido set situacao = 'C'");
    estacao::EstacaoExpedicao& e = abre();
    EXPECT_EQ(e.Q_Pedidos.result().rowCount(), 0);
    EXPECT_EQ(e.linhaPedido(), -1);
    EXPECT_EQ(e.linhaItem(), -1);
    // The items query may not be opened at all when there is no order, so an unopened query counts
    // as zero rows.
    EXPECT_EQ(e.Q_Itens.isOpen() ? e.Q_Itens.result().rowCount() : 0, 0);
    EXPECT_TRUE(e.controles().habilitado("rbEmbarqueLeitor"));
    EXPECT_TRUE(e.controles().habilitado("AdrockGroupBox1"));
    EXPECT_TRUE(e.controles().marcado("rbEmbarqueLeitor"));
    EXPECT_TRUE(operador_.mensagens.empty());
}

// The same rights are checked twice: first with no employee row for the operator, then after one
// is added.
TEST_F(InicioEstacao, DireitosDoOperador) {
    {
        SCOPED_TRACE("sem linha em FUNCIONARIO");
        estacao::EstacaoExpedicao& e = abre();
        EXPECT_FALSE(e.PermiteCodBarManual);
        EXPECT_FALSE(e.controles().habilitado("EditCodBarra"));
        EXPECT_TRUE(e.controles().habilitado("B_Manual"));  // as drawn
        EXPECT_FALSE(e.controles().habilitado("B_Encerra"));
    }
    // The arguments are passed as the plant helper takes them; the second scope sees the rights
    // this row grants.
    planta_->funcionario(1, 0, 1);
    {
        SCOPED_TRACE("com direitos");
        estacao::EstacaoExpedicao& e = abre();
        EXPECT_TRUE(e.PermiteCodBarManual);
        EXPECT_TRUE(e.controles().habilitado("EditCodBarra"));
        EXPECT_TRUE(e.controles().habilitado("B_Encerra"));
        EXPECT_EQ(e.V_ENCERRAR_ITEM_EXPEDICAO, 1);
    }
}

// B_ManualClick receives what would open the dialog; without the right it is never called and a
// message box is shown instead, while Ctrl+Shift+E reports through the message channel at size 18.
TEST_F(InicioEstacao, ManualSemPermissaoSoAvisa) {
    estacao::EstacaoExpedicao& e = abre();
    bool abriu = false;
    e.B_ManualClick([&] { abriu = true; });
    EXPECT_FALSE(abriu);
    ASSERT_EQ(operador_.caixas.shown.size(), 1u);
    EXPECT_EQ(operador_.caixas.shown[0].text,
              "Atenção! O Usuário não tem permissão para informar Manualmente o Código de Barras");
    e.CtrlShiftE();
    EXPECT_EQ(operador_.ultima().texto, "Atenção! Usuário sem permissão para Expedição Manual!!");
    EXPECT_EQ(operador_.ultima().tamanho, 18);
}

// Items 5001 and 5003 belong to the manifest being opened; item 5100 belongs to order 1100 on
// manifest 101 and must keep its release.
TEST_F(InicioEstacao, LiberacoesDoRomaneioSaoRetiradasEGravadas) {
    sql(R"SQL(
insert into quira_ven.item_pedido_log (sequencial_item_pedido, descricao, liberacao)
values (5001, 'LIBERADO', 1), (5003, 'LIBERADO', 1);
insert into quira_ven.romaneio (sequencial_romaneio, codigo_empresa) values (101, 1);
insert into quira_ven.pedido (sequencial_pedido, numero_pedido, codigo_empresa, sequencial_romaneio, situacao)
values (1100, 21100, 1, 101, 'A');
insert into quira_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto, quantidade, quantidade_original)
values (5100, 1100, 1, 1, 1);
insert into quira_ven.item_pedido_log (sequencial_item_pedido, descricao, liberacao) values (5100, 'OUTRO ROMANEIO', 1);
)SQL");
    abre();
    // The withdrawal must be committed, not left in an open transaction.
    EXPECT_FALSE(conn().inTransaction());
    // A second connection sees only committed rows, so the zeros read here prove the commit.
    auto outra = database_->connect();
    const db::Result r = outra->exec(
        "select sequencial_item_pedido, liberacao from quira_ven.item_pedido_log order by 1");
    // Ordered by item: 5001 and 5003 withdrawn (0), 5100 of the other manifest still 1.
    ASSERT_EQ(r.rowCount(), 3);
    EXPECT_EQ(r.value(0, "liberacao").toInt(), 0);
    EXPECT_EQ(r.value(1, "liberacao").toInt(), 0);
    EXPECT_EQ(r.value(2, "liberacao").toInt(), 1);
}

// The customer has layout 7 in every case; the cases vary the printing parameter and whether the
// sales parameters also name a layout.
TEST_F(InicioEstacao, CaixaDeEtiquetaDoCliente) {
    sql(R"SQL(
insert into quira_ven.layout_exp (id_layout_exp, descricao) values (7, 'ETIQUETA CLIENTE');
update quira_fin.cliente set layout_etq_cliente_expedicao = 7;
)SQL");
    struct Caso {
        const char* imprime;
        bool layoutVenda;
        bool visivel, marcado, habilitado;
    };
    // "N" and "S" show the box checked but disabled, "U" shows it checked and lets the operator
    // change it.
    for (const Caso& c : {Caso{"N", true, true, true, false}, Caso{"U", true, true, true, true},
                          Caso{"S", false, true, true, false}}) {
        SCOPED_TRACE(c.imprime);
        conn().exec(
            "update quira_ven.parametros set imprime_etq_cliente_expedicao = :i,"
            " layout_etq_cliente_expedicao = :l",
            {{"i", c.imprime}, {"l", c.layoutVenda ? db::Value(7) : db::Value()}});
        estacao::EstacaoExpedicao& e = abre();
        EXPECT_EQ(e.controles().visivel("cbImprimeEtiquetaCliente"), c.visivel);
        EXPECT_EQ(e.controles().visivel("btnEtiquetaCliente"), c.visivel);
        EXPECT_EQ(e.controles().marcado("cbImprimeEtiquetaCliente"), c.marcado);
        EXPECT_EQ(e.controles().habilitado("cbImprimeEtiquetaCliente"), c.habilitado);
    }
    // Without a customer layout and with "N" the box stays hidden.
    conn().exec("update quira_fin.cliente set layout_etq_cliente_expedicao = null");
    conn().exec("update quira_ven.parametros set imprime_etq_cliente_expedicao = 'N'");
    EXPECT_FALSE(abre().controles().visivel("cbImprimeEtiquetaCliente"));
}

// One scale configuration for station DOCA-TESTE with a single default item on COM1, and a hanging
// line (type 'T') the user is attached to.
TEST_F(InicioEstacao, EscolhaDaBalancaNoModoBalanca) {
    sql(R"SQL(
insert into quira_pcp.balanca (id_balanca, nome_modelo_balanca) values (1, 'TOLEDO');
insert into quira_pcp.parametro_balanca (id_parametro_balanca, codigo_empresa, estacao, tipo_leitor) values (1, 1, 'DOCA-TESTE', 'U');
insert into quira_pcp.parametro_balanca_item (id_parametro_balanca_item, id_parametro_balanca, id_balanca, padrao, porta)
values (10, 1, 1, 1, 'COM1');
insert into quira_pcp.linha_producao (id_linha_producao, codigo_empresa, descricao, tipo_processo) values (1, 1, 'TENDAL', 'T');
insert into quira_pcp.usuario_linha_producao (id_linha_producao, usuario, padrao) values (1, 'POSTGRES', 1);
)SQL");
    contexto_.especieEmbarque = 1;
    {
        // With one scale item the combo is shown but locked on item 10, and the line lookup
        // replaces the label edit.
        estacao::EstacaoExpedicao& e = abre(true);
        EXPECT_FALSE(e.modoLeitor());
        EXPECT_TRUE(e.controles().visivel("cmbBalanca"));
        EXPECT_FALSE(e.controles().habilitado("cmbBalanca"));
        EXPECT_EQ(e.idParametroBalancaItem.toInt(), 10);
        EXPECT_EQ(e.idLinhaProducao.toInt(), 1);
        EXPECT_TRUE(e.controles().visivel("DBLookupLinhaProducao"));
        EXPECT_FALSE(e.controles().visivel("EditCodBarra"));
        EXPECT_TRUE(e.gravarDataabateLoteEntrada);
        EXPECT_TRUE(operador_.mensagens.empty());
    }
    // A second, non-default item on COM3 gives the operator a choice.
    sql(R"SQL(
insert into quira_pcp.parametro_balanca_item (id_parametro_balanca_item, id_parametro_balanca, id_balanca, padrao, porta)
values (11, 1, 1, 0, 'COM3');
)SQL");
    {
        estacao::EstacaoExpedicao& e = abre(true);
        EXPECT_TRUE(e.controles().habilitado("cmbBalanca"));
        EXPECT_EQ(e.idParametroBalancaItem.toInt(), 10);  // the default scale first
    }
    // No hanging line for the user: the station says so.
    conn().exec("delete from quira_pcp.usuario_linha_producao");
    // The message is shown as a label at size 20, not as a box.
    abre(true);
    EXPECT_EQ(operador_.ultima().texto,
              "\r\nUsuário sem permissão nas Linhas de Produção do Tipo Tendal! ");
    EXPECT_EQ(operador_.ultima().tamanho, 20);
    EXPECT_TRUE(operador_.ultima().comoRotulo);
}

// Stock-control version 2 forces reader mode whatever the marks, and hides the mode choice along
// with the group box's title.
TEST_F(InicioEstacao, VersaoDoisForcaOLeitorEEscondeOModo) {
    contexto_.versao_controle_estoque = 2;
    estacao::EstacaoExpedicao& e = abre();
    EXPECT_TRUE(e.modoLeitor());
    EXPECT_FALSE(e.controles().visivel("rbEmbarqueLeitor"));
    EXPECT_FALSE(e.controles().visivel("rbEmbarqueBalanca"));
    EXPECT_EQ(e.controles().procura("AdrockGroupBox1")->titulo, QString());
    // Stock-control version 2 lists the items of every loading place.
    EXPECT_TRUE(e.Q_Itens.params().find("local")->isNull());
}

// "L" in the desk parameters makes the station reader-only.
TEST_F(InicioEstacao, EstacaoSoLeitorEscondeOPainelDePesagem) {
    contexto_.parametrosMesa["TIPO_EXPEDICAO"] = QString("L");
    estacao::EstacaoExpedicao& e = abre();
    EXPECT_FALSE(e.controles().visivel("AdrockGroupBox1"));
    EXPECT_FALSE(e.controles().visivel("NumEdit3"));
    // The top panel shrinks to 92, the same height the window test expects for type "L".
    EXPECT_EQ(e.controles().procura("Panel2")->altura, 92);
    EXPECT_FALSE(e.controles().visivel("Label3D3"));
    // Start-up places the pallet option for the reader; the reader-only layout moves it
    // whenever the reading mode is configured again.
    EXPECT_EQ(e.controles().procura("cbLeituraDePallets")->esquerda, 47);
    e.ConfiguraModoLeitura();
    EXPECT_EQ(e.controles().procura("cbLeituraDePallets")->esquerda, 657);
}

// Category 9 requires entry consistency, and the customer of order 1001 starts with no group
// company, so the first opening refuses the order.
TEST_F(InicioEstacao, CategoriaQueExigeEmpresaDoGrupo) {
    sql(R"SQL(
insert into quira_ven.categoria_pedido (sequencial_categoria_pedido, descricao, gera_consistencia_entrada)
values (9, 'TRANSFERENCIA', 1);
update quira_ven.pedido set sequencial_categoria_pedido = 9 where sequencial_pedido = 1001;
)SQL");
    estacao::EstacaoExpedicao& e = abre();
    ASSERT_EQ(operador_.caixas.shown.size(), 1u);
    EXPECT_EQ(operador_.caixas.shown[0].icon, app::Interaction::Icon::Error);
    EXPECT_EQ(operador_.caixas.shown[0].text,
              "A categoria do pedido está marcada para gerar as consistências de entrada e não "
              "existe empresa \r\ncadastrada para o cliente do pedido. \r\nO pedido 21001 não será "
              "expedido.");
    // The refused order leaves no current item and locks the mode choice.
    EXPECT_EQ(e.linhaItem(), -1);
    EXPECT_FALSE(e.controles().habilitado("rbEmbarqueLeitor"));
    // The customer is a company of the group: the items open.
    conn().exec("update quira_fin.cliente set cgc = '12345678000195'");
    // The box list belongs to the operator, who outlives the first station, so it is cleared
    // before reopening.
    operador_.caixas.shown.clear();
    estacao::EstacaoExpedicao& outra = abre();
    EXPECT_TRUE(operador_.caixas.shown.empty());
    EXPECT_GE(outra.linhaItem(), 0);
}

TEST_F(InicioEstacao, PedidoQueNaoEstaAbertoBloqueiaALeitura) {
    // The operator gets an employee row so that the label edit can be enabled at all; what is
    // disabled below comes from the order's state.
    planta_->funcionario(1);
    conn().exec("update quira_ven.pedido set situacao = 'E' where sequencial_pedido = 1001");
    estacao::EstacaoExpedicao& e = abre();
    for (const char* nome : {"AdrockGroupBox1", "cbLeituraDePallets", "B_Confirma", "EditCodBarra",
                             "B_Encerra", "B_Manual"})
        EXPECT_FALSE(e.controles().habilitado(nome)) << nome;
    // Row 1 is an order still open, and moving to it re-enables reading.
    e.movePedido(1);
    EXPECT_TRUE(e.controles().habilitado("EditCodBarra"));
    EXPECT_TRUE(e.controles().habilitado("B_Manual"));
}

// Item 5020 is weighed with no standard weight, 5021 allows the standard weight, 5022 is cut by
// its whole quantity, and 5003 gets two boxes of 20.5 and 19.5 kg and 2 shipped.
TEST_F(InicioEstacao, QuantidadesDosItens) {
    sql(R"SQL(
insert into quira_ven.produto (sequencial_produto, codigo_produto, descricao, sequencial_linha, peso_bruto, peso_liquido, permite_peso_padrao)
values (20, '20020', 'COSTELA PESO', 1, 25, 25, 0), (21, '20021', 'ACEM PADRAO', 1, 25, 25, 1);
insert into quira_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto, quantidade, quantidade_original,
                                   quantidade_peso, tipo_unidade_medida)
values (5020, 1001, 20, 1000, 1000, 300, 'P'), (5021, 1001, 21, 1000, 1000, 0, 'P');
insert into quira_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto, quantidade, quantidade_original,
                                   quantidade_corte, tipo_unidade_medida)
values (5022, 1001, 2, 5, 5, 5, 'U');
insert into quira_ven.item_pedido_lote (id_item_pedido_lote, sequencial_item_pedido, numero_caixa, peso)
values (1, 5003, 'A', 20.5), (2, 5003, 'B', 19.5);
update quira_ven.item_pedido set quantidade_expedido = 2 where sequencial_item_pedido = 5003;
)SQL");
    estacao::EstacaoExpedicao& e = abre();
    const db::Result& r = e.Q_Itens.result();
    ASSERT_EQ(r.rowCount(), 3);  // the item cut to nothing is not listed
    // Row of an item in the result, or -1 when it is not listed.
    auto linha = [&](int item) {
        for (int i = 0; i < r.rowCount(); ++i)
            if (r.value(i, "SEQUENCIAL_ITEM_PEDIDO").toInt() == item) return i;
        return -1;
    };
    const int peso = linha(5020), padrao = linha(5021), und = linha(5003);
    // The weighed item gets a band of 25 either side of its 1000; 300 weighed leaves 1000 - 300 =
    // 700.
    EXPECT_EQ(r.value(peso, "QUANTIDADE_MINIMA").toDouble(), 975);
    EXPECT_EQ(r.value(peso, "QUANTIDADE_MAXIMA").toDouble(), 1025);
    EXPECT_EQ(r.value(peso, "PESADO").toDouble(), 300);
    EXPECT_EQ(r.value(peso, "RESTANTE").toDouble(), 700);
    EXPECT_EQ(r.value(peso, "TIPO_UNIDADE").toString(), "Peso");
    // The standard-weight item gets no band: both limits are its 1000.
    EXPECT_EQ(r.value(padrao, "QUANTIDADE_MINIMA").toDouble(), 1000);
    EXPECT_EQ(r.value(padrao, "QUANTIDADE_MAXIMA").toDouble(), 1000);
    EXPECT_EQ(r.value(und, "QUANTIDADE_MINIMA").toDouble(), 3);
    EXPECT_EQ(r.value(und, "QUANTIDADE_MAXIMA").toDouble(), 3);
    // 2 shipped of 3 leaves 1; its two boxes add up to 20.5 + 19.5 = 40.
    EXPECT_EQ(r.value(und, "PESADO").toDouble(), 2);
    EXPECT_EQ(r.value(und, "RESTANTE").toDouble(), 1);
    EXPECT_EQ(r.value(und, "TEM_ITEM_LOTE").toInt(), 2);
    EXPECT_DOUBLE_EQ(r.value(und, "PESO_TOTAL").toDouble(), 40);
    EXPECT_EQ(r.value(und, "TIPO_UNIDADE").toString(), "Und");
    // Shipped items come last.
    EXPECT_EQ(r.value(0, "EXPEDIDO").toInt(), 0);

    // The manifest totals count the same two boxes: 40 net, 2 labels, no gross weight.
    const db::Result& t = e.Q_Totalizacao_Romaneio.result();
    EXPECT_DOUBLE_EQ(t.value(0, "PESO_LIQUIDO_TOTAL_ROMANEIO").toDouble(), 40);
    EXPECT_EQ(t.value(0, "QUANTIDADE_ETIQUETA").toInt(), 2);
    EXPECT_EQ(t.value(0, "PESO_BRUTO_TOTAL_ROMANEIO").toDouble(), 0);
}

// Kit 30 (20 kg, piece type 1) holds 2 of product 31 and 1 capote 32, itself made of 3 of part 33
// and 1 of part 34; kit 35 (piece type 5) holds 2 of product 31.
TEST_F(InicioEstacao, ComposicaoECapote) {
    sql(R"SQL(
insert into quira_ven.produto (sequencial_produto, codigo_produto, descricao, sequencial_linha, peso_liquido, romaneio_composicao, tipo_peca)
values (30, '30030', 'KIT CHURRASCO', 1, 20, 1, 1),
       (31, '30031', 'COMPONENTE A', 1, 10, 0, null),
       (32, '30032', 'CAPOTE', 1, 10, 0, null),
       (33, '30033', 'PARTE 1', 1, 5, 0, null),
       (34, '30034', 'PARTE 2', 1, 5, 0, null),
       (35, '30035', 'KIT PECA 5', 1, 20, 1, 5);
insert into quira_ven.composicao (sequencial_produto, sequencial_produto_filho, codigo_almoxarifado, quantidade)
values (30, 31, 1, 2), (30, 32, 1, 1), (32, 33, 1, 3), (32, 34, 1, 1), (35, 31, 1, 2);
insert into quira_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto, quantidade, quantidade_original, tipo_unidade_medida)
values (5030, 1001, 30, 500, 500, 'P'), (5035, 1001, 35, 500, 500, 'P');
insert into quira_ven.item_pedido_lote (id_item_pedido_lote, sequencial_item_pedido, numero_caixa, peso, quantidade, sequencial_produto)
values (1, 5030, 'P1', 5, 1, 33);
)SQL");
    estacao::EstacaoExpedicao& e = abre();
    int linha = -1;
    for (int i = 0; i < e.Q_Itens.result().rowCount(); ++i)
        if (e.Q_Itens.result().value(i, "SEQUENCIAL_ITEM_PEDIDO").toInt() == 5030) linha = i;
    ASSERT_GE(linha, 0);
    // Moving to the kit's item loads its composition into Q_Composicao.
    e.moveItem(linha);
    EXPECT_TRUE(e.controles().visivel("GB_Composicao"));
    const db::Result& c = e.Q_Composicao.result();
    ASSERT_EQ(c.rowCount(), 2);
    for (int i = 0; i < c.rowCount(); ++i) {
        const QString produto = c.value(i, "CODIGO_PRODUTO").toString();
        if (produto == "30031") {
            // 2 x trunc(500 / 20) pieces.
            EXPECT_EQ(c.value(i, "QUANTIDADE_PEDIDO").toDouble(), 50);
            EXPECT_EQ(c.value(i, "CAPOTE").toInt(), 0);
        } else {
            EXPECT_EQ(produto, "30032");
            EXPECT_EQ(c.value(i, "CAPOTE").toInt(), 1);
            // The capote's pieces are its parts, 3 + 1 = 4; the one box of part 33 is 1 of those 4
            // pieces, 0.25 of a capote.
            EXPECT_EQ(c.value(i, "QTDE_PECAS_CAPOTE").toDouble(), 4);
            EXPECT_DOUBLE_EQ(c.value(i, "QUANTIDADE_EXPEDIDO").toDouble(), 0.25);
        }
    }
    // The product on the panel is the first open component.
    EXPECT_EQ(e.produtoMostrado(), c.value(0, "CODIGO_PRODUTO").toString());

    // The same component at quantity 2 under kit 35 is listed at 500, the item's own quantity, not
    // at 2 x trunc(500 / 20) as under kit 30.
    for (int i = 0; i < e.Q_Itens.result().rowCount(); ++i)
        if (e.Q_Itens.result().value(i, "SEQUENCIAL_ITEM_PEDIDO").toInt() == 5035) e.moveItem(i);
    ASSERT_EQ(e.Q_Composicao.result().rowCount(), 1);
    EXPECT_EQ(e.Q_Composicao.result().value(0, "QUANTIDADE_PEDIDO").toDouble(), 500);
}

}  // namespace

// Invoiced by order: the release button of the order shown first follows that order from
// the start, as it does after every scroll.
TEST_F(InicioEstacao, LiberacaoParaFaturamentoDoPrimeiroPedido) {
    // Invoicing by order, with every item of order 1001 marked as shipped, so that order can be
    // released at once.
    conn().runScript(
        "update quira.config_quira set forma_faturamento = 'P';"
        "update quira_ven.item_pedido set expedido = 1 where sequencial_pedido = 1001;");
    estacao::EstacaoExpedicao& e = abre();
    // Order 1001 must be the one shown first, or the check would be about another order.
    ASSERT_EQ(e.campoPedido("SEQUENCIAL_PEDIDO").toInt(), 1001);
    EXPECT_TRUE(e.controles().visivel("panel_liberarfaturamento"));
    EXPECT_TRUE(e.controles().habilitado("b_liberar_faturamento"));
    // An order with an item left to ship: not yet.
    e.movePedido(1);
    // The order on row 1 still has items to ship, so its button is disabled.
    EXPECT_NE(e.campoPedido("SEQUENCIAL_PEDIDO").toInt(), 1001);
    EXPECT_FALSE(e.controles().habilitado("b_liberar_faturamento"));
}
