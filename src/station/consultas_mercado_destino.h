#pragma once

#include <QString>

// The statement of the destination-market requirements (program tag "/*PRG #7843*/").
namespace estacao::sql {

// Everything the requirements read for one box and one destination, in one statement:
// the company's EU flag (quira_pec.parametros), the destination (Q_VerificaDestino),
// the carcass through the quarter of the box's lot (Q_LocalizaRegistroAbate), the
// slaughter lot's disqualification (desclassifica_destino_abate), the allowed-origin row
// of the carcass's origin, the disqualifying reasons in its anomaly history
// (Q_VerificaDesclassificacao, JSON array of descriptions) and its pH and chamber history
// (Q_VerificaPH), one row per history entry (a single row with null history columns when
// there is none) in the order the requirements read it.
// ID_DESTINO_ABATE, ID_LOTE_ENTRADA (null for a box not in stock), CODIGO_EMPRESA.
QString mercadoDestino();

}  // namespace estacao::sql
