// The decisions of a registration over exact values: weight bounds and limits, the
// vehicle's capacity, the quantity decision, the order's state, a composition's closing
// and a capote's weight split.
#include <gtest/gtest.h>

#include "station/decisao_quantidade.h"
#include "station/leitura_pallet.h"
#include "station/limites_peso.h"
#include "station/partes_capote.h"
#include "station/registro_leitura.h"

using namespace estacao;

namespace {

constexpr Milesimos kg(double v) { return static_cast<Milesimos>(v * 1000 + (v < 0 ? -0.5 : 0.5)); }

const ParametrosPeso kParametros{10000, 10000, 20000};  // 10 % max, 10 % min, 20 % limit

TEST(LimitesPeso, PadraoDeVinteQuilosPorDuasPecas) {
    // Two pieces of 20 kg give a standard of 40 kg, a maximum of 44 (+10 %), a minimum of 4 (10 %
    // of the standard) and a limit of 48 (+20 %).
    EXPECT_EQ(calculaLimitesPeso(kg(20), 2, kParametros),
              (LimitesPeso{kg(40), kg(44), kg(4), kg(48)}));
    // Pieces not positive count as one; bounds that fall between thousandths round
    // inwards so that whole-thousandth weights compare exactly.
    EXPECT_EQ(calculaLimitesPeso(kg(20), 0, kParametros).padrao, kg(20));
    // A standard of one thousandth with a 33.333 % maximum gives 1.33, rounded down to 1; a 50 %
    // minimum gives 0.5, rounded up to 1.
    const LimitesPeso estreito = calculaLimitesPeso(1, 1, {33333, 50000, 33333});
    EXPECT_EQ(estreito.maximo, 1);
    EXPECT_EQ(estreito.minimo, 1);
}

TEST(LimitesPeso, PesoInvalidoEAcimaDoMaximo) {
    const LimitesPeso l = calculaLimitesPeso(kg(20), 2, kParametros);
    const QString fim = QStringLiteral(
        ".\rVerifique Cadastro de Produtos aba \"Geral\" - \"Expedição\", ou o Percentual de "
        "Tolerância nos Parâmetros de Vendas, aba \"Expedição\"");
    struct Caso {
        double peso;
        bool sobra;
        QString mensagem;  // empty: goes on
        bool acimaMaximo;
    };
    // Above 48 the weight is refused, with the limit written to two decimals; from 44.001 to 48 it
    // passes but counts as above the maximum; below 4 it is refused unless the reading is a
    // leftover (sobra).
    const Caso casos[] = {
        {48.5, false, "PESO INVÁLIDO !\rAcima do Limite de 48,00" + fim, true},
        {48.001, false, "PESO INVÁLIDO !\rAcima do Limite de 48,00" + fim, true},
        {48.0, false, {}, true},
        {45.0, false, {}, true},
        {44.001, false, {}, true},
        {44.0, false, {}, false},
        {4.0, false, {}, false},
        {3.0, false, "PESO INVÁLIDO !\rAbaixo do Limite de 4,00" + fim, false},
        {3.0, true, {}, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.peso);
        const ResultadoPasso r = VerificaPesoInvalido(l, kg(c.peso), c.sobra);
        if (c.mensagem.isEmpty()) {
            EXPECT_FALSE(r.recusou());
        } else {
            EXPECT_EQ(r, ResultadoPasso::recusa(c.mensagem, 19, true));
        }
        EXPECT_EQ(acimaDoMaximo(l, kg(c.peso)), c.acimaMaximo);
    }
    // A product without a standard weight has no bounds.
    const LimitesPeso semPadrao = calculaLimitesPeso(0, 1, kParametros);
    EXPECT_FALSE(VerificaPesoInvalido(semPadrao, kg(30), false).recusou());
    EXPECT_FALSE(acimaDoMaximo(semPadrao, kg(30)));
}

TEST(LimitesPeso, LimitesDoProduto) {
    const QString fim = QStringLiteral(" KG \r\nestipulado no cadastro de produtos!");
    struct Caso {
        const char* nome;
        DadosLimiteProduto dados;
        double peso, bruto;
        ResultadoPasso esperado;
    };
    // The item minimum applies only with its flag on and is checked against the net weight: 9.99
    // kg is refused and exactly 10 kg passes.
    DadosLimiteProduto minimoItem{true, kg(10), false, {}, {}, {}};
    // Type "B" checks only the gross weight against 20 to 30 kg, so a net weight of 31 kg inside a
    // gross of 29 kg passes; type "L" checks the net weight instead.
    DadosLimiteProduto bruto{false, 0, true, "B", kg(20), kg(30)};
    DadosLimiteProduto liquido{false, 0, true, "L", kg(20), kg(30)};
    // With both limits empty no weight is checked, even 1000 kg.
    DadosLimiteProduto semLimites{false, 0, true, "L", {}, {}};
    const Caso casos[] = {
        {"minimo do item", minimoItem, 9.99, 11,
         ResultadoPasso::recusa("O PESO MÍNIMO PARA ESTE PRODUTO É 10,00 KG!", 18)},
        {"minimo do item atingido", minimoItem, 10, 11, ResultadoPasso::continua()},
        {"minimo sem utiliza_peso_minimo", DadosLimiteProduto{false, kg(10), false, {}, {}, {}}, 5,
         6, ResultadoPasso::continua()},
        {"bruto acima", bruto, 25, 30.5,
         ResultadoPasso::recusa("Produto com Peso Bruto acima do limite de 30,00" + fim, 18, true)},
        {"bruto abaixo", bruto, 25, 19,
         ResultadoPasso::recusa("Produto com Peso Bruto abaixo do limite de 20,00" + fim, 18,
                                true)},
        {"bruto dentro, liquido fora", bruto, 31, 29, ResultadoPasso::continua()},
        {"liquido acima", liquido, 30.01, 25,
         ResultadoPasso::recusa("Produto com Peso Liquido acima do limite de 30,00" + fim, 18,
                                true)},
        {"liquido abaixo", liquido, 19.99, 25,
         ResultadoPasso::recusa("Produto com Peso Liquido abaixo do limite de 20,00" + fim, 18,
                                true)},
        {"limites nulos", semLimites, 1000, 1000, ResultadoPasso::continua()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(VerificaLimitesProduto(c.dados, kg(c.peso), kg(c.bruto)), c.esperado);
    }
}

TEST(LimitesPeso, CapacidadeDoVeiculo) {
    const DadosCapacidade base{true, kg(8000), kg(10000), kg(9500), 10000, false};
    struct Caso {
        const char* nome;
        DadosCapacidade dados;
        double peso;
        ResultadoCapacidade esperado;
    };
    DadosCapacidade semPesagem = base;
    semPesagem.possuiPesagemCadastrada = false;
    DadosCapacidade semTara = base;
    semTara.taraVeiculo = 0;
    DadosCapacidade liberada = base;
    liberada.possuiLiberacaoCargaMaxima = true;
    // Crossing the tolerance by one gram does not refuse: the step continues and only the result's
    // second member turns true. A manifest without a weighing, or a vehicle with zero tare, is
    // refused with the messages shown.
    const Caso casos[] = {
        {"cabe", base, 100, {}},
        {"no limite da tolerancia", base, 1500, {}},
        {"passa da tolerancia", base, 1500.001, {ResultadoPasso::continua(), true}},
        {"liberada", liberada, 5000, {}},
        {"sem pesagem",
         semPesagem,
         1,
         {ResultadoPasso::recusa("ATENÇÃO! Pesagem Balanção não foi informado no Romaneio "
                                 "!\rPor favor verifique.",
                                 28, true),
          false}},
        {"sem tara",
         semTara,
         1,
         {ResultadoPasso::recusa(
              "ATENÇÃO! A Tara do Veículo está com valor igual a Zero!\rPor favor verifique.", 28,
              true),
          false}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(VerificaCapacidadeVeiculo(c.dados, kg(c.peso)), c.esperado);
    }
}

// A weight item: 100 kg ordered within 90 to 110, with the remainder clamped at zero once the
// shipped weight passes the order.
FigurasItem itemPeso(double pesado) {
    FigurasItem f;
    f.tipoUnidadeMedida = "P";
    f.quantidadePedido = kg(100);
    f.quantidadeMinima = kg(90);
    f.quantidadeMaxima = kg(110);
    f.pesado = kg(pesado);
    f.restante = std::max<Milesimos>(f.quantidadePedido - f.pesado, 0);
    return f;
}

// A unit item has order, minimum and maximum equal, so no tolerance; units go through kg, so 10
// units become 10000 thousandths.
FigurasItem itemUnidades(double pedido, double pesado, bool apuracao = false) {
    FigurasItem f;
    f.tipoUnidadeMedida = "U";
    f.quantidadePedido = f.quantidadeMinima = f.quantidadeMaxima = kg(pedido);
    f.pesado = kg(pesado);
    f.restante = std::max<Milesimos>(f.quantidadePedido - f.pesado, 0);
    f.apuracaoQuantidadeExpedida = apuracao;
    return f;
}

TEST(DecisaoQuantidade, ItemDePeso) {
    // Ordered 100 kg, minimum 90, maximum 110, 80 kg shipped.
    struct Caso {
        double caixa;
        CasoQuantidade esperado;
    };
    // With 80 kg shipped, a box below 10 kg stays under the 90 minimum, 10 to 19.999 kg reaches it
    // and asks whether to close, 20 to 30 kg closes, and anything above 30 kg passes the 110
    // maximum.
    const Caso casos[] = {
        {5, CasoQuantidade::Registra},          {9.999, CasoQuantidade::Registra},
        {10, CasoQuantidade::PerguntaEncerrar}, {15, CasoQuantidade::PerguntaEncerrar},
        {20, CasoQuantidade::RegistraEncerra},  {25, CasoQuantidade::RegistraEncerra},
        {30, CasoQuantidade::RegistraEncerra},  {30.001, CasoQuantidade::Excesso},
        {35, CasoQuantidade::Excesso},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caixa);
        EXPECT_EQ(decideQuantidade(itemPeso(80), kg(c.caixa), kg(1)), c.esperado);
    }
}

TEST(DecisaoQuantidade, ItemDeUnidades) {
    struct Caso {
        const char* nome;
        FigurasItem item;
        double pecas;
        CasoQuantidade esperado;
    };
    // Without counting (apuracao) a reading counts as one unit whatever its pieces, so 9 + 6
    // closes at 10; with it the pieces count, 8 + 3 exceeds, and zero pieces still count as one.
    const Caso casos[] = {
        {"9 de 10: fecha", itemUnidades(10, 9), 1, CasoQuantidade::RegistraEncerra},
        {"8 de 10", itemUnidades(10, 8), 1, CasoQuantidade::Registra},
        {"10 de 10: excesso", itemUnidades(10, 10), 1, CasoQuantidade::Excesso},
        {"11 de 10: excesso", itemUnidades(10, 11), 1, CasoQuantidade::Excesso},
        {"pecas sem apuracao contam 1", itemUnidades(10, 9), 6, CasoQuantidade::RegistraEncerra},
        {"apuracao: 8 + 2", itemUnidades(10, 8, true), 2, CasoQuantidade::RegistraEncerra},
        {"apuracao: 8 + 3", itemUnidades(10, 8, true), 3, CasoQuantidade::Excesso},
        {"apuracao: pecas 0 contam 1", itemUnidades(10, 8, true), 0, CasoQuantidade::Registra},
        {"resto maior que a caixa", itemUnidades(10, 9.6), 0.3, CasoQuantidade::NaoRegistra},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(decideQuantidade(c.item, kg(0), kg(c.pecas)), c.esperado);
    }
}

TEST(DecisaoQuantidade, SituacaoDoCaminhoSimples) {
    FigurasItem fechado = itemUnidades(10, 10);
    fechado.expedido = true;
    // An out-of-range reading gives ForaDaFaixa, or ForaDaFaixaItemFechado when the item is
    // already shipped; inside the range a shipped item gives ItemFechado, and only otherwise does
    // the quantity decision run (80 + 15 = 95 kg asks to close).
    EXPECT_EQ(situacaoSimples(itemPeso(80), true, kg(50), kg(1)).caso, CasoSimples::ForaDaFaixa);
    EXPECT_EQ(situacaoSimples(fechado, true, kg(50), kg(1)).caso,
              CasoSimples::ForaDaFaixaItemFechado);
    EXPECT_EQ(situacaoSimples(fechado, false, kg(5), kg(1)).caso, CasoSimples::ItemFechado);
    EXPECT_EQ(situacaoSimples(itemPeso(80), false, kg(15), kg(1)),
              (SituacaoSimples{CasoSimples::Quantidade, CasoQuantidade::PerguntaEncerrar}));
}

TEST(DecisaoQuantidade, SituacaoDoPedido) {
    struct Caso {
        const char* nome;
        const char* sefaz;
        const char* remessa;
        const char* situacao;
        bool liberado, faturamentoP, importando;
        QString texto;
        int tamanho;
        bool rotulo;
    };
    // The "sefaz" case also has situation "C", yet its Sefaz message wins, so the customer's
    // restriction is checked before the order's situation; the remessa restriction comes next.
    const Caso casos[] = {
        {"aberto", "", "", "A", false, true, false, {}, 0, false},
        {"sefaz", "B", "B", "C", false, false, false,
         "Cliente com Restrição na Sefaz! Não é possível expedir este pedido!", 14, false},
        {"remessa", "", "B", "C", false, false, false,
         "Cliente da Nota de Remessa com Restrição na Sefaz! Não é possível expedir este "
         "pedido!",
         12, false},
        {"faturado", "", "", "F", false, false, false, "Pedido Faturado. Impossível expedir !", 28,
         false},
        {"cancelado", "", "", "C", false, false, false, "Pedido Cancelado. Impossível expedir !",
         28, false},
        {"liberado para faturamento", "", "", "A", true, true, false,
         "O Pedido 21000 foi liberado para faturamento.\r\nSerá necessário voltar o pedido para "
         "expedição antes de expedir!",
         20, true},
        {"liberado, faturamento por nota", "", "", "A", true, false, false, {}, 0, false},
        {"liberado, importando arquivo", "", "", "A", true, true, true, {}, 0, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        FigurasItem f = itemPeso(0);
        f.numeroPedido = "21000";
        f.situacaoSefazExpedicao = c.sefaz;
        f.situacaoSefazRemessa = c.remessa;
        f.situacaoPedido = c.situacao;
        f.pedidoExpedido = c.liberado;
        const ResultadoPasso r = VerificaSituacaoPedido(f, c.faturamentoP, c.importando);
        if (c.texto.isEmpty()) {
            EXPECT_FALSE(r.recusou());
        } else {
            EXPECT_EQ(r, ResultadoPasso::recusa(c.texto, c.tamanho, c.rotulo));
        }
    }
    // A production date earlier than the first argument is refused, with that date written in the
    // message; an equal date passes, and so does a null minimum.
    EXPECT_EQ(VerificaDataProducao(QDate(2026, 12, 2), QDate(2026, 12, 1)),
              ResultadoPasso::recusa("Data produção deve ser igual ou maior que 02/12/2026 !", 20));
    EXPECT_FALSE(VerificaDataProducao(QDate(2026, 12, 1), QDate(2026, 12, 1)).recusou());
    EXPECT_FALSE(VerificaDataProducao(QDate(), QDate(2026, 12, 1)).recusou());
}

TEST(DecisaoQuantidade, EncerramentoDaComposicao) {
    using C = FigurasComponente;
    struct Caso {
        const char* nome;
        std::vector<C> componentes;
        bool romaneioComposicao;
        bool encerra;
    };
    // Each component pairs a required and a shipped quantity, and shipping more than required
    // counts as complete; with romaneioComposicao false only the first component decides, and no
    // components at all closes.
    const Caso casos[] = {
        {"sem componentes", {}, true, true},
        {"todos completos", {{kg(2), kg(2)}, {kg(3), kg(4)}}, true, true},
        {"segundo aberto", {{kg(2), kg(2)}, {kg(3), kg(1)}}, true, false},
        {"primeiro aberto", {{kg(2), kg(1)}, {kg(3), kg(3)}}, true, false},
        {"romaneio 0: o primeiro completo decide", {{kg(2), kg(2)}, {kg(3), kg(1)}}, false, true},
        {"romaneio 0: o primeiro aberto decide", {{kg(2), kg(1)}, {kg(3), kg(3)}}, false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(encerraComposicao(c.componentes, c.romaneioComposicao), c.encerra);
    }
}

TEST(DecisaoQuantidade, DivisaoDoCapote) {
    struct Caso {
        double peso;
        std::vector<Milesimos> percentuais;
        std::vector<Milesimos> partes;
    };
    // Percentages are in thousandths of a percent; parts round to two decimals and the first takes
    // the remainder: 10 kg at 33.333 % each gives 3.33, and the first gets 3.34 so the parts sum
    // to 10.
    const Caso casos[] = {
        {100, {50000, 30000, 20000}, {kg(50), kg(30), kg(20)}},
        {10, {33333, 33333, 33334}, {kg(3.34), kg(3.33), kg(3.33)}},
        {100.005, {50000, 50000}, {kg(50.005), kg(50.00)}},
        {7, {}, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.peso);
        EXPECT_EQ(divideCapote(kg(c.peso), c.percentuais), c.partes);
    }
    // Three decimals: each part exact to the gram, the first one taking the remainder.
    EXPECT_EQ(divideCapote(kg(1), {33333, 33333, 33334}, 3),
              (std::vector<Milesimos>{334, 333, 333}));
}

TEST(PartesCapote, EtiquetasVerificadasAntesDeTudo) {
    auto parte = [](const char* codigo, std::optional<EtiquetaParteCapote> e) {
        return ParteCapote{codigo, {}, 50000, std::move(e)};
    };
    // Fields in order: label number, lot id, lot weight, shipped flag, manifest it was shipped in,
    // piece type.
    const EtiquetaParteCapote livre{"0000700001", 1, 50 * kMil, false, {}, 1};
    EtiquetaParteCapote noRomaneio = livre;
    noRomaneio.romaneioExpedido = "5012";
    EtiquetaParteCapote expedida = livre;
    expedida.expedida = true;
    EtiquetaParteCapote outraPeca = noRomaneio;
    outraPeca.tipoPeca = 7;
    struct Caso {
        const char* nome;
        std::vector<ParteCapote> partes;
        QString mensagem;
    };
    // A missing label names the part's product; a label already in a manifest names the piece
    // type, piece type 1 here as Traseiro, while type 7 leaves the name empty; a shipped label
    // gives its number. A free first part followed by a faulty second shows that every part is
    // checked.
    const Caso casos[] = {
        {"todas livres", {parte("20001", livre), parte("20002", livre)}, {}},
        {"sem etiqueta",
         {parte("20001", livre), parte("20002", std::nullopt)},
         "Etiqueta não localizada para o produto 20002 pertencente a composição capote!"},
        {"ja no romaneio",
         {parte("20001", noRomaneio)},
         "Etiqueta do Traseiro já expedida no Romaneio 5012."},
        {"peca sem nome", {parte("20001", outraPeca)}, "Etiqueta  já expedida no Romaneio 5012."},
        {"expedida",
         {parte("20001", livre), parte("20002", expedida)},
         "Etiqueta 0000700001 já expedida!"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const ResultadoPasso r = VerificaEtiquetasCapote(c.partes);
        if (c.mensagem.isEmpty()) {
            EXPECT_FALSE(r.recusou());
        } else {
            EXPECT_EQ(r, ResultadoPasso::recusa(c.mensagem, 20, true));
        }
    }
}

TEST(PartesCapote, LinhasEPesosDasPartes) {
    const EtiquetaParteCapote a{"0000700001", 11, 51 * kMil, false, {}, 1};
    const EtiquetaParteCapote b{"0000700002", 12, 49 * kMil, false, {}, 3};
    // Shares of 33.333 % and 66.667 % of a 100 kg scale weight: the second part gets 66.667 kg and
    // the first takes the difference, so the total stays exactly 100.
    const std::vector<ParteCapote> comEtiquetas{{"20001", 1, 33333, a}, {"20002", 2, 66667, b}};
    // Scale weight: shares of it to the gram, the first part taking the difference.
    std::vector<ParteRegistro> linhas = partesCapote(comEtiquetas, "R1", kg(100), kg(100));
    ASSERT_EQ(linhas.size(), 2u);
    EXPECT_EQ(linhas[0].numeroCaixa, "0000700001");
    EXPECT_EQ(linhas[0].idLoteEntrada, db::Value(11));
    EXPECT_EQ(linhas[0].peso + linhas[1].peso, kg(100));
    EXPECT_EQ(linhas[1].peso, kg(66.667));
    // No scale weight: each labelled part weighs its lot.
    linhas = partesCapote(comEtiquetas, "R1", 0, kg(100));
    EXPECT_EQ(linhas[0].peso, 51 * kMil);
    EXPECT_EQ(linhas[1].peso, 49 * kMil);
    // Parts without labels take the capote's label and two-decimal shares of the
    // reading's weight, with or without a scale weight.
    linhas =
        partesCapote({{"20001", 1, 50000, {}}, {"20002", 2, 30000, {}}, {"20003", 3, 20000, {}}},
                     "R000000000000009", 0, kg(100.005));
    ASSERT_EQ(linhas.size(), 3u);
    EXPECT_EQ(linhas[2].numeroCaixa, "R000000000000009");
    EXPECT_TRUE(linhas[2].idLoteEntrada.isNull());
    EXPECT_EQ(linhas[0].peso, kg(50.005));
    EXPECT_EQ(linhas[1].peso, kg(30));
    EXPECT_EQ(linhas[2].peso, kg(20));
}

TEST(AposRegistro, RotuloDePalletSemAOpcao) {
    const ResultadoPasso aviso =
        ResultadoPasso::aviso("É necessário habilitar a opção \"Leitura de Pallets\" !", 20);
    // A pallet label is recognised after trimming and in either case of P, and warns only when
    // pallet reading is off.
    EXPECT_EQ(avisoLeituraPallets(" p00000000000123", false), aviso);
    EXPECT_FALSE(avisoLeituraPallets("P00000000000123", true).avisou());
    EXPECT_FALSE(avisoLeituraPallets("0000100001", false).avisou());
    // The pallet id comes back only when the last argument is true, and for a pallet label only
    // with pallet reading on; a null id always gives null.
    EXPECT_EQ(palletADesmontar("0000100001", false, 9, true), db::Value(9));
    EXPECT_TRUE(palletADesmontar("0000100001", false, 9, false).isNull());
    EXPECT_TRUE(palletADesmontar("P00000000000009", false, 9, true).isNull());
    EXPECT_EQ(palletADesmontar("P00000000000009", true, 9, true), db::Value(9));
    EXPECT_TRUE(palletADesmontar("0000100001", false, {}, true).isNull());
}

TEST(LeituraPallet, PrimeiraPassagem) {
    auto caixa = [](const char* numero, const char* produto, bool bloqueado = false,
                    bool semEtiqueta = false) {
        CaixaPallet c;
        c.codigoBarra = numero;
        c.codigoProduto = produto;
        c.bloqueado = bloqueado;
        c.produtoSemEtiqueta = semEtiqueta;
        return c;
    };
    const QString semEtiqueta = QStringLiteral(
        "O produto 20001, 20002 contido no Pallet esta parametrizado com Forma de Movimentação "
        "Sem Código de Barras, o Pallet não pode ser expedido.");
    const QString sif =
        QStringLiteral("Não é permitido enviar produtos do SIF 99 para o cliente 7!");
    struct Caso {
        const char* nome;
        std::optional<std::vector<CaixaPallet>> caixas;
        QString recusadaPeloItem;  // SetaItemPedido refuses this box
        QStringList mensagens;
        bool gravou;
        int vistas;  // boxes SetaItemPedido saw
    };
    // A missing pallet and an empty one refuse before any box is seen; a blocked box stops the
    // pass at once, before SetaItemPedido sees it; an item refusal stops at that box with no
    // message of its own.
    const Caso casos[] = {
        {"inexistente", std::nullopt, {}, {"Pallet inválido !"}, false, 0},
        {"vazio", std::vector<CaixaPallet>{}, {}, {"Pallet Vazio !"}, false, 0},
        {"todas passam", std::vector{caixa("1", "10101"), caixa("2", "10101")}, {}, {}, true, 2},
        {"bloqueada para tudo",
         std::vector{caixa("1", "10101"), caixa("2", "10101", true), caixa("3", "10101")},
         {},
         {"Operação não permitida! Esse produto foi bloqueado pelo processo de Bloqueio Produção "
          "dentro deste Pallet! Verifique!"},
         false,
         1},
        {"sif e sem etiqueta seguem a passagem",
         std::vector{caixa("1", "20001", false, true), caixa("99", "10101"),
                     caixa("3", "20002", false, true), caixa("4", "20001", false, true)},
         {},
         {sif, semEtiqueta},
         false,
         4},
        {"item recusado para",
         std::vector{caixa("1", "10101"), caixa("2", "10999"), caixa("3", "10101")},
         "2",
         {},
         false,
         2},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        int vistas = 0;
        ChecagensPallet checagens;
        // Only the box with barcode "99" fails the SIF check.
        checagens.restricaoSif = [&](const CaixaPallet& k) -> std::optional<QString> {
            if (k.codigoBarra == "99") return sif;
            return std::nullopt;
        };
        checagens.setaItemPedido = [&](const QString& numero) {
            ++vistas;
            return numero == c.recusadaPeloItem;
        };
        const PassagemPallet p = primeiraPassagemPallet(c.caixas, checagens);
        QStringList mensagens;
        for (const ResultadoPasso& m : p.mensagens) mensagens << m.mensagem().mensagem;
        EXPECT_EQ(mensagens, c.mensagens);
        EXPECT_EQ(p.gravou, c.gravou);
        EXPECT_EQ(vistas, c.vistas);
        // Boxes come back only when the pallet was saved; any refusal leaves the list empty.
        EXPECT_EQ(p.caixas.size(), c.gravou ? c.caixas->size() : 0u);
    }
    // The pallet number is the label trimmed, without its leading P.
    EXPECT_EQ(numeroPallet(" P00000000000009 "), "00000000000009");
}

}  // namespace
