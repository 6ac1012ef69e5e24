/*
 * Splits a weight in thousandths into equal or proportional shares whose sum is always the total,
 * and reads the id off a rack or pallet label.
 */
#include "station/partilha_peso.h"

#include <numeric>

namespace estacao {

std::vector<Milesimos> partesIguais(Milesimos total, int quantas) {
    if (quantas <= 0) return {};
    std::vector<Milesimos> partes(static_cast<size_t>(quantas),
                                  multiplicaDivideAbaixo(total, 1, quantas));
    // 100000 over 3: each share is 33333, and the last is 100000 - 66666 = 33334.
    partes.back() = total - partes.front() * (quantas - 1);
    return partes;
}

std::vector<Milesimos> partesProporcionais(Milesimos total, const std::vector<Milesimos>& pesos) {
    if (pesos.empty()) return {};
    const Milesimos soma = std::accumulate(pesos.begin(), pesos.end(), Milesimos{0});
    if (soma == 0) return partesIguais(total, static_cast<int>(pesos.size()));
    std::vector<Milesimos> partes;
    Milesimos acumulado = 0;
    for (size_t i = 0; i + 1 < pesos.size(); ++i) {
        partes.push_back(multiplicaDivide(total, pesos[i], soma));
        acumulado += partes.back();
    }
    // Weights 2000 and 1000 over 9000: the first share is 6000 and the last is 9000 - 6000 = 3000.
    partes.push_back(total - acumulado);
    return partes;
}

QString idDaEtiquetaLote(const QString& etiqueta) { return etiqueta.trimmed().mid(1); }

}  // namespace estacao
