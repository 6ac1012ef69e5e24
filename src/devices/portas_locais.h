#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "devices/configuracao_serial.h"

namespace devices {

// The workstation's own port settings, kept in an INI file in the user's config
// folder ($XDG_CONFIG_HOME/expedicao/portas.ini, or the file EXPEDICAO_PORTAS_INI
// names). The shared database names serial ports the Windows way ("COM3"); here
// they become devices:
//
//   [Portas]
//   COM3=/dev/serial/by-id/usb-Toledo_...
//   COM2=/dev/ttyUSB1
//   [Geral]
//   PortIniLegado=/srv/expedicao/PORT.INI
//
// A port named by a device path in the database is used as is. The settings the
// setup of a port stores (what PORT.INI kept) go in a section per port component;
// a legacy PORT.INI named under [Geral] is read when a component has none here.
class PortasLocais {
public:
    explicit PortasLocais(QString arquivo = arquivoPadrao());
    static QString arquivoPadrao();
    const QString& arquivo() const { return arquivo_; }

    // The device of a port name: a path as is, a mapped name its device, else empty.
    QString dispositivo(const QString& nomePorta) const;
    // The port names mapped to devices, in the order of their names (COM1, COM2, …).
    QStringList nomesMapeados() const;

    // The local file of the file-fed scale whose path the configuration gives the
    // Windows way: [Arquivos] Balanca=… when set, else the file's name alone in
    // $XDG_DATA_HOME/expedicao/balanca. Empty when nothing is configured.
    QString arquivoBalanca(const QString& caminhoConfigurado) const;

    std::optional<ConfiguracaoSerial> configuracaoSalva(const QString& componente) const;
    void salvaConfiguracao(const QString& componente, const ConfiguracaoSerial& c) const;

    // The settings of a section of a legacy PORT.INI (keys Port, BaudRate, DataBits,
    // StopBits, Parity, FlowControl, written as "9600"/"br9600", "8"/"dbEight",
    // "1"/"sbOneStopBit", "None"/"prNone", "Hardware"/"fcHardware").
    static std::optional<ConfiguracaoSerial> lePortIniLegado(const QString& arquivo,
                                                             const QString& secao);

private:
    QString arquivo_;
};

// A device the serial transports may open: a character device (a symbolic link such
// as /dev/serial/by-id/… is followed to it). Regular files, folders and missing
// paths are refused.
bool dispositivoDeCaractere(const QString& caminho);

}  // namespace devices
