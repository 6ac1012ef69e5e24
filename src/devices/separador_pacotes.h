#pragma once

#include <QByteArray>
#include <QList>

namespace devices {

// Cuts a byte stream into the packets a device sends, whatever the reads: a packet
// split over several reads comes out once whole, several packets in one read come
// out one by one.
// - start and stop set: a packet runs from a start to the next stop; bytes before a
//   start are noise and dropped, and so is a frame cut short by a new start.
// - stop only: a packet is everything up to a stop.
// - start only: a packet runs from one start to the next.
// - neither: every read is a packet as it came.
// With incluiDelimitadores the start and stop strings stay in the packet.
class SeparadorPacotes {
public:
    SeparadorPacotes(QByteArray inicio = {}, QByteArray fim = {}, bool incluiDelimitadores = true);

    // Adds bytes and returns the packets they complete.
    QList<QByteArray> acrescenta(const QByteArray& dados);
    void limpa() { pendente_.clear(); }
    const QByteArray& inicio() const { return inicio_; }
    const QByteArray& fim() const { return fim_; }

    // A buffer that grows past this without forming a packet is noise: it is dropped.
    static constexpr int kTamanhoMaximo = 4096;

private:
    QByteArray inicio_;
    QByteArray fim_;
    bool incluiDelimitadores_;
    QByteArray pendente_;
};

// The delimiter of a character code of the configuration; 0 means none.
QByteArray delimitador(int codigoCaracter);

}  // namespace devices
