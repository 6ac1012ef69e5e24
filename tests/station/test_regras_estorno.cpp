// The decisions of a reversal and of a manual item closing over plain values: the
// reversal's refusals in their order, the quantity dialog's checks and the shipping
// tolerance window at its inclusive bounds.
#include <gtest/gtest.h>

#include "station/encerramento_item.h"
#include "station/estorno_caixa.h"
#include "station/modo_estorno.h"

using namespace estacao;

namespace {

// Builds a reversible record for box 0000100001, the same number that decideEstorno is asked about
// below. With no arguments, both shelf fields stay empty values and the record is not a quarteio
// one.
RegistroEstornavel registro(db::Value prateleira = {}, db::Value ocupada = {},
                            bool quarteio = false) {
    RegistroEstornavel r;
    r.idItemPedidoLote = 100000001;
    r.numeroCaixa = QStringLiteral("0000100001");
    r.idItemPrateleira = std::move(prateleira);
    r.prateleiraOcupada = std::move(ocupada);
    r.quarteioExpedicao = quarteio;
    return r;
}

// Each row gives the order situation, the count of imported boxes, the records and the two
// parameters, and then the whole decision expected for them.
TEST(DecideEstorno, RecusasNaOrdemEPrateleiraEQuarteio) {
    struct Caso {
        const char* nome;
        QString situacao;
        std::int64_t importadas;
        std::vector<RegistroEstornavel> registros;
        ParametrosEstorno parametros;
        DecisaoEstorno esperada;
    };
    // Each expected refusal carries its text and a number. Only the imported-boxes refusal also
    // passes true as a third argument.
    const ResultadoPasso faturado =
        ResultadoPasso::recusa("Pedido Faturado. Impossível estornar !", 28);
    const ResultadoPasso importadas = ResultadoPasso::recusa(
        "Não foi possivel estornar a caixa: 0000100001. Pois existem caixas expedidas pelo "
        "arquivo de remessa armazenagem. Utilize a opção importação de caixas !",
        18, true);
    const ResultadoPasso naoExpedido =
        ResultadoPasso::recusa("Este produto não foi expedido !", 28);
    const ResultadoPasso reprocessar =
        ResultadoPasso::recusa("A caixa deve ser Reprocessada antes de voltar ao estoque !", 18);
    const ResultadoPasso ok = ResultadoPasso::continua();
    // A decision is the step result followed by two flags. The first flag is set only for a free
    // shelf (77 with no occupant). The second is set only for a quarteio record with the second
    // parameter on. A bare {} is the default decision, which the gated cases expect when their
    // parameter or their record is missing. The first row sets situation F, 3 imported boxes and
    // the parameter on, and still gets the invoiced refusal, so that refusal is decided first.
    const Caso casos[] = {
        {"faturado antes de tudo", "F", 3, {}, {true, false}, {faturado, false, false}},
        {"caixas do arquivo", "A", 1, {registro()}, {true, false}, {importadas, false, false}},
        {"arquivo sem o parametro", "A", 1, {registro()}, {false, false}, {}},
        {"nao expedida", "A", 0, {}, {true, false}, {naoExpedido, false, false}},
        {"prateleira livre volta", "A", 0, {registro(77)}, {}, {ok, true, false}},
        {"prateleira ocupada", "A", 0, {registro(77, 5)}, {}, {reprocessar, false, false}},
        {"quarteio da expedicao",
         "A",
         0,
         {registro({}, {}, true)},
         {false, true},
         {ok, false, true}},
        {"quarteio sem o parametro", "A", 0, {registro({}, {}, true)}, {}, {}},
        {"quarteio de quarteamento", "A", 0, {registro()}, {false, true}, {}},
    };
    // Each case fills a fresh DadosEstorno, so records and counts never carry over from the row
    // before.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        DadosEstorno d;
        d.situacaoPedido = c.situacao;
        d.caixasImportadas = c.importadas;
        d.registros = c.registros;
        // The box number passed here matches the record's number and the number quoted in the
        // imported-boxes refusal.
        EXPECT_EQ(decideEstorno(d, c.parametros, QStringLiteral("0000100001")), c.esperada);
    }
}

// The dialog's OK is checked as text, against the labels shipped and a reason. It returns no
// message when the quantity is accepted.
TEST(QuantidadeEstorno, ChecagensDoOkNaOrdem) {
    struct Caso {
        const char* quantidade;
        int total;
        db::Value motivo;
        std::optional<QString> mensagem;
    };
    // The rows fix the order of the checks. First comes a quantity above the total ('6' of 5
    // reports the excess even with no reason). Next comes zero or below ('0' of 0 reports zero,
    // not an excess). The reason comes last, where 0 counts as not given, just like an empty
    // value. Text that is not an integer is quoted back in its own message.
    const Caso casos[] = {
        {"5", 5, 1, std::nullopt},  // exactly the labels shipped
        {"6", 5, 1, QString(kQuantidadeExcede)},
        {"6", 5, {}, QString(kQuantidadeExcede)},  // the quantity is checked first
        {"0", 5, 1, QString(kQuantidadeZero)},
        {"-2", 5, 1, QString(kQuantidadeZero)},
        {"0", 0, 1, QString(kQuantidadeZero)},
        {"3", 5, {}, QString(kMotivoNaoInformado)},
        {"3", 5, 0, QString(kMotivoNaoInformado)},
        {"abc", 5, 1, QStringLiteral("'abc' não é um valor inteiro válido")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.quantidade);
        EXPECT_EQ(validaQuantidadeEstorno(c.quantidade, c.total, c.motivo), c.mensagem);
    }
}

TEST(ModoEstorno, LoteAcabaNaQuantidadeEApresentacao) {
    // With a batch of 3, the first two counted reversals return false and the third returns true,
    // which marks the end of the batch.
    ModoEstorno m;
    m.ativo = true;
    m.quantidadeEstorno = 3;
    EXPECT_FALSE(m.contaEstorno());
    EXPECT_FALSE(m.contaEstorno());
    EXPECT_TRUE(m.contaEstorno());
    // In reversal mode the window shows the reversal details, the panel is on, and the button
    // offers Expedir to go back. Outside that mode the button offers Estornar and the panel is
    // off.
    EXPECT_EQ(apresentacaoModo(true).tituloJanela, "Detalhes do Estorno");
    EXPECT_EQ(apresentacaoModo(true).tituloBotao, "E&xpedir");
    EXPECT_TRUE(apresentacaoModo(true).painelEstorno);
    EXPECT_EQ(apresentacaoModo(false).tituloJanela, "Detalhes da Expedição");
    EXPECT_EQ(apresentacaoModo(false).tituloBotao, "E&stornar");
    EXPECT_FALSE(apresentacaoModo(false).painelEstorno);
}

// Builds an open order ('A') shipped in mode 'L' with a container, the state these tests use for
// the tolerance to apply. Type 'P' puts the tolerance into pesoTolerancia and any other type puts
// it into percentTolerancia. Every amount goes through milesimosDe.
DadosEncerramento encerramento(QString tipo, double tolerancia, double pedido, double expedido) {
    DadosEncerramento d;
    d.situacaoPedido = QStringLiteral("A");
    d.modoEmbarque = QStringLiteral("L");
    d.temContainer = true;
    d.tipoTolerancia = std::move(tipo);
    if (d.tipoTolerancia == u"P")
        d.pesoTolerancia = milesimosDe(tolerancia);
    else
        d.percentTolerancia = milesimosDe(tolerancia);
    d.quantidadePesoPedido = milesimosDe(pedido);
    d.pesoTotal = milesimosDe(expedido);
    return d;
}

// The bounds are inclusive. 10% of 1000 gives 900 to 1100, and 5 on 100 gives 95 to 105. An amount
// 0.001 beyond either side is refused, with the window written in Brazilian number format: dot for
// thousands, comma and three decimals.
TEST(EncerramentoManual, ToleranciaNosLimitesInclusivos) {
    const QString foraPercentual = QStringLiteral(
        "A quantidade Expedida está fora da margem de tolerância aceitável(900,000 a "
        "1.100,000), por favor verifique!");
    const QString foraPeso = QStringLiteral(
        "A quantidade Expedida está fora da margem de tolerância aceitável(95,000 a 105,000), "
        "por favor verifique!");
    struct Caso {
        const char* nome;
        DadosEncerramento dados;
        std::optional<QString> recusa;
    };
    const Caso casos[] = {
        {"10% no limite inferior", encerramento("%", 10, 1000, 900), std::nullopt},
        {"10% no limite superior", encerramento("%", 10, 1000, 1100), std::nullopt},
        {"10% abaixo", encerramento("%", 10, 1000, 899.999), foraPercentual},
        {"10% acima", encerramento("%", 10, 1000, 1100.001), foraPercentual},
        {"5 kg abaixo", encerramento("P", 5, 100, 94.999), foraPeso},
        {"5 kg no limite", encerramento("P", 5, 100, 95), std::nullopt},
        {"5 kg acima", encerramento("P", 5, 100, 105.001), foraPeso},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(recusaEncerramento(c.dados), c.recusa);
    }

    // Shipping 10 against 1000 is far outside the window. So these lines show that a missing
    // container makes the window inactive and no refusal follows, and that the disable flag lifts
    // the refusal as well.
    DadosEncerramento semContainer = encerramento("%", 10, 1000, 10);
    semContainer.temContainer = false;
    EXPECT_FALSE(janelaTolerancia(semContainer).ativa);
    EXPECT_EQ(recusaEncerramento(semContainer), std::nullopt);
    DadosEncerramento desativado = encerramento("%", 10, 1000, 10);
    desativado.desativarTolerancia = true;
    EXPECT_EQ(recusaEncerramento(desativado), std::nullopt);
}

// Both checks use amounts that are out of the window. Mode 'M' refuses as an item without a reader
// instead of a tolerance refusal, and an invoiced order refuses before even that.
TEST(EncerramentoManual, FaturadoESemLeitorAntesDaTolerancia) {
    DadosEncerramento d = encerramento("%", 10, 1000, 10);
    d.modoEmbarque = QStringLiteral("M");
    EXPECT_EQ(recusaEncerramento(d), QString(kItemSemLeitor));
    d.situacaoPedido = QStringLiteral("F");
    EXPECT_EQ(recusaEncerramento(d), QString(kPedidoJaFaturado));
}

}  // namespace
