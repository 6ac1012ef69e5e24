#pragma once

#include <QString>

#include "station/dados_peps.h"
#include "station/resultado_passo.h"

namespace estacao {

// "Esta etiqueta não pode ser expedida neste pedido!\r A mesma encontra-se reservada
// para venda da campanha: \r" id "-" description "\r" (16, label).
ResultadoPasso recusaReservaCampanhaFifo(qint64 idCampanhaFifo, const QString& descricao);

// ValidaReservaCampanhaFIFO: the box may go on this order unless a running campaign of
// the order item's product needs it. Passes when the chosen item belongs to a
// campaign. Otherwise the first campaign (by id) whose range holds the box and that
// still reserves at least as many boxes as its range holds in stock refuses it. A
// campaign that reserves nothing any more (0 or below) refuses nothing, also when its
// range holds no stock box.
ResultadoPasso ValidaReservaCampanhaFIFO(const DadosPeps& dados);

}  // namespace estacao
