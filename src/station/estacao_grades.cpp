/*
 * Keeps the order, item and composition grids of the shipping station in step. Each grid's current
 * row is held in an index, with -1 for none, and every reopen or close bumps that grid's
 * generation counter. Moving to an order row runs Q_PedidosAfterScroll, which opens that order's
 * items. Moving to an item row runs Q_ItensAfterScroll, which opens or clears the item's
 * composition. Both end in mostraProdutoAtual, which puts the current product on the panel and,
 * through NumEdit3Exit, loads its details and weighing settings. Opening the items also refreshes
 * the manifest totals.
 */
#include "database/connection.h"
#include "database/routines/config_lookup.h"
#include "station/consultas_estacao.h"
#include "station/estacao_auxiliares.h"
#include "station/estacao_expedicao.h"
#include "station/regras_estacao.h"

namespace estacao {

// ---- Orders, items, components ------------------------------------------------------

void EstacaoExpedicao::movePedido(int linha) {
    // A closed query or a row outside the open result is ignored. Choosing the row that is already
    // current does nothing, so the dependent grids are not reopened.
    if (!Q_Pedidos.isOpen() || linha < 0 || linha >= Q_Pedidos.result().rowCount()) return;
    if (linha == linhaPedido_) return;
    linhaPedido_ = linha;
    Q_PedidosAfterScroll();
}

void EstacaoExpedicao::moveItem(int linha) {
    if (!Q_Itens.isOpen() || linha < 0 || linha >= Q_Itens.result().rowCount()) return;
    if (linha == linhaItem_) return;
    linhaItem_ = linha;
    Q_ItensAfterScroll();
}

void EstacaoExpedicao::moveComposicao(int linha) {
    if (!Q_Composicao.isOpen() || linha < 0 || linha >= Q_Composicao.result().rowCount()) return;
    // No after-scroll step runs here, so the product panel keeps what it showed until
    // mostraProdutoAtual is called again.
    linhaComposicao_ = linha;
}

void EstacaoExpedicao::Q_PedidosAfterScroll() {
    // 1. The order's category and the warehouse-file import.
    remessa_armazenagem = static_cast<int>(campoPedido("REMESSA_ARMAZENAGEM").toInt());
    // The warehouse-file panel shows only when the table uses storage remittances and this order
    // is not one. For example, parameter 1 with REMESSA_ARMAZENAGEM 0 shows it, and parameter 1
    // with REMESSA_ARMAZENAGEM 1 hides it.
    controles_["pnlArquivoArmazem"].visivel =
        contexto_.parametroMesa("UTILIZA_REMESSA_ARMAZENAGEM").toDouble() == 1 &&
        remessa_armazenagem == 0;

    // 2. The items, unless the category needs a company of the group as customer.
    if (Estorno) {
        AbreItensPedido();
    } else {
        db::Query categoria(sql::categoriaPedido());
        categoria.bind("SEQUENCIAL_CATEGORIA_PEDIDO", campoPedido("SEQUENCIAL_CATEGORIA_PEDIDO"))
            .bind("CGC", campoPedido("CGC").toString());
        const db::Result& c = categoria.open(conexao());
        // The order is blocked only when its category row exists, asks for entry checks and
        // reports EXISTE_EMPRESA 0. A missing category row lets the items open.
        if (c.rowCount() > 0 && c.value(0, "GERA_CONSISTENCIA_ENTRADA").toDouble() != 0 &&
            c.value(0, "EXISTE_EMPRESA").toInt() == 0) {
            operador_.error(
                QStringLiteral(
                    "A categoria do pedido está marcada para gerar as consistências de "
                    "entrada e não existe empresa \r\ncadastrada para o cliente do pedido. "
                    "\r\nO pedido ") +
                texto(campoPedido("NUMERO_PEDIDO")) + QStringLiteral(" não será expedido."));
            // The items are closed, the row is reset and the generation is bumped so the grid
            // shows empty, and both shipping-kind options are disabled. The return skips steps 3
            // to 5.
            Q_Itens.close();
            linhaItem_ = -1;
            ++geracaoItens_;
            controles_["rbEmbarqueLeitor"].habilitado = false;
            controles_["rbEmbarqueBalanca"].habilitado = false;
            return;
        }
        AbreItensPedido();
        controles_["rbEmbarqueLeitor"].habilitado = true;
        controles_["rbEmbarqueBalanca"].habilitado = true;
    }

    // 3. The product on the panel.
    mostraProdutoAtual();

    // 4. Buttons that need an open order.
    if (texto(campoPedido("SITUACAO")) != u"A") {
        for (const char* nome : {"AdrockGroupBox1", "cbLeituraDePallets", "B_Confirma",
                                 "EditCodBarra", "B_Encerra", "B_Manual"})
            controles_[nome].habilitado = false;
    } else {
        controles_["AdrockGroupBox1"].habilitado = true;
        controles_["cbLeituraDePallets"].habilitado = true;
        controles_["B_Confirma"].habilitado = modoLeitor();
        controles_["EditCodBarra"].habilitado = PermiteCodBarManual;
        controles_["B_Encerra"].habilitado = V_ENCERRAR_ITEM_EXPEDICAO != 0;
        // Manual shipping stays with the operator's right (PERMITE_EXPEDICAO_MANUAL).
        controles_["B_Manual"].habilitado =
            !temFuncionario_ ||
            funcionario_.value(QStringLiteral("PERMITE_EXPEDICAO_MANUAL")).toDouble() == 1;
    }

    // 5. Release to invoicing.
    habilitaLiberacaoFaturamento();
}

// Outside these conditions the button keeps its previous state. For example, ITENS_EXPEDIDO 1 with
// EXPEDIDO 0 enables it, and EXPEDIDO 1 disables it.
void EstacaoExpedicao::habilitaLiberacaoFaturamento() {
    // An order whose items are all shipped and that is not yet released.
    if (!Estorno && controles_.visivel("panel_liberarfaturamento"))
        controles_["b_liberar_faturamento"].habilitado =
            campoPedido("ITENS_EXPEDIDO").toDouble() != 0 &&
            campoPedido("EXPEDIDO").toDouble() == 0;
}

void EstacaoExpedicao::AbreItensPedido() {
    // During a batch of labels or a pallet reading the item grid is not reopened, so the row the
    // batch moves through stays where it is.
    if (LendoMultiplasEtiquetas || vLendoPalletTendal) return;
    Q_Itens.close();
    Q_Itens.bind("SEQUENCIAL_PEDIDO", campoPedido("SEQUENCIAL_PEDIDO"));
    const db::Value filtra =
        rotinas::BuscaConfiguracao(conexao(), QStringLiteral("FILTRA_TIPO_EMBARQUE_EXPEDICAO"));
    // Without the filter configuration, LOCAL follows the mode: 2 in scale mode, 1 in reader mode,
    // and null in reader mode with stock control version 2. With the filter set to 1, an existing
    // LOCAL binding is kept and only a missing one is bound to null.
    if (filtra.toDouble() != 1) {
        if (!modoLeitor())
            Q_Itens.bind("LOCAL", 2);
        else if (contexto_.versao_controle_estoque == 2)
            Q_Itens.bind("LOCAL", db::Value());
        else
            Q_Itens.bind("LOCAL", 1);
    } else if (!Q_Itens.params().find("local")) {
        Q_Itens.bind("LOCAL", db::Value());
    }
    Q_Itens.bind("CODIGO_EMPRESA", codigoEmpresa());
    reabreItens();
    AtualizaTotalizacao();
}

void EstacaoExpedicao::reabreItens(bool manterLinha) {
    // The current item's key is taken before the reopen, because the reopen replaces the rows it
    // is read from.
    const db::Value atual = manterLinha ? campoItem("SEQUENCIAL_ITEM_PEDIDO") : db::Value();
    // Nothing opens until an order key has been bound, as AbreItensPedido does.
    if (!Q_Itens.params().find("sequencial_pedido")) return;
    Q_Itens.open(conexao());
    ++geracaoItens_;
    const db::Result& r = Q_Itens.result();
    linhaItem_ = r.rowCount() > 0 ? 0 : -1;
    // The kept item is searched for by key. For example, item 57 now on row 3 puts the row at 3;
    // if 57 is gone, the row stays at 0.
    if (!atual.isNull())
        for (int i = 0; i < r.rowCount(); ++i)
            if (r.value(i, "SEQUENCIAL_ITEM_PEDIDO").toDouble() == atual.toDouble()) linhaItem_ = i;
    if (linhaItem_ >= 0) {
        Q_ItensAfterScroll();
    } else {
        // With no items Q_ItensAfterScroll does not run, so the controls it would set are reset
        // here.
        controles_["b_detalhe"].habilitado = false;
        controles_["GB_Composicao"].visivel = false;
        vComposicaoCapote = false;
    }
}

void EstacaoExpedicao::Q_ItensAfterScroll() {
    SelecionaItemPedido();
    controles_["b_detalhe"].habilitado = campoItem("TEM_ITEM_LOTE").toDouble() > 0;
    controles_["GB_Composicao"].visivel = campoItem("COMPOSICAO").toDouble() > 0;
    vComposicaoCapote = campoItem("CAPOTE").toDouble() > 0;
    if (LendoMultiplasEtiquetas || vLendoPalletTendal) {
        // A batch moves the item grid box by box: the composition grid keeps its rows.
    } else if (controles_.visivel("GB_Composicao") || vComposicaoCapote) {
        abreComposicao();
    } else {
        // The composition is closed with its row and generation reset, so its grid shows empty.
        Q_Composicao.close();
        linhaComposicao_ = -1;
        ++geracaoComposicao_;
    }
    mostraProdutoAtual();
}

void EstacaoExpedicao::abreComposicao() {
    Q_Composicao.bind("SEQUENCIAL_ITEM_PEDIDO", campoItem("SEQUENCIAL_ITEM_PEDIDO"))
        .bind("CODIGO_EMPRESA", codigoEmpresa());
    const db::Result& r = Q_Composicao.open(conexao());
    ++geracaoComposicao_;
    linhaComposicao_ = r.rowCount() > 0 ? 0 : -1;
    // While a composition code is being looked for, the first row with a matching product is
    // chosen. If that row is already shipped, or nothing matches, the row ends at 0.
    if (!CodigoComposicao.isEmpty() && r.rowCount() > 0) {
        if (!modoLeitor()) controles_.focaliza("DBGrid3");
        for (int i = 0; i < r.rowCount(); ++i) {
            if (mesmoCodigo(r.value(i, "CODIGO_PRODUTO").toString(), CodigoComposicao)) {
                linhaComposicao_ = i;
                break;
            }
        }
        if (r.value(linhaComposicao_, "EXPEDIDO").toDouble() == 1) linhaComposicao_ = 0;
    }
}

void EstacaoExpedicao::mostraProdutoAtual() {
    // The product comes from the composition row when the composition grid or a capote item is
    // active, and otherwise from the item row. With no current row in the chosen grid nothing is
    // shown and NumEdit3Exit is skipped.
    if (controles_.visivel("GB_Composicao") || vComposicaoCapote) {
        if (linhaComposicao_ < 0) return;
        mostraProduto(texto(campoComposicao("CODIGO_PRODUTO")),
                      campoComposicao("DESCRICAO_PRODUTO").toString());
    } else {
        if (linhaItem_ < 0) return;
        mostraProduto(texto(campoItem("CODIGO_PRODUTO")),
                      campoItem("DESCRICAO_PRODUTO").toString());
    }
    NumEdit3Exit();
}

void EstacaoExpedicao::mostraProduto(const QString& codigo, const QString& descricao) {
    codigoProdutoMostrado_ = codigo;
    descricaoProdutoMostrado_ = descricao;
    controles_["Label18"].titulo = descricao;
    controles_["NumEdit3"].texto = codigo;
}

void EstacaoExpedicao::SelecionaItemPedido() {
    // In reader mode, except with stock control version 2, the item grid never changes the shown
    // product. Otherwise it does so when the item grid has focus or no product details are loaded.
    // Q_ItensAfterScroll calls mostraProdutoAtual right after this, which replaces the product
    // with the composition row's when that grid is active.
    if (modoLeitor() && contexto_.versao_controle_estoque != 2) return;
    const bool semDetalhes =
        !Q_DetalhesProduto.isOpen() || Q_DetalhesProduto.result().rowCount() == 0;
    if (!gradeItensComFoco_ && !semDetalhes) return;
    if (linhaItem_ < 0) return;
    mostraProduto(texto(campoItem("CODIGO_PRODUTO")), campoItem("DESCRICAO_PRODUTO").toString());
    NumEdit3Exit();
}

void EstacaoExpedicao::NumEdit3Exit() {
    if (codigoProdutoMostrado_.isEmpty()) return;
    // The details are reloaded only when they belong to another product, so showing the same code
    // again runs no query.
    if (texto(detalheProduto("CODIGO_PRODUTO")) != codigoProdutoMostrado_) {
        Q_DetalhesProduto.bind("CODIGO_PRODUTO", codigoProdutoMostrado_);
        Q_DetalhesProduto.open(conexao());
    }
    DefineConfirmaPesoExpedicao(codigoProdutoMostrado_);
    ConfiguraImpressaoAutomatica();
    double codigo = 0;
    // A code that does not parse as a number stops here. The weighing side is not told, and
    // old_produto keeps the last numeric code.
    if (!db::parseDouble(codigoProdutoMostrado_, codigo)) return;
    produtoPesagemMudou(codigo);
    old_produto = codigo;
}

bool EstacaoExpedicao::produtoMostradoCarcaca() const {
    // DefineConfirmaPesoExpedicao uses this test on the details loaded for the shown product.
    return texto(detalheProduto("TIPO_CLASSIFICACAO")) == u"CCO";
}

void EstacaoExpedicao::AtualizaTotalizacao() {
    Q_Totalizacao_Romaneio
        .bind("IMPRIME_PESO_BRUTO_ROMANEIO", contexto_.parametroMesa("IMPRIME_PESO_BRUTO_ROMANEIO"))
        .bind("SEQUENCIAL_ROMANEIO", contexto_.sequencialRomaneio);
    // The vehicle's load with the totals, in the same round trip, when it is shown.
    if (contexto_.utilizaValidacaoCapacidadeCarga && Q_DadosVeiculo.isOpen()) {
        std::vector<db::Result> r =
            conexao().execBatch({Q_Totalizacao_Romaneio.statement(), Q_DadosVeiculo.statement()});
        Q_Totalizacao_Romaneio.adopt(std::move(r.at(0)));
        Q_DadosVeiculo.adopt(std::move(r.at(1)));
    } else {
        Q_Totalizacao_Romaneio.open(conexao());
    }
    ++geracaoTotais_;
}

}  // namespace estacao
