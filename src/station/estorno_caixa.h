#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "database/value.h"
#include "station/figuras_item.h"
#include "station/quantidade_exata.h"
#include "station/resultado_passo.h"

namespace db {
class Connection;
}

namespace estacao {

// Texts of a box reversal.
inline constexpr char kEstornoPedidoFaturado[] = "Pedido Faturado. Impossível estornar !";
inline constexpr char kEstornoNaoExpedido[] = "Este produto não foi expedido !";
inline constexpr char kEstornoReprocessar[] =
    "A caixa deve ser Reprocessada antes de voltar ao estoque !";
QString msgEstornoCaixasImportadas(const QString& numeroCaixa);
// "(ESTORNO) - PRODUTO : … - PEDIDO : … - NUMERO CAIXA : …", the item's log row.
QString logEstorno(const QString& produto, const QString& pedido, const QString& numeroCaixa);

// One registration a reversal takes back, as read under its locks.
struct RegistroEstornavel {
    db::Value idItemPedidoLote;
    db::Value sequencialItemPedido;
    QString numeroCaixa;
    QString codigoProduto;
    db::Value loteEstoque;        // the stock lot the registration took; null without one
    db::Value idItemPrateleira;   // the shelf slot the box left; null when not shelved
    db::Value prateleiraOcupada;  // the lot that slot holds now; null when it is free
    // The first quarter of its shipping lot entry was not made by quartering.
    bool quarteioExpedicao = false;
};

// Everything a reversal decides on: the order (the station's current one, or for a lot
// without label the order of its registration) and the registrations found.
struct DadosEstorno {
    db::Value sequencialPedido;
    QString numeroPedido;
    QString situacaoPedido;
    std::int64_t caixasImportadas = 0;  // registrations of the order from a warehouse file
    std::vector<RegistroEstornavel> registros;
};

// The station's side of a reversal.
struct ParametrosEstorno {
    // The desk's UTILIZA_REMESSA_ARMAZENAGEM is 1 and no warehouse file is being
    // imported: an order holding boxes of a file is reversed through the file only.
    bool verificaCaixasImportadas = false;
    // The station quarters at shipping and confirms weights: (the sale parameter
    // utiliza_etiqueta_rast or the station's UTILIZA_QUARTEIO_EXPEDICAO is 1) and
    // v_confirma_peso_expedicao is 1.
    bool quarteiaNaExpedicao = false;
};

// What a reversal does with what it found: a refusal (nothing written), or take the
// registrations back, giving the shelf slot its box back and stamping the quarter made
// at shipping as said.
struct DecisaoEstorno {
    ResultadoPasso recusa = ResultadoPasso::continua();
    bool restauraPrateleira = false;
    bool quarteio = false;
    bool operator==(const DecisaoEstorno&) const = default;
};

// The checks of a reversal, in their order: the order invoiced, boxes of a warehouse
// file in the order, the box not shipped in the order, its shelf slot taken by another
// box meanwhile (the box must be reprocessed, and nothing is reversed).
DecisaoEstorno decideEstorno(const DadosEstorno& dados, const ParametrosEstorno& parametros,
                             const QString& numeroCaixa);

// A reversal to run: of a label's box in the current order, or (idLoteSemEtiqueta set)
// of the registration of a lot without label typed by its id, in the manifest.
struct PedidoEstorno {
    QString numeroCaixa;
    db::Value sequencialPedido;
    QString idLoteSemEtiqueta;
    db::Value sequencialRomaneio;
    QString usuarioEstorno;  // who opened the reversal batch (the reversal row's user)
    db::Value motivo;        // ID_MOTIVO_ESTORNO_EXPEDICAO
    QString usuarioBanco;    // the item's log row's user; empty: the connection's user
    ParametrosEstorno parametros;
};

// The outcome of a reversal, a value in every case.
struct ResultadoEstorno {
    enum class Tipo {
        Estornado,      // taken back and committed
        Recusado,       // nothing written; `recusa` says why
        NaoEncontrado,  // a lot without label: no registration of that id
        ConexaoPerdida  // nothing written; `recusa` holds the operator's text
    };
    Tipo tipo = Tipo::Recusado;
    ResultadoPasso recusa = ResultadoPasso::continua();
    // The affected item, its product (of the first registration) and order.
    db::Value sequencialItemPedido;
    QString codigoProduto;
    QString numeroPedido;
    QString numeroCaixa;
    // The item's figures after the reversal.
    FigurasItem figuras;
    // What left the manifest's totals.
    Milesimos pesoEstornado = 0;
    Milesimos quantidadeEstornada = 0;
    int etiquetasEstornadas = 0;
    int tentativas = 0;

    bool estornou() const { return tipo == Tipo::Estornado; }
};

// Takes a box back in one short transaction: locks the order, the item, the box number
// (the registration's own key), the registrations, their stock lots and shelf slots,
// decides on what it read and writes everything the reversal is, with the item's log
// row, or nothing. Serialization failures and deadlocks are retried; a lost
// connection is a value. Never shows anything.
ResultadoEstorno EstornaCaixa(db::Connection& conn, const PedidoEstorno& pedido);

}  // namespace estacao
