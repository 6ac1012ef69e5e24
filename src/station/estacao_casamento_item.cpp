/*
 * Matches a read box to an item of the current order and, for composition or capote items, to a
 * row of the composition grid. SetaItemPedido moves the items grid to the box's product unless the
 * current item already takes the box. It fills Q_DetalhesProduto either from a batched round trip
 * or from a fresh open. casaItemPedido, localizaComposicaoDaCaixa and verificaProdutoNoPedido are
 * reading steps returning ResultadoPasso; casaItemPedido stores leitura_.casamento, which the
 * other two read, so it has to run before them. The composition lookups turn the in-memory
 * Q_Composicao rows into product codes and pick a row through localizaComposicaoSimilar, writing
 * linhaComposicao_.
 */
#include "app/interaction.h"
#include "database/connection.h"
#include "station/casamento_item.h"
#include "station/consultas_estacao.h"
#include "station/dados_casamento_item.h"
#include "station/estacao_auxiliares.h"
#include "station/estacao_expedicao.h"
#include "station/regras_estacao.h"

namespace estacao {

// Linear scan of the open Q_Itens result for the first row whose CODIGO_PRODUTO matches under
// mesmoCodigo; -1 when the query is closed or no row matches, which SetaItemPedido takes as a box
// outside the order.
int EstacaoExpedicao::localizaItemProduto(const QString& codigoProduto) const {
    if (!Q_Itens.isOpen()) return -1;
    const db::Result& r = Q_Itens.result();
    for (int i = 0; i < r.rowCount(); ++i)
        if (mesmoCodigo(r.value(i, "CODIGO_PRODUTO").toString(), codigoProduto)) return i;
    return -1;
}

// ---- SetaItemPedido ---------------------------------------------------------------------

void EstacaoExpedicao::SetaItemPedido(const QString& codBarra) {
    CodBarra = codBarra;
    // LocalizaCodigoBarras binds CodBarra.trimmed(), so CodBarra must be stored before this call;
    // the unique_ptr keeps the query and its result alive through the delegated call.
    const std::unique_ptr<db::Query> lote = LocalizaCodigoBarras();
    SetaItemPedido(codBarra, lote->result());
}

void EstacaoExpedicao::SetaItemPedido(const QString& codBarra, const db::Result& l) {
    CodBarra = codBarra;
    // An unknown box, or a lot whose row 0 has EXPEDIDO equal to 1, leaves the grid and the
    // details untouched.
    if (l.rowCount() == 0 || l.value(0, "EXPEDIDO").toDouble() == 1) return;
    const QString produtoCaixa = texto(l.value(0, "CODIGO_PRODUTO"));
    const db::Value sequencialCaixa = l.value(0, "SEQUENCIAL_PRODUTO");

    const db::Value itemAtual = campoItem("SEQUENCIAL_ITEM_PEDIDO");
    // The product's details come in the same round trip as the tests of the current
    // item; they are kept only when the grid moves to the box's item.
    db::Statement detalhes = Q_DetalhesProduto.statement();
    detalhes.params.set("CODIGO_PRODUTO", produtoCaixa);
    std::optional<db::Result> detalhesLidos;
    // With no current item no tests run, and the details are opened on their own further down.
    if (!itemAtual.isNull()) {
        // The current item takes the box as one of its components, or its product has
        // substitutes, or a component of it takes the box.
        const db::Params chaves{{"SEQUENCIAL_ITEM_PEDIDO", itemAtual},
                                {"SEQUENCIAL_PRODUTO", sequencialCaixa}};
        // Results come back in statement order: [0] is the composition test, [1] the substitute
        // test and [2] the product details.
        std::vector<db::Result> testes =
            conexao().execBatch({{sql::itemComposicaoCaixa().join('\n').toStdString(), chaves},
                                 {sql::itemSubstitutoCaixa().join('\n').toStdString(), chaves},
                                 detalhes});
        // A row in either test means the current item already accepts the box, so the grid stays
        // put and the details just read are dropped.
        if (testes[0].rowCount() > 0 || testes[1].rowCount() > 0) return;
        // The box is of the current item's own product, so there is nothing to move.
        if (mesmoCodigo(produtoCaixa, texto(campoItem("CODIGO_PRODUTO")))) return;
        detalhesLidos = std::move(testes[2]);
    }

    const int linha = localizaItemProduto(produtoCaixa);
    // A product absent from Q_Itens gets a message detail with zero figures and a refusal naming
    // the product and its description.
    if (linha < 0) {
        DefineDetalheMensagem(codBarra.trimmed(), QStringLiteral("0"), 0, 0, 0, 0);
        recusa(QStringLiteral("O produto ") + produtoCaixa + QStringLiteral(" - ") +
                   l.value(0, "DESCRICAO").toString() +
                   QStringLiteral(" não Pertence a este Pedido"),
               19, true);
    }

    // The parameter is bound in both branches, so the query's state matches the box's product
    // whether the batch result is adopted or the query is opened here.
    Q_DetalhesProduto.bind("CODIGO_PRODUTO", produtoCaixa);
    if (detalhesLidos) {
        Q_DetalhesProduto.adopt(std::move(*detalhesLidos));
    } else {
        Q_DetalhesProduto.open(conexao());
    }
    controles_.focaliza("DBGrid1");
    // Q_ItensAfterScroll runs only on a real row change, so its refreshes are not repeated when
    // the box is already on the current row.
    if (linha != linhaItem_) {
        linhaItem_ = linha;
        Q_ItensAfterScroll();
    }
    // Read after the possible move, so the panel shows the item the grid now points at.
    mostraProduto(texto(campoItem("CODIGO_PRODUTO")), campoItem("DESCRICAO_PRODUTO").toString());
    NumEdit3Exit();
}

// ---- Item matching --------------------------------------------------------------------
//
// One statement per box (carregaDadosCasamentoItem): the order's items of the box's
// product or of a product it substitutes, with their figures read fresh, and the box's
// relation to the current composition's components. The composition grid is in memory:
// a component's ordered quantity is the grid's, the one formula the station has for it.

ResultadoPasso EstacaoExpedicao::casaItemPedido() {
    // Composition mode covers a visible composition group box or the capote flag; only then is the
    // current item passed to the loader, so component relations are loaded for it.
    const bool porComposicao = controles_.visivel("GB_Composicao") || vComposicaoCapote;
    const db::Value itemAtual = campoItem("SEQUENCIAL_ITEM_PEDIDO");
    leitura_.casamento = carregaDadosCasamentoItem(
        conexao(), {campoPedido("SEQUENCIAL_PEDIDO"), porComposicao ? itemAtual : db::Value(),
                    leitura_.sequencialProduto, codigoEmpresa()});

    // The item stays the current one; quantities and the registered product come from the grid
    // only when a component row matches, otherwise they keep their earlier values.
    if (porComposicao) {
        // The current item takes the box through the component it counts for.
        leitura_.sequencialItemPedido = itemAtual;
        const int linha = linhaComponenteDaCaixa(leitura_.casamento.componentes);
        if (linha >= 0) {
            const LinhaComposicao componente = linhaComposicaoGrade(linha);
            leitura_.quantidadesItem = quantidadesComponente(itemAtual, componente);
            leitura_.codigoProdutoRegistro = componente.codigoProduto;
        }
        return ResultadoPasso::continua();
    }

    // With no chosen item, leitura_ is left as it was and verificaProdutoNoPedido decides whether
    // the box may go on.
    const EscolhaItem escolha = escolheItem(leitura_.casamento.itens, itemAtual);
    if (!escolha.item) return ResultadoPasso::continua();
    const QuantidadesItem& item = *escolha.item;
    leitura_.sequencialItemPedido = item.sequencialItemPedido;
    leitura_.quantidadesItem = item;
    // A box shipped for an item of a product it substitutes registers its own product.
    if (!mesmoCodigo(item.codigoProduto, leitura_.codigoProduto))
        leitura_.codigoProdutoRegistro = leitura_.codigoProduto;
    // With stored figures, the message detail shows maximum, minimum, weighed and ordered through
    // emUnidades, and the flag lets verificaProdutoNoPedido skip its product check.
    if (escolha.detalhesArmazenados) {
        DefineDetalheMensagem(CodBarra, QStringLiteral("0.00"), emUnidades(item.maxima),
                              emUnidades(item.minima), emUnidades(item.pesado),
                              emUnidades(item.pedido));
        leitura_.detalhesItemArmazenados = true;
    }
    return ResultadoPasso::continua();
}

// A match moves linhaComposicao_; a -1 keeps the row already selected.
ResultadoPasso EstacaoExpedicao::localizaComposicaoDaCaixa() {
    if (!controles_.visivel("GB_Composicao") && !vComposicaoCapote)
        return ResultadoPasso::continua();
    const int linha = linhaComponenteDaCaixa(leitura_.casamento.componentes);
    if (linha >= 0) linhaComposicao_ = linha;
    return ResultadoPasso::continua();
}

ResultadoPasso EstacaoExpedicao::verificaProdutoNoPedido() {
    // Composition and capote items take the box through their components instead.
    if (controles_.visivel("GB_Composicao") || vComposicaoCapote) return ResultadoPasso::continua();
    // Passes when casaItemPedido stored the item's figures or any loaded item is of the box's
    // product.
    if (leitura_.detalhesItemArmazenados || existeItemDoProduto(leitura_.casamento.itens))
        return ResultadoPasso::continua();
    // The operator declining the swap ends the reading with a silent refusal.
    if (!operador_.MensagemTroca()) return ResultadoPasso::recusaSilenciosa();

    // The item whose substitutes are offered, and that a confirmed substitute counts for.
    const db::Value itemAtual = campoItem("SEQUENCIAL_ITEM_PEDIDO");
    if (LendoMultiplasEtiquetas || vLendoPalletTendal) {
        // No dialog inside a batch: the box goes on with the current item.
        if (leitura_.sequencialItemPedido.isNull()) leitura_.sequencialItemPedido = itemAtual;
        return ResultadoPasso::continua();
    }
    // Without a current item there are no substitutes to offer.
    if (itemAtual.isNull()) return ResultadoPasso::recusaSilenciosa();
    const std::optional<QString> escolhido =
        operador_.EscolheSubstituto(carregaSubstitutosDoItem(conexao(), itemAtual));
    if (!escolhido) return ResultadoPasso::recusaSilenciosa();
    // The chosen substitute has to be the box's own product; anything else shows the difference
    // message and refuses.
    if (!mesmoCodigo(*escolhido, leitura_.codigoProduto)) {
        operador_.MensagemDiferenca();
        return ResultadoPasso::recusaSilenciosa();
    }
    leitura_.codigoProdutoRegistro = leitura_.codigoProduto;
    leitura_.substituido = true;
    leitura_.sequencialItemPedido = itemAtual;
    // The figures are those of the current Q_Itens row, so later steps count the substitute box
    // against that item.
    QuantidadesItem q;
    q.sequencialItemPedido = itemAtual;
    q.codigoProduto = texto(campoItem("CODIGO_PRODUTO"));
    q.pedido = milesimosDe(campoItem("QUANTIDADE_PEDIDO"));
    q.minima = milesimosDe(campoItem("QUANTIDADE_MINIMA"));
    q.maxima = milesimosDe(campoItem("QUANTIDADE_MAXIMA"));
    q.pesado = milesimosDe(campoItem("PESADO"));
    q.restante = milesimosDe(campoItem("RESTANTE"));
    q.pesoTotal = milesimosDe(campoItem("PESO_TOTAL"));
    leitura_.quantidadesItem = q;
    return ResultadoPasso::continua();
}

// ---- Composition lookups ----------------------------------------------------------------

LinhaComposicao EstacaoExpedicao::linhaComposicaoGrade(int linha) const {
    LinhaComposicao c;
    // A closed grid or an out-of-range row, such as -1 from linhaComponenteDaCaixa, gives a
    // default LinhaComposicao.
    if (!Q_Composicao.isOpen() || linha < 0 || linha >= Q_Composicao.result().rowCount()) return c;
    const db::Result& r = Q_Composicao.result();
    c.codigoProduto = texto(r.value(linha, "CODIGO_PRODUTO"));
    c.quantidadePedido = milesimosDe(r.value(linha, "QUANTIDADE_PEDIDO"));
    c.quantidadeExpedido = milesimosDe(r.value(linha, "QUANTIDADE_EXPEDIDO"));
    c.pesoTotal = milesimosDe(r.value(linha, "TOTAL_PESO"));
    return c;
}

// Codes are collected in grid row order, so the index localizaComposicaoSimilar returns is a
// Q_Composicao row.
int EstacaoExpedicao::linhaComponenteDaCaixa(
    const std::vector<ComponenteCasamento>& relacoes) const {
    if (!Q_Composicao.isOpen()) return -1;
    QStringList codigos;
    const db::Result& r = Q_Composicao.result();
    for (int i = 0; i < r.rowCount(); ++i) codigos << texto(r.value(i, "CODIGO_PRODUTO"));
    return estacao::localizaComposicaoSimilar(relacoes, codigos);
}

// Loads its own relations for the given product and item, and runs only when the composition group
// box is visible, not for the capote flag alone.
void EstacaoExpedicao::localizaComposicaoSimilar(const db::Value& sequencialProduto,
                                                 const db::Value& item) {
    if (!controles_.visivel("GB_Composicao")) return;
    const DadosCasamentoItem dados = carregaDadosCasamentoItem(
        conexao(), {campoPedido("SEQUENCIAL_PEDIDO"), item, sequencialProduto, codigoEmpresa()});
    const int linha = linhaComponenteDaCaixa(dados.componentes);
    if (linha >= 0) linhaComposicao_ = linha;
}

// The capote component tied to the box number and current item is matched as a single Componente
// relation; an empty code or a closed grid keeps the current row.
void EstacaoExpedicao::LocalizaCapoteDaCaixa(const QString& numeroCaixa) {
    const QString componente =
        carregaCapoteDaCaixa(conexao(), campoItem("SEQUENCIAL_ITEM_PEDIDO"), numeroCaixa);
    if (componente.isEmpty() || !Q_Composicao.isOpen()) return;
    const int linha = linhaComponenteDaCaixa({{RelacaoComponente::Componente, componente}});
    if (linha >= 0) linhaComposicao_ = linha;
}

// Only in composition mode, and only for a label of at least 16 characters whose character at
// index 15 is a digit, is that digit used as a piece type; otherwise, or when no component is
// found, the item's own product code comes back.
QString EstacaoExpedicao::GerarQuarteioExpedicaoObterProdutoPedido(
    const QString& etiqueta, const QString& codigoProdutoItem) {
    if (!controles_.visivel("GB_Composicao") || etiqueta.size() < 16 || !etiqueta[15].isDigit())
        return codigoProdutoItem;
    int tipoPeca = etiqueta[15].digitValue();
    // Piece type 4 is looked up as piece type 1.
    if (tipoPeca == 4) tipoPeca = 1;
    const QString componente =
        carregaComponentePorTipoPeca(conexao(), codigoProdutoItem, tipoPeca, codigoEmpresa());
    return componente.isEmpty() ? codigoProdutoItem : componente;
}

}  // namespace estacao
