#pragma once

#include <array>

#include "devices/balanca.h"
#include "devices/painel_pesagem.h"
#include "devices/parametrizacao_periferico.h"

namespace devices {

// The last N stable readings of a per-model routine; they agree when all N are equal
// and positive. Restarting fills them with 1, 2, 3 so that no old reading can agree.
class UltimasLeituras {
public:
    explicit UltimasLeituras(int n) : n_(n) { reinicia(); }
    void registra(PesoExato p);
    void reinicia();
    bool concordam() const;
    PesoExato nPeso(int i) const { return nPeso_[i - 1]; }  // 1-based, as nPeso1..nPeso3

private:
    int n_;
    int contador_ = 0;
    std::array<PesoExato, 3> nPeso_{};
};

// The weight a frame carries when read the way the configured scale's routine reads
// it; no value when the text is not a frame of that scale.
std::optional<PesoExato> pesoDoQuadro(const TParametrizacaoPeriferico& p, const QString& dados);

// The weighing routines of a station: a frame from the scale (delimiters included)
// becomes a displayed weight and, once stable and armed, a weight that may be
// confirmed (automatically in automatic mode). Generic routine ("G") through
// TBalanca, or the fixed routine of the model ("F": LIDER, TOLEDO, DIGITRON).
class RotinasPesagem {
public:
    RotinasPesagem(EstadoPesagem& estado, PainelPesagem& painel);

    // Takes a new configuration (the scale chosen); the generic interpreter gets the
    // seven settings it uses.
    void configura(const TParametrizacaoPeriferico& parametros);
    const TParametrizacaoPeriferico& parametros() const { return p_; }

    // One frame, taken only outside reversal mode, after a tag on an RFID terminal,
    // with production lines loaded, a configured scale and a workstation with a scale
    // port, and (scale mode with traceability labels) a product informed. Without
    // stabilisation (sale parameter, not automatic) the operator confirms any reading;
    // else the generic routine or the model's; a model of routine "F" that is none of
    // the three ignores the data.
    void ProcessaLeituraBalanca(const QString& dados);

    void RotinaPesagemGenerica(const QString& dados);
    void RotinaPesagemLider(const QString& dados);
    void RotinaPesagemToledo(const QString& dados);
    void RotinaPesagemDigitron(const QString& dados);
    void RotinaPesagemSemEstabilizacao(const QString& dados);

    TBalanca& objBalanca() { return objBalanca_; }

private:
    void mostra(PesoExato bruto, int inteiros);
    void desarma();
    void arma(PesoExato bruto);
    // Re-arms when the scale shows 0 or less than the product's threshold.
    void rearmaSeVazia(PesoExato w);
    // The model routines' common end: agreeing readings are confirmable.
    void concluiModelo(const UltimasLeituras& leituras, PesoExato bruto,
                       bool exigeLiquidoMaiorQueUm);

    EstadoPesagem& estado_;
    PainelPesagem& painel_;
    TParametrizacaoPeriferico p_;
    TBalanca objBalanca_;
    UltimasLeituras lider_{2};
    UltimasLeituras toledo_{3};
    UltimasLeituras digitron_{3};
};

}  // namespace devices
