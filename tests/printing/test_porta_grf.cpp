// The GRF port in the workstation's settings file, the old PORT.INI's first line read
// when none is stored there, and the file's other entries kept.
#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include "devices/impressao/porta_grf.h"
#include "devices/portas_locais.h"
#include "support/qt_print.h"

namespace {

TEST(PortaGRF, StoredInTheWorkstationsSettingsFileElseReadFromTheOldPortIni) {
    QTemporaryDir dir;
    const devices::PortasLocais portas(dir.filePath("portas.ini"));
    EXPECT_EQ(impressao::PortaGRFSalva(portas), "");

    QFile legado(dir.filePath("PORT.INI"));
    ASSERT_TRUE(legado.open(QIODevice::WriteOnly));
    legado.write("[PORTA] LPT2  \r\n[ComPortBalanca]\r\nPort=COM1\r\n");
    legado.close();
    {
        QSettings ini(portas.arquivo(), QSettings::IniFormat);
        ini.setValue("Portas/COM1", "/dev/ttyUSB0");
        ini.setValue("Geral/PortIniLegado", legado.fileName());
    }
    EXPECT_EQ(impressao::PortaGRFSalva(portas), "LPT2");

    impressao::GravaPortaGRF(portas, "socket://10.0.0.7:9100");
    EXPECT_EQ(impressao::PortaGRFSalva(portas), "socket://10.0.0.7:9100");
    EXPECT_EQ(portas.dispositivo("COM1"), "/dev/ttyUSB0");
}

}  // namespace
