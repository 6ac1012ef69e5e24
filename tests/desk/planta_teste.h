/*
 * Builds test data for the desk's database tests through one borrowed connection. The constructor
 * inserts three companies with their sales parameter rows and sets the billing mode. The other
 * methods insert manifests, orders, items with boxes, weighings and load releases. Each insert
 * method takes the next key from its own counter and returns it, so callers chain them: a manifest
 * key goes to pedido, and an order key goes to item. The counters start at separate bases and only
 * grow, so keys stay distinct within one object, but a second PlantaTeste on the same database
 * would repeat them.
 */
#pragma once

#include <QDateTime>
#include <QString>
#include <memory>

#include "database/connection.h"
#include "support/test_database.h"

// A small plant for the desk's database tests: two companies, the configuration row
// and helpers that add manifests, orders, items and shipped boxes with fresh keys.
class PlantaTeste {
public:
    // conn_ is a reference, so the connection must outlive this object. The fixtures reset the
    // plant before the session for this reason.
    explicit PlantaTeste(db::Connection& conn) : conn_(conn) {
        conn_.exec(
            "insert into quira_fis.empresa (codigo_empresa, razao_social) values"
            " (1, 'FRIGORIFICO TESTE LTDA'), (2, 'FILIAL TESTE'), (12, 'OUTRA PLANTA')");
        conn_.exec("insert into quira_ven.parametros (codigo_empresa) values (1), (2), (12)");
        formaFaturamento("R");
    }

    // The update has no where clause, so it changes every config_quira row. The constructor sets
    // R.
    void formaFaturamento(const char* forma) {
        conn_.exec("update quira.config_quira set forma_faturamento = :f", {{"f", forma}});
    }

    // The defaults give company 1, situacao A, local L and no seal. Default-constructed db::Value
    // fields are bound as a null weighing and a null master manifest.
    struct Romaneio {
        Romaneio(QDateTime quando = {}) : data(std::move(quando)) {}
        QDateTime data;
        double empresa = 1;
        const char* situacao = "A";
        const char* lacre = nullptr;
        const char* local = "L";
        db::Value pesagem;
        db::Value mestre;
    };
    double romaneio(const Romaneio& r) {
        // The counter is pre-incremented, so the first manifest gets 1001 and the next 1002.
        const double seq = ++ultimoRomaneio_;
        conn_.exec(
            "insert into quira_ven.romaneio (sequencial_romaneio, codigo_empresa, data, situacao,"
            " numero_lacre, local_expedicao, id_pesagem, sequencial_romaneio_mestre)"
            " values (:seq, :empresa, :data, :situacao, :lacre, :local, :pesagem, :mestre)",
            {{"seq", seq},
             {"empresa", r.empresa},
             {"data", r.data},
             {"situacao", r.situacao},
             {"lacre", r.lacre ? db::Value(r.lacre) : db::Value()},
             {"local", r.local},
             {"pesagem", r.pesagem},
             {"mestre", r.mestre}});
        return seq;
    }

    double pedido(double romaneio, const char* situacao = "A", const char* sintegra = nullptr,
                  int expedido = 0) {
        const double seq = ++ultimoPedido_;
        // Company and manifest key are copied from the manifest row. If no manifest has that key,
        // nothing is inserted and the returned key names no order. :seq fills both the order key
        // and its number.
        conn_.exec(
            "insert into quira_ven.pedido (sequencial_pedido, numero_pedido, codigo_empresa,"
            " sequencial_romaneio, situacao, situacao_sintegra, expedido)"
            " select :seq, :seq, codigo_empresa, sequencial_romaneio, :situacao, :sintegra, :exp"
            "   from quira_ven.romaneio where sequencial_romaneio = :rom",
            {{"seq", seq},
             {"rom", romaneio},
             {"situacao", situacao},
             {"sintegra", sintegra ? db::Value(sintegra) : db::Value()},
             {"exp", expedido}});
        return seq;
    }

    // An order item, shipped or not, with a number of shipped boxes.
    double item(double pedido, int expedido, int caixas = 0) {
        // Every item has quantity 10. expedido 1 marks it shipped and 0 leaves it pending.
        const double seq = ++ultimoItem_;
        conn_.exec(
            "insert into quira_ven.item_pedido (sequencial_item_pedido, sequencial_pedido,"
            " quantidade, expedido) values (:seq, :ped, 10, :exp)",
            {{"seq", seq}, {"ped", pedido}, {"exp", expedido}});
        // Box ids and box numbers come from one counter shared by all items, so they never repeat
        // within the object. Two items with two boxes each get boxes 1, 2 and then 3, 4, each
        // weighing 20.
        for (int i = 0; i < caixas; ++i) {
            conn_.exec(
                "insert into quira_ven.item_pedido_lote (id_item_pedido_lote,"
                " sequencial_item_pedido, numero_caixa, peso) values (:id, :item, :caixa, 20)",
                {{"id", ++ultimaCaixa_}, {"item", seq}, {"caixa", QString::number(ultimaCaixa_)}});
        }
        return seq;
    }

    // Category 1 is created on first use and left as it is afterwards through on conflict do
    // nothing. Weighing ids start at 1, and the fixtures rely on that when they refer to
    // id_pesagem 1.
    double pesagem(double empresa = 1) {
        const double id = ++ultimaPesagem_;
        conn_.exec(
            "insert into quira_pec.categoria_pesagem (id_categoria_pesagem, descricao)"
            " values (1, 'EXPEDICAO') on conflict do nothing");
        conn_.exec(
            "insert into quira_pec.pesagem (id_pesagem, codigo_empresa, id_categoria_pesagem)"
            " values (:id, :empresa, 1)",
            {{"id", id}, {"empresa", empresa}});
        return id;
    }

    // Records a release of the given weighing for the manifest, by user TESTE, stamped with the
    // statement's time.
    void liberacao(double romaneio, double pesagem) {
        conn_.exec(
            "insert into quira_ven.log_permissao_carga_exp (id_pesagem, sequencial_romaneio,"
            " usuario, data_liberacao, motivo_liberacao)"
            " values (:pes, :rom, 'TESTE', statement_timestamp()::timestamp,"
            " 'carga liberada pela gerência no teste')",
            {{"pes", pesagem}, {"rom", romaneio}});
    }

private:
    db::Connection& conn_;
    double ultimoRomaneio_ = 1000;
    double ultimoPedido_ = 20000;
    double ultimoItem_ = 300000;
    double ultimaCaixa_ = 0;
    double ultimaPesagem_ = 0;
};
