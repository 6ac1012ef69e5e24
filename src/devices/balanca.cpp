/*
 * Turns raw scale frames into weights. Small text helpers read fixed-position fields, and TBalanca
 * keeps the last accepted weight and stable flag and counts how often the same weight repeats.
 * processarString is the entry point; a rejected frame goes through rejeita, which restores the
 * previous accepted state, so only StringProcessada changes.
 */
#include "devices/balanca.h"

namespace devices {

namespace {
QString semQuebrasDeLinha(const QString& s) {
    QString t = s;
    t.remove(u'\r');
    t.remove(u'\n');
    return t;
}

void removePrimeiro(QString& s, QChar c) {
    const qsizetype i = s.indexOf(c);
    if (i >= 0) s.remove(i, 1);
}
}  // namespace

QString SomenteNumeros(const QString& texto) {
    QString r;
    for (QChar c : texto)
        if (c >= u'0' && c <= u'9') r += c;
    return r;
}

QString RetornaValor(QChar cIni, QChar cFim, const QString& sS) {
    const qsizetype fim = sS.lastIndexOf(cFim);
    // A cFim at position 0 leaves no room for a start mark, and a search from -1 would start at
    // the end of the text.
    if (fim <= 0) return {};
    // Searches back from just before the end mark: with '[' and ']', "[1][23]" gives "[23]".
    const qsizetype inicio = sS.lastIndexOf(cIni, fim - 1);
    if (inicio < 0) return {};
    return sS.mid(inicio, fim - inicio + 1);
}

std::optional<PesoExato> TBalanca::ExtrairPeso(const QString& s) const {
    if (PosicaoInicioPeso < 1 || TamanhoPeso < 1) return std::nullopt;
    // The position is 1-based; mid stops at the end of the text, so a short frame gives a shorter
    // field.
    QString campo = semQuebrasDeLinha(s).mid(PosicaoInicioPeso - 1, TamanhoPeso);
    removePrimeiro(campo, u',');
    removePrimeiro(campo, u'.');
    QString conferencia = campo;
    removePrimeiro(conferencia, u'.');
    conferencia.remove(u' ');
    // E.g. "1.234.5" becomes "1234.5", whose check text "12345" equals its digits, so it is kept;
    // "-12" fails because the sign is no digit.
    if (SomenteNumeros(campo) != conferencia) return std::nullopt;
    return PesoExato::le(campo, CasasDecimaisPeso);
}

QString TBalanca::LerCaracterEstabilizacao(const QString& s) const {
    if (PosicaoCaracterEstabilizacao < 1) return {};
    return semQuebrasDeLinha(s).mid(PosicaoCaracterEstabilizacao - 1, 1);
}

void TBalanca::rejeita() {
    peso_ = pesoAnterior_;
    pesoEstavel_ = pesoEstavelAnterior_;
    stringProcessada_ = false;
}

void TBalanca::processarString(const QString& stringBalanca) {
    stringProcessada_ = false;
    QString s = stringBalanca;
    if (TamanhoBuffer > 0) {
        if (s.size() < TamanhoBuffer) return rejeita();
        s.truncate(TamanhoBuffer);
    }
    const std::optional<PesoExato> lido = ExtrairPeso(s);
    if (!lido) return rejeita();
    peso_ = *lido;
    // Compared with the last accepted weight only: 12.5, 12.5, 12.5 gives 1 and 2 on the second
    // and third frame, so with QuantidadeVerificacoesPeso 2 the third is stable.
    repeticoes_ = peso_ == pesoAnterior_ ? repeticoes_ + 1 : 0;

    if (UtilizaEstabilizacaoBalanca == 1)
        pesoEstavel_ = !CaracterPesoEstavel.isEmpty() &&
                       LerCaracterEstabilizacao(s) == CaracterPesoEstavel.left(1);
    else if (UtilizaEstabilizacaoBalanca == 0)
        pesoEstavel_ = QuantidadeVerificacoesPeso > 0 && repeticoes_ >= QuantidadeVerificacoesPeso;
    else
        pesoEstavel_ = false;
    // PRT1 overrides whatever the stability mode decided.
    if (UtilizaProtocoloPrt1) pesoEstavel_ = true;

    // Saved after the override so a later rejected frame restores exactly this state.
    pesoAnterior_ = peso_;
    pesoEstavelAnterior_ = pesoEstavel_;
    stringProcessada_ = true;
}

}  // namespace devices
