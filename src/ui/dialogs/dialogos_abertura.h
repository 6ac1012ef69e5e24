#pragma once

#include "desk/abertura/abertura_romaneio.h"

class QWidget;
namespace app {
class Interaction;
}
namespace db {
class Connection;
}

namespace dialogs {

// Gives the opening chain its operator dialogs: the password dialog TF_ExpedicaoLogin
// and the plate dialog TF_ExpedicaoPlaca (owned by `dono`, the desk). Each is created
// for one use, shown modally and released on return, whatever happens.
void ligaDialogosAbertura(desk::OperacoesAbertura& operacoes, QWidget* dono, db::Connection& conn,
                          app::Interaction& interaction);

}  // namespace dialogs
