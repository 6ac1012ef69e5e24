/*
 * Builds the manifest's update from colunasGravadas. It runs that update, the Protheus integration
 * and the 'I' webhook in one transaction, and marks the row as confirmed only after everything
 * succeeds.
 */
#include "gravacao_romaneio.h"

#include "app/interaction.h"
#include "database/routines/protheus_integration.h"
#include "database/session.h"
#include "database/transaction.h"
#include "desk/fechamento/integracao_protheus_romaneio.h"
#include "desk/fechamento/mensagens_fechamento.h"
#include "desk/fechamento/registro_romaneio.h"
#include "integrations/notifica_webhook_expedicao.h"

namespace desk {

namespace {

// The desk's modify statement of a manifest, written only while the manifest has no
// seal: the save is its closing, and a manifest is closed once.
db::Statement atualizacaoRomaneio(const RegistroRomaneio& registro) {
    QStringList atribuicoes;
    db::Params params;
    // Each column becomes "COL = :COL", bound to the row's current value. For example, columns A
    // and B give "A = :A" and "B = :B" joined by a comma.
    for (const QString& coluna : colunasGravadas()) {
        atribuicoes << QStringLiteral("       %1 = :%1").arg(coluna);
        params.set(coluna.toStdString(), registro.valor(coluna));
    }
    // The key is bound under its own name, so a SEQUENCIAL_ROMANEIO among the written columns does
    // not clash with the WHERE.
    params.set("OLD_SEQUENCIAL_ROMANEIO", registro.sequencial());
    const QString sql = QStringLiteral("  UPDATE /*PRG #7842*/ QUIRA_VEN.ROMANEIO SET\n") +
                        atribuicoes.join(QStringLiteral(",\n")) +
                        QStringLiteral(
                            "\nWHERE\n"
                            "  SEQUENCIAL_ROMANEIO = :OLD_SEQUENCIAL_ROMANEIO\n"
                            "  AND NUMERO_LACRE IS NULL");
    return {sql.toStdString(), std::move(params)};
}

}  // namespace

bool GravaRomaneio(db::Session& sessao, app::Interaction& interaction, RegistroRomaneio& registro,
                   const integracoes::OpcoesWebhook& opcoes) {
    db::Connection& conn = sessao.main();
    const QString romaneio = registro.sequencial().toString();
    try {
        db::Transaction transacao(conn);
        const db::Statement update = atualizacaoRomaneio(registro);
        // Anything other than exactly one row (already sealed, or the row gone) is reported as a
        // changed manifest.
        if (conn.exec(update.sql, update.params).affectedRows() != 1) {
            transacao.rollback();
            interaction.error(
                QString::fromUtf8(mensagens_fechamento::kRomaneioAlterado).arg(romaneio));
            return false;
        }
        const QString falhaProtheus =
            IntegraRomaneioProtheus(conn, romaneio, rotinas::kOperacaoInclusao);
        if (!falhaProtheus.isEmpty()) {
            transacao.rollback();
            interaction.inform(falhaProtheus);
            return false;
        }
        integracoes::EnvioWebhook envio =
            integracoes::NotificaWebhookExpedicao(sessao, romaneio, u'I', opcoes);
        transacao.commit();
        envio.confirma();
    } catch (const integracoes::ErroWebhook& e) {
        interaction.error(QString::fromUtf8(e.what()));
        return false;
    }
    // Only a full success confirms the row; every refusal keeps the typed values for another try.
    registro.confirma();
    return true;
}

}  // namespace desk
