#pragma once

#include <QDateTime>
#include <QString>
#include <cstdint>

#include "station/dados_caixa.h"
#include "station/leitura.h"
#include "station/resultado_passo.h"

// The checks of a box between its decoding and its matching to an order item: the
// order it is read for, where the box is in stock, whether it was shipped before, and
// the plant's rules on returns, inspection service, leftovers, blocks and shelves. Each
// check is a pure function over the facts gathered by carregaDadosCaixa, what the
// station knows, and the reading; it returns go on, a warning or a refusal with its
// text and size, and sets on the reading the flags its refusal leaves.
//
// vErro: every refusal here sets it (the message needs no "not found" after it),
// except the refusal of a box in another company's warehouse, which ends the reading
// silently after its message with vErro cleared. The station applies the flags as the
// check left them.
namespace estacao {

// What the station knows when it checks a box: its flags and the parameters it loaded.
struct EstacaoCaixa {
    bool pesandoGancheira = false;  // a hook rack is being weighed
    bool modoLeitor = true;         // reader mode (false: scale mode)
    int versaoControleEstoque = 1;
    bool ArquivoImportacao = false;  // the reading comes from the warehouse file
    // The desk's company key.
    std::int64_t empresa = 0;
    // The desk's UTILIZA_REMESSA_ARMAZENAGEM.
    int utilizaRemessaArmazenagem = 0;
    // Sale parameters.
    int expedirComUmaDevPendente = 0;        // EXPEDIR_COM_UMA_DEV_PENDENTE
    std::int64_t almoxarifadoDevolucao = 0;  // ALMOXARIFADO_DEVOLUCAO (0 when null)
    int devolucao = 0;                       // DEVOLUCAO
    // utiliza_quebra_frio of the station.
    int utilizaQuebraFrio = 0;
    // The product shown on the station is a product shipped without labels.
    bool produtoMostradoSemEtiqueta = false;
};

// The date and time of a registration as messages show it: "dd/MM/yyyy HH:mm:ss", the
// date alone when the time is midnight.
QString dataHoraMensagem(const QDateTime& quando);

// A return order takes only boxes of the physical reception of the entry note it
// returns. etiqueta_lida := false on refusal.
ResultadoPasso verificaRecepcaoDevolvida(const DadosCaixa& d, Leitura& l);
// The order must be closed for editing (FECHADO 1). etiqueta_lida := false.
ResultadoPasso verificaPedidoFechado(const DadosCaixa& d, Leitura& l);
// A box mounted on a hook rack, unless the rack is being weighed.
// etiqueta_lida := false.
ResultadoPasso EtiquetaEmGancheira(const DadosCaixa& d, const EstacaoCaixa& e, Leitura& l);
// An analysis of the box's production order in process or failed for the order's
// destination.
ResultadoPasso VerificaAnaliseLaboratorial(const DadosCaixa& d, Leitura& l);
// The box was registered in an order of the company and is no longer in stock:
// consumed by a requisition, or shipped (silent within 10 seconds of the
// registration, by the server's clock: the same label read twice).
ResultadoPasso verificaCaixaExpedida(const DadosCaixa& d, Leitura& l);
// The box is already registered in the current order.
ResultadoPasso verificaCaixaNoPedido(const DadosCaixa& d, Leitura& l);
// A box in a third party's warehouse needs an order of the category "return of
// processing for third parties". gravou := false; the warehouse and its address of
// the reading are cleared.
ResultadoPasso verificaAlmoxarifadoTerceiro(const DadosCaixa& d, Leitura& l);
// On such an order, the box must lie in the order's third-party warehouse.
ResultadoPasso verificaAlmoxarifadoDoTerceiro(const DadosCaixa& d, Leitura& l);
// A box in a warehouse of another company: a message, then the reading ends
// silently (vErro cleared).
ResultadoPasso verificaAlmoxarifadoOutraEmpresa(const DadosCaixa& d, const EstacaoCaixa& e,
                                                Leitura& l);
// An order with boxes registered by the warehouse-shipment file takes no other.
ResultadoPasso verificaCaixasImportadas(const DadosCaixa& d, const EstacaoCaixa& e, Leitura& l);
// A lot of a product shipped without labels, not printed at shipping.
ResultadoPasso ProdutoUtilizaEtiqueta(const DadosCaixa& d, Leitura& l);
// A traceability label not in stock, in reader mode (stock-control version 1).
ResultadoPasso verificaRastreabilidadeSemBalanca(const DadosCaixa& d, const EstacaoCaixa& e,
                                                 Leitura& l);
// A returned box whose return is still open (Q_LoteEntradaDevolucao).
// gravou := false.
ResultadoPasso verificaLoteEntradaDevolucao(const DadosCaixa& d, const EstacaoCaixa& e, Leitura& l);
// The customer refuses products of the box's SIF (Q_VerificaSIF). gravou := false.
ResultadoPasso VerificaSIF(const DadosCaixa& d, Leitura& l);
// Leftover production that may not be shipped.
ResultadoPasso verificaSobraProducao(const DadosCaixa& d, Leitura& l);
// A cancelled label. This check and the three after it look at a box in stock of a
// product shipped with labels; they go on otherwise.
ResultadoPasso verificaEtiquetaCancelada(const DadosCaixa& d, const EstacaoCaixa& e, Leitura& l);
// A box in the returns warehouse while returns go through quality control.
// gravou := false.
ResultadoPasso verificaAlmoxarifadoDevolucao(const DadosCaixa& d, const EstacaoCaixa& e,
                                             Leitura& l);
// A blocked lot (Q_LoteEntradaBloqueio): the newest block of its history
// says who blocked it and why, else the general text.
ResultadoPasso verificaLoteEntradaBloqueio(const DadosCaixa& d, const EstacaoCaixa& e, Leitura& l);
// A shelved box with an older shelved box of the product is refused; one of the
// same validity as an older-numbered box gives a warning. A shelved box that goes on
// is marked as on a shelf (naPrateleira).
ResultadoPasso VerificaPrateleira(const DadosCaixa& d, const EstacaoCaixa& e, Leitura& l);
// The cold-loss weighing needs scale mode for a traceability label.
ResultadoPasso verificaQuebraFrioSemBalanca(const EstacaoCaixa& e, Leitura& l);

}  // namespace estacao
