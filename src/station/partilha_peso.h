#pragma once

#include <QString>
#include <vector>

#include "station/quantidade_exata.h"

// How one weighing is shared among the boxes it stands for (a hook rack, the labels of
// a multiple reading, a hanging-line pallet), in exact thousandths: the shares always
// add up to the weight weighed.
namespace estacao {

// `quantas` equal shares of `total`: each the thousandths of total ÷ quantas rounded
// down, the last one also taking what the division left (100.000 kg over three boxes:
// 33.333, 33.333 and 33.334). Empty when `quantas` is not above 0.
std::vector<Milesimos> partesIguais(Milesimos total, int quantas);

// Shares of `total` proportional to the boxes' own stored weights, each rounded to the
// thousandth; the last box takes total minus the others, so the shares add up to the
// total whatever the rounding. Stored weights that add up to 0 share equally.
std::vector<Milesimos> partesProporcionais(Milesimos total, const std::vector<Milesimos>& pesos);

// The id a rack ("G") or pallet ("P") label carries: the characters after the first
// of the trimmed text.
QString idDaEtiquetaLote(const QString& etiqueta);

}  // namespace estacao
