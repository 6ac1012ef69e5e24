#include "devices/impressao/porta_grf.h"

#include <QFile>
#include <QSettings>

#include "devices/portas_locais.h"

namespace impressao {

namespace {

const QString kChavePortaGRF = QStringLiteral("Impressao/PortaGRF");

// The old form: a first line "[PORTA] " followed by the port, read from its 8th
// character on.
QString primeiraLinhaPortIni(const QString& arquivo) {
    QFile file(arquivo);
    if (arquivo.isEmpty() || !file.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    return QString::fromUtf8(file.readLine()).mid(7).trimmed();
}

}  // namespace

QString PortaGRFSalva(const devices::PortasLocais& portas) {
    const QSettings ini(portas.arquivo(), QSettings::IniFormat);
    const QString porta = ini.value(kChavePortaGRF).toString().trimmed();
    if (!porta.isEmpty()) return porta;
    return primeiraLinhaPortIni(ini.value(QStringLiteral("Geral/PortIniLegado")).toString());
}

void GravaPortaGRF(const devices::PortasLocais& portas, const QString& porta) {
    QSettings ini(portas.arquivo(), QSettings::IniFormat);
    ini.setValue(kChavePortaGRF, porta.trimmed());
}

}  // namespace impressao
