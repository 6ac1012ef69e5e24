/*
 * Cuts a device's byte stream into packets by its start and stop strings. Each call to acrescenta
 * appends the read to pendente_, which carries an unfinished frame over to the next read, and
 * returns every packet the buffer now completes. Noise before a start is dropped. A frame cut
 * short by a new start is dropped. A buffer that passes kTamanhoMaximo without a packet is
 * cleared. With neither delimiter nothing is buffered and each read is returned as it came.
 */
#include "devices/separador_pacotes.h"

namespace devices {

SeparadorPacotes::SeparadorPacotes(QByteArray inicio, QByteArray fim, bool incluiDelimitadores)
    : inicio_(std::move(inicio)), fim_(std::move(fim)), incluiDelimitadores_(incluiDelimitadores) {}

QByteArray delimitador(int codigoCaracter) {
    // Out of range or 0 gives an empty array, meaning no delimiter; 3, for example, gives the
    // single byte 0x03.
    if (codigoCaracter <= 0 || codigoCaracter > 255) return {};
    return QByteArray(1, static_cast<char>(codigoCaracter));
}

QList<QByteArray> SeparadorPacotes::acrescenta(const QByteArray& dados) {
    QList<QByteArray> pacotes;
    // No delimiters: no buffering at all, and an empty read yields no packet.
    if (inicio_.isEmpty() && fim_.isEmpty()) {
        if (!dados.isEmpty()) pacotes << dados;
        return pacotes;
    }
    pendente_ += dados;
    for (;;) {
        qsizetype comeco = 0;
        if (!inicio_.isEmpty()) {
            comeco = pendente_.indexOf(inicio_);
            if (comeco < 0) {
                // Keep a tail that may be the beginning of a start string.
                pendente_ = pendente_.right(inicio_.size() - 1);
                break;
            }
            // Noise before the start is dropped, so the start always sits at index 0 and every
            // later offset counts from there.
            pendente_.remove(0, comeco);
            comeco = 0;
        }
        // Zero without a start string; the stop is searched after the start so that a stop equal
        // to the start is not found at the start itself.
        const qsizetype depoisInicio = inicio_.size();
        if (!fim_.isEmpty()) {
            const qsizetype f = pendente_.indexOf(fim_, depoisInicio);
            if (f < 0) break;
            // A frame cut short by a new start: the packet begins at the last start.
            if (inicio_ != fim_ && !inicio_.isEmpty()) {
                // Looks for a start lying wholly before the stop; ultimo > 0 means a later start
                // than the one at 0. With "[" and "]", "[AB[CD]" gives f=6 and ultimo=3, so "[AB"
                // is dropped and the next pass yields "[CD]".
                const qsizetype ultimo = pendente_.lastIndexOf(inicio_, f - inicio_.size());
                if (ultimo > 0) {
                    pendente_.remove(0, ultimo);
                    continue;
                }
            }
            const qsizetype tamanho = f + fim_.size();
            QByteArray pacote = pendente_.left(tamanho);
            pendente_.remove(0, tamanho);
            // With "[CD]", f=3 and mid(1, 2) keeps "CD"; with no start, depoisInicio is 0 and only
            // the stop is cut off.
            if (!incluiDelimitadores_) pacote = pacote.mid(depoisInicio, f - depoisInicio);
            pacotes << pacote;
        } else {
            // Start only: a packet ends where the next start begins, so the last packet stays
            // pending until another start arrives.
            const qsizetype proximo = pendente_.indexOf(inicio_, depoisInicio);
            if (proximo < 0) break;
            QByteArray pacote = pendente_.left(proximo);
            pendente_.remove(0, proximo);
            if (!incluiDelimitadores_) pacote = pacote.mid(depoisInicio);
            pacotes << pacote;
        }
    }
    // Checked only after the loop, so an unfinished frame over the limit is lost whole; in
    // stop-only mode, data with no stop grows until this point.
    if (pendente_.size() > kTamanhoMaximo) pendente_.clear();
    return pacotes;
}

}  // namespace devices
