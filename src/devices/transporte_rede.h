#pragma once

#include <QObject>
#include <QTcpSocket>
#include <QTimer>

#include "devices/separador_pacotes.h"

namespace devices {

// A network scale: a TCP connection to the scale's host and port, read as a byte
// stream cut into frames by the scale's delimiters like a serial port. Connecting is
// asynchronous; after the peer drops, it connects again until closed. A frame cut by
// the drop is discarded, never joined to what the next connection sends.
class TransporteRede : public QObject {
    Q_OBJECT
public:
    explicit TransporteRede(QObject* parent = nullptr);
    ~TransporteRede() override;

    void defineDelimitadores(const QByteArray& inicio, const QByteArray& fim,
                             bool incluiDelimitadores);
    void conecta(const QString& host, quint16 porta);
    void fecha();
    bool conectado() const { return socket_.state() == QAbstractSocket::ConnectedState; }
    void setIntervaloReconexaoMs(int ms) { reconexao_.setInterval(ms); }

    static constexpr int kPrazoConexaoMs = 600;

signals:
    void pacote(const QByteArray& dados);
    // Once per conecta(), when the first attempt fails or does not connect in time:
    // the message for the operator.
    void indisponivel(const QString& mensagem);

private:
    void tenta();
    void falhou(const QString& mensagem);
    QString endereco() const;

    QTcpSocket socket_;
    QTimer reconexao_;
    QTimer prazo_;
    SeparadorPacotes separador_;
    QString host_;
    quint16 porta_ = 0;
    bool ativo_ = false;
    bool avisou_ = false;
};

}  // namespace devices
