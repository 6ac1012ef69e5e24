/*
 * Pure decisions of the registration step over an item's figures in thousandths. incrementoItem
 * gives what a box adds, and decideQuantidade compares the item's total after the box against its
 * limits. situacaoSimples checks the weight range and a closed item before that decision. The
 * order checks return a ResultadoPasso that either continues or refuses with a message.
 * divideCapote splits a weight so that its parts add up to it exactly.
 */
#include "station/decisao_quantidade.h"

namespace estacao {

Milesimos incrementoItem(const FigurasItem& item, Milesimos peso, Milesimos pecas) {
    if (!item.unidades()) return peso;
    if (item.apuracaoQuantidadeExpedida) return pecas > 0 ? pecas : kMil;
    return kMil;
}

CasoQuantidade decideQuantidade(const FigurasItem& item, Milesimos peso, Milesimos pecas) {
    // Weight example: 100000 ordered, minimum 95000, maximum 105000 and 90000 weighed. An 8000 box
    // gives 98000, so PerguntaEncerrar; 3000 gives 93000, so Registra; 16000 gives 106000, so
    // Excesso.
    const Milesimos novo = item.pesado + incrementoItem(item, peso, pecas);
    if (!item.unidades()) {
        if (novo < item.quantidadeMinima) return CasoQuantidade::Registra;
        if (item.quantidadePedido <= novo && novo <= item.quantidadeMaxima)
            return CasoQuantidade::RegistraEncerra;
        if (item.quantidadeMinima <= novo && novo < item.quantidadePedido)
            return CasoQuantidade::PerguntaEncerrar;
        return CasoQuantidade::Excesso;
    }
    // Unit example: 10000 ordered and 9000 counted. A one-unit box brings the total to exactly
    // 10000, so RegistraEncerra.
    if (novo <= item.quantidadePedido) {
        return novo == item.quantidadePedido ? CasoQuantidade::RegistraEncerra
                                             : CasoQuantidade::Registra;
    }
    // Uses the box's pieces whenever they are positive, even for a product that does not count
    // pieces. The item's restante being below that amount means Excesso.
    const Milesimos caixa = pecas > 0 ? pecas : kMil;
    return item.restante < caixa ? CasoQuantidade::Excesso : CasoQuantidade::NaoRegistra;
}

SituacaoSimples situacaoSimples(const FigurasItem& item, bool pesoAcimaDoMaximo, Milesimos peso,
                                Milesimos pecas) {
    // The weight range is checked first, then a closed item. In those cases decideQuantidade is
    // not run and the quantity stays Registra.
    if (pesoAcimaDoMaximo)
        return {item.expedido ? CasoSimples::ForaDaFaixaItemFechado : CasoSimples::ForaDaFaixa,
                CasoQuantidade::Registra};
    if (item.expedido) return {CasoSimples::ItemFechado, CasoQuantidade::Registra};
    return {CasoSimples::Quantidade, decideQuantidade(item, peso, pecas)};
}

ResultadoPasso VerificaSituacaoPedido(const FigurasItem& item, bool faturamentoNaLiberacao,
                                      bool importando) {
    // Checked in order and the first refusal wins, so a SEFAZ restriction is reported before an
    // invoiced or cancelled order.
    if (item.situacaoSefazExpedicao == QLatin1String("B"))
        return ResultadoPasso::recusa(
            QStringLiteral("Cliente com Restrição na Sefaz! Não é possível expedir este pedido!"),
            14);
    if (item.situacaoSefazRemessa == QLatin1String("B"))
        return ResultadoPasso::recusa(
            QStringLiteral("Cliente da Nota de Remessa com Restrição na Sefaz! Não é possível "
                           "expedir este pedido!"),
            12);
    if (item.situacaoPedido == QLatin1String("F"))
        return ResultadoPasso::recusa(QStringLiteral("Pedido Faturado. Impossível expedir !"), 28);
    if (item.situacaoPedido == QLatin1String("C"))
        return ResultadoPasso::recusa(QStringLiteral("Pedido Cancelado. Impossível expedir !"), 28);
    if (faturamentoNaLiberacao && item.pedidoExpedido && !importando)
        return ResultadoPasso::recusa(
            QStringLiteral("O Pedido ") + item.numeroPedido +
                QStringLiteral(" foi liberado para faturamento.") + QStringLiteral("\r\n") +
                QStringLiteral("Será necessário voltar o pedido para expedição antes de expedir!"),
            20, true);
    return ResultadoPasso::continua();
}

ResultadoPasso VerificaDataProducao(const QDate& dataValidadeItem, const QDate& dataProducao) {
    // An invalid date on either side skips the check. With an item date of 10/03, a box produced
    // on 09/03 is refused and one produced on 10/03 passes.
    if (dataValidadeItem.isValid() && dataProducao.isValid() && dataValidadeItem > dataProducao)
        return ResultadoPasso::recusa(
            QStringLiteral("Data produção deve ser igual ou maior que %1 !")
                .arg(dataValidadeItem.toString(QStringLiteral("dd/MM/yyyy"))),
            20);
    return ResultadoPasso::continua();
}

bool encerraComposicao(const std::vector<FigurasComponente>& componentes, bool romaneioComposicao) {
    bool encerra = true;
    for (const FigurasComponente& c : componentes) {
        // Each step overwrites the answer, so the result is the verdict on the last component
        // examined. For example, a complete first component followed by a short second one gives
        // false.
        encerra = c.pedido <= c.expedido;
        if (!encerra) break;
        if (!romaneioComposicao) break;
    }
    return encerra;
}

std::vector<Milesimos> divideCapote(Milesimos peso, const std::vector<Milesimos>& percentuais,
                                    int casas) {
    // passo is 10^(3−casas): 10 for two decimals, and 1 for three or more.
    std::int64_t passo = 1;
    for (int i = casas; i < 3; ++i) passo *= 10;
    std::vector<Milesimos> partes;
    partes.reserve(percentuais.size());
    Milesimos soma = 0;
    for (Milesimos percentual : percentuais) {
        // peso × percentual / 100 %, rounded to `casas` decimals.
        const Milesimos parte = multiplicaDivide(peso, percentual, 100000 * passo) * passo;
        partes.push_back(parte);
        soma += parte;
    }
    // The rounding remainder goes to the first part. For example, 10000 split 33333/33333/33333 at
    // two decimals gives 3330 each, 9990 in total, so the first part becomes 3340.
    if (!partes.empty()) partes.front() += peso - soma;
    return partes;
}

}  // namespace estacao
