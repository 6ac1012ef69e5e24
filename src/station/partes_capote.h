#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "station/registro_caixa.h"

namespace db {
class Connection;
}

namespace estacao {

// The label of one part of a capote (Q_EtiquetasComposicaoCapote): the newest lot of an
// uncancelled box of the part's product whose number matches the capote's label,
// unshipped first, and whether it already left in a manifest.
struct EtiquetaParteCapote {
    QString numeroCaixa;
    db::Value idLoteEntrada;
    Milesimos peso = 0;  // the lot's own weight
    bool expedida = false;
    QString romaneioExpedido;  // the manifest of a registration of its lot, if any
    int tipoPeca = 0;          // of the registered product: 1 hindquarter, 2 PA, 3 forequarter
};

// One composition row of the capote (Q_Composicao of the item) and its label, if found.
struct ParteCapote {
    QString codigoProduto;
    db::Value sequencialProduto;
    Milesimos percentualPeso = 0;  // thousandths of a percent
    std::optional<EtiquetaParteCapote> etiqueta;
};

// Every part's label is checked before any is registered: a part without its label, a
// label already shipped in a manifest, or a shipped label refuses the whole capote.
ResultadoPasso VerificaEtiquetasCapote(const std::vector<ParteCapote>& partes);

// The registration rows of a capote, one per part in grid order: a part with its label
// takes the label's box and lot; one without, the capote's label. Weights of labelled
// parts: with a scale weight (`pesoBalanca` not 0) each part its share of it (three
// decimals), without one the part's lot. Parts without a label share the reading's
// weight (`pesoLeitura`, two decimals). Shares are truncated and the first part takes
// what is left, so the rows add up to the weight shared.
std::vector<ParteRegistro> partesCapote(const std::vector<ParteCapote>& partes,
                                        const QString& codBarra, Milesimos pesoBalanca,
                                        Milesimos pesoLeitura);

// The parts of a component that is itself a capote (Q_CapoteDaComposicao): its own
// composition in the company's warehouses, by product code.
std::vector<ParteCapote> CarregaPartesDoComponente(db::Connection& conn,
                                                   const db::Value& sequencialProduto,
                                                   const db::Value& codigoEmpresa);

// Finds each part's label for the capote's label `codBarra` (its first 15 characters)
// in the company, in one statement.
void CarregaEtiquetasCapote(db::Connection& conn, std::vector<ParteCapote>& partes,
                            const QString& codBarra, const db::Value& codigoEmpresa);

}  // namespace estacao
