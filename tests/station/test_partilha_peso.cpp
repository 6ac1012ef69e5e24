// The shares of one weighing among the boxes it stands for, in exact thousandths.
#include <gtest/gtest.h>

#include <numeric>

#include "station/partilha_peso.h"

using namespace estacao;

namespace {

// Each share is the total divided by the count, rounded down, and the last takes what remains:
// 100000 / 3 gives 33333 twice and 100000 - 66666 = 33334; 2 / 3 gives 0, 0, 2; a count of 0 gives
// no shares.
TEST(PartilhaPeso, PartesIguaisSomamOPesoEOUltimoFicaComOResto) {
    struct Caso {
        Milesimos total;
        int quantas;
        std::vector<Milesimos> partes;
    };
    const Caso casos[] = {
        {100000, 3, {33333, 33333, 33334}},
        {100000, 4, {25000, 25000, 25000, 25000}},
        {2, 3, {0, 0, 2}},
        {0, 2, {0, 0}},
        {100000, 1, {100000}},
        {100000, 0, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.total << " / " << c.quantas);
        EXPECT_EQ(partesIguais(c.total, c.quantas), c.partes);
    }
}

// Shares follow each weight's part of the weights' sum: 101000 over 30000, 30000, 40000 gives
// 30300, 30300, 40400. Weights that are all zero split the total evenly, and no weights give no
// shares.
TEST(PartilhaPeso, PartesProporcionaisAoPesoDeCadaCaixa) {
    struct Caso {
        Milesimos total;
        std::vector<Milesimos> pesos;
        std::vector<Milesimos> partes;
    };
    const Caso casos[] = {
        {100000, {30000, 30000, 40000}, {30000, 30000, 40000}},
        {101000, {30000, 30000, 40000}, {30300, 30300, 40400}},
        // Each share rounded to the thousandth; the last absorbs the difference.
        {100000, {10000, 10000, 10000}, {33333, 33333, 33334}},
        {100, {1, 1, 1}, {33, 33, 34}},
        {50000, {0, 0}, {25000, 25000}},
        {50000, {}, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.total);
        const std::vector<Milesimos> partes = partesProporcionais(c.total, c.pesos);
        EXPECT_EQ(partes, c.partes);
        // An empty result sums to 0, so the total is only compared when there are shares.
        if (!partes.empty()) {
            EXPECT_EQ(std::accumulate(partes.begin(), partes.end(), Milesimos{0}), c.total);
        }
    }
}

TEST(PartilhaPeso, IdDaEtiquetaDeGancheiraOuPallet) {
    // Spaces are trimmed and the leading G or P dropped; a lone letter leaves a null QString.
    EXPECT_EQ(idDaEtiquetaLote(QStringLiteral(" G000123 ")), QStringLiteral("000123"));
    EXPECT_EQ(idDaEtiquetaLote(QStringLiteral("P7")), QStringLiteral("7"));
    EXPECT_EQ(idDaEtiquetaLote(QStringLiteral("G")), QString());
}

}  // namespace
