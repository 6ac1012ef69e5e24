#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

#include "database/value.h"
#include "station/etiqueta.h"

namespace db {
class Connection;
}

// The checks of each label of a multiple reading ("Etiquetas Lidas"), before the
// station registers the batch: the box must exist, not be shipped or cancelled, and not
// be in the list already; a carcass label ("R...") must have 16 characters once
// completed and not be cancelled.
namespace estacao {

// A row of the list the dialog hands the station (Q_Etq): the label as read and, for a
// carcass label, what its checks found (the quarter's record, side and piece, the
// carcass weighing, the line's warehouse address and the quartering movement types,
// and the stock box of the quarter when there is one). A box label's row carries only
// its text and order.
struct EtiquetaLida {
    int idEtiqueta = 0;  // 1, 2, ... in reading order
    QString codigoBarra;
    std::int64_t idRegistroAbate = 0;
    int banda = 0;
    int tipoPeca = 0;
    db::Value idCarcacaPesagem;
    db::Value idEnderecoAlmoxarifado;
    db::Value codigoAlmoxarifado;
    db::Value tipoMovimentoEntrada;
    db::Value tipoMovimentoSaida;
    QString numeroRastreabilidade;
};

// A label starting with "R" is a carcass label; any other is a box label.
bool ehEtiquetaCarcaca(const QString& etiqueta);

// A typed carcass label is completed (completaEtiquetaManual) and decoded
// (decodificaEtiquetaCarcaca) as the carcass reading does: station/etiqueta_carcaca.h.

// What the checks of a carcass label take from the station: its product field
// (CodigoProduto), company, the sale parameter validar_sexo_produto_expedicao, the
// quartering movement types of the production parameters and the production line's
// warehouse address.
struct ContextoLeituraEtiquetas {
    QString codigoProduto;
    db::Value codigoEmpresa;
    bool validarSexo = false;
    db::Value tipoMovimentoEntrada;
    db::Value tipoMovimentoSaida;
    db::Value idEnderecoLinha;
};

// validaEtiqueta: the refusal of the label (an empty text: refused without a message),
// nothing when it may join the list `lidas` (the label texts read so far). `manual`: the
// label was typed, so a short carcass label is completed first. `lida` receives the
// row as it joins the list: its text and, for a carcass label, what the checks found.
std::optional<Recusa> validaEtiquetaLeitura(db::Connection& conn, const QString& etiqueta,
                                            const QStringList& lidas, bool manual,
                                            const ContextoLeituraEtiquetas& contexto,
                                            EtiquetaLida& lida);

// "Foram lidas ..." when OK is pressed with a count other than the pieces informed.
QString mensagemContagemDiferente(int lidas, int pecas);

}  // namespace estacao
