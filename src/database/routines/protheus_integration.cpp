/*
 * Looks up and calls the stored procedure configured for an ERP integration resource. Resource
 * names come from a table indexed by the enumeration. The procedure name is read from the
 * integration configuration, checked as a plain SQL name and spliced into a CALL whose values are
 * bound. FalhaIntegracaoProtheus turns any exception into a message text, and
 * ExecutaIntegracaoProtheus shows that text only after the call has finished.
 */
#include "protheus_integration.h"

#include <array>
#include <optional>

#include "app/interaction.h"
#include "database/connection.h"
#include "database/transaction.h"
#include "sql_identifier.h"

namespace rotinas {
namespace {

// Indexed by the enumeration's value, so the order must follow the enum declaration; a new
// resource needs a name here and a larger size.
constexpr std::array<const char*, 14> kNomes = {
    "riGRUPO",
    "riFAMILIA",
    "riPRODUTO",
    "riRECEBIMENTOANIMAIS",
    "riACERTOPECUARISTA",
    "riABATE",
    "riQUARTEIO",
    "riDESOSSA",
    "riRECLASSIFICACAO",
    "riREPROCESSO",
    "riINVENTARIO",
    "riROMANEIOEXPEDICAO",
    "riDEVOLUCAOFISICA",
    "riRECEPCAOPRODUTO",
};

// Only APIs with a non-empty URL count, so clearing the URL turns off every resource of that API.
constexpr char kProcedimento[] =
    "select /*PRG #7842*/ ir.stored_procedure\n"
    "  from quira_mat.integracao_recurso ir, quira_mat.integracao_api ia\n"
    " where ir.nome_recurso = :nome_recurso\n"
    "   and ir.id_integracao_api = ia.id_integracao_api\n"
    "   and upper(ia.nome) like '%PROTHEUS%'\n"
    "   and coalesce(ia.url, '') <> ''\n"
    " limit 1";

db::Value letraOperacao(int operacao) {
    switch (operacao) {
        case kOperacaoInclusao:
            return QStringLiteral("I");
        case kOperacaoAlteracao:
            return QStringLiteral("U");
        case kOperacaoExclusao:
            return QStringLiteral("D");
        default:
            return {};  // no letter: the procedure receives null
    }
}

}  // namespace

QString NomeEnumeracao(TRecursoIntegracaoProtheus recurso) {
    const auto i = static_cast<std::size_t>(recurso);
    // A value outside the table, such as one cast from an out-of-range integer, gives an empty
    // name.
    return i < kNomes.size() ? QString::fromLatin1(kNomes[i]) : QString();
}

// mid(2) drops the prefix: riABATE gives "ABATE", and an empty name stays empty.
QString NomeRecurso(TRecursoIntegracaoProtheus recurso) { return NomeEnumeracao(recurso).mid(2); }

bool RecursoApiHabilitado(db::Connection& conn, const QString& nomeApi,
                          const QString& nomeRecurso) {
    // Both names are compared in upper case. nomeApi sits inside a LIKE pattern, so an empty one
    // matches any API, and any '%' or '_' in it act as wildcards.
    return !conn.exec(
                    "select /*PRG #7842*/ 1\n"
                    "  from quira_mat.integracao_api ia\n"
                    "  join quira_mat.integracao_recurso ir\n"
                    "    on ir.id_integracao_api = ia.id_integracao_api\n"
                    " where upper(ir.nome_recurso) = upper(:nomerecurso)\n"
                    "   and upper(ia.nome) like ('%' || upper(:nomeapi) || '%')\n"
                    "   and coalesce(ia.url, '') <> ''\n"
                    " limit 1",
                    {{"nomerecurso", nomeRecurso}, {"nomeapi", nomeApi}})
                .isEmpty();
}

bool IntegracaoProtheusAtiva(db::Connection& conn) {
    return !conn.exec(
                    "select /*PRG #7842*/ 1\n"
                    "  from quira_mat.integracao_api i\n"
                    " where upper(i.nome) like '%PROTHEUS%'\n"
                    "   and coalesce(i.url, '') <> ''\n"
                    " limit 1")
                .isEmpty();
}

namespace {

// Runs the call; returns the text to show when it could not be made.
QString chamaProcedimento(db::Connection& conn, TRecursoIntegracaoProtheus recurso,
                          const QString& chave, int operacao, const QString& extra) {
    const QString nomeRecurso = NomeRecurso(recurso);
    // A failed statement would spoil the caller's transaction; a savepoint keeps the
    // failure to this call.
    auto savepoint = db::Transaction::savepointIfOpen(conn);

    // The procedure is looked up by the exact resource name, unlike RecursoApiHabilitado, which
    // ignores case.
    const db::Value procedimento = conn.scalar(kProcedimento, {{"nome_recurso", nomeRecurso}});
    if (procedimento.isNullOrEmpty())
        return "Recurso (" + nomeRecurso +
               ") não lozalizado no Console de Integração. Por favor verifique.";
    const QString nome = procedimento.toString().trimmed();
    // The name comes from a table and is pasted into the statement text, so it is checked before
    // use; a value such as "sp_x; x" is refused here.
    if (!NomeSqlValido(nome))
        return "Procedimento (" + nome + ") do recurso (" + nomeRecurso +
               ") não é um nome válido no Console de Integração. Por favor verifique.";

    // Key and operation are bound, never spliced; operation 1, for example, binds "U".
    db::Params argumentos{{"chave", chave}, {"operacao", letraOperacao(operacao)}};
    QString sql = "call /*PRG #7842*/ " + nome + "(:chave, :operacao";
    // Only reclassification takes a third argument; for other resources extra is ignored.
    if (recurso == TRecursoIntegracaoProtheus::riRECLASSIFICACAO) {
        sql += ", :extra";
        argumentos.set("extra", extra);
    }
    sql += ")";
    conn.exec(sql.toStdString(), argumentos);
    // The savepoint is committed only after a successful call; the early returns above leave it
    // uncommitted.
    if (savepoint) savepoint->commit();
    return {};
}

}  // namespace

QString FalhaIntegracaoProtheus(db::Connection& conn, TRecursoIntegracaoProtheus recurso,
                                const QString& chave, int operacao, const QString& extra) {
    QString falha;
    try {
        falha = chamaProcedimento(conn, recurso, chave, operacao, extra);
    } catch (const std::exception& e) {
        // The exception's own text becomes the message, and an empty one is replaced so that a
        // failure never reads as success.
        falha = QString::fromUtf8(e.what());
        if (falha.isEmpty()) falha = QStringLiteral("Erro ao executar a integração.");
    }
    return falha;
}

// Returns true exactly when FalhaIntegracaoProtheus gave an empty text.
bool ExecutaIntegracaoProtheus(db::Connection& conn, app::Interaction& ui,
                               TRecursoIntegracaoProtheus recurso, const QString& chave,
                               int operacao, const QString& extra) {
    const QString falha = FalhaIntegracaoProtheus(conn, recurso, chave, operacao, extra);
    // Shown only after the savepoint is gone, so no dialog waits inside it.
    if (falha.isEmpty()) return true;
    ui.inform(falha);
    return false;
}

}  // namespace rotinas
