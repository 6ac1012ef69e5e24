#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringView>
#include <optional>
#include <stdexcept>

// Box labels: the layouts that say where each data item sits on a label of a given
// length, and the decoding of a label's text by its layout. Everything here is pure:
// no database, no locale.
namespace estacao {

// The data items a layout row can describe (coluna_relacionada).
namespace coluna {
inline constexpr char NUMERO_CAIXA[] = "NUMERO_CAIXA";
inline constexpr char CODIGO_FABRICA[] = "CODIGO_FABRICA";
inline constexpr char QUANTIDADE[] = "QUANTIDADE";
inline constexpr char EAN13[] = "EAN13";
inline constexpr char NUMERO_DECIMAIS[] = "NUMERO_DECIMAIS";
inline constexpr char PESO_LIQUIDO[] = "PESO_LIQUIDO";
inline constexpr char DATA_PRODUCAO[] = "DATA_PRODUCAO";
}  // namespace coluna

// One item row of a layout: 1-based position of the item's first character in the
// trimmed label text and its number of characters. Position 0 means the optional item
// is not on this label. A layout without a row for an item reads as position 0 and
// length 0.
struct ItemLayout {
    QString coluna;
    int posicao = 0;
    int qtdDigitos = 0;
};

// Largest position and number of characters a layout row may give: far beyond any
// printed label, small enough that no arithmetic on them can overflow.
inline constexpr int kLimiteItemEtiqueta = 1000;

// A layout row outside those bounds: a configuration error, never the operator's.
class LayoutInvalido : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The layout of the labels of one length (campo_chave).
class LayoutEtiqueta {
public:
    LayoutEtiqueta() = default;
    LayoutEtiqueta(int campoChave, QList<ItemLayout> itens)
        : campoChave_(campoChave), itens_(std::move(itens)) {}

    int campoChave() const { return campoChave_; }
    const QList<ItemLayout>& itens() const { return itens_; }
    // A layout exists for a length when it has at least one row.
    bool existe() const { return !itens_.isEmpty(); }
    // The first row of the item, compared without case; position and length 0 when the
    // layout has no such row.
    ItemLayout item(const QString& coluna) const;
    ItemLayout item(const char* coluna) const { return item(QString::fromLatin1(coluna)); }

    // The message of the first row outside the bounds; nullopt when every row is
    // within them.
    std::optional<QString> erroConfiguracao() const;

private:
    int campoChave_ = 0;
    QList<ItemLayout> itens_;
};

// The characters of an item: `quantos` characters from the 1-based `posicao` (a
// position below 1 counts as 1), fewer when the text ends first.
QString recorta(const QString& texto, int posicao, int quantos);
inline QString recorta(const QString& texto, const ItemLayout& item) {
    return recorta(texto, item.posicao, item.qtdDigitos);
}

// What a label is, by the first character of its trimmed, upper-cased text.
enum class TipoEtiqueta {
    Caixa,            // a box label
    Pallet,           // "P" + the pallet id
    Gancheira,        // "G": a hook rack
    Rastreabilidade,  // "R": traceability label of a carcass quarter
};
TipoEtiqueta tipoEtiqueta(const QString& texto);

// Where the box number sits on a label: the NUMERO_CAIXA item, extended by the factory
// code when the company prints it right after the box number (imprime_empresa 1 and
// the CODIGO_FABRICA item starts where the box number ends). Every entry path and the
// reading pipeline use this one rule, so a label always gives the same box number,
// and a box number already cut out of a label (decoded through a layout keyed by its
// own length, NUMERO_CAIXA at position 1 over the whole text) gives itself.
struct PosicaoCaixa {
    int posicao = 0;
    int tamanho = 0;
};
PosicaoCaixa posicaoCaixa(const LayoutEtiqueta& layout, bool imprimeEmpresa);

// The box number of a trimmed label text; nullopt when the layout has no NUMERO_CAIXA
// item or the text is too short for it.
std::optional<QString> numeroCaixa(const QString& textoAparado, const LayoutEtiqueta& layout,
                                   bool imprimeEmpresa);

// Side of a carcass: character 15 of the trimmed text as a digit, 1 when it is missing
// or not a digit.
int banda(const QString& textoAparado);

// A message of the reading (a refusal or a warning): the station message box's text,
// font size and style, and whether the box offers its "details" button (the oldest
// boxes in stock, after a FIFO finding).
struct Recusa {
    QString mensagem;
    int tamanho = 28;
    bool comoRotulo = false;
    bool detalhes = false;
    bool operator==(const Recusa&) const = default;
};

// Messages of the decoding.
QString msgCodigoInvalido();    // "Código de barra inválido !"
QString msgPesoZero();          // "Peso do produto deve ser maior que zero !"
QString msgPesoInvalido();      // "Peso do produto inválido !"
QString msgDataInvalida();      // "Data inválida !"
QString msgEanNaoCadastrado();  // "É necessário informar o Código EAN no Cadastro de Produtos !"
QString msgProdutoInvalido();   // "Código do produto inválido !"
// A label length without a layout: "É necessário parametrizar o Código de Barras ..."
// naming the layout key and the field looked for.
QString msgParametrizeCodigoBarras(int chave, const QString& campo);
Recusa recusaCodigoInvalido();  // 28
Recusa recusaPesoZero();        // 26
Recusa recusaPesoInvalido();    // 28
Recusa recusaDataInvalida();    // 28

// A whole number made of plain ASCII digits (no sign, no spaces), for items that the
// layout says are numbers; nullopt for anything else, empty text included. Any number
// of digits reads without wrapping: values beyond 64 bits stay at the largest one.
std::optional<long long> inteiroEtiqueta(QStringView texto);
// A numeric item of the label: plain digits filling the item's whole width. Absent
// (position or length 0): `ausente`. Otherwise nullopt when the label is too short for
// the item or a character is not a digit.
std::optional<long long> itemNumerico(const QString& textoAparado, const ItemLayout& item,
                                      long long ausente);
// A decimal number of a label: digits with an optional sign and one '.' separator;
// nullopt for anything else. Never depends on the machine's locale.
std::optional<double> decimalEtiqueta(QStringView texto);

// The QUANTIDADE item: 1 when the layout has none (position or length 0), when its
// characters are not a number, or when the number is 0 or less.
double quantidadeEtiqueta(const QString& textoAparado, const LayoutEtiqueta& layout);

// Weight of a label not in stock, from PESO_LIQUIDO, NUMERO_DECIMAIS (2 when its
// position is 0) and CODIGO_FABRICA (0 when the layout has none): factory 90 with 1 or
// 2 decimals reads three decimals and multiplies by 100. The power of ten is taken in
// single precision, as the labels' printers compute it.
// Refusals: a factory code that is not plain digits within its width is an invalid
// label ("Código de barra inválido !", 28); a number of decimals that is not, or a
// weight that is not a finite number, is an invalid weight ("Peso do produto inválido
// !", 28); a weight of 0 or less refuses with "deve ser maior que zero" (26); weight
// digits that do not read as a number refuse with "Peso do produto inválido !" when
// `pesoAnterior` (the weight this reading already holds) is not 0, else with "deve ser
// maior que zero".
struct PesoEtiqueta {
    double peso = 0;
    long long fabrica = 0;
    long long decimais = 0;
};
std::optional<PesoEtiqueta> pesoEtiqueta(const QString& textoAparado, const LayoutEtiqueta& layout,
                                         double pesoAnterior, Recusa* recusa);

// Production date of a label not in stock: the DATA_PRODUCAO item as YYMMDD, the year
// completed within the 100 years around `hoje` (50 back, 49 ahead); `hoje` when the
// layout has no such item (position 0). Characters that are not two digits per group,
// or that name no day of the calendar, refuse with "Data inválida !" (28).
std::optional<QDate> dataProducaoEtiqueta(const QString& textoAparado, const LayoutEtiqueta& layout,
                                          QDate hoje, Recusa* recusa);
// The two-digit year rule on its own.
int anoQuatroDigitos(int anoDoisDigitos, QDate hoje);

// The EAN13 item; empty when the layout has none.
QString eanEtiqueta(const QString& textoAparado, const LayoutEtiqueta& layout);

// The box a label names, the part of the decoding every label goes through: its type,
// box number (refused as an invalid code, 28, when the layout's item cannot be cut),
// side and quantity.
struct CaixaEtiqueta {
    TipoEtiqueta tipo = TipoEtiqueta::Caixa;
    QString numeroCaixa;
    int banda = 1;
    double quantidade = 1;
};
std::optional<CaixaEtiqueta> caixaEtiqueta(const QString& textoAparado,
                                           const LayoutEtiqueta& layout, bool imprimeEmpresa,
                                           Recusa* recusa);

// What a label says about a box that is not in stock: its EAN, its weight and its
// production date, each with the refusal that goes with it; the reading applies them in
// its own order around the product's EAN lookup.
struct EtiquetaForaDoEstoque {
    QString ean;
    std::optional<PesoEtiqueta> peso;
    Recusa recusaPeso;
    std::optional<QDate> dataProducao;
    Recusa recusaData;
};
EtiquetaForaDoEstoque etiquetaForaDoEstoque(const QString& textoAparado,
                                            const LayoutEtiqueta& layout, double pesoAnterior,
                                            QDate hoje);

// Everything the layout says about one label, decoded at once with the two functions
// above, as the station's reading runs them (the lot lookup and the product's EAN
// lookup happen around them).
struct EtiquetaDecodificada {
    TipoEtiqueta tipo = TipoEtiqueta::Caixa;
    QString numeroCaixa;
    int banda = 1;
    long long fabrica = 0;
    double quantidade = 1;
    QString ean;
    double peso = 0;
    QDate dataProducao;
};
struct ResultadoDecodificacao {
    std::optional<EtiquetaDecodificada> etiqueta;
    std::optional<Recusa> recusa;
    bool ok() const { return etiqueta.has_value(); }
};
// Decodes a label (trimmed here) through the layout of its length: box number, side,
// factory, quantity, EAN, weight and production date, refusing in that order. The
// weight and the date are those of a label not in stock. Throws LayoutInvalido for a
// layout with a row outside the bounds.
ResultadoDecodificacao decodificaEtiqueta(const QString& texto, const LayoutEtiqueta& layout,
                                          bool imprimeEmpresa, QDate hoje);

// The LIKE patterns that find a product by the label's EAN: first stored codes that end
// with it, then codes that start with it. '%', '_' and '\' in the label are escaped so
// that they match themselves (the statement uses ESCAPE '\').
QString padraoEanSufixo(const QString& ean);
QString padraoEanPrefixo(const QString& ean);
QString escapaLike(const QString& texto);

}  // namespace estacao
