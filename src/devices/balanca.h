#pragma once

#include <QString>

#include "devices/peso_exato.h"

namespace devices {

// Keeps only the characters '0'..'9', in order.
QString SomenteNumeros(const QString& texto);

// The last complete frame of sS that begins with cIni and ends with cFim, both
// included; empty when there is none.
QString RetornaValor(QChar cIni, QChar cFim, const QString& sS);

// The weight interpreter of a station: turns one frame sent by the scale into a
// weight and a "stable" flag, remembering what the previous frames said.
class TBalanca {
public:
    // Settings (the station copies them from the scale's configuration).
    int PosicaoCaracterEstabilizacao = 0;  // 1-based
    QString CaracterPesoEstavel;
    int PosicaoInicioPeso = 0;  // 1-based
    int TamanhoPeso = 0;
    int CasasDecimaisPeso = 0;
    int UtilizaEstabilizacaoBalanca = 0;  // 1: a mark tells stability; 0: repeated readings
    int QuantidadeVerificacoesPeso = 0;
    int TamanhoBuffer = 0;              // frames shorter are rejected, longer are cut; 0 = any
    bool UtilizaProtocoloPrt1 = false;  // every accepted frame counts as stable

    // Interprets one frame; the result is left in Peso(), PesoEstavel(),
    // StringProcessada(). A frame whose weight field is malformed is rejected: the
    // previous weight and stable flag stay and it does not count as a repeat.
    void processarString(const QString& stringBalanca);

    PesoExato Peso() const { return peso_; }
    bool PesoEstavel() const { return pesoEstavel_; }
    bool StringProcessada() const { return stringProcessada_; }
    int QuantidadeVezesPesoVerificado() const { return repeticoes_; }

    // The weight field of a frame (line breaks removed): at most one ',' and one '.'
    // are dropped, one more '.' is the decimal point, blanks may surround it; the value
    // is divided by 10^CasasDecimaisPeso. No value when the field is not a number
    // (signs, letters, a second ',', a third '.', blanks only).
    std::optional<PesoExato> ExtrairPeso(const QString& s) const;
    // The character at PosicaoCaracterEstabilizacao of the frame (line breaks removed,
    // the same text the weight is read from).
    QString LerCaracterEstabilizacao(const QString& s) const;

private:
    void rejeita();

    PesoExato peso_;
    PesoExato pesoAnterior_;
    bool pesoEstavel_ = false;
    bool pesoEstavelAnterior_ = false;
    bool stringProcessada_ = false;
    int repeticoes_ = 0;
};

}  // namespace devices
