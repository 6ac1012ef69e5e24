#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

#include "database/connection.h"
#include "database/result.h"

// What the checks of a box read from the database before the box is matched to an
// order item, gathered by one statement: the box's stock lot (the columns of
// Q_LoteEntrada), the current order, and everything the checks of the order, the
// stock and the plant's rules ask about the box. The checks themselves are pure
// functions over these values (verificacoes_caixa.h). Plain reads: nothing is locked.
namespace estacao {

// The keys the statement is given.
struct ChavesCaixa {
    QString numeroCaixa;
    // The desk's company key: stock boxes, their warehouses and registrations.
    std::int64_t empresa = 0;
    // The station's current order (SEQUENCIAL_PEDIDO).
    std::int64_t sequencialPedido = 0;
};

// An analysis of the box's production order that keeps it from the order's
// destination: result 'N' (not approved) or 'P' (in process).
struct AnaliseLaboratorialPendente {
    QString resultado;
    QString ordemProducao;
    QString tipoAnalise;
    QString destino;
};

// The newest registration of the box in an order of the company while no lot of the
// box is left in stock (Q_NumeroCaixa).
struct RegistroCaixaExpedida {
    QString sequencialPedido;
    QString sequencialRomaneio;
    QDateTime dataMovimentacao;
    // Document and date of the product requisition that consumed the box; empty when
    // the box was shipped.
    QString requisicao;
    // Time since the registration by the database server's clock; nullopt when the
    // registration has no date.
    std::optional<std::int64_t> microssegundosDesdeRegistro;
};

// The warehouse of the box's unshipped, uncancelled lot, in any company
// (QUIRA_MAT.V_ALMOXARIFADO).
struct AlmoxarifadoCaixa {
    std::int64_t codigo = 0;
    QString descricao;
    std::int64_t codigoEmpresa = 0;  // codigo_empresa_caixa
    bool terceiro = false;           // caixa_terceiro: the warehouse's terceiros > 0
    // The related entity as "code - name"; empty when the warehouse has none.
    QString entidade;
};

// The oldest other shelved, unshipped box of the product whose validity is not after
// this box's (Q_VerificaPrateleira): lowest box number among those of that date.
struct PrateleiraMaisAntiga {
    QDate menorDataValidade;
    QString caixa;
    QString prateleira;  // aisle/shelf/level/position
};

struct DadosCaixa {
    // The row as read: the columns of Q_LoteEntrada (all null when the box has no
    // unshipped lot in the company) followed by the checks' own columns.
    db::Result linha;

    // ---- The current order
    bool pedidoEncontrado = false;
    QString sequencialPedido;
    int fechado = 1;
    // The order's outgoing note that a return note names (sq_nota_saida_devolucao).
    bool pedidoDeDevolucao = false;
    // The box was received in the physical reception of an entry note that the return
    // note returns (Q_VerificaCaixaRecepcaoProduto).
    bool caixaNaRecepcaoDevolvida = false;
    int retornoBenefTerceiro = 0;                            // RETORNO_BENEF_TERCEIRO
    std::optional<std::int64_t> codigoAlmoxarifadoTerceiro;  // CODIGO_ALMOXARIFADO_TERCEIRO
    QString clientePedido;                                   // "code - name"
    int remessaArmazenagem = 0;  // the order category's remessa_armazenagem
    std::int64_t contemCaixasLidasPedido = 0;
    // A registration of this box in an item of the current order.
    bool expedidaNestePedido = false;

    // ---- Elsewhere in stock and in other orders
    std::int64_t idGancheira = 0;  // Q_VerificaEtiquetaGancheira, 0 when none
    std::optional<AnaliseLaboratorialPendente> analise;
    std::optional<RegistroCaixaExpedida> registroExpedida;
    std::optional<AlmoxarifadoCaixa> almoxarifado;

    // ---- The box's lot (Q_LoteEntrada's newest row)
    bool emEstoque = false;
    QString codigoProduto;
    QString descricaoProduto;
    bool produtoSemEtiqueta = false;
    QString origemEtiqueta;        // "X" when null
    bool loteDeDevolucao = false;  // id_item_lote_devolucao set
    int liberado = 1;
    std::int64_t proecessosAbertos = 0;  // Q_LoteEntradaDevolucao
    int sobraProducao = 0;
    int permitiExpedirSobra = 0;
    int cancelado = 0;
    std::optional<std::int64_t> codigoAlmoxarifadoLote;
    QString descricaoAlmoxarifadoLote;
    QDate validadeCaixa;  // data_validade, else printed date + validity days
    // Q_VerificaSIF: the customer ("code - name") and the restricted SIF code.
    std::optional<QString> clienteRestricaoSif;
    QString codigoSifRestrito;
    // Q_LoteEntradaBloqueio and the newest blocking row of its history (null
    // message when the lot has no block history).
    bool bloqueado = false;
    std::optional<QString> mensagemBloqueio;
    std::optional<QString> mensagemBloqueioPallet;
    // Q_UtilizaPrateleira / Q_VerificaPrateleira.
    bool naPrateleira = false;
    std::optional<PrateleiraMaisAntiga> prateleiraMaisAntiga;
};

namespace sql {
// The statement of carregaDadosCaixa. NUMERO_CAIXA, CODIGO_EMPRESA, SEQUENCIAL_PEDIDO.
QStringList dadosCaixa();
}  // namespace sql

// The statement with its keys, to send in a batch with others (execBatch).
db::Statement comandoDadosCaixa(const ChavesCaixa& chaves);

// Reads everything above in one statement: one round trip.
DadosCaixa carregaDadosCaixa(db::Connection& conn, const ChavesCaixa& chaves);

// The values of a row of the statement (also for a row read in a pipeline).
DadosCaixa dadosCaixaDaLinha(const db::Result& linha);

}  // namespace estacao
