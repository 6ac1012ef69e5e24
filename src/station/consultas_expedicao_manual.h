#pragma once

#include <QString>

// Statements of the manual shipping dialog (program tag "/*PRG#4398*/", the pallet
// look-up "/*PRG #7845*/"). Box numbers are bound as text, product codes as the code's
// number written without leading zeros.
namespace estacao::sql::manual {

// expede_produto_terceiro of CODIGO_EMPRESA (null without a row).
QString expedeProdutoTerceiro();
// A row when a product reception made automatically ('X') holds NUMERO_CAIXA.
QString recepcaoAutomatica();
// Q_Produto: a row when a shipped line of NUMERO_CAIXA is of a product shipped without
// labels (movimentacao_producao 'A', forma_movimentacao 'S').
QString produtoSemEtiqueta();
// The first shipped line of NUMERO_CAIXA: CODIGO_PRODUTO, PESO, DATA_PRODUCAO,
// QUANTIDADE, ID_LOTE.
QString caixaExpedida();
// The unshipped, uncancelled lot of NUMERO_CAIXA: CODIGO_PRODUTO, PESO, DATA_PRODUCAO.
QString caixaEstoque();
// CANCELADO of a lot of NUMERO_CAIXA (1 when one is cancelled).
QString caixaCancelada();
// Q_NumeroCaixa: where NUMERO_CAIXA was shipped within EMPRESA, newest label first.
QString numeroCaixaExpedida();
// A row when ID_PALLET is a pallet.
QString palletExiste();
// nvl(produto_terceiro, 0) of the line of CODIGO_PRODUTO.
QString produtoLinhaTerceiro();
// Unshipped, uncancelled lots of CODIGO_PRODUTO weighing PESO, newest production first.
QString caixaProdutoTerceiro();
// A row when a lot of NUMERO_CAIXA was received from another firm as a composed product.
QString recepcaoProdutoComposto();
// The shelf check of NUMERO_CAIXA and CODIGO_PRODUTO in CODIGO_EMPRESA: APLICA (the
// company stores production on shelves and the product has one) and NA_PRATELEIRA
// (Q_VerificaCaixa: an unshipped lot of the box sits on a shelf).
QString verificaPrateleira();
// The first EAN of CODIGO_PRODUTO.
QString codigoEan();
// The box search of the reversal: the boxes shipped on SEQUENCIAL_PEDIDO's items but
// those of automatic product receptions, by product code and box number.
QString pesquisaCaixasExpedidas();
// quira_pcp.sq_numero_caixa.nextval.
QString proximoNumeroCaixa();

}  // namespace estacao::sql::manual
