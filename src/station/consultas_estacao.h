#pragma once

#include <QStringList>

// The station's statements (program tag "/*PRG #7843*/"), as lines of SQL for
// db::Query. Parameters are named in each comment.
namespace estacao::sql {

// Station production parameters (Q_Parametros). CODIGO_EMPRESA, POSSUIBALANCA.
QStringList parametros();
// Sale parameters (Q_Parametro_Venda). CODIGO_EMPRESA.
QStringList parametroVenda();
// Export parameters (Q_ParametroExportacao). CODIGO_EMPRESA.
QStringList parametroExportacao();
// The operator's row of quira_rh.funcionario (by the database user).
QStringList funcionario();
// The workstation's reader settings. ESTACAO, CODIGO_EMPRESA.
QStringList leitorEstacao();
// The connected database's name (BANCO).
QStringList bancoConectado();

// The manifest's orders (Q_Pedidos). SEQUENCIAL_ROMANEIO. Ends with the marker line
// "ORDER BY /*FILTRO*/" that start-up replaces by the ordering.
QStringList pedidos();
inline constexpr char kMarcadorOrdem[] = "/*FILTRO*/";
// Category check of the order scroll. SEQUENCIAL_CATEGORIA_PEDIDO, CGC.
QStringList categoriaPedido();
// The items of an order (Q_Itens). SEQUENCIAL_PEDIDO, LOCAL (null: every line),
// CODIGO_EMPRESA.
QStringList itens();
// The components of a composition or capote item (Q_Composicao).
// SEQUENCIAL_ITEM_PEDIDO, CODIGO_EMPRESA.
QStringList composicao();
// Manifest totals (Q_Totalizacao_Romaneio). IMPRIME_PESO_BRUTO_ROMANEIO,
// SEQUENCIAL_ROMANEIO.
QStringList totalizacaoRomaneio();
// One product (Q_DetalhesProduto). CODIGO_PRODUTO.
QStringList detalhesProduto();
// Products without hanging-line weight confirmation (Q_ParametroExpedicaoTendal).
// CODIGO_EMPRESA, SEQUENCIAL_PRODUTO.
QStringList parametroExpedicaoTendal();
// Vehicle capacity (Q_DadosVeiculo). SEQUENCIAL_ROMANEIO.
QStringList dadosVeiculo();
// The workstation's scale items (qryBalanca). CODIGO_EMPRESA, NOME_ESTACAO.
QStringList balancas();
// Hanging lines of the user (Q_LinhaProducao).
QStringList linhaProducao();
// The user's hanging line for a company (Q_LinhaPadrao). CODIGO_EMPRESA.
QStringList linhaPadrao();
// Withdraws the releases to invoicing of a manifest's items. SEQUENCIAL_ROMANEIO.
QStringList retiraLiberacoes();
// The design-time text of Q_Localiza (SQL_Localiza): the order's loading items of a
// product. SEQUENCIAL_PEDIDO, CODIGO_PRODUTO, SEQUENCIAL_ITEM_PEDIDO.
QStringList localiza();

// Layout rows (Q_ParametoCodigoBarras). CAMPO_CHAVE, COLUNA_RELACIONADA ('' for all).
QStringList parametroCodigoBarras();
// imprime_empresa of the company. CODIGO_EMPRESA.
QStringList imprimeEmpresa();
// The unshipped lot of a box in the company (Q_LoteEntrada). NUMERO_CAIXA,
// CODIGO_EMPRESA.
QStringList loteEntrada();
// The product of a box's lots (LocalizaCodigoBarras). NUMERO_CAIXA.
QStringList localizaCodigoBarras();
// The product of an EAN (LIKE pattern with '\' as escape). PADRAO.
QStringList produtoEan();
// The last reversal of a box (Q_VerificaEstorno). NUMERO_CAIXA.
QStringList verificaEstorno();
// An unshipped, uncancelled lot of the box in the company (Q_VerificaLoteEntrada).
// NUMERO_CAIXA, CODIGO_EMPRESA.
QStringList verificaLoteEntrada();
// Production block of a box (VerificaBloqueioVenda). CODIGO_EMPRESA, NUMERO_CAIXA.
QStringList bloqueioVenda();
// A lot of the box received as a third party's composed product. NUMERO_CAIXA.
QStringList recepcaoProdutoComposto();
// Any lot of a box (product, weight, production date), for the message's status bar.
// NUMERO_CAIXA.
QStringList qualquerLote();
// A pallet with the weight of its boxes and its product. ID_PALLET.
QStringList pallet();

// SetaItemPedido: the current item takes the box's product as a component (or a
// component's component, or their substitutes). SEQUENCIAL_ITEM_PEDIDO,
// SEQUENCIAL_PRODUTO.
QStringList itemComposicaoCaixa();
// SetaItemPedido: the current item's product has substitutes, or a component of it
// (pkg_produto.ppl_composicao) lists the box's product as substitute.
// SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PRODUTO.
QStringList itemSubstitutoCaixa();

// FIFO label details: the order item of a product in the order (SEQUENCIAL_PEDIDO,
// CODIGO_PRODUTO), its shipping criterion (SEQUENCIAL_ITEM_PEDIDO), the older boxes
// grouped by date (qryEtiqueta) and the boxes of one date (qryEtiquetaDetalhe).
QStringList itemProdutoPedido();
QStringList criterioExpedicao();
// CODIGO_PRODUTO, CODIGO_EMPRESA, TIPO_DATA, INCLUIR_DEVOLUCAO_PEPS,
// DATA_PRODUCAO_VENCIMENTO, ID_CAMPANHA_FIFO, DATA_CRITERIO (+ DATA for the detail).
QStringList etiquetasPeps();
QStringList etiquetasPepsDetalhe();

}  // namespace estacao::sql
