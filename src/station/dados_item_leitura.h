#pragma once

#include <QDate>
#include <QString>
#include <optional>

#include "database/connection.h"
#include "database/value.h"
#include "station/leitura.h"

// What the checks of a reading need to know about the chosen order item, its order and
// customer, the product's line, the box's pallet and sale order: gathered from the
// database in one statement, without row locks, and handed to the pure checks of
// verificacoes_item.h (and to the FIFO check, which reads the line and customer values).
namespace estacao {

// The keys the statement is asked with. Every key may be null: what hangs on a null key
// reads as absent (no item, no lot...).
struct ChavesItemLeitura {
    db::Value codigoEmpresa;         // the desk's company key
    db::Value sequencialPedido;      // the current order
    db::Value sequencialItemPedido;  // the chosen order item
    // The box's product: the expired-product and FIFO releases are per order and product.
    db::Value sequencialProduto;
    // The product whose line rules the box: the order item's product when a composition
    // or a capote is shown, else the box's product.
    db::Value sequencialProdutoLinha;
    db::Value idLoteEntrada;  // the box's stock lot; null for a label not in stock
    QDate dataProducao;       // of the box, to find its criterion row
    QDate dataValidade;
    QString numeroLote;
};

struct DadosItemLeitura {
    // The server's date when the statement ran ("today" of every date rule).
    QDate hoje;

    // Sale parameters of the company and the configuration.
    int trava_data_validade_expedicao = 0;
    int limite_dias_entrega = 0;
    int validar_producao_expedicao = 0;
    QString contrato_exportacao;  // 'C' cannot be used with the sale-order check

    // Q_Cliente: the order's customer.
    int isenta_peps = 0;
    int permite_expedir_prod_vencido = 0;
    // Q_LiberacaoProdutoVencido: the order may ship this product past its validity.
    bool liberacaoProdutoVencido = false;
    // Q_Liberacao: the order is released from FIFO for this product.
    bool liberacaoPeps = false;

    // Q_Linha: the line's values, else the company's sale parameters, else 0.
    int valida_producao_expedicao = 0;
    int valida_palletizacao_expedicao = 0;
    int habilita_peps = 0;  // 1 by production date, 2 by validity date
    int dias_alerta_peps = 0;
    int dias_bloqueio_peps = 0;

    // Q_CaixaPalletizada: the last pallet log row of the box's lot.
    bool temLogPallet = false;
    QString idPallet;
    int operacaoPallet = 0;  // 2 taken off the pallet, 3 pallet dismantled

    // Q_ItemPedidoCriterio: the order item (itemEncontrado false when there is none).
    bool itemEncontrado = false;
    int permite_carregar_producao_dia = 0;
    int desativar_contrato = 0;
    db::Value idContrato;
    QString descricaoContrato;
    db::Value idTabelaPcp;  // not null: the item's criterion is an obsolete production table
    // Minimum net weight of a box in thousandths of a kilogram; nullopt when not set.
    std::optional<long long> pesoMinimoExpedicaoMilesimos;
    QDate dataValidadeItem;                     // earliest production date the item accepts
    long long quantidadeExpedidoMilesimos = 0;  // units shipped so far, in thousandths
    db::Value idDestinoAbate;                   // the item's destination market
    db::Value idCampanhaFifo;                   // the item's FIFO campaign

    // Q_ExisteCriterio: the item's first shipping criterion.
    db::Value idCriterioExpedicao;  // null: the item has no criterion
    QString criterio;               // 'P' production date, 'V' validity date, 'L' lot
    QDate criterioDataInicial;
    // Q_Criterio: the first criterion row of the item that matches the box.
    bool criterioCasado = false;
    // Boxes the matching row allows, in thousandths; a row without a number sets no quota.
    std::optional<long long> quantidadeCriterioMilesimos;

    // Sale orders as plain numbers ("801"), empty when none; the item's destination as
    // the station's grid shows it (the sale order's destination acronym, "M.I." when none).
    QString ordemVendaItem;
    QString destinoItem;
    QString ordemVendaCaixa;
};

// The statement, kept for search: Q_Cliente, Q_LiberacaoProdutoVencido, Q_ExisteCriterio,
// Q_Linha, Q_Liberacao, Q_CaixaPalletizada, Q_ItemPedidoCriterio and Q_Criterio as one.
extern const char* const kSqlDadosItemLeitura;

// The keys of a reading: the box, its lot, dates and chosen item as the reading holds
// them, with the desk's company, the current order and the product whose line rules.
ChavesItemLeitura chavesDaLeitura(const Leitura& leitura, const db::Value& codigoEmpresa,
                                  const db::Value& sequencialPedido,
                                  const db::Value& sequencialProdutoLinha);

// The statement's parameters and the reading of its single row, for a caller that sends
// it together with other statements.
db::Params parametrosDadosItemLeitura(const ChavesItemLeitura& chaves);
DadosItemLeitura leDadosItemLeitura(const db::Result& resultado);

// One round trip; plain reads, no row locks.
DadosItemLeitura carregaDadosItemLeitura(db::Connection& conn, const ChavesItemLeitura& chaves);

}  // namespace estacao
