#pragma once

#include <QString>

namespace devices {
class PortasLocais;
}

namespace impressao {

// The port the GRF files are downloaded to, kept in the workstation's own settings
// file (the port map of its scales and readers) as [Impressao] PortaGRF, so the file's
// other entries stay as they are. When none is stored there, the first line of the
// old workstation's PORT.INI named under [Geral] PortIniLegado ("[PORTA] LPT1") is
// read. Empty when no port was ever chosen.
QString PortaGRFSalva(const devices::PortasLocais& portas);
void GravaPortaGRF(const devices::PortasLocais& portas, const QString& porta);

}  // namespace impressao
