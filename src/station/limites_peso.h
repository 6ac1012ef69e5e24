#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "station/quantidade_exata.h"
#include "station/resultado_passo.h"

// Weight limits of a box at registration: the standard weight of the product and its
// bounds, the product's own shipping limits and the vehicle's capacity. Pure rules over
// exact values; the station gathers the values and shows what they decide.
namespace estacao {

// Sale parameters of the bounds, percentages in thousandths of a percent (10 % = 10000).
struct ParametrosPeso {
    Milesimos pesoMaximoExpedicao = 0;
    Milesimos pesoMinimoExpedicao = 0;
    Milesimos pesoLimiteExpedicao = 0;
};

// The standard weight (PESO_BRUTO × pieces) and its bounds: maximum and limit are
// percentages above it, the minimum a percentage of it. The upper bounds are rounded
// down and the minimum up to the thousandth, so comparing a weight in whole thousandths
// with them decides exactly as comparing it with the exact bound.
struct LimitesPeso {
    Milesimos padrao = 0;
    Milesimos maximo = 0;
    Milesimos minimo = 0;
    Milesimos limite = 0;
    bool operator==(const LimitesPeso&) const = default;
};

// `pecas` below 1 counts as 1.
LimitesPeso calculaLimitesPeso(Milesimos pesoBrutoProduto, std::int64_t pecas,
                               const ParametrosPeso& parametros);

// The box is heavier than the maximum (the weight-out-of-range dialog). A product
// without a standard weight has no bounds.
bool acimaDoMaximo(const LimitesPeso& limites, Milesimos peso);

// What the product's limits need: Q_PesoMinimo (the order item's PESO_MINIMO_EXPEDICAO,
// 0 when none), Q_ValidaPesoProduto and the desk's utiliza_peso_minimo.
struct DadosLimiteProduto {
    bool utilizaPesoMinimo = false;
    Milesimos pesoMinimoExpedicaoItem = 0;
    bool validarLimitePeso = false;
    QString tipoLimitePeso;  // "L": the net weight; anything else: the lot's gross weight
    std::optional<Milesimos> pesoExpedMinimo;
    std::optional<Milesimos> pesoExpedMaximo;
};

// The product's limits (the item's minimum, or the product's gross or net limits).
ResultadoPasso VerificaLimitesProduto(const DadosLimiteProduto& dados, Milesimos peso,
                                      Milesimos pesoBrutoLote);

// "PESO INVÁLIDO !" above the limit, or below the minimum unless the lot may ship a
// leftover. A product without a standard weight has no bounds.
ResultadoPasso VerificaPesoInvalido(const LimitesPeso& limites, Milesimos peso,
                                    bool permiteExpedirSobra);

// The vehicle's figures (Q_DadosVeiculo) and the desk's state of the manifest.
struct DadosCapacidade {
    bool possuiPesagemCadastrada = false;
    Milesimos taraVeiculo = 0;
    Milesimos capacidadeCarga = 0;
    Milesimos carregadoCarga = 0;
    Milesimos percentualToleranciaCarga = 0;  // thousandths of a percent
    bool possuiLiberacaoCargaMaxima = false;
};

// Vehicle capacity: a refusal (no weighbridge weighing, no tare), the vehicle-full
// dialog (`perguntaLiberacao`), or go on.
struct ResultadoCapacidade {
    ResultadoPasso passo = ResultadoPasso::continua();
    bool perguntaLiberacao = false;
    bool operator==(const ResultadoCapacidade&) const = default;
};
ResultadoCapacidade VerificaCapacidadeVeiculo(const DadosCapacidade& dados, Milesimos peso);

}  // namespace estacao
