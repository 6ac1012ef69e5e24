#pragma once

#include <QString>

#include "devices/impressao/parametros_etiqueta.h"

namespace db {
class Connection;
class Query;
}  // namespace db

namespace impressao {

class DestinoImpressao;

// What the template engine works with: the station's connection (its current company
// is the one whose workstation settings apply), the workstation name and the printer
// outputs.
struct EstacaoImpressao {
    db::Connection& conn;
    QString estacao;
    DestinoImpressao& destino;
};

// Prints one label per row of a template layout's data statement (the layout's own,
// or `sql` when not empty) to `porta`, at the resolution `resolucao` ("1", "2", "3")
// or, when empty, the workstation's. The statement's :NAME parameters take the offered
// values of the same name; it runs as one prepared statement with every value bound
// (a text of several statements is refused by the server). Each row's label is sent
// when not blank and the layout's use stamped either way. Errors propagate; labels
// already sent stay printed.
bool GerarEtiquetaZPL(const EstacaoImpressao& estacao, const TParametrosEtiquetaList& parametros,
                      const QString& porta, const QString& sql, const QString& resolucao,
                      double numeroLayout);

// GerarEtiquetaZPL with the parameters bound to `query` as the offered values.
bool ImprimirEtiquetaZPL(const EstacaoImpressao& estacao, const db::Query& query,
                         const QString& porta, const QString& sql, double numeroLayout);

// The workstation's label printer resolution for the current company; "1" when the
// workstation has no settings.
QString ResolucaoImpressoraEstacao(db::Connection& conn, const QString& estacao);

}  // namespace impressao
