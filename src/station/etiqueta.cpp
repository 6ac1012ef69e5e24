/*
 * Decodes a box label's text through a layout that gives each item's 1-based position and width.
 * `decodificaEtiqueta` first checks the layout's bounds and throws `LayoutInvalido` on a bad row.
 * It then trims the text once and runs `caixaEtiqueta` (box number, type, side, quantity) and
 * `etiquetaForaDoEstoque` (EAN, weight, date), stopping at the first refusal. Every item is cut
 * with `recorta`, which returns fewer characters when the text ends, so callers spot a short label
 * by comparing lengths. Numbers are parsed character by character: only ASCII digits count and the
 * locale plays no part. The file ends with LIKE-pattern builders for the EAN lookup.
 */
#include "station/etiqueta.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

namespace estacao {

// Row names are trimmed before comparing but `nome` is not, and the first match wins. A missing
// item comes back under the asked name with position and width 0, which the readers treat as
// absent.
ItemLayout LayoutEtiqueta::item(const QString& nome) const {
    for (const ItemLayout& i : itens_)
        if (nome.compare(i.coluna.trimmed(), Qt::CaseInsensitive) == 0) return i;
    return ItemLayout{nome, 0, 0};
}

// Both bounds are inclusive: 0 and `kLimiteItemEtiqueta` pass, while -1 or 1001 fail. Only the
// first offending row is reported.
std::optional<QString> LayoutEtiqueta::erroConfiguracao() const {
    auto foraDosLimites = [](int v) { return v < 0 || v > kLimiteItemEtiqueta; };
    for (const ItemLayout& i : itens_) {
        if (!foraDosLimites(i.posicao) && !foraDosLimites(i.qtdDigitos)) continue;
        return QStringLiteral(
                   "Parâmetro de Código de Barras inválido: Chave %1, Campo %2, posição %3, "
                   "%4 dígitos. A posição e a quantidade de dígitos devem estar entre 0 e %5. "
                   "Verifique o cadastro de Parâmetros de Código de Barra!")
            .arg(campoChave_)
            .arg(i.coluna)
            .arg(i.posicao)
            .arg(i.qtdDigitos)
            .arg(kLimiteItemEtiqueta);
    }
    return std::nullopt;
}

namespace {

// Positions computed from layout rows, kept within int whatever the rows say.
int somaPosicao(long long a, long long b) {
    // Both operands widen to long long before adding, so the sum cannot overflow before the clamp.
    return static_cast<int>(std::clamp<long long>(a + b, INT_MIN, INT_MAX));
}

}  // namespace

// For "ABCDE" at position 4 with 5 characters, inicio is 3 and the result is "DE". At position 0
// or below, the cut starts at the first character.
QString recorta(const QString& texto, int posicao, int quantos) {
    if (quantos <= 0) return {};
    const int inicio = std::max(posicao, 1) - 1;
    if (inicio >= texto.size()) return {};
    return texto.mid(inicio, quantos);
}

// An empty or blank text reads as a box. So does any first character other than P, G or R, in
// either case.
TipoEtiqueta tipoEtiqueta(const QString& texto) {
    const QString t = texto.trimmed();
    if (t.isEmpty()) return TipoEtiqueta::Caixa;
    switch (t.at(0).toUpper().unicode()) {
        case 'P':
            return TipoEtiqueta::Pallet;
        case 'G':
            return TipoEtiqueta::Gancheira;
        case 'R':
            return TipoEtiqueta::Rastreabilidade;
        default:
            return TipoEtiqueta::Caixa;
    }
}

// Box at 1 with 8 characters and factory at 9 with 3: `fimCaixa` is 9, so the number spans 11
// characters. With the factory at 10 it stays 8. `max(…, 1)` mirrors `recorta`'s own clamp, so a
// box item at position 0 still ends where its cut ends.
PosicaoCaixa posicaoCaixa(const LayoutEtiqueta& layout, bool imprimeEmpresa) {
    const ItemLayout caixa = layout.item(coluna::NUMERO_CAIXA);
    PosicaoCaixa p{caixa.posicao, caixa.qtdDigitos};
    if (imprimeEmpresa && caixa.qtdDigitos > 0) {
        const ItemLayout fabrica = layout.item(coluna::CODIGO_FABRICA);
        const long long fimCaixa =
            static_cast<long long>(std::max(caixa.posicao, 1)) + caixa.qtdDigitos;
        if (fabrica.qtdDigitos > 0 && fabrica.posicao == fimCaixa)
            p.tamanho = somaPosicao(p.tamanho, fabrica.qtdDigitos);
    }
    return p;
}

// A cut shorter than the width is refused, never used in part.
std::optional<QString> numeroCaixa(const QString& textoAparado, const LayoutEtiqueta& layout,
                                   bool imprimeEmpresa) {
    const PosicaoCaixa p = posicaoCaixa(layout, imprimeEmpresa);
    if (p.tamanho <= 0) return std::nullopt;
    const QString caixa = recorta(textoAparado, p.posicao, p.tamanho);
    if (caixa.size() < p.tamanho) return std::nullopt;
    return caixa;
}

// Index 14 is the fifteenth character. A '0' there gives side 0, since only non-digits fall back
// to 1.
int banda(const QString& textoAparado) {
    if (textoAparado.size() < 15) return 1;
    const QChar c = textoAparado.at(14);
    if (c < u'0' || c > u'9') return 1;
    return c.unicode() - u'0';
}

QString msgCodigoInvalido() { return QStringLiteral("Código de barra inválido !"); }
QString msgPesoZero() { return QStringLiteral("Peso do produto deve ser maior que zero !"); }
QString msgPesoInvalido() { return QStringLiteral("Peso do produto inválido !"); }
QString msgDataInvalida() { return QStringLiteral("Data inválida !"); }
QString msgEanNaoCadastrado() {
    return QStringLiteral("É necessário informar o Código EAN no Cadastro de Produtos !");
}
QString msgProdutoInvalido() { return QStringLiteral("Código do produto inválido !"); }

QString msgParametrizeCodigoBarras(int chave, const QString& campo) {
    return QStringLiteral(
               "É necessário parametrizar o Código de Barras no Parâmetros de Código de Barra "
               "!\rChave: ") +
           QString::number(chave) + QStringLiteral("\rCampo: ") + campo;
}
// The middle value is the message box's font size.
Recusa recusaCodigoInvalido() { return {msgCodigoInvalido(), 28, false}; }
Recusa recusaPesoZero() { return {msgPesoZero(), 26, false}; }
Recusa recusaPesoInvalido() { return {msgPesoInvalido(), 28, false}; }
Recusa recusaDataInvalida() { return {msgDataInvalida(), 28, false}; }

namespace {

bool digito(QChar c) { return c >= u'0' && c <= u'9'; }

}  // namespace

// Before each step it checks whether v*10+d would pass the maximum; if so it pins v at the
// maximum, where it stays for the remaining digits. Twenty 9s therefore give the largest long
// long, not a wrapped value.
std::optional<long long> inteiroEtiqueta(QStringView texto) {
    if (texto.isEmpty()) return std::nullopt;
    constexpr long long maximo = std::numeric_limits<long long>::max();
    long long v = 0;
    for (QChar c : texto) {
        if (!digito(c)) return std::nullopt;
        const int d = c.unicode() - u'0';
        v = v > (maximo - d) / 10 ? maximo : v * 10 + d;
    }
    return v;
}

// Unlike `quantidadeEtiqueta`, the cut must fill the item's whole width. A label that ends early
// gives nullopt, not a shorter number.
std::optional<long long> itemNumerico(const QString& textoAparado, const ItemLayout& item,
                                      long long ausente) {
    if (item.posicao <= 0 || item.qtdDigitos <= 0) return ausente;
    const QString texto = recorta(textoAparado, item);
    if (texto.size() != item.qtdDigitos) return std::nullopt;
    return inteiroEtiqueta(texto);
}

// Surrounding blanks are trimmed, and one leading sign is taken. "1." reads 1 and ".5" reads 0.5.
// ".", "-" and "1.2.3" give nullopt.
std::optional<double> decimalEtiqueta(QStringView texto) {
    texto = texto.trimmed();
    if (texto.isEmpty()) return std::nullopt;
    bool negativo = false;
    if (texto.front() == u'-' || texto.front() == u'+') {
        negativo = texto.front() == u'-';
        texto = texto.mid(1);
    }
    double inteiro = 0;
    double fracao = 0;
    double escala = 1;
    bool separador = false;
    int digitos = 0;
    for (QChar c : texto) {
        if (c == u'.') {
            if (separador) return std::nullopt;
            separador = true;
            continue;
        }
        if (!digito(c)) return std::nullopt;
        ++digitos;
        if (separador) {
            escala /= 10;
            fracao += (c.unicode() - u'0') * escala;
        } else {
            inteiro = inteiro * 10 + (c.unicode() - u'0');
        }
    }
    if (digitos == 0) return std::nullopt;
    const double v = inteiro + fracao;
    return negativo ? -v : v;
}

// There is no width check here, so a short cut still parses. "0", "-2" or "abc" all yield 1.
double quantidadeEtiqueta(const QString& textoAparado, const LayoutEtiqueta& layout) {
    const ItemLayout q = layout.item(coluna::QUANTIDADE);
    if (q.posicao <= 0 || q.qtdDigitos <= 0) return 1;
    const std::optional<double> v = decimalEtiqueta(recorta(textoAparado, q));
    if (!v || *v <= 0) return 1;
    return *v;
}

// For PESO_LIQUIDO "012345" with 2 decimals, the weight is 123.45. Factory 90 with 2 decimals
// instead gives 12345/1000*100 = 1234.5.
std::optional<PesoEtiqueta> pesoEtiqueta(const QString& textoAparado, const LayoutEtiqueta& layout,
                                         double pesoAnterior, Recusa* recusa) {
    auto recusada = [recusa](Recusa motivo) -> std::optional<PesoEtiqueta> {
        if (recusa) *recusa = std::move(motivo);
        return std::nullopt;
    };
    PesoEtiqueta r;
    const std::optional<long long> fabrica =
        itemNumerico(textoAparado, layout.item(coluna::CODIGO_FABRICA), 0);
    if (!fabrica) return recusada(recusaCodigoInvalido());
    r.fabrica = *fabrica;
    const ItemLayout dec = layout.item(coluna::NUMERO_DECIMAIS);
    // Only position 0 means 2 decimals. A row with a position but width 0 makes `itemNumerico`
    // return its `ausente` of 0, so the weight reads with no decimals.
    if (dec.posicao == 0) {
        r.decimais = 2;
    } else {
        const std::optional<long long> decimais = itemNumerico(textoAparado, dec, 0);
        if (!decimais) return recusada(recusaPesoInvalido());
        r.decimais = *decimais;
    }
    const ItemLayout pesoItem = layout.item(coluna::PESO_LIQUIDO);
    const QString digitosPeso = recorta(textoAparado, pesoItem);
    // The digits are summed even past a non-digit; the sum is simply dropped once `numero` turns
    // false.
    bool numero = pesoItem.qtdDigitos > 0 && digitosPeso.size() == pesoItem.qtdDigitos;
    double digitos = 0;
    for (QChar c : digitosPeso) {
        numero = numero && digito(c);
        digitos = digitos * 10 + (c.unicode() - u'0');
    }
    if (!numero) return recusada(pesoAnterior != 0 ? recusaPesoInvalido() : recusaPesoZero());
    // A power of ten beyond single precision is infinite, which leaves no weight.
    auto potencia = [](long long expoente) {
        const double p = std::pow(10.0, static_cast<double>(expoente));
        if (!(p <= std::numeric_limits<float>::max()))
            return std::numeric_limits<double>::infinity();
        return static_cast<double>(static_cast<float>(p));
    };
    if (r.fabrica == 90 && (r.decimais == 1 || r.decimais == 2)) {
        r.decimais = 3;
        r.peso = digitos / potencia(3) * 100;
    } else {
        r.peso = digitos / potencia(r.decimais);
    }
    if (!std::isfinite(r.peso)) return recusada(recusaPesoInvalido());
    if (!(r.peso > 0)) return recusada(recusaPesoZero());
    return r;
}

// With base = year − 50, the result is the one year from base to base + 99 ending in the two
// digits. It is either in base's century or 100 years after it.
int anoQuatroDigitos(int anoDoisDigitos, QDate hoje) {
    const int base = hoje.year() - 50;
    int ano = base / 100 * 100 + anoDoisDigitos;
    if (ano < base) ano += 100;
    return ano;
}

// Year, month and day are two-digit groups at the item's position, +2 and +4. The item's width is
// never read. Month 13 or day 31 of a 30-day month leaves QDate invalid, and the label is refused.
std::optional<QDate> dataProducaoEtiqueta(const QString& textoAparado, const LayoutEtiqueta& layout,
                                          QDate hoje, Recusa* recusa) {
    const ItemLayout item = layout.item(coluna::DATA_PRODUCAO);
    // Only position 0 falls back to today; width 0 with a position still reads the three groups.
    if (item.posicao == 0) return hoje;
    auto grupo = [&](int deslocamento) -> std::optional<int> {
        const QString g = recorta(textoAparado, somaPosicao(item.posicao, deslocamento), 2);
        if (g.size() != 2 || !digito(g.at(0)) || !digito(g.at(1))) return std::nullopt;
        return (g.at(0).unicode() - u'0') * 10 + (g.at(1).unicode() - u'0');
    };
    const std::optional<int> ano = grupo(0);
    const std::optional<int> mes = grupo(2);
    const std::optional<int> dia = grupo(4);
    QDate data;
    if (ano && mes && dia) data = QDate(anoQuatroDigitos(*ano, hoje), *mes, *dia);
    if (!data.isValid()) {
        if (recusa) *recusa = recusaDataInvalida();
        return std::nullopt;
    }
    return data;
}

// Padding around the EAN is trimmed away. An absent item cuts nothing and gives the empty string.
QString eanEtiqueta(const QString& textoAparado, const LayoutEtiqueta& layout) {
    return recorta(textoAparado, layout.item(coluna::EAN13)).trimmed();
}

std::optional<CaixaEtiqueta> caixaEtiqueta(const QString& textoAparado,
                                           const LayoutEtiqueta& layout, bool imprimeEmpresa,
                                           Recusa* recusa) {
    const std::optional<QString> caixa = numeroCaixa(textoAparado, layout, imprimeEmpresa);
    if (!caixa) {
        if (recusa) *recusa = recusaCodigoInvalido();
        return std::nullopt;
    }
    CaixaEtiqueta c;
    c.tipo = tipoEtiqueta(textoAparado);
    c.numeroCaixa = *caixa;
    c.banda = banda(textoAparado);
    c.quantidade = quantidadeEtiqueta(textoAparado, layout);
    return c;
}

// The weight and the date are both computed, each keeping its own refusal. The order of refusals
// is left to the caller.
EtiquetaForaDoEstoque etiquetaForaDoEstoque(const QString& textoAparado,
                                            const LayoutEtiqueta& layout, double pesoAnterior,
                                            QDate hoje) {
    EtiquetaForaDoEstoque e;
    e.ean = eanEtiqueta(textoAparado, layout);
    e.peso = pesoEtiqueta(textoAparado, layout, pesoAnterior, &e.recusaPeso);
    e.dataProducao = dataProducaoEtiqueta(textoAparado, layout, hoje, &e.recusaData);
    return e;
}

ResultadoDecodificacao decodificaEtiqueta(const QString& texto, const LayoutEtiqueta& layout,
                                          bool imprimeEmpresa, QDate hoje) {
    // A bad layout throws before anything of the label is read, whatever the text says.
    if (const std::optional<QString> erro = layout.erroConfiguracao())
        throw LayoutInvalido(erro->toStdString());
    ResultadoDecodificacao r;
    const QString t = texto.trimmed();
    Recusa recusa;
    const std::optional<CaixaEtiqueta> caixa = caixaEtiqueta(t, layout, imprimeEmpresa, &recusa);
    if (!caixa) {
        r.recusa = recusa;
        return r;
    }
    // `pesoAnterior` is 0 here, so weight digits that are not a number refuse as a zero weight.
    const EtiquetaForaDoEstoque fora = etiquetaForaDoEstoque(t, layout, 0, hoje);
    if (!fora.peso) {
        r.recusa = fora.recusaPeso;
        return r;
    }
    if (!fora.dataProducao) {
        r.recusa = fora.recusaData;
        return r;
    }
    EtiquetaDecodificada e;
    e.tipo = caixa->tipo;
    e.numeroCaixa = caixa->numeroCaixa;
    e.banda = caixa->banda;
    e.quantidade = caixa->quantidade;
    e.ean = fora.ean;
    e.peso = fora.peso->peso;
    e.fabrica = fora.peso->fabrica;
    e.dataProducao = *fora.dataProducao;
    r.etiqueta = e;
    return r;
}

// Backslash is escaped as well as the two wildcards, so "A_1%" becomes "A\_1\%", matching those
// characters literally under ESCAPE '\'.
QString escapaLike(const QString& texto) {
    QString r;
    r.reserve(texto.size());
    for (QChar c : texto) {
        if (c == u'%' || c == u'_' || c == u'\\') r += u'\\';
        r += c;
    }
    return r;
}

QString padraoEanSufixo(const QString& ean) { return QStringLiteral("%") + escapaLike(ean); }
QString padraoEanPrefixo(const QString& ean) { return escapaLike(ean) + QStringLiteral("%"); }

}  // namespace estacao
