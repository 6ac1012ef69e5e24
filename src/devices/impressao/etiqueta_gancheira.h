#pragma once

#include <QList>
#include <QString>

#include "database/value.h"

namespace db {
class Connection;
}

namespace impressao {

class ImpressoraEtiquetas;

// A message of a label flow for the station's message window, with its font size.
struct MensagemEtiqueta {
    QString texto;
    int fonte = 18;
};

// What the hook-rack label needs from the station.
struct PedidoEtiquetaGancheira {
    db::Value idGancheira;    // the hook rack (ID_GANCHEIRA of the layout's statement)
    db::Value codigoEmpresa;  // whose production parameters name the layout
    QString porta;            // the desk's printer port
    QString estacao;          // the workstation (its own print file)
    QString linhaDescricao;   // the station's production line
    db::Value codigoFabrica;  // its factory code; null when the line has none
};

struct ResultadoEtiquetaGancheira {
    bool enviada = false;  // the label reached the printer
    QList<MensagemEtiqueta> mensagens;
};

// The hook-rack label: the line layout of the production parameter layout_gancheira
// (set and active), over the layout's own statement with :ID_GANCHEIRA, written to the
// workstation's print file and sent to the port. The layout's use is not stamped.
// Refusals and failures come back as messages, in the order they are shown; only a
// lost connection is raised.
ResultadoEtiquetaGancheira ImprimeEtiquetaGancheira(db::Connection& conn,
                                                    ImpressoraEtiquetas& impressora,
                                                    const PedidoEtiquetaGancheira& pedido);

}  // namespace impressao
