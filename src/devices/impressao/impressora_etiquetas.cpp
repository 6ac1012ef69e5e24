/*
 * Sends label text to a printer port named as the workstation names it. escrevePorta picks the
 * route by port name, in this order: GENERIC to the "Generic" spooler printer, TSPRN to the
 * station's text printer line by line, network addresses over the network, and any other name to
 * the device path that the port map gives. Every route failure is raised as FalhaPorta with its
 * stage. EnviarImpressora turns that into an ErroImpressao. EnviarArquivoImpressora turns it into
 * a callback message and a false result. saidasDaEstacao wires the outputs from the station's
 * local ports.
 */
#include "devices/impressao/impressora_etiquetas.h"

#include <QFile>

#include "devices/impressao/erro_impressao.h"
#include "devices/impressao/falha_porta.h"
#include "devices/impressao/impressora_spooler.h"
#include "devices/impressao/impressora_texto.h"
#include "devices/impressao/saida_dispositivo.h"
#include "devices/impressao/saida_rede.h"
#include "devices/portas_locais.h"

namespace impressao {

namespace {

// Appended after the text for every route except the spooler in EnviarImpressora.
const QString kQuebraLinha = QStringLiteral("\r\n");

bool portaSpooler(const QString& porta) {
    return porta.compare(QLatin1String("GENERIC"), Qt::CaseInsensitive) == 0;
}

QString mensagemComDetalhe(const QString& mensagem, const QString& detalhe) {
    return detalhe.isEmpty() ? mensagem : mensagem + QLatin1Char('\n') + detalhe;
}

}  // namespace

void ImpressoraEtiquetas::escrevePorta(const QString& porta, const QString& texto) {
    if (portaSpooler(porta)) {
        try {
            EnviarImpressoraSpooler(QStringLiteral("Generic"), texto);
        } catch (const ErroImpressao& e) {
            throw FalhaPorta(EtapaPorta::Escrever, e.mensagem());
        }
        return;
    }
    // Unlike GENERIC, this name is compared case-sensitively.
    if (porta == QLatin1String("TSPRN")) {
        if (!saidas_.impressoraTexto)
            throw FalhaPorta(EtapaPorta::Abrir,
                             QStringLiteral("Não há impressora do sistema nesta estação."));
        QStringList linhas = texto.split(QLatin1Char('\n'));
        for (QString& linha : linhas)
            if (linha.endsWith(QLatin1Char('\r'))) linha.chop(1);
        // For example, "A\r\nB\r\n" prints the two lines A and B. A text with no newline stays one
        // line, even when empty.
        if (linhas.size() > 1 && linhas.last().isEmpty()) linhas.removeLast();
        try {
            saidas_.impressoraTexto->ImprimeLinhas(linhas);
        } catch (const std::exception& e) {
            throw FalhaPorta(EtapaPorta::Escrever, QString::fromUtf8(e.what()));
        }
        return;
    }
    if (EnderecoRede(porta)) {
        EscreveRede(porta, texto.toUtf8(), saidas_.esperaRedeMs);
        return;
    }
    // An unset lookup and an unmapped port are both reported as a failure to open.
    const QString caminho =
        saidas_.dispositivoDaPorta ? saidas_.dispositivoDaPorta(porta) : QString();
    if (caminho.isEmpty())
        throw FalhaPorta(
            EtapaPorta::Abrir,
            QStringLiteral("A porta %1 não está configurada nesta estação.").arg(porta));
    EscreveDispositivo(caminho, texto.toUtf8());
}

void ImpressoraEtiquetas::EnviarImpressora(const QString& texto, const QString& porta) {
    // Blank text is dropped silently, so nothing is printed and nothing is raised.
    if (texto.trimmed().isEmpty()) return;
    try {
        escrevePorta(porta, portaSpooler(porta) ? texto : texto + kQuebraLinha);
    } catch (const FalhaPorta& f) {
        // Every stage is worded as a problem opening the port, followed by the system's detail on
        // a second line.
        throw ErroImpressao(mensagemComDetalhe(
            QStringLiteral("Problemas ao abrir conexão com a porta %1 da impressora !").arg(porta),
            f.detalhe()));
    }
}

bool ImpressoraEtiquetas::EnviarArquivoImpressora(
    const QString& arquivo, const QString& porta,
    const std::function<void(const QString&)>& mostraMensagem) {
    QFile file(arquivo);
    // A missing file returns false without any message.
    if (!file.exists()) return false;
    if (!file.open(QIODevice::ReadOnly)) {
        mostraMensagem(
            QStringLiteral("Problemas ao acessar o arquivo de impressão \"%1\"!").arg(arquivo));
        return false;
    }
    QString texto;
    while (!file.atEnd()) {
        const QByteArray linha = file.readLine();
        if (linha.isEmpty() && file.error() != QFileDevice::NoError) {
            mostraMensagem(
                QStringLiteral("Problemas ao ler o arquivo de impressão \"%1\"!").arg(arquivo));
            return false;
        }
        QString t = QString::fromUtf8(linha);
        while (t.endsWith(QLatin1Char('\n')) || t.endsWith(QLatin1Char('\r'))) t.chop(1);
        texto += t;
    }
    // A file with no content other than line breaks returns false without any message.
    if (texto.isEmpty()) return false;
    try {
        // Here the CRLF is added even for GENERIC, unlike in EnviarImpressora.
        escrevePorta(porta, texto + kQuebraLinha);
    } catch (const FalhaPorta& f) {
        QString mensagem;
        switch (f.etapa()) {
            case EtapaPorta::Abrir:
                mensagem =
                    QStringLiteral("Problemas ao abrir a porta %1 da impressora !").arg(porta);
                break;
            case EtapaPorta::Escrever:
                mensagem = QStringLiteral("Problemas ao enviar dados para a impressora !");
                break;
            case EtapaPorta::Fechar:
                mensagem = QStringLiteral("Problemas ao fechar a conexão com a impressora !");
                break;
        }
        mostraMensagem(mensagemComDetalhe(mensagem, f.detalhe()));
        return false;
    }
    return true;
}

SaidasImpressora saidasDaEstacao(const devices::PortasLocais& portas,
                                 ImpressoraTexto* impressoraTexto) {
    SaidasImpressora saidas;
    saidas.impressoraTexto = impressoraTexto;
    // The lambda keeps its own copy of portas, so the lookup does not depend on the caller's
    // object staying alive.
    saidas.dispositivoDaPorta = [portas](const QString& porta) {
        return portas.dispositivo(porta);
    };
    return saidas;
}

}  // namespace impressao
