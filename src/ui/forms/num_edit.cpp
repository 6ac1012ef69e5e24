/*
 * A number field that holds plain Brazilian notation while it has the focus and paints the grouped
 * form without it. Typed keys go from keyPressEvent to typeCharacter and toggleSign. These either
 * rewrite the text through replaceText, which skips the validator, or call QLineEdit's insert and
 * backspace, which NumberValidator checks; a refused edit emits inputRejected and beeps.
 * focusInEvent rewrites the value in fixed notation and selects it, focusOutEvent holds the focus
 * while the value is outside the range, and paintEvent draws shownText() only while unfocused.
 */
#include "ui/forms/num_edit.h"

#include <QKeyEvent>
#include <QMetaMethod>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QValidator>

#include "ui/forms/beep.h"
#include "ui/forms/number_text.h"

namespace {

using forms::kDecimalSeparator;

// Accepts only text that reads as a number with at most the field's decimals, and
// rewrites it without grouping; QLineEdit undoes any edit it refuses.
class NumberValidator : public QValidator {
public:
    // Built without a parent; the TNumEdit constructor then parents it to the edit. It reads the
    // decimals at every validate, so a later setDecimals applies at once.
    explicit NumberValidator(const TNumEdit* edit) : QValidator(nullptr), edit_(edit) {}

    State validate(QString& input, int& pos) const override {
        // The field's decimals are the limit, so pasting "1,234" into a two-decimal field is
        // refused.
        const auto parsed = forms::parseNumber(input, edit_->decimals());
        if (!parsed) return Invalid;
        // Grouped or padded input is rewritten plain, and the cursor moves back by the dots and
        // blanks before it: "1.234,56" with pos 8 becomes "1234,56" with pos 7.
        if (parsed->plain != input) {
            int dropped = 0;
            for (int i = 0; i < pos && i < input.size(); ++i)
                if (input[i] == forms::kThousandsSeparator || input[i].isSpace()) ++dropped;
            input = parsed->plain;
            pos = qBound(0, pos - dropped, int(input.size()));
        }
        // Half-typed text such as "" or "-" reads as 0 in parseNumber, so it is Acceptable too;
        // Intermediate is never returned.
        return Acceptable;
    }

private:
    const TNumEdit* edit_;
};

bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

}  // namespace

// The validator is installed before setValue(0), which writes "0,00" with the default two
// decimals.
TNumEdit::TNumEdit(QWidget* parent) : QLineEdit(parent) {
    auto* validator = new NumberValidator(this);
    validator->setParent(this);
    setValidator(validator);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(this, &QLineEdit::inputRejected, this, [] { forms::beep(); });
    setValue(0);
}

// No decimal limit here, so text put in by QLineEdit::setText with extra decimals still reads;
// text that is not a number gives 0.
double TNumEdit::value() const {
    const auto parsed = forms::parseNumber(text());
    return parsed ? parsed->value : 0.0;
}

void TNumEdit::setValue(double value) {
    QLineEdit::setText(forms::formatNumber(value, decimals_, false));
    if (hasFocus()) selectAll();
    update();
}

void TNumEdit::setDecimals(int decimals) {
    decimals = qBound(0, decimals, 15);
    if (decimals == decimals_) return;
    // The number is read before decimals_ changes and written again with the new count: "1,57" set
    // to one decimal becomes "1,6".
    const double v = value();
    decimals_ = decimals;
    setValue(v);
}

void TNumEdit::setShowSeparator(bool show) {
    showSeparator_ = show;
    update();
}

// Both bounds are inclusive. While both are 0 there is no range, and every value passes.
bool TNumEdit::isInRange() const {
    if (!hasRange()) return true;
    const double v = value();
    return v >= minValue_ && v <= maxValue_;
}

QString TNumEdit::shownText() const {
    if (hasFocus()) return text();
    return forms::formatNumber(value(), decimals_, showSeparator_);
}

void TNumEdit::replaceText(const QString& text, int cursor) {
    QLineEdit::setText(text);
    setCursorPosition(cursor);
}

void TNumEdit::keyPressEvent(QKeyEvent* event) {
    // Read-only fields and clipboard keys keep QLineEdit's handling; a paste still passes the
    // validator.
    if (isReadOnly() || event->matches(QKeySequence::Copy) || event->matches(QKeySequence::Paste) ||
        event->matches(QKeySequence::Cut)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const QString typed = event->text();
    const QChar c = typed.isEmpty() ? QChar() : typed.front();
    // Keys that type nothing (arrows, Home, Delete) and the form's keys go on as usual.
    if (typed.isEmpty() || c == u'\r' || c == u'\n' || c == u'\t' || c == QChar(0x1b) ||
        c == QChar(0x7f)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // Accepted here so that no character key reaches the parent, including the ones refused below.
    event->accept();
    if (event->key() == Qt::Key_Backspace || c == u'\b') {
        // With the cursor before the minus sign and nothing selected, Backspace is swallowed.
        if (value() < 0 && cursorPosition() == 0 && !hasSelectedText()) return;
        backspace();
        return;
    }
    typeCharacter(c);
}

void TNumEdit::typeCharacter(QChar c) {
    if (c == u'.' || c == u',') c = kDecimalSeparator;
    if (!isAsciiDigit(c) && c != u'-' && c != kDecimalSeparator) {
        forms::beep();
        return;
    }
    const QString s = text();
    const bool selection = hasSelectedText();
    const int pos = selection ? selectionStart() : cursorPosition();
    // After focus-in selects everything, this is true and the key replaces the whole number. An
    // empty text also counts as all selected.
    const bool allSelected = selectedText().size() == s.size();

    // Before the minus sign only the sign itself can be typed.
    if (value() < 0 && pos == 0 && !selection && c != u'-') return;
    if (c == kDecimalSeparator && decimals_ == 0) {
        forms::beep();
        return;
    }
    // A minus over a full selection starts a new negative number. Anywhere else it flips the sign
    // without moving off the digits.
    if (c == u'-') {
        if (allSelected)
            insert(QStringLiteral("-"));
        else
            toggleSign();
        return;
    }
    const qsizetype sep = s.indexOf(kDecimalSeparator);
    if (c == kDecimalSeparator) {
        if (allSelected) {
            insert(QString(c));
        } else if (sep >= 0) {
            // A second separator only moves the cursor just past the existing one.
            setCursorPosition(int(sep) + 1);
        } else {
            // At most `decimals` digits may follow the separator typed here.
            QString cut = s.left(pos + decimals_);
            // Digits beyond the allowed decimals are cut off: "12345" with pos 2 and 2 decimals
            // gives "12,34", cursor 3.
            cut.insert(pos, kDecimalSeparator);
            replaceText(cut, pos + 1);
        }
        return;
    }
    // A digit after the separator with every decimal already there.
    if (sep >= 0 && !selection && pos > sep && s.size() - sep - 1 >= decimals_) {
        // At the end with every decimal already typed there is no room left.
        if (pos >= s.size()) {
            forms::beep();
            return;
        }
        // The last decimal is dropped so the insert fits: "12,34" at pos 3 with '9' typed becomes
        // "12,93".
        replaceText(s.left(s.size() - 1), pos);
    }
    insert(QString(c));
}

void TNumEdit::toggleSign() {
    const QString s = text();
    const int pos = cursorPosition();
    const double v = value();
    // Zero keeps its text, so no "-0" appears. The cursor shifts by one so it stays on the same
    // digit.
    if (v > 0)
        replaceText(u'-' + s, pos + 1);
    else if (v < 0 && s.startsWith(u'-'))
        replaceText(s.mid(1), qMax(0, pos - 1));
}

void TNumEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    entered_ = true;
    // Rewrites the text in fixed notation and, now that the field has the focus, selects it all.
    setValue(value());
    // A mouse click that brings the focus would place the cursor and drop the selection, so the
    // next press selects all again.
    selectOnMousePress_ = event->reason() == Qt::MouseFocusReason;
}

void TNumEdit::mousePressEvent(QMouseEvent* event) {
    QLineEdit::mousePressEvent(event);
    if (std::exchange(selectOnMousePress_, false)) selectAll();
}

void TNumEdit::focusOutEvent(QFocusEvent* event) {
    const Qt::FocusReason reason = event->reason();
    // Window switches, popups and the menu bar take the focus only for a while, so no range check
    // is made for them.
    const bool leaving = reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
                         reason != Qt::MenuBarFocusReason;
    // Hidden or disabled fields, and fields never entered, do not hold the focus back.
    if (entered_ && leaving && !isInRange() && isVisible() && isEnabled()) {
        if (isSignalConnected(QMetaMethod::fromSignal(&TNumEdit::outOfRange)))
            emit outOfRange();
        else
            forms::beep();
        // The field keeps the focus: the control that was about to get it never does.
        setFocus(Qt::OtherFocusReason);
        selectAll();
        return;
    }
    // entered_ survives the short-lived losses, so the check still runs when the focus really
    // leaves.
    if (leaving) entered_ = false;
    selectOnMousePress_ = false;
    QLineEdit::focusOutEvent(event);
    update();
}

void TNumEdit::paintEvent(QPaintEvent* event) {
    if (hasFocus()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionFrame panel;
    // Unfocused, only the frame comes from the style; the grouped text is drawn by hand so the
    // model text stays plain.
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    QRect area = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
    area = area.marginsRemoved(textMargins()).adjusted(2, 1, -2, -1);
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    painter.drawText(area, int(alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter,
                     shownText());
}
