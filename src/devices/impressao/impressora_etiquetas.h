#pragma once

#include <QString>
#include <functional>

#include "devices/impressao/destino_impressao.h"

namespace devices {
class PortasLocais;
}

namespace impressao {

class ImpressoraTexto;

// The workstation's printer outputs.
struct SaidasImpressora {
    // The system printer as a text device ("TSPRN"); none where the workstation has no
    // display.
    ImpressoraTexto* impressoraTexto = nullptr;
    // The local device path of a Windows port name ("LPT1", "COM1", "PRN"), from the
    // workstation's device settings (the same mapping as the scales and readers);
    // empty when the workstation maps none.
    std::function<QString(const QString& porta)> dispositivoDaPorta;
    // How long a network printer may take for each step.
    int esperaRedeMs = 10000;
};

// The outputs of this workstation: its port names mapped to devices by its own port
// settings, the same file as its scales' and readers'.
SaidasImpressora saidasDaEstacao(const devices::PortasLocais& portas,
                                 ImpressoraTexto* impressoraTexto = nullptr);

// Sends label texts and print files to the workstation's printer ports:
// - "GENERIC" (any case): a raw job to the spooler queue named with "Generic";
// - "TSPRN" (exactly so): the system printer as a text device, one line per line;
// - "socket://host:port" or "tcp://host:port": a network printer (port 9100);
// - any other name ("LPT1", "COM1", "PRN"): the character device the workstation maps
//   it to; a name it does not map is refused, never opened as a file.
class ImpressoraEtiquetas : public DestinoImpressao {
public:
    explicit ImpressoraEtiquetas(SaidasImpressora saidas) : saidas_(std::move(saidas)) {}

    // A finished label: nothing when blank; otherwise its UTF-8 text followed by CR LF
    // (the spooler gets the text exactly). Throws ErroImpressao ("Problemas ao abrir
    // conexão com a porta ... da impressora !", with what failed on a second line).
    void EnviarImpressora(const QString& texto, const QString& porta) override;

    // A print file of the line layouts: its lines joined without separators and
    // followed by CR LF, sent when not empty. Failures are not raised: their message
    // goes to `mostraMensagem` (the station's message window) and false comes back.
    bool EnviarArquivoImpressora(const QString& arquivo, const QString& porta,
                                 const std::function<void(const QString&)>& mostraMensagem);

    // The text exactly as it is (no line break added) to the port; "TSPRN" and the
    // other names as above. Throws FalhaPorta with the step that failed.
    void EnviarTextoExato(const QString& texto, const QString& porta) {
        escrevePorta(porta, texto);
    }

private:
    void escrevePorta(const QString& porta, const QString& texto);

    SaidasImpressora saidas_;
};

}  // namespace impressao
