#pragma once

#include <QObject>
#include <QPointer>

#include "devices/sinal_erro.h"

class QSoundEffect;

// The workstation's sounds: WAV files through Qt Multimedia and the system beep of the
// form framework (which tests can count).
class SomAplicacao : public QObject, public devices::SoundPlayer {
    Q_OBJECT
public:
    explicit SomAplicacao(QObject* parent = nullptr);
    ~SomAplicacao() override;
    bool play(const QString& arquivo) override;
    void beep() override;

private:
    QPointer<QSoundEffect> efeito_;
};
