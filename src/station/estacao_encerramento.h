#pragma once

#include <functional>

#include "station/encerramento_item.h"

namespace estacao {

class EstacaoExpedicao;
struct LoginLiberacao;

// The station's actions on the order: the manual closing of the current item and the
// release of the current order to invoicing, over the station's public state.

// B_EncerraClick on the current item (Q_Itens) with the login of TF_Verifica_Senha
// (encerra_item true). A user without the right also switches the scale-file switch
// off; a closed item refreshes the items (on it) and the totals, unless several labels
// or a hanging-line pallet are being read.
ResultadoEncerramento B_EncerraClick(EstacaoExpedicao& estacao,
                                     const std::function<LoginLiberacao()>& login);

// b_liberar_faturamentoClick on the current order: its EXPEDIDO from its items; true
// when it is now shipped (the station then moves to the next order with the chime).
bool b_liberar_faturamentoClick(EstacaoExpedicao& estacao);

}  // namespace estacao
