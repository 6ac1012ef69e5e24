#pragma once

#include <QColor>
#include <QLabel>

// A caption drawn with a highlight and a shadow (the station's key hints such as
// "<F8>"). The caption is painted three times: in colorHigh, then in colorShadow moved
// right and down by depthHigh + depthShadow, and last in the font colour (grey by
// default) moved by depthHigh. Alignment, word wrap and the buddy (the focus control of
// the accelerator) are QLabel's.
class TLabel3D : public QLabel {
    Q_OBJECT
    Q_PROPERTY(Style style READ style WRITE setStyle)
    Q_PROPERTY(QColor colorHigh READ colorHigh WRITE setColorHigh)
    Q_PROPERTY(QColor colorShadow READ colorShadow WRITE setColorShadow)
    Q_PROPERTY(int depthHigh READ depthHigh WRITE setDepthHigh)
    Q_PROPERTY(int depthShadow READ depthShadow WRITE setDepthShadow)
    Q_PROPERTY(bool transparent READ transparent WRITE setTransparent)
    Q_PROPERTY(bool showAccelChar READ showAccelChar WRITE setShowAccelChar)
    Q_PROPERTY(bool autoSize READ autoSize WRITE setAutoSize)
public:
    enum class Style { Raised, Lowered, Floating };
    Q_ENUM(Style)

    explicit TLabel3D(QWidget* parent = nullptr);
    explicit TLabel3D(const QString& caption, QWidget* parent = nullptr);

    // The text, resizing the label when autoSize is on.
    QString caption() const { return text(); }
    void setCaption(const QString& caption);
    // Hides QLabel::setText so that a text set through this class (forms built from
    // Designer files set it after the font) sizes the label like setCaption.
    void setText(const QString& text) { setCaption(text); }

    Style style() const { return style_; }
    // Lowered swaps the two colours against Raised and Floating (Raised and Floating
    // keep them); Floating sets the depths to highlight 0 and shadow 5, the other
    // styles to 1 and 1.
    void setStyle(Style style);

    QColor colorHigh() const { return colorHigh_; }
    void setColorHigh(const QColor& c);
    QColor colorShadow() const { return colorShadow_; }
    void setColorShadow(const QColor& c);
    int depthHigh() const { return depthHigh_; }
    void setDepthHigh(int depth);  // negative gives 0
    int depthShadow() const { return depthShadow_; }
    void setDepthShadow(int depth);

    bool transparent() const { return transparent_; }
    void setTransparent(bool on);
    bool showAccelChar() const { return showAccelChar_; }
    void setShowAccelChar(bool on);
    // Resizes the label to its caption (keeping the right edge when right-aligned).
    bool autoSize() const { return autoSize_; }
    void setAutoSize(bool on);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QString measuredText() const;
    int textFlags() const;
    void adjustToCaption();

    Style style_ = Style::Raised;
    QColor colorHigh_ = Qt::white;
    QColor colorShadow_ = Qt::black;
    int depthHigh_ = 1;
    int depthShadow_ = 1;
    bool transparent_ = false;
    bool showAccelChar_ = true;
    bool autoSize_ = true;
};
