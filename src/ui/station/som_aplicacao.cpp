/*
 * Plays WAV files through one sound effect that is created on first use, and passes beeps on to
 * the form framework.
 */
#include "ui/station/som_aplicacao.h"

#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

#include "ui/forms/beep.h"

SomAplicacao::SomAplicacao(QObject* parent) : QObject(parent) {}
SomAplicacao::~SomAplicacao() = default;

bool SomAplicacao::play(const QString& arquivo) {
    // Returns false when the file is missing or the effect reports an error for the source.
    if (!QFileInfo(arquivo).isFile()) return false;
    if (!efeito_) efeito_ = new QSoundEffect(this);
    efeito_->setSource(QUrl::fromLocalFile(arquivo));
    if (efeito_->status() == QSoundEffect::Error) return false;
    efeito_->play();
    return true;
}

void SomAplicacao::beep() { forms::beep(); }
