#pragma once

#include <QDate>
#include <QString>

#include "database/value.h"

namespace db {
class Connection;
class Query;
}  // namespace db

namespace estacao {

class EstacaoExpedicao;

// What the FIFO label details list: the stock boxes of the refused box's product that
// should have been shipped before it.
struct FiltroEtiquetasPeps {
    QString codigoProduto;       // codigo_produto_msg
    db::Value codigoEmpresa;     // the manifest's company
    QString tipoData;            // "P" production date (line's habilita_peps 1), else "V"
    db::Value incluirDevolucao;  // the desk's INCLUIR_DEVOLUCAO_PEPS
    QDate dataBase;              // data_base_msg: the date of the refused box
    db::Value idCampanhaFifo;    // the order item's FIFO campaign, 0 without one
    QDate dataCriterio;          // the item's shipping criterion start, 01/01/1899 without
};

// The filter for the station's current order and FIFO product, with the boxes reserved
// for FIFO campaigns prepared for it (preparaEtiquetasReservadas). The item's campaign
// counts by production date only, as in the FIFO check.
FiltroEtiquetasPeps filtroEtiquetasPeps(EstacaoExpedicao& estacao);
// Fills the connection's IN-list key 97, which the details' queries read, with the boxes
// reserved for FIFO campaigns of the filter's product (of its campaign when it has one).
// Runs when the details are asked for, after the refused reading has ended, so the list
// never depends on what the reading's transaction kept.
void preparaEtiquetasReservadas(db::Connection& conn, const FiltroEtiquetasPeps& filtro);
// Binds the filter to qryEtiqueta or qryEtiquetaDetalhe (which also takes DATA).
void vinculaFiltro(db::Query& query, const FiltroEtiquetasPeps& filtro);

}  // namespace estacao
