/*
 * Runs the item checks of a reading, and each one returns a ResultadoPasso that either lets the
 * reading go on or refuses it with a message and a number, some refusals also passing true. The
 * checks use only the DadosItemLeitura and the Leitura they are given. Besides the result, the
 * only output is the release flag that verificaTravaValidade sets. verificaCriteriosItem hands off
 * to verificaCriterioExpedicao when the item has a shipping criterion, and that result is final.
 * Weights are compared as whole thousandths, and dates as QDate values.
 */
#include "station/verificacoes_item.h"

#include <cmath>

#include "station/quantidade_exata.h"
#include "station/regras_estacao.h"

namespace estacao {

namespace {

// Day and month are zero-padded and the year has four digits, matching the dates the operator
// types.
QString dataTexto(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

// A weight as the messages show it: "0.000" with the decimal comma.
QString pesoTexto(long long milesimos) {
    // The thousandths become units before formatting, so 12345 is formatted from 12.345.
    return formataFloat(static_cast<double>(milesimos) / 1000.0, QStringLiteral("0.000"));
}

// The leading CR makes this a second line of the message, and DialogInteraction turns that CR into
// a line break.
QString segundaLinhaPallet() {
    return QStringLiteral("\rA linha desse produto obriga a montagem de pallet!");
}

// The shipping criterion of the item: the matching row's quota, or what a box outside
// every row gets.
ResultadoPasso verificaCriterioExpedicao(const DadosItemLeitura& d, const Leitura& l) {
    // The letter decides both branches: with a matching row it only names the refusal, and without
    // one it sets the rule.
    const QString& criterio = d.criterio;
    // A matched row holds a box quota. The box counts as one more unit, 1000 thousandths, so a
    // quota of 5000 with 4000 shipped still passes (5000 >= 5000), while 4500 shipped is refused
    // (5000 < 5500). A row without a quota always passes.
    if (d.criterioCasado) {
        // The row's quota against every unit the item has shipped so far.
        if (!d.quantidadeCriterioMilesimos ||
            *d.quantidadeCriterioMilesimos >= d.quantidadeExpedidoMilesimos + 1000)
            return ResultadoPasso::continua();
        if (criterio == u"P")
            return ResultadoPasso::recusa(QStringLiteral("Caixas excedidas na Data de Produção %1!")
                                              .arg(dataTexto(l.dataProducao)),
                                          20);
        if (criterio == u"V")
            return ResultadoPasso::recusa(QStringLiteral("Caixas excedidas na Data de Validade %1!")
                                              .arg(dataTexto(l.dataValidade)),
                                          20);
        if (criterio == u"L")
            return ResultadoPasso::recusa(
                QStringLiteral("Caixas excedidas no Número de Lote %1!").arg(l.numeroLote), 20);
        // A letter other than P, V or L with the quota exceeded refuses without a message.
        return ResultadoPasso::recusaSilenciosa();
    }
    // Without a matching row, L and V refuse outright. P refuses only the cases below.
    if (criterio == u"L")
        return ResultadoPasso::recusa(
            QStringLiteral(
                "Produto com Número de Lote fora da especificação dos critérios do pedido!"),
            15, true);
    if (criterio == u"V")
        return ResultadoPasso::recusa(
            QStringLiteral(
                "Produto com Data de Validade fora da especificação dos critérios do pedido!"),
            15, true);
    if (criterio == u"P") {
        // Under P, a box outside every row passes only when it was produced today.
        if (l.dataProducao != d.hoje)
            return ResultadoPasso::recusa(
                QStringLiteral("Produto com Data de Produção fora da especificação dos "
                               "critérios do pedido!"),
                15, true);
        // Even a box produced today is refused when today's production may not be loaded, unless
        // it is a third-party product.
        if (d.permite_carregar_producao_dia == 0 && !l.produtoTerceiro)
            return ResultadoPasso::recusa(
                QStringLiteral("Data de Produção da caixa fora do \"Critério de Expedição\" e "
                               "não está permitido carregar produtos produzidos hoje !"),
                26, true);
    }
    // Reached by a P box that passed both tests, or by any other letter without a matching row.
    return ResultadoPasso::continua();
}

}  // namespace

// The CR splits the message into two lines. verificaOrdemVendaContrato returns it when the
// contract parameter is 'C'.
QString msgContratoExportacaoMalConfigurado() {
    return QStringLiteral(
        "A validação de Ordem de Venda está configurada incorretamente!\r"
        "Verifique o parâmetro \"Contrato Exportação\" na configuração do sistema.");
}

ResultadoPasso verificaTravaValidade(const DadosItemLeitura& d, const Leitura& l,
                                     bool& vPermiteLiberarProdutoVencido) {
    // The flag is cleared first, so every return leaves it false except the release path below.
    vPermiteLiberarProdutoVencido = false;
    if (d.trava_data_validade_expedicao != 1) return ResultadoPasso::continua();
    // With the lock on, missing validity days refuse even before the dates are looked at.
    if (l.diasValidade <= 0)
        return ResultadoPasso::recusa(QStringLiteral("Produto não possui dias de validade!"), 25);
    // When either date is invalid, the lock cannot compare them and lets the box go.
    if (!l.dataValidade.isValid() || !d.hoje.isValid()) return ResultadoPasso::continua();

    // Example with a limit of 30: a 60-day product valid until today+20 is refused, since 60 >= 30
    // and today+20 < today+30. A 10-day product valid until today+5 is compared with today only,
    // so it passes.
    const int limite = d.limite_dias_entrega;
    const QDate prazo = d.hoje.addDays(limite);
    // Products that keep at least the delivery limit must reach the customer with that many
    // days left; a shorter-lived product must at least not be past its validity date.
    const bool vencida =
        l.diasValidade >= limite ? l.dataValidade < prazo : l.dataValidade < d.hoje;
    if (!vencida) return ResultadoPasso::continua();
    // A past-due box goes on only when the customer parameter and the order's release both allow
    // it, and the caller learns this through the flag.
    if (d.permite_expedir_prod_vencido == 1 && d.liberacaoProdutoVencido) {
        vPermiteLiberarProdutoVencido = true;
        return ResultadoPasso::continua();
    }
    // The message names today + limit as the deadline, even when the shorter-lived rule decided.
    return ResultadoPasso::recusa(QStringLiteral("Data Validade %1 atingiu o prazo de entrega %2 !")
                                      .arg(dataTexto(l.dataValidade), dataTexto(prazo)),
                                  17);
}

ResultadoPasso verificaPalletizacao(const DadosItemLeitura& d, const Leitura& l) {
    if (d.valida_palletizacao_expedicao != 1) return ResultadoPasso::continua();
    const QString& caixa = l.numeroCaixa;
    QString texto;
    // The first matching case wins: not in stock, then no pallet log row, then operation 2 (taken
    // off), then 3 (pallet dismantled). Any other operation passes.
    if (!l.emEstoque)
        texto =
            QStringLiteral("Foi obtida a Etiqueta %1 porém ela não está Palletizada!").arg(caixa);
    else if (!d.temLogPallet)
        texto = QStringLiteral("A Etiqueta %1 não está Palletizada!").arg(caixa);
    else if (d.operacaoPallet == 2)
        texto = QStringLiteral(
                    "A Etiqueta %1 foi retirada do Pallet %2 e neste momento não está Palletizada!")
                    .arg(caixa, d.idPallet);
    else if (d.operacaoPallet == 3)
        texto = QStringLiteral("A Etiqueta %1 pertence ao Pallet %2 desmontado!")
                    .arg(caixa, d.idPallet);
    else
        return ResultadoPasso::continua();
    // Every palletization refusal carries the same second line.
    return ResultadoPasso::recusa(texto + segundaLinhaPallet(), 20, true);
}

ResultadoPasso verificaOrdemVendaContrato(const DadosItemLeitura& d) {
    // Any nonzero value switches the whole sale-order check off.
    if (d.desativar_contrato != 0) return ResultadoPasso::continua();
    // A 'C' in any letter case refuses every box before the sale orders are compared.
    if (d.contrato_exportacao.compare(u"C", Qt::CaseInsensitive) == 0)
        return ResultadoPasso::recusa(msgContratoExportacaoMalConfigurado(), 20, true);
    // An item without a sale order takes only boxes that have none.
    if (d.ordemVendaItem.isEmpty()) {
        if (d.ordemVendaCaixa.isEmpty()) return ResultadoPasso::continua();
        return ResultadoPasso::recusa(
            QStringLiteral("Etiqueta não pode ser expedida pois pertence a Ordem de Venda ") +
                d.ordemVendaCaixa,
            20, true);
    }
    // Equal sale orders pass, whether or not the item has a destination.
    if (d.ordemVendaCaixa == d.ordemVendaItem) return ResultadoPasso::continua();
    // The origin line is cut to 60 characters before it is appended after a blank line.
    const QString origem =
        d.ordemVendaCaixa.isEmpty()
            ? QStringLiteral("Etiqueta lida foi produzida SEM CONTRATO")
            : QStringLiteral("Etiqueta lida foi produzida para a O.V. ") + d.ordemVendaCaixa;
    return ResultadoPasso::recusa(QStringLiteral("Etiqueta não pertence a Ordem Venda ") +
                                      d.ordemVendaItem + QStringLiteral(" - ") + d.destinoItem +
                                      QStringLiteral("\r\r") + origem.left(60),
                                  20, true);
}

// The checks run in order and the first refusal wins, so moving one changes which message the
// operator sees.
ResultadoPasso verificaCriteriosItem(const DadosItemLeitura& d, const Leitura& l) {
    // Any non-null production-order table refuses the item, whatever the box.
    if (!d.idTabelaPcp.isNull())
        return ResultadoPasso::recusa(
            QStringLiteral("Critério de expedição usado no item é obsoleto! (Ordem de Produção)"),
            26, true);

    // Both sides are compared in thousandths: a 9.999 box against a 10.000 minimum gives 9999 <
    // 10000 and is refused. Without a minimum the check is skipped.
    if (d.pesoMinimoExpedicaoMilesimos && milesimosDe(l.peso) < *d.pesoMinimoExpedicaoMilesimos)
        return ResultadoPasso::recusa(
            QStringLiteral("Peso(%1) inferior ao Peso Mínimo(%2) especificado no Pedido!")
                .arg(pesoTexto(milesimosDe(l.peso)), pesoTexto(*d.pesoMinimoExpedicaoMilesimos)),
            25, true);

    // dataValidadeItem serves here as the earliest production date the order accepts. A box
    // produced on that date passes.
    if (d.dataValidadeItem.isValid() && l.dataProducao.isValid() &&
        l.dataProducao < d.dataValidadeItem)
        return ResultadoPasso::recusa(
            QStringLiteral("Data de Produção(%1) da Etiqueta não permitida !\r"
                           "Foi fixado no Pedido datas à partir de %2")
                .arg(dataTexto(l.dataProducao), dataTexto(d.dataValidadeItem)),
            25, true);

    // With a criterion, its result is returned as is, and the two checks below never run for this
    // item.
    if (!d.idCriterioExpedicao.isNull()) return verificaCriterioExpedicao(d, l);

    // Without a criterion, today's production is refused only when the parameter forbids it and
    // the product is not a third party's.
    if (d.permite_carregar_producao_dia == 0 && l.dataProducao.isValid() &&
        l.dataProducao == d.hoje && !l.produtoTerceiro)
        return ResultadoPasso::recusa(QStringLiteral("Não carregar produtos produzidos hoje !"),
                                      28);

    // A production date after the server's today is refused only when the parameter is 1.
    if (d.validar_producao_expedicao == 1 && l.dataProducao.isValid() && l.dataProducao > d.hoje)
        return ResultadoPasso::recusa(
            QStringLiteral("Etiqueta com data de produção maior que a data do dia!"), 20);

    return ResultadoPasso::continua();
}

}  // namespace estacao
