/*
 * Maps a peripheral's stored settings to serial port settings for the scale and the barcode
 * reader. Baud rates and data bits outside fixed lists become no value, so the port keeps its own
 * setting.
 */
#include "devices/configuracao_serial.h"

#include <algorithm>
#include <initializer_list>

namespace devices {

namespace {

std::optional<int> seEstiver(int valor, std::initializer_list<int> aceitos) {
    // E.g. 14400 in the scale's list stays 14400; 1000 gives no value.
    if (std::find(aceitos.begin(), aceitos.end(), valor) != aceitos.end()) return valor;
    return std::nullopt;
}

double bitsParada(double valor) {
    // Exact comparison: 1 and 1.5 are kept, 0 or 3 give 2.
    if (valor == 1) return 1;
    if (valor == 1.5) return 1.5;
    return 2;
}

}  // namespace

ConfiguracaoSerial configuracaoSerialBalanca(const TParametrizacaoPeriferico& p) {
    ConfiguracaoSerial c;
    c.porta = p.PortaComunicacao;
    c.baudRate = seEstiver(p.BitsSegundos, {110, 300, 600, 1200, 2400, 4800, 9600, 14400, 19200,
                                            38400, 56000, 57600, 115200, 128000, 256000});
    c.dataBits = seEstiver(p.BitsDados, {5, 6, 7, 8});
    c.stopBits = bitsParada(p.BitsParada);
    c.paridade = p.Paridade;
    c.fluxo = p.ControleFluxo;
    return c;
}

ConfiguracaoSerial configuracaoSerialLeitor(const TParametrizacaoPeriferico& p) {
    ConfiguracaoSerial c;
    c.porta = p.PortaComunicacaoLeitor;
    // A narrower list than the scale's: 57600 is kept for the scale but dropped for the reader.
    c.baudRate = seEstiver(p.BitsSegundosLeitor, {2400, 4800, 9600, 14400, 19200, 38400});
    c.dataBits = seEstiver(p.BitsDadosLeitor, {5, 6, 7, 8});
    c.stopBits = bitsParada(p.BitsParadaLeitor);
    c.paridade = p.ParidadeLeitor;
    c.fluxo = p.ControleFluxoLeitor;
    return c;
}

}  // namespace devices
