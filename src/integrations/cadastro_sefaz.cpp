#include "cadastro_sefaz.h"

#include <QHash>
#include <array>

namespace sefaz {

namespace {

// HTML names of the characters U+00A0 to U+00FF, in code order.
constexpr std::array<const char*, 96> kLatin1 = {
    "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",
    "copy",   "ordf",   "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn",
    "sup2",   "sup3",   "acute",  "micro",  "para",   "middot", "cedil",  "sup1",   "ordm",
    "raquo",  "frac14", "frac12", "frac34", "iquest", "Agrave", "Aacute", "Acirc",  "Atilde",
    "Auml",   "Aring",  "AElig",  "Ccedil", "Egrave", "Eacute", "Ecirc",  "Euml",   "Igrave",
    "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde",
    "Ouml",   "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN",
    "szlig",  "agrave", "aacute", "acirc",  "atilde", "auml",   "aring",  "aelig",  "ccedil",
    "egrave", "eacute", "ecirc",  "euml",   "igrave", "iacute", "icirc",  "iuml",   "eth",
    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide", "oslash", "ugrave",
    "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml",
};

const QHash<QString, char32_t>& namedReferences() {
    static const QHash<QString, char32_t> table = [] {
        QHash<QString, char32_t> t{{"amp", U'&'},        {"lt", U'<'},         {"gt", U'>'},
                                   {"quot", U'"'},       {"apos", U'\''},      {"ndash", U'\u2013'},
                                   {"mdash", U'\u2014'}, {"lsquo", U'\u2018'}, {"rsquo", U'\u2019'},
                                   {"ldquo", U'\u201C'}, {"rdquo", U'\u201D'}, {"euro", U'\u20AC'}};
        for (std::size_t i = 0; i < kLatin1.size(); ++i)
            t.insert(QString::fromLatin1(kLatin1[i]), static_cast<char32_t>(0xA0 + i));
        return t;
    }();
    return table;
}

// The character of a reference's body ("#231", "#xE7", "ccedil"); 0 when unknown.
char32_t referenceValue(QStringView body) {
    if (body.startsWith(u'#')) {
        bool ok = false;
        uint code = 0;
        if (body.size() > 1 && (body[1] == u'x' || body[1] == u'X'))
            code = body.mid(2).toUInt(&ok, 16);
        else
            code = body.mid(1).toUInt(&ok, 10);
        if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
        return code;
    }
    return namedReferences().value(body.toString(), 0);
}

QString decodedTag(const QString& tag, const QString& bloco) {
    return DecodificaEntidadesHtml(GetValueTag(tag, bloco));
}

int blockResult(const TXMLCadastro& cadastro) {
    return cadastro.SituacaoCadastro == QLatin1String("1") ? Habilitado : NaoHabilitado;
}

}  // namespace

QString GetValueTag(const QString& tag, const QString& xml) {
    const QString open = QLatin1Char('<') + tag + QLatin1Char('>');
    const QString close = QStringLiteral("</") + tag + QLatin1Char('>');
    const qsizetype start = xml.indexOf(open);
    const qsizetype end = xml.indexOf(close);
    if (start < 0 || end < 0) return {};
    const qsizetype from = start + open.size();
    if (end < from) return {};
    return xml.mid(from, end - from);
}

bool FindString(const QString& parte, const QString& texto) {
    return texto.contains(parte, Qt::CaseSensitive);
}

QString DecodificaEntidadesHtml(const QString& texto) {
    if (!texto.contains(QLatin1Char('&'))) return texto;
    QString out;
    out.reserve(texto.size());
    qsizetype i = 0;
    while (i < texto.size()) {
        const QChar c = texto[i];
        if (c == u'&') {
            const qsizetype semicolon = texto.indexOf(u';', i + 1);
            // References are short; a lone "&" far from any ";" is just a character.
            if (semicolon > i + 1 && semicolon - i <= 12) {
                const char32_t value =
                    referenceValue(QStringView(texto).mid(i + 1, semicolon - i - 1));
                if (value != 0) {
                    out += QString::fromUcs4(&value, 1);
                    i = semicolon + 1;
                    continue;
                }
            }
        }
        out += c;
        ++i;
    }
    return out;
}

QString SoNumeros(const QString& texto) {
    QString out;
    for (const QChar c : texto)
        if (c >= u'0' && c <= u'9') out += c;
    return out;
}

QString FormataCep(const QString& cep) {
    if (cep.size() <= 5) return cep;
    return cep.left(5) + QLatin1Char('-') + cep.mid(5);
}

bool PossuiStatus(const QString& resposta) {
    return resposta.contains(QLatin1String("<cStat>")) &&
           resposta.contains(QLatin1String("</cStat>"));
}

bool ErroDoGateway(const QString& resposta) {
    return FindString(QStringLiteral("EXCEPTION"), resposta) ||
           FindString(QStringLiteral("EspdManNFeException"), resposta);
}

QString MotivoErroGateway(const QString& resposta) {
    QString motivo = resposta;
    // The longer word first: it holds the shorter one in another case.
    for (const char* palavra : {"EspdManNFeException", "EXCEPTION", "|", ";"})
        motivo.remove(QLatin1String(palavra), Qt::CaseInsensitive);
    return motivo.trimmed();
}

QStringList BlocosInfCad(const QString& resposta) {
    static const QString open = QStringLiteral("<infCad>");
    static const QString close = QStringLiteral("</infCad>");
    QStringList blocos;
    qsizetype from = 0;
    while (true) {
        const qsizetype start = resposta.indexOf(open, from);
        if (start < 0) break;
        const qsizetype inner = start + open.size();
        const qsizetype end = resposta.indexOf(close, inner);
        if (end < 0) break;
        blocos << resposta.mid(inner, end - inner);
        from = end + close.size();
    }
    return blocos;
}

void PreencheCadastro(TXMLCadastro& c, const QString& bloco, const BuscaCidade& cidade) {
    c.SituacaoCadastro = GetValueTag(QStringLiteral("cSit"), bloco).trimmed();
    c.Nome = decodedTag(QStringLiteral("xNome"), bloco);
    c.Fantasia = decodedTag(QStringLiteral("xFant"), bloco);
    c.CNPJ = GetValueTag(QStringLiteral("CNPJ"), bloco);
    c.IE = GetValueTag(QStringLiteral("IE"), bloco);
    c.Endereco = decodedTag(QStringLiteral("xLgr"), bloco);
    const QString complemento = decodedTag(QStringLiteral("xCpl"), bloco);
    if (!complemento.isEmpty()) c.Endereco += QStringLiteral(", ") + complemento;
    c.Numero = GetValueTag(QStringLiteral("nro"), bloco);
    c.Bairro = decodedTag(QStringLiteral("xBairro"), bloco);
    c.UF = GetValueTag(QStringLiteral("UF"), bloco);
    c.Cidade = decodedTag(QStringLiteral("xMun"), bloco);
    const QString codigoMunicipio = GetValueTag(QStringLiteral("cMun"), bloco).trimmed();
    if ((c.Cidade.trimmed().isEmpty() || c.Cidade.trimmed() == QLatin1String("-")) &&
        !codigoMunicipio.isEmpty() && cidade) {
        const QString nome = cidade(codigoMunicipio, c.UF);
        if (!nome.isEmpty()) c.Cidade = nome;
    }
    c.CEP = SoNumeros(GetValueTag(QStringLiteral("CEP"), bloco));
    c.RegimeApuracao = GetValueTag(QStringLiteral("xRegApur"), bloco);
    c.CNAE = GetValueTag(QStringLiteral("CNAE"), bloco);
}

TXMLCadastro LeResposta(const QString& resposta, const BuscaCidade& cidade) {
    TXMLCadastro c;
    c.XML = resposta;
    if (ErroDoGateway(resposta)) {
        c.MotivoRetorno = MotivoErroGateway(resposta);
        return c;
    }
    c.SituacaoRetorno = GetValueTag(QStringLiteral("cStat"), resposta).trimmed();
    c.MotivoRetorno = DecodificaEntidadesHtml(GetValueTag(QStringLiteral("xMotivo"), resposta));
    const QStringList blocos = BlocosInfCad(resposta);
    if (!blocos.isEmpty()) PreencheCadastro(c, blocos.first(), cidade);
    return c;
}

Avaliacao AvaliaResposta(const QString& resposta, const std::function<QString()>& ieCliente,
                         const BuscaCidade& cidade) {
    Avaliacao a;
    a.cadastro = LeResposta(resposta, cidade);
    const QString status = a.cadastro.SituacaoRetorno;
    if (ErroDoGateway(resposta) || !PossuiStatus(resposta)) {
        // No registry answer at all: the customer could not be checked.
        a.resultado = NaoConsultado;
    } else if (status == QLatin1String("111")) {
        a.resultado = blockResult(a.cadastro);
    } else if (status == QLatin1String("112")) {
        a.resultado = Habilitado;
        const QStringList blocos = BlocosInfCad(resposta);
        const QString ie = blocos.isEmpty() || !ieCliente ? QString() : SoNumeros(ieCliente());
        for (const QString& bloco : blocos) {
            PreencheCadastro(a.cadastro, bloco, cidade);
            a.resultado = blockResult(a.cadastro);
            if (a.resultado == Habilitado) break;
            if (!ie.isEmpty() && SoNumeros(a.cadastro.IE) == ie) break;
        }
    } else {
        a.resultado = Inconclusivo;
    }
    if (!a.cadastro.CEP.isEmpty()) a.cadastro.CEP = FormataCep(a.cadastro.CEP);
    return a;
}

}  // namespace sefaz
