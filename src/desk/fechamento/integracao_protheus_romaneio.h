#pragma once

#include <QString>

namespace db {
class Connection;
}

namespace desk {

// Tells the Protheus integration, when one is configured, that a manifest was closed
// (rotinas::kOperacaoInclusao) or its closing reversed (kOperacaoExclusao): the
// manifest's resource first and, when it succeeded, the reclassification with "EX".
// Nothing is shown: the text to show when either failed is returned (empty when both
// succeeded or no integration is configured).
//
// Called inside the transaction that seals or unseals the manifest, before its
// webhook, so that the seal, the integration and the webhook all stand or all go: a
// failure here rolls the operation back before anything was sent to the receiver.
QString IntegraRomaneioProtheus(db::Connection& conn, const QString& sequencialRomaneio,
                                int operacao);

}  // namespace desk
