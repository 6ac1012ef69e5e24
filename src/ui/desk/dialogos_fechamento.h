#pragma once

#include "desk/fechamento/fechamento_romaneio.h"
#include "desk/fechamento/liberacao_carga.h"

class QWidget;
namespace app {
class Interaction;
}
namespace db {
class Session;
}

namespace dialogs {

// What the desk window gives the closing actions: the approval dialog
// TF_Login_Aprovacao, the manifest editor over the manifest (with the desk parameter
// SOLICITA_PLACA_EXPEDICAO) and the shared search dialogs, all owned by `mesa` and
// released on return. The desk adds its own list refresh.
desk::OperacoesFechamento operacoesFechamento(QWidget* mesa, db::Session& sessao,
                                              app::Interaction& interaction, bool solicitaPlaca);

// The load release's dialogs: TF_Verifica_Senha and the justification dialog.
desk::OperacoesLiberacaoCarga operacoesLiberacaoCarga(QWidget* mesa, db::Connection& conn,
                                                      app::Interaction& interaction);

}  // namespace dialogs
