#pragma once

#include "integrations/tconexao.h"

namespace app {
class Interaction;
}
namespace db {
class Session;
}

namespace desk {

class RegistroRomaneio;

// Saves a manifest's closing data: the desk's update of the manifest row
// (colunasGravadas) and the webhook of the closing ('I'), in one transaction on the
// session's main connection. Order of effects: update, webhook, commit; a failed
// webhook rolls the update back. When the commit itself fails after the receiver
// accepted the document, the integration log gets a pending row saying so (see
// integracoes::EnvioWebhook) and the database error propagates.
//
// The row is written only while the manifest still has the seal it had when it was
// read, so two desks closing the same manifest cannot both save: the second is told
// the manifest was changed and nothing of it is written or sent.
//
// Returns true when saved (the row's values then become the values read). A refusal
// (changed by someone else, a webhook failure) is shown as an error and gives false.
// Database errors propagate.
bool GravaRomaneio(db::Session& sessao, app::Interaction& interaction, RegistroRomaneio& registro,
                   const integracoes::OpcoesWebhook& opcoes);

}  // namespace desk
