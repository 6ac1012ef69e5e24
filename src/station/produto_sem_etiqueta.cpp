/*
 * Registers a box weighed for a product without label and finds the order item it belongs to.
 * RegistraSemEtiqueta checks the item's own minimum weight, then the product's limits and gross
 * weight, and only then calls RegistraLeituraSimples without the capacity check or a production
 * date. When that registration is saved but the operator's decision closes the item without
 * accepting, it flags this and copies the decision's logs. The caller can then close the item
 * through EncerraItemSemCaixa, which locks the item row and writes logs and closing in a
 * transaction of its own.
 */
#include "station/produto_sem_etiqueta.h"

#include "database/connection.h"
#include "database/transaction.h"
#include "station/consultas_estacao.h"
#include "station/rotinas_item_pedido.h"

namespace estacao {

namespace {

// An item of the order whose product the product substitutes (Q_LocalizaSimilares).
constexpr char kLocalizaSimilares[] = R"SQL(
SELECT /*PRG #7843*/ IT.SEQUENCIAL_ITEM_PEDIDO
  FROM QUIRA_VEN.ITEM_PEDIDO IT
  JOIN QUIRA_VEN.GRUPO_PRODUTO G ON G.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO
  JOIN QUIRA_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = G.PRODUTO_SUBSTITUIDO
 WHERE IT.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO
   AND IT.MODO_EMBARQUE = 'L'
   AND P.CODIGO_PRODUTO = :CODIGO_PRODUTO
 ORDER BY IT.EXPEDIDO, IT.SEQUENCIAL_ITEM_PEDIDO
 LIMIT 1
)SQL";

// Three fixed decimals with a dot, for the minimum weight message: 19500 gives "19.500".
QString milesimosTexto(Milesimos valor) {
    return QString::number(static_cast<double>(valor) / kMil, 'f', 3);
}

}  // namespace

db::Value localizaItemSemEtiqueta(db::Connection& conn, bool composicaoVisivel,
                                  const db::Value& itemAtual, const db::Value& sequencialPedido,
                                  const QString& codigoProduto) {
    // The shared lookup query is joined line by line; the current item is passed only while the
    // composition group is shown, else 0.
    const std::string localiza = sql::localiza().join('\n').toStdString();
    const db::Result direto = conn.exec(
        localiza, {{"SEQUENCIAL_PEDIDO", sequencialPedido},
                   {"CODIGO_PRODUTO", codigoProduto.trimmed()},
                   {"SEQUENCIAL_ITEM_PEDIDO", composicaoVisivel ? itemAtual : db::Value(0)}});
    // A row from the direct lookup wins; otherwise one item of the order in loading mode 'L' is
    // taken whose product's group names a product with this code as PRODUTO_SUBSTITUIDO, sorted by
    // EXPEDIDO and then item sequence.
    if (direto.rowCount() > 0) return direto.first("SEQUENCIAL_ITEM_PEDIDO");
    return conn.scalar(kLocalizaSimilares, {{"SEQUENCIAL_PEDIDO", sequencialPedido},
                                            {"CODIGO_PRODUTO", codigoProduto.trimmed()}});
}

ResultadoPasso verificaPesoMinimoItem(std::optional<Milesimos> minimo, Milesimos peso) {
    // A missing minimum, or one at or below the weight, passes, so equal weights are accepted;
    // minimum 20000 with weight 19500 is refused as "Peso(19.500) inferior ao Peso
    // Mínimo(20.000)…".
    if (!minimo || *minimo <= peso) return ResultadoPasso::continua();
    return ResultadoPasso::recusa(QStringLiteral("Peso(") + milesimosTexto(peso) +
                                      QStringLiteral(") inferior ao Peso Mínimo(") +
                                      milesimosTexto(*minimo) +
                                      QStringLiteral(") especificado no Pedido!"),
                                  25, true);
}

ResultadoSemEtiqueta RegistraSemEtiqueta(db::Connection& conn, OperadorEstacao& operador,
                                         const EntradaSemEtiqueta& entrada,
                                         const SeamsRegistro& seams) {
    ResultadoSemEtiqueta out;
    out.leitura.passo = verificaPesoMinimoItem(entrada.pesoMinimoItem, entrada.registro.peso);
    // Refused on the minimum: the product's limits are not checked at all.
    if (out.leitura.passo.recusou()) return out;
    EntradaRegistro e = entrada.registro;
    // Without a standard weight every weighing is above its limit (0).
    const ResultadoPasso limites = VerificaLimitesProduto(e.limiteProduto, e.peso, e.pesoBrutoLote);
    // A gross weight missing from the product replaces only a limits result that did not refuse,
    // so a limits refusal keeps its own message, and a zero weight is never refused for it.
    if (!limites.recusou() && e.pesoBrutoProduto <= 0 && e.peso > 0)
        out.leitura.passo = ResultadoPasso::recusa(
            QStringLiteral("Peso Bruto não informado no Cadastro de Produtos.\rVerifique Cadastro "
                           "de Produtos aba \"Geral\" - \"Expedição\", ou o Percentual de "
                           "Tolerância nos Parâmetros de Vendas, aba \"Expedição\""),
            19, true);
    else
        out.leitura.passo = limites;
    if (out.leitura.passo.recusou()) return out;
    // Neither the vehicle's capacity nor the item's production date applies here.
    e.validaCapacidadeCarga = false;
    e.dataProducao = QDate();
    // The simple path's result replaces the whole reading, including the step set above.
    out.leitura = RegistraLeituraSimples(conn, operador, e, seams);
    if (out.leitura.registro && out.leitura.registro->tipo == ResultadoRegistro::Tipo::Gravado) {
        const DecisaoRegistro& d = out.leitura.registro->decisao;
        // Only a saved registration is inspected; the logs are copied only when the item is to be
        // closed without keeping the box.
        out.encerraSemRegistrar = !d.aceita && d.encerra;
        if (out.encerraSemRegistrar) out.logs = d.logs;
    }
    return out;
}

bool EncerraItemSemCaixa(db::Connection& conn, const db::Value& sequencialItemPedido,
                         const std::vector<LogItemPedido>& logs) {
    db::Transaction t(conn);
    // FOR UPDATE locks the item row until the transaction ends, so stations closing the same item
    // at once do it one after the other.
    const db::Value expedido = conn.scalar(
        "SELECT /*PRG #7843*/ EXPEDIDO FROM QUIRA_VEN.ITEM_PEDIDO"
        " WHERE SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO FOR UPDATE",
        {{"SEQUENCIAL_ITEM_PEDIDO", sequencialItemPedido}});
    // A missing item or one whose EXPEDIDO is 1 returns false before any write or commit.
    if (expedido.isNullOrEmpty() || expedido.toDouble() == 1) return false;
    for (const LogItemPedido& log : logs)
        GravaLogItemPedido(conn, log.descricao, log.usuario, log.liberacao, sequencialItemPedido);
    // The logs are written before the closing, and the commit makes both visible together.
    EncerraItemPedido(conn, sequencialItemPedido);
    t.commit();
    return true;
}

}  // namespace estacao
