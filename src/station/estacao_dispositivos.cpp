#include "station/dispositivos_estacao.h"
#include "station/estacao_expedicao.h"

namespace estacao {

// ---- The workstation's devices ----------------------------------------------------------

// The reading mode's set-up of a workstation with a serial reader ("S"): without devices
// (a station opened for a test, a host without ports) labels come from the label edit.
void EstacaoExpedicao::abreLeitorSerial() {
    if (dispositivos_) dispositivos_->abrirConexaoLeitor();
}

}  // namespace estacao
