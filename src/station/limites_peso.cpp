/*
 * Computes a box's standard weight and its percentage bounds in exact thousandths, then turns
 * those bounds and the product's and vehicle's figures into step results: a refusal with its text
 * and size, or go on. calculaLimitesPeso builds the LimitesPeso that acimaDoMaximo and
 * VerificaPesoInvalido read. VerificaLimitesProduto and VerificaCapacidadeVeiculo work only from
 * their own inputs. No state is kept between calls.
 */
#include "station/limites_peso.h"

#include "station/regras_estacao.h"

namespace estacao {

namespace {

// Percentages are thousandths of a percent: 100 % is 100000.
constexpr std::int64_t kCemPorCento = 100000;

// Converts thousandths to units and shows two decimals, so 12345 shows as 12.35 or 12.34 depending
// on formataFloat's rounding.
QString formataPeso(Milesimos valor) {
    return formataFloat(emUnidades(valor), QStringLiteral("######0.00"));
}

// `lado` comes just before the value, so it must end with a space, as both callers' texts do.
QString textoPesoInvalido(const char* lado, Milesimos valor) {
    return QStringLiteral("PESO INVÁLIDO !\r") + QString::fromUtf8(lado) + formataPeso(valor) +
           QStringLiteral(".") + QStringLiteral("\r") +
           QStringLiteral(
               "Verifique Cadastro de Produtos aba \"Geral\" - \"Expedição\", ou o "
               "Percentual de Tolerância nos Parâmetros de Vendas, aba \"Expedição\"");
}

}  // namespace

LimitesPeso calculaLimitesPeso(Milesimos pesoBrutoProduto, std::int64_t pecas,
                               const ParametrosPeso& p) {
    LimitesPeso l;
    // A product weighing 20000 thousandths, times 3 pieces, gives a standard weight of 60000.
    l.padrao = pesoBrutoProduto * (pecas < 1 ? 1 : pecas);
    // The maximum is the standard weight plus the percentage, rounded down. For example, 12345
    // with 10 % (10000) gives 13579.5, so 13579; a weight of 13580 is then above the exact bound
    // and 13579 is not.
    l.maximo = multiplicaDivideAbaixo(l.padrao, kCemPorCento + p.pesoMaximoExpedicao, kCemPorCento);
    // The minimum is a share of the standard weight, not a reduction of it, and it is rounded up.
    // With 90000 (90 %) and 60000, the minimum is 54000.
    l.minimo = multiplicaDivideAcima(l.padrao, p.pesoMinimoExpedicao, kCemPorCento);
    l.limite = multiplicaDivideAbaixo(l.padrao, kCemPorCento + p.pesoLimiteExpedicao, kCemPorCento);
    return l;
}

bool acimaDoMaximo(const LimitesPeso& limites, Milesimos peso) {
    // A standard weight of zero or less means the product has no bounds, so no weight is above
    // them.
    return limites.padrao > 0 && peso > limites.maximo;
}

ResultadoPasso VerificaLimitesProduto(const DadosLimiteProduto& d, Milesimos peso,
                                      Milesimos pesoBrutoLote) {
    // Without product limit validation, only the item's own minimum can refuse. It needs the desk
    // option and a positive value; a minimum of 0 never refuses.
    if (!d.validarLimitePeso) {
        if (d.utilizaPesoMinimo && d.pesoMinimoExpedicaoItem > 0 &&
            d.pesoMinimoExpedicaoItem > peso) {
            return ResultadoPasso::recusa(QStringLiteral("O PESO MÍNIMO PARA ESTE PRODUTO É ") +
                                              formataPeso(d.pesoMinimoExpedicaoItem) +
                                              QStringLiteral(" KG!"),
                                          18);
        }
        return ResultadoPasso::continua();
    }
    // Only an exact "L" compares the reading's own weight. Any other value, including "l" or an
    // empty one, compares the lot's gross weight.
    const bool liquido = d.tipoLimitePeso == QLatin1String("L");
    const Milesimos comparado = liquido ? peso : pesoBrutoLote;
    const QString tipo = liquido ? QStringLiteral("Liquido") : QStringLiteral("Bruto");
    const QString fim = QStringLiteral(" KG ") + QStringLiteral("\r\n") +
                        QStringLiteral("estipulado no cadastro de produtos!");
    QString mensagem;
    // An unset bound is skipped. If both bounds fail, which is possible only when the minimum is
    // above the maximum, the minimum's message below replaces this one.
    if (d.pesoExpedMaximo && comparado > *d.pesoExpedMaximo) {
        mensagem = QStringLiteral("Produto com Peso ") + tipo +
                   QStringLiteral(" acima do limite de ") + formataPeso(*d.pesoExpedMaximo) + fim;
    }
    if (d.pesoExpedMinimo && comparado < *d.pesoExpedMinimo) {
        mensagem = QStringLiteral("Produto com Peso ") + tipo +
                   QStringLiteral(" abaixo do limite de ") + formataPeso(*d.pesoExpedMinimo) + fim;
    }
    if (!mensagem.isEmpty()) return ResultadoPasso::recusa(mensagem, 18, true);
    return ResultadoPasso::continua();
}

ResultadoPasso VerificaPesoInvalido(const LimitesPeso& l, Milesimos peso,
                                    bool permiteExpedirSobra) {
    if (l.padrao <= 0) return ResultadoPasso::continua();
    // The limit is checked first, so a weight above it refuses even when a leftover may ship.
    if (peso > l.limite)
        return ResultadoPasso::recusa(textoPesoInvalido("Acima do Limite de ", l.limite), 19, true);
    // Below the minimum refuses only when the lot may not ship a leftover. A weight between maximo
    // and limite passes here.
    if (peso < l.minimo && !permiteExpedirSobra)
        return ResultadoPasso::recusa(textoPesoInvalido("Abaixo do Limite de ", l.minimo), 19,
                                      true);
    return ResultadoPasso::continua();
}

ResultadoCapacidade VerificaCapacidadeVeiculo(const DadosCapacidade& d, Milesimos peso) {
    ResultadoCapacidade r;
    // The missing weighbridge weighing is reported before a missing tare. Both refuse with size 28
    // and leave perguntaLiberacao false.
    if (!d.possuiPesagemCadastrada) {
        r.passo = ResultadoPasso::recusa(
            QStringLiteral("ATENÇÃO! Pesagem Balanção não foi informado no Romaneio !\rPor favor "
                           "verifique."),
            28, true);
        return r;
    }
    if (d.taraVeiculo <= 0) {
        r.passo = ResultadoPasso::recusa(
            QStringLiteral("ATENÇÃO! A Tara do Veículo está com valor igual a Zero!\rPor favor "
                           "verifique."),
            28, true);
        return r;
    }
    // carregado + peso > capacidade × (1 + tolerância / 100), compared exactly.
    const __int128 carga = static_cast<__int128>(d.carregadoCarga + peso) * kCemPorCento;
    // Both sides are multiplied by 100000 instead of dividing, and the products are formed in 128
    // bits. For example, a capacity of 10000000 with 5 % (5000) admits 10000000 × 105000. A load
    // of 9800000 plus a box of 600000 gives 10400000 × 100000, which is below that, so no dialog.
    const __int128 admitido =
        static_cast<__int128>(d.capacidadeCarga) * (kCemPorCento + d.percentualToleranciaCarga);
    // The vehicle-full dialog is asked for only when the load exceeds the tolerance and the
    // manifest has no release for maximum load yet.
    r.perguntaLiberacao = carga > admitido && !d.possuiLiberacaoCargaMaxima;
    return r;
}

}  // namespace estacao
