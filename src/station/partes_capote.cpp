/*
 * Loads a capote's parts and their labels, checks the labels and turns them into registration
 * rows. CarregaPartesDoComponente gives the parts with empty labels, and CarregaEtiquetasCapote
 * fills each part's label from one query. VerificaEtiquetasCapote is meant to pass before
 * partesCapote splits the weight into one row per part. The order of the parts vector is kept by
 * the label query and by the rows.
 */
#include "station/partes_capote.h"

#include <QStringList>

#include "database/connection.h"
#include "station/decisao_quantidade.h"

namespace estacao {

namespace {

QString pecaDaEtiqueta(int tipoPeca) {
    switch (tipoPeca) {
        case 1:
            return QStringLiteral("do Traseiro");
        case 2:
            return QStringLiteral("da PA");
        case 3:
            return QStringLiteral("do Dianteiro");
        default:
            // An unknown piece type gives an empty text, so the shipped-in-manifest message then
            // carries no piece name.
            return {};
    }
}

}  // namespace

ResultadoPasso VerificaEtiquetasCapote(const std::vector<ParteCapote>& partes) {
    // The first part that fails refuses the capote; later parts are not checked.
    for (const ParteCapote& p : partes) {
        if (!p.etiqueta)
            return ResultadoPasso::recusa(
                QStringLiteral("Etiqueta não localizada para o produto ") + p.codigoProduto +
                    QStringLiteral(" pertencente a composição capote!"),
                20, true);
        // A registration in a manifest is checked before the lot's own shipped flag, so a label
        // with both gets the manifest message.
        if (!p.etiqueta->romaneioExpedido.isEmpty())
            return ResultadoPasso::recusa(QStringLiteral("Etiqueta ") +
                                              pecaDaEtiqueta(p.etiqueta->tipoPeca) +
                                              QStringLiteral(" já expedida no Romaneio ") +
                                              p.etiqueta->romaneioExpedido + QStringLiteral("."),
                                          20, true);
        if (p.etiqueta->expedida)
            return ResultadoPasso::recusa(QStringLiteral("Etiqueta ") + p.etiqueta->numeroCaixa +
                                              QStringLiteral(" já expedida!"),
                                          20, true);
    }
    return ResultadoPasso::continua();
}

std::vector<ParteRegistro> partesCapote(const std::vector<ParteCapote>& partes,
                                        const QString& codBarra, Milesimos pesoBalanca,
                                        Milesimos pesoLeitura) {
    std::vector<Milesimos> percentuais;
    for (const ParteCapote& p : partes) percentuais.push_back(p.percentualPeso);
    // Both splits are computed up front because labelled and unlabelled parts can be mixed in one
    // capote; index i reads each part's share from the matching vector.
    const std::vector<Milesimos> comEtiqueta = divideCapote(pesoBalanca, percentuais, 3);
    const std::vector<Milesimos> semEtiqueta = divideCapote(pesoLeitura, percentuais, 2);
    std::vector<ParteRegistro> linhas;
    for (size_t i = 0; i < partes.size(); ++i) {
        const ParteCapote& p = partes[i];
        if (p.etiqueta) {
            linhas.push_back({p.etiqueta->numeroCaixa, p.etiqueta->idLoteEntrada,
                              pesoBalanca != 0 ? comEtiqueta[i] : p.etiqueta->peso,
                              p.sequencialProduto});
        } else {
            // An unlabelled part is registered under the capote's own label, with no lot.
            linhas.push_back({codBarra, {}, semEtiqueta[i], p.sequencialProduto});
        }
    }
    return linhas;
}

std::vector<ParteCapote> CarregaPartesDoComponente(db::Connection& conn,
                                                   const db::Value& sequencialProduto,
                                                   const db::Value& codigoEmpresa) {
    // DISTINCT ON together with the ORDER BY keeps one row per product code, the one with the
    // lowest warehouse code, and returns the parts in product-code order.
    const db::Result r =
        conn.exec(R"SQL(
SELECT /*PRG #7843*/ DISTINCT ON (PF.CODIGO_PRODUTO)
       PF.CODIGO_PRODUTO, PF.SEQUENCIAL_PRODUTO, C.PERCENTUAL_PESO
  FROM QUIRA_VEN.COMPOSICAO C
  JOIN QUIRA_MAT.ALMOXARIFADO A ON A.CODIGO_ALMOXARIFADO = C.CODIGO_ALMOXARIFADO
  JOIN QUIRA_VEN.PRODUTO PF ON PF.SEQUENCIAL_PRODUTO = C.SEQUENCIAL_PRODUTO_FILHO
 WHERE C.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO
   AND A.CODIGO_EMPRESA = :CODIGO_EMPRESA
 ORDER BY PF.CODIGO_PRODUTO, C.CODIGO_ALMOXARIFADO
)SQL",
                  {{"SEQUENCIAL_PRODUTO", sequencialProduto}, {"CODIGO_EMPRESA", codigoEmpresa}});
    std::vector<ParteCapote> partes;
    for (int i = 0; i < r.rowCount(); ++i)
        partes.push_back({r.value(i, "CODIGO_PRODUTO").toString().trimmed(),
                          r.value(i, "SEQUENCIAL_PRODUTO"),
                          milesimosDe(r.value(i, "PERCENTUAL_PESO")),
                          {}});
    return partes;
}

void CarregaEtiquetasCapote(db::Connection& conn, std::vector<ParteCapote>& partes,
                            const QString& codBarra, const db::Value& codigoEmpresa) {
    // The product sequence numbers become a PostgreSQL array literal such as {10,20,30} for the
    // :PRODUTOS parameter.
    QStringList produtos;
    for (const ParteCapote& p : partes) produtos << p.sequencialProduto.toString();
    // UNNEST WITH ORDINALITY numbers the products from 1 in the parts' order. The inner lateral
    // join drops a part with no matching lot, and LIMIT 1 takes the lowest EXPEDIDO value first,
    // then the highest lot id. The label pattern is a prefix match on the first 15 characters,
    // with % and _ escaped by backslash, so AB_1 becomes AB\_1% and matches only a literal
    // underscore.
    const db::Result r = conn.exec(
        R"SQL(
SELECT /*PRG #7843*/ P.ORDEM, LE.NUMERO_CAIXA, LE.ID_LOTE_ENTRADA, LE.PESO, LE.EXPEDIDO,
       X.SEQUENCIAL_ROMANEIO, X.TIPO_PECA
  FROM UNNEST(:PRODUTOS::numeric[]) WITH ORDINALITY AS P(SEQUENCIAL_PRODUTO, ORDEM)
 CROSS JOIN LATERAL (
       SELECT L.*
         FROM QUIRA_PCP.LOTE_ENTRADA L
         JOIN QUIRA_MAT.ALMOXARIFADO A ON A.CODIGO_ALMOXARIFADO = L.CODIGO_ALMOXARIFADO
        WHERE L.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO
          AND L.NUMERO_CAIXA LIKE :CODIGO_ETIQUETA
          AND COALESCE(L.CANCELADO, 0) = 0
          AND COALESCE(L.ORIGEM, '') <> 'E'
          AND A.CODIGO_EMPRESA = :CODIGO_EMPRESA
        ORDER BY L.EXPEDIDO, L.ID_LOTE_ENTRADA DESC
        LIMIT 1) LE
  LEFT JOIN LATERAL (
       SELECT PE.SEQUENCIAL_ROMANEIO, PR.TIPO_PECA
         FROM QUIRA_VEN.ITEM_PEDIDO_LOTE IPL
         JOIN QUIRA_VEN.ITEM_PEDIDO IT ON IT.SEQUENCIAL_ITEM_PEDIDO = IPL.SEQUENCIAL_ITEM_PEDIDO
         JOIN QUIRA_VEN.PEDIDO PE ON PE.SEQUENCIAL_PEDIDO = IT.SEQUENCIAL_PEDIDO
         LEFT JOIN QUIRA_VEN.PRODUTO PR
                ON PR.SEQUENCIAL_PRODUTO = COALESCE(IPL.SEQUENCIAL_PRODUTO, IT.SEQUENCIAL_PRODUTO)
        WHERE IPL.ID_LOTE_ENTRADA = LE.ID_LOTE_ENTRADA
          AND COALESCE(PE.REENTREGA, 0) <> 1
        LIMIT 1) X ON TRUE
)SQL",
        {{"PRODUTOS", u'{' + produtos.join(u',') + u'}'},
         {"CODIGO_ETIQUETA", codBarra.left(15)
                                     .replace(u'%', QStringLiteral("\\%"))
                                     .replace(u'_', QStringLiteral("\\_")) +
                                 u'%'},
         {"CODIGO_EMPRESA", codigoEmpresa}});
    // Labels are cleared first, so a part with no row in this result does not keep a label from an
    // earlier call.
    for (ParteCapote& p : partes) p.etiqueta.reset();
    for (int i = 0; i < r.rowCount(); ++i) {
        // ORDEM is 1-based. An ORDEM of 0 wraps to a huge size_t and, like any row past the end,
        // is skipped by the next check.
        const auto ordem = static_cast<size_t>(r.value(i, "ORDEM").toInt() - 1);
        if (ordem >= partes.size()) continue;
        EtiquetaParteCapote e;
        e.numeroCaixa = r.value(i, "NUMERO_CAIXA").toString();
        e.idLoteEntrada = r.value(i, "ID_LOTE_ENTRADA");
        e.peso = milesimosDe(r.value(i, "PESO"));
        e.expedida = r.value(i, "EXPEDIDO").toInt() == 1;
        e.romaneioExpedido = r.value(i, "SEQUENCIAL_ROMANEIO").toString();
        e.tipoPeca = static_cast<int>(r.value(i, "TIPO_PECA").toInt());
        partes[ordem].etiqueta = e;
    }
}

}  // namespace estacao
