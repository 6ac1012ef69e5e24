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
// (colunasGravadas), the Protheus integration of the closing when one is configured
// (IntegraRomaneioProtheus) and the webhook of the closing ('I'), in one transaction on
// the session's main connection. Order of effects: update, Protheus, webhook, commit;
// a failed integration rolls the update back before anything is sent, and a failed
// webhook rolls the update and the integration back. When the commit itself fails
// after the receiver accepted the document, the integration log gets a pending row
// saying so (see integracoes::EnvioWebhook) and the database error propagates.
//
// The row is written only while the manifest has no seal, so a manifest is closed
// once: a second desk closing the same manifest (or a desk whose list is older than
// the closing) is told the manifest was changed and nothing of it is written or sent.
//
// Returns true when saved (the row's values then become the values read). A refusal
// (already sealed, the integration's or the webhook's failure) is shown, after the
// rollback, and gives false. Database errors propagate.
bool GravaRomaneio(db::Session& sessao, app::Interaction& interaction, RegistroRomaneio& registro,
                   const integracoes::OpcoesWebhook& opcoes);

}  // namespace desk
