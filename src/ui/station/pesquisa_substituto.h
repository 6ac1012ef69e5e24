#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "station/casamento_item.h"

class QWidget;

// The substitution search of the station: the shared search dialog TF_PesquisaGlobal2
// with word search over the substitutes of the current item's product (columns
// "Produto" and "Descricao"). Returns the code of the product chosen with "&OK" (or a
// double-click, or Enter in the grid); nothing when cancelled or with no row chosen.
std::optional<QString> pesquisaSubstituto(QWidget* parent,
                                          const std::vector<estacao::ProdutoSubstituto>& produtos);
