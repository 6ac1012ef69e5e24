// The rules of weighed shipping over plain values: the product's tare, the check of a
// typed tare, box numbers, the production date, the confirmation's refusals in their
// order and the split of one weighing's net weight over several labels.
#include <gtest/gtest.h>

#include "station/pesagem.h"

namespace {

using estacao::Milesimos;

// Each case sets only the classification, the rack flag and the product's own trolley and rack
// tares; the fixture's other tares stay fixed. So a product's tare is its tare total plus, for
// non-box products, a trolley and possibly a rack. Traced: 800 + 1200 = 2000, 800 + 1200 + 8500 =
// 10500, and 800 + 1500 + 9000 = 11300.
TEST(Pesagem, TaraDoProduto) {
    struct Caso {
        const char* nome;
        QString classificacao;
        bool gancheira;
        Milesimos carretilhaProduto, gancheiraProduto;
        Milesimos esperada, carretilha, rack;
    };
    // Station trolley 1.200 kg and rack 8.500 kg; the product's tare total is 0.800 kg.
    const Caso casos[] = {
        {"a box product: only its packaging", "CX", true, 0, 0, 800, 0, 0},
        {"a carcass: the station's trolley", "CCO", false, 0, 0, 2000, 1200, 0},
        {"a carcass on a rack: trolley and rack", "CCO", true, 0, 0, 10500, 1200, 8500},
        {"the product's own tares win when above 0", "CCO", true, 1500, 9000, 11300, 1500, 9000},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        estacao::DadosTaraProduto d;
        d.tipoClassificacao = c.classificacao;
        d.utilizaGancheira = c.gancheira;
        d.taraCarretilhaProduto = c.carretilhaProduto;
        d.taraGancheiraProduto = c.gancheiraProduto;
        d.taraTotal = 800;
        d.pesoEmbalagem = 300;
        d.embalagemIndividual = 50;
        d.embalagemColetiva = 200;
        d.taraCarretilhaEstacao = 1200;
        d.taraGancheiraEstacao = 8500;
        // The second argument counts individual packages, so the packaging tare is 3 × 50 + 200 =
        // 350, whatever the classification.
        const estacao::TaraCalculada t = estacao::calculaTaraProduto(d, 3);
        EXPECT_EQ(t.tara, c.esperada);
        EXPECT_EQ(t.pesoCarretilha, c.carretilha);
        EXPECT_EQ(t.pesoGancheira, c.rack);
        EXPECT_EQ(t.taraProduto, 800);
        EXPECT_EQ(t.taraCaixa, 300);
        EXPECT_EQ(t.taraEmbalagem, 3 * 50 + 200);
    }
}

TEST(Pesagem, ValorTaraEConferenciaDaTaraInformada) {
    // The result is the first value scaled by the second in thousandths: 1.250 × 1.500 = 1.875,
    // read as 1875.
    EXPECT_EQ(estacao::calculaValorTara(1500, 1000), 1500);
    EXPECT_EQ(estacao::calculaValorTara(1500, 2000), 3000);
    EXPECT_EQ(estacao::calculaValorTara(1250, 1500), 1875);

    // Equal once both are rounded to two decimals.
    EXPECT_TRUE(estacao::taraInformadaConfere(1200, 1200));
    // 1.204 and 1.196 both round to 1.20, so they match.
    EXPECT_TRUE(estacao::taraInformadaConfere(1204, 1196));
    EXPECT_FALSE(estacao::taraInformadaConfere(1210, 1200));
    // 1.205 rounds to 1.21 and 1.204 to 1.20, so values one thousandth apart can differ.
    EXPECT_FALSE(estacao::taraInformadaConfere(1205, 1204));
    // The correct tare is shown with a decimal comma and without trailing zeros: 10500 becomes
    // "10,5" and 2000 becomes "2".
    EXPECT_EQ(estacao::msgTaraIncorreta(10500),
              "Atenção! A Tara informada para o Produto esta incorreta! A Tara correta é: 10,5");
    EXPECT_EQ(estacao::msgTaraIncorreta(2000),
              "Atenção! A Tara informada para o Produto esta incorreta! A Tara correta é: 2");
}

TEST(Pesagem, NumeroDaCaixa) {
    // With no format the number gets eight digits and the suffix three: 1234 and 7 give "00001234"
    // + "007".
    EXPECT_EQ(estacao::formataNumeroCaixa(1234, QString(), 7), "00001234007");
    EXPECT_EQ(estacao::formataNumeroCaixa(123, "00000000", 7), "00000123007");
    // Without a suffix the number is padded to the format's ten digits.
    EXPECT_EQ(estacao::formataNumeroCaixa(42, "0000000000", std::nullopt), "0000000042");
    // A longer number keeps all its digits.
    EXPECT_EQ(estacao::formataNumeroCaixa(123456789, QString(), 12), "123456789012");
}

TEST(Pesagem, DataDeProducaoSegueOInicioDoDia) {
    const QDate dia(2026, 12, 15);
    // Before the day's start hour, a weighing belongs to the previous production day. At exactly
    // 05:00 it belongs to the new day.
    EXPECT_EQ(estacao::dataProducaoPesagem(QDateTime(dia, QTime(4, 59)), "05:00"), dia.addDays(-1));
    EXPECT_EQ(estacao::dataProducaoPesagem(QDateTime(dia, QTime(5, 0)), "05:00"), dia);
    // With no start hour the calendar date is used, even shortly after midnight.
    EXPECT_EQ(estacao::dataProducaoPesagem(QDateTime(dia, QTime(0, 10)), QString()), dia);
}

TEST(Pesagem, RecusasDaConfirmacaoEmOrdem) {
    // This builds a confirmation that passes every check, so each case below breaks exactly one
    // field.
    auto valida = [] {
        estacao::ConfirmacaoPesagem c;
        c.dataProducao = QDate(2026, 12, 15);
        c.valorTara = 1000;
        c.taraProduto = 800;
        c.lote = 1;
        c.produto = 10101;
        c.pecas = 1;
        c.pesoBruto = 21000;
        c.pesoLiquido = 20000;
        return c;
    };
    EXPECT_FALSE(estacao::recusaConfirmacao(valida()).has_value());

    using Ajuste = void (*)(estacao::ConfirmacaoPesagem&);
    struct Caso {
        Ajuste ajuste;
        const char* mensagem;
        // Each refusal carries a size as well as its message; the expected sizes are checked as
        // given.
        int tamanho;
    };
    // The cases follow the order of the checks, from the production parameters and Sefaz
    // restrictions, through order state and inputs, to the net weight.
    const Caso casos[] = {
        {[](auto& c) { c.movimentoProducao = false; },
         "Informe o Tipo de Movimento de Produção no Cadastro de Parâmetros de Produção!! !", 12},
        {[](auto& c) { c.situacaoSefazExpedicao = "B"; },
         "Cliente com Restrição na Sefaz! Não é possível expedir este pedido!", 14},
        {[](auto& c) { c.situacaoSefazRemessa = "B"; },
         "Cliente da Nota de Remessa com Restrição na Sefaz! Não é possível expedir este "
         "pedido!",
         12},
        {[](auto& c) { c.pedidoFechado = false; },
         "Atenção o pedido não esta fechado, varifique o Cadastro do Pedido!", 14},
        {[](auto& c) { c.dataProducao = QDate(); }, "Informe a Data de Produção !", 28},
        // A tare of 0 is refused even for a product without packaging.
        {[](auto& c) { c.valorTara = 0; }, "Informe a Tara !", 28},
        {[](auto& c) { c.taraProduto = -1; },
         "Valor da tara do produto não pode ser menor que zero! Verifique no cadastro do "
         "produto as embalagens cadastradas, embalagem individual e coletiva.",
         28},
        {[](auto& c) { c.lote = 0; }, "Informe o Lote !", 28},
        {[](auto& c) { c.produto = 0; }, "Informe o produto !", 28},
        {[](auto& c) { c.pecas = 0; }, "Informe a quantidade !", 28},
        {[](auto& c) { c.pesoBruto = 0; }, "Informe o Peso da Balança !", 26},
        // A tare above the gross weight leaves no net weight.
        {[](auto& c) { c.pesoLiquido = -500; }, "Peso do produto deve ser maior que zero !", 28},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.mensagem);
        estacao::ConfirmacaoPesagem c = valida();
        caso.ajuste(c);
        const auto r = estacao::recusaConfirmacao(c);
        // ASSERT stops this case if there is no refusal, because the next line dereferences the
        // optional.
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(r->mensagem, QString::fromUtf8(caso.mensagem));
        EXPECT_EQ(r->tamanho, caso.tamanho);
    }
    // The order of the checks: the tare comes before the lot and the weight.
    estacao::ConfirmacaoPesagem c = valida();
    c.valorTara = 0;
    c.lote = 0;
    c.pesoBruto = 0;
    // Only the first failing check is reported, even when three fields are invalid at once.
    EXPECT_EQ(estacao::recusaConfirmacao(c)->mensagem, "Informe a Tara !");
}

TEST(Pesagem, DivisaoDoPesoLiquido) {
    struct Caso {
        Milesimos liquido;
        std::vector<double> percentuais;
        std::vector<Milesimos> esperados;
    };
    // Each share is truncated to whole thousandths, and the remainder goes to the first label. For
    // 10001: 4000.4, 3500.35 and 2500.25 become 4000, 3500 and 2500, so the first label takes
    // 10001 − 10000 extra, giving 4001.
    const Caso casos[] = {
        {30000, {40, 35, 25}, {12000, 10500, 7500}},
        // Shares truncated to the gram, the remainder to the first label.
        {10001, {40, 35, 25}, {4001, 3500, 2500}},
        {10000, {33.33, 33.33, 33.34}, {3333, 3333, 3334}},
        {999, {50, 50}, {500, 499}},
        {20350, {100}, {20350}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.liquido);
        estacao::ListaEtiquetaRastreabilidade lista;
        for (double p : caso.percentuais)
            lista.push_back({0, QStringLiteral("1"), QStringLiteral("1"), p, 0});
        // The list is modified in place: each entry's net weight is filled from its percentage.
        estacao::dividePesoLiquido(lista, caso.liquido);
        Milesimos soma = 0;
        for (size_t i = 0; i < lista.size(); ++i) {
            EXPECT_EQ(lista[i].pesoLiquido, caso.esperados[i]) << i;
            soma += lista[i].pesoLiquido;
        }
        // The shares always add back up to the full net weight, so no gram is lost to truncation.
        EXPECT_EQ(soma, caso.liquido);
    }
}

}  // namespace
