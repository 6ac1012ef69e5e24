#pragma once

#include <QStringList>

#include "devices/sinal_erro.h"

// A sound player that plays nothing and counts what it was asked to play and how often
// it beeped.
class PlayerContador : public devices::SoundPlayer {
public:
    bool play(const QString& arquivo) override {
        tocados << arquivo;
        return true;
    }
    void beep() override { ++beeps; }
    QStringList tocados;
    int beeps = 0;
};
