#include "app/interaction.h"
#include "database/connection.h"
#include "station/consultas_estacao.h"
#include "station/estacao_auxiliares.h"
#include "station/estacao_expedicao.h"
#include "station/regras_estacao.h"

namespace estacao {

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
    const std::unique_ptr<db::Query> lote = LocalizaCodigoBarras();
    const db::Result& l = lote->result();
    if (l.rowCount() == 0 || l.value(0, "EXPEDIDO").toDouble() == 1) return;
    const QString produtoCaixa = texto(l.value(0, "CODIGO_PRODUTO"));
    const db::Value sequencialCaixa = l.value(0, "SEQUENCIAL_PRODUTO");

    const db::Value itemAtual = campoItem("SEQUENCIAL_ITEM_PEDIDO");
    if (!itemAtual.isNull()) {
        // The current item takes the box as one of its components.
        db::Query composicao(sql::itemComposicaoCaixa());
        composicao.bind("SEQUENCIAL_ITEM_PEDIDO", itemAtual)
            .bind("SEQUENCIAL_PRODUTO", sequencialCaixa);
        if (composicao.open(conexao()).rowCount() > 0) return;
        // The current item's product has substitutes, or a component of it takes the box.
        db::Query substituto(sql::itemSubstitutoCaixa());
        substituto.bind("SEQUENCIAL_ITEM_PEDIDO", itemAtual)
            .bind("SEQUENCIAL_PRODUTO", sequencialCaixa);
        if (substituto.open(conexao()).rowCount() > 0) return;
        if (mesmoCodigo(produtoCaixa, texto(campoItem("CODIGO_PRODUTO")))) return;
    }

    const int linha = localizaItemProduto(produtoCaixa);
    if (linha < 0) {
        DefineDetalheMensagem(codBarra.trimmed(), QStringLiteral("0"), 0, 0, 0, 0);
        recusa(QStringLiteral("O produto ") + produtoCaixa + QStringLiteral(" - ") +
                   l.value(0, "DESCRICAO").toString() +
                   QStringLiteral(" não Pertence a este Pedido"),
               19, true);
    }

    Q_DetalhesProduto.bind("CODIGO_PRODUTO", produtoCaixa);
    Q_DetalhesProduto.open(conexao());
    controles_.focaliza("DBGrid1");
    if (linha != linhaItem_) {
        linhaItem_ = linha;
        Q_ItensAfterScroll();
    }
    mostraProduto(texto(campoItem("CODIGO_PRODUTO")), campoItem("DESCRICAO_PRODUTO").toString());
    NumEdit3Exit();
}

ResultadoPasso EstacaoExpedicao::casaItemPedido() {
    // The item grid follows the box's product (the label edit placed it there).
    leitura_.sequencialItemPedido = campoItem("SEQUENCIAL_ITEM_PEDIDO");
    return ResultadoPasso::continua();
}

ResultadoPasso EstacaoExpedicao::localizaComposicaoDaCaixa() { return ResultadoPasso::continua(); }

ResultadoPasso EstacaoExpedicao::verificaProdutoNoPedido() { return ResultadoPasso::continua(); }

}  // namespace estacao
