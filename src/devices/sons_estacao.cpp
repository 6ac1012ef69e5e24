/*
 * Reads the station's OK and order sound paths from the [Sons] group of the local port settings
 * file and plays a file or falls back to the system beep.
 */
#include "devices/sons_estacao.h"

#include <QFileInfo>
#include <QSettings>

namespace devices {

namespace {
QString arquivoConfigurado(const PortasLocais& configuracao, const char* chave,
                           const char* padrao) {
    const QSettings ini(configuracao.arquivo(), QSettings::IniFormat);
    const QString local =
        ini.value(QStringLiteral("Sons/") + QLatin1String(chave)).toString().trimmed();
    // A configured path is used exactly as written; only the default name is mapped into the
    // sounds folder by arquivoSom.
    return local.isEmpty() ? arquivoSom(QLatin1String(padrao)) : local;
}
}  // namespace

QString arquivoSomOK(const PortasLocais& c) {
    return arquivoConfigurado(c, "OK", "c:\\work\\ok.wav");
}
QString arquivoSomPedido(const PortasLocais& c) {
    return arquivoConfigurado(c, "Pedido", "c:\\work\\chimes.wav");
}

void tocaSom(SoundPlayer* player, const QString& arquivo) {
    if (!player) return;
    try {
        // isFile rejects folders and missing paths; a play that returns false falls through to the
        // beep.
        if (!arquivo.isEmpty() && QFileInfo(arquivo).isFile() && player->play(arquivo)) return;
        player->beep();
    } catch (...) {
    }
}

}  // namespace devices
