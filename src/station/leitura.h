#pragma once

#include <QDate>
#include <QString>
#include <optional>

#include "database/value.h"
#include "station/dados_casamento_item.h"

namespace estacao {

// Everything one reading of a label knows. The station makes a fresh one when a
// reading starts, so nothing of a reading can leak into the next; it stays readable
// after the reading ends (callers look at vErro and gravou) until the next one starts.
struct Leitura {
    // The label text as the reading received it (CodBarra, untrimmed).
    QString texto;
    // The box number decoded from it.
    QString numeroCaixa;
    // Side of a carcass (character 15), 1 when not a digit.
    int banda = 1;
    // Pieces the label stands for; never below 1 when used.
    double xquantidade = 1;
    // The label's own QUANTIDADE item (1 without one), as the decoding cut it.
    double quantidadeEtiqueta = 1;
    // Net weight of the box and gross weight (net + tare) of its lot.
    double peso = 0;
    double vPesoBrutoLE = 0;

    // The reading was recorded (commit) or not (rollback).
    bool gravou = false;
    // The reading was refused with a message; callers need not say "not found".
    bool vErro = false;
    bool etiqueta_lida = false;
    bool Nova_Pesagem = false;

    // The box's stock lot (Q_LoteEntrada) was found.
    bool emEstoque = false;
    db::Value idLoteEntrada;
    // "T" for carcass-class products, else the origin of the box's production order.
    QString origemOp;
    // The product of the box: the lot's, or the EAN's for a label not in stock.
    QString codigoProduto;
    db::Value sequencialProduto;
    QString descricaoProduto;
    int diasValidade = 0;
    // "MACHO" / "FEMEA" for a label not in stock; the product's sexo otherwise.
    QString v_sexo_produto;
    QDate dataProducao;
    QDate dataValidade;
    QString numeroLote;
    db::Value codigoAlmoxarifado;
    db::Value idEnderecoAlmoxarifado;

    // Set by the item matching and the checks that follow the decoding.
    QString codigoProdutoRegistro;   // empty for an ordinary box
    db::Value sequencialItemPedido;  // the chosen order item
    bool detalhesItemArmazenados = false;
    // The chosen item's quantity record (ordered, minimum, maximum, shipped, remainder),
    // which the registration decides on; empty when no item was chosen.
    std::optional<QuantidadesItem> quantidadesItem;
    // What the item matching read for this box (the order's items of its product and
    // its relation to the current composition's components), kept for the later steps.
    DadosCasamentoItem casamento;
    bool naPrateleira = false;
    bool substituido = false;
    // The manual dialog's "Terceiro" product line (produto_terceiro) for this reading
    // only: a box produced today may then be shipped.
    bool produtoTerceiro = false;

    // The sale-side pallet of the box's lot, and whether the lot may ship a leftover.
    db::Value idPallet;
    bool permiteExpedirSobra = false;
    // The item is a composition or a capote: the composition registration.
    bool caminhoComposicao = false;

    // Every check passed: the box went on to its registration.
    bool prontaParaRegistro = false;
    // A step ended the reading without a refusal (a branch that takes the box over).
    bool encerrada = false;
};

}  // namespace estacao
