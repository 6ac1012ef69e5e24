/*
 * Shows each operator question as a modal QMessageBox over the stored parent. It maps the
 * application's icon and button sets to Qt's, puts Portuguese texts on the buttons, and maps the
 * button pressed back to an Answer.
 */
#include "dialog_interaction.h"

#include <QAbstractButton>
#include <QMessageBox>

app::Interaction::Answer DialogInteraction::ask(Icon icon, const QString& text,
                                                const QString& caption, Buttons buttons) {
    QMessageBox box(parent_);
    switch (icon) {
        case Icon::Information:
            box.setIcon(QMessageBox::Information);
            break;
        case Icon::Warning:
            box.setIcon(QMessageBox::Warning);
            break;
        case Icon::Error:
            box.setIcon(QMessageBox::Critical);
            break;
        case Icon::Confirmation:
            box.setIcon(QMessageBox::Question);
            break;
    }
    // An empty caption gets the default title.
    box.setWindowTitle(caption.isEmpty() ? QStringLiteral("Expedição") : caption);
    // Messages break lines with CR, CR LF or LF; a message box breaks only on LF.
    QString shown = text;
    // CR LF is replaced before lone CR, so "A\r\nB\rC" becomes "A\nB\nC" rather than getting two
    // breaks.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    box.setText(shown);
    QMessageBox::StandardButtons set;
    switch (buttons) {
        case Buttons::Ok:
            set = QMessageBox::Ok;
            break;
        case Buttons::YesNo:
            set = QMessageBox::Yes | QMessageBox::No;
            break;
        case Buttons::OkCancel:
            set = QMessageBox::Ok | QMessageBox::Cancel;
            break;
        case Buttons::YesNoCancel:
            set = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
            break;
    }
    box.setStandardButtons(set);
    // Only buttons present in the chosen set are relabelled. Ok keeps its default text.
    if (auto* yes = box.button(QMessageBox::Yes)) yes->setText(QStringLiteral("&Sim"));
    if (auto* no = box.button(QMessageBox::No)) no->setText(QStringLiteral("&Não"));
    if (auto* cancel = box.button(QMessageBox::Cancel)) cancel->setText(QStringLiteral("Cancelar"));
    // Any result other than Yes, No or Ok, such as a box dismissed another way, counts as Cancel.
    switch (box.exec()) {
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        case QMessageBox::Ok:
            return Answer::Ok;
        default:
            return Answer::Cancel;
    }
}
