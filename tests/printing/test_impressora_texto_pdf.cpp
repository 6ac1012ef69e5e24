// "TSPRN": label text through Qt Print Support, printed to a PDF and read back as text.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "devices/impressao/impressora_etiquetas.h"
#include "support/qt_print.h"
#include "ui/impressao/impressora_texto_qt.h"

namespace {

// Runs pdftotext in layout mode with its output sent to stdout, waits for it to finish, and
// decodes that output as UTF-8.
QString textoDoPdf(const QString& pdf) {
    QProcess p;
    p.start(QStandardPaths::findExecutable("pdftotext"), {"-layout", pdf, "-"});
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST(ImpressoraTextoQt, EachLineIsALineOfThePrintedPage) {
    // Fails rather than skips when the tool is missing, so the print path is never silently left
    // untested.
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        FAIL() << "pdftotext (poppler-utils, installed by scripts/setup.sh) is needed";
    QTemporaryDir dir;
    const QString pdf = dir.filePath("tsprn.pdf");
    ui::ImpressoraTextoQt impressora(pdf);
    // Uses the Qt text printer as the label output, and sends to port "TSPRN" through it.
    impressao::ImpressoraEtiquetas saida({&impressora, {}});

    // The accented line checks the encoding end to end. The 80 extra lines overflow one page.
    QStringList linhas = {"ETIQUETA DE CAIXA", "PICANHA BOVINA 12,500 kg", "Cão e Açúcar",
                          "Validade: 09/03/2026"};
    for (int i = 1; i <= 80; ++i) linhas << QStringLiteral("LINHA %1").arg(i);
    // Lines are joined with CRLF, and each must come back as one printed line.
    saida.EnviarImpressora(linhas.join("\r\n"), "TSPRN");

    const QString texto = textoDoPdf(pdf);
    QStringList lidas;
    // Drops page-break form feeds, trims each line and skips blank ones, so only the printed text
    // is compared.
    for (const QString& l : texto.split('\n')) {
        const QString t = QString(l).remove('\f').trimmed();
        if (!t.isEmpty()) lidas << t;
    }
    EXPECT_EQ(lidas, linhas);
    EXPECT_GE(texto.count('\f'), 2);  // more lines than a page holds go on to the next
}

}  // namespace
