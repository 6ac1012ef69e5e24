#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include "database/connection.h"
#include "database/value.h"

namespace db {
class Result;
}

namespace estacao {

// The keys the FIFO finding of a box needs.
struct ChavesPeps {
    // Which oldest date to find: 2 validity, 1 printed production date, 0 none (the
    // FIFO dates are not compared: see datasComparadasPeps); the campaigns are always read.
    int habilitaPeps = 0;
    db::Value codigoEmpresa;         // the manifest's company: whose stock is weighed
    db::Value sequencialProduto;     // the box's product
    db::Value sequencialPedido;      // the current order
    db::Value sequencialItemPedido;  // the order item the matching chose
    db::Value codigoAlmoxarifado;    // the lot's warehouse, in scale mode the hanging
                                     // line's production warehouse, else null
    QDate dataValidade;              // the box's dates, as the reading decoded them
    QDate dataProducao;
    // The order item's shipping criterion start (Q_ExisteCriterio data_inicial);
    // invalid without a criterion, which counts as 01/01/1899.
    QDate dataCriterio;
    bool incluirDevolucao = false;  // the desk's INCLUIR_DEVOLUCAO_PEPS is 1
};

// A running FIFO campaign of the order item's product (Q_CampanhaFIFO_Vigente) and
// the box's place in it (Q_ItemCampanhaFifo).
struct CampanhaFifoVigente {
    qint64 idCampanhaFifo = 0;
    QString descricao;
    // Boxes the campaign still reserves (may be 0 or below once it has shipped them).
    qint64 quantidadeReservada = 0;
    // The box is of the campaign's product and within its validity, printed-date or
    // product range.
    bool caixaNaFaixa = false;
    // Stock boxes in the campaign's range the FIFO rule weighs (returns left out),
    // counted up to one more than the campaign reserves: all the check needs to know.
    qint64 caixasNaFaixa = 0;
    bool operator==(const CampanhaFifoVigente&) const = default;
};

// What the FIFO step of a reading knows about the stock, read in one statement.
struct DadosPeps {
    // AlmoxarifadoTerceiros: the warehouse keeps third parties' goods (then the step
    // does nothing).
    bool almoxarifadoTerceiros = false;
    // Q_MenorDataValidade: the oldest validity among the boxes FIFO weighs, boxes
    // reserved for any campaign left out; invalid when there is none or it was not asked.
    QDate menorDataValidade;
    // Q_MenorDataProducao: the oldest printed production date on or after the
    // criterion's start, among the unreserved boxes when the order's item of this
    // product has no campaign, among its campaign's reserved boxes when it has one.
    QDate menorDataProducao;
    // ID_CAMPANHA_FIFO of the order's item of the box's product, 0 without one.
    qint64 idCampanhaFifoProduto = 0;
    // ID_CAMPANHA_FIFO of the chosen order item, 0 without one.
    qint64 idCampanhaFifoItem = 0;
    // The running campaigns of the chosen item's product, by campaign id.
    QList<CampanhaFifoVigente> campanhas;
};

// The finding as a statement bound to the keys, for the caller that sends it with other
// statements in one round trip (db::Connection::execBatch). dadosPeps reads its rows.
db::Statement consultaPeps(const ChavesPeps& chaves);
DadosPeps dadosPeps(const db::Result& linhas);
// Runs the finding on the connection: one round trip, no row locks, nothing written.
DadosPeps carregaDadosPeps(db::Connection& conn, const ChavesPeps& chaves);

}  // namespace estacao
