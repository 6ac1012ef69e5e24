/*
 * Drives TNumEdit through real key presses, clicks, pastes and focus changes inside a shown
 * dialog, and checks TLabel3D's style and auto-size rules. Each test builds a Field and waits for
 * its dialog to become active so that keyboard focus works. It then reads back the text, caret,
 * selection, value and the number of beeps. init swaps the beep handler for a counter before each
 * test and each data row, and cleanup removes it. The expected strings use a comma for decimals
 * and dots for thousands grouping, which is the convention the edit both shows and parses.
 */
#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "ui/forms/beep.h"
#include "ui/forms/label3d.h"
#include "ui/forms/num_edit.h"

namespace {

// A shown dialog with a TNumEdit followed by a plain edit, in tab order.
struct Field {
    // The dialog is declared first because both edits are created with it as parent in their
    // member initializers; members are built in declaration order, and the dialog deletes its
    // children when the Field goes away.
    QDialog dialog;
    TNumEdit* edit = new TNumEdit(&dialog);
    QLineEdit* next = new QLineEdit(&dialog);
    Field() {
        auto* layout = new QVBoxLayout(&dialog);
        layout->addWidget(edit);
        layout->addWidget(next);
        // Showing the dialog here lets each test wait until the window is active before giving
        // focus; a hidden widget would not take keyboard focus.
        dialog.show();
    }
};

// Counts FocusIn events on the watched widget without consuming them, so a test can prove that
// focus never reached that widget, even for a moment.
class FocusProbe : public QObject {
public:
    explicit FocusProbe(QWidget* w) { w->installEventFilter(this); }
    int focusIns = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::FocusIn) ++focusIns;
        // Returning false lets every event continue on to the widget as usual.
        return false;
    }
};

}  // namespace

class NumEditTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        beeps_ = 0;
        // Every beep the forms code raises during a test increments beeps_ instead of going to the
        // normal handler, so rows can count beeps exactly.
        forms::setBeepHandler([this] { ++beeps_; });
    }
    // An empty handler drops the lambda that captures this, so no later beep reaches this test
    // object.
    void cleanup() { forms::setBeepHandler({}); }

    void keys_data();
    void keys();
    void shownFormattedUnlessFocused_data();
    void shownFormattedUnlessFocused();
    void clickOnUnfocusedFieldSelectsAll();
    void pasteThatIsNotANumberIsRefused_data();
    void pasteThatIsNotANumberIsRefused();
    void textThatIsNotANumberNeverReadsAsAnother();
    void leavingOutOfRangeKeepsTheFocus();
    void label3DStyleSwapsColoursAndSetsDepths_data();
    void label3DStyleSwapsColoursAndSetsDepths();
    void label3DAutoSizeFollowsTextSetAfterFont();

private:
    int beeps_ = 0;
};

void NumEditTest::keys_data() {
    QTest::addColumn<QString>("before");  // '|' marks the caret, [..] the selection
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("key");    // one character, or "BS"
    QTest::addColumn<QString>("after");  // '|' marks the caret
    QTest::addColumn<int>("beeps");

    // These rows cover the sign toggle, the decimal separator, digit limits set by decimals, and
    // the beep on refused keys.
    QTest::newRow("minus makes positive negative") << "10|,00" << 2 << "-"
                                                   << "-10|,00" << 0;
    QTest::newRow("minus makes negative positive") << "-10|,00" << 2 << "-"
                                                   << "10|,00" << 0;
    QTest::newRow("minus leaves zero alone") << "0|,00" << 2 << "-"
                                             << "0|,00" << 0;
    // Minus typed over a full selection replaces everything with the sign alone.
    QTest::newRow("minus over everything selected") << "[10,00]" << 2 << "-"
                                                    << "-|" << 0;
    QTest::newRow("minus at start of negative") << "|-5,00" << 2 << "-"
                                                << "|5,00" << 0;
    QTest::newRow("digit before the sign dropped") << "|-5,00" << 2 << "7"
                                                   << "|-5,00" << 0;
    QTest::newRow("letter beeps") << "12|,00" << 2 << "a"
                                  << "12|,00" << 1;
    QTest::newRow("space beeps") << "12|,00" << 2 << " "
                                 << "12|,00" << 1;
    // With zero decimals the field takes no separator at all, so the key is refused with a beep.
    QTest::newRow("separator without decimals beeps") << "12|" << 0 << "."
                                                      << "12|" << 1;
    QTest::newRow("dot types the decimal comma") << "12|" << 2 << "."
                                                 << "12,|" << 0;
    QTest::newRow("separator jumps past existing one") << "1|2,34" << 2 << ","
                                                       << "12,|34" << 0;
    // The separator is inserted after 12, turning 12345 into 12,345; only two decimals are
    // allowed, so the last digit is cut, leaving 12,|34.
    QTest::newRow("separator cuts beyond the decimals") << "12|345" << 2 << "."
                                                        << "12,|34" << 0;
    QTest::newRow("separator over everything selected") << "[12,34]" << 2 << ","
                                                        << ",|" << 0;
    QTest::newRow("digit in the integer part") << "12|,34" << 2 << "5"
                                               << "125|,34" << 0;
    // Inserting 9 at 12,|34 would give three decimals (12,934), so the last one is dropped, giving
    // 12,93 with the caret after the 9.
    QTest::newRow("digit overwrites when decimals are full") << "12,|34" << 2 << "9"
                                                             << "12,9|3" << 0;
    QTest::newRow("digit at end with decimals full beeps") << "12,34|" << 2 << "9"
                                                           << "12,34|" << 1;
    QTest::newRow("digit replaces a selected decimal") << "12,[3]4" << 2 << "9"
                                                       << "12,9|4" << 0;
    QTest::newRow("digit while decimals missing") << "12,3|" << 2 << "4"
                                                  << "12,34|" << 0;
    // Backspace at the end is let through even though a digit at the same spot beeps in the row
    // above.
    QTest::newRow("backspace passes with decimals full") << "12,34|" << 2 << "BS"
                                                         << "12,3|" << 0;
}

void NumEditTest::keys() {
    QFETCH(QString, before);
    QFETCH(int, decimals);
    QFETCH(QString, key);
    QFETCH(QString, after);
    QFETCH(int, beeps);

    Field f;
    QVERIFY(QTest::qWaitForWindowActive(&f.dialog));
    f.edit->setDecimals(decimals);
    f.edit->setFocus();
    QString text = before;
    // Both marker positions are taken before the markers are stripped. For 12,[3]4, the '[' is at
    // 3 and the ']' at 5, so the selection starts at 3 with length 5-3-1 = 1. Without a selection,
    // the '|' index is the caret in the stripped text, for example 2 in 10|,00.
    const qsizetype selStart = text.indexOf('['), caret = text.indexOf('|');
    text.remove('[').remove(']').remove('|');
    f.edit->setText(text);
    if (selStart >= 0)
        f.edit->setSelection(int(selStart), int(before.indexOf(']') - selStart - 1));
    else
        f.edit->setCursorPosition(int(caret));

    if (key == "BS")
        QTest::keyClick(f.edit, Qt::Key_Backspace);
    else
        QTest::keyClick(f.edit, key.at(0).toLatin1());

    QString shown = f.edit->text();
    // Marking the caret with '|' lets the result be compared in the same notation as the 'after'
    // column.
    shown.insert(f.edit->cursorPosition(), '|');
    QCOMPARE(shown, after);
    QCOMPARE(beeps_, beeps);
}

// Unfocused text groups thousands only when the separator flag is set. Focused text drops the
// grouping but keeps the decimal comma and the number of decimals. For example, -0.001 at two
// decimals rounds to 0,00 and loses its minus sign.
void NumEditTest::shownFormattedUnlessFocused_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<bool>("separator");
    QTest::addColumn<QString>("unfocused");
    QTest::addColumn<QString>("focused");

    QTest::newRow("thousands") << 1234.5 << 2 << true << "1.234,50"
                               << "1234,50";
    QTest::newRow("millions negative") << -1234567.891 << 3 << true << "-1.234.567,891"
                                       << "-1234567,891";
    QTest::newRow("no separator wanted") << 1234.5 << 2 << false << "1234,50"
                                         << "1234,50";
    QTest::newRow("no decimals") << 98765.0 << 0 << true << "98.765"
                                 << "98765";
    QTest::newRow("rounds to zero without sign") << -0.001 << 2 << true << "0,00"
                                                 << "0,00";
    QTest::newRow("small") << 0.5 << 2 << true << "0,50"
                           << "0,50";
}

void NumEditTest::shownFormattedUnlessFocused() {
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(bool, separator);
    QFETCH(QString, unfocused);
    QFETCH(QString, focused);

    Field f;
    QVERIFY(QTest::qWaitForWindowActive(&f.dialog));
    // Focus moves to the other edit first, so the value is set and shown while TNumEdit is
    // unfocused.
    f.next->setFocus();
    f.edit->setDecimals(decimals);
    f.edit->setShowSeparator(separator);
    f.edit->setValue(value);
    QCOMPARE(f.edit->shownText(), unfocused);

    // Shift-tab from the plain edit enters the field by keyboard, as a user would in tab order.
    QTest::keyClick(f.next, Qt::Key_Backtab);
    QVERIFY(f.edit->hasFocus());
    QCOMPARE(f.edit->shownText(), focused);
    QCOMPARE(f.edit->selectedText(), focused);
    // The value equals the focused text read with '.' as the decimal point, for example
    // -1234567,891 gives -1234567.891.
    QCOMPARE(f.edit->value(), QString(focused).replace(',', '.').toDouble());
}

void NumEditTest::clickOnUnfocusedFieldSelectsAll() {
    Field f;
    QVERIFY(QTest::qWaitForWindowActive(&f.dialog));
    f.next->setFocus();
    f.edit->setValue(1234.5);
    // Clicks near the left edge at mid-height. A click that brings focus must select the whole
    // text instead of placing the caret.
    QTest::mouseClick(f.edit, Qt::LeftButton, {}, QPoint(5, f.edit->height() / 2));
    QVERIFY(f.edit->hasFocus());
    QCOMPARE(f.edit->selectedText(), "1234,50");
}

// Each refused row expects the field to keep its earlier 5,00, with value 5 and one beep. Accepted
// rows show the text ungrouped because the field has focus, so 1.234,56 ends up as 1234,56. Text
// with a dot as the decimal point, or with more decimals than the two shown, is refused.
void NumEditTest::pasteThatIsNotANumberIsRefused_data() {
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("text");  // after the paste over the whole field
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("beeps");

    QTest::newRow("other convention refused") << "1,234.56"
                                              << "5,00" << 5.0 << 1;
    QTest::newRow("stray letter refused") << "12a3"
                                          << "5,00" << 5.0 << 1;
    QTest::newRow("dot decimals refused") << "12.5"
                                          << "5,00" << 5.0 << 1;
    QTest::newRow("two separators refused") << "1,2,3"
                                            << "5,00" << 5.0 << 1;
    QTest::newRow("too many decimals refused") << "3,14159"
                                               << "5,00" << 5.0 << 1;
    QTest::newRow("minus inside refused") << "12-3"
                                          << "5,00" << 5.0 << 1;
    QTest::newRow("grouped thousands read") << "1.234,56"
                                            << "1234,56" << 1234.56 << 0;
    QTest::newRow("plain number read") << "-7,25"
                                       << "-7,25" << -7.25 << 0;
    QTest::newRow("blanks around read") << " 42 "
                                        << "42" << 42.0 << 0;
}

void NumEditTest::pasteThatIsNotANumberIsRefused() {
    QFETCH(QString, clipboard);
    QFETCH(QString, text);
    QFETCH(double, value);
    QFETCH(int, beeps);

    Field f;
    QVERIFY(QTest::qWaitForWindowActive(&f.dialog));
    // The value is set before focus. Selecting all makes the paste replace the whole field, which
    // the 'text' column assumes.
    f.edit->setValue(5);
    f.edit->setFocus();
    f.edit->selectAll();
    QGuiApplication::clipboard()->setText(clipboard);
    // Ctrl+V sends the paste through the edit's own key handling, the same path a user takes.
    QTest::keyClick(f.edit, Qt::Key_V, Qt::ControlModifier);

    QCOMPARE(f.edit->text(), text);
    QCOMPARE(f.edit->value(), value);
    QCOMPARE(beeps_, beeps);
}

void NumEditTest::textThatIsNotANumberNeverReadsAsAnother() {
    TNumEdit edit;
    // Naming the base-class setter puts these raw strings into the field as they are. value() must
    // then read 12a3 as 0 rather than as part of a number, and read 1.234 as grouped thousands,
    // 1234.
    edit.QLineEdit::setText("12a3");
    QCOMPARE(edit.value(), 0.0);
    edit.QLineEdit::setText("1.234");
    QCOMPARE(edit.value(), 1234.0);
}

// With the range 1..10, the empty field reads as 0,00, which is below the minimum, so the first
// Tab is refused.
void NumEditTest::leavingOutOfRangeKeepsTheFocus() {
    Field f;
    QVERIFY(QTest::qWaitForWindowActive(&f.dialog));
    f.edit->setMinValue(1);
    f.edit->setMaxValue(10);
    f.edit->setFocus();
    FocusProbe nextProbe(f.next);
    // editingFinished must not fire while leaving is refused; the count checked below stays 0.
    QSignalSpy exited(f.edit, &QLineEdit::editingFinished);

    // Without a receiver of outOfRange the field beeps.
    QTest::keyClick(f.edit, Qt::Key_Tab);
    QVERIFY(f.edit->hasFocus());
    QCOMPARE(f.edit->selectedText(), "0,00");
    QCOMPARE(beeps_, 1);
    // The next edit never receives even a passing focus-in, so focus was held rather than taken
    // back.
    QCOMPARE(nextProbe.focusIns, 0);
    QCOMPARE(exited.size(), 0);

    // Once a receiver is connected to outOfRange, it is signalled instead of the field beeping,
    // which is why beeps_ stays at 1 below.
    QSignalSpy outOfRange(f.edit, &TNumEdit::outOfRange);
    // 11 is above the maximum of 10.
    f.edit->setValue(11);
    QTest::keyClick(f.edit, Qt::Key_Tab);
    QVERIFY(f.edit->hasFocus());
    QCOMPARE(outOfRange.size(), 1);
    QCOMPARE(beeps_, 1);

    // The maximum itself is accepted, so the limit is inclusive and Tab moves on to the next edit.
    f.edit->setValue(10);
    QTest::keyClick(f.edit, Qt::Key_Tab);
    QVERIFY(f.next->hasFocus());
    QCOMPARE(outOfRange.size(), 1);

    // No range: both limits 0.
    f.edit->setMinValue(0);
    f.edit->setMaxValue(0);
    f.edit->setFocus();
    // -50 is below the minimum of 0, yet Tab still passes because no range is checked.
    f.edit->setValue(-50);
    QTest::keyClick(f.edit, Qt::Key_Tab);
    QVERIFY(f.next->hasFocus());
}

void NumEditTest::label3DStyleSwapsColoursAndSetsDepths_data() {
    using S = TLabel3D::Style;
    QTest::addColumn<QList<int>>("styles");  // applied in order, starting from Raised
    QTest::addColumn<QColor>("high");
    QTest::addColumn<QColor>("shadow");
    QTest::addColumn<int>("depthHigh");
    QTest::addColumn<int>("depthShadow");

    // Starting from white high and black shadow, Lowered swaps the two colours and Floating swaps
    // them back. Setting the same style twice swaps only once, so the swap follows a change into
    // or out of Lowered. Raised and Lowered give depths 1 and 1, while Floating gives 0 and 5.
    QTest::newRow("lowered swaps")
        << QList<int>{int(S::Lowered)} << QColor(Qt::black) << QColor(Qt::white) << 1 << 1;
    QTest::newRow("floating keeps")
        << QList<int>{int(S::Floating)} << QColor(Qt::white) << QColor(Qt::black) << 0 << 5;
    QTest::newRow("lowered then floating swaps back")
        << QList<int>{int(S::Lowered), int(S::Floating)} << QColor(Qt::white) << QColor(Qt::black)
        << 0 << 5;
    QTest::newRow("floating then raised keeps") << QList<int>{int(S::Floating), int(S::Raised)}
                                                << QColor(Qt::white) << QColor(Qt::black) << 1 << 1;
    QTest::newRow("same style twice no swap") << QList<int>{int(S::Lowered), int(S::Lowered)}
                                              << QColor(Qt::black) << QColor(Qt::white) << 1 << 1;
}

void NumEditTest::label3DStyleSwapsColoursAndSetsDepths() {
    QFETCH(QList<int>, styles);
    QFETCH(QColor, high);
    QFETCH(QColor, shadow);
    QFETCH(int, depthHigh);
    QFETCH(int, depthShadow);

    TLabel3D label("<F8>");
    for (int s : styles) label.setStyle(TLabel3D::Style(s));
    QCOMPARE(label.colorHigh(), high);
    QCOMPARE(label.colorShadow(), shadow);
    QCOMPARE(label.depthHigh(), depthHigh);
    QCOMPARE(label.depthShadow(), depthShadow);
    // A negative shadow depth is stored as 0.
    label.setDepthShadow(-3);
    QCOMPARE(label.depthShadow(), 0);
}

void NumEditTest::label3DAutoSizeFollowsTextSetAfterFont() {
    // The order a form built in Designer sets them: geometry, font, then the text.
    TLabel3D label;
    label.setGeometry(0, 0, 130, 30);
    QFont font = label.font();
    font.setPointSize(16);
    label.setFont(font);
    label.setText("12.345,678");
    // The label resizes to its size hint on the last call, setText, even though its geometry was
    // set first. Its width covers the text at the 16-point font rather than the default one.
    QCOMPARE(label.size(), label.sizeHint());
    QVERIFY(label.width() > QFontMetrics(font).horizontalAdvance("12.345,678"));
}

QTEST_MAIN(NumEditTest)
#include "test_num_edit.moc"
