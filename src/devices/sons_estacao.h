#pragma once

#include <QString>

#include "devices/portas_locais.h"
#include "devices/sinal_erro.h"

namespace devices {

// The station's sound files: the workstation's settings ([Sons] OK=…, Pedido=… in the
// local port settings file) or, by default, ok.wav and chimes.wav in the sounds folder.
QString arquivoSomOK(const PortasLocais& configuracao);
QString arquivoSomPedido(const PortasLocais& configuracao);

// Plays the file when it exists, else the system beep; never throws.
void tocaSom(SoundPlayer* player, const QString& arquivo);

}  // namespace devices
