/*
 * Locates the workstation's sound files in one local folder and sends the error signal to the
 * speaker and the serial hand scanner, swallowing any exception either raises.
 */
#include "devices/sinal_erro.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace devices {

QString diretorioSons() {
    const QByteArray env = qgetenv("EXPEDICAO_SOUND_DIR");
    if (!env.isEmpty()) return QString::fromLocal8Bit(env);
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty()) base = QDir::homePath() + QStringLiteral("/.local/share");
    return base + QStringLiteral("/expedicao/sons");
}

QString arquivoSom(const QString& nomeWindows) {
    QString nome = nomeWindows;
    nome.replace(u'\\', u'/');
    // Backslashes become slashes first, so "c:\work\Erro.wav" and "Erro.wav" both give "Erro.wav".
    nome = nome.section(u'/', -1);
    // "." and ".." would name the folder or its parent, not a file in it.
    if (nome.isEmpty() || nome == u"." || nome == u"..") return {};
    return QDir(diretorioSons()).filePath(nome);
}

QByteArray sinalLeitor() { return QByteArray(5, '\x07'); }

void emiteSinalErro(SoundPlayer* player, const QString& arquivo, CanalSerial* leitor) {
    try {
        bool tocou = false;
        if (player && !arquivo.isEmpty() && QFileInfo::exists(arquivo))
            tocou = player->play(arquivo);
        if (!tocou && player) player->beep();
    } catch (...) {
    }
    // A separate try, so a sound that throws still lets the reader's bell go out.
    try {
        if (leitor && leitor->conectado()) leitor->envia(sinalLeitor());
    } catch (...) {
    }
}

}  // namespace devices
