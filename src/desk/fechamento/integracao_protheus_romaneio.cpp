/*
 * Runs the Protheus integration for a manifest in two steps: the shipping manifest, then the
 * reclassification with "EX". It returns the first failure message, or empty when the integration
 * is inactive or both steps succeed.
 */
#include "integracao_protheus_romaneio.h"

#include "database/routines/protheus_integration.h"

namespace desk {

using rotinas::TRecursoIntegracaoProtheus;

QString IntegraRomaneioProtheus(db::Connection& conn, const QString& sequencialRomaneio,
                                int operacao) {
    if (!rotinas::IntegracaoProtheusAtiva(conn)) return {};
    const QString falha = rotinas::FalhaIntegracaoProtheus(
        conn, TRecursoIntegracaoProtheus::riROMANEIOEXPEDICAO, sequencialRomaneio, operacao);
    // The reclassification runs only when the manifest step succeeded.
    if (!falha.isEmpty()) return falha;
    return rotinas::FalhaIntegracaoProtheus(conn, TRecursoIntegracaoProtheus::riRECLASSIFICACAO,
                                            sequencialRomaneio, operacao, QStringLiteral("EX"));
}

}  // namespace desk
