#pragma once

#include <QString>

namespace app {
class Interaction;
}
namespace db {
class Connection;
}

namespace rotinas {

// Resources of the Protheus ERP integration. The order is fixed; the name without
// its "ri" prefix is the resource name stored in quira_mat.integracao_recurso.
enum class TRecursoIntegracaoProtheus {
    riGRUPO,
    riFAMILIA,
    riPRODUTO,
    riRECEBIMENTOANIMAIS,
    riACERTOPECUARISTA,
    riABATE,
    riQUARTEIO,
    riDESOSSA,
    riRECLASSIFICACAO,
    riREPROCESSO,
    riINVENTARIO,
    riROMANEIOEXPEDICAO,
    riDEVOLUCAOFISICA,
    riRECEPCAOPRODUTO,
};

// "riGRUPO", "riFAMILIA", ...
QString NomeEnumeracao(TRecursoIntegracaoProtheus recurso);
// "GRUPO", "FAMILIA", ...: the enumeration name without "ri".
QString NomeRecurso(TRecursoIntegracaoProtheus recurso);

// Operations passed to the integration procedures as "I", "U" and "D".
inline constexpr int kOperacaoInclusao = 0;
inline constexpr int kOperacaoAlteracao = 1;
inline constexpr int kOperacaoExclusao = 2;

// True when an API whose name contains `nomeApi` (any case) has a URL and a resource
// named `nomeRecurso` (any case).
bool RecursoApiHabilitado(db::Connection& conn, const QString& nomeApi, const QString& nomeRecurso);

// True when a Protheus API with a URL is configured.
bool IntegracaoProtheusAtiva(db::Connection& conn);

// Calls the stored procedure configured for the resource on the Protheus API as
// CALL proc(chave, operação) — with `extra` as a third argument for
// riRECLASSIFICACAO — all bound as text parameters; the operation 0, 1, 2 goes as
// "I", "U", "D". Never throws: a resource that is not configured, a procedure name
// that is not a plain SQL name, or a database error is shown as an information
// message and gives false. Inside an open transaction the call runs under a
// savepoint, so a failure leaves the caller's transaction usable.
bool ExecutaIntegracaoProtheus(db::Connection& conn, app::Interaction& ui,
                               TRecursoIntegracaoProtheus recurso, const QString& chave,
                               int operacao, const QString& extra = {});
// The same call without showing anything: the text ExecutaIntegracaoProtheus would
// show when it failed, empty when it succeeded. For callers inside a transaction that
// must roll back before the operator reads the message.
QString FalhaIntegracaoProtheus(db::Connection& conn, TRecursoIntegracaoProtheus recurso,
                                const QString& chave, int operacao, const QString& extra = {});

}  // namespace rotinas
