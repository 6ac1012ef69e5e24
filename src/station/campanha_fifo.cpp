#include "station/campanha_fifo.h"

namespace estacao {

ResultadoPasso recusaReservaCampanhaFifo(qint64 idCampanhaFifo, const QString& descricao) {
    return ResultadoPasso::recusa(
        QStringLiteral("Esta etiqueta não pode ser expedida neste pedido!\r A mesma "
                       "encontra-se reservada para venda da campanha: \r") +
            QString::number(idCampanhaFifo) + u'-' + descricao + u'\r',
        16, true);
}

ResultadoPasso ValidaReservaCampanhaFIFO(const DadosPeps& dados) {
    if (dados.idCampanhaFifoItem > 0) return ResultadoPasso::continua();
    for (const CampanhaFifoVigente& c : dados.campanhas) {
        // The item has no campaign here, so its own box is not added to the count.
        if (c.caixaNaFaixa && c.quantidadeReservada > 0 && c.quantidadeReservada >= c.caixasNaFaixa)
            return recusaReservaCampanhaFifo(c.idCampanhaFifo, c.descricao);
    }
    return ResultadoPasso::continua();
}

}  // namespace estacao
