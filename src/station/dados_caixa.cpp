/*
 * Gathers in one statement everything the station checks about a read box against the current
 * order, and maps the statement's first row into DadosCaixa. sql::dadosCaixa embeds the lot query
 * as a CTE, builds a one-row key CTE with the order's facts, and hangs every further check off
 * that row through scalar subqueries or LATERAL joins that yield at most one row.
 * comandoDadosCaixa binds box, company and order, carregaDadosCaixa runs the statement, and
 * dadosCaixaDaLinha turns nulls into defaults, flags and optionals.
 */
#include "station/dados_caixa.h"

#include "station/consultas_estacao.h"

namespace estacao {

namespace sql {

// Because PEDIDO starts from the one-row literal K and everything else is left-joined to it, the
// statement keeps a row even when neither the order nor an unshipped lot of the box exists; the
// lot's columns and the facts that depend on it are then null. Each lateral join yields at most
// one row, so no check can multiply the row.
QStringList dadosCaixa() {
    // The lot is Q_LoteEntrada's own text (its newest row), so that the station reads
    // the lot and the checks' facts in one round trip and the lot is defined once.
    QStringList linhas;
    // The LOTE CTE holds the lot query as it stands, so its columns reach the result through
    // LOTE.*, which dadosCaixaDaLinha reads by name (ID_LOTE_ENTRADA, CODIGO_PRODUTO, LIBERADO,
    // CANCELADO and others).
    linhas << QStringLiteral("WITH /*PRG #7843*/ LOTE AS (");
    // The lot query's named parameters NUMERO_CAIXA and CODIGO_EMPRESA are the same names the key
    // row K uses, so the single binding in comandoDadosCaixa feeds both.
    linhas << loteEntrada();
    // This closes the CTE right after the lot query, so that text must end in a form a trailing
    // LIMIT can follow: no terminating semicolon and no LIMIT of its own.
    linhas << QStringLiteral(" LIMIT 1),");
    // CAIXA adds VALIDADE_CAIXA: data_validade when set, else the printed date plus DIAS_VALIDADE
    // days, so a box printed 5 days ago with 30 days of validity has 25 left; with neither it is
    // null, and the shelf search below then finds no older box. DESTINOS collects the slaughter
    // destinations of sale orders whose invoices carry the order's containers, and is an empty
    // array when there are none.
    linhas << QString::fromUtf8(R"SQL(
  -- The lot with its validity: data_validade, else the printed date plus the
  -- validity days of the product.
CAIXA AS (SELECT LOTE.*,
                 COALESCE(LOTE.DATA_VALIDADE,
                          LOTE.DATA_IMPRESSA + LOTE.DIAS_VALIDADE * INTERVAL '1 day')::DATE AS VALIDADE_CAIXA
            FROM LOTE),
  -- The current order, planned apart from the box (MATERIALIZED: one row).
PEDIDO AS MATERIALIZED (
SELECT K.NUMERO_CAIXA, K.CODIGO_EMPRESA, K.SEQUENCIAL_PEDIDO,
       PE.SEQUENCIAL_PEDIDO AS PEDIDO_ENCONTRADO, PE.CODIGO_CLIENTE, PE.FECHADO,
       CP.RETORNO_BENEF_TERCEIRO, CP.REMESSA_ARMAZENAGEM,
       CASE WHEN CP.ALMOXARIFADO_EXP_CARNE_OSSO = 1 THEN CP.CODIGO_ALMOXARIFADO
            ELSE (SELECT A.CODIGO_ALMOXARIFADO
                    FROM QUIRA_MAT.ALMOXARIFADO A
                   WHERE A.ID_ENTIDADE_RELACIONADA = CL.ID_ENTIDADE
                     AND COALESCE(A.ATIVO, 1) = 1
                   ORDER BY A.CODIGO_ALMOXARIFADO
                   LIMIT 1) END AS CODIGO_ALMOXARIFADO_TERCEIRO,
       TRIM_SCALE(CL.CODIGO_CLIENTE)::TEXT || ' - ' || COALESCE(CL.RAZAO_SOCIAL, CL.NOME_FANTASIA, '')
           AS CLIENTE_PEDIDO,
       -- The outgoing note of the order that a return note names.
       (SELECT MAX(NS.SEQUENCIAL_NOTA_SAIDA)
          FROM QUIRA_FIS.NOTA_SAIDA NS
         WHERE NS.SEQUENCIAL_PEDIDO = PE.SEQUENCIAL_PEDIDO
           AND EXISTS (SELECT 1 FROM QUIRA_FIS.NOTA_DEVOLUCAO ND
                        WHERE ND.SEQUENCIAL_NOTA_SAIDA = NS.SEQUENCIAL_NOTA_SAIDA))
           AS SQ_NOTA_SAIDA_DEVOLUCAO,
       -- The destinations of the order: its containers travel on invoices of sale
       -- orders bound for them.
       ARRAY(SELECT OV.ID_DESTINO_ABATE
               FROM QUIRA_VEN.CONTAINER C
               JOIN QUIRA_VEN.INVOICE I ON I.ID_INVOICE = C.ID_INVOICE
               JOIN QUIRA_VEN.ORDEM_VENDA OV ON OV.ID_ORDEM_VENDA = I.ID_ORDEM_VENDA
              WHERE C.SEQUENCIAL_PEDIDO = PE.SEQUENCIAL_PEDIDO
                AND OV.ID_DESTINO_ABATE IS NOT NULL) AS DESTINOS
  FROM (SELECT :NUMERO_CAIXA::TEXT AS NUMERO_CAIXA, :CODIGO_EMPRESA::NUMERIC AS CODIGO_EMPRESA,
               :SEQUENCIAL_PEDIDO::NUMERIC AS SEQUENCIAL_PEDIDO) K
  LEFT JOIN QUIRA_VEN.PEDIDO PE ON PE.SEQUENCIAL_PEDIDO = K.SEQUENCIAL_PEDIDO
  LEFT JOIN QUIRA_VEN.CATEGORIA_PEDIDO CP
         ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = PE.SEQUENCIAL_CATEGORIA_PEDIDO
  LEFT JOIN QUIRA_FIN.CLIENTE CL ON CL.CODIGO_CLIENTE = PE.CODIGO_CLIENTE
)
-- Facts of one value each are subqueries of the row; facts of several values are
-- lateral joins. Few joins keep the statement quick to plan.
SELECT LOTE.*,
       CASE WHEN K.PEDIDO_ENCONTRADO IS NULL THEN 0 ELSE 1 END AS PEDIDO_ENCONTRADO,
       TRIM_SCALE(K.PEDIDO_ENCONTRADO)::TEXT AS PEDIDO_ATUAL,
       COALESCE(K.FECHADO, 1) AS PEDIDO_FECHADO,
       K.SQ_NOTA_SAIDA_DEVOLUCAO,
       -- Q_VerificaCaixaRecepcaoProduto
       CASE WHEN EXISTS (SELECT 1
                           FROM QUIRA_FIS.NOTA_DEVOLUCAO ND
                           JOIN QUIRA_FIS.ENTRADA_NOTA_DEVOLUCAO END_
                             ON END_.ID_NOTA_DEVOLUCAO = ND.ID_NOTA_DEVOLUCAO
                           JOIN QUIRA_MAT.NOTA_ENTRADA NE
                             ON NE.SEQUENCIAL_NOTA_ENTRADA = END_.SEQUENCIAL_NOTA_ENTRADA
                           JOIN QUIRA_VEN.RECEPCAO_PRODUTO RP
                             ON RP.NUMERO_NOTA = NE.NUMERO_NOTA AND RP.SERIE = NE.SERIE
                            AND RP.ID_ENTIDADE = NE.ID_ENTIDADE
                           JOIN QUIRA_VEN.ITEM_RECEPCAO_PRODUTO IRP
                             ON IRP.ID_RECEPCAO_PRODUTO = RP.ID_RECEPCAO_PRODUTO
                          WHERE ND.SEQUENCIAL_NOTA_SAIDA = K.SQ_NOTA_SAIDA_DEVOLUCAO
                            AND IRP.NUMERO_CAIXA = K.NUMERO_CAIXA)
            THEN 1 ELSE 0 END AS CAIXA_RECEPCAO_DEVOLVIDA,
       COALESCE(K.RETORNO_BENEF_TERCEIRO, 0) AS RETORNO_BENEF_TERCEIRO,
       K.CODIGO_ALMOXARIFADO_TERCEIRO,
       K.CLIENTE_PEDIDO,
       COALESCE(K.REMESSA_ARMAZENAGEM, 0) AS CATEGORIA_REMESSA_ARMAZENAGEM,
       (SELECT COUNT(*)
          FROM QUIRA_VEN.ITEM_PEDIDO_LOTE IPL
          JOIN QUIRA_VEN.ITEM_PEDIDO IT ON IT.SEQUENCIAL_ITEM_PEDIDO = IPL.SEQUENCIAL_ITEM_PEDIDO
         WHERE IT.SEQUENCIAL_PEDIDO = K.SEQUENCIAL_PEDIDO
           AND IPL.IMPORTADO = 1) AS CONTEM_CAIXAS_LIDAS_PEDIDO,
       CASE WHEN EXISTS (SELECT 1
                           FROM QUIRA_VEN.ITEM_PEDIDO_LOTE IPL
                           JOIN QUIRA_VEN.ITEM_PEDIDO IT
                             ON IT.SEQUENCIAL_ITEM_PEDIDO = IPL.SEQUENCIAL_ITEM_PEDIDO
                          WHERE IT.SEQUENCIAL_PEDIDO = K.SEQUENCIAL_PEDIDO
                            AND IPL.NUMERO_CAIXA = K.NUMERO_CAIXA)
            THEN 1 ELSE 0 END AS EXPEDIDA_NESTE_PEDIDO,
       -- Q_VerificaEtiquetaGancheira
       COALESCE((SELECT LG.ID_GANCHEIRA
                   FROM QUIRA_PCP.LOTE_ENTRADA LG
                   JOIN QUIRA_MAT.ALMOXARIFADO A ON A.CODIGO_ALMOXARIFADO = LG.CODIGO_ALMOXARIFADO
                  WHERE LG.NUMERO_CAIXA = K.NUMERO_CAIXA
                    AND COALESCE(LG.CANCELADO, 0) = 0
                    AND A.CODIGO_EMPRESA = K.CODIGO_EMPRESA
                  ORDER BY LG.ID_LOTE_ENTRADA DESC
                  LIMIT 1), 0) AS ID_GANCHEIRA,
       ANL.RESULTADO AS RESULTADO_ANALISE, ANL.ORDEM_PRODUCAO AS OP_ANALISE,
       ANL.TIPO_ANALISE, ANL.DESTINO AS DESTINO_ANALISE,
       NC.SEQUENCIAL_PEDIDO AS PEDIDO_EXPEDIDA, NC.SEQUENCIAL_ROMANEIO AS ROMANEIO_EXPEDIDA,
       NC.DATA_MOVIMENTACAO AS DATA_EXPEDIDA, NC.REQUISICAO,
       NC.MICROSSEGUNDOS AS MICROSSEGUNDOS_EXPEDIDA,
       ALC.CODIGO_ALMOXARIFADO AS ALMOXARIFADO_CAIXA, ALC.DESCRICAO AS DESCRICAO_ALMOXARIFADO_CAIXA,
       ALC.CODIGO_EMPRESA AS CODIGO_EMPRESA_CAIXA, ALC.CAIXA_TERCEIRO, ALC.ENTIDADE AS ENTIDADE_ALMOXARIFADO,
       -- Q_LoteEntradaDevolucao
       (SELECT COUNT(*)
          FROM QUIRA_PCP.LOTE_ENTRADA LD
          JOIN QUIRA_VEN.ITEM_LOTE_DEVOLUCAO ILD ON ILD.ID_ITEM_LOTE_DEVOLUCAO = LD.ID_ITEM_LOTE_DEVOLUCAO
          JOIN QUIRA_VEN.LOTE_DEVOLUCAO LDV ON LDV.ID_LOTE_DEVOLUCAO = ILD.ID_LOTE_DEVOLUCAO
         WHERE LD.NUMERO_CAIXA = K.NUMERO_CAIXA
           AND LD.LIBERADO = 0
           AND LDV.DATA_FIM_PROCESSO IS NULL) AS PROECESSOS_ABERTOS,
       SIF.CLIENTE AS CLIENTE_SIF, TRIM_SCALE(SIF.CODIGO_SIF)::TEXT AS CODIGO_SIF_RESTRITO,
       (SELECT LAL.DESCRICAO FROM QUIRA_MAT.ALMOXARIFADO LAL
         WHERE LAL.CODIGO_ALMOXARIFADO = LOTE.CODIGO_ALMOXARIFADO) AS DESCRICAO_ALMOXARIFADO_LOTE,
       CASE WHEN BLQ.ID_LOTE_ENTRADA IS NULL THEN 0 ELSE 1 END AS LOTE_BLOQUEADO,
       BLQ.MENSAGEM_ERRO, BLQ.MENSAGEM_ERRO_PALLET,
       CASE WHEN MPR.NA_PRATELEIRA THEN 1 ELSE 0 END AS NA_PRATELEIRA,
       MPR.MENOR_DATA_VALIDADE, MPR.CAIXA AS CAIXA_PRATELEIRA, MPR.PRATELEIRA
  FROM PEDIDO K
  LEFT JOIN CAIXA LOTE ON TRUE
  -- VerificaAnaliseLaboratorial: an analysis of the production order of the box for a
  -- destination of the order; a failed one before one in process.
  LEFT JOIN LATERAL (SELECT AL.RESULTADO, TRIM_SCALE(ALO.ID_TABELA_PCP)::TEXT AS ORDEM_PRODUCAO,
                            AT.DESCRICAO AS TIPO_ANALISE, DA.DESCRICAO AS DESTINO
                       FROM QUIRA_PCP.ANALISE_LABORATORIAL_OP ALO
                       JOIN QUIRA_PCP.ANALISE_LABORATORIAL AL
                         ON AL.ID_ANALISE_LABORATORIAL = ALO.ID_ANALISE_LABORATORIAL
                       JOIN QUIRA_PCP.ANALISE_TIPO AT ON AT.ID_ANALISE_TIPO = AL.ID_ANALISE_TIPO
                       JOIN QUIRA_PCP.ANALISE_TIPO_DESTINO ATD ON ATD.ID_ANALISE_TIPO = AT.ID_ANALISE_TIPO
                       JOIN QUIRA_PEC.DESTINO_ABATE DA ON DA.ID_DESTINO_ABATE = ATD.ID_DESTINO_ABATE
                      WHERE ALO.ID_TABELA_PCP = LOTE.ID_TABELA_PCP
                        AND AL.RESULTADO IN ('N', 'P')
                        AND DA.ID_DESTINO_ABATE = ANY (K.DESTINOS)
                      ORDER BY CASE AL.RESULTADO WHEN 'N' THEN 0 ELSE 1 END,
                               AL.ID_ANALISE_LABORATORIAL
                      LIMIT 1) ANL ON TRUE
  -- Q_NumeroCaixa: registered in an order of the company while no lot of the box is
  -- left in stock (a lot kept for the warehouse-shipment file counts only when the
  -- category of the order is not a storage remittance).
  LEFT JOIN LATERAL (SELECT TRIM_SCALE(P.SEQUENCIAL_PEDIDO)::TEXT AS SEQUENCIAL_PEDIDO,
                            TRIM_SCALE(P.SEQUENCIAL_ROMANEIO)::TEXT AS SEQUENCIAL_ROMANEIO,
                            COALESCE(IPL.DATA_MOVIMENTACAO, IPL.DATA) AS DATA_MOVIMENTACAO,
                            CASE WHEN RQ.ID_REQUISICAO IS NOT NULL
                                 THEN COALESCE(RQ.DOCUMENTO, '') || ' Data: '
                                      || COALESCE(TO_CHAR(RQ.DATA_REQUISICAO, 'DD/MM/YYYY'), '')
                            END AS REQUISICAO,
                            (EXTRACT(EPOCH FROM STATEMENT_TIMESTAMP()::TIMESTAMP
                                                - COALESCE(IPL.DATA_MOVIMENTACAO, IPL.DATA))
                             * 1000000)::BIGINT AS MICROSSEGUNDOS
                       FROM QUIRA_VEN.ITEM_PEDIDO_LOTE IPL
                       JOIN QUIRA_VEN.ITEM_PEDIDO IT ON IT.SEQUENCIAL_ITEM_PEDIDO = IPL.SEQUENCIAL_ITEM_PEDIDO
                       JOIN QUIRA_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = IT.SEQUENCIAL_PEDIDO
                       LEFT JOIN QUIRA_MAT.REQUISICAO RQ ON RQ.ID_REQUISICAO = IPL.ID_REQUISICAO
                      WHERE IPL.NUMERO_CAIXA = K.NUMERO_CAIXA
                        AND IPL.ID_ITEM_RECEPCAO_PRODUTO IS NULL
                        AND P.CODIGO_EMPRESA = K.CODIGO_EMPRESA
                        AND EXISTS (SELECT 1 FROM QUIRA_PCP.LOTE_ENTRADA LX
                                     WHERE LX.NUMERO_CAIXA = IPL.NUMERO_CAIXA AND LX.EXPEDIDO = 1)
                        AND NOT EXISTS (SELECT 1 FROM QUIRA_PCP.LOTE_ENTRADA LU
                                         WHERE LU.NUMERO_CAIXA = IPL.NUMERO_CAIXA
                                           AND LU.EXPEDIDO = 0
                                           AND COALESCE(LU.CANCELADO, 0) = 0
                                           AND (LU.REMESSA_ARMAZENAGEM = 0
                                                OR COALESCE(K.REMESSA_ARMAZENAGEM, 0) = 0))
                      ORDER BY COALESCE(IPL.DATA_MOVIMENTACAO, IPL.DATA) DESC NULLS LAST,
                               IPL.ID_ITEM_PEDIDO_LOTE DESC
                      LIMIT 1) NC ON TRUE
  -- The warehouse of the unshipped, uncancelled lot of the box (any company).
  LEFT JOIN LATERAL (SELECT VA.CODIGO_ALMOXARIFADO, VA.DESCRICAO, VA.CODIGO_EMPRESA,
                            CASE WHEN VA.TERCEIROS > 0 THEN 1 ELSE 0 END AS CAIXA_TERCEIRO,
                            TRIM_SCALE(EN.ID_ENTIDADE)::TEXT || ' - ' || EN.NOME AS ENTIDADE
                       FROM QUIRA_PCP.LOTE_ENTRADA LA
                       JOIN QUIRA_MAT.V_ALMOXARIFADO VA ON VA.CODIGO_ALMOXARIFADO = LA.CODIGO_ALMOXARIFADO
                       LEFT JOIN QUIRA_VEN.ENTIDADE EN ON EN.ID_ENTIDADE = VA.ID_ENTIDADE_RELACIONADA
                      WHERE LA.NUMERO_CAIXA = K.NUMERO_CAIXA
                        AND LA.EXPEDIDO = 0
                        AND COALESCE(LA.CANCELADO, 0) = 0
                      ORDER BY LA.ID_LOTE_ENTRADA DESC
                      LIMIT 1) ALC ON TRUE
  -- Q_VerificaSIF
  LEFT JOIN LATERAL (SELECT TRIM_SCALE(CS.CODIGO_CLIENTE)::TEXT || ' - '
                                || COALESCE(CS.RAZAO_SOCIAL, CS.NOME_FANTASIA, '') AS CLIENTE,
                            RS.CODIGO_SIF
                       FROM QUIRA_VEN.PRODUTO PR
                       JOIN QUIRA_VEN.LINHA_CLIENTE LC ON LC.SEQUENCIAL_LINHA = PR.SEQUENCIAL_LINHA
                       JOIN QUIRA_VEN.RESTRICAO_SIF_CLIENTE RS ON RS.ID_LINHA_CLIENTE = LC.ID_LINHA_CLIENTE
                       JOIN QUIRA_FIN.CLIENTE CS ON CS.CODIGO_CLIENTE = LC.CODIGO_CLIENTE
                      WHERE PR.SEQUENCIAL_PRODUTO = LOTE.SEQUENCIAL_PRODUTO
                        AND LC.CODIGO_CLIENTE = K.CODIGO_CLIENTE
                        AND RS.CODIGO_SIF = LOTE.CODIGO_SIF
                        AND NOT EXISTS (SELECT 1 FROM QUIRA_VEN.LIBERACAO_SIF LS
                                         WHERE LS.SEQUENCIAL_PEDIDO = K.PEDIDO_ENCONTRADO
                                           AND LS.SEQUENCIAL_PRODUTO = LOTE.SEQUENCIAL_PRODUTO)
                      LIMIT 1) SIF ON TRUE
  -- Q_LoteEntradaBloqueio and the newest blocking row of its history.
  LEFT JOIN LATERAL (SELECT LB.ID_LOTE_ENTRADA, H.MENSAGEM_ERRO, H.MENSAGEM_ERRO_PALLET
                       FROM QUIRA_PCP.LOTE_ENTRADA LB
                       JOIN QUIRA_MAT.ALMOXARIFADO A ON A.CODIGO_ALMOXARIFADO = LB.CODIGO_ALMOXARIFADO
                       LEFT JOIN LATERAL (SELECT HV.MENSAGEM_ERRO, HV.MENSAGEM_ERRO_PALLET
                                            FROM QUIRA_PCP.V_HIST_BLOQUEIO_LOTE_ENTRADA HV
                                           WHERE HV.ID_LOTE_ENTRADA = LB.ID_LOTE_ENTRADA
                                           ORDER BY HV.DATA DESC NULLS LAST,
                                                    HV.ID_HIST_BLOQUEIO_LOTE_ENTRADA DESC
                                           LIMIT 1) H ON TRUE
                      WHERE LB.NUMERO_CAIXA = K.NUMERO_CAIXA
                        AND LB.BLOQUEADO = 1
                        AND LB.EXPEDIDO = 0
                        AND COALESCE(LB.CANCELADO, 0) = 0
                        AND A.CODIGO_EMPRESA = K.CODIGO_EMPRESA
                      ORDER BY LB.ID_LOTE_ENTRADA DESC
                      LIMIT 1) BLQ ON TRUE
  -- Q_UtilizaPrateleira / Q_VerificaPrateleira: on a shelf, and the oldest other
  -- shelved box of the product whose validity is not after the validity of this box.
  LEFT JOIN LATERAL (SELECT TRUE AS NA_PRATELEIRA, S.VALIDADE AS MENOR_DATA_VALIDADE,
                            S.NUMERO_CAIXA AS CAIXA, S.PRATELEIRA
                       FROM (SELECT 1) UM
                       LEFT JOIN LATERAL (
                             SELECT X.*
                               FROM (SELECT COALESCE(LS.DATA_VALIDADE,
                                                     COALESCE(LS.DATA_IMPRESSA, LS.DATA_PRODUCAO)
                                                     + LOTE.DIAS_VALIDADE * INTERVAL '1 day')::DATE
                                                AS VALIDADE,
                                            LS.NUMERO_CAIXA,
                                            COALESCE(PP.CORREDOR, '') || '/'
                                            || COALESCE(TRIM_SCALE(PP.NUMERO_PRATELEIRA)::TEXT, '') || '/'
                                            || COALESCE(TRIM_SCALE(IP.NIVEL)::TEXT, '') || '/'
                                            || COALESCE(TRIM_SCALE(IP.POSICAO)::TEXT, '') AS PRATELEIRA
                                       FROM QUIRA_PCP.ITEM_PRATELEIRA IP
                                       JOIN QUIRA_PCP.PRATELEIRA PP ON PP.ID_PRATELEIRA = IP.ID_PRATELEIRA
                                       JOIN QUIRA_PCP.LOTE_ENTRADA LS ON LS.ID_LOTE_ENTRADA = IP.ID_LOTE_ENTRADA
                                      WHERE LS.SEQUENCIAL_PRODUTO = LOTE.SEQUENCIAL_PRODUTO
                                        AND LS.EXPEDIDO = 0
                                        AND LS.NUMERO_CAIXA <> LOTE.NUMERO_CAIXA) X
                              WHERE X.VALIDADE <= LOTE.VALIDADE_CAIXA
                              ORDER BY X.VALIDADE, X.NUMERO_CAIXA
                              LIMIT 1) S ON TRUE
                      WHERE EXISTS (SELECT 1 FROM QUIRA_PCP.ITEM_PRATELEIRA IP
                                     WHERE IP.ID_LOTE_ENTRADA = LOTE.ID_LOTE_ENTRADA)) MPR ON TRUE
)SQL")
                  .split(u'\n');
    // The raw text starts with a newline, so the split adds one empty line; comandoDadosCaixa
    // joins the lines back with newlines, giving the lot query embedded between the CTE head and
    // the rest.
    return linhas;
}

}  // namespace sql

namespace {

QString texto(const db::Value& v) { return v.toString().trimmed(); }
// Maps a null column to `nulo` instead of 0, so a missing flag can default to set, as
// PEDIDO_FECHADO and LIBERADO do; non-null values are narrowed to int.
int inteiro(const db::Value& v, int nulo = 0) {
    return v.isNull() ? nulo : static_cast<int>(v.toInt());
}
// Keeps null apart from 0, so an absent key stays distinguishable from a key 0.
std::optional<std::int64_t> chave(const db::Value& v) {
    if (v.isNull()) return std::nullopt;
    return v.toInt();
}
// Null and empty both read as absent; unlike texto, the value is not trimmed.
std::optional<QString> textoOpcional(const db::Value& v) {
    if (v.isNullOrEmpty()) return std::nullopt;
    return v.toString();
}

}  // namespace

// Every field whose column may be null is read through the helpers above, so absence becomes a
// default, a false flag or an empty optional.
DadosCaixa dadosCaixaDaLinha(const db::Result& r) {
    DadosCaixa d;
    // The whole result is kept, so callers can still read lot columns that no field copies.
    d.linha = r;
    // An empty result leaves every field at its default; only linha is set.
    if (r.rowCount() == 0) return d;
    auto v = [&r](std::string_view coluna) { return r.value(0, coluna); };

    // PEDIDO_ENCONTRADO is 1 only when the bound SEQUENCIAL_PEDIDO matched an order; PEDIDO_ATUAL
    // is then its number with trailing decimal zeros removed by TRIM_SCALE, and null otherwise.
    d.pedidoEncontrado = inteiro(v("PEDIDO_ENCONTRADO")) == 1;
    d.sequencialPedido = texto(v("PEDIDO_ATUAL"));
    // An order that is absent or has FECHADO null counts as closed: the SQL coalesces to 1 and the
    // default here agrees.
    d.fechado = inteiro(v("PEDIDO_FECHADO"), 1);
    // Non-null when some outgoing note of the order is named by a return note; the highest such
    // note number is taken, and it also drives CAIXA_RECEPCAO_DEVOLVIDA below.
    d.pedidoDeDevolucao = !v("SQ_NOTA_SAIDA_DEVOLUCAO").isNull();
    // 1 when the box is an item of a product reception matched by number, series and entity to an
    // incoming note tied to that return note; with no such note the comparison against null finds
    // nothing and gives 0.
    d.caixaNaRecepcaoDevolvida = inteiro(v("CAIXA_RECEPCAO_DEVOLVIDA")) == 1;
    d.retornoBenefTerceiro = inteiro(v("RETORNO_BENEF_TERCEIRO"));
    // The category's own warehouse when ALMOXARIFADO_EXP_CARNE_OSSO is 1, else the lowest-coded
    // active warehouse (ATIVO null counts as active) of the client's entity; empty when neither
    // exists.
    d.codigoAlmoxarifadoTerceiro = chave(v("CODIGO_ALMOXARIFADO_TERCEIRO"));
    d.clientePedido = texto(v("CLIENTE_PEDIDO"));
    d.remessaArmazenagem = inteiro(v("CATEGORIA_REMESSA_ARMAZENAGEM"));
    // A count of the order's item lots with IMPORTADO 1; COUNT is never null, so no default is
    // needed.
    d.contemCaixasLidasPedido = v("CONTEM_CAIXAS_LIDAS_PEDIDO").toInt();
    // 1 when the box already sits on any item of this order, whatever the company.
    d.expedidaNestePedido = inteiro(v("EXPEDIDA_NESTE_PEDIDO")) == 1;

    // ID_GANCHEIRA of the newest uncancelled lot of the box in a warehouse of the company; the
    // COALESCE gives 0 when there is no such lot or it has no value.
    d.idGancheira = v("ID_GANCHEIRA").toInt();
    // Set only when an analysis of the lot's production order, for one of the order's DESTINOS,
    // has result N or P; an N result is chosen before a P, then the lowest analysis id. With an
    // empty DESTINOS array, or no lot, no analysis is found.
    if (!v("RESULTADO_ANALISE").isNullOrEmpty())
        d.analise =
            AnaliseLaboratorialPendente{texto(v("RESULTADO_ANALISE")), texto(v("OP_ANALISE")),
                                        texto(v("TIPO_ANALISE")), texto(v("DESTINO_ANALISE"))};
    // Set when the box is registered on an order of the company outside a product reception, some
    // lot of it was shipped, and no unshipped uncancelled lot remains; a remaining lot flagged
    // REMESSA_ARMAZENAGEM is ignored when the order's category is a storage remittance. The newest
    // registration by movement date (else DATA, nulls last), then the highest id, wins.
    if (!v("PEDIDO_EXPEDIDA").isNull()) {
        RegistroCaixaExpedida e;
        e.sequencialPedido = texto(v("PEDIDO_EXPEDIDA"));
        e.sequencialRomaneio = texto(v("ROMANEIO_EXPEDIDA"));
        e.dataMovimentacao = v("DATA_EXPEDIDA").toDateTime();
        // REQUISICAO is the requisition's document followed by ' Data: ' and its date as
        // DD/MM/YYYY, and null when the line has no requisition.
        e.requisicao = v("REQUISICAO").toString();
        // Microseconds from the registration's date to the statement's start time, so a box
        // registered 2.5 seconds earlier gives 2500000; null only when both dates of the line are
        // null.
        if (!v("MICROSSEGUNDOS_EXPEDIDA").isNull())
            e.microssegundosDesdeRegistro = v("MICROSSEGUNDOS_EXPEDIDA").toInt();
        d.registroExpedida = e;
    }
    // The warehouse of the box's newest unshipped, uncancelled lot in any company, unlike LOTE and
    // the blocking check, which stay within the bound company; CAIXA_TERCEIRO is 1 when the view's
    // TERCEIROS is above 0.
    if (!v("ALMOXARIFADO_CAIXA").isNull())
        d.almoxarifado = AlmoxarifadoCaixa{
            v("ALMOXARIFADO_CAIXA").toInt(), texto(v("DESCRICAO_ALMOXARIFADO_CAIXA")),
            v("CODIGO_EMPRESA_CAIXA").toInt(), inteiro(v("CAIXA_TERCEIRO")) == 1,
            texto(v("ENTIDADE_ALMOXARIFADO"))};

    // Depends only on LOTE having found a row, since ID_LOTE_ENTRADA comes from LOTE.*.
    d.emEstoque = !v("ID_LOTE_ENTRADA").isNull();
    d.codigoProduto = texto(v("CODIGO_PRODUTO"));
    d.descricaoProduto = texto(v("DESCRICAO"));
    d.produtoSemEtiqueta = inteiro(v("PRODUTO_SEM_ETIQUETA")) == 1;
    d.origemEtiqueta = texto(v("ORIGEM_ETIQUETA"));
    // True when the lot points to a return lot item.
    d.loteDeDevolucao = !v("ID_ITEM_LOTE_DEVOLUCAO").isNull();
    // A missing lot or a null LIBERADO counts as released.
    d.liberado = inteiro(v("LIBERADO"), 1);
    // Counts lots of the box, in any company, not yet released and tied to a return lot whose
    // process has no end date.
    d.proecessosAbertos = v("PROECESSOS_ABERTOS").toInt();
    d.sobraProducao = inteiro(v("SOBRA_PRODUCAO"));
    d.permitiExpedirSobra = inteiro(v("PERMITI_EXPEDIR_SOBRA"));
    d.cancelado = inteiro(v("CANCELADO"));
    // CODIGO_ALMOXARIFADO is the lot's own warehouse from LOTE.*, distinct from ALMOXARIFADO_CAIXA
    // above; DESCRICAO_ALMOXARIFADO_LOTE is its description.
    d.codigoAlmoxarifadoLote = chave(v("CODIGO_ALMOXARIFADO"));
    d.descricaoAlmoxarifadoLote = texto(v("DESCRICAO_ALMOXARIFADO_LOTE"));
    d.validadeCaixa = v("VALIDADE_CAIXA").toDate();
    // Present when the order's client has, on the line of the lot's product, a restriction for the
    // lot's SIF code and the order has no SIF release for that product; it reads as client code, '
    // - ' and name.
    d.clienteRestricaoSif = textoOpcional(v("CLIENTE_SIF"));
    d.codigoSifRestrito = texto(v("CODIGO_SIF_RESTRITO"));
    // Looks at the newest blocked, unshipped, uncancelled lot of the box within the company; its
    // messages come from the newest row of its block history (by date, nulls last, then id) and
    // are absent when the history has none.
    d.bloqueado = inteiro(v("LOTE_BLOQUEADO")) == 1;
    d.mensagemBloqueio = textoOpcional(v("MENSAGEM_ERRO"));
    d.mensagemBloqueioPallet = textoOpcional(v("MENSAGEM_ERRO_PALLET"));
    // 1 only when the box's own lot sits on a shelf item; otherwise the lateral join yields no row
    // and the CASE reads its null as 0.
    d.naPrateleira = inteiro(v("NA_PRATELEIRA")) == 1;
    // Present when another unshipped shelved box of the same product expires no later than this
    // one: the earliest validity wins, then the lowest box number. Its validity is data_validade,
    // else its printed (or production) date plus this lot's DIAS_VALIDADE; PRATELEIRA joins
    // corridor, shelf, level and position with '/', so corridor A, shelf 3, level 2, position 5
    // reads A/3/2/5.
    if (!v("MENOR_DATA_VALIDADE").isNull())
        d.prateleiraMaisAntiga =
            PrateleiraMaisAntiga{v("MENOR_DATA_VALIDADE").toDate(), texto(v("CAIXA_PRATELEIRA")),
                                 texto(v("PRATELEIRA"))};
    return d;
}

// The SQL casts NUMERO_CAIXA to text and the company and order to numeric; an order key that
// matches no order leaves every order fact null or at its coalesced default.
db::Statement comandoDadosCaixa(const ChavesCaixa& chaves) {
    return {sql::dadosCaixa().join(u'\n').toStdString(),
            {{"NUMERO_CAIXA", chaves.numeroCaixa},
             {"CODIGO_EMPRESA", static_cast<long long>(chaves.empresa)},
             {"SEQUENCIAL_PEDIDO", static_cast<long long>(chaves.sequencialPedido)}}};
}

// One round trip: the result goes straight to dadosCaixaDaLinha, so every check's fact comes from
// the same statement.
DadosCaixa carregaDadosCaixa(db::Connection& conn, const ChavesCaixa& chaves) {
    const db::Statement comando = comandoDadosCaixa(chaves);
    return dadosCaixaDaLinha(conn.exec(comando.sql, comando.params));
}

}  // namespace estacao
