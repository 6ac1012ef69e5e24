#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "database/value.h"
#include "station/figuras_item.h"
#include "station/quantidade_exata.h"
#include "station/resultado_passo.h"

namespace db {
class Connection;
class Result;
}  // namespace db

namespace estacao {

// One row of a registration: an ordinary box is one, a capote one per part.
struct ParteRegistro {
    QString numeroCaixa;
    db::Value idLoteEntrada;      // the stock lot; null for a label not in stock
    Milesimos peso = 0;           // the row's weight
    db::Value sequencialProduto;  // null for an ordinary box (the item's own product)
};

// A row of the item's log (GravaLogItemPedido).
struct LogItemPedido {
    QString descricao;
    QString usuario;
    bool liberacao = false;
    bool operator==(const LogItemPedido&) const = default;
};

// What the operator's answers make of a registration: register the box (aceita), close
// the item (encerra), and the log rows that belong to it.
struct DecisaoRegistro {
    bool aceita = false;
    bool encerra = false;
    std::vector<LogItemPedido> logs;
    bool operator==(const DecisaoRegistro&) const = default;
};

// Everything a registration writes, as plain values (RegistraCaixa with Q_Item_Lote).
struct PedidoRegistro {
    db::Value sequencialItemPedido;
    std::vector<ParteRegistro> partes;
    QString idLote;  // the label as read (CodBarra)
    QDate dataProducao;
    Milesimos quantidade = kMil;  // pieces of a box without a lot
    db::Value codigoAlmoxarifado;
    bool importado = false;
    QString nomeTerminal;
    Milesimos tara = 0;
    db::Value idRegistroAbateCapote;
    // Close the item afterwards when it has nothing left to load (EncerraItemPedido);
    // not while several labels or a hanging-line pallet are read.
    bool encerraSeCompleto = true;
    // Hook racks and batches: the lot whose tara_total is set.
    db::Value idLoteTara;
    Milesimos taraTotal = 0;
    // The sale-side pallet of the box, taken apart when it says so.
    db::Value idPalletDesmontar;
    // The company invoices on release ("P"): an order released to invoicing takes no box.
    bool faturamentoNaLiberacao = false;
    // The decision the operator's answers stand for, run again on the item's figures
    // read under its row lock: nullopt when those figures no longer lead to the case the
    // operator answered (the caller asks again with the figures it is given).
    std::function<std::optional<DecisaoRegistro>(const FigurasItem&)> decide;
    // Checks that need more than the item's figures (a composition's components),
    // run inside the transaction after `decide`: may adjust the decision or refuse.
    std::function<ResultadoPasso(db::Connection&, DecisaoRegistro&)> confirmaSobTrava;
};

// The outcome of a registration, a value in every case.
struct ResultadoRegistro {
    enum class Tipo {
        Gravado,        // written and committed as `decisao` says
        Recusado,       // nothing written; `recusa` says why (silent for a double read)
        DecisaoMudou,   // nothing written; `figuras` are the fresh figures to ask again on
        ConexaoPerdida  // nothing written; `recusa` holds the operator's text
    };
    Tipo tipo = Tipo::Recusado;
    ResultadoPasso recusa = ResultadoPasso::continua();
    DecisaoRegistro decisao;
    // The item's figures: after the writing (Gravado) or under the lock (otherwise).
    FigurasItem figuras;
    std::vector<db::Value> ids;   // new ITEM_PEDIDO_LOTE ids, in the order of the parts
    bool pedidoCompleto = false;  // every item of the order is closed
    // What the new rows add to the manifest's totals (Q_Totalizacao_Romaneio): weight,
    // quantity (pieces when the product counts them, else one a row) and labels.
    Milesimos pesoRegistrado = 0;
    Milesimos quantidadeRegistrada = 0;
    int etiquetasRegistradas = 0;
    int tentativas = 0;  // transactions run (serialization failures retried)

    // This reading registered its box (the station's `gravou`).
    bool registrou() const { return tipo == Tipo::Gravado && decisao.aceita; }
};

// Registers a box in one short transaction (a savepoint when the caller holds one, as
// batch readings do): locks the item and its boxes, claims the stock lots, re-checks
// the box elsewhere and the order's state, re-runs the decision on the fresh figures
// and writes everything or nothing. Serialization failures and deadlocks are retried
// a bounded number of times; a lost connection is a value. Never shows anything.
ResultadoRegistro RegistraCaixa(db::Connection& conn, const PedidoRegistro& pedido);

// The item's figures from a row of pkg_registro_caixa.figuras_item (or of the
// registration's statements, which end with the same columns).
FigurasItem figurasItemDe(const db::Result& linha);

// "Este produto já foi expedido no Pedido: …" for a box registered elsewhere; silent
// when that registration is at most 10 seconds old (a double read of one label).
ResultadoPasso mensagemJaExpedido(const QString& pedido, const QString& romaneio,
                                  const QDateTime& data, bool antiga);

}  // namespace estacao
