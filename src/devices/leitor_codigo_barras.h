#pragma once

#include <QObject>
#include <deque>

#include "devices/parametrizacao_periferico.h"
#include "devices/transporte_serial.h"

namespace devices {

// Where a label read by the serial reader goes: the station routes it (pallet "P",
// box, "R" labels, the wait for a weighing, the reading pipeline).
class DestinoLeitura {
public:
    virtual ~DestinoLeitura() = default;
    // One label, trimmed and upper-cased.
    virtual void ComDataPacket1Packet(const QString& codBarra) = 0;
};

// "\r\nÉ necessário configurar a porta do Leitor no Parâmetros de Produção! "
QString mensagemLeitorSemPorta();

// The workstation's serial barcode reader: lines ended by CR LF become labels. A
// label read while another is being handled (the station may be showing a dialog)
// waits in a queue and is handled after it, in order: never dropped, never handled
// inside the handling of another.
class LeitorCodigoBarras : public QObject {
    Q_OBJECT
public:
    explicit LeitorCodigoBarras(DestinoLeitura& destino, PortasLocais portas = PortasLocais(),
                                QObject* parent = nullptr);

    // Opens the reader of a workstation whose reader type is "S"; nothing when it is
    // open already. The message to show when the port is not configured, does not
    // exist or refuses a setting; empty when open.
    QString abrirConexaoLeitor(const TParametrizacaoPeriferico& p);
    void fecha();
    bool conectado() const { return porta_.conectado(); }
    // The reader's port: the bell feedback goes out through it.
    TransporteSerial& porta() { return porta_; }

    // The channel for the bell feedback of a refusal: the open port of a serial
    // reader configured to give feedback, else none.
    CanalSerial* canalFeedback(const TParametrizacaoPeriferico& p);

    // One line from the port (CR LF removed).
    void recebePacote(const QByteArray& pacote);
    std::size_t pendentes() const { return fila_.size(); }

    // SuspendeLeitorSerial / RetomaLeitorSerial: while the station is busy with
    // something else (a reading typed in the label edit, a dialog of the operator),
    // labels read wait in the queue; when the last suspension ends they are handled
    // from the event loop, after the handler that suspended has returned.
    void SuspendeLeitorSerial() { ++suspensoes_; }
    void RetomaLeitorSerial();
    bool suspenso() const { return suspensoes_ > 0; }

private:
    void processaFila();
    void agendaFila();

    DestinoLeitura& destino_;
    TransporteSerial porta_;
    std::deque<QString> fila_;
    bool processando_ = false;
    int suspensoes_ = 0;
    bool agendada_ = false;
};

}  // namespace devices
