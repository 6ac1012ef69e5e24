#pragma once

#include <QLineEdit>

// A single-line edit for a number. While it has the focus it holds the number in fixed
// notation ("1234,50") and filters the keys typed; without the focus it shows the number
// with thousands separators ("1.234,50"). Separators are Brazilian whatever the
// workstation's locale: ',' for the decimals (both ',' and '.' typed give it) and '.' for
// thousands.
//
// Text that is not a number is refused where it comes in: a paste or a drop such as
// "12a3", "12.5" or "1,234.56" leaves the field as it was and beeps, so a stray character
// never turns into another weight. A pasted "1.234,56" is read as 1234.56. Text put in
// by code through QLineEdit::setText is not checked; text that does not read as a
// number has the value 0.
class TNumEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(double value READ value WRITE setValue)
    Q_PROPERTY(int decimals READ decimals WRITE setDecimals)
    Q_PROPERTY(bool showSeparator READ showSeparator WRITE setShowSeparator)
    Q_PROPERTY(double minValue READ minValue WRITE setMinValue)
    Q_PROPERTY(double maxValue READ maxValue WRITE setMaxValue)
public:
    explicit TNumEdit(QWidget* parent = nullptr);

    double value() const;
    // Writes the number in fixed notation with decimals() decimals (selected when the
    // field has the focus).
    void setValue(double value);

    int decimals() const { return decimals_; }
    void setDecimals(int decimals);  // 0..15; the number is written again

    bool showSeparator() const { return showSeparator_; }
    void setShowSeparator(bool show);

    // Both 0 means no range.
    double minValue() const { return minValue_; }
    void setMinValue(double v) { minValue_ = v; }
    double maxValue() const { return maxValue_; }
    void setMaxValue(double v) { maxValue_ = v; }
    bool hasRange() const { return minValue_ != 0 || maxValue_ != 0; }
    bool isInRange() const;

    // What the field shows now: the edited text while it has the focus, the formatted
    // number otherwise.
    QString shownText() const;

signals:
    // The focus tried to leave with the value outside the range; the focus stays. Without
    // a receiver the field beeps instead.
    void outOfRange();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void typeCharacter(QChar c);
    void toggleSign();
    void replaceText(const QString& text, int cursor);

    int decimals_ = 2;
    bool showSeparator_ = true;
    double minValue_ = 0;
    double maxValue_ = 0;
    bool entered_ = false;  // had the focus (the range check applies on leaving)
    bool selectOnMousePress_ = false;
};
