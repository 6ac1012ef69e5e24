/*
 * Implements a label painted with a highlight and a shadow. Every setter that changes the size of
 * the caption, its depths, its mnemonic display or its font goes through adjustToCaption. That
 * call refreshes the layout hint and, with autoSize, resizes the label. Colour and transparency
 * setters only repaint. sizeHint adds both depths to the measured text, and paintEvent shrinks the
 * text rectangle by the same amount so that the shadow fits.
 */
#include "ui/forms/label3d.h"

#include <QEvent>
#include <QPainter>

TLabel3D::TLabel3D(QWidget* parent) : TLabel3D(QString(), parent) {}

TLabel3D::TLabel3D(const QString& caption, QWidget* parent) : QLabel(caption, parent) {
    // The default font colour is grey, and the text is never read as rich text.
    QPalette p = palette();
    p.setColor(QPalette::WindowText, Qt::gray);
    setPalette(p);
    setTextFormat(Qt::PlainText);
}

void TLabel3D::setStyle(Style style) {
    if (style == style_) return;
    // Example: Raised to Lowered swaps white and black, and Lowered to Floating swaps them back.
    // Raised and Floating move into each other without a swap.
    const bool raisedFloating = (style_ == Style::Raised && style == Style::Floating) ||
                                (style_ == Style::Floating && style == Style::Raised);
    if (!raisedFloating) std::swap(colorHigh_, colorShadow_);
    style_ = style;
    if (style == Style::Floating) {
        depthHigh_ = 0;
        depthShadow_ = 5;
    } else {
        depthHigh_ = 1;
        depthShadow_ = 1;
    }
    adjustToCaption();
}

void TLabel3D::setCaption(const QString& caption) {
    QLabel::setText(caption);
    adjustToCaption();
}

void TLabel3D::setColorHigh(const QColor& c) {
    colorHigh_ = c;
    update();
}

void TLabel3D::setColorShadow(const QColor& c) {
    colorShadow_ = c;
    update();
}

void TLabel3D::setDepthHigh(int depth) {
    depthHigh_ = qMax(0, depth);
    adjustToCaption();
}

void TLabel3D::setDepthShadow(int depth) {
    depthShadow_ = qMax(0, depth);
    adjustToCaption();
}

void TLabel3D::setTransparent(bool on) {
    transparent_ = on;
    update();
}

void TLabel3D::setShowAccelChar(bool on) {
    showAccelChar_ = on;
    adjustToCaption();
}

void TLabel3D::setAutoSize(bool on) {
    autoSize_ = on;
    adjustToCaption();
}

QString TLabel3D::measuredText() const {
    const QString t = text();
    // An empty caption, or a lone "&" with mnemonics shown, is measured as one space, so the label
    // keeps the height of a line.
    if (t.isEmpty() || (showAccelChar_ && t == QStringLiteral("&"))) return QStringLiteral(" ");
    return t;
}

int TLabel3D::textFlags() const {
    int flags = int(alignment());
    flags |= showAccelChar_ ? Qt::TextShowMnemonic : 0;
    if (wordWrap()) flags |= Qt::TextWordWrap;
    return flags;
}

QSize TLabel3D::sizeHint() const {
    const int depth = depthHigh_ + depthShadow_;
    // With word wrap, the text wraps within the current width minus the depths. Otherwise the
    // width is unbounded and the text stays on its lines.
    const int width = wordWrap() && this->width() > 0 ? this->width() - depth : QWIDGETSIZE_MAX;
    QRect r = fontMetrics().boundingRect(QRect(0, 0, width, QWIDGETSIZE_MAX),
                                         textFlags() & ~Qt::AlignVertical_Mask, measuredText());
    const QMargins m = contentsMargins();
    // Example: with text 40 by 13, depths 1 and 1 and no margins, the hint is 42 by 15.
    return QSize(r.width() + depth + m.left() + m.right(),
                 r.height() + depth + m.top() + m.bottom());
}

void TLabel3D::adjustToCaption() {
    updateGeometry();
    if (autoSize_) {
        const QRect before = geometry();
        resize(sizeHint());
        // Keeps the right edge fixed. Example: a label at x 100 with width 50 ends at 149; at its
        // new width of 60 it moves to x 90 and still ends at 149.
        if (alignment() & Qt::AlignRight) move(before.right() - width() + 1, before.y());
    }
    update();
}

void TLabel3D::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    // A new font changes the text metrics, so the size is measured again.
    if (event->type() == QEvent::FontChange) adjustToCaption();
}

void TLabel3D::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect area = contentsRect();
    if (!transparent_) painter.fillRect(area, palette().color(backgroundRole()));
    painter.setFont(font());
    const int depth = depthHigh_ + depthShadow_;
    // The text area leaves room for the depths on the right and bottom, where the shadow is drawn.
    const QRect text = area.adjusted(0, 0, -depth, -depth);
    const int flags = textFlags();
    const QString caption = this->text();

    painter.setPen(colorHigh_);
    painter.drawText(text, flags, caption);
    painter.setPen(colorShadow_);
    painter.drawText(text.translated(depth, depth), flags, caption);
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    // The face is drawn last, at depthHigh. With Floating's depth 0 it covers the highlight
    // exactly, so only the shadow, five pixels away, shows.
    painter.drawText(text.translated(depthHigh_, depthHigh_), flags, caption);
}
