// "GENERIC" labels through a private CUPS scheduler: a raw queue whose device is a
// capture server gets the label byte for byte; a missing queue and a stopped scheduler
// give their messages.
#include <cups/cups.h>
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "captura_tcp.h"
#include "cups_privado.h"
#include "devices/impressao/erro_impressao.h"
#include "devices/impressao/impressora_etiquetas.h"
#include "devices/impressao/impressora_spooler.h"
#include "erro_de.h"
#include "support/qt_print.h"

namespace {

using namespace impressao;

// Each test gets its own scheduler and capture server; SetUp points the CUPS client at that
// scheduler and TearDown puts back the default server.
class SpoolerCups : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(cups_.erro().isEmpty()) << cups_.erro().toStdString();
        cupsSetServer(cups_.servidor().toUtf8().constData());
    }
    void TearDown() override { cupsSetServer(nullptr); }

    CupsPrivado cups_;
    CapturaTcp impressora_;
};

TEST_F(SpoolerCups, GenericQueueGetsTheLabelByteForByte) {
    // Nothing listens on port 1; this queue checks that "generic" chooses the queue with Generic
    // in its name, ignoring case, over any other.
    ASSERT_TRUE(cups_.criaFilaRaw("Escritorio", "socket://127.0.0.1:1"));
    ASSERT_TRUE(cups_.criaFilaRaw("Zebra_generic_raw",
                                  "socket://127.0.0.1:" + QString::number(impressora_.porta())))
        << cups_.erro().toStdString();
    const QString etiqueta = QStringLiteral("^XA^CI28^FDAçúcar ~ não^FS\n^XZ");
    ImpressoraEtiquetas saida({});
    saida.EnviarImpressora(etiqueta, "generic");
    // The wait is long because the job passes through the scheduler; the raw queue forwards the
    // label unchanged, with ^, ~ and its line break, and no CR LF added.
    EXPECT_EQ(impressora_.recebe(60000), etiqueta.toUtf8());
}

TEST_F(SpoolerCups, NoGenericNorDefaultQueueSaysSo) {
    ASSERT_TRUE(cups_.criaFilaRaw("Escritorio", "socket://127.0.0.1:1"));
    // Only the Escritorio queue exists, with no Generic in its name and not made the default.
    EXPECT_EQ(erroDe([] { EnviarImpressoraSpooler("Generic", "^XA^XZ"); }),
              "Nenhuma fila de impressão com \"Generic\" no nome nem fila padrão encontrada. A "
              "etiqueta não foi enviada.");
}

TEST_F(SpoolerCups, QueueRefusingJobsGivesItsError) {
    // Per the test's name, false creates the queue refusing jobs; the message begins with the
    // queue's name.
    ASSERT_TRUE(cups_.criaFilaRaw("Generic", "socket://127.0.0.1:1", false));
    const QString erro = erroDe([] { EnviarImpressoraSpooler("Generic", "^XA^XZ"); });
    EXPECT_TRUE(erro.startsWith("A fila de impressão Generic recusou a etiqueta: "))
        << erro.toStdString();
}

TEST_F(SpoolerCups, StoppedSchedulerGivesThePortsMessageAndWhy) {
    // With the scheduler stopped the queues cannot be listed, and that cause follows the port's
    // message.
    cups_.para();
    ImpressoraEtiquetas saida({});
    const QString erro = erroDe([&] { saida.EnviarImpressora("^XA^XZ", "GENERIC"); });
    EXPECT_TRUE(
        erro.startsWith("Problemas ao abrir conexão com a porta GENERIC da impressora !\n"
                        "Não foi possível consultar as filas de impressão: "))
        << erro.toStdString();
}

}  // namespace
