/*
 * Gathers, in one read-only statement, what the checks of a reading need about the chosen order
 * item and what surrounds it. chavesDaLeitura turns a reading plus the desk's company, the order
 * and the line product into keys, and parametrosDadosItemLeitura binds them. The statement starts
 * from a one-row set of those keys and reaches every table through a LEFT JOIN or a LATERAL
 * subquery, so a missing row only yields nulls or COALESCE defaults. leDadosItemLeitura copies the
 * first row, column by column, into DadosItemLeitura. carregaDadosItemLeitura chains these steps
 * on one connection, while a batching caller can run the statement itself and pass its result to
 * leDadosItemLeitura.
 */
#include "station/dados_item_leitura.h"

namespace estacao {

// Every part hangs on a single row of keys, so a missing order, item, line or lot only
// leaves its columns null. Weights and quantities come as integers of thousandths.
const char* const kSqlDadosItemLeitura = R"SQL(
SELECT /*PRG #7843*/
       CAST(STATEMENT_TIMESTAMP() AS date) AS HOJE,
       COALESCE(PV.TRAVA_DATA_VALIDADE_EXPEDICAO, 0) AS TRAVA_DATA_VALIDADE_EXPEDICAO,
       COALESCE(PV.LIMITE_DIAS_ENTREGA, 0) AS LIMITE_DIAS_ENTREGA,
       COALESCE(PV.VALIDAR_PRODUCAO_EXPEDICAO, 0) AS VALIDAR_PRODUCAO_EXPEDICAO,
       (SELECT CQ.CONTRATO_EXPORTACAO FROM QUIRA.CONFIG_QUIRA CQ LIMIT 1) AS CONTRATO_EXPORTACAO,
       COALESCE(CLI.ISENTA_PEPS, 0) AS ISENTA_PEPS,
       COALESCE(CLI.PERMITE_EXPEDIR_PROD_VENCIDO, 0) AS PERMITE_EXPEDIR_PROD_VENCIDO,
       EXISTS (SELECT 1 FROM QUIRA_VEN.LIBERACAO_VENCIDOS LV
                WHERE LV.SEQUENCIAL_PEDIDO = K.PEDIDO
                  AND LV.SEQUENCIAL_PRODUTO = K.PRODUTO) AS LIBERACAO_VENCIDOS,
       EXISTS (SELECT 1 FROM QUIRA_VEN.LIBERACAO_PEPS LP
                WHERE LP.SEQUENCIAL_PEDIDO = K.PEDIDO
                  AND LP.SEQUENCIAL_PRODUTO = K.PRODUTO) AS LIBERACAO_PEPS,
       COALESCE(L.VALIDA_PRODUCAO_EXPEDICAO, PV.VALIDAR_PRODUCAO_EXPEDICAO, 0)
           AS VALIDA_PRODUCAO_EXPEDICAO,
       COALESCE(L.VALIDA_PALLETIZACAO_EXPEDICAO, PV.VALIDA_PALLETIZACAO_EXPEDICAO, 0)
           AS VALIDA_PALLETIZACAO_EXPEDICAO,
       COALESCE(L.HABILITA_PEPS, PV.HABILITA_PEPS, 0) AS HABILITA_PEPS,
       COALESCE(L.DIAS_ALERTA_PEPS, PV.DIAS_ALERTA_PEPS, 0) AS DIAS_ALERTA_PEPS,
       COALESCE(L.DIAS_BLOQUEIO_PEPS, PV.DIAS_BLOQUEIO_PEPS, 0) AS DIAS_BLOQUEIO_PEPS,
       PAL.ID_PALLET_LOG IS NOT NULL AS TEM_LOG_PALLET,
       TRIM_SCALE(PAL.ID_PALLET)::text AS ID_PALLET,
       COALESCE(PAL.OPERACAO, 0) AS OPERACAO_PALLET,
       IT.SEQUENCIAL_ITEM_PEDIDO IS NOT NULL AS ITEM_ENCONTRADO,
       COALESCE(IT.PERMITE_CARREGAR_PRODUCAO_DIA, 0) AS PERMITE_CARREGAR_PRODUCAO_DIA,
       COALESCE(IT.DESATIVAR_CONTRATO, 0) AS DESATIVAR_CONTRATO,
       IT.ID_CONTRATO, CT.DESCRICAO AS DESCRICAO_CONTRATO, IT.ID_TABELA_PCP,
       ROUND(IT.PESO_MINIMO_EXPEDICAO * 1000)::bigint AS PESO_MINIMO_EXPEDICAO,
       CAST(IT.DATA_VALIDADE AS date) AS DATA_VALIDADE,
       ROUND(COALESCE(IT.QUANTIDADE_EXPEDIDO, 0) * 1000)::bigint AS QUANTIDADE_EXPEDIDO,
       IT.ID_DESTINO_ABATE, IT.ID_CAMPANHA_FIFO,
       CR.ID_CRITERIO_EXPEDICAO, CR.CRITERIO, CAST(CR.DATA_INICIAL AS date) AS DATA_INICIAL,
       CC.CASADO IS NOT NULL AS CRITERIO_CASADO,
       ROUND(CC.QUANTIDADE * 1000)::bigint AS QUANTIDADE_CRITERIO,
       TRIM_SCALE(IT.ID_ORDEM_VENDA)::text AS ORDEM_VENDA_ITEM,
       COALESCE(DA.SIGLA, 'M.I.') AS DESTINO_ITEM,
       TRIM_SCALE(OVC.ID_ORDEM_VENDA)::text AS ORDEM_VENDA_CAIXA
  FROM (SELECT CAST(:CODIGO_EMPRESA AS numeric) AS EMPRESA,
               CAST(:SEQUENCIAL_PEDIDO AS numeric) AS PEDIDO,
               CAST(:SEQUENCIAL_ITEM_PEDIDO AS numeric) AS ITEM,
               CAST(:SEQUENCIAL_PRODUTO AS numeric) AS PRODUTO,
               CAST(:SEQUENCIAL_PRODUTO_LINHA AS numeric) AS PRODUTO_LINHA,
               CAST(:ID_LOTE_ENTRADA AS numeric) AS LOTE,
               CAST(:DATA_PRODUCAO AS date) AS DATA_PRODUCAO,
               CAST(:DATA_VALIDADE AS date) AS DATA_VALIDADE,
               NULLIF(TRIM(CAST(:NUMERO_LOTE AS text)), '') AS NUMERO_LOTE) K
  LEFT JOIN QUIRA_VEN.PARAMETROS PV ON PV.CODIGO_EMPRESA = K.EMPRESA
  LEFT JOIN QUIRA_VEN.PEDIDO PE ON PE.SEQUENCIAL_PEDIDO = K.PEDIDO
  LEFT JOIN QUIRA_FIN.CLIENTE CLI ON CLI.CODIGO_CLIENTE = PE.CODIGO_CLIENTE
  LEFT JOIN QUIRA_VEN.PRODUTO PRL ON PRL.SEQUENCIAL_PRODUTO = K.PRODUTO_LINHA
  LEFT JOIN QUIRA_VEN.LINHA L ON L.SEQUENCIAL_LINHA = PRL.SEQUENCIAL_LINHA
  LEFT JOIN QUIRA_VEN.ITEM_PEDIDO IT ON IT.SEQUENCIAL_ITEM_PEDIDO = K.ITEM
  LEFT JOIN QUIRA_VEN.CONTRATO CT ON CT.ID_CONTRATO = IT.ID_CONTRATO
  LEFT JOIN QUIRA_VEN.ORDEM_VENDA OV ON OV.ID_ORDEM_VENDA = IT.ID_ORDEM_VENDA
  LEFT JOIN QUIRA_PEC.DESTINO_ABATE DA ON DA.ID_DESTINO_ABATE = OV.ID_DESTINO_ABATE
  LEFT JOIN LATERAL (
        SELECT C.ID_CRITERIO_EXPEDICAO, C.CRITERIO, C.DATA_INICIAL
          FROM QUIRA_VEN.CRITERIO_EXPEDICAO C
         WHERE C.SEQUENCIAL_ITEM_PEDIDO = IT.SEQUENCIAL_ITEM_PEDIDO
         ORDER BY C.ID_CRITERIO_EXPEDICAO
         LIMIT 1) CR ON TRUE
  LEFT JOIN LATERAL (
        SELECT 1 AS CASADO, C.QUANTIDADE
          FROM QUIRA_VEN.CRITERIO_EXPEDICAO C
         WHERE C.SEQUENCIAL_ITEM_PEDIDO = IT.SEQUENCIAL_ITEM_PEDIDO
           AND ((C.CRITERIO = 'P' AND K.DATA_PRODUCAO BETWEEN CAST(C.DATA_INICIAL AS date)
                                                          AND CAST(C.DATA_FINAL AS date))
             OR (C.CRITERIO = 'V' AND K.DATA_VALIDADE BETWEEN CAST(C.DATA_INICIAL AS date)
                                                          AND CAST(C.DATA_FINAL AS date))
             OR (C.CRITERIO = 'L' AND TRIM(C.NUMERO_LOTE) = K.NUMERO_LOTE))
         ORDER BY C.ID_CRITERIO_EXPEDICAO
         LIMIT 1) CC ON TRUE
  LEFT JOIN LATERAL (
        SELECT PL.ID_PALLET_LOG, PL.ID_PALLET, PL.OPERACAO
          FROM QUIRA_PCP.PALLET_LOG PL
         WHERE PL.ID_LOTE_ENTRADA = K.LOTE
         ORDER BY PL.ID_PALLET_LOG DESC
         LIMIT 1) PAL ON TRUE
  LEFT JOIN LATERAL (
        SELECT COALESCE(LE.ID_ORDEM_VENDA, ITP.ID_ORDEM_VENDA, TP.ID_ORDEM_VENDA) AS ID_ORDEM_VENDA
          FROM QUIRA_PCP.LOTE_ENTRADA LE
          LEFT JOIN QUIRA_PCP.TABELA_PCP TP ON TP.ID_TABELA_PCP = LE.ID_TABELA_PCP
          LEFT JOIN QUIRA_PCP.ITEM_TABELA_PCP ITP ON ITP.ID_ITEM_TABELA_PCP = LE.ID_ITEM_TABELA_PCP
         WHERE LE.ID_LOTE_ENTRADA = K.LOTE) OVC ON TRUE
)SQL";

namespace {

// An invalid QDate is sent as null, so the statement's CAST yields a null date. The BETWEEN of a
// 'P' or 'V' criterion is then not true, so no row of that kind can match the box.
db::Value data(const QDate& d) { return d.isValid() ? db::Value(d) : db::Value(); }

// Narrows the first row's value to int. Every column read through it is wrapped in COALESCE(...,
// 0) in the statement, so a missing order, customer, line, item or pallet log reads as 0 and not
// as null.
int inteiro(const db::Result& r, std::string_view coluna) {
    return static_cast<int>(r.first(coluna).toInt());
}

}  // namespace

ChavesItemLeitura chavesDaLeitura(const Leitura& leitura, const db::Value& codigoEmpresa,
                                  const db::Value& sequencialPedido,
                                  const db::Value& sequencialProdutoLinha) {
    ChavesItemLeitura c;
    c.codigoEmpresa = codigoEmpresa;
    c.sequencialPedido = sequencialPedido;
    c.sequencialItemPedido = leitura.sequencialItemPedido;
    c.sequencialProduto = leitura.sequencialProduto;
    c.sequencialProdutoLinha = sequencialProdutoLinha;
    // Only a box in stock carries its lot. Otherwise the key stays null, the pallet-log and
    // sale-order laterals find no row, and temLogPallet comes back false.
    if (leitura.emEstoque) c.idLoteEntrada = leitura.idLoteEntrada;
    c.dataProducao = leitura.dataProducao;
    c.dataValidade = leitura.dataValidade;
    // Sent as is: the statement trims it and NULLIF turns a lot number of only spaces into null,
    // so an 'L' criterion then matches nothing.
    c.numeroLote = leitura.numeroLote;
    return c;
}

db::Params parametrosDadosItemLeitura(const ChavesItemLeitura& chaves) {
    // One entry for each of the statement's nine placeholders, so a new key needs both a
    // placeholder there and an entry here. Dates go through data() so that invalid ones arrive as
    // null.
    return {{"codigo_empresa", chaves.codigoEmpresa},
            {"sequencial_pedido", chaves.sequencialPedido},
            {"sequencial_item_pedido", chaves.sequencialItemPedido},
            {"sequencial_produto", chaves.sequencialProduto},
            {"sequencial_produto_linha", chaves.sequencialProdutoLinha},
            {"id_lote_entrada", chaves.idLoteEntrada},
            {"data_producao", data(chaves.dataProducao)},
            {"data_validade", data(chaves.dataValidade)},
            {"numero_lote", chaves.numeroLote}};
}

DadosItemLeitura carregaDadosItemLeitura(db::Connection& conn, const ChavesItemLeitura& chaves) {
    // Runs the statement with the bound keys and reads the result through leDadosItemLeitura, the
    // same reader the batched path uses.
    return leDadosItemLeitura(conn.exec(kSqlDadosItemLeitura, parametrosDadosItemLeitura(chaves)));
}

// Reads by the column aliases in lower case, as PostgreSQL folds the statement's unquoted aliases.
// Renaming an alias in the SQL means renaming it here too.
DadosItemLeitura leDadosItemLeitura(const db::Result& r) {
    DadosItemLeitura d;
    d.hoje = r.first("hoje").toDate();
    d.trava_data_validade_expedicao = inteiro(r, "trava_data_validade_expedicao");
    d.limite_dias_entrega = inteiro(r, "limite_dias_entrega");
    d.validar_producao_expedicao = inteiro(r, "validar_producao_expedicao");
    // Taken from the first row of QUIRA.CONFIG_QUIRA without COALESCE. It is trimmed so that
    // padding does not disturb comparisons with 'C'.
    d.contrato_exportacao = r.first("contrato_exportacao").toString().trimmed();
    d.isenta_peps = inteiro(r, "isenta_peps");
    d.permite_expedir_prod_vencido = inteiro(r, "permite_expedir_prod_vencido");
    // Both releases are EXISTS tests keyed on the order and the box's product, so they are true or
    // false and never null.
    d.liberacaoProdutoVencido = r.first("liberacao_vencidos").toBool();
    d.liberacaoPeps = r.first("liberacao_peps").toBool();
    // For example, a line with VALIDA_PRODUCAO_EXPEDICAO null under a company set to 1 reads 1. A
    // line set to 0 reads 0 even then, because COALESCE only skips nulls.
    d.valida_producao_expedicao = inteiro(r, "valida_producao_expedicao");
    d.valida_palletizacao_expedicao = inteiro(r, "valida_palletizacao_expedicao");
    d.habilita_peps = inteiro(r, "habilita_peps");
    d.dias_alerta_peps = inteiro(r, "dias_alerta_peps");
    d.dias_bloqueio_peps = inteiro(r, "dias_bloqueio_peps");
    // Comes from the lot's pallet-log row with the highest ID_PALLET_LOG, and is true only when
    // such a row exists.
    d.temLogPallet = r.first("tem_log_pallet").toBool();
    // TRIM_SCALE drops trailing decimal zeros before the cast to text, so a pallet id stored as
    // 12.000 reads "12".
    d.idPallet = r.first("id_pallet").toString();
    d.operacaoPallet = inteiro(r, "operacao_pallet");
    // True only when ITEM_PEDIDO has the key's item. Without one, the item's other columns come
    // back null or as their COALESCE default.
    d.itemEncontrado = r.first("item_encontrado").toBool();
    d.permite_carregar_producao_dia = inteiro(r, "permite_carregar_producao_dia");
    d.desativar_contrato = inteiro(r, "desativar_contrato");
    d.idContrato = r.first("id_contrato");
    d.descricaoContrato = r.first("descricao_contrato").toString();
    d.idTabelaPcp = r.first("id_tabela_pcp");
    // Null when the item sets no minimum or there is no item. Otherwise it holds the kilograms
    // times 1000, rounded: 12.3456 kg gives 12346.
    if (const db::Value minimo = r.first("peso_minimo_expedicao"); !minimo.isNull())
        d.pesoMinimoExpedicaoMilesimos = minimo.toInt();
    d.dataValidadeItem = r.first("data_validade").toDate();
    d.quantidadeExpedidoMilesimos = r.first("quantidade_expedido").toInt();
    d.idDestinoAbate = r.first("id_destino_abate");
    d.idCampanhaFifo = r.first("id_campanha_fifo");
    // The item's lowest-id criterion row, whatever its kind; the id is null when the item has
    // none.
    d.idCriterioExpedicao = r.first("id_criterio_expedicao");
    // Trimmed and upper-cased so that 'p ' compares as 'P'.
    d.criterio = r.first("criterio").toString().trimmed().toUpper();
    d.criterioDataInicial = r.first("data_inicial").toDate();
    // Set from the lowest-id row that fits the box. A 'P' row fits when the production date lies
    // within DATA_INICIAL..DATA_FINAL, ends included. A 'V' row tests the validity date the same
    // way, and an 'L' row needs an equal trimmed lot number. For example, a 'P' row for
    // 01/03–10/03 matches a box produced on 10/03.
    d.criterioCasado = r.first("criterio_casado").toBool();
    // Null when no row matched or the matching row has no QUANTIDADE; otherwise thousandths, as
    // with the weights.
    if (const db::Value quota = r.first("quantidade_criterio"); !quota.isNull())
        d.quantidadeCriterioMilesimos = quota.toInt();
    d.ordemVendaItem = r.first("ordem_venda_item").toString();
    // The acronym of the item's sale-order destination, or 'M.I.' whenever that acronym is null,
    // including when there is no item or sale order.
    d.destinoItem = r.first("destino_item").toString();
    // The lot's own sale order, else the one on its production-table item, else the production
    // table's.
    d.ordemVendaCaixa = r.first("ordem_venda_caixa").toString();
    return d;
}

}  // namespace estacao
