/*
 * Parses decimal text into a sign, an integer digit string and a fraction digit string, then
 * compares and prints from those strings. Every construction path ends in leTexto, which strips
 * leading and trailing zeros and drops the sign of zero. Each number therefore has one form, and
 * the defaulted memberwise operator== is numeric equality: "05.50" and "5.5" are equal.
 */
#include "station/decimal_exato.h"

#include <QLocale>

namespace estacao {

namespace {

// An empty view passes, so "5." and ".5" are accepted with one part empty.
bool soDigitos(QStringView texto) {
    for (QChar c : texto)
        if (c < u'0' || c > u'9') return false;
    return true;
}

// Compares two digit strings of the same kind: integer parts by length then digits,
// fractions digit by digit (a missing digit is a zero).
std::strong_ordering comparaInteiros(const QString& a, const QString& b) {
    // Integer parts carry no leading zeros, so the longer one is the larger: "100" beats "99".
    if (a.size() != b.size()) return a.size() <=> b.size();
    // At equal lengths, character order is digit order.
    const int c = QString::compare(a, b);
    return c <=> 0;
}

std::strong_ordering comparaFracoes(const QString& a, const QString& b) {
    const qsizetype n = std::max(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const QChar da = i < a.size() ? a[i] : u'0';
        const QChar db = i < b.size() ? b[i] : u'0';
        if (da != db) return da.unicode() <=> db.unicode();
    }
    return std::strong_ordering::equal;
}

}  // namespace

// Goes through text so that integers get the same normal form, and QString::number always gives
// text that leTexto accepts.
DecimalExato::DecimalExato(long long valor) { *this = *leTexto(QString::number(valor)); }

std::optional<DecimalExato> DecimalExato::leTexto(QStringView texto) {
    texto = texto.trimmed();
    bool negativo = false;
    if (texto.startsWith(u'-') || texto.startsWith(u'+')) {
        negativo = texto.front() == u'-';
        texto = texto.mid(1);
    }
    const qsizetype ponto = texto.indexOf(u'.');
    const QStringView inteiro = ponto < 0 ? texto : texto.left(ponto);
    const QStringView fracao = ponto < 0 ? QStringView() : texto.mid(ponto + 1);
    // Rejects "", "-" and "." but accepts "+5" and " 5 ".
    if (inteiro.isEmpty() && fracao.isEmpty()) return std::nullopt;
    if (!soDigitos(inteiro) || !soDigitos(fracao)) return std::nullopt;

    DecimalExato d;
    d.inteiro_ = inteiro.toString();
    while (d.inteiro_.startsWith(u'0')) d.inteiro_.remove(0, 1);
    d.fracao_ = fracao.toString();
    while (d.fracao_.endsWith(u'0')) d.fracao_.chop(1);
    // Turns "-0.00" into plain zero, equal to DecimalExato().
    d.negativo_ = negativo && !(d.inteiro_.isEmpty() && d.fracao_.isEmpty());
    return d;
}

std::optional<DecimalExato> DecimalExato::de(const db::Value& valor) {
    switch (valor.kind()) {
        case db::Value::Kind::Null:
            return std::nullopt;
        case db::Value::Kind::Integer:
            return DecimalExato(static_cast<long long>(valor.toInt()));
        case db::Value::Kind::Float:
            // The shortest text that reads back to the same double, never with an exponent.
            return leTexto(QString::number(valor.toDouble(), 'f', QLocale::FloatingPointShortest));
        default:
            return leTexto(valor.toString());
    }
}

QString DecimalExato::textoGeral() const {
    QString texto = inteiro_.isEmpty() ? QStringLiteral("0") : inteiro_;
    if (!fracao_.isEmpty()) texto += u',' + fracao_;
    if (negativo_) texto.prepend(u'-');
    return texto;
}

std::strong_ordering DecimalExato::operator<=>(const DecimalExato& outro) const {
    if (negativo_ != outro.negativo_)
        return negativo_ ? std::strong_ordering::less : std::strong_ordering::greater;
    std::strong_ordering magnitude = comparaInteiros(inteiro_, outro.inteiro_);
    if (magnitude == std::strong_ordering::equal)
        magnitude = comparaFracoes(fracao_, outro.fracao_);
    if (!negativo_) return magnitude;
    // When both are negative, the larger magnitude is the smaller number, so -10 < -2.
    return 0 <=> magnitude;
}

}  // namespace estacao
