// Registering boxes from several stations at once: N stations (N = 1, 4, 8), each on its
// own connection and thread, register distinct stock boxes of one generated plant of
// 1,000,000 stock boxes and 100,000 orders (one item each) through the registration's
// transaction (item and box locked, lot claimed, decision re-run, everything written,
// committed). Prints p50/p95/p99 per registration and the round trips of one.
//
// EXPEDICAO_BENCH_CONNINFO names a server and a role that may create databases (see
// bench/README.md); the plant goes into the scratch database "expedicao_bench_registro",
// kept between runs (each run ships boxes no earlier run shipped) and made again when
// the schema files change or EXPEDICAO_BENCH_FRESH=1. EXPEDICAO_BENCH_CAIXAS sets the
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
#include "station/decisao_quantidade.h"
#include "station/registro_caixa.h"

namespace {

constexpr const char* kBanco = "expedicao_bench_registro";

const char* kGeracao = R"SQL(
INSERT INTO quira_fis.empresa (codigo_empresa, razao_social, cnpj)
VALUES (1, 'FRIGORIFICO BENCH LTDA', '12345678000195');
INSERT INTO quira_ven.parametros (codigo_empresa, codigo_almoxarifado_expedicao) VALUES (1, 1);
INSERT INTO quira_mat.almoxarifado (codigo_almoxarifado, descricao, codigo_empresa) VALUES (1, 'CAMARA', 1);
INSERT INTO quira_ven.linha (sequencial_linha, descricao) VALUES (1, 'BOVINOS');
INSERT INTO quira_ven.produto (sequencial_produto, codigo_produto, descricao, sequencial_linha,
                               codigo_material, peso_bruto, peso_liquido, dias_validade)
SELECT g, (10000 + g)::text, 'PRODUTO ' || g, 1, g, 20, 20, 45 FROM generate_series(1, 100) g;
INSERT INTO quira_ven.romaneio (sequencial_romaneio, codigo_empresa, situacao, expedido)
SELECT g, 1, 'A', 1 FROM generate_series(1, 10000) g;
INSERT INTO quira_ven.pedido (sequencial_pedido, numero_pedido, codigo_empresa, sequencial_romaneio,
                              situacao, ordem_carregamento)
SELECT g, 20000 + g, 1, (g - 1) / 10 + 1, 'A', g % 10 FROM generate_series(1, 100000) g;
INSERT INTO quira_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto,
                                   codigo_produto, quantidade, quantidade_original,
                                   tipo_unidade_medida)
SELECT g, g, g % 100 + 1, 10000 + g % 100 + 1, 100000, 100000, 'U'
  FROM generate_series(1, 100000) g;
INSERT INTO quira_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto,
                                    data_producao, peso, quantidade, codigo_almoxarifado, expedido)
SELECT g, lpad(g::text, 10, '0'), (g / 10) % 100 + 1, date '2026-12-01', 20, 1, 1, 0
  FROM generate_series(1, 1000000) g;
SELECT setval('quira_pcp.sq_lote_entrada', 1000000);
)SQL";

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

double percentil(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())));
    return v[i];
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
    bench::preparaBanco(conninfo, kBanco, kGeracao);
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
        std::printf("%-9d %10.2f %10.2f %10.2f %10.0f %12.2f\n", estacoes, percentil(todos, 0.50),
                    percentil(todos, 0.95), percentil(todos, 0.99), total / segundos, idas);
    }
    return 0;
}
