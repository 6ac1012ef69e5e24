#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "station/etiqueta.h"

namespace db {
class Connection;
}

// The checks of each label of a multiple reading ("Etiquetas Lidas"), before the
// station registers the batch: the box must exist, not be shipped or cancelled, and not
// be in the list already; a carcass label ("R...") must have 16 characters once
// completed and not be cancelled.
namespace estacao {

// A label starting with "R" is a carcass label; any other is a box label.
bool ehEtiquetaCarcaca(const QString& etiqueta);

// A typed carcass label is completed (completaEtiquetaManual) and decoded
// (decodificaEtiquetaCarcaca) as the carcass reading does: station/etiqueta_carcaca.h.

// validaEtiqueta: the refusal of the label, nothing when it may join the list `lidas`
// (the label texts read so far). `manual`: the label was typed, so a short carcass
// label is completed first; `etiquetaFinal` receives the label as it joins the list.
std::optional<Recusa> validaEtiquetaLeitura(db::Connection& conn, const QString& etiqueta,
                                            const QStringList& lidas, bool manual,
                                            QString& etiquetaFinal);

// "Foram lidas ..." when OK is pressed with a count other than the pieces informed.
QString mensagemContagemDiferente(int lidas, int pecas);

}  // namespace estacao
