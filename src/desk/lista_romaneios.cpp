#include "lista_romaneios.h"

#include "database/query.h"

namespace desk {

namespace {

// An empty date edit reads as the zero date of the host's date type.
const QDate kDataZero(1899, 12, 30);

QDate dataOuZero(const QDate& data) { return data.isNull() ? kDataZero : data; }

}  // namespace

FalhaFiltro validaFiltro(const FiltroRomaneios& filtro) {
    if (!filtro.pendente && !filtro.processo && !filtro.concluido) return FalhaFiltro::SemSituacao;
    if (filtro.dataInicial.isNull() && filtro.dataFinal.isNull()) return FalhaFiltro::DatasVazias;
    if (dataOuZero(filtro.dataInicial) > dataOuZero(filtro.dataFinal))
        return FalhaFiltro::InicioAposFim;
    return FalhaFiltro::Nenhuma;
}

QString mensagemFalha(FalhaFiltro falha) {
    switch (falha) {
        case FalhaFiltro::Nenhuma:
            return {};
        case FalhaFiltro::SemSituacao:
            return QStringLiteral("Selecione uma opção (Pendente,Em Processo,Concluído)!");
        case FalhaFiltro::DatasVazias:
            return QStringLiteral("Data Inicial e Data Final não podem ser nulas !");
        case FalhaFiltro::InicioAposFim:
            return QStringLiteral("Data inicial não pode ser maior que a final !");
    }
    return {};
}

bool falhaFechaLista(FalhaFiltro falha) {
    return falha == FalhaFiltro::SemSituacao || falha == FalhaFiltro::InicioAposFim;
}

QString parametroSituacao(bool marcado, const char* situacao) {
    return QString::fromLatin1(marcado ? situacao : kNada);
}

// Three levels: the manifests with their order figures (X), the status computed from
// them (Y), and the load-release flag with the status filter (outermost).
//
// All order figures come from one pass over the manifest's orders (lateral PA), each
// order read with its items and their shipped boxes in one pass too (lateral I):
//   PEDIDOS         orders not cancelled (a null situation is not cancelled)
//   EXPEDIDOS       of those, the ones without an unshipped item
//   FATURADOS       invoiced (situation 'F') and shipped orders
//   CONSULTA_SEFAZ  every order, whatever its situation
//   TEM_ITEM_LOTE   shipped-box rows of every item of every order
//   PENDENTES       orders still pending ('E') or blocked by the tax registry; a
//                   manifest with one of them is not listed
// FANTASIA_REPRESENTANTE is the trade name of the representative of the manifest's
// first order that names one.
// X is materialized so that each figure is computed once per manifest: inlined, the
// status rules and the status filter would each repeat the counting.
//
// The period is a half-open range on the manifest date, so the whole end day counts
// and the index on (company, date) serves it.
QStringList sqlListaRomaneios() {
    return {
        QStringLiteral("WITH /*PRG #7842*/ X AS MATERIALIZED ("),
        QStringLiteral("  SELECT R.*,"),
        QStringLiteral("         SUBSTR(R.OBSERVACOES, 1, 250) AS OBSERVACAO,"),
        QStringLiteral("         PA.PEDIDOS,"),
        QStringLiteral("         PA.EXPEDIDOS,"),
        QStringLiteral("         PA.FATURADOS,"),
        QStringLiteral("         PA.TEM_ITEM_LOTE,"),
        QStringLiteral("         (SELECT REP.NOME_FANTASIA"),
        QStringLiteral("            FROM QUIRA_FIN.REPRESENTANTE REP"),
        QStringLiteral("           WHERE REP.CODIGO_REPRESENTANTE = PA.CODIGO_REPRESENTANTE) AS "
                       "FANTASIA_REPRESENTANTE,"),
        QStringLiteral("         SE.CODIGO_SETOR_ENTREGA,"),
        QStringLiteral("         SE.DESCRICAO AS DESCRICAO_SETOR_ENTREGA,"),
        QStringLiteral("         PA.CONSULTA_SEFAZ"),
        QStringLiteral("    FROM QUIRA_VEN.V_ROMANEIO R"),
        QStringLiteral("   CROSS JOIN QUIRA.CONFIG_QUIRA C"),
        QStringLiteral(
            "    LEFT JOIN QUIRA_VEN.SETOR_ENTREGA SE ON SE.ID_SETOR_ENTREGA = R.ID_SETOR_ENTREGA"),
        QStringLiteral("   CROSS JOIN LATERAL"),
        QStringLiteral(
            "         (SELECT COUNT(*) FILTER (WHERE P.SITUACAO IS DISTINCT FROM 'C') AS PEDIDOS,"),
        QStringLiteral("                 COUNT(*) FILTER (WHERE P.SITUACAO IS DISTINCT FROM 'C'"),
        QStringLiteral("                                    AND NOT COALESCE(I.ITEM_ABERTO, "
                       "FALSE)) AS EXPEDIDOS,"),
        QStringLiteral("                 COUNT(*) FILTER (WHERE P.SITUACAO = 'F' AND P.EXPEDIDO = "
                       "1) AS FATURADOS,"),
        QStringLiteral("                 COUNT(*) AS CONSULTA_SEFAZ,"),
        QStringLiteral("                 COALESCE(SUM(I.CAIXAS), 0) AS TEM_ITEM_LOTE,"),
        QStringLiteral(
            "                 (ARRAY_AGG(P.CODIGO_REPRESENTANTE ORDER BY P.SEQUENCIAL_PEDIDO)"),
        QStringLiteral("                    FILTER (WHERE P.CODIGO_REPRESENTANTE IS NOT NULL))[1] "
                       "AS CODIGO_REPRESENTANTE,"),
        QStringLiteral("                 COUNT(*) FILTER (WHERE P.SITUACAO = 'E'"),
        QStringLiteral("                                     OR COALESCE(P.SITUACAO_SINTEGRA, 'X') "
                       "IN ('N', 'B')) AS PENDENTES"),
        QStringLiteral("            FROM QUIRA_VEN.PEDIDO P"),
        QStringLiteral("           CROSS JOIN LATERAL"),
        QStringLiteral("                 (SELECT BOOL_OR(IP.EXPEDIDO = 0) AS ITEM_ABERTO,"),
        QStringLiteral("                         COUNT(IPL.SEQUENCIAL_ITEM_PEDIDO) AS CAIXAS"),
        QStringLiteral("                    FROM QUIRA_VEN.ITEM_PEDIDO IP"),
        QStringLiteral("                    LEFT JOIN QUIRA_VEN.ITEM_PEDIDO_LOTE IPL"),
        QStringLiteral(
            "                           ON IPL.SEQUENCIAL_ITEM_PEDIDO = IP.SEQUENCIAL_ITEM_PEDIDO"),
        QStringLiteral("                   WHERE IP.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO) I"),
        QStringLiteral("           WHERE P.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO) PA"),
        QStringLiteral("   WHERE R.CODIGO_EMPRESA = :CODIGO_EMPRESA"),
        QStringLiteral("     AND R.SITUACAO_ROMANEIO IS DISTINCT FROM 'C'"),
        QStringLiteral(
            "     AND ((NULLIF(R.NUMERO_LACRE, '') IS NULL AND C.FORMA_FATURAMENTO = 'R')"),
        QStringLiteral("          OR C.FORMA_FATURAMENTO = 'P')"),
        QStringLiteral("     AND PA.PENDENTES = 0"),
        QStringLiteral("     AND R.DATA >= DATE_TRUNC('day', CAST(:DATA_INICIAL AS TIMESTAMP))"),
        QStringLiteral("     AND R.DATA < DATE_TRUNC('day', CAST(:DATA_FINAL AS TIMESTAMP)) + "
                       "INTERVAL '1 day'"),
        QStringLiteral("     AND R.LOCAL_EXPEDICAO IN ('L', 'M'))"),
        QStringLiteral("SELECT Y.*,"),
        QStringLiteral("       CASE WHEN EXISTS (SELECT 1"),
        QStringLiteral("                           FROM QUIRA_VEN.LOG_PERMISSAO_CARGA_EXP LPC"),
        QStringLiteral(
            "                          WHERE LPC.SEQUENCIAL_ROMANEIO = Y.SEQUENCIAL_ROMANEIO"),
        QStringLiteral("                            AND LPC.ID_PESAGEM = Y.ID_PESAGEM)"),
        QStringLiteral("            THEN 1 ELSE 0 END AS POSSUI_LIBERACAO_CARGA"),
        QStringLiteral("  FROM (SELECT X.*,"),
        QStringLiteral("               CASE WHEN X.EXPEDIDOS = X.PEDIDOS OR X.FATURADOS = "
                       "X.PEDIDOS THEN 'CONCLUIDO'"),
        QStringLiteral(
            "                    WHEN X.EXPEDIDOS = 0 AND X.TEM_ITEM_LOTE > 0 THEN 'PROCESSO'"),
        QStringLiteral(
            "                    WHEN X.EXPEDIDOS = 0 AND X.TEM_ITEM_LOTE <= 0 THEN 'PENDENTE'"),
        QStringLiteral("                    WHEN X.EXPEDIDOS > 0 THEN 'PROCESSO'"),
        QStringLiteral("               END AS SITUACAO"),
        QStringLiteral("          FROM X) Y"),
        QStringLiteral(" WHERE Y.SITUACAO IN (:CONCLUIDO, :PENDENTE, :PROCESSO)"),
        QStringLiteral("/* Clausula WHERE */"),
        QStringLiteral("/* Clausula ORDER BY */"),
        QStringLiteral(" ORDER BY Y.SEQUENCIAL_ROMANEIO DESC"),
    };
}

void vinculaFiltro(db::Query& query, const FiltroRomaneios& filtro) {
    query.bind("CODIGO_EMPRESA", filtro.codigoEmpresa);
    query.bind("DATA_INICIAL", dataOuZero(filtro.dataInicial));
    query.bind("DATA_FINAL", dataOuZero(filtro.dataFinal));
    query.bind("PENDENTE", parametroSituacao(filtro.pendente, kPendente));
    query.bind("PROCESSO", parametroSituacao(filtro.processo, kProcesso));
    query.bind("CONCLUIDO", parametroSituacao(filtro.concluido, kConcluido));
}

}  // namespace desk
