#pragma once

#include <memory>

#include "desk/abertura/abertura_romaneio.h"

class QWidget;
namespace app {
class Interaction;
}
namespace db {
class Connection;
}

namespace dialogs {

// The taxpayer check of one opening: the window "Consulta Cliente Sefaz" owned by
// `dono`, whose release of unchecked orders asks for the password with
// TF_ExpedicaoLogin. Released with the returned object.
std::unique_ptr<desk::ConsultaContribuintes> consultaContribuintesSefaz(
    QWidget* dono, db::Connection& conn, app::Interaction& interaction);

// What the desk window gives the opening chain: the password and plate dialogs and the
// taxpayer check window, all owned by the desk `mesa`. The desk adds its own scale
// check, the station and the list refresh.
desk::OperacoesAbertura operacoesAbertura(QWidget* mesa, db::Connection& conn,
                                          app::Interaction& interaction);

}  // namespace dialogs
