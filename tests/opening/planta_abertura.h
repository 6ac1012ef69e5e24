/*
 * Seeds a test database, through a borrowed connection, with one company's plant, and offers
 * helpers for adding orders, weighings and weighing items. The constructor inserts fixed keys
 * (company 1, manifest 1001, weighing 501), so it needs an empty schema, and every helper refers
 * back to those rows. dados() reads the manifest, its sales parameters and the global config into
 * a desk::DadosAbertura, so a case can change one row and rebuild the input. pesagemDoRomaneio and
 * linhasLog read the manifest's weighing link and its log row count for later checks.
 */
#pragma once

#include <QString>

#include "database/connection.h"
#include "desk/abertura/abertura_romaneio.h"

// A plant where manifest 1001 of company 1 opens without a word: released for
// shipping, stock on line with complete production parameters, password and plate
// asked, an order whose category calls for the weighing check, truck QRA1A23 with an
// open weighing (501) whose only item is within tolerance. Cases change one thing.
class PlantaAbertura {
public:
    static constexpr double kRomaneio = 1001;
    static constexpr double kPesagem = 501;

    // Only a reference is kept, so the connection must outlive the plant.
    explicit PlantaAbertura(db::Connection& conn) : conn_(conn) {
        conn_.exec(
            "insert into quira_fis.empresa (codigo_empresa, razao_social) values"
            " (1, 'FRIGORIFICO TESTE LTDA')");
        conn_.exec(
            "update quira.config_quira set estoque_on_line = 1, solicita_senha_expedicao = 1,"
            " versao_controle_estoque = 1");
        conn_.exec(
            "insert into quira_pcp.parametros (codigo_empresa, expedicao, estorno_expedicao,"
            " tp_mov_expedicao_ajuste_saida, tp_mov_expedicao_ajuste_entda)"
            " values (1, 51, 52, 53, 54)");
        // Plate and weighing confirmation are both switched on. The balance limits are 100 each.
        conn_.exec(
            "insert into quira_ven.parametros (codigo_empresa, solicita_placa_expedicao,"
            " confirma_peso_expedicao_tendal, peso_maximo_balancao, peso_minimo_balancao)"
            " values (1, 1, 1, 100, 100)");
        conn_.exec(
            "insert into quira_ven.categoria_pedido (sequencial_categoria_pedido, descricao,"
            " obriga_conferencia_pesagem) values (1, 'SEM CONFERENCIA', 0), (2, 'COM CONFERENCIA', "
            "1)");
        // Type 1 (TRUCK, the plate's type) has limits of 150, and type 2 has 0.
        conn_.exec(
            "insert into quira_fro.tipo_frota (codigo_tipo, descricao, peso_maximo_frota_balancao,"
            " peso_minimo_frota_balancao) values (1, 'TRUCK', 150, 150), (2, 'CARRETA', 0, 0)");
        conn_.exec(
            "insert into quira_fro.equipamento (codigo_equipamento, numero_placa, codigo_tipo)"
            " values (1, 'QRA1A23', 1)");
        conn_.exec(
            "insert into quira_pec.categoria_pesagem (id_categoria_pesagem, descricao)"
            " values (1, 'EXPEDICAO')");
        conn_.exec(
            "insert into quira_ven.romaneio (sequencial_romaneio, codigo_empresa, data, expedido)"
            " values (:r, 1, statement_timestamp()::timestamp, 1)",
            {{"r", kRomaneio}});
        // The manifest's order gets category 2, the one with obriga_conferencia_pesagem = 1.
        pedido(kRomaneio, 2);
        // Weighing 501 for QRA1A23, created 60 minutes before the statement time, with tare 11900
        // and not cancelled.
        pesagem(kPesagem, "QRA1A23", 60);
        // Its single item goes out at 12000 and comes back at 11980, a difference of 20.
        item(kPesagem, 1, 12000, 11980);
    }

    void pedido(double romaneio, int categoria) {
        // Numbers start at 20001 and rise with each call. The same value fills both
        // sequencial_pedido and numero_pedido.
        const double seq = ++ultimoPedido_;
        conn_.exec(
            "insert into quira_ven.pedido (sequencial_pedido, numero_pedido, codigo_empresa,"
            " sequencial_romaneio, codigo_cliente, sequencial_categoria_pedido)"
            " values (:s, :s, 1, :r, 5001, :c)",
            {{"s", seq}, {"r", romaneio}, {"c", categoria}});
    }

    // A weighing of company 1 created `minutosAtras` minutes ago, tare taken.
    void pesagem(double id, const char* placa, int minutosAtras, double tara = 11900,
                 db::Value bruto = {}, int cancelado = 0) {
        // The creation time is worked out on the server from statement_timestamp, so a weighing's
        // age does not depend on the test machine's clock.
        conn_.exec(
            "insert into quira_pec.pesagem (id_pesagem, codigo_empresa, id_categoria_pesagem,"
            " data_criacao, placa, peso_bruto, tara, cancelado)"
            " values (:id, 1, 1, statement_timestamp()::timestamp - :m * interval '1 minute',"
            " :placa, :bruto, :tara, :canc)",
            {{"id", id},
             {"m", minutosAtras},
             {"placa", placa},
             {"bruto", bruto},
             {"tara", tara},
             {"canc", cancelado}});
    }

    void item(double pesagem, double id, db::Value saida, db::Value entrada,
              db::Value justificativa = {}) {
        conn_.exec(
            "insert into quira_pec.pesagem_item (id_pesagem_item, id_pesagem, peso_saida,"
            " peso_entrada, justificativa) values (:id, :p, :s, :e, :j)",
            {{"id", pesagem * 100 + id},
             {"p", pesagem},
             {"s", saida},
             {"e", entrada},
             {"j", justificativa}});
    }

    // What the desk's list and parameters say about a manifest.
    desk::DadosAbertura dados(double romaneio = kRomaneio) {
        desk::DadosAbertura d;
        // The left join still yields the manifest row when its company has no parameters row.
        // consulta_sefaz is filled with the count of the manifest's orders.
        const db::Result r = conn_.exec(
            "select r.expedido, r.id_pesagem, r.codigo_empresa,"
            "       (select count(*) from quira_ven.pedido p"
            "         where p.sequencial_romaneio = r.sequencial_romaneio) as consulta_sefaz,"
            "       pa.confirma_peso_expedicao_tendal, pa.solicita_placa_expedicao,"
            "       c.versao_controle_estoque"
            "  from quira_ven.romaneio r"
            "  left join quira_ven.parametros pa on pa.codigo_empresa = r.codigo_empresa"
            "  cross join quira.config_quira c"
            " where r.sequencial_romaneio = :r",
            {{"r", romaneio}});
        d.EXPEDIDO = r.value(0, "expedido");
        d.SEQUENCIAL_ROMANEIO = romaneio;
        d.ID_PESAGEM = r.value(0, "id_pesagem");
        d.CONSULTA_SEFAZ = r.value(0, "consulta_sefaz");
        d.CODIGO_EMPRESA = r.value(0, "codigo_empresa");
        // Set to 1 regardless of the manifest's codigo_empresa.
        d.codigoEmpresa = 1;
        d.versao_controle_estoque = static_cast<int>(r.value(0, "versao_controle_estoque").toInt());
        d.confirma_peso_expedicao_tendal = r.value(0, "confirma_peso_expedicao_tendal");
        d.solicita_placa_expedicao = r.value(0, "solicita_placa_expedicao");
        return d;
    }

    db::Value pesagemDoRomaneio(double romaneio = kRomaneio) {
        return conn_.scalar(
            "select id_pesagem from quira_ven.romaneio where sequencial_romaneio = :r",
            {{"r", romaneio}});
    }

    long long linhasLog(double romaneio = kRomaneio) {
        // Counts the manifest's rows in romaneio_log, so a case can tell whether opening wrote a
        // log entry.
        return conn_
            .scalar("select count(*) from quira_ven.romaneio_log where sequencial_romaneio = :r",
                    {{"r", romaneio}})
            .toInt();
    }

private:
    db::Connection& conn_;
    // Starts at 20000 so the first pedido() call uses 20001.
    double ultimoPedido_ = 20000;
};
