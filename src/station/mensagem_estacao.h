#pragma once

#include <QString>

#include "app/clock.h"
#include "database/value.h"

namespace db {
class Connection;
}

namespace estacao {

// The detail values of the station's message form: the label text the message is
// about, the number format of the quantities and the order item's quantities. The
// reading stores the label with "0" and zeros when it starts; the item matching and the
// weight checks store the item's quantities.
struct DetalheMensagem {
    QString texto;
    QString formato = QStringLiteral("0");
    double maximo = 0;
    double minimo = 0;
    double expedido = 0;
    double pedido = 0;
};

// The two status bars of the message form.
struct BarrasMensagem {
    QString codigo = QStringLiteral(" Código : ");
    QString produto = QStringLiteral(" Produto : ");
    QString peso = QStringLiteral(" Peso : ");
    QString data = QStringLiteral(" Data : ");
    QString pedida = QStringLiteral(" Quantia Pedida : ");
    QString expedida = QStringLiteral(" Quantia Expedida : ");
    QString minima = QStringLiteral(" Quantia Mínima : ");
    QString maxima = QStringLiteral(" Quantia Máxima : ");
};

// What the status bars show for the stored label: for a pallet reading (`leituraPallet`,
// the station's pallet option) the pallet with its boxes' weight; otherwise the box
// number by the label's layout, with the product, weight and date of its unshipped lot
// in the company, or, for a box not in stock, the label's EAN product, weight and date.
// The station's own reading state is not touched: the lookups run on their own. A box
// or pallet that cannot be found leaves the captions bare. Today's date comes from
// `relogio`.
BarrasMensagem calculaBarras(db::Connection& conn, app::Clock& relogio,
                             const DetalheMensagem& detalhe, bool leituraPallet,
                             const db::Value& codigoEmpresa, bool imprimeEmpresa);

}  // namespace estacao
