#include "station/leitura_etiquetas.h"

#include "database/connection.h"
#include "station/etiqueta_carcaca.h"

namespace estacao {

namespace {

constexpr char kValidaEtiqueta[] = R"SQL(
SELECT /*PRG #7843*/ EXPEDIDO, CANCELADO FROM QUIRA_PCP.LOTE_ENTRADA
 WHERE NUMERO_CAIXA = :NUMERO_CAIXA
 ORDER BY ID_LOTE_ENTRADA DESC
 LIMIT 1
)SQL";

Recusa recusa(const char* texto, int tamanho) { return Recusa{QString::fromUtf8(texto), tamanho}; }

}  // namespace

bool ehEtiquetaCarcaca(const QString& etiqueta) { return etiqueta.startsWith(u'R'); }

std::optional<Recusa> validaEtiquetaLeitura(db::Connection& conn, const QString& etiqueta,
                                            const QStringList& lidas, bool manual,
                                            QString& etiquetaFinal) {
    etiquetaFinal = etiqueta.trimmed();
    if (!ehEtiquetaCarcaca(etiquetaFinal)) {
        const db::Result r = conn.exec(kValidaEtiqueta, {{"NUMERO_CAIXA", etiquetaFinal}});
        if (r.isEmpty()) return recusa("Caixa não Localizada!", 19);
        if (r.first("EXPEDIDO").toInt() == 1) return recusa("Caixa Expedida no Sistema!", 19);
        if (r.first("CANCELADO").toInt() == 1) return recusa("Caixa Cancelada no Sistema!", 19);
    } else {
        const db::Result r = conn.exec(kValidaEtiqueta, {{"NUMERO_CAIXA", etiquetaFinal}});
        if (!r.isEmpty() && r.first("CANCELADO").toInt() == 1)
            return recusa("Etiqueta Cancelada no Sistema!", 19);
        if (manual) etiquetaFinal = completaEtiquetaManual(etiquetaFinal);
        if (etiquetaFinal.size() != 16) return recusa("Código de barra inválido !", 28);
    }
    if (lidas.contains(etiquetaFinal)) return recusa("Etiqueta já lida no Sistema!", 19);
    return std::nullopt;
}

QString mensagemContagemDiferente(int lidas, int pecas) {
    return QStringLiteral(
               "Foram lidas %1 etiquetas. Porém foram informadas %2 peças, Cancele a "
               "operação ou complete a leitura!")
        .arg(lidas)
        .arg(pecas);
}

}  // namespace estacao
