/*
 * Connects a loading station's scale over a serial port or the network and hands every delimited
 * frame to the weighing routines. Both transports emit pacote into recebe, and an unavailable
 * network scale becomes an aviso. ConectaBalanca configures the routines before choosing a
 * transport, and FechaConexaoPeriferico saves the serial settings before closing.
 */
#include "devices/balanca_estacao.h"

#include "devices/deteccao_porta_balanca.h"

namespace devices {

BalancaEstacao::BalancaEstacao(EstadoPesagem& estado, PainelPesagem& painel, PortasLocais portas,
                               QObject* parent)
    : QObject(parent), rotinas_(estado, painel), portas_(portas), serial_(portas), rede_() {
    connect(&serial_, &TransporteSerial::pacote, this, &BalancaEstacao::recebe);
    connect(&rede_, &TransporteRede::pacote, this, &BalancaEstacao::recebe);
    connect(&rede_, &TransporteRede::indisponivel, this, &BalancaEstacao::aviso);
}

void BalancaEstacao::recebe(const QByteArray& quadro) {
    // Scales send 8-bit text.
    rotinas_.ProcessaLeituraBalanca(QString::fromLatin1(quadro));
}

void BalancaEstacao::ConectaBalanca(const TParametrizacaoPeriferico& p, db::Connection* conn) {
    rotinas_.configura(p);
    const QByteArray inicio = delimitador(p.CaracterInicio);
    const QByteArray fim = delimitador(p.CaracterFim);
    // A network scale closes both transports, saving serial settings, before connecting.
    if (p.balancaComunicacao == u"I") {
        FechaConexaoPeriferico();
        rede_.defineDelimitadores(inicio, fim, true);
        rede_.conecta(p.balancaIP, static_cast<quint16>(p.balancaIpPorta));
        return;
    }
    // A configured item with any other code leaves the connections as they are; an unconfigured
    // one goes on with the saved serial settings.
    if (p.balancaComunicacao != u"S" && p.Parametrizado) return;
    rede_.fecha();
    FechaConexaoPeriferico();
    serial_.defineDelimitadores(inicio, fim, true);
    ConfiguracaoSerial c = configuracaoSerialBalanca(p);
    // With no saved settings the port is empty and nothing is opened.
    if (!p.Parametrizado) c = portas_.configuracaoSalva(kComponente).value_or(ConfiguracaoSerial{});
    if (c.porta.isEmpty()) return;
    const QString erro = serial_.abre(c);
    // With detection on, the open error is not shown; only the detection's message, if any.
    if (p.detectar_porta_serial == 1) {
        const ResultadoDeteccao r = DetectaPortaSerialBalanca(p, serial_, conn);
        if (!r.mensagem.isEmpty()) emit aviso(r.mensagem);
    } else if (!erro.isEmpty()) {
        emit aviso(erro);
    }
}

void BalancaEstacao::FechaConexaoPeriferico() {
    // Saved only while connected, so a failed open does not overwrite the stored settings.
    if (serial_.conectado()) portas_.salvaConfiguracao(kComponente, serial_.configuracao());
    serial_.fecha();
    rede_.fecha();
}

}  // namespace devices
