#include "ui/forms/single_line_paste.h"

#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QRegularExpression>

namespace forms {

namespace {

constexpr char kKept[] = "keepsFirstLinePasted";

void cutAtFirstLineBreak(QLineEdit* edit) {
    static const QRegularExpression lineBreak(QStringLiteral("[\\r\\n\\x{2028}\\x{2029}]"));
    const QString text = edit->text();
    const int cut = text.indexOf(lineBreak);
    if (cut < 0) return;
    // The edit never holds a line break of its own, so the first one belongs to the
    // text just put in, which ends at the cursor; what followed the cursor stays.
    const int end = edit->cursorPosition();
    edit->setText(text.left(cut) + (end > cut ? text.mid(end) : QString()));
    edit->setCursorPosition(cut);
}

}  // namespace

void keepFirstLinePasted(QLineEdit* edit) {
    if (!edit || edit->property(kKept).toBool()) return;
    edit->setProperty(kKept, true);
    // The edit's current text, not the signal's: another receiver may have changed it.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit] { cutAtFirstLineBreak(edit); });
}

void keepFirstLinePasted(QWidget* form) {
    if (!form) return;
    for (QLineEdit* edit : form->findChildren<QLineEdit*>()) {
        if (qobject_cast<QAbstractSpinBox*>(edit->parentWidget())) continue;
        keepFirstLinePasted(edit);
    }
}

}  // namespace forms
