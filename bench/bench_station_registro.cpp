// Registering boxes from several stations at once: N stations (N = 1, 4, 8), each on its
// own connection and thread, register distinct stock boxes of one generated plant of
// 1,000,000 stock boxes and 100,000 orders (one item each) through the registration's
// transaction (item and box locked, lot claimed, decision re-run, everything written,
// committed). Prints p50/p95/p99 per registration and the round trips of one.
//
// EXPEDICAO_BENCH_CONNINFO names a server and a role that may create databases (see
// bench/README.md); the plant (planta_carregamento.h) goes into the scratch database
// "expedicao_bench_carregamento", shared with bench_station_leitura and kept between
// runs (each run ships boxes no earlier run shipped), made again when the schema files
// change or EXPEDICAO_BENCH_FRESH=1. EXPEDICAO_BENCH_CAIXAS sets the
// registrations per station (default 500).
#include <QString>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "banco_bench.h"
#include "database/connection.h"
#include "percentil.h"
#include "planta_carregamento.h"
#include "station/decisao_quantidade.h"
#include "station/registro_caixa.h"

namespace {

constexpr const char* kBanco = bench::kBancoCarregamento;

struct Caixa {
    QString numero;
    std::int64_t lote;
    std::int64_t item;
};

std::optional<estacao::DecisaoRegistro> decide(const estacao::FigurasItem& f) {
    const estacao::SituacaoSimples s = estacao::situacaoSimples(f, false, 0, estacao::kMil);
    const bool cabe = s.caso == estacao::CasoSimples::Quantidade &&
                      (s.quantidade == estacao::CasoQuantidade::Registra ||
                       s.quantidade == estacao::CasoQuantidade::RegistraEncerra);
    return estacao::DecisaoRegistro{
        cabe, cabe && s.quantidade == estacao::CasoQuantidade::RegistraEncerra, {}};
}

}  // namespace

int main() {
    const char* conninfo = std::getenv("EXPEDICAO_BENCH_CONNINFO");
    if (!conninfo) {
        std::cerr << "EXPEDICAO_BENCH_CONNINFO não definido (veja bench/README.md)\n";
        return 2;
    }
    const int porEstacao = std::getenv("EXPEDICAO_BENCH_CAIXAS")
                               ? std::atoi(std::getenv("EXPEDICAO_BENCH_CAIXAS"))
                               : 500;
    bench::preparaBanco(conninfo, kBanco, bench::kPlantaCarregamento);
    const std::string alvo = std::string(conninfo) + " dbname=" + kBanco;

    auto principal = db::Connection::open(alvo);
    std::printf("%-9s %10s %10s %10s %10s %12s\n", "estacoes", "p50 ms", "p95 ms", "p99 ms",
                "caixas/s", "idas/caixa");
    for (int estacoes : {1, 4, 8}) {
        const int total = estacoes * porEstacao;
        // Boxes no earlier run shipped, each to the item of its group of ten.
        const db::Result livres = principal->exec(
            "select numero_caixa, id_lote_entrada from quira_pcp.lote_entrada"
            " where expedido = 0 and id_lote_entrada <= 1000000 order by id_lote_entrada limit :n",
            {{"n", total}});
        if (livres.rowCount() < total) {
            std::cerr << "planta sem caixas livres: EXPEDICAO_BENCH_FRESH=1\n";
            return 1;
        }
        std::vector<std::vector<Caixa>> porThread(static_cast<size_t>(estacoes));
        for (int i = 0; i < total; ++i) {
            const std::int64_t lote = livres.value(i, 1).toInt();
            porThread[static_cast<size_t>(i % estacoes)].push_back(
                {livres.value(i, 0).toString(), lote, (lote / 10) % 100000 + 1});
        }
        std::vector<std::vector<double>> tempos(static_cast<size_t>(estacoes));
        std::vector<std::unique_ptr<db::Connection>> conexoes;
        for (int e = 0; e < estacoes; ++e) conexoes.push_back(db::Connection::open(alvo));
        std::uint64_t idasAntes = 0;
        for (const auto& c : conexoes) idasAntes += c->roundTrips();
        const auto inicio = std::chrono::steady_clock::now();
        std::vector<std::thread> threads;
        for (int e = 0; e < estacoes; ++e) {
            threads.emplace_back([&, e] {
                db::Connection& c = *conexoes[static_cast<size_t>(e)];
                for (const Caixa& caixa : porThread[static_cast<size_t>(e)]) {
                    estacao::PedidoRegistro p;
                    p.sequencialItemPedido = caixa.item;
                    p.partes = {{caixa.numero, caixa.lote, 20 * estacao::kMil, {}}};
                    p.idLote = caixa.numero;
                    p.nomeTerminal = QStringLiteral("BENCH");
                    p.decide = decide;
                    const auto t0 = std::chrono::steady_clock::now();
                    const estacao::ResultadoRegistro r = estacao::RegistraCaixa(c, p);
                    const auto t1 = std::chrono::steady_clock::now();
                    if (!r.registrou()) std::abort();
                    tempos[static_cast<size_t>(e)].push_back(
                        std::chrono::duration<double, std::milli>(t1 - t0).count());
                }
            });
        }
        for (std::thread& t : threads) t.join();
        std::uint64_t idasTotal = 0;
        for (const auto& c : conexoes) idasTotal += c->roundTrips();
        const double segundos =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
        std::vector<double> todos;
        for (const auto& v : tempos) todos.insert(todos.end(), v.begin(), v.end());
        const double idas = static_cast<double>(idasTotal - idasAntes) / total;
        std::printf("%-9d %10.2f %10.2f %10.2f %10.0f %12.2f\n", estacoes,
                    bench::percentil(todos, 0.50), bench::percentil(todos, 0.95),
                    bench::percentil(todos, 0.99), total / segundos, idas);
    }
    return 0;
}
