#include "cadastro_sefaz.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <array>
#include <optional>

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

// One tag of the answer: where its text starts and where it ends (after its ">").
struct Marca {
    qsizetype inicio = 0;
    qsizetype fim = 0;
    bool vazia = false;  // <tag/>: opens and closes at once
};

bool separaNome(QChar c) { return c.isSpace() || c == u'>' || c == u'/' || c == u'<'; }

// The next opening (or closing) tag from `de` whose local name is `nome`, whatever its
// namespace prefix (<ns:cStat>) and attributes (<infCad xmlns="...">); none when the
// tag is never finished with its ">". Each "<" is looked at once: linear in the text.
std::optional<Marca> proximaMarca(const QString& xml, QStringView nome, qsizetype de,
                                  bool fechamento) {
    const qsizetype n = xml.size();
    for (qsizetype i = xml.indexOf(u'<', de); i >= 0 && i < n; i = xml.indexOf(u'<', i + 1)) {
        qsizetype p = i + 1;
        const bool fecha = p < n && xml[p] == u'/';
        if (fecha) ++p;
        if (fecha != fechamento) continue;
        qsizetype q = p;
        while (q < n && !separaNome(xml[q])) ++q;
        QStringView qualificado = QStringView(xml).mid(p, q - p);
        const qsizetype doisPontos = qualificado.lastIndexOf(u':');
        if (doisPontos >= 0) qualificado = qualificado.mid(doisPontos + 1);
        if (qualificado != nome) continue;
        const qsizetype fim = xml.indexOf(u'>', q);
        if (fim < 0) return std::nullopt;
        return Marca{i, fim + 1, !fecha && xml[fim - 1] == u'/'};
    }
    return std::nullopt;
}

QString decodedTag(const QString& tag, const QString& bloco) {
    return DecodificaEntidadesHtml(GetValueTag(tag, bloco));
}

// A registration's result by its cSit: "1" enabled, another number not enabled. A
// block whose cSit is missing or not a number says nothing about the customer.
int blockResult(const TXMLCadastro& cadastro) {
    const QString& situacao = cadastro.SituacaoCadastro;
    if (situacao.isEmpty() || SoNumeros(situacao) != situacao) return NaoConsultado;
    return situacao == QLatin1String("1") ? Habilitado : NaoHabilitado;
}

// Registry statuses that mean the service did not look at the taxpayer: the service
// stopped (108, 109), the request was refused (size, schema, version, environment,
// namespace, encoding; 214-243, 252, 402-411, 516, 517, 545, 587, 588), the
// requester or its certificate was refused (257, 280-286), the number asked about is
// not a valid document (258, 260, 263), the wrong state's service answered (265, 410),
// misuse (656) or an error the registry does not catalogue (999).
bool servicoNaoRespondeu(const QString& status) {
    static const QSet<QString> codigos = {
        "108", "109", "214", "215", "225", "239", "242", "243", "252", "257", "258",
        "260", "263", "265", "280", "281", "282", "283", "284", "285", "286", "402",
        "404", "409", "410", "411", "516", "517", "545", "587", "588", "656", "999"};
    return codigos.contains(status);
}

}  // namespace

QString GetValueTag(const QString& tag, const QString& xml) {
    const std::optional<Marca> open = proximaMarca(xml, tag, 0, false);
    const std::optional<Marca> close = proximaMarca(xml, tag, 0, true);
    if (!open || !close || open->vazia) return {};
    if (close->inicio < open->fim) return {};
    return xml.mid(open->fim, close->inicio - open->fim);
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
            // References are short: the ";" is looked for within the next characters
            // only, so that a text of many "&" is still read in one pass. A lone "&"
            // far from any ";" is just a character.
            const qsizetype limite = std::min<qsizetype>(texto.size(), i + 13);
            qsizetype semicolon = -1;
            for (qsizetype j = i + 1; j < limite && semicolon < 0; ++j)
                if (texto[j] == u';') semicolon = j;
            if (semicolon > i + 1) {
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
    return !GetValueTag(QStringLiteral("cStat"), resposta).trimmed().isEmpty();
}

bool ErroDoGateway(const QString& resposta) {
    // A registry status decides: the words may well be part of a name in the answer.
    if (PossuiStatus(resposta)) return false;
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
    static const QString nome = QStringLiteral("infCad");
    QStringList blocos;
    qsizetype from = 0;
    while (const std::optional<Marca> open = proximaMarca(resposta, nome, from, false)) {
        if (open->vazia) {
            blocos << QString();
            from = open->fim;
            continue;
        }
        // A block cut short is not a block.
        const std::optional<Marca> close = proximaMarca(resposta, nome, open->fim, true);
        if (!close) break;
        blocos << resposta.mid(open->fim, close->inicio - open->fim);
        from = close->fim;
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
    if (ErroDoGateway(resposta) || !PossuiStatus(resposta) || servicoNaoRespondeu(status)) {
        // No registry answer about the taxpayer: the customer could not be checked.
        a.resultado = NaoConsultado;
    } else if (status == QLatin1String("111")) {
        a.resultado = blockResult(a.cadastro);
    } else if (status == QLatin1String("112")) {
        // Several registrations, none readable: nothing is known about the customer's.
        a.resultado = NaoConsultado;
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
