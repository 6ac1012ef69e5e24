// The manifest desk's list over a plant-sized database: 100,000 manifests over about
// three years, 300,000 orders, 1,000,000 order items and about as many shipped boxes.
// Measures opening the list for one company and a 15-day period, as the desk does at
// every filter change and after every action.
//
// EXPEDICAO_BENCH_CONNINFO names a server and a role that may create databases (see
// bench/README.md). The data go into a scratch database of that server,
// "expedicao_bench", made from db/schema and generated here; it is kept between runs
// and made again when the schema files change or EXPEDICAO_BENCH_FRESH=1.
#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <QDate>
#include <QStringList>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>

#include "banco_bench.h"
#include "database/connection.h"
#include "database/query.h"
#include "desk/lista_romaneios.h"

namespace {

using bench::conecta;
using bench::executa;
using bench::Pg;

constexpr const char* kBanco = "expedicao_bench";
constexpr int kRomaneios = 100000;
constexpr int kPedidos = 300000;
constexpr int kItens = 1000000;

// The plant. Manifest g is dated (kRomaneios - g) * 864 s before now, so the newest
// hundred cover a day; one in five belongs to company 2. Manifests older than 20 days
// are sealed, invoiced and fully shipped; the recent ones are in every state.
const char* kGeracao = R"SQL(
INSERT INTO quira_fis.empresa (codigo_empresa, razao_social)
VALUES (1, 'FRIGORIFICO BENCH LTDA'), (2, 'FILIAL BENCH');
INSERT INTO quira_ven.parametros (codigo_empresa) VALUES (1), (2);
UPDATE quira.config_quira SET forma_faturamento = 'R', utiliza_validacao_carga_exped = 1;
INSERT INTO quira_ven.regiao_venda SELECT g, 'REGIÃO ' || g FROM generate_series(1, 20) g;
INSERT INTO quira_fin.representante SELECT g, 'REPRESENTANTE ' || g, 'REP ' || g
  FROM generate_series(1, 50) g;
INSERT INTO quira_ven.setor_entrega SELECT g, 'S' || g, 'SETOR ' || g FROM generate_series(1, 5) g;
INSERT INTO quira_ven.transportadora (sequencial_transportadora, razao_social)
SELECT g, 'TRANSPORTADORA ' || g FROM generate_series(1, 10) g;
INSERT INTO quira_rh.funcionario (codigo_funcionario, nome)
SELECT g, 'FUNCIONARIO ' || g FROM generate_series(1, 100) g;
INSERT INTO quira_pec.categoria_pesagem (id_categoria_pesagem, descricao) VALUES (1, 'EXPEDICAO');

INSERT INTO quira_pec.pesagem (id_pesagem, codigo_empresa, id_categoria_pesagem, placa)
SELECT g, CASE WHEN g % 5 = 0 THEN 2 ELSE 1 END, 1, 'QR' || lpad(g::text, 5, '0')
  FROM generate_series(:ROMANEIOS - 2000, :ROMANEIOS, 4) g;

INSERT INTO quira_ven.romaneio
       (sequencial_romaneio, codigo_empresa, data, situacao, placa_veiculo, sequencial_regiao_venda,
        sequencial_transportadora, codigo_motorista, codigo_entregador, id_setor_entrega,
        local_expedicao, numero_lacre, id_pesagem, observacoes)
SELECT g,
       CASE WHEN g % 5 = 0 THEN 2 ELSE 1 END,
       date_trunc('minute', statement_timestamp()::timestamp - (:ROMANEIOS - g) * interval '864 seconds'),
       CASE WHEN g % 97 = 0 THEN 'C' ELSE 'A' END,
       'QR' || lpad(g::text, 5, '0'),
       g % 20 + 1, g % 10 + 1, g % 100 + 1, (g + 7) % 100 + 1, g % 5 + 1,
       CASE WHEN g % 23 = 0 THEN 'M' ELSE 'L' END,
       CASE WHEN g <= :ROMANEIOS - 2000 THEN 'L' || g END,
       CASE WHEN g > :ROMANEIOS - 2000 AND g % 4 = 0 THEN g END,
       'Romaneio ' || g || ': carga de resfriados e congelados, conferir temperatura do baú.'
  FROM generate_series(1, :ROMANEIOS) g;

INSERT INTO quira_ven.log_permissao_carga_exp (id_pesagem, sequencial_romaneio, usuario, motivo_liberacao)
SELECT id_pesagem, sequencial_romaneio, 'BENCH', 'liberação de carga acima da capacidade'
  FROM quira_ven.romaneio WHERE id_pesagem IS NOT NULL AND sequencial_romaneio % 8 = 0;

INSERT INTO quira_ven.pedido
       (sequencial_pedido, numero_pedido, codigo_empresa, sequencial_romaneio, codigo_cliente,
        codigo_representante, situacao, situacao_sintegra, expedido)
SELECT o, o, CASE WHEN r % 5 = 0 THEN 2 ELSE 1 END, r, o % 1000, o % 50 + 1,
       CASE WHEN o % 50 = 0 THEN 'C'
            WHEN r <= :ROMANEIOS - 2000 THEN 'F'
            WHEN o % 211 = 0 THEN 'E'
            ELSE 'A' END,
       CASE WHEN o % 307 = 0 THEN 'B' ELSE 'S' END,
       CASE WHEN r <= :ROMANEIOS - 2000 THEN 1 ELSE 0 END
  FROM (SELECT o, (o + 2) / 3 AS r FROM generate_series(1, :PEDIDOS) o) x;

INSERT INTO quira_ven.item_pedido
       (sequencial_item_pedido, sequencial_pedido, codigo_produto, quantidade, quantidade_expedido, expedido)
SELECT i, p, 10000 + i % 400, 3, i % 3,
       CASE WHEN (p + 2) / 3 <= :ROMANEIOS - 2000 OR ((p + 2) / 3) % 3 = 0 OR i % 3 = 0
            THEN 1 ELSE 0 END
  FROM (SELECT i, 1 + ((i - 1)::bigint * :PEDIDOS) / :ITENS AS p
          FROM generate_series(1, :ITENS) i) x;

INSERT INTO quira_ven.item_pedido_lote (id_item_pedido_lote, sequencial_item_pedido, numero_caixa, peso)
SELECT row_number() OVER (), ip.sequencial_item_pedido,
       lpad((ip.sequencial_item_pedido * 10 + n)::text, 12, '0'), 20
  FROM quira_ven.item_pedido ip
 CROSS JOIN LATERAL generate_series(1, (ip.sequencial_item_pedido % 3)::integer) n;
)SQL";

QString comNumeros(QString sql) {
    sql.replace(QStringLiteral(":ROMANEIOS"), QString::number(kRomaneios));
    sql.replace(QStringLiteral(":PEDIDOS"), QString::number(kPedidos));
    sql.replace(QStringLiteral(":ITENS"), QString::number(kItens));
    return sql;
}

std::string g_conninfo;

// Opens the list as the desk does: one company, today and the 15 days before.
void listaRomaneios(benchmark::State& state, bool todasSituacoes) {
    auto pg = conecta(g_conninfo, kBanco);
    auto conn = db::Connection::adopt(pg->conn);
    const QDate hoje = conn->scalar("select current_date").toDate();

    db::Query query(desk::sqlListaRomaneios());
    desk::FiltroRomaneios filtro;
    filtro.codigoEmpresa = 1.0;
    filtro.dataInicial = hoje.addDays(-15);
    filtro.dataFinal = hoje;
    filtro.pendente = filtro.processo = true;
    filtro.concluido = todasSituacoes;
    desk::vinculaFiltro(query, filtro);

    int linhas = 0;
    for (auto _ : state) {
        linhas = query.open(*conn).rowCount();
        benchmark::DoNotOptimize(linhas);
    }
    state.counters["romaneios"] = linhas;
    conn.reset();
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
        bench::preparaBanco(g_conninfo, kBanco,
                            comNumeros(QString::fromUtf8(kGeracao)).toStdString());
    } catch (const std::exception& e) {
        std::cerr << "bench: " << e.what() << '\n';
        return 1;
    }
    for (bool todas : {true, false}) {
        benchmark::RegisterBenchmark(
            todas ? "ListaRomaneios/15dias/todas_situacoes" : "ListaRomaneios/15dias/padrao",
            [todas](benchmark::State& s) { listaRomaneios(s, todas); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(10)
            ->Repetitions(9)
            ->ReportAggregatesOnly(true);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
