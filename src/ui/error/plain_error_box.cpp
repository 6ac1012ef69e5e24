/*
 * Shows an error text in a modal critical box with a single OK button. The reporter shows an
 * exception's what() text as UTF-8.
 */
#include "plain_error_box.h"

#include <QMessageBox>

void showErrorPlainly(const QString& text) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Erro"), text, QMessageBox::Ok);
    box.setObjectName(QStringLiteral("MensagemErro"));
    box.exec();
}

void PlainErrorReporter::report(const std::exception& error) {
    showErrorPlainly(QString::fromUtf8(error.what()));
}
