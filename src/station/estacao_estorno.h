#pragma once

#include <QString>
#include <optional>

#include "station/estorno_caixa.h"
#include "station/modo_estorno.h"
#include "station/resultado_passo.h"

namespace estacao {

class EstacaoExpedicao;

// The station's reversal: the mode switch, the reversal of a read label and of a lot
// without label, over the station's public state (Estorno, UsuarioEstorno,
// contador_caixas, controls, grids) and the batch `modo` the station keeps beside it.

// B_ProcessoClick: the last RFID tag forgotten and the pieces edit back to 1, the mode
// question, the login and the quantity dialog, then the mode shown (B_Processo,
// pnlEstorno, the reading mode) and the focus on the label edit.
void B_ProcessoClick(EstacaoExpedicao& estacao, ModoEstorno& modo, const DialogosEstorno& dialogos);

// The items of the current order again, on `item`, and the totals (after a reversal or
// a closing changed that item).
void atualizaItensNoItem(EstacaoExpedicao& estacao, const db::Value& item);

// Shows the mode the batch is in: Estorno and UsuarioEstorno, B_Processo's caption,
// pnlEstorno and the reading mode. The window's caption is apresentacaoModo's.
void aplicaModoEstorno(EstacaoExpedicao& estacao, const ModoEstorno& modo);

// What a reversal at the station came to.
struct ResultadoEstornoEstacao {
    // A refusal for the reading's refusal path (message, rollback, switch off), or go on.
    ResultadoPasso passo = ResultadoPasso::continua();
    std::optional<ResultadoEstorno> estorno;
    // The batch is complete and the station is back in shipping mode: the manual
    // shipping dialog, when it is showing, closes.
    bool modoEncerrado = false;
};

// The branch of the reading in reversal mode, for the box number the decoding cut out
// of the label: puts the composition grid on the component the box is part of, takes
// the box back in the current order, counts it (the box counter
// down, the batch up, shipping mode again when the batch is complete), plays the OK
// sound and refreshes the items (on the affected item) and the totals.
ResultadoEstornoEstacao EstornaLeitura(EstacaoExpedicao& estacao, ModoEstorno& modo,
                                       const QString& numeroCaixa);

// EstornaSemEtiqueta: the manual reading's text that matches no label layout, taken as
// the id of a lot without label registered in the manifest. Only in reversal mode (the
// batch's user, motive and count apply as to any box); false when not in reversal mode
// or no such registration exists, so the manual reading says the label is unknown.
// True when one was found: reversed, or refused with its message shown.
bool EstornaSemEtiqueta(EstacaoExpedicao& estacao, ModoEstorno& modo, const QString& idLote);

}  // namespace estacao
