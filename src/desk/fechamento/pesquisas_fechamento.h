#pragma once

#include <QString>

#include "database/value.h"

namespace desk {

// A look-up through one of the shared search dialogs: the caller's statement, the
// column whose value is returned and the dialog's defaults (all 1-based).
struct Pesquisa {
    enum class Dialogo { Global2, Global5 };
    Dialogo dialogo = Dialogo::Global2;
    QString sql;
    int colunaResultado = 1;
    int operadorPadrao = 1;  // position in the dialog's operator list
    int campoPadrao = 1;     // column searched
    QString ordem;           // initial ordering column (Global5), empty for none
    // Values the statement binds (the company, the carrier); never typed text.
    db::Value codigoEmpresa;
    db::Value sequencialTransportadora;
};

// Closed manifests of the companies the user may see, none of whose orders is invoiced:
// the reversal's choice (dialog 2, "=" on "Romaneio", returns it).
Pesquisa pesquisaRomaneioEstorno();

// The manifest editor's look-ups.
Pesquisa pesquisaTransportadora();
Pesquisa pesquisaMotorista();
Pesquisa pesquisaEntregador();
Pesquisa pesquisaSetorEntrega();
// The company's weighings of the last three days that are not cancelled and have a tare.
Pesquisa pesquisaPesagem(const db::Value& codigoEmpresa);
// The company's open transport-document orders of the carrier with a balance.
Pesquisa pesquisaPedidoCte(const db::Value& codigoEmpresa,
                           const db::Value& sequencialTransportadora);
Pesquisa pesquisaVeiculo();

}  // namespace desk
