// Decoding throughput of the station's label decoder: the pure part of every reading
// (box number, side, factory, quantity, EAN, weight and production date of a label by
// the layout of its length), over a mix of the plant's own labels and other
// producers' EAN labels. Reported as labels per second.
#include <benchmark/benchmark.h>

#include <QStringList>

#include "station/etiqueta.h"

namespace {

using estacao::LayoutEtiqueta;

const QDate kHoje(2026, 12, 15);

LayoutEtiqueta planta() {
    return LayoutEtiqueta(24, {{"NUMERO_CAIXA", 1, 10},
                               {"CODIGO_FABRICA", 11, 2},
                               {"PESO_LIQUIDO", 13, 6},
                               {"NUMERO_DECIMAIS", 0, 0},
                               {"DATA_PRODUCAO", 19, 6},
                               {"QUANTIDADE", 0, 0},
                               {"EAN13", 0, 0}});
}

LayoutEtiqueta externa() {
    return LayoutEtiqueta(36, {{"NUMERO_CAIXA", 1, 36},
                               {"EAN13", 1, 13},
                               {"CODIGO_FABRICA", 14, 2},
                               {"PESO_LIQUIDO", 16, 6},
                               {"NUMERO_DECIMAIS", 22, 1},
                               {"DATA_PRODUCAO", 23, 6},
                               {"QUANTIDADE", 0, 0}});
}

QStringList etiquetas(int quantas) {
    QStringList r;
    for (int i = 0; i < quantas; ++i) {
        auto numero = [](int v, int largura) {
            return QString::number(v).rightJustified(largura, u'0');
        };
        if (i % 4 == 3)
            r << QStringLiteral("7891234567895") +
                     (i % 2 ? QStringLiteral("90") : QStringLiteral("77")) +
                     numero(10000 + i % 9000, 6) + QStringLiteral("2") + QStringLiteral("261210") +
                     numero(i, 8);
        else
            r << numero(100000 + i, 10) + numero(i % 90 + 1, 2) + numero(1500 + i % 1000, 6) +
                     QStringLiteral("2612") + numero(i % 28 + 1, 2);
    }
    return r;
}

void Decodificacao(benchmark::State& state) {
    const LayoutEtiqueta p = planta();
    const LayoutEtiqueta e = externa();
    const QStringList textos = etiquetas(4096);
    qint64 decodificadas = 0;
    for (auto _ : state) {
        for (const QString& t : textos) {
            const auto r = estacao::decodificaEtiqueta(t, t.size() == 24 ? p : e, false, kHoje);
            benchmark::DoNotOptimize(r);
            ++decodificadas;
        }
    }
    state.SetItemsProcessed(decodificadas);
    state.counters["etiquetas_por_s"] =
        benchmark::Counter(static_cast<double>(decodificadas), benchmark::Counter::kIsRate);
}
BENCHMARK(Decodificacao)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
