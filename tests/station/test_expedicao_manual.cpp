// The manual shipping dialog's logic against the database: the label text each input
// gives, the checks and their messages, and the third-party flag handed to the station
// for one reading only.
#include <gtest/gtest.h>

#include "app/interaction.h"
#include "planta_estacao.h"
#include "station/expedicao_manual.h"

namespace {

using estacao::CampoManual;
using estacao::CamposManual;
using estacao::ConfiguracaoManual;
using estacao::EnvioManual;
using estacao::MensagemManual;
using estacao::SituacaoEstacao;

// The short form is the eight-digit box, the weight in hundredths in four digits, then the
// six-digit product: 00000123 | 1234 | 000077 gives 18 characters. With imprimeEmpresa the box
// takes eleven digits, and a given EAN takes the product's place right after it. Both long cases,
// with the same weight and date, end in the same sixteen characters.
TEST(EtiquetaManual, MontadaPelosCampos) {
    const QDate data(2024, 3, 5);
    struct Caso {
        const char* caixa;
        const char* produto;
        const char* ean;
        double peso;
        bool imprimeEmpresa;
        const char* esperado;
    } casos[] = {
        {"123", "77", "", 12.34, false, "000001231234000077"},
        {"123", "00000077", "", 12.34, true, "0000000012300000000007700012340324030500"},
        {"123", "77", "7891234567895", 12.34, true, "0000000012378912345678950012340324030500"},
        // Halves of a hundredth go to the even neighbour.
        {"123", "77", "", 0.125, false, "000001230012000077"},
        {"123", "77", "", 0.135, false, "000001230014000077"},
        // A traceability box number goes as typed.
        {"R1234", "77", "", 1, false, "R12340100000077"},
    };
    // Every case uses the same production date, so only the typed fields and the firm flag vary.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.esperado);
        EXPECT_EQ(estacao::montaEtiquetaManual(
                      QString::fromLatin1(c.caixa), QString::fromLatin1(c.produto),
                      QString::fromLatin1(c.ean), c.peso, data, c.imprimeEmpresa),
                  QString::fromLatin1(c.esperado));
    }
}

// Every test gets a fresh database from the schema template, three stocked boxes and the extra
// rows below, so cases never see each other's writes across tests.
class ExpedicaoManualBanco : public testing::Test {
protected:
    void SetUp() override {
        // Order matters: the session takes a connection from the database, and the plant writes
        // through the session's main connection.
        database_ = std::make_unique<TestDatabase>(TestDatabase::Template::Schema);
        session_ = std::make_unique<db::Session>(database_->connect());
        planta_ = std::make_unique<PlantaEstacao>(conn());
        // The second argument picks the product; the SaidaDoNumeroDaCaixa cases show 1 coming back
        // as code 00010101 and 2 as 00010205.
        planta_->caixa("00000123", 1, 12.34);
        planta_->caixa("00000000123", 2, 21.10);
        planta_->caixa("0000100001", 1, 20.35);
        // A cancelled box, a shipped one (its shipping lot and registration on order
        // 1000), one made by an automatic product reception, one of a product received as
        // a composition, and a box of another firm's product.
        PlantaEstacao::executa(conn(), R"SQL(
insert into quira_pcp.lote_entrada (numero_caixa, sequencial_produto, peso, cancelado)
values ('00000124', 1, 10, 1);
insert into quira_ven.item_pedido_lote (id_item_pedido_lote, sequencial_item_pedido, numero_caixa,
                                        peso, quantidade, data_producao, id_lote, sequencial_produto)
values (1, 5001, '00000125', 15.5, 1, date '2026-12-01', '00000125', 1);
insert into quira_pcp.lote_entrada (numero_caixa, sequencial_produto, peso, expedido, id_item_pedido_lote)
values ('00000125', 1, 15.5, 1, 1);
insert into quira_ven.recepcao_produto (id_recepcao_produto, tipo_recepcao) values (1, 'X'), (2, 'N');
insert into quira_ven.item_recepcao_produto (id_item_recepcao_produto, id_recepcao_produto, numero_caixa,
                                             sequencial_produto_origem)
values (1, 1, '00000126', null), (2, 2, null, 3);
insert into quira_pcp.lote_entrada (numero_caixa, sequencial_produto, peso, id_item_recepcao_produto)
values ('00000127', 2, 18, 2);
insert into quira_ven.linha (sequencial_linha, descricao, produto_terceiro) values (2, 'TERCEIROS', 1);
insert into quira_ven.produto (sequencial_produto, codigo_produto, descricao, sequencial_linha)
values (6, '50001', 'COSTELA DE TERCEIRO', 2);
insert into quira_pcp.lote_entrada (numero_caixa, sequencial_produto, peso, data_producao)
values ('00000128', 6, 9.8, date '2026-11-30'), ('00000129', 6, 9.8, date '2026-12-02');
insert into quira_pcp.pallet (id_pallet) values (77);
)SQL");
        // Both firms are 1, the firm of the shelf row that Confirmacao inserts.
        cfg_.empresaMesa = 1.0;
        cfg_.empresaAtual = 1.0;
    }

    db::Connection& conn() { return session_->main(); }

    // Fields with only the box number set, as the operator leaves them after typing it.
    static CamposManual caixa(const char* numero) {
        CamposManual c;
        c.numeroCaixa = QString::fromLatin1(numero);
        return c;
    }
    // The two builders differ in the last member: false for a message on the board with its size
    // and label flag, true for an error box, which carries size 0 and no label.
    static MensagemManual noQuadro(const QString& texto, int tamanho, bool rotulo = false) {
        return {texto, tamanho, rotulo, false};
    }
    static MensagemManual caixaErro(const QString& texto) { return {texto, 0, false, true}; }

    // Declared in build order, so planta_ is destroyed before session_ and session_ before
    // database_.
    std::unique_ptr<TestDatabase> database_;
    std::unique_ptr<db::Session> session_;
    std::unique_ptr<PlantaEstacao> planta_;
    ConfiguracaoManual cfg_;
};

TEST_F(ExpedicaoManualBanco, ConfiguracaoLidaDoBanco) {
    PlantaEstacao::executa(conn(), R"SQL(
update quira.config_quira set numero_caixa_expedicao_manual = 0;
update quira_ven.parametros set expede_produto_terceiro = 1;
insert into quira_pcp.parametro_numero_etiqueta (codigo_empresa, imprime_empresa) values (1, 1);
)SQL");
    const ConfiguracaoManual c = estacao::carregaConfiguracaoManual(conn(), 2, 1.0);
    // The zero written to numero_caixa_expedicao_manual comes back as CaixaManual 0.
    EXPECT_EQ(c.CaixaManual, 0);
    EXPECT_EQ(c.ExpedeProdutoTerceiro, 1);
    EXPECT_TRUE(c.imprimeEmpresa);
    EXPECT_EQ(c.versaoControleEstoque, 2);
}

// Box 777 belongs to an order item whose product has no production label. That case shows 777 kept
// as typed, while 999, found nowhere, is padded to eight digits before it is refused.
TEST_F(ExpedicaoManualBanco, SaidaDoNumeroDaCaixa) {
    conn().exec(
        "insert into quira_ven.produto (sequencial_produto, codigo_produto, sequencial_linha,"
        " movimentacao_producao, forma_movimentacao) values (7, '60001', 1, 'A', 'S')");
    conn().exec(
        "insert into quira_ven.item_pedido_lote (id_item_pedido_lote, sequencial_item_pedido,"
        " numero_caixa, sequencial_produto) values (2, 5002, '777', 7)");
    const QString naoEncontrada = QStringLiteral("Etiqueta não encontrada na produção!");
    struct Caso {
        const char* nome;
        const char* digitado;
        bool estorno;
        bool imprimeEmpresa;
        // An entry starting with G in a reversal, or with R, is not padded. A box made by the
        // automatic reception is blanked.
        const char* caixa;  // as the step leaves it
        std::vector<MensagemManual> mensagens;
        bool parou;
        const char* produto;
    } casos[] = {
        {"letras",
         "12A4",
         false,
         false,
         "12A4",
         {noQuadro(estacao::msgNumeroCaixaInvalido(), 16)},
         true,
         ""},
        {"gancheira no estorno", "G12A4", true, false, "G12A4", {}, false, ""},
        {"rastreabilidade",
         "R12A4",
         false,
         false,
         "R12A4",
         {noQuadro(naoEncontrada, 20)},
         true,
         ""},
        {"em estoque, 8 dígitos", "123", false, false, "00000123", {}, false, "00010101"},
        {"em estoque, 11 dígitos", "123", false, true, "00000000123", {}, false, "00010205"},
        {"produto sem etiqueta",
         "777",
         false,
         false,
         "777",
         {noQuadro(naoEncontrada, 20)},
         true,
         ""},
        {"cancelada",
         "124",
         false,
         false,
         "00000124",
         {noQuadro(QStringLiteral("A caixa 00000124 está cancelada!"), 20)},
         true,
         ""},
        {"já expedida",
         "125",
         false,
         false,
         "00000125",
         {noQuadro(QStringLiteral("Esta etiqueta já foi expedida no Pedido: 1000, Romaneio: 100!"),
                   16)},
         true,
         ""},
        {"fora da produção",
         "999",
         false,
         false,
         "00000999",
         {noQuadro(naoEncontrada, 20)},
         true,
         ""},
        {"recepção automática",
         "126",
         false,
         false,
         "",
         {noQuadro(
             QStringLiteral("Etiqueta expedida automaticamente pela Recepção de Produtos, não "
                            "é possivel estorna-la pela Expedição!"),
             15, true)},
         true,
         ""},
        {"estorno: linha expedida", "125", true, false, "00000125", {}, true, "00010101"},
        {"estorno: sem linha",
         "998",
         true,
         false,
         "00000998",
         {noQuadro(QStringLiteral("Número de caixa não encontrado !"), 28)},
         true,
         ""},
    };
    // cfg_ is shared by all cases; each one sets only the firm flag and starts from a default
    // situation with just the reversal flag set.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        cfg_.imprimeEmpresa = c.imprimeEmpresa;
        SituacaoEstacao s;
        s.estorno = c.estorno;
        // The reversal of a shipped box stops without a message but still fills the product code,
        // 00010101 for box 125.
        const estacao::PassoManual p =
            estacao::saidaNumeroCaixa(conn(), cfg_, s, caixa(c.digitado));
        EXPECT_EQ(p.campos.numeroCaixa, QString::fromLatin1(c.caixa));
        EXPECT_EQ(p.mensagens, c.mensagens);
        EXPECT_EQ(p.parou, c.parou);
        EXPECT_EQ(p.campos.codigoProduto, QString::fromLatin1(c.produto));
    }
}

// With CaixaManual 0 and no number typed, the step draws an eleven-digit number itself.
TEST_F(ExpedicaoManualBanco, NumeroSorteadoSemCaixaManual) {
    cfg_.CaixaManual = 0;
    SituacaoEstacao s;
    s.pecasEstacao = 3;
    estacao::PassoManual p = estacao::saidaNumeroCaixa(conn(), cfg_, s, CamposManual{});
    EXPECT_EQ(p.campos.numeroCaixa.size(), 11);
    EXPECT_GT(p.campos.numeroCaixa.toLongLong(), 0);
    // Outside reader mode the quantity is taken from the station's piece count, 3 here.
    EXPECT_EQ(p.campos.quantidade, 3);
    EXPECT_EQ(p.foco, CampoManual::CodigoProduto);
    // In reader mode the quantity falls back to 1, and a second call draws a new number.
    s.modoLeitor = true;
    const QString anterior = p.campos.numeroCaixa;
    p = estacao::saidaNumeroCaixa(conn(), cfg_, s, CamposManual{});
    EXPECT_EQ(p.campos.quantidade, 1);
    EXPECT_NE(p.campos.numeroCaixa, anterior);
}

TEST_F(ExpedicaoManualBanco, Confirmacao) {
    // Product 10205 gets a shelf in firm 1 and production stocking is on, so a box outside that
    // shelf is refused in the prateleira case.
    PlantaEstacao::executa(conn(), R"SQL(
insert into quira_pcp.prateleira (id_prateleira, codigo_empresa, codigo_produto) values (1, 1, '10205');
update quira_pcp.parametros set utiliza_estocagem_producao = 1;
)SQL");
    const QDate data(2024, 3, 5);
    // Every typed case shares the date 2024-03-05 and has the quantity field enabled unless a
    // lambda below turns it off.
    auto campos = [&](const char* caixa, const char* produto, double peso, double quantidade = 1) {
        CamposManual c;
        c.numeroCaixa = QString::fromLatin1(caixa);
        c.codigoProduto = QString::fromLatin1(produto);
        c.peso = peso;
        c.quantidade = quantidade;
        c.dataProducao = data;
        c.quantidadeHabilitada = true;
        return c;
    };
    // Only the whole label is typed; the box and product fields stay empty.
    auto codBar = [&](const char* texto) {
        CamposManual c;
        c.codBar = QString::fromLatin1(texto);
        return c;
    };
    // Product 50001 padded to eight digits, with no box number, so the box has to be found by
    // weight.
    auto terceiro = [&](double peso) {
        CamposManual c = campos("", "00050001", peso);
        c.terceiro = true;
        return c;
    };
    // A hook rack's label typed with the rack's weight, the quantity field not offered.
    auto gancheira = [&](double peso) {
        CamposManual c = campos("G15", "", peso, 0);
        c.quantidadeHabilitada = false;
        return c;
    };
    // The same quantity message is expected both where it blocks the send and where the hook rack
    // still ships.
    const QString quantidade = estacao::msgQuantidadeInvalida();
    struct Caso {
        const char* nome;
        int caixaManual;
        bool imprimeEmpresa;
        bool estorno;
        bool pallets;
        CamposManual campos;
        std::optional<EnvioManual> envio;
        std::vector<MensagemManual> mensagens;
        CampoManual foco;
    } casos[] = {
        {"número sorteado",
         0,
         false,
         false,
         false,
         campos("123", "77", 12.34, 2),
         EnvioManual{"000001231234000077", false, 2, false},
         {},
         CampoManual::NumeroCaixa},
        {"número sorteado, etiqueta longa",
         0,
         true,
         false,
         false,
         campos("123", "77", 12.34),
         EnvioManual{"0000000012300000000007700012340324030500", false, 1, false},
         {},
         CampoManual::NumeroCaixa},
        {"quantidade zero",
         0,
         false,
         false,
         false,
         campos("123", "77", 12.34, 0),
         std::nullopt,
         {noQuadro(quantidade, 28)},
         CampoManual::Quantidade},
        {"caixa em estoque digitada",
         1,
         false,
         false,
         false,
         campos("00000123", "", 0),
         EnvioManual{"000001231234010101", false, 1, false},
         {},
         CampoManual::NumeroCaixa},
        {"etiqueta inteira digitada",
         1,
         false,
         false,
         false,
         codBar("0000100001"),
         EnvioManual{"0000100001", false, 1, false},
         {},
         CampoManual::NumeroCaixa},
        {"etiqueta sem padrão",
         1,
         false,
         false,
         false,
         codBar("12345"),
         std::nullopt,
         {noQuadro(QStringLiteral("Padrão de Código de barra não cadastrado (5 posições)!"), 25)},
         CampoManual::Nenhum},
        {"composto de terceiro",
         1,
         false,
         false,
         false,
         campos("00000127", "", 0),
         std::nullopt,
         {caixaErro(QStringLiteral("Operação não permitida! Esta etiqueta não é permitida para o "
                                   "modo manual, pois foi feita uma recepção de terceiro com "
                                   "produto composto."))},
         CampoManual::CodBar},
        {"terceiro: a caixa mais nova do peso",
         1,
         false,
         false,
         false,
         terceiro(9.8),
         EnvioManual{"000001290980050001", false, 1, true},
         {},
         CampoManual::NumeroCaixa},
        {"terceiro: peso sem caixa",
         1,
         false,
         false,
         false,
         terceiro(9.7),
         std::nullopt,
         {caixaErro(QStringLiteral(
             "Caixa do produto 00050001 não encontrada! Tente informar outro peso."))},
         CampoManual::Nenhum},
        {"prateleira: caixa fora dela",
         0,
         false,
         false,
         false,
         campos("321", "10205", 20),
         std::nullopt,
         {noQuadro(QStringLiteral("Número da Etiqueta Inválido !"), 20)},
         CampoManual::NumeroCaixa},
        {"pallet",
         1,
         false,
         false,
         true,
         codBar("P77"),
         EnvioManual{"P77", false, 1, false},
         {},
         CampoManual::NumeroCaixa},
        {"pallet desconhecido",
         1,
         false,
         false,
         true,
         codBar("P78"),
         std::nullopt,
         {caixaErro(QStringLiteral("Pallet não encontrado com o Código de Barras informado !"))},
         CampoManual::CodBar},
        {"estorno: a etiqueta expedida",
         1,
         false,
         true,
         false,
         campos("00000125", "", 0),
         EnvioManual{"00000125", false, 1, false},
         {},
         CampoManual::NumeroCaixa},
        {"estorno: gancheira, sem peso",
         1,
         false,
         true,
         false,
         campos("G15", "", 35.5),
         EnvioManual{"G15", true, 1, false, 0},
         {},
         CampoManual::NumeroCaixa},
        {"gancheira: o peso digitado",
         1,
         false,
         false,
         false,
         gancheira(35.5),
         EnvioManual{"G15", true, 1, false, 35.5},
         {noQuadro(quantidade, 28)},
         CampoManual::NumeroCaixa},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case sets all the configuration it relies on; ExpedeProdutoTerceiro is 1
        // throughout, so the third-party cases are never refused by the parameter.
        cfg_.CaixaManual = c.caixaManual;
        cfg_.imprimeEmpresa = c.imprimeEmpresa;
        cfg_.ExpedeProdutoTerceiro = 1;
        SituacaoEstacao s;
        s.estorno = c.estorno;
        s.leituraPallets = c.pallets;
        // A fresh, empty codbar per case, filled or cleared by confirmaManual through the
        // reference.
        QString codbar;
        const estacao::ConfirmacaoManual r =
            estacao::confirmaManual(conn(), cfg_, s, c.campos, codbar);
        EXPECT_EQ(r.envio, c.envio);
        EXPECT_EQ(r.passo.mensagens, c.mensagens);
        EXPECT_EQ(r.passo.foco, c.foco);
        // A step stops exactly when nothing is sent, so every refusal case expects no envio.
        EXPECT_EQ(r.passo.parou, !c.envio.has_value());
        // Worked case: box 00000123 typed alone ships as 00000123 | 1234 | 010101, its weight and
        // product taken from stock. For product 50001 at 9.8, boxes 128 and 129 both match; the
        // newer production date wins, giving 000001290980050001.
        if (r.envio) {
            // Ready for the next box.
            EXPECT_TRUE(r.passo.campos.numeroCaixa.isEmpty());
            EXPECT_EQ(r.passo.campos.peso, 0);
            EXPECT_TRUE(codbar.isEmpty());
        }
    }
}

// Box 00000123 weighs exactly 12.34, so a box search would find it; the refusal must therefore
// come from the product's line check, with the box number still empty.
TEST_F(ExpedicaoManualBanco, TerceiroRecusaLinhaComumAntesDeProcurarCaixa) {
    cfg_.ExpedeProdutoTerceiro = 1;
    CamposManual c;
    c.codigoProduto = QStringLiteral("00010101");
    c.peso = 12.34;  // box 00000123 weighs this, but its line is not of other firms
    c.terceiro = true;
    QString codbar;
    // The braces give a default situation: no reversal, no pallet reading.
    const estacao::ConfirmacaoManual r = estacao::confirmaManual(conn(), cfg_, {}, c, codbar);
    EXPECT_FALSE(r.envio);
    ASSERT_EQ(r.passo.mensagens.size(), 1u);
    EXPECT_EQ(r.passo.mensagens[0],
              caixaErro(QStringLiteral(
                  "Produto informado não pertence a uma linha de Produtos de Terceiro!")));
    // Focus returns to the product code, the field the refusal is about.
    EXPECT_EQ(r.passo.foco, CampoManual::CodigoProduto);
    EXPECT_EQ(r.passo.campos.numeroCaixa, QString());
}

// The third-party flag the dialog hands over reaches the reading it was chosen for
// (a box produced today ships) and no later one: neither a manual reading refused at
// its entry nor the next label read in the label edit carries it.
TEST_F(ExpedicaoManualBanco, ProdutoTerceiroSoParaALeituraEntregue) {
    // The three boxes are produced today with product 1. Without the third-party flag, the station
    // refuses them with the today message checked below.
    planta_->funcionario(1);
    for (const char* numero : {"0000100002", "0000100003", "0000100004"})
        conn().exec(
            "insert into quira_pcp.lote_entrada (numero_caixa, sequencial_produto, data_producao,"
            " data_impressa, data_validade, peso, codigo_almoxarifado, numero_lote, tara_total)"
            " values (:n, 1, current_date, current_date, current_date + 40, 20.35, 1, 'L1', 0.8)",
            {{"n", QString::fromLatin1(numero)}});
    OperadorRoteirizado operador;
    // FormCreate runs before FormShow, and the order can only be chosen after FormShow has loaded
    // Q_Pedidos.
    estacao::EstacaoExpedicao e(*session_, PlantaEstacao::contexto(), operador);
    e.FormCreate();
    e.FormShow();
    // Order 1000 is picked by its sequence, not by row position, since the row order of the query
    // is not fixed here.
    for (int i = 0; i < e.Q_Pedidos.result().rowCount(); ++i)
        if (e.Q_Pedidos.result().value(i, "SEQUENCIAL_PEDIDO").toInt() == 1000) e.movePedido(i);
    const QString hoje = QStringLiteral("Não carregar produtos produzidos hoje !");
    auto manual = [&](const QString& texto) {
        // The flag is set inside the callable handed to B_ManualClick, so it reaches only the
        // reading that callable starts.
        e.B_ManualClick([&] {
            e.produtoTerceiroInformado = true;
            e.ExecutaLeituraManual(texto);
        });
    };

    // Cleared so that only this reading's messages are checked.
    operador.mensagens.clear();
    manual(QStringLiteral("0000100002"));
    EXPECT_TRUE(e.leitura().produtoTerceiro);
    EXPECT_TRUE(e.leitura().gravou) << operador.textos().join(u'|').toStdString();
    EXPECT_FALSE(operador.textos().contains(hoje));

    // Refused at the entry (no layout of 3 characters): the flag goes with it.
    manual(QStringLiteral("123"));
    // A three-character entry has no layout and is refused before any reading, and the flag is
    // dropped with it.
    EXPECT_FALSE(e.produtoTerceiroInformado);

    operador.mensagens.clear();
    // The catch lets the test check the refusal whether or not this reading ends by throwing
    // app::SilentAbort.
    try {
        e.EditCodBarraExit(QStringLiteral("0000100003"));
    } catch (const app::SilentAbort&) {
    }
    // A box like the first one, read without the flag, is not recorded and draws the today
    // message.
    EXPECT_FALSE(e.leitura().produtoTerceiro);
    EXPECT_FALSE(e.leitura().gravou);
    EXPECT_TRUE(operador.textos().contains(hoje)) << operador.textos().join(u'|').toStdString();
}

}  // namespace
