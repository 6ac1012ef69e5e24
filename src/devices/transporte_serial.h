#pragma once

#include <QObject>
#include <QSerialPort>
#include <functional>
#include <memory>

#include "devices/configuracao_serial.h"
#include "devices/portas_locais.h"
#include "devices/separador_pacotes.h"
#include "devices/sinal_erro.h"

namespace devices {

// "Porta de Comunicação parametrizada "<porta>" não existe ou está indisponível."
QString mensagemPortaIndisponivel(const QString& porta);

// A serial device of the workstation (a scale or a barcode reader): opened by its
// configured name through the local port map, with the configured settings, and
// delivering the packets its delimiters cut from the byte stream.
class TransporteSerial : public QObject, public CanalSerial {
    Q_OBJECT
public:
    explicit TransporteSerial(PortasLocais portas = PortasLocais(), QObject* parent = nullptr);
    ~TransporteSerial() override;

    // Opens the port; an empty text when it is open, else the message for the
    // operator: the port does not exist or is not a character device, or a setting
    // the device cannot take (named with the port).
    QString abre(const ConfiguracaoSerial& configuracao);
    void fecha();
    bool conectado() const override;
    bool envia(const QByteArray& dados) override;
    // Discards what is waiting in the port and in the packet splitter.
    void limpaBuffers();

    void defineDelimitadores(const QByteArray& inicio, const QByteArray& fim,
                             bool incluiDelimitadores);
    const ConfiguracaoSerial& configuracao() const { return configuracao_; }
    const PortasLocais& portas() const { return portas_; }

    // Reads for up to `ms` milliseconds, stopping early when `basta` is satisfied by
    // what arrived; the raw bytes, for probing a port.
    QByteArray leDurante(int ms, const std::function<bool(const QByteArray&)>& basta);

signals:
    void pacote(const QByteArray& dados);

private:
    void chegaramDados();

    PortasLocais portas_;
    // A fresh port object for every opening: a reopened one refuses settings (parity)
    // that a new one takes.
    std::unique_ptr<QSerialPort> porta_;
    SeparadorPacotes separador_;
    ConfiguracaoSerial configuracao_;
};

// The configured port exists here: it maps to a character device that opens.
bool PortaSerialExiste(const PortasLocais& portas, const QString& nome);

}  // namespace devices
