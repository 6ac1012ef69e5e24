/*
 * Registers a box read for a composition item, where the item's product is made of component
 * products. The weight and vehicle checks come first. Then CarregaDadosComposicao loads the item's
 * composition flags and the component grid, and ValidaComposicaoItem, or the operator's answer for
 * an overweight box, yields a DecisaoRegistro. RegistraCaixa receives that decision as a fixed
 * `decide`, plus a `confirmaSobTrava` that reloads the components under the item's lock and checks
 * them and the closing again. DadosComposicao sums and searches the loaded components.
 */
#include "station/registro_composicao.h"

#include "database/connection.h"
#include "station/consultas_estacao.h"
#include "station/operador_estacao.h"

namespace estacao {

namespace {

// The item and the registration product's relation to it, joined with the composition
// grid's own statement so that the registration counts components as the grid shows
// them.
QString sqlDadosComposicao() {
    // The grid statement becomes the GRADE CTE. V yields at most one row for the item. The LEFT
    // JOIN ON TRUE repeats V on every grid row, and still gives one row with null grid columns
    // when the grid is empty. VALIDA_COMPOSICAO looks only at the company's warehouses. There the
    // registered product must be a child of the item's product, be replaced by a child through its
    // product group, or be a child of a child. EXISTE_COMPO makes the same test without the
    // company filter, and only for shipping mode 'L'.
    QStringList grade = sql::composicao();
    return QStringLiteral(R"SQL(
WITH /*PRG #7843*/ GRADE AS (
%1
), FILHO AS (
SELECT P.SEQUENCIAL_PRODUTO FROM QUIRA_VEN.PRODUTO P WHERE P.CODIGO_PRODUTO = :CODIGO_PRODUTO
), V AS (
SELECT IT.EXPEDIDO AS ITEM_EXPEDIDO, IT.DATA_VALIDADE AS ITEM_DATA_VALIDADE,
       PR.CODIGO_PRODUTO AS CODIGO_PRODUTO_ITEM,
       COALESCE(PR.ROMANEIO_COMPOSICAO, 0) AS ROMANEIO_COMPOSICAO_ITEM,
       EXISTS (SELECT 1
                 FROM QUIRA_VEN.COMPOSICAO C
                 JOIN QUIRA_MAT.ALMOXARIFADO A ON A.CODIGO_ALMOXARIFADO = C.CODIGO_ALMOXARIFADO
                WHERE C.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO
                  AND A.CODIGO_EMPRESA = :CODIGO_EMPRESA
                  AND (C.SEQUENCIAL_PRODUTO_FILHO IN (SELECT F.SEQUENCIAL_PRODUTO FROM FILHO F)
                       OR EXISTS (SELECT 1 FROM QUIRA_VEN.GRUPO_PRODUTO GP
                                   WHERE GP.SEQUENCIAL_PRODUTO = C.SEQUENCIAL_PRODUTO_FILHO
                                     AND GP.PRODUTO_SUBSTITUIDO IN (SELECT F.SEQUENCIAL_PRODUTO FROM FILHO F))
                       OR EXISTS (SELECT 1 FROM QUIRA_VEN.COMPOSICAO C2
                                   WHERE C2.SEQUENCIAL_PRODUTO = C.SEQUENCIAL_PRODUTO_FILHO
                                     AND C2.SEQUENCIAL_PRODUTO_FILHO IN (SELECT F.SEQUENCIAL_PRODUTO FROM FILHO F))))
           AS VALIDA_COMPOSICAO,
       IT.MODO_EMBARQUE = 'L' AND EXISTS (
               SELECT 1 FROM QUIRA_VEN.COMPOSICAO C
                WHERE C.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO
                  AND (C.SEQUENCIAL_PRODUTO_FILHO IN (SELECT F.SEQUENCIAL_PRODUTO FROM FILHO F)
                       OR EXISTS (SELECT 1 FROM QUIRA_VEN.GRUPO_PRODUTO GP
                                   WHERE GP.SEQUENCIAL_PRODUTO = C.SEQUENCIAL_PRODUTO_FILHO
                                     AND GP.PRODUTO_SUBSTITUIDO IN (SELECT F.SEQUENCIAL_PRODUTO FROM FILHO F))
                       OR EXISTS (SELECT 1 FROM QUIRA_VEN.COMPOSICAO C2
                                   WHERE C2.SEQUENCIAL_PRODUTO = C.SEQUENCIAL_PRODUTO_FILHO
                                     AND C2.SEQUENCIAL_PRODUTO_FILHO IN (SELECT F.SEQUENCIAL_PRODUTO FROM FILHO F))))
           AS EXISTE_COMPO
  FROM QUIRA_VEN.ITEM_PEDIDO IT
  JOIN QUIRA_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO
 WHERE IT.SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO
)
SELECT V.*, G.CODIGO_PRODUTO, G.QUANTIDADE_PEDIDO, G.QUANTIDADE_EXPEDIDO, G.EXPEDIDO
  FROM V
  LEFT JOIN GRADE G ON TRUE
 ORDER BY G.CODIGO_PRODUTO
)SQL")
        .arg(grade.join(u'\n'));
}

}  // namespace

// The components' ordered quantities added up.
Milesimos DadosComposicao::pedidoTotal() const {
    Milesimos t = 0;
    for (const Componente& c : componentes) t += c.pedido;
    return t;
}

// The components' shipped quantities added up.
Milesimos DadosComposicao::expedidoTotal() const {
    Milesimos t = 0;
    for (const Componente& c : componentes) t += c.expedido;
    return t;
}

// The first component with that code, or nullptr. The pointer points into `componentes` and stays
// valid only while that vector is unchanged.
const DadosComposicao::Componente* DadosComposicao::componente(const QString& codigo) const {
    for (const Componente& c : componentes)
        if (c.codigoProduto == codigo) return &c;
    return nullptr;
}

DadosComposicao CarregaDadosComposicao(db::Connection& conn, const db::Value& item,
                                       const QString& codigoProdutoRegistro,
                                       const db::Value& codigoEmpresa) {
    const db::Result r =
        conn.exec(sqlDadosComposicao().toStdString(), {{"SEQUENCIAL_ITEM_PEDIDO", item},
                                                       {"CODIGO_EMPRESA", codigoEmpresa},
                                                       {"CODIGO_PRODUTO", codigoProdutoRegistro}});
    DadosComposicao d;
    // No row means the item does not exist; `encontrado` stays false and every figure keeps its
    // default.
    if (r.isEmpty()) return d;
    d.encontrado = true;
    d.itemExpedido = r.first("ITEM_EXPEDIDO").toInt() != 0;
    d.dataValidade = r.first("ITEM_DATA_VALIDADE").toDate();
    d.codigoProdutoItem = r.first("CODIGO_PRODUTO_ITEM").toString();
    d.romaneioComposicao = r.first("ROMANEIO_COMPOSICAO_ITEM").toInt() != 0;
    d.validaComposicao = r.first("VALIDA_COMPOSICAO").toBool();
    d.existeCompo = r.first("EXISTE_COMPO").toBool();
    // The row of an empty grid has a null CODIGO_PRODUTO and yields no component.
    for (int i = 0; i < r.rowCount(); ++i) {
        if (r.value(i, "CODIGO_PRODUTO").isNull()) continue;
        d.componentes.push_back(
            {r.value(i, "CODIGO_PRODUTO").toString(), milesimosDe(r.value(i, "QUANTIDADE_PEDIDO")),
             milesimosDe(r.value(i, "QUANTIDADE_EXPEDIDO")), r.value(i, "EXPEDIDO").toInt() != 0});
    }
    return d;
}

ValidacaoComposicao ValidaComposicaoItem(const DadosComposicao& d, const QString& produto,
                                         const QString& empresa, bool importando,
                                         const QDate& dataProducao) {
    ValidacaoComposicao v;
    // The checks run in this order and the first refusal wins. The item's own product passes the
    // first check even outside the company's compositions, but EXISTE_COMPO is still required of
    // it.
    if (!d.validaComposicao && produto != d.codigoProdutoItem) {
        v.passo = ResultadoPasso::recusa(
            QStringLiteral("O produto ") + produto +
                QStringLiteral(" não está cadastrado como composição do produto ") +
                d.codigoProdutoItem + QStringLiteral(" em almoxarifados da empresa ") + empresa +
                QStringLiteral(" !"),
            19, true);
        return v;
    }
    if (!d.existeCompo) {
        v.passo = ResultadoPasso::recusa(
            QStringLiteral("Este produto não é uma composição do produto selecionado !"), 18);
        return v;
    }
    if (d.itemExpedido && !importando) {
        v.passo = ResultadoPasso::recusa(QString::fromUtf8(kItemAtingido), 20);
        return v;
    }
    const DadosComposicao::Componente* c = d.componente(produto);
    // A component not in the grid passes this check. Importing waives an excess (ordered 10·kMil,
    // shipped 12·kMil) but not a component marked complete.
    if (c && ((c->expedido > c->pedido && !importando) || c->completo)) {
        v.passo = ResultadoPasso::recusa(
            QStringLiteral("A quantidade total desta composiçao de produto já foi atingida !"), 18);
        return v;
    }
    v.passo = VerificaDataProducao(d.dataValidade, dataProducao);
    if (v.passo.recusou()) return v;
    std::vector<FigurasComponente> figuras;
    for (const DadosComposicao::Componente& k : d.componentes)
        figuras.push_back({k.pedido, k.expedido});
    // The closing is judged over all components, not just the one read.
    v.encerra = encerraComposicao(figuras, d.romaneioComposicao);
    return v;
}

ResultadoLeituraRegistro RegistraLeituraComposicao(db::Connection& conn, OperadorEstacao& operador,
                                                   const EntradaRegistro& e,
                                                   const SeamsRegistro& seams) {
    ResultadoLeituraRegistro out;
    if (e.validaCapacidadeCarga) {
        const ResultadoCapacidade c = VerificaCapacidadeVeiculo(e.capacidade, e.peso);
        out.passo = c.passo;
        if (out.passo.recusou()) return out;
        // The operator is asked first; liberacaoCargaMaxima runs only after the answer
        // LiberarCarga, and its absence refuses silently.
        if (c.perguntaLiberacao &&
            (operador.OpcaoCargaMaxima() != RespostaCargaMaxima::LiberarCarga ||
             !seams.liberacaoCargaMaxima || !seams.liberacaoCargaMaxima())) {
            out.passo = ResultadoPasso::recusaSilenciosa();
            return out;
        }
    }
    // Pieces round to the nearest whole number, with a minimum of 1: 2.5·kMil gives 3, 1.4·kMil
    // gives 1, 0.4·kMil gives 1.
    const std::int64_t pecas = e.pecas < kMil ? 1 : (e.pecas + kMil / 2) / kMil;
    const LimitesPeso limites = calculaLimitesPeso(e.pesoBrutoProduto, pecas, e.parametrosPeso);
    out.passo = VerificaLimitesProduto(e.limiteProduto, e.peso, e.pesoBrutoLote);
    if (out.passo.recusou()) return out;
    out.passo = VerificaPesoInvalido(limites, e.peso, e.permiteExpedirSobra);
    if (out.passo.recusou()) return out;

    // The registration's product, when given, takes the place of the box's own product.
    const QString produto =
        e.codigoProdutoRegistro.isEmpty() ? e.codigoProdutoCaixa : e.codigoProdutoRegistro;
    const QString empresa = e.codigoEmpresa.toString();
    const QString& pedido = e.figuras.numeroPedido;
    const db::Value item = e.registro.sequencialItemPedido;
    const DadosComposicao dados = CarregaDadosComposicao(conn, item, produto, e.codigoEmpresa);
    const bool acima = acimaDoMaximo(limites, e.peso);

    DecisaoRegistro decisao;
    bool foraDaFaixaAceita = false;
    // An overweight box checks that the item is not already shipped before it validates the
    // composition and asks the operator.
    if (acima) {
        if (dados.itemExpedido && !e.importando) {
            out.passo = ResultadoPasso::recusa(QString::fromUtf8(kItemAtingido), 20);
            return out;
        }
        out.passo =
            ValidaComposicaoItem(dados, produto, empresa, e.importando, e.dataProducao).passo;
        if (out.passo.recusou()) return out;
        switch (operador.OpcaoPeso(e.exibeOpcaoNaoAceitaEncerra)) {
            case RespostaPeso::NaoAceitaContinua:
                out.passo = ResultadoPasso::recusaSilenciosa();
                return out;
            case RespostaPeso::NaoAceitaEncerra:
                decisao = {
                    false, true, {{logEncerramento(dados.codigoProdutoItem, pedido), e.usuario}}};
                break;
            case RespostaPeso::AceitaContinua:
                foraDaFaixaAceita = true;
                // The item closes when at most one kMil is still missing over all components,
                // counted before this box: ordered 10·kMil with 9·kMil shipped gives 10 ≤ 10, so
                // it closes.
                decisao = {
                    true,
                    dados.pedidoTotal() <= dados.expedidoTotal() + kMil,
                    {{logPesoForaDaFaixa(e.codigoProdutoCaixa, pedido, limites.padrao, e.peso),
                      e.usuario}}};
                break;
        }
    } else {
        const ValidacaoComposicao v =
            ValidaComposicaoItem(dados, produto, empresa, e.importando, e.dataProducao);
        out.passo = v.passo;
        if (out.passo.recusou()) return out;
        decisao = {true, v.encerra, {}};
    }
    // The substitution log is added to whichever decision was made, even one that registers no
    // box.
    if (e.substituido)
        decisao.logs.push_back(
            {logTrocaProduto(dados.codigoProdutoItem, produto, pedido), e.usuario});

    PedidoRegistro p = e.registro;
    p.importado = e.importando;
    // The decision ignores the locked item figures, so it never ends in DecisaoMudou; the fresh
    // checks are done in confirmaSobTrava instead.
    p.decide = [decisao](const FigurasItem&) { return std::optional<DecisaoRegistro>(decisao); };
    // The components' figures afresh, after the item's lock: the checks and the closing
    // are decided again on them.
    p.confirmaSobTrava = [&e, produto, empresa, item, acima, foraDaFaixaAceita](
                             db::Connection& c, DecisaoRegistro& d) {
        const DadosComposicao sob = CarregaDadosComposicao(c, item, produto, e.codigoEmpresa);
        // Only the shipped item is checked again for an overweight box. Only an accepted
        // overweight box has its closing worked out again; NaoAceitaEncerra keeps closing.
        if (acima) {
            if (sob.itemExpedido && !e.importando)
                return ResultadoPasso::recusa(QString::fromUtf8(kItemAtingido), 20);
            if (foraDaFaixaAceita) d.encerra = sob.pedidoTotal() <= sob.expedidoTotal() + kMil;
            return ResultadoPasso::continua();
        }
        const ValidacaoComposicao v =
            ValidaComposicaoItem(sob, produto, empresa, e.importando, e.dataProducao);
        // A refusal leaves the decision untouched and is returned, so nothing is written.
        if (!v.passo.recusou()) d.encerra = v.encerra;
        return v.passo;
    };
    ResultadoLeituraRegistro r = concluiRegistro(RegistraCaixa(conn, p), seams, false);
    return r;
}

}  // namespace estacao
