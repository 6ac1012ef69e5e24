#pragma once

#include <QHash>

#include "database/value.h"
#include "station/etiqueta.h"

namespace db {
class Connection;
}

namespace estacao {

// The layout of the labels of one length, read from the layout tables (every row of
// the layouts whose campo_chave is the length). Throws LayoutInvalido, with a message
// naming the row, when a row's position or number of digits is outside the bounds.
LayoutEtiqueta carregaLayout(db::Connection& conn, int campoChave);

// The company's imprime_empresa is 1 (quira_pcp.parametro_numero_etiqueta); false for
// a null company or a company without a row.
bool imprimeEmpresa(db::Connection& conn, const db::Value& codigoEmpresa);

// The label layouts the station has read, by length: every reading looks lengths up
// several times, and like the station's other parameters the layouts are read once
// while the station is open (a layout changed meanwhile counts when it is reopened).
class CacheLayouts {
public:
    const LayoutEtiqueta& layout(db::Connection& conn, int campoChave);
    void limpa() { layouts_.clear(); }

private:
    QHash<int, LayoutEtiqueta> layouts_;
};

}  // namespace estacao
