#pragma once

#include <QPointer>
#include <QWidget>

#include "app/interaction.h"

// The operator interaction of the screens: standard message boxes over a parent window.
class DialogInteraction : public app::Interaction {
public:
    explicit DialogInteraction(QWidget* parent = nullptr) : parent_(parent) {}
    Answer ask(Icon icon, const QString& text, const QString& caption, Buttons buttons) override;

private:
    QPointer<QWidget> parent_;
};
