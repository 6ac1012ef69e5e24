/*
 * Turns raw scale frames into displayed gross and net weights and, when readings allow it, into a
 * weight the operator or automatic mode may confirm. The generic routine delegates frame parsing
 * to a TBalanca built from the parametrisation. LIDER, TOLEDO and DIGITRON each cut their own
 * frame and field here, feed an UltimasLeituras history with stable readings and end in
 * concluiModelo. Every routine shows the reading and sets Nova_Pesagem, held in the shared
 * EstadoPesagem, when the scale is empty or below the product limit. Arming requires that flag.
 */
#include "devices/rotinas_pesagem.h"

namespace devices {

namespace {

// A code of 0 or less gives a null QChar, meaning no delimiter.
QChar caractere(int codigo) { return codigo > 0 ? QChar(codigo) : QChar(); }

// TOLEDO: the text between the first start and the first end character, without the
// start character and the one after it.
QString quadroToledo(const TParametrizacaoPeriferico& p, const QString& dados) {
    const qsizetype inicio = p.CaracterInicio > 0 ? dados.indexOf(QChar(p.CaracterInicio)) : -1;
    const qsizetype fim = p.CaracterFim > 0 ? dados.indexOf(QChar(p.CaracterFim)) : -1;
    // Example: with the start at 0 and the end at 9, the frame is characters 2 to 8; an end before
    // the second character after the start gives empty.
    if (inicio < 0 || fim < inicio + 2) return {};
    return dados.mid(inicio + 2, fim - inicio - 2);
}

// TOLEDO: six characters two after the mark, trimmed.
struct CampoToledo {
    QString texto;
    std::optional<PesoExato> peso;
};
CampoToledo campoToledo(const TParametrizacaoPeriferico& p, const QString& quadro,
                        const QString& marca) {
    if (marca.isEmpty()) return {};
    const qsizetype i = quadro.indexOf(marca);
    if (i < 0) return {};
    CampoToledo c;
    // Example: with the mark at position 3 of the frame, the field is characters 5 to 10; a field
    // that does not parse has its text cleared as well.
    c.texto = quadro.mid(i + 2, 6).trimmed();
    c.peso = PesoExato::le(c.texto, p.NumeroDecimais);
    if (!c.peso) c.texto.clear();
    return c;
}

// LIDER: the last complete frame.
QString quadroLider(const TParametrizacaoPeriferico& p, const QString& dados) {
    return RetornaValor(caractere(p.CaracterInicio), caractere(p.CaracterFim), dados);
}
std::optional<PesoExato> pesoLider(const TParametrizacaoPeriferico& p, const QString& quadro) {
    // PosicoesInicioPeso is 1-based, and the field is read with no implied decimals.
    if (quadro.isEmpty() || p.PosicoesInicioPeso < 1) return std::nullopt;
    return PesoExato::le(quadro.mid(p.PosicoesInicioPeso - 1, p.TamanhoString).trimmed());
}

// DIGITRON: from the first start character, as long as the end character's position
// less one; the weight field's digits only.
QString quadroDigitron(const TParametrizacaoPeriferico& p, const QString& dados) {
    const qsizetype inicio = p.CaracterInicio > 0 ? dados.indexOf(QChar(p.CaracterInicio)) : -1;
    const qsizetype fim = p.CaracterFim > 0 ? dados.indexOf(QChar(p.CaracterFim)) : -1;
    if (inicio < 0 || fim < 0 || p.PosicoesInicioPeso < 1) return {};
    return dados.mid(inicio, fim);
}
QString campoDigitron(const TParametrizacaoPeriferico& p, const QString& quadro) {
    return SomenteNumeros(quadro.mid(p.PosicoesInicioPeso - 1, p.TamanhoString));
}

bool marcaNaPosicao(const TParametrizacaoPeriferico& p, const QString& quadro) {
    // PosicoesInicioEstab is 1-based; an empty mark or a position below 1 means the reading is
    // never stable.
    return !p.CaracterEstab.isEmpty() && p.PosicoesInicioEstab >= 1 &&
           quadro.mid(p.PosicoesInicioEstab - 1, 1) == p.CaracterEstab;
}

TBalanca interpretador(const TParametrizacaoPeriferico& p) {
    TBalanca b;
    b.PosicaoCaracterEstabilizacao = p.PosicoesInicioEstab;
    b.CaracterPesoEstavel = p.CaracterEstab;
    b.PosicaoInicioPeso = p.PosicoesInicioPeso;
    b.TamanhoPeso = p.TamanhoString;
    b.CasasDecimaisPeso = p.NumeroDecimais;
    b.UtilizaEstabilizacaoBalanca = p.UtilizaEstabilizacaoBalanca;
    b.QuantidadeVerificacoesPeso = p.QuantidadeVerificacaoPeso;
    return b;
}

}  // namespace

// A zero gross weight gives a zero limit; a null percentage falls back to 15 percent, so a gross
// of 20 kg gives 3 kg.
PesoExato limitePesoProduto(double pesoBruto, const double* percentualLimite) {
    if (pesoBruto == 0) return {};
    const double percentual = percentualLimite ? *percentualLimite : 15.0;
    return PesoExato::deDouble(pesoBruto * percentual / 100.0);
}

void UltimasLeituras::registra(PesoExato p) {
    nPeso_[contador_] = p;
    // Writes cycle through the first n_ slots, overwriting the oldest.
    contador_ = (contador_ + 1) % n_;
}

void UltimasLeituras::reinicia() {
    contador_ = 0;
    // Fills all three slots with 1, 2 and 3 kg whatever n_ is, and restarts writing at slot 0.
    for (int i = 0; i < 3; ++i) nPeso_[i] = PesoExato::deBilionesimos((i + 1) * PesoExato::kEscala);
}

bool UltimasLeituras::concordam() const {
    for (int i = 0; i < n_; ++i)
        if (nPeso_[i] != nPeso_[0] || nPeso_[i] <= PesoExato()) return false;
    return true;
}

std::optional<PesoExato> pesoDoQuadro(const TParametrizacaoPeriferico& p, const QString& dados) {
    // Makes the same routine choice as ProcessaLeituraBalanca without touching any state; for
    // TOLEDO it prefers the stable field and falls back to the oscillating one.
    if (p.TipoRotinaBalanca != u"F") return interpretador(p).ExtrairPeso(dados);
    if (p.Balanca == u"LIDER") return pesoLider(p, quadroLider(p, dados));
    if (p.Balanca == u"TOLEDO") {
        const QString quadro = quadroToledo(p, dados);
        if (auto c = campoToledo(p, quadro, p.CaracterEstab); c.peso) return c.peso;
        return campoToledo(p, quadro, p.CaracterOsc).peso;
    }
    if (p.Balanca == u"DIGITRON") {
        const QString quadro = quadroDigitron(p, dados);
        if (quadro.isEmpty()) return std::nullopt;
        return PesoExato::le(campoDigitron(p, quadro), p.NumeroDecimais);
    }
    return std::nullopt;
}

RotinasPesagem::RotinasPesagem(EstadoPesagem& estado, PainelPesagem& painel)
    : estado_(estado), painel_(painel) {}

void RotinasPesagem::configura(const TParametrizacaoPeriferico& p) {
    p_ = p;
    objBalanca_ = interpretador(p);
    // Readings kept under the previous configuration are discarded, so they cannot agree with new
    // ones.
    lider_.reinicia();
    toledo_.reinicia();
    digitron_.reinicia();
}

void RotinasPesagem::ProcessaLeituraBalanca(const QString& dados) {
    const EstadoPesagem& e = estado_;
    if (e.Estorno || (e.terminalUtilizaRfid && !e.LeuTag) || !e.temLinhaProducao ||
        !p_.Parametrizado || p_.TerminalSemPortaSerial != 0)
        return;
    // The no-stabilisation path is taken before the product check, so it runs even when a required
    // product has not been informed yet.
    if (e.desabEstabilizacao && !e.pesaAutomatico) return RotinaPesagemSemEstabilizacao(dados);
    if (e.exigeProdutoInformado && !e.produtoInformado) return;
    if (p_.TipoRotinaBalanca != u"F") return RotinaPesagemGenerica(dados);
    if (p_.Balanca == u"LIDER") return RotinaPesagemLider(dados);
    if (p_.Balanca == u"TOLEDO") return RotinaPesagemToledo(dados);
    if (p_.Balanca == u"DIGITRON") return RotinaPesagemDigitron(dados);
}

void RotinasPesagem::mostra(PesoExato bruto, int inteiros) {
    painel_.mostraPeso(bruto.formata(3, inteiros),
                       (bruto - estado_.valorTara).formata(3, inteiros));
    painel_.habilitaUltimaEtiqueta(bruto == PesoExato());
}

void RotinasPesagem::desarma() {
    painel_.ledConfirma(false);
    painel_.habilitaConfirma(false);
}

void RotinasPesagem::arma(PesoExato bruto) {
    estado_.peso_bruto_estabilizado = bruto;
    estado_.peso_liquido_estabilizado = bruto - estado_.valorTara;
    // Only for origin "T" does the net stabilised weight also become the working weight.
    if (estado_.origemOp == u"T") estado_.peso = estado_.peso_liquido_estabilizado;
    painel_.ledConfirma(true);
    painel_.habilitaConfirma(true);
    if (estado_.pesaAutomatico) {
        // Cleared before confirming, so that a frame arriving meanwhile cannot confirm
        // the same load again.
        estado_.Nova_Pesagem = false;
        if (painel_.confirmaPeso()) painel_.mostraPesoConfirmado();
    }
}

void RotinasPesagem::rearmaSeVazia(PesoExato w) {
    // Example: with limitePeso at 0.5 kg, a reading of 0.4 kg re-arms and 0.6 kg does not; a zero
    // reading always re-arms.
    if (w == PesoExato() || estado_.limitePeso > w) estado_.Nova_Pesagem = true;
}

void RotinasPesagem::RotinaPesagemGenerica(const QString& dados) {
    // Without an active weighing and a loaded product, every routine only re-arms; the TOLEDO and
    // DIGITRON routines also clear their histories.
    if (!estado_.pesagemAtiva || !estado_.produtoCarregado) {
        estado_.Nova_Pesagem = true;
        return;
    }
    objBalanca_.processarString(dados);
    if (!objBalanca_.StringProcessada()) return;  // malformed: nothing changes
    const PesoExato w = objBalanca_.Peso();
    mostra(w, 1);
    rearmaSeVazia(w);
    // The generic routine keeps no UltimasLeituras history; whether a reading is stable is decided
    // by TBalanca alone.
    if (!objBalanca_.PesoEstavel()) return desarma();
    if (w <= PesoExato()) return;
    // The net must exceed 1 kg: with a tare of 0.5 kg, a gross of 1.5 kg disarms and 1.501 kg
    // arms.
    if (!estado_.Nova_Pesagem || w - estado_.valorTara <= kUmQuilo) return desarma();
    arma(w);
}

void RotinasPesagem::concluiModelo(const UltimasLeituras& leituras, PesoExato bruto,
                                   bool exigeLiquidoMaiorQueUm) {
    // LIDER passes false, so its net weight is not checked against 1 kg.
    const bool liquidoOk = !exigeLiquidoMaiorQueUm || bruto - estado_.valorTara > kUmQuilo;
    if (estado_.Nova_Pesagem && leituras.concordam() && liquidoOk) return arma(bruto);
    desarma();
}

void RotinasPesagem::RotinaPesagemLider(const QString& dados) {
    if (!estado_.pesagemAtiva || !estado_.produtoCarregado) {
        estado_.Nova_Pesagem = true;
        return;
    }
    const QString quadro = quadroLider(p_, dados);
    const auto w = pesoLider(p_, quadro);
    if (!w) return;
    const bool estavel = marcaNaPosicao(p_, quadro);
    mostra(*w, 3);
    rearmaSeVazia(*w);
    if (estavel) {
        // A stable reading that is zero or below the product limit restarts the history instead of
        // being recorded.
        if (*w == PesoExato() || *w < estado_.limitePeso)
            lider_.reinicia();
        else
            lider_.registra(*w);
    }
    // Arming requires both slots to agree, so the slot that supplies the weight does not change
    // its value.
    concluiModelo(lider_, lider_.nPeso(2), false);
}

void RotinasPesagem::RotinaPesagemToledo(const QString& dados) {
    if (!estado_.pesagemAtiva || !estado_.produtoCarregado) {
        estado_.Nova_Pesagem = true;
        toledo_.reinicia();
        return;
    }
    const QString quadro = quadroToledo(p_, dados);
    if (quadro.isEmpty()) return;
    const CampoToledo oscilando = campoToledo(p_, quadro, p_.CaracterOsc);
    // An oscillating field takes precedence: it is shown but always disarms, even when a stable
    // field is also present.
    if (oscilando.peso) {
        mostra(*oscilando.peso, 1);
        rearmaSeVazia(*oscilando.peso);
        return desarma();
    }
    const CampoToledo estavel = campoToledo(p_, quadro, p_.CaracterEstab);
    if (!estavel.peso) return;
    const PesoExato w = *estavel.peso;
    mostra(w, 1);
    rearmaSeVazia(w);
    // Only a full six-character field is recorded; a shorter one is shown but leaves the history
    // as it is.
    if (estavel.texto.size() == 6) {
        if (w == PesoExato() || w < estado_.limitePeso)
            toledo_.reinicia();
        else
            toledo_.registra(w);
    }
    concluiModelo(toledo_, toledo_.nPeso(1), true);
}

void RotinasPesagem::RotinaPesagemDigitron(const QString& dados) {
    if (!estado_.pesagemAtiva || !estado_.produtoCarregado) {
        estado_.Nova_Pesagem = true;
        digitron_.reinicia();
        return;
    }
    const QString quadro = quadroDigitron(p_, dados);
    if (quadro.isEmpty()) return;
    const QString campo = campoDigitron(p_, quadro);
    const auto w = PesoExato::le(campo, p_.NumeroDecimais);
    if (!w) return;
    const bool estavel = marcaNaPosicao(p_, quadro);
    mostra(*w, 1);
    rearmaSeVazia(*w);
    // An unstable DIGITRON reading disarms at once, before the history is touched.
    if (!estavel) return desarma();
    // Only a field of the full configured length is recorded, as with TOLEDO's six characters.
    if (campo.size() == p_.TamanhoString) {
        if (*w == PesoExato() || *w < estado_.limitePeso)
            digitron_.reinicia();
        else
            digitron_.registra(*w);
    }
    concluiModelo(digitron_, digitron_.nPeso(1), true);
}

void RotinasPesagem::RotinaPesagemSemEstabilizacao(const QString& dados) {
    if (!estado_.pesagemAtiva || !estado_.produtoCarregado) {
        estado_.Nova_Pesagem = true;
        return;
    }
    const QString quadro = quadroToledo(p_, dados);
    // Takes the stable field, else the oscillating one, and lets the operator confirm it with no
    // agreement or minimum-weight check.
    CampoToledo campo = campoToledo(p_, quadro, p_.CaracterEstab);
    if (!campo.peso) campo = campoToledo(p_, quadro, p_.CaracterOsc);
    if (!campo.peso) return;
    mostra(*campo.peso, 1);
    estado_.peso_bruto_estabilizado = *campo.peso;
    estado_.peso_liquido_estabilizado = *campo.peso - estado_.valorTara;
    painel_.ledConfirma(true);
    painel_.habilitaConfirma(true);
}

}  // namespace devices
