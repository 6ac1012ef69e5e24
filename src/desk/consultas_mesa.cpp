/*
 * Holds the desk's fixed queries in three forms. Some are SQL texts returned as line lists for the
 * caller to run with its own bindings. Others are scalar lookups run at once on the given
 * connection. The last is the workstation's printer port, kept in a local PORT.INI file.
 * portaImpressoraLocal and gravaPortaImpressoraLocal share the file path and the key kSecaoPortIni
 * + "/PORT", so whatever one writes, the other reads. Each manifest check returns a boolean from a
 * single CASE or EXISTS query, and the checks share no state.
 */
#include "consultas_mesa.h"

#include <QDir>
#include <QSettings>

#include "database/connection.h"

namespace desk {

// ORDER BY 2 sorts the display text, not the number. "(07) A" comes before "(100) B", and "(100)
// B" comes before "(12) C", because '0' < '2'. The FM prefix drops the blank TO_CHAR leaves for
// the sign.
QStringList sqlEmpresas() {
    // The code is shown with at least two digits ("01"); a code of three or more
    // digits is shown whole instead of overflowing the picture.
    return {
        QStringLiteral("SELECT /*PRG #7842*/ EMPRESA.CODIGO_EMPRESA,"),
        QStringLiteral("       '(' || CASE WHEN EMPRESA.CODIGO_EMPRESA BETWEEN 0 AND 99"),
        QStringLiteral("                   THEN TO_CHAR(EMPRESA.CODIGO_EMPRESA, 'FM09')"),
        QStringLiteral(
            "                   ELSE TO_CHAR(EMPRESA.CODIGO_EMPRESA, 'FM999999999990') END"),
        QStringLiteral("           || ') ' || EMPRESA.RAZAO_SOCIAL AS RAZAO_SOCIAL"),
        QStringLiteral("  FROM QUIRA_FIS.EMPRESA EMPRESA"),
        QStringLiteral(" WHERE QUIRA.PERMISSAO_EMPRESA(EMPRESA.CODIGO_EMPRESA) = 1"),
        QStringLiteral(" ORDER BY 2"),
    };
}

// The LEFT JOIN keeps the parameter row when no auto-text is set; ASSUNTO and MENSAGEM then come
// back null.
QStringList sqlParametros() {
    return {
        QStringLiteral("SELECT /*PRG #7842*/ P.TIPO_EXPEDICAO, P.UTILIZA_PESO_MINIMO, "
                       "P.TIPO_BALANCA_EXPEDICAO,"),
        QStringLiteral("       P.IMPRESSAO_ETIQUETA_AUTOMATICO, P.SLEEP_TOLEDO, "
                       "P.IMPRIME_PESO_BRUTO_ROMANEIO,"),
        QStringLiteral("       P.SOLICITA_PLACA_EXPEDICAO, P.DIRETORIO_ARQUIVO_ARMAZENAGEM,"),
        QStringLiteral("       P.UTILIZA_REMESSA_ARMAZENAGEM, P.IMPRIMIR_DATA_ABATE_ETIQUETA,"),
        QStringLiteral("       P.INCLUIR_DEVOLUCAO_PEPS, P.UTILIZA_SELO_FISCAL, "
                       "P.CONFIRMA_PESO_EXPEDICAO_TENDAL,"),
        QStringLiteral("       P.ID_AUTO_TEXTO_EXPED_LOGISTICA, P.DESABILITAR_PESAGEM_BALANCAO,"),
        QStringLiteral("       P.EMAIL_DEST_EXPED_LOGISTICA, P.PERCENTUAL_TOLERANCIA_CARGA,"),
        QStringLiteral("       AT.ASSUNTO, AT.MENSAGEM"),
        QStringLiteral("  FROM QUIRA_VEN.PARAMETROS P"),
        QStringLiteral("  LEFT JOIN QUIRA.AUTO_TEXTO AT ON AT.ID_AUTO_TEXTO = "
                       "P.ID_AUTO_TEXTO_EXPED_LOGISTICA"),
        QStringLiteral(" WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA"),
    };
}

// The LEFT JOINs keep the workstation row even without a default scale item; ROTINA is then 'F'
// and ID_PARAMETRO_BALANCA_ITEM is 0. An item whose PADRAO is null counts as default. Several
// default items give one row each.
QStringList sqlParametroBalanca() {
    return {
        QStringLiteral("SELECT /*PRG #7842*/ P.*,"),
        QStringLiteral("       B.NOME_MODELO_BALANCA,"),
        QStringLiteral("       COALESCE(B.ROTINA, 'F') AS ROTINA,"),
        QStringLiteral(
            "       COALESCE(PBI.ID_PARAMETRO_BALANCA_ITEM, 0) AS ID_PARAMETRO_BALANCA_ITEM"),
        QStringLiteral("  FROM QUIRA_PCP.PARAMETRO_BALANCA P"),
        QStringLiteral("  LEFT JOIN QUIRA_PCP.PARAMETRO_BALANCA_ITEM PBI"),
        QStringLiteral("         ON PBI.ID_PARAMETRO_BALANCA = P.ID_PARAMETRO_BALANCA"),
        QStringLiteral("        AND COALESCE(PBI.PADRAO, 1) = 1"),
        QStringLiteral("  LEFT JOIN QUIRA_PCP.BALANCA B ON B.ID_BALANCA = PBI.ID_BALANCA"),
        QStringLiteral(" WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA"),
        QStringLiteral("   AND P.ESTACAO = :ESTACAO"),
    };
}

QString PortaImpressoraEstacao(db::Connection& conn, const QString& nomeEstacao,
                               const db::Value& codigoEmpresa) {
    // LIMIT 1 keeps a single row when the station has several for the company.
    return conn
        .scalar(
            "SELECT /*PRG #7842*/ P.PORTA_IMPRESSORA_1\n"
            "  FROM QUIRA_PCP.PARAMETRO_BALANCA P\n"
            " WHERE P.ESTACAO = :NOME_ESTACAO\n"
            "   AND P.CODIGO_EMPRESA = :CODIGO_EMPRESA\n"
            " LIMIT 1",
            {{"NOME_ESTACAO", nomeEstacao}, {"CODIGO_EMPRESA", codigoEmpresa}})
        .toString();
}

QString portaImpressoraLocal(const QString& diretorio, const QString& padrao) {
    // With an empty diretorio the path points at the current directory. That is why
    // diretorio.isEmpty() comes first in the condition: it short-circuits before any file there is
    // looked at.
    const QString arquivo = QDir(diretorio).filePath(QStringLiteral("PORT.INI"));
    if (diretorio.isEmpty() || !QFileInfo::exists(arquivo)) return padrao;
    QSettings ini(arquivo, QSettings::IniFormat);
    // The key read is PORT in the section named by kSecaoPortIni.
    const QVariant valor = ini.value(QString::fromLatin1(kSecaoPortIni) + QStringLiteral("/PORT"));
    // A key that is present but empty is valid, so it returns an empty port rather than padrao.
    if (!valor.isValid()) return padrao;
    // An unquoted value with commas reads back as a list; the port is the whole text.
    if (valor.typeId() == QMetaType::QStringList) return valor.toStringList().join(u',');
    return valor.toString();
}

void gravaPortaImpressoraLocal(const QString& diretorio, const QString& porta) {
    // mkpath creates the directory and its parents if needed. When it fails, or diretorio is
    // empty, nothing is written and no error is reported.
    if (diretorio.isEmpty() || !QDir().mkpath(diretorio)) return;
    QSettings ini(QDir(diretorio).filePath(QStringLiteral("PORT.INI")), QSettings::IniFormat);
    // Only this key is set; QSettings writes the file back when ini is destroyed on return.
    ini.setValue(QString::fromLatin1(kSecaoPortIni) + QStringLiteral("/PORT"), porta);
}

bool RomaneioEncerrado(db::Connection& conn, const db::Value& sequencialRomaneio) {
    // EXISTS stops at the first unshipped item (expedido = 0). A manifest with no orders has
    // nothing pending, so it counts as closed.
    const db::Value pendente = conn.scalar(
        "select /*PRG #7842*/ case when exists (\n"
        "         select 1\n"
        "           from quira_ven.item_pedido ip\n"
        "           join quira_ven.pedido p on p.sequencial_pedido = ip.sequencial_pedido\n"
        "          where ip.expedido = 0\n"
        "            and p.sequencial_romaneio = :pSeq_Romaneio)\n"
        "       then 1 else 0 end as romaneio_pendente",
        {{"pSeq_Romaneio", sequencialRomaneio}});
    return pendente.toInt() == 0;
}

bool possuiLiberacaoCargaMaxima(db::Connection& conn, const db::Value& sequencialRomaneio) {
    // The query has two branches. In the first, a manifest without a master is matched against a
    // release row for its own weighing. In the second, a detail is matched through its master's
    // manifest and the master's weighing. A release logged under a different ID_PESAGEM than the
    // current one does not count, because both joins require the weighing.
    const db::Value existe = conn.scalar(
        "SELECT /*PRG #7842*/ CASE WHEN EXISTS (\n"
        "         SELECT 1\n"
        "           FROM QUIRA_VEN.ROMANEIO R\n"
        "           JOIN QUIRA_VEN.LOG_PERMISSAO_CARGA_EXP L\n"
        "             ON L.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO\n"
        "            AND L.ID_PESAGEM = R.ID_PESAGEM\n"
        "          WHERE R.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO\n"
        "            AND R.SEQUENCIAL_ROMANEIO_MESTRE IS NULL\n"
        "         UNION ALL\n"
        "         SELECT 1\n"
        "           FROM QUIRA_VEN.ROMANEIO R\n"
        "           JOIN QUIRA_VEN.ROMANEIO M ON M.SEQUENCIAL_ROMANEIO = "
        "R.SEQUENCIAL_ROMANEIO_MESTRE\n"
        "           JOIN QUIRA_VEN.LOG_PERMISSAO_CARGA_EXP L\n"
        "             ON L.SEQUENCIAL_ROMANEIO = M.SEQUENCIAL_ROMANEIO\n"
        "            AND L.ID_PESAGEM = M.ID_PESAGEM\n"
        "          WHERE R.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO)\n"
        "       THEN 1 ELSE 0 END",
        {{"SEQUENCIAL_ROMANEIO", sequencialRomaneio}});
    return existe.toInt() == 1;
}

bool possuiPesagemCadastrada(db::Connection& conn, const db::Value& sequencialRomaneio) {
    // For a detail manifest only the master's weighing counts; the detail's own ID_PESAGEM is
    // ignored by the CASE.
    return conn.scalar(
                   "SELECT /*PRG #7842*/ CASE WHEN (R.SEQUENCIAL_ROMANEIO_MESTRE IS NULL\n"
                   "                            AND R.ID_PESAGEM IS NOT NULL)\n"
                   "                        OR M.ID_PESAGEM IS NOT NULL THEN 1 ELSE 0 END\n"
                   "  FROM QUIRA_VEN.ROMANEIO R\n"
                   "  LEFT JOIN QUIRA_VEN.ROMANEIO M\n"
                   "    ON M.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO_MESTRE\n"
                   " WHERE R.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO",
                   {{"SEQUENCIAL_ROMANEIO", sequencialRomaneio}})
               .toInt() == 1;
}

}  // namespace desk
