// Whole readings from several stations at once: N stations (N = 1, 4, 8), each an
// EstacaoExpedicao on its own session and thread, opened on a manifest of its own of the
// generated plant (planta_carregamento.h: 1,000,000 stock boxes, 100,000 orders), read
// distinct stock boxes of their current item's product through the label edit
// (EditCodBarraExit: the entry with its reading log, the pipeline's checks, the item
// matching, the registration's transaction and the refresh of the grids). Prints per N
// the p50/p95/p99 of a reading, the round trips of a reading on the station's connection
// (mean and max) and the readings refused, with the first refusal's text.
//
// Each station first reads one box that is not measured: the first reading of a station
// also loads the label layouts and the label-number parameter, once per opening. The
// operator answers nothing: a normal box brings up no message or panel.
//
// EXPEDICAO_BENCH_CONNINFO names a server and a role that may create databases (see
// bench/README.md); the plant goes into the scratch database
// "expedicao_bench_carregamento", shared with bench_station_registro. Every run opens
// manifests whose current item nothing was shipped to and reads boxes no run shipped;
// EXPEDICAO_BENCH_FRESH=1 makes the plant again. EXPEDICAO_BENCH_LEITURAS sets the
// measured readings per station (default 500), EXPEDICAO_BENCH_ESTACOES the station
// counts ("1,4,8") and EXPEDICAO_BENCH_PAUSA_MS a pause after each reading of a station
// (an operator's pace; the readings/s then count the pauses too).
#include <QHash>
#include <QString>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/interaction.h"
#include "banco_bench.h"
#include "database/connection.h"
#include "database/session.h"
#include "operador_mudo.h"
#include "percentil.h"
#include "planta_carregamento.h"
#include "station/estacao_expedicao.h"

namespace {

// The highest box number the plant generated; registrations add shipping lot entries
// of the same box numbers above it.
constexpr int kUltimaCaixaGerada = 1000000;

// What the desk hands over for a manifest of company 1, on a reader workstation.
estacao::ContextoEstacao contexto(int romaneio, int estacao) {
    estacao::ContextoEstacao c;
    c.sequencialRomaneio = static_cast<double>(romaneio);
    c.empresaRomaneio = 1.0;
    c.empresa = 1.0;
    c.parametrosMesa = {{"TIPO_EXPEDICAO", QString("C")},
                        {"IMPRIME_PESO_BRUTO_ROMANEIO", 0.0},
                        {"IMPRESSAO_ETIQUETA_AUTOMATICO", 0.0},
                        {"UTILIZA_REMESSA_ARMAZENAGEM", 0.0},
                        {"CONFIRMA_PESO_EXPEDICAO_TENDAL", 0.0}};
    c.parametrosMesaAbertos = true;
    c.parametroBalanca = {{"TIPO_LEITOR", QString("U")}};
    c.versao_controle_estoque = 1;
    c.nomeTerminal = QStringLiteral("DOCA-BENCH-%1").arg(estacao);
    return c;
}

struct Leitura {
    double ms = 0;
    std::uint64_t idas = 0;
    bool recusada = false;
};

// One station: its session, operator and window logic, and the boxes it reads.
struct Estacao {
    int romaneio = 0;
    int produto = 0;
    std::unique_ptr<db::Session> sessao;
    bench::OperadorMudo operador;
    std::unique_ptr<estacao::EstacaoExpedicao> logica;
    std::vector<QString> caixas;
    std::vector<Leitura> leituras;
    QString primeiraRecusa;

    // Reads a box through the label edit, as the operator's reader types it.
    Leitura le(const QString& caixa) {
        db::Connection& conn = sessao->main();
        const int antes = operador.mensagens + operador.paineis;
        operador.primeira.clear();
        const std::uint64_t idasAntes = conn.roundTrips();
        Leitura l;
        QString erro;
        const auto t0 = std::chrono::steady_clock::now();
        try {
            logica->EditCodBarraExit(caixa);
        } catch (const app::SilentAbort&) {
            l.recusada = true;
        } catch (const std::exception& e) {
            l.recusada = true;
            erro = QString::fromUtf8(e.what());
        }
        const auto t1 = std::chrono::steady_clock::now();
        l.ms = std::chrono::duration<double, std::milli>(t1 - t0).count();
        l.idas = conn.roundTrips() - idasAntes;
        const bool algoApareceu = operador.mensagens + operador.paineis > antes;
        if (logica->leitura().vErro || !logica->leitura().gravou || algoApareceu) l.recusada = true;
        if (l.recusada && primeiraRecusa.isEmpty()) {
            primeiraRecusa = caixa + ": ";
            if (!erro.isEmpty())
                primeiraRecusa += erro;
            else if (!operador.primeira.isEmpty())
                primeiraRecusa += operador.primeira;
            else
                primeiraRecusa += QStringLiteral("não registrou, sem mensagem");
        }
        return l;
    }
};

struct Romaneio {
    int sequencial;
    int produto;
};

// Manifests whose first order's item has no box shipped yet, each with a product no
// other of them has.
std::vector<Romaneio> escolheRomaneios(db::Connection& conn, int quantos) {
    const db::Result r = conn.exec(
        "select p.sequencial_romaneio, i.sequencial_produto"
        "  from quira_ven.pedido p"
        "  join quira_ven.item_pedido i on i.sequencial_pedido = p.sequencial_pedido"
        " where p.ordem_carregamento = 0"
        "   and not exists (select 1 from quira_ven.item_pedido_lote l"
        "                    where l.sequencial_item_pedido = i.sequencial_item_pedido)"
        " order by p.sequencial_romaneio desc limit 1000");
    std::vector<Romaneio> escolhidos;
    std::set<int> produtos;
    for (int i = 0; i < r.rowCount() && static_cast<int>(escolhidos.size()) < quantos; ++i) {
        const int produto = static_cast<int>(r.value(i, 1).toInt());
        if (produtos.insert(produto).second)
            escolhidos.push_back({static_cast<int>(r.value(i, 0).toInt()), produto});
    }
    return escolhidos;
}

std::vector<QString> caixasLivres(db::Connection& conn, int produto, int quantas) {
    const db::Result r = conn.exec(
        "select numero_caixa from quira_pcp.lote_entrada"
        " where sequencial_produto = :p and expedido = 0 and id_lote_entrada <= :ultima"
        " order by id_lote_entrada desc limit :n",
        {{"p", produto}, {"ultima", kUltimaCaixaGerada}, {"n", quantas}});
    std::vector<QString> caixas;
    for (int i = 0; i < r.rowCount(); ++i) caixas.push_back(r.value(i, 0).toString());
    return caixas;
}

}  // namespace

int main() {
    const char* conninfo = std::getenv("EXPEDICAO_BENCH_CONNINFO");
    if (!conninfo || !*conninfo) {
        std::cerr << "EXPEDICAO_BENCH_CONNINFO não definido (veja bench/README.md)\n";
        return 2;
    }
    const int porEstacao = std::getenv("EXPEDICAO_BENCH_LEITURAS")
                               ? std::atoi(std::getenv("EXPEDICAO_BENCH_LEITURAS"))
                               : 500;
    try {
        bench::preparaBanco(conninfo, bench::kBancoCarregamento, bench::kPlantaCarregamento);
    } catch (const std::exception& e) {
        std::cerr << "bench: " << e.what() << '\n';
        return 1;
    }
    const std::string alvo = std::string(conninfo) + " dbname=" + bench::kBancoCarregamento;
    auto principal = db::Connection::open(alvo);

    std::printf("%-9s %8s %8s %8s %10s %11s %10s %10s\n", "estacoes", "p50 ms", "p95 ms", "p99 ms",
                "leituras/s", "idas/media", "idas/max", "recusadas");
    double medianaUmaEstacao = 0;
    // EXPEDICAO_BENCH_PAUSA_MS: the operator's pause between two readings of a station
    // (default 0: readings back to back, every station as fast as it can go).
    const std::chrono::milliseconds pausa(std::getenv("EXPEDICAO_BENCH_PAUSA_MS")
                                              ? std::atoi(std::getenv("EXPEDICAO_BENCH_PAUSA_MS"))
                                              : 0);
    // EXPEDICAO_BENCH_ESTACOES="1,8" measures only those station counts.
    std::vector<int> contagens = {1, 4, 8};
    if (const char* lista = std::getenv("EXPEDICAO_BENCH_ESTACOES"); lista && *lista) {
        contagens.clear();
        for (const QString& n : QString::fromLatin1(lista).split(u',', Qt::SkipEmptyParts))
            if (n.trimmed().toInt() > 0) contagens.push_back(n.trimmed().toInt());
    }
    for (int n : contagens) {
        const std::vector<Romaneio> romaneios = escolheRomaneios(*principal, n);
        if (static_cast<int>(romaneios.size()) < n) {
            std::cerr << "planta sem romaneios livres: EXPEDICAO_BENCH_FRESH=1\n";
            return 1;
        }
        std::vector<std::unique_ptr<Estacao>> estacoes;
        std::uint64_t idasPrimeira = 0;
        for (int s = 0; s < n; ++s) {
            auto e = std::make_unique<Estacao>();
            e->romaneio = romaneios[static_cast<size_t>(s)].sequencial;
            e->produto = romaneios[static_cast<size_t>(s)].produto;
            e->caixas = caixasLivres(*principal, e->produto, porEstacao + 1);
            if (static_cast<int>(e->caixas.size()) < porEstacao + 1) {
                std::cerr << "planta sem caixas livres do produto " << e->produto
                          << ": EXPEDICAO_BENCH_FRESH=1\n";
                return 1;
            }
            e->sessao = std::make_unique<db::Session>(db::Connection::open(alvo));
            e->logica = std::make_unique<estacao::EstacaoExpedicao>(
                *e->sessao, contexto(e->romaneio, s), e->operador);
            e->logica->FormCreate();
            e->logica->FormShow();
            if (e->logica->campoItem("SEQUENCIAL_PRODUTO").toInt() != e->produto) {
                std::cerr << "romaneio " << e->romaneio << ": o item atual não é do produto "
                          << e->produto << '\n';
                return 1;
            }
            // The first reading of the opening, not measured.
            const Leitura primeira = e->le(e->caixas.front());
            if (primeira.recusada) {
                std::cerr << "a primeira leitura foi recusada: " << e->primeiraRecusa.toStdString()
                          << '\n';
                return 1;
            }
            idasPrimeira = std::max(idasPrimeira, primeira.idas);
            e->caixas.erase(e->caixas.begin());
            estacoes.push_back(std::move(e));
        }

        const auto inicio = std::chrono::steady_clock::now();
        const std::clock_t cpuAntes = std::clock();
        std::vector<std::thread> threads;
        for (auto& e : estacoes)
            threads.emplace_back([&e, pausa] {
                for (const QString& caixa : e->caixas) {
                    e->leituras.push_back(e->le(caixa));
                    if (pausa.count() > 0) std::this_thread::sleep_for(pausa);
                }
            });
        for (std::thread& t : threads) t.join();
        const double segundos =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
        // The program's own processor time (every station's logic and libpq), to tell
        // it from the server's.
        const double cpuMs = 1000.0 * static_cast<double>(std::clock() - cpuAntes) / CLOCKS_PER_SEC;

        std::vector<double> tempos;
        std::uint64_t idas = 0;
        std::uint64_t idasMax = 0;
        int recusadas = 0;
        QString primeiraRecusa;
        for (const auto& e : estacoes) {
            for (const Leitura& l : e->leituras) {
                tempos.push_back(l.ms);
                idas += l.idas;
                idasMax = std::max(idasMax, l.idas);
                if (l.recusada) ++recusadas;
            }
            if (primeiraRecusa.isEmpty()) primeiraRecusa = e->primeiraRecusa;
        }
        const double p50 = bench::percentil(tempos, 0.50);
        if (n == 1) medianaUmaEstacao = p50;
        std::printf("%-9d %8.2f %8.2f %8.2f %10.0f %11.2f %10llu %10d\n", n, p50,
                    bench::percentil(tempos, 0.95), bench::percentil(tempos, 0.99),
                    static_cast<double>(tempos.size()) / segundos,
                    static_cast<double>(idas) / static_cast<double>(tempos.size()),
                    static_cast<unsigned long long>(idasMax), recusadas);
        std::printf(
            "          primeira leitura da abertura: %llu idas; cpu do programa: %.2f ms"
            " por leitura",
            static_cast<unsigned long long>(idasPrimeira),
            cpuMs / static_cast<double>(tempos.size()));
        if (n > 1 && medianaUmaEstacao > 0)
            std::printf("; p95 / mediana de 1 estação: %.2f",
                        bench::percentil(tempos, 0.95) / medianaUmaEstacao);
        std::printf("\n");
        if (!primeiraRecusa.isEmpty())
            std::printf("          primeira recusa: %s\n", primeiraRecusa.toUtf8().constData());
        std::fflush(stdout);
    }
    return 0;
}
