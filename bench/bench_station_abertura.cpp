// Opening the loading station for a large manifest: 200 orders of 10 items each, on a
// generated plant (about 2,000 manifests, 6,200 orders, 20,000 order items, 24,000
// shipped boxes and 25,000 stock boxes). Measures the station's start-up as the window
// waits for it (parameters, releases withdrawn, orders, items and totals, reading mode,
// lines and scales), and one reading of a box label up to its decoding.
//
// EXPEDICAO_BENCH_CONNINFO names a server and a role that may create databases (see
// bench/README.md). The data go into a scratch database of that server,
// "expedicao_bench_estacao", made from db/schema and generated here; it is kept between
// runs and made again when the schema files change or EXPEDICAO_BENCH_FRESH=1.
#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <QStringList>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/interaction.h"
#include "banco_bench.h"
#include "database/connection.h"
#include "database/session.h"
#include "operador_mudo.h"
#include "station/estacao_expedicao.h"

namespace {

using bench::conecta;
using bench::executa;
using bench::OperadorMudo;
using bench::Pg;

constexpr const char* kBanco = "expedicao_bench_estacao";

// The plant. Manifest 1 carries the 200 orders of 10 items that the station opens;
// manifests 2 to 2000 three orders of three items each. Every item of manifest 1 has two
// shipped boxes, and 100 of them a release to invoicing that opening withdraws.
const char* kGeracao = R"SQL(
INSERT INTO quira_fis.empresa (codigo_empresa, razao_social, cnpj)
VALUES (1, 'FRIGORIFICO BENCH LTDA', '12345678000195');
INSERT INTO quira_ven.parametros (codigo_empresa, codigo_almoxarifado_expedicao) VALUES (1, 1);
INSERT INTO quira_pcp.parametros (codigo_empresa) VALUES (1);
INSERT INTO quira_mat.almoxarifado (codigo_almoxarifado, descricao, codigo_empresa) VALUES (1, 'CAMARA', 1);
INSERT INTO quira_ven.linha (sequencial_linha, descricao) VALUES (1, 'BOVINOS');
INSERT INTO quira_rh.funcionario (codigo_funcionario, nome, username, codbar_manual_expedicao,
                                  permite_expedicao_manual, encerrar_item_expedicao)
VALUES (1, 'OPERADOR', upper(current_user), 1, 1, 1);
INSERT INTO quira_ven.produto (sequencial_produto, codigo_produto, descricao, sequencial_linha,
                               codigo_material, peso_bruto, peso_liquido, dias_validade)
SELECT g, (10000 + g)::text, 'PRODUTO ' || g, 1, g, 20, 20, 45 FROM generate_series(1, 500) g;
INSERT INTO quira_fin.cliente (codigo_cliente, nome_fantasia, cgc)
SELECT g, 'CLIENTE ' || g, lpad(g::text, 14, '0') FROM generate_series(1, 300) g;
INSERT INTO quira_pcp.parametro_codigo_barras (id_parametro_codigo_barras, campo_chave) VALUES (1, 10);
INSERT INTO quira_pcp.item_parametro_codigo_barras (id_parametro_codigo_barras, coluna_relacionada, posicao, qtd_digitos)
VALUES (1, 'NUMERO_CAIXA', 1, 10);

INSERT INTO quira_ven.romaneio (sequencial_romaneio, codigo_empresa, situacao, expedido)
SELECT g, 1, 'A', 1 FROM generate_series(1, 2000) g;

INSERT INTO quira_ven.pedido (sequencial_pedido, numero_pedido, codigo_empresa, sequencial_romaneio,
                              codigo_cliente, situacao, ordem_carregamento)
SELECT g, 100000 + g, 1,
       CASE WHEN g <= 200 THEN 1 ELSE 2 + (g - 201) / 3 END,
       g % 300 + 1, 'A', CASE WHEN g <= 200 THEN g ELSE (g - 201) % 3 + 1 END
  FROM generate_series(1, 6197) g;

INSERT INTO quira_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto,
                                   codigo_produto, quantidade, quantidade_original, quantidade_expedido,
                                   tipo_unidade_medida)
SELECT p * 10 + i, p, (p * 10 + i) % 500 + 1, 10000 + (p * 10 + i) % 500 + 1, 20, 20, 2, 'U'
  FROM generate_series(1, 200) p CROSS JOIN generate_series(0, 9) i
UNION ALL
SELECT p * 10 + i, p, (p * 10 + i) % 500 + 1, 10000 + (p * 10 + i) % 500 + 1, 3, 3, 1, 'U'
  FROM generate_series(201, 6197) p CROSS JOIN generate_series(0, 2) i;

INSERT INTO quira_ven.item_pedido_lote (id_item_pedido_lote, sequencial_item_pedido, numero_caixa, peso, quantidade)
SELECT row_number() OVER (), it.sequencial_item_pedido,
       lpad((it.sequencial_item_pedido * 10 + n)::text, 12, '0'), 20, 1
  FROM quira_ven.item_pedido it
 CROSS JOIN LATERAL generate_series(1, it.quantidade_expedido::integer) n;

INSERT INTO quira_ven.item_pedido_log (sequencial_item_pedido, descricao, liberacao)
SELECT p * 10, 'LIBERADO', 1 FROM generate_series(1, 100) p;

INSERT INTO quira_pcp.lote_entrada (numero_caixa, sequencial_produto, data_producao, data_impressa,
                                    data_validade, peso, codigo_almoxarifado, numero_lote)
SELECT lpad((p * 100 + n)::text, 10, '0'), p,
       date_trunc('day', statement_timestamp()::timestamp) - interval '3 days',
       date_trunc('day', statement_timestamp()::timestamp) - interval '3 days',
       date_trunc('day', statement_timestamp()::timestamp) + interval '42 days',
       19.5 + n % 7 * 0.3, 1, 'L' || p
  FROM generate_series(1, 500) p CROSS JOIN generate_series(1, 50) n;
)SQL";

std::string g_conninfo;

estacao::ContextoEstacao contexto() {
    estacao::ContextoEstacao c;
    c.sequencialRomaneio = 1.0;
    c.empresaRomaneio = 1.0;
    c.empresa = 1.0;
    c.parametrosMesa = {{"TIPO_EXPEDICAO", QString("C")}, {"IMPRIME_PESO_BRUTO_ROMANEIO", 1.0}};
    c.parametrosMesaAbertos = true;
    c.versao_controle_estoque = 1;
    c.nomeTerminal = QStringLiteral("DOCA-BENCH");
    return c;
}

// A session on the scratch database; the libpq connection (declared first) outlives it.
struct Sessao {
    std::unique_ptr<Pg> pg;
    std::unique_ptr<db::Session> session;
};

Sessao sessao() {
    Sessao s;
    s.pg = conecta(g_conninfo, kBanco);
    s.session = std::make_unique<db::Session>(db::Connection::adopt(s.pg->conn));
    return s;
}

void AberturaDaEstacao(benchmark::State& state) {
    Sessao s = sessao();
    OperadorMudo operador;
    int pedidos = 0;
    int itens = 0;
    for (auto _ : state) {
        estacao::EstacaoExpedicao e(*s.session, contexto(), operador);
        e.FormCreate();
        e.FormShow();
        pedidos = e.Q_Pedidos.result().rowCount();
        itens = e.Q_Itens.result().rowCount();
    }
    state.counters["pedidos"] = pedidos;
    state.counters["itens_do_pedido"] = itens;
}

void LeituraDeUmaCaixa(benchmark::State& state) {
    Sessao s = sessao();
    OperadorMudo operador;
    estacao::EstacaoExpedicao e(*s.session, contexto(), operador);
    e.FormCreate();
    e.FormShow();
    // A box of the current item's product.
    const int produto = static_cast<int>(e.campoItem("SEQUENCIAL_PRODUTO").toInt());
    const QString caixa = QString::number(produto * 100 + 1).rightJustified(10, u'0');
    for (auto _ : state) {
        try {
            e.EditCodBarraExit(caixa);
        } catch (const app::SilentAbort&) {
        }
    }
    state.counters["mensagens"] = operador.mensagens;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const char* conninfo = std::getenv("EXPEDICAO_BENCH_CONNINFO");
    if (!conninfo || !*conninfo) {
        std::cerr << "EXPEDICAO_BENCH_CONNINFO não definido: veja bench/README.md\n";
        return 2;
    }
    g_conninfo = conninfo;
    try {
        bench::preparaBanco(g_conninfo, kBanco, kGeracao);
    } catch (const std::exception& e) {
        std::cerr << "bench: " << e.what() << '\n';
        return 1;
    }
    benchmark::RegisterBenchmark("Estacao/abertura/200_pedidos_x_10_itens", AberturaDaEstacao)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(10)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("Estacao/leitura/caixa_ate_decodificar", LeituraDeUmaCaixa)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(50)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
