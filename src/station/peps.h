#pragma once

#include <QDate>
#include <QString>
#include <optional>

#include "station/dados_peps.h"
#include "station/resultado_passo.h"

namespace estacao {

// What the FIFO step takes from the line, the customer, the order and the station.
struct ParametrosPeps {
    // Q_Linha: habilita_peps (1 by production date, 2 by validity, else off) and the
    // alert and block days (line values, else the company's, else 0).
    int habilitaPeps = 0;
    double diasAlertaPeps = 0;
    double diasBloqueioPeps = 0;
    bool modoBalanca = false;    // the station weighs instead of reading labels
    bool clienteIsento = false;  // Q_Cliente isenta_peps is not 0
    bool liberacaoPeps = false;  // Q_Liberacao: the order may ship the product freely
};

// The box as the reading decoded it.
struct CaixaPeps {
    QString codigoProduto;
    QDate dataValidade;
    QDate dataProducao;
};

// The outcome of the FIFO step. The station shows `peps` when it is a warning or a
// refusal; after a refusal nothing else runs. Then it shows `campanha` when that
// refuses.
struct DecisaoPeps {
    ResultadoPasso peps = ResultadoPasso::continua();
    ResultadoPasso campanha = ResultadoPasso::continua();
    // Whether the campaign reservation check ran.
    bool verificouCampanha = false;
    // Set when an older box was found: the station's codigo_produto_msg and
    // data_base_msg, which the "Detalhes" form lists the older boxes for.
    std::optional<QString> codigo_produto_msg;
    std::optional<QDate> data_base_msg;
};

// Texts of the FIFO refusals and warnings.
QString msgPepsValidade();  // "... data de Validade mais antiga disponível no estoque."
QString msgPepsProducao();  // "... data de Produção mais antiga disponível no estoque."

// Which date FIFO compares for these parameters: 2 validity, 1 printed production date,
// 0 none (FIFO off for the line, scale mode, exempt customer, PEPS release).
int datasComparadasPeps(const ParametrosPeps& parametros);

// The FIFO step of a reading. Nothing runs for a box of a third party's warehouse.
// With FIFO off for the line (habilita_peps not 1 or 2), in scale mode, for an exempt
// customer or an order with a PEPS release, only the campaign reservation check runs.
// Otherwise the box is compared with the oldest box FIFO weighs, by validity
// (habilita_peps 2) or printed production date (1), in whole days: an older box by
// dias_bloqueio_peps days or more refuses (16, label, details), by dias_alerta_peps
// or more warns with the same text (by production date ending "\r\nAlerta!") and goes
// on. Whenever FIFO does not refuse, the campaign reservation check runs, also when an
// older box was found below the block threshold, so a box reserved for a campaign can
// never leave on another order through a FIFO warning.
DecisaoPeps VerificaPeps(const ParametrosPeps& parametros, const CaixaPeps& caixa,
                         const DadosPeps& dados);

}  // namespace estacao
