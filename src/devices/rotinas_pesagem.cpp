#include "devices/rotinas_pesagem.h"

namespace devices {

namespace {

QChar caractere(int codigo) { return codigo > 0 ? QChar(codigo) : QChar(); }

}  // namespace

PesoExato limitePesoProduto(double pesoBruto, const double* percentualLimite) {
    if (pesoBruto == 0) return {};
    const double percentual = percentualLimite ? *percentualLimite : 15.0;
    return PesoExato::deDouble(pesoBruto * percentual / 100.0);
}

void UltimasLeituras::registra(PesoExato p) {
    nPeso_[contador_] = p;
    contador_ = (contador_ + 1) % n_;
}

void UltimasLeituras::reinicia() {
    contador_ = 0;
    for (int i = 0; i < 3; ++i) nPeso_[i] = PesoExato::deBilionesimos((i + 1) * PesoExato::kEscala);
}

bool UltimasLeituras::concordam() const {
    for (int i = 0; i < n_; ++i)
        if (nPeso_[i] != nPeso_[0] || nPeso_[i] <= PesoExato()) return false;
    return true;
}

RotinasPesagem::RotinasPesagem(EstadoPesagem& estado, PainelPesagem& painel)
    : estado_(estado), painel_(painel) {}

void RotinasPesagem::configura(const TParametrizacaoPeriferico& p) {
    p_ = p;
    objBalanca_ = TBalanca();
    objBalanca_.PosicaoCaracterEstabilizacao = p.PosicoesInicioEstab;
    objBalanca_.CaracterPesoEstavel = p.CaracterEstab;
    objBalanca_.PosicaoInicioPeso = p.PosicoesInicioPeso;
    objBalanca_.TamanhoPeso = p.TamanhoString;
    objBalanca_.CasasDecimaisPeso = p.NumeroDecimais;
    objBalanca_.UtilizaEstabilizacaoBalanca = p.UtilizaEstabilizacaoBalanca;
    objBalanca_.QuantidadeVerificacoesPeso = p.QuantidadeVerificacaoPeso;
    lider_.reinicia();
    toledo_.reinicia();
    digitron_.reinicia();
}

void RotinasPesagem::ProcessaLeituraBalanca(const QString& dados, bool semEstabilizacao) {
    if (semEstabilizacao && !estado_.pesaAutomatico) return RotinaPesagemSemEstabilizacao(dados);
    if (p_.TipoRotinaBalanca != u"F") return RotinaPesagemGenerica(dados);
    if (p_.Balanca == u"LIDER") return RotinaPesagemLider(dados);
    if (p_.Balanca == u"TOLEDO") return RotinaPesagemToledo(dados);
    if (p_.Balanca == u"DIGITRON") return RotinaPesagemDigitron(dados);
}

void RotinasPesagem::mostra(PesoExato bruto, int inteiros) {
    painel_.mostraPeso(bruto.formata(3, inteiros), (bruto - estado_.valorTara).formata(3, inteiros));
    painel_.habilitaUltimaEtiqueta(bruto == PesoExato());
}

void RotinasPesagem::desarma() {
    painel_.ledConfirma(false);
    painel_.habilitaConfirma(false);
}

void RotinasPesagem::arma(PesoExato bruto) {
    estado_.peso_bruto_estabilizado = bruto;
    estado_.peso_liquido_estabilizado = bruto - estado_.valorTara;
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
    if (w == PesoExato() || estado_.limitePeso > w) estado_.Nova_Pesagem = true;
}

void RotinasPesagem::RotinaPesagemGenerica(const QString& dados) {
    if (!estado_.pesagemAtiva || !estado_.produtoCarregado) {
        estado_.Nova_Pesagem = true;
        return;
    }
    objBalanca_.processarString(dados);
    if (!objBalanca_.StringProcessada()) return;  // malformed: nothing changes
    const PesoExato w = objBalanca_.Peso();
    mostra(w, 1);
    rearmaSeVazia(w);
    if (!objBalanca_.PesoEstavel()) return desarma();
    if (w <= PesoExato()) return;
    if (!estado_.Nova_Pesagem || w - estado_.valorTara <= kUmQuilo) return desarma();
    arma(w);
}

void RotinasPesagem::concluiModelo(const UltimasLeituras& leituras, PesoExato bruto,
                                   bool exigeLiquidoMaiorQueUm) {
    const bool liquidoOk = !exigeLiquidoMaiorQueUm || bruto - estado_.valorTara > kUmQuilo;
    if (estado_.Nova_Pesagem && leituras.concordam() && liquidoOk) return arma(bruto);
    desarma();
}

void RotinasPesagem::RotinaPesagemLider(const QString& dados) {
    if (!estado_.pesagemAtiva || !estado_.produtoCarregado) {
        estado_.Nova_Pesagem = true;
        return;
    }
    const QString quadro = RetornaValor(caractere(p_.CaracterInicio), caractere(p_.CaracterFim), dados);
    if (quadro.isEmpty() || p_.PosicoesInicioPeso < 1) return;
    const auto w = PesoExato::le(quadro.mid(p_.PosicoesInicioPeso - 1, p_.TamanhoString).trimmed());
    if (!w) return;
    const bool estavel = !p_.CaracterEstab.isEmpty() && p_.PosicoesInicioEstab >= 1 &&
                         quadro.mid(p_.PosicoesInicioEstab - 1, 1) == p_.CaracterEstab;
    mostra(*w, 3);
    rearmaSeVazia(*w);
    if (estavel) {
        if (*w == PesoExato() || *w < estado_.limitePeso) lider_.reinicia();
        else lider_.registra(*w);
    }
    concluiModelo(lider_, lider_.nPeso(2), false);
}

QString RotinasPesagem::quadroToledo(const QString& dados) const {
    const qsizetype inicio = p_.CaracterInicio > 0 ? dados.indexOf(QChar(p_.CaracterInicio)) : -1;
    const qsizetype fim = p_.CaracterFim > 0 ? dados.indexOf(QChar(p_.CaracterFim)) : -1;
    if (inicio < 0 || fim < inicio + 2) return {};
    return dados.mid(inicio + 2, fim - inicio - 2);
}

RotinasPesagem::CampoToledo RotinasPesagem::campoToledo(const QString& quadro, const QString& marca) const {
    if (marca.isEmpty()) return {};
    const qsizetype i = quadro.indexOf(marca);
    if (i < 0) return {};
    CampoToledo c;
    c.texto = quadro.mid(i + 2, 6).trimmed();
    c.peso = PesoExato::le(c.texto, p_.NumeroDecimais);
    if (!c.peso) c.texto.clear();
    return c;
}

void RotinasPesagem::RotinaPesagemToledo(const QString& dados) {
    if (!estado_.pesagemAtiva || !estado_.produtoCarregado) {
        estado_.Nova_Pesagem = true;
        toledo_.reinicia();
        return;
    }
    const QString quadro = quadroToledo(dados);
    if (quadro.isEmpty()) return;
    const CampoToledo oscilando = campoToledo(quadro, p_.CaracterOsc);
    if (oscilando.peso) {
        mostra(*oscilando.peso, 1);
        rearmaSeVazia(*oscilando.peso);
        return desarma();
    }
    const CampoToledo estavel = campoToledo(quadro, p_.CaracterEstab);
    if (!estavel.peso) return;
    const PesoExato w = *estavel.peso;
    mostra(w, 1);
    rearmaSeVazia(w);
    if (estavel.texto.size() == 6) {
        if (w == PesoExato() || w < estado_.limitePeso) toledo_.reinicia();
        else toledo_.registra(w);
    }
    concluiModelo(toledo_, toledo_.nPeso(1), true);
}

void RotinasPesagem::RotinaPesagemDigitron(const QString& dados) {
    if (!estado_.pesagemAtiva || !estado_.produtoCarregado) {
        estado_.Nova_Pesagem = true;
        digitron_.reinicia();
        return;
    }
    const qsizetype inicio = p_.CaracterInicio > 0 ? dados.indexOf(QChar(p_.CaracterInicio)) : -1;
    const qsizetype fim = p_.CaracterFim > 0 ? dados.indexOf(QChar(p_.CaracterFim)) : -1;
    if (inicio < 0 || fim < 0 || p_.PosicoesInicioPeso < 1) return;
    const QString quadro = dados.mid(inicio, fim);
    const QString campo = SomenteNumeros(quadro.mid(p_.PosicoesInicioPeso - 1, p_.TamanhoString));
    const auto w = PesoExato::le(campo, p_.NumeroDecimais);
    if (!w) return;
    const bool estavel = !p_.CaracterEstab.isEmpty() && p_.PosicoesInicioEstab >= 1 &&
                         quadro.mid(p_.PosicoesInicioEstab - 1, 1) == p_.CaracterEstab;
    mostra(*w, 1);
    rearmaSeVazia(*w);
    if (!estavel) return desarma();
    if (campo.size() == p_.TamanhoString) {
        if (*w == PesoExato() || *w < estado_.limitePeso) digitron_.reinicia();
        else digitron_.registra(*w);
    }
    concluiModelo(digitron_, digitron_.nPeso(1), true);
}

void RotinasPesagem::RotinaPesagemSemEstabilizacao(const QString& dados) {
    if (!estado_.pesagemAtiva || !estado_.produtoCarregado) {
        estado_.Nova_Pesagem = true;
        return;
    }
    const QString quadro = quadroToledo(dados);
    CampoToledo campo = campoToledo(quadro, p_.CaracterEstab);
    if (!campo.peso) campo = campoToledo(quadro, p_.CaracterOsc);
    if (!campo.peso) return;
    mostra(*campo.peso, 1);
    estado_.peso_bruto_estabilizado = *campo.peso;
    estado_.peso_liquido_estabilizado = *campo.peso - estado_.valorTara;
    painel_.ledConfirma(true);
    painel_.habilitaConfirma(true);
}

}  // namespace devices
