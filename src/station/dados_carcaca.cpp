/*
 * Reads from the database what the checks of a carcass label ask about: whether the quarter
 * reached boning, the record's carcass weighing and sexes, what became of the quarter, the piece's
 * yield family, and which quarters of the side exist. carregaDadosCarcaca sends five statements in
 * one batch and copies their rows into a DadosCarcaca. carregaFatosQuartoTraseiro runs the side
 * query on its own with a product, so that the product's own hindquarter flag comes back too. A
 * separate look-up maps a warehouse address to its warehouse.
 */
#include "station/dados_carcaca.h"

#include "database/connection.h"

namespace estacao {

namespace {

// A quarter weighed at the boning room's entry (Q_VerificaDesossa).
constexpr char kDesossa[] = R"SQL(
SELECT /*PRG #7843*/ EXISTS (
         SELECT 1 FROM QUIRA_PEC.PESAGEM_DESOSSA PD
           JOIN QUIRA_PCP.QUARTEIO Q ON Q.ID_QUARTEIO = PD.ID_QUARTEIO
          WHERE Q.ID_REGISTRO_ABATE = :ID_REGISTRO_ABATE
            AND Q.TIPO_PECA = :TIPO_PECA
            AND Q.BANDA = :BANDA) AS DESOSSA
)SQL";

// The carcass weighing of the record, and the sex of the product field's product.
constexpr char kPesagemCarcaca[] = R"SQL(
SELECT /*PRG #7843*/ P.ID_CARCACA_PESAGEM, R.DATA_ABATE,
       CASE R.SEXO WHEN 'M' THEN 'MACHO' ELSE 'FEMEA' END AS SEXO,
       (SELECT CASE PR.SEXO WHEN 'M' THEN 'MACHO' ELSE 'FEMEA' END
          FROM QUIRA_VEN.PRODUTO PR
         WHERE PR.CODIGO_PRODUTO = :CODIGO_PRODUTO
         ORDER BY PR.SEQUENCIAL_PRODUTO LIMIT 1) AS SEXO_PRODUTO
  FROM QUIRA_PEC.REGISTRO_ABATE R
  JOIN QUIRA_PEC.CARCACA_PESAGEM P ON P.ID_REGISTRO_ABATE = R.ID_REGISTRO_ABATE
 WHERE R.ID_REGISTRO_ABATE = :ID_REGISTRO_ABATE
 ORDER BY P.ID_CARCACA_PESAGEM DESC
 LIMIT 1
)SQL";

// What became of the quarter (Q_VerificaRastreabilidade): quarters not reversed of
// other origins; quarters of the quartering room ('A', 'H', 'P') whose box is still in
// stock; returned boxes ('D') that carry the record, side and piece in their number.
constexpr char kRastreabilidade[] = R"SQL(
SELECT /*PRG #7843*/ Q.ORIGEM, 0 AS EXPEDIDO, '' AS NUMERO_CAIXA, 0 AS ID_LOTE_ENTRADA,
       Q.ID_CARCACA_PESAGEM, 1 AS RAMO, Q.ID_QUARTEIO AS CHAVE
  FROM QUIRA_PCP.QUARTEIO Q
 WHERE Q.ID_REGISTRO_ABATE = :ID_REGISTRO_ABATE AND Q.TIPO_PECA = :TIPO_PECA
   AND Q.BANDA = :BANDA AND Q.DATA_ESTORNO IS NULL
   AND COALESCE(Q.ORIGEM, ' ') NOT IN ('A', 'H', 'P')
UNION ALL
SELECT Q.ORIGEM, LE.EXPEDIDO, LE.NUMERO_CAIXA, LE.ID_LOTE_ENTRADA, Q.ID_CARCACA_PESAGEM, 2,
       Q.ID_QUARTEIO
  FROM QUIRA_PCP.QUARTEIO Q
  JOIN QUIRA_PCP.LOTE_ENTRADA LE ON LE.ID_LOTE_ENTRADA = Q.ID_LOTE_ENTRADA
 WHERE Q.ID_REGISTRO_ABATE = :ID_REGISTRO_ABATE AND Q.TIPO_PECA = :TIPO_PECA
   AND Q.BANDA = :BANDA AND Q.DATA_ESTORNO IS NULL AND Q.ORIGEM IN ('A', 'H', 'P')
   AND LE.EXPEDIDO = 0 AND LE.CANCELADO = 0
UNION ALL
SELECT 'D', LE.EXPEDIDO, LE.NUMERO_CAIXA, LE.ID_LOTE_ENTRADA, NULL, 3, LE.ID_LOTE_ENTRADA
  FROM QUIRA_PCP.LOTE_ENTRADA LE
 WHERE LE.ID_ITEM_LOTE_DEVOLUCAO IS NOT NULL AND LE.EXPEDIDO = 0 AND LE.CANCELADO = 0
   AND CASE WHEN LE.NUMERO_CAIXA ~ '^.[0-9]{13}[AB12][0-9]$'
            THEN SUBSTRING(LE.NUMERO_CAIXA FROM 2 FOR 13)::numeric END = :ID_REGISTRO_ABATE
   AND CASE SUBSTRING(LE.NUMERO_CAIXA FROM 15 FOR 1)
         WHEN 'A' THEN 1 WHEN '1' THEN 1 WHEN 'B' THEN 2 WHEN '2' THEN 2 END = :BANDA
   AND CASE WHEN LE.NUMERO_CAIXA ~ '^.[0-9]{13}[AB12][0-9]$'
            THEN SUBSTRING(LE.NUMERO_CAIXA FROM 16 FOR 1)::numeric END = :TIPO_PECA
   AND NOT EXISTS (SELECT 1 FROM QUIRA_PCP.QUARTEIO Q
                    WHERE Q.ID_LOTE_ENTRADA = LE.ID_LOTE_ENTRADA)
 ORDER BY 6, 7
)SQL";

// The yield family of the piece (Q_ParametroRendimento) for the product that decides
// it: the capote's part, else the product of the box named in the carcass field
// (Q_ComposicaoComposta), else the product field's.
constexpr char kFamilia[] = R"SQL(
WITH PRODUTO_FAMILIA AS (
  SELECT /*PRG #7843*/ COALESCE(
           NULLIF(TRIM(:CODIGO_PRODUTO_CAPOTE::text), ''),
           (SELECT P.CODIGO_PRODUTO
              FROM QUIRA_PCP.LOTE_ENTRADA LE
              JOIN QUIRA_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = LE.SEQUENCIAL_PRODUTO
              JOIN QUIRA_MAT.ALMOXARIFADO A ON A.CODIGO_ALMOXARIFADO = LE.CODIGO_ALMOXARIFADO
             WHERE LE.NUMERO_CAIXA = :NUMERO_CAIXA AND A.CODIGO_EMPRESA = :CODIGO_EMPRESA
             ORDER BY LE.ID_LOTE_ENTRADA DESC LIMIT 1),
           NULLIF(TRIM(:CODIGO_PRODUTO::text), '')) AS CODIGO_PRODUTO)
SELECT P.SEQUENCIAL_PRODUTO, P.QUARTO_TRASEIRO
  FROM PRODUTO_FAMILIA PF
  JOIN QUIRA_VEN.PRODUTO P ON P.CODIGO_PRODUTO = PF.CODIGO_PRODUTO
  JOIN QUIRA_PCP.FAMILIA_MATERIA_PRIMA FM ON FM.CODIGO_MATERIAL = P.CODIGO_MATERIAL
  JOIN QUIRA_PCP.FAMILIA F ON F.ID_FAMILIA = FM.ID_FAMILIA
 WHERE F.REFERENCIA_RASTREABILIDADE = :PECA_FAMILIA
 ORDER BY P.SEQUENCIAL_PRODUTO
 LIMIT 1
)SQL";

// The side's quarters not reversed: a hindquarter made of it, a P.A. taken from it.
constexpr char kQuartosDoLado[] = R"SQL(
SELECT /*PRG #7843*/
       COALESCE((SELECT P.QUARTO_TRASEIRO FROM QUIRA_VEN.PRODUTO P
                  WHERE P.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO), 0) AS PRODUTO_QUARTO_TRASEIRO,
       EXISTS (SELECT 1 FROM QUIRA_PCP.QUARTEIO Q
                 JOIN QUIRA_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = Q.SEQUENCIAL_PRODUTO
                WHERE Q.ID_REGISTRO_ABATE = :ID_REGISTRO_ABATE AND Q.BANDA = :BANDA
                  AND Q.DATA_ESTORNO IS NULL AND P.QUARTO_TRASEIRO = 1) AS LADO_QUARTO_TRASEIRO,
       EXISTS (SELECT 1 FROM QUIRA_PCP.QUARTEIO Q
                WHERE Q.ID_REGISTRO_ABATE = :ID_REGISTRO_ABATE AND Q.BANDA = :BANDA
                  AND Q.DATA_ESTORNO IS NULL AND Q.TIPO_PECA IN (2, 9)) AS LADO_PA
)SQL";

// Builds the side query that both the batch and carregaFatosQuartoTraseiro use. The id is passed
// as long long to fit a db::Value parameter. With a null sequencialProduto,
// PRODUTO_QUARTO_TRASEIRO comes back 0 through its COALESCE, while the two side columns do not
// depend on the product.
db::Statement comandoQuartosDoLado(std::int64_t idRegistroAbate, int banda,
                                   const db::Value& sequencialProduto) {
    return {kQuartosDoLado,
            {{"ID_REGISTRO_ABATE", static_cast<long long>(idRegistroAbate)},
             {"BANDA", banda},
             {"SEQUENCIAL_PRODUTO", sequencialProduto}}};
}

}  // namespace

// Results come back in the order of the batch list, so r.at(0) to r.at(4) must keep matching it:
// boning, weighing, traceability, family, side. Adding or moving a statement means renumbering
// every r.at below.
DadosCarcaca carregaDadosCarcaca(db::Connection& conn, const ChavesCarcaca& c) {
    // The label keys are shared by the boning and traceability statements. Both filter on record,
    // piece type and side, and the traceability statement also matches returned boxes by these
    // three values read out of their numbers.
    const db::Params etiqueta{
        {"ID_REGISTRO_ABATE", static_cast<long long>(c.etiqueta.idRegistroAbate)},
        {"TIPO_PECA", c.etiqueta.tipoPeca},
        {"BANDA", c.etiqueta.banda}};
    // The product code is trimmed here for the weighing. The family statement gets it untrimmed
    // and trims it in SQL with NULLIF(TRIM(...), ''), so a blank field falls through its COALESCE
    // to null, just as a blank capote code does.
    const std::vector<db::Result> r = conn.execBatch({
        {kDesossa, etiqueta},
        {kPesagemCarcaca,
         {{"ID_REGISTRO_ABATE", static_cast<long long>(c.etiqueta.idRegistroAbate)},
          {"CODIGO_PRODUTO", c.codigoProdutoMostrado.trimmed()}}},
        {kRastreabilidade, etiqueta},
        {kFamilia,
         {{"CODIGO_PRODUTO_CAPOTE", c.codigoProdutoCapote},
          {"NUMERO_CAIXA", c.numeroCaixa},
          {"CODIGO_EMPRESA", c.codigoEmpresa},
          {"CODIGO_PRODUTO", c.codigoProdutoMostrado},
          {"PECA_FAMILIA", pecaFamilia(c.etiqueta.tipoPeca)}}},
        comandoQuartosDoLado(c.etiqueta.idRegistroAbate, c.etiqueta.banda, db::Value()),
    });
    DadosCarcaca d;
    d.desossa = r.at(0).first("DESOSSA").toBool();
    const db::Result& pesagem = r.at(1);
    d.idCarcacaPesagem = pesagem.first("ID_CARCACA_PESAGEM");
    d.dataAbate = pesagem.first("DATA_ABATE").toDate();
    d.sexoCarcaca = pesagem.first("SEXO").toString();
    d.sexoProduto = pesagem.first("SEXO_PRODUTO").toString();
    // Rows arrive grouped by branch: 1 is quarters of other origins, 2 is quartering-room quarters
    // whose box is still in stock, 3 is returned boxes. Within a branch they are sorted by key. A
    // returned box number matches when it is a leading character, 13 digits, a side character and
    // a digit. For example, a number whose characters after the first are 0000000012345, then B,
    // then 4, matches record 12345, side 2 and piece type 4.
    const db::Result& rast = r.at(2);
    for (int i = 0; i < rast.rowCount(); ++i)
        d.rastreabilidade.push_back(
            {rast.value(i, "ORIGEM").toString(), rast.value(i, "EXPEDIDO").toDouble() != 0,
             rast.value(i, "NUMERO_CAIXA").toString().trimmed(), rast.value(i, "ID_LOTE_ENTRADA")});
    const db::Result& familia = r.at(3);
    // temFamilia tells the empty case apart. The family statement returns at most one row, the
    // lowest SEQUENCIAL_PRODUTO. It returns none when capote, box and product field all yield no
    // product, or when that product's material has no family with this piece's reference.
    d.temFamilia = familia.rowCount() > 0;
    d.sequencialProdutoFamilia = familia.first("SEQUENCIAL_PRODUTO");
    // Only a QUARTO_TRASEIRO equal to exactly 1 counts as a hindquarter product. Null or any other
    // number reads as false.
    d.produtoQuartoTraseiro = familia.first("QUARTO_TRASEIRO").toDouble() == 1;
    // Only the two side columns are read from the batched side query. It was sent with a null
    // product, so its product column would always be 0; the product's flag here comes from the
    // family row instead.
    d.ladoTemQuartoTraseiro = r.at(4).first("LADO_QUARTO_TRASEIRO").toBool();
    d.ladoTemPA = r.at(4).first("LADO_PA").toBool();
    return d;
}

// This is one round trip for the side query alone, with the given product. A product that is not
// found gives 0 through the COALESCE, so produtoQuartoTraseiro is then false; the side flags are
// the same as in the batch.
FatosQuartoTraseiro carregaFatosQuartoTraseiro(db::Connection& conn, std::int64_t idRegistroAbate,
                                               int banda, const db::Value& sequencialProduto) {
    const db::Statement s = comandoQuartosDoLado(idRegistroAbate, banda, sequencialProduto);
    const db::Result r = conn.exec(s.sql, s.params);
    return {r.first("PRODUTO_QUARTO_TRASEIRO").toDouble() == 1,
            r.first("LADO_QUARTO_TRASEIRO").toBool(), r.first("LADO_PA").toBool()};
}

db::Value almoxarifadoDoEndereco(db::Connection& conn, const db::Value& idEndereco) {
    // A null or empty address returns a null value without asking the database.
    if (idEndereco.isNullOrEmpty()) return {};
    // The join through V_ALMOXARIFADO yields the address's warehouse only when that warehouse
    // appears in the view. LIMIT 1 keeps the scalar to a single row.
    return conn.scalar(
        "SELECT /*PRG #7843*/ E.CODIGO_ALMOXARIFADO FROM QUIRA_MAT.V_ALMOXARIFADO A"
        "  JOIN QUIRA_MAT.ENDERECO_ALMOXARIFADO E ON E.CODIGO_ALMOXARIFADO = A.CODIGO_ALMOXARIFADO"
        " WHERE E.ID_ENDERECO_ALMOXARIFADO = :ID_ENDERECO LIMIT 1",
        {{"ID_ENDERECO", idEndereco}});
}

}  // namespace estacao
