#pragma once

#include <QFile>
#include <QObject>
#include <QString>
#include <QTimer>
#include <deque>
#include <optional>

#include "devices/painel_pesagem.h"

namespace devices {

// The first line of a regular file at `caminho`, refusing anything else: a directory,
// a device, a symbolic link (the last component is never followed). No value when
// there is no such file or it cannot be read.
std::optional<QString> lePrimeiraLinhaArquivoRegular(const QString& caminho);
// Deletes the file at `caminho` only when it is a regular file (not a link to one).
void removeArquivoRegular(const QString& caminho);

// The file-fed scale: an outside program writes the current weight into a file (its
// first line, characters 4 to 9 in tenths of a kilogram). While switched on, the file
// is read every 500 ms and deleted; a weight is accepted when the first and the third
// of the last three readings are equal or 0.1 kg apart.
class BalancaArquivo : public QObject {
    Q_OBJECT
public:
    BalancaArquivo(EstadoPesagem& estado, PainelPesagem& painel, QString caminho,
                   QObject* parent = nullptr);

    // The weight of a line: characters 4 to 9 ÷ 10; no value when they are no number.
    static std::optional<PesoExato> pesoDaLinha(const QString& linha);
    static bool leiturasConcordam(PesoExato primeira, PesoExato terceira);

    // b_Liga switched on: starts the cycle afresh (the old file is deleted).
    void Liga();
    // b_Liga switched off.
    void Desliga();
    bool ligado() const { return timer_.isActive(); }

    // One tick of the timer: reads, interprets and deletes the file. Skipped while
    // the confirmation button is enabled (a weight is waiting to be confirmed) and
    // until production lines are loaded and a lot and a product are informed.
    void ComPortVarnelTimer();
    // Interprets one line of the file.
    void processaLinha(const QString& linha);

    // The station disabled B_Confirma after the operator confirmed: reading resumes.
    void confirmacaoEncerrada();

    bool confirmaHabilitado() const { return confirmaHabilitado_; }
    int habilita_botao() const { return habilitaBotao_; }

private:
    void habilita(bool sim);

    EstadoPesagem& estado_;
    PainelPesagem& painel_;
    QString caminho_;
    QTimer timer_;
    bool ligou_ = false;
    int habilitaBotao_ = 0;
    bool confirmaHabilitado_ = false;
    std::deque<PesoExato> ultimas_;
};

}  // namespace devices
