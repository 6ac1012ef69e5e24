#pragma once

#include <QDate>
#include <QString>
#include <optional>

#include "database/value.h"
#include "station/etiqueta_carcaca.h"
#include "station/resultado_passo.h"

namespace db {
class Connection;
}

// Quartering at shipping: a traceability label of a quarter that was never registered
// becomes a quarter (QUIRA_PCP.QUARTEIO, origin 'E') and its stock box, made by the
// station on the hanging line's open production order before the box is registered.
namespace estacao {

// A hanging line (id and description).
struct LinhaTendal {
    db::Value id;
    QString descricao;
};

// What deciding a quarter needs from the station.
struct EntradaQuarteio {
    EtiquetaCarcaca etiqueta;
    // The product the item ships (GerarQuarteioExpedicaoObterProdutoPedido), "0" for any,
    // and the item's own product (the substitutes are its).
    QString codigoProduto;
    QString codigoProdutoItem;
    db::Value codigoEmpresa;  // the manifest's company
    // The operator's hanging lines (Q_LinhaProducao) and the line selected on the panel.
    int linhasDoOperador = 0;
    LinhaTendal linhaSelecionada;
};

// What was decided: the quarter's product, the line and its open production order, the
// carcass weighing. A refusal leaves `passo` refused; `criar` false with `passo`
// going on means the quarter exists already (nothing to create).
struct DecisaoQuarteio {
    ResultadoPasso passo = ResultadoPasso::continua();
    bool criar = false;
    db::Value sequencialProduto;
    QString codigoProduto;
    LinhaTendal linha;
    // Exactly one line takes the carcass's warehouse: the line selector is locked on it.
    bool linhaUnica = false;
    db::Value idTabelaPcp;
    db::Value idCarcacaPesagem;
    QDate dataAbate;
};

// ValidarQuarteioExpedicao without its first check (the station's parameters): the
// quarter exists, the operator's lines, the record's line and its open production
// order, the product to produce (directly or through a substitute) and the slaughter
// lines the product accepts.
DecisaoQuarteio DecideQuarteio(db::Connection& conn, const EntradaQuarteio& entrada);

// A quarter of that record, side and piece not reversed (Q_QUARTEIO).
bool existeQuarteio(db::Connection& conn, const EtiquetaCarcaca& etiqueta);
// A box of a quarter of that record, piece and side not reversed (QuarteioRegistrado).
bool quarteioRegistrado(db::Connection& conn, int banda, int tipoPeca,
                        std::int64_t idRegistroAbate);

// The label in the company's pattern (Q_AjustaPadraoEtiqRastreada).
QString ajustaPadraoEtiquetaEmpresa(db::Connection& conn, const QString& etiqueta,
                                    const db::Value& codigoEmpresa);

// Where the quarter goes: the production line's address and its warehouse, or, for an
// animal slaughtered for a third party, the owner's warehouse and its first address.
struct DestinoQuarteio {
    db::Value codigoAlmoxarifado;
    db::Value idEnderecoAlmoxarifado;
};
DestinoQuarteio destinoQuarteio(db::Connection& conn, std::int64_t idRegistroAbate,
                                const db::Value& idEnderecoLinha);

// Everything the quarter and its box are written with.
struct NovoQuarteio {
    QString etiqueta;
    EtiquetaCarcaca carcaca;
    db::Value sequencialProduto;
    db::Value idCarcacaPesagem;
    DestinoQuarteio destino;
    db::Value idLinhaProducao;
    db::Value idTabelaPcp;
    double peso = 0;
    QDate dataProducao;  // the production date shown; the server's date when none
    QString nomeTerminal;
    db::Value tipoMovimentoEntrada;
    db::Value especieMovimentoEntrada;
    db::Value layoutQuarteio;
};
struct QuarteioGravado {
    db::Value idQuarteio;
    db::Value idLoteEntrada;  // null for a product moved without a box ('S')
};
// Writes the quarter (dated by the server's clock) and, unless the product is moved
// without a box, its stock box under the label's number, linked to each other. Runs in
// the caller's transaction; commits nothing.
QuarteioGravado GravaQuarteio(db::Connection& conn, const NovoQuarteio& q);

// Messages of the quartering.
ResultadoPasso recusaQuarteioSemConfirmacaoPeso();  // 16, label
ResultadoPasso recusaSemLinhaTendal();              // 20, label
ResultadoPasso recusaVariasLinhasTendal();          // 20, label
QString msgFalhaQuarteio(const QString& etiqueta);  // 16

}  // namespace estacao
