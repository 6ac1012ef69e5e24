/*
 * Finds which serial port the configured scale is attached to. quadroDaBalanca cuts the bytes read
 * into packets using the scale's start and end characters, and it accepts them when any packet
 * passes pesoDoQuadro. DetectaPortaSerialBalanca builds the list of ports to try and opens each in
 * turn. It reads from each port for a bounded time and stops at the first port whose data the
 * scale accepts; that port is left open. When a connection is given and the found port differs
 * from PortaComunicacao, the new port is written back.
 */
#include "devices/deteccao_porta_balanca.h"

#include "devices/rotinas_pesagem.h"

namespace devices {

bool quadroDaBalanca(const TParametrizacaoPeriferico& p, const QByteArray& dados) {
    SeparadorPacotes separador(delimitador(p.CaracterInicio), delimitador(p.CaracterFim), true);
    // One accepted packet is enough; packets that come before or after it do not matter.
    for (const QByteArray& pacote : separador.acrescenta(dados))
        if (pesoDoQuadro(p, QString::fromLatin1(pacote))) return true;
    return false;
}

ResultadoDeteccao DetectaPortaSerialBalanca(const TParametrizacaoPeriferico& p,
                                            TransporteSerial& porta, db::Connection* conn,
                                            int esperaPorPortaMs) {
    ResultadoDeteccao r;
    // When detection is off, both porta and mensagem come back empty, which the caller cannot tell
    // apart from success except by porta.
    if (p.detectar_porta_serial != 1) return r;
    const ConfiguracaoSerial base = configuracaoSerialBalanca(p);
    QStringList candidatas{base.porta};
    for (const QString& nome : porta.portas().nomesMapeados())
        if (nome.compare(base.porta, Qt::CaseInsensitive) != 0) candidatas << nome;
    const auto ehDaBalanca = [&](const QByteArray& lido) { return quadroDaBalanca(p, lido); };
    for (const QString& nome : candidatas) {
        ConfiguracaoSerial c = base;
        c.porta = nome;
        // A non-empty result from abre means the port could not be opened; that port is skipped
        // without being closed.
        if (!porta.abre(c).isEmpty()) continue;
        // The same test decides whether to stop reading early and whether to accept what was read.
        if (ehDaBalanca(porta.leDurante(esperaPorPortaMs, ehDaBalanca))) {
            r.porta = nome;
            break;
        }
        // Reached only for a port that was rejected; break skips this, so the matching port stays
        // open for the caller.
        porta.fecha();
    }
    if (r.porta.isEmpty()) {
        r.mensagem = QStringLiteral(
            "Atenção! Balança não localizada! Verifique se a Balança está ligada e conectada na "
            "Estação de Trabalho!!");
        return r;
    }
    if (conn && r.porta.compare(p.PortaComunicacao, Qt::CaseInsensitive) != 0)
        AtualizaPortaSerialBalanca(*conn, p, r.porta);
    return r;
}

}  // namespace devices
