#pragma once

#include <QString>
#include <optional>

#include "database/value.h"

// Rules of the loading station that need neither the database nor a window.
namespace estacao {

// Program tag of every statement of the station.
inline constexpr char kTagEstacao[] = "/*PRG #7843*/";

// The ordering of the order list from the configuration ordem_carregamento_romaneio:
// 0 loading order ascending, 1 descending; any other value lists them ascending, like
// 0 (the order number breaks ties, so the list is always in the same order).
QString ordemPedidos(const db::Value& ordemCarregamentoRomaneio);

// Numbers as the station shows them, with Brazilian separators whatever the machine's
// locale: a format such as "0", "0.00", ",0.000" or "######0.00" gives the decimals
// after '.', and a ',' asks for thousands groups ("1.234,500").
QString formataFloat(double valor, const QString& formato);

// State of a check box or button computed by a rule; nullopt leaves that property as
// it is.
struct EstadoOpcao {
    std::optional<bool> visivel;
    std::optional<bool> habilitado;
    std::optional<bool> marcado;
    bool operator==(const EstadoOpcao&) const = default;
};

// The automatic label option cbImprimeEtqAut ("Imprimir Etiqueta") after the product of
// a reading is loaded. Reader mode: hidden, disabled, unchecked. Scale mode with a
// labelled product: visible and enabled. Scale mode, product without labels, by the
// sale parameter imprime_etq_cliente_expedicao: "N" disabled and unchecked; "U" enabled
// and checked; "P" disabled and checked exactly when the product's emitir_etiqueta is
// 1; other values leave it unchanged.
EstadoOpcao configuraImpressaoAutomatica(bool modoLeitor, bool produtoSemEtiqueta,
                                         const QString& imprimeEtqClienteExpedicao,
                                         int emitirEtiqueta);

// The customer-label check box (reader mode at start-up): visible when the sale
// parameters name a layout and do not say "N", or when the customer has its own
// layout; checked when the sale layout is named with "U", or when the customer has a
// layout; enabled only with "U".
EstadoOpcao etiquetaCliente(bool layoutVendaInformado, const QString& imprimeEtqClienteExpedicao,
                            bool clienteTemLayout);

// cbPesaAutomatico: checked when the desk's parameters are open with a row and
// IMPRESSAO_ETIQUETA_AUTOMATICO is 1, unchecked for any other value, checked when the
// desk has no parameters.
bool pesaAutomatico(bool parametrosMesaAbertos, const db::Value& impressaoEtiquetaAutomatico);

// Text colour of the station's grids.
enum class CorGrade {
    Padrao,    // the grid's default (a shipped and released order)
    Selecao,   // white: selected cell of a focused grid
    Vermelho,  // the customer's taxpayer registration is blocked
    Verde,     // shipped
    Marrom,    // item shipped and released to invoicing
    Azul,      // something registered, not complete
    Preto,     // nothing registered
};

struct LinhaPedidoCor {
    QString situacaoSefazExpedicao;
    QString situacaoSefazRemessa;
    double expedido = 0;
    double liberado = 0;
    double temItemLote = 0;
};
CorGrade corPedido(const LinhaPedidoCor& pedido, bool celulaSelecionadaFocada);

struct LinhaItemCor {
    double expedido = 0;
    double liberado = 0;
    double temItemLote = 0;
};
CorGrade corItem(const LinhaPedidoCor& pedido, const LinhaItemCor& item,
                 bool celulaSelecionadaFocada);

struct LinhaComposicaoCor {
    double quantidadeExpedido = 0;
    double quantidadePedido = 0;
};
CorGrade corComposicao(const LinhaPedidoCor& pedido, const LinhaComposicaoCor& componente,
                       bool celulaSelecionadaFocada);

// Display format of an item's quantities: ",0.000" for weight items ("Peso"),
// ",0.00" otherwise.
QString formatoQuantidadeItem(const QString& tipoUnidade);

// Whether the cold-loss weighing applies: the station's utiliza_quebra_frio_expedicao
// is 1, or stock-control version 2 with the product's weight to be confirmed.
int utilizaQuebraFrio(const db::Value& utilizaQuebraFrioExpedicao, int versaoControleEstoque,
                      double confirmaPesoExpedicao);

// Codes compared as numbers (product codes are numeric text: "0123" and "123" name the
// same product); texts that are not numbers compare as trimmed text.
bool mesmoCodigo(const QString& a, const QString& b);

}  // namespace estacao
