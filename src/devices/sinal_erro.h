#pragma once

#include <QByteArray>
#include <QString>

namespace devices {

// Plays the workstation's sound files. The widget side implements it (Qt Multimedia,
// the system beep); logic only asks for a sound.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // Starts playing the file; false when it cannot (no file, no audio).
    virtual bool play(const QString& arquivo) = 0;
    // The standard system beep.
    virtual void beep() = 0;
};

// A byte channel to a device (the serial barcode reader).
class CanalSerial {
public:
    virtual ~CanalSerial() = default;
    virtual bool conectado() const = 0;
    // Sends the bytes; false when they could not all be written.
    virtual bool envia(const QByteArray& dados) = 0;
};

// Where the workstation's sound files are. The data name them as Windows paths
// ("c:\work\Erro.wav"); they live in one local folder, EXPEDICAO_SOUND_DIR, or
// $XDG_DATA_HOME/expedicao/sons (~/.local/share/expedicao/sons) when it is unset.
QString diretorioSons();
// The local file of a sound named by its Windows path or bare name: the file name
// alone, in diretorioSons(). Nothing outside that folder is ever named.
QString arquivoSom(const QString& nomeWindows);

// The bell the serial hand scanner sounds when told: five BEL characters.
QByteArray sinalLeitor();

// The error signal of the station's message form: the error sound when its file
// exists, else the system beep; then, when `leitorComFeedback` is given and connected,
// the five bells to the reader, so that the hand scanner signals the error too. Never
// throws: a failing signal must not stop the message.
void emiteSinalErro(SoundPlayer* player, const QString& arquivo, CanalSerial* leitorComFeedback);

}  // namespace devices
