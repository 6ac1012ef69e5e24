/*
 * Decides and writes the quartering of a carcass label read at shipping: a quarter row and, for
 * most products, an entry lot box. DecideQuarteio sends the existence, label data and line queries
 * in one batch. It then settles the production line, the line's open production order and its
 * product, returning a refusal at the first failed rule and setting criar only when all pass.
 * destinoQuarteio picks the warehouse, and GravaQuarteio reserves keys and inserts the rows. Every
 * query keys the quarter by record, side and piece passed through pecaFamilia.
 */
#include "station/quarteio_expedicao.h"

#include "database/connection.h"

namespace estacao {

namespace {

// A quarter of the record, side and piece, not reversed (Q_QUARTEIO).
constexpr char kExisteQuarteio[] = R"SQL(
SELECT /*PRG #7843*/ EXISTS (
         SELECT 1 FROM QUIRA_PCP.QUARTEIO Q
          WHERE Q.ID_REGISTRO_ABATE = :ID_REGISTRO_ABATE AND Q.BANDA = :BANDA
            AND Q.TIPO_PECA = :TIPO_PECA AND Q.DATA_ESTORNO IS NULL) AS EXISTE
)SQL";

// The slaughter record as the label names it (Q_DadosEtiqueta, Q_RegistroAbate): its
// date, species and the species' product, its carcass weighing and the warehouse the
// carcass went to, the line the side ran on.
constexpr char kDadosEtiqueta[] = R"SQL(
SELECT /*PRG #7843*/ R.DATA_ABATE, R.ID_ESPECIE_GADO, EG.DESCRICAO AS DESCRICAO_ESPECIE,
       PE.CODIGO_PRODUTO AS CODIGO_PRODUTO_ESPECIE, PE.DESCRICAO AS DESCRICAO_PRODUTO_ESPECIE,
       CP.ID_CARCACA_PESAGEM, CP.CODIGO_ALMOXARIFADO, LA.ID_LINHA_ABATE,
       LA.DESCRICAO AS DESCRICAO_LINHA
  FROM QUIRA_PEC.REGISTRO_ABATE R
  LEFT JOIN QUIRA_PEC.ESPECIE_GADO EG ON EG.ID_ESPECIE_GADO = R.ID_ESPECIE_GADO
  LEFT JOIN QUIRA_VEN.PRODUTO PE ON PE.SEQUENCIAL_PRODUTO = EG.SEQUENCIAL_PRODUTO
  LEFT JOIN LATERAL (SELECT C.ID_CARCACA_PESAGEM, C.CODIGO_ALMOXARIFADO
                       FROM QUIRA_PEC.CARCACA_PESAGEM C
                      WHERE C.ID_REGISTRO_ABATE = R.ID_REGISTRO_ABATE
                      ORDER BY C.ID_CARCACA_PESAGEM DESC LIMIT 1) CP ON TRUE
  LEFT JOIN QUIRA_PEC.LINHA_ABATE LA
         ON LA.ID_LINHA_ABATE = CASE WHEN :BANDA = 2 AND R.ID_LINHA_ABATE_2 IS NOT NULL
                                     THEN R.ID_LINHA_ABATE_2 ELSE R.ID_LINHA_ABATE END
 WHERE R.ID_REGISTRO_ABATE = :ID_REGISTRO_ABATE
)SQL";

// The operator's active hanging lines of the company whose production warehouse holds
// the record's carcass (Q_LinhaProducaoRegistroAbate).
constexpr char kLinhasDoRegistro[] = R"SQL(
SELECT /*PRG #7843*/ LP.ID_LINHA_PRODUCAO, LP.DESCRICAO
  FROM QUIRA_PCP.LINHA_PRODUCAO LP
 WHERE LP.CODIGO_EMPRESA = :CODIGO_EMPRESA AND LP.ATIVO = 1 AND LP.TIPO_PROCESSO = 'T'
   AND LP.CODIGO_ALMOXARIFADO_PRODUCAO =
       (SELECT C.CODIGO_ALMOXARIFADO FROM QUIRA_PEC.CARCACA_PESAGEM C
         WHERE C.ID_REGISTRO_ABATE = :ID_REGISTRO_ABATE
         ORDER BY C.ID_CARCACA_PESAGEM DESC LIMIT 1)
   AND EXISTS (SELECT 1 FROM QUIRA_PCP.USUARIO_LINHA_PRODUCAO U
                WHERE U.ID_LINHA_PRODUCAO = LP.ID_LINHA_PRODUCAO
                  AND UPPER(U.USUARIO) = UPPER(SESSION_USER))
 ORDER BY LP.ID_LINHA_PRODUCAO
)SQL";

// The line's open production order (Q_TabelaPCP) and the products its items make of
// the piece for the species (Q_ProdutoQuarteio: the product asked for, "0" any; else
// Q_ProdutoQuarteioSimilar: a substitute of the item's product), with the slaughter
// lines each product accepts.
constexpr char kProdutosQuarteio[] = R"SQL(
WITH PCP AS (
  SELECT /*PRG #7843*/ T.ID_TABELA_PCP
    FROM QUIRA_PCP.TABELA_PCP T
   WHERE T.ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO AND T.ORIGEM = 'T'
     AND EXISTS (SELECT 1 FROM QUIRA_PCP.HISTORICO_HORAS_TABELA_PCP H
                  WHERE H.ID_TABELA_PCP = T.ID_TABELA_PCP AND H.SITUACAO = 'A'
                    AND H.DATA_FIM IS NULL)
   ORDER BY T.ID_TABELA_PCP DESC
   LIMIT 1),
CANDIDATOS AS (
  SELECT DISTINCT P.SEQUENCIAL_PRODUTO, P.CODIGO_PRODUTO,
         CASE WHEN TRIM(:CODIGO_PRODUTO::text) = '0'
                OR TRIM(P.CODIGO_PRODUTO) = TRIM(:CODIGO_PRODUTO::text) THEN 1
              WHEN P.SEQUENCIAL_PRODUTO IN (
                     SELECT G.PRODUTO_SUBSTITUIDO FROM QUIRA_VEN.GRUPO_PRODUTO G
                       JOIN QUIRA_VEN.PRODUTO PI ON PI.SEQUENCIAL_PRODUTO = G.SEQUENCIAL_PRODUTO
                      WHERE TRIM(PI.CODIGO_PRODUTO) = TRIM(:CODIGO_PRODUTO_ITEM::text)) THEN 2
         END AS VIA
    FROM PCP
    JOIN QUIRA_PCP.ITEM_TABELA_PCP I ON I.ID_TABELA_PCP = PCP.ID_TABELA_PCP
    JOIN QUIRA_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO
   WHERE EXISTS (SELECT 1 FROM QUIRA_PCP.FAMILIA_MATERIA_PRIMA FM
                   JOIN QUIRA_PCP.FAMILIA F ON F.ID_FAMILIA = FM.ID_FAMILIA
                  WHERE FM.CODIGO_MATERIAL = P.CODIGO_MATERIAL
                    AND F.REFERENCIA_RASTREABILIDADE = :PECA_FAMILIA)
     AND EXISTS (SELECT 1 FROM QUIRA_PCP.PARAMETRO_QUARTEIO_ESPECIE PQ
                  WHERE PQ.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO
                    AND PQ.ID_ESPECIE_GADO = :ID_ESPECIE_GADO))
SELECT PCP.ID_TABELA_PCP, C.SEQUENCIAL_PRODUTO, C.CODIGO_PRODUTO,
       (SELECT COUNT(*) FROM QUIRA_PCP.PARAMETRO_QUARTEIO_LINHA PL
         WHERE PL.SEQUENCIAL_PRODUTO = C.SEQUENCIAL_PRODUTO) AS LINHAS_DO_PRODUTO,
       (SELECT COUNT(*) FROM QUIRA_PCP.PARAMETRO_QUARTEIO_LINHA PL
         WHERE PL.SEQUENCIAL_PRODUTO = C.SEQUENCIAL_PRODUTO
           AND PL.ID_LINHA_ABATE = :ID_LINHA_ABATE) AS LINHA_PERMITIDA
  FROM PCP
  LEFT JOIN CANDIDATOS C ON C.VIA IS NOT NULL
 ORDER BY C.VIA, C.SEQUENCIAL_PRODUTO
 LIMIT 1
)SQL";

// Null or empty gives empty text; any other value prints with no decimals, 15 as "15".
QString textoNumero(const db::Value& v) {
    return v.isNullOrEmpty() ? QString() : QString::number(v.toDouble(), 'f', 0);
}

}  // namespace

// A fixed refusal whose text says both named parameters must be on.
ResultadoPasso recusaQuarteioSemConfirmacaoPeso() {
    return ResultadoPasso::recusa(
        QStringLiteral("O Parâmetro \"Utiliza Quarteio na Expedição\" está Ativo, para esse caso "
                       "também é necessário ativar o Parâmetro \"Utiliza Confirmação de Peso na "
                       "Expedição Tendal\"."),
        16, true);
}

// Returned by DecideQuarteio when the operator works on no hanging line.
ResultadoPasso recusaSemLinhaTendal() {
    return ResultadoPasso::recusa(
        QStringLiteral("\r\nUsuário sem permissão nas Linhas de Produção do Tipo Tendal! "), 20,
        true);
}

// Returned by DecideQuarteio when not exactly one line fits the carcass and the operator works on
// more than one.
ResultadoPasso recusaVariasLinhasTendal() {
    return ResultadoPasso::recusa(
        QStringLiteral(
            "\r\nUsuário com permissão em mais de uma Linha de Produção do Tipo Tendal! "),
        20, true);
}

// The label sits inside parentheses at the end of the message, followed by "!".
QString msgFalhaQuarteio(const QString& etiqueta) {
    return QStringLiteral("Falha ao Gerar o Quarteio para o código Rastreabilidade (") + etiqueta +
           QStringLiteral(")!");
}

// True when a quarter with no DATA_ESTORNO exists for the record, side and piece family, whether
// or not it has an entry lot box.
bool existeQuarteio(db::Connection& conn, const EtiquetaCarcaca& e) {
    return conn
        .scalar(kExisteQuarteio, {{"ID_REGISTRO_ABATE", static_cast<long long>(e.idRegistroAbate)},
                                  {"BANDA", e.banda},
                                  {"TIPO_PECA", pecaFamilia(e.tipoPeca)}})
        .toBool();
}

bool quarteioRegistrado(db::Connection& conn, int banda, int tipoPeca,
                        std::int64_t idRegistroAbate) {
    // Same condition as existeQuarteio but inner-joined to the entry lot, so a quarter written
    // without a box (ID_LOTE_ENTRADA null) does not count here.
    const db::Result r = conn.exec(
        "SELECT /*PRG #7843*/ LE.NUMERO_CAIXA FROM QUIRA_PCP.QUARTEIO Q"
        "  JOIN QUIRA_PCP.LOTE_ENTRADA LE ON LE.ID_LOTE_ENTRADA = Q.ID_LOTE_ENTRADA"
        " WHERE Q.ID_REGISTRO_ABATE = :ID_REGISTRO_ABATE AND Q.TIPO_PECA = :TIPO_PECA"
        "   AND Q.BANDA = :BANDA AND Q.DATA_ESTORNO IS NULL LIMIT 1",
        {{"ID_REGISTRO_ABATE", static_cast<long long>(idRegistroAbate)},
         {"TIPO_PECA", pecaFamilia(tipoPeca)},
         {"BANDA", banda}});
    return r.rowCount() > 0;
}

QString ajustaPadraoEtiquetaEmpresa(db::Connection& conn, const QString& etiqueta,
                                    const db::Value& codigoEmpresa) {
    // The company's parameter row: validation is on only when its flag equals 1, and the pattern
    // is passed as text to ajustaPadraoEtiqueta.
    const db::Result r = conn.exec(
        "SELECT /*PRG #7843*/ P.VALIDAR_PADRAO_ETQ_RASTREAB, P.PADRAO_ETQ_RASTREAB"
        "  FROM QUIRA_VEN.PARAMETROS P WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA",
        {{"CODIGO_EMPRESA", codigoEmpresa}});
    return ajustaPadraoEtiqueta(etiqueta, r.first("VALIDAR_PADRAO_ETQ_RASTREAB").toDouble() == 1,
                                r.first("PADRAO_ETQ_RASTREAB").toString());
}

DecisaoQuarteio DecideQuarteio(db::Connection& conn, const EntradaQuarteio& en) {
    // criar is set only at the very end, after every rule passes; each earlier return leaves it
    // unset, with a refusal in passo or, when the quarter already exists, with no step set.
    DecisaoQuarteio d;
    const EtiquetaCarcaca& e = en.etiqueta;
    const db::Params registro{{"ID_REGISTRO_ABATE", static_cast<long long>(e.idRegistroAbate)},
                              {"BANDA", e.banda},
                              {"TIPO_PECA", pecaFamilia(e.tipoPeca)}};
    // One round trip for three queries, read by position: 0 existence, 1 label data, 2 candidate
    // lines, the line query running even when the quarter exists. The label data takes the latest
    // carcass weighing (highest id), and uses the record's second slaughter line when the side is
    // 2 and that line is set, else the first.
    const std::vector<db::Result> r =
        conn.execBatch({{kExisteQuarteio, registro},
                        {kDadosEtiqueta, registro},
                        {kLinhasDoRegistro,
                         {{"CODIGO_EMPRESA", en.codigoEmpresa},
                          {"ID_REGISTRO_ABATE", static_cast<long long>(e.idRegistroAbate)}}}});
    // 2. The quarter exists: nothing to create.
    if (r.at(0).first("EXISTE").toBool()) return d;
    // 4. The operator works on no hanging line.
    if (en.linhasDoOperador == 0) {
        // An operator on no hanging line is refused before any line is looked at.
        d.passo = recusaSemLinhaTendal();
        return d;
    }
    const db::Result& dados = r.at(1);
    // From the latest carcass weighing of the record, as the label data query picks it.
    d.idCarcacaPesagem = dados.first("ID_CARCACA_PESAGEM");
    d.dataAbate = dados.first("DATA_ABATE").toDate();
    // 5-6. The line: the only one that takes the carcass's warehouse, else the one
    // selected, unless the operator works on several.
    const db::Result& linhas = r.at(2);
    // The line query lists the operator's active hanging lines ('T') of the company whose
    // production warehouse is the latest carcass weighing's; exactly one match is taken as the
    // line.
    if (linhas.rowCount() == 1) {
        d.linhaUnica = true;
        d.linha = {linhas.first("ID_LINHA_PRODUCAO"), linhas.first("DESCRICAO").toString()};
    } else if (en.linhasDoOperador > 1) {
        // Not exactly one match while the operator is on more than one line is refused: two
        // matches with the operator on three lines refuse, whereas no match with the operator on
        // one line falls through to the selected line.
        d.passo = recusaVariasLinhasTendal();
        return d;
    } else {
        // An operator on one line gets the selected line, whether or not the line query found it.
        d.linha = en.linhaSelecionada;
    }
    // 7. The products its open production order makes of the piece.
    const db::Result produtos =
        conn.exec(kProdutosQuarteio, {{"ID_LINHA_PRODUCAO", d.linha.id},
                                      {"CODIGO_PRODUTO", en.codigoProduto},
                                      {"CODIGO_PRODUTO_ITEM", en.codigoProdutoItem},
                                      {"PECA_FAMILIA", pecaFamilia(e.tipoPeca)},
                                      {"ID_ESPECIE_GADO", dados.first("ID_ESPECIE_GADO")},
                                      {"ID_LINHA_ABATE", dados.first("ID_LINHA_ABATE")}});
    // The products query selects from the line's open order left-joined to its candidates. No row
    // means no open order, taken as the most recent 'T' order with an 'A' hours record and no end
    // date; a row with null product means an order without candidates. A candidate's family
    // reference must equal the piece family and it needs a species parameter. It ranks 1 when the
    // asked code is "0" or its own, and 2 when it is PRODUTO_SUBSTITUIDO in a group of the item's
    // product; unranked ones are dropped, and the lowest rank and sequence win.
    if (produtos.rowCount() == 0) {
        d.passo = ResultadoPasso::recusa(
            QStringLiteral("\r\nAtenção! Não existe Ordem de Produção ativa para a linha ") +
                textoNumero(d.linha.id) + QStringLiteral("-") + d.linha.descricao +
                QStringLiteral("! "),
            12, true);
        return d;
    }
    // Kept before the next check so its refusal message can name the order.
    d.idTabelaPcp = produtos.first("ID_TABELA_PCP");
    // 8. No product for the piece.
    if (produtos.first("SEQUENCIAL_PRODUTO").isNullOrEmpty()) {
        // The message names the order, the species' product, the piece and the species, all taken
        // from the label data already read.
        d.passo = ResultadoPasso::recusa(
            QStringLiteral("Não localizado produtos a produzir na OP ") +
                textoNumero(d.idTabelaPcp) + QStringLiteral(" para a materia-prima ") +
                dados.first("CODIGO_PRODUTO_ESPECIE").toString().trimmed() + QStringLiteral(" - ") +
                dados.first("DESCRICAO_PRODUTO_ESPECIE").toString() + QStringLiteral(" (") +
                descricaoPeca(e.tipoPeca) + QStringLiteral(") da Espécie ") +
                dados.first("DESCRICAO_ESPECIE").toString() +
                QStringLiteral(
                    ". Verificar o cadastro da OP ou Parâmetros do Rendimento ou Parâmetros "
                    "Quarteio Produto!"),
            16, true);
        return d;
    }
    d.sequencialProduto = produtos.first("SEQUENCIAL_PRODUTO");
    // Trimmed, as the candidate query also compares trimmed codes.
    d.codigoProduto = produtos.first("CODIGO_PRODUTO").toString().trimmed();
    // 9. The product takes carcasses of some slaughter lines only.
    if (!dados.first("ID_LINHA_ABATE").isNullOrEmpty() &&
        produtos.first("LINHAS_DO_PRODUTO").toInt() > 0 &&
        produtos.first("LINHA_PERMITIDA").toInt() == 0) {
        // Refused only when the record has a slaughter line, the product lists permitted lines and
        // none of them is the record's; a product without a list takes any line.
        d.passo = ResultadoPasso::recusa(
            QStringLiteral("\r\nOperação não permitida! A carcaça lida pertence a linha \"") +
                dados.first("DESCRICAO_LINHA").toString() + QStringLiteral("\", ") +
                QStringLiteral(" que não é permitida para esse produto. "),
            20, true);
        return d;
    }
    d.criar = true;
    return d;
}

// A slaughter whose purchase order has TIPO_ABATE 'T' goes to the owner entity's warehouse with
// the lowest code, paired with that warehouse's lowest address id.
DestinoQuarteio destinoQuarteio(db::Connection& conn, std::int64_t idRegistroAbate,
                                const db::Value& idEnderecoLinha) {
    // An animal slaughtered for a third party goes to the owner's warehouse.
    const db::Result r = conn.exec(
        R"SQL(
SELECT /*PRG #7843*/ A.CODIGO_ALMOXARIFADO,
       (SELECT MIN(E.ID_ENDERECO_ALMOXARIFADO) FROM QUIRA_MAT.ENDERECO_ALMOXARIFADO E
         WHERE E.CODIGO_ALMOXARIFADO = A.CODIGO_ALMOXARIFADO) AS ID_ENDERECO_ALMOXARIFADO
  FROM QUIRA_PEC.REGISTRO_ABATE R
  JOIN QUIRA_PEC.LOTE_ABATE LA ON LA.ID_LOTE_ABATE = R.ID_LOTE_ABATE
  JOIN QUIRA_PEC.PEDIDO_COMPRA_GADO PC ON PC.ID_PEDIDO_COMPRA_GADO = LA.ID_PEDIDO_COMPRA_GADO
  JOIN QUIRA_MAT.V_ALMOXARIFADO A ON A.ID_ENTIDADE_RELACIONADA = PC.ID_ENTIDADE_PROPRIETARIA
 WHERE R.ID_REGISTRO_ABATE = :ID_REGISTRO_ABATE AND PC.TIPO_ABATE = 'T'
 ORDER BY A.CODIGO_ALMOXARIFADO
 LIMIT 1
)SQL",
        {{"ID_REGISTRO_ABATE", static_cast<long long>(idRegistroAbate)}});
    if (r.rowCount() > 0)
        return {r.first("CODIGO_ALMOXARIFADO"), r.first("ID_ENDERECO_ALMOXARIFADO")};
    // Otherwise the line's address decides the destination, which stays empty without one.
    if (idEnderecoLinha.isNullOrEmpty()) return {};
    // The warehouse holding that address, paired with the address itself.
    return {conn.scalar("SELECT /*PRG #0000*/ E.CODIGO_ALMOXARIFADO FROM QUIRA_MAT.V_ALMOXARIFADO A"
                        "  JOIN QUIRA_MAT.ENDERECO_ALMOXARIFADO E"
                        "    ON E.CODIGO_ALMOXARIFADO = A.CODIGO_ALMOXARIFADO"
                        " WHERE E.ID_ENDERECO_ALMOXARIFADO = :ID_ENDERECO LIMIT 1",
                        {{"ID_ENDERECO", idEnderecoLinha}}),
            idEnderecoLinha};
}

QuarteioGravado GravaQuarteio(db::Connection& conn, const NovoQuarteio& q) {
    // The new keys first: the quarter and its box point at each other.
    const db::Result ids = conn.exec(
        "SELECT /*PRG #7843*/ nextval('quira_pcp.sq_quarteio') AS ID_QUARTEIO,"
        "       CASE WHEN COALESCE(P.FORMA_MOVIMENTACAO, ' ') <> 'S'"
        "            THEN nextval('quira_pcp.sq_lote_entrada') END AS ID_LOTE_ENTRADA"
        "  FROM QUIRA_VEN.PRODUTO P WHERE P.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO",
        {{"SEQUENCIAL_PRODUTO", q.sequencialProduto}});
    // The entry lot key is drawn only when the product's movement form is not 'S', a null form
    // becoming ' ' and so drawing a key; for 'S' it stays null and no box is written.
    QuarteioGravado g{ids.first("ID_QUARTEIO"), ids.first("ID_LOTE_ENTRADA")};
    // One parameter set serves both inserts. An invalid production date binds null, and the box
    // insert then falls back to the statement's date.
    const db::Params comuns{
        {"ID_QUARTEIO", g.idQuarteio},
        {"ID_LOTE_ENTRADA", g.idLoteEntrada},
        {"CODIGO_ALMOXARIFADO", q.destino.codigoAlmoxarifado},
        {"ID_ENDERECO_ALMOXARIFADO", q.destino.idEnderecoAlmoxarifado},
        {"SEQUENCIAL_PRODUTO", q.sequencialProduto},
        {"ID_CARCACA_PESAGEM", q.idCarcacaPesagem},
        {"PESO", q.peso},
        {"ID_LINHA_PRODUCAO", q.idLinhaProducao},
        {"TIPO_PECA", pecaFamilia(q.carcaca.tipoPeca)},
        {"ID_REGISTRO_ABATE", static_cast<long long>(q.carcaca.idRegistroAbate)},
        {"BANDA", q.carcaca.banda},
        {"NOME_TERMINAL", q.nomeTerminal},
        {"ID_TABELA_PCP", q.idTabelaPcp},
        {"NUMERO_CAIXA", q.etiqueta},
        {"DATA_PRODUCAO",
         q.dataProducao.isValid() ? db::Value(q.dataProducao.toString(Qt::ISODate)) : db::Value()},
        {"TIPO_MOVIMENTO", q.tipoMovimentoEntrada},
        {"ESPECIE_MOVIMENTO", q.especieMovimentoEntrada},
        {"LAYOUT_QUARTEIO", q.layoutQuarteio}};
    // The quarter row: movement time is the statement timestamp, tare 0, creator the trimmed
    // session user, and ID_LOTE_ENTRADA the key drawn above, null for 'S' products.
    std::vector<db::Statement> escritas{{R"SQL(
INSERT /*PRG #7843*/ INTO QUIRA_PCP.QUARTEIO
       (ID_QUARTEIO, CODIGO_ALMOXARIFADO, ID_ENDERECO_ALMOXARIFADO, SEQUENCIAL_PRODUTO,
        ID_CARCACA_PESAGEM, DATA_MOVIMENTACAO, PESO, TARA, USUARIO_CRIACAO, ID_LINHA_PRODUCAO,
        FORMA_PESAGEM, TIPO_PECA, ID_LOTE_ENTRADA_SAIDA, ID_REGISTRO_ABATE, BANDA, ORIGEM,
        HISTORICO_ESTOQUE, NOME_TERMINAL, ID_TABELA_PCP, ID_LOTE_ENTRADA)
VALUES (:ID_QUARTEIO, :CODIGO_ALMOXARIFADO, :ID_ENDERECO_ALMOXARIFADO, :SEQUENCIAL_PRODUTO,
        :ID_CARCACA_PESAGEM, statement_timestamp()::timestamp, :PESO, 0, TRIM(current_user),
        :ID_LINHA_PRODUCAO, 'Q', :TIPO_PECA, NULL, :ID_REGISTRO_ABATE, :BANDA, 'E', NULL,
        :NOME_TERMINAL, :ID_TABELA_PCP, :ID_LOTE_ENTRADA)
)SQL",
                                         comuns}};
    // The box is written only when a lot key was drawn. Its validity is the slaughter day plus the
    // product's validity days (0 when unset), its language is the layout's with 0 turned into
    // null, and its quantity is 1. The record is left-joined, so a missing record leaves the
    // slaughter dates and validity null.
    if (!g.idLoteEntrada.isNullOrEmpty())
        escritas.push_back({R"SQL(
INSERT /*PRG #7843*/ INTO QUIRA_PCP.LOTE_ENTRADA
       (ID_LOTE_ENTRADA, NUMERO_CAIXA, DATA_PRODUCAO, SEQUENCIAL_PRODUTO, PESO, TIPO_MOVIMENTO,
        ESPECIE_MOVIMENTO, DATA_VALIDADE, QUANTIDADE, TIPO_EMBALAGEM, TARA_TOTAL, REIMPRESSAO,
        PRODUCAO, REPROCESSAMENTO, TARA_EMBALAGEM, TARA_CAIXA, ID_IDIOMA, DATA_IMPRESSA,
        CODIGO_SIF, CODIGO_ALMOXARIFADO, ID_ENDERECO_ALMOXARIFADO, QUARTEIO, ID_LOTE_ANTERIOR,
        DATA_ABATE, ID_ITEM_RECEPCAO_PRODUTO, ID_TABELA_PCP, CORTE_MENOR,
        QUARTEIO_SEM_CORTE_MENOR, ID_GANCHEIRA, NOME_TERMINAL, ID_PARAMETRO_LOTE,
        ID_LINHA_PRODUCAO, ID_ITEM_TABELA_PCP, USUARIO_CRIACAO)
SELECT :ID_LOTE_ENTRADA, :NUMERO_CAIXA,
       COALESCE(:DATA_PRODUCAO::date, statement_timestamp()::date), P.SEQUENCIAL_PRODUTO, :PESO,
       :TIPO_MOVIMENTO, :ESPECIE_MOVIMENTO,
       date_trunc('day', R.DATA_ABATE) + COALESCE(P.DIAS_VALIDADE, 0) * interval '1 day',
       1, '1', 0, 0, 1, 0, 0, 0,
       (SELECT NULLIF(COALESCE(L.ID_IDIOMA, 0), 0) FROM QUIRA_VEN.LAYOUT_EXP L
         WHERE L.ID_LAYOUT_EXP = :LAYOUT_QUARTEIO),
       R.DATA_ABATE, NULL, :CODIGO_ALMOXARIFADO, :ID_ENDERECO_ALMOXARIFADO, 1, NULL,
       R.DATA_ABATE, NULL, :ID_TABELA_PCP, 0, 1, NULL, :NOME_TERMINAL, NULL,
       :ID_LINHA_PRODUCAO, NULL, TRIM(current_user)
  FROM QUIRA_VEN.PRODUTO P
  LEFT JOIN QUIRA_PEC.REGISTRO_ABATE R ON R.ID_REGISTRO_ABATE = :ID_REGISTRO_ABATE
 WHERE P.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO
)SQL",
                            comuns});
    // Both inserts go in one batch after the keys are drawn, the quarter first.
    conn.execBatch(escritas);
    // The keys drawn, the lot key being null when no box was written.
    return g;
}

}  // namespace estacao
