// The label decoder: box number, side, factory, quantity, weight and production date
// of a label by the layout of its length, and its refusals.
#include <gtest/gtest.h>

#include <climits>

#include "station/etiqueta.h"

using namespace estacao;

namespace {

// Fixed "today" handed to every decode, so no result depends on the clock: a label without a date
// row decodes to this date, and the two-digit year cases are judged against its year 2026.
const QDate kHoje(2026, 12, 15);

// The plant's 24-character label: box 1/10, factory 11/2, weight 13/6 (2 decimals: no
// NUMERO_DECIMAIS on the label), production date 19/6.
LayoutEtiqueta planta() {
    // Positions are 1-based. The first table case reads 0000100001 as the box, 01 as factory 1,
    // 002045 as 20.45 and 261210 as 2026-12-10. The decimals row at position 0 with length 0 means
    // the label has no decimals field, and the weight then keeps two decimals.
    return LayoutEtiqueta(24, {{"NUMERO_CAIXA", 1, 10},
                               {"CODIGO_FABRICA", 11, 2},
                               {"PESO_LIQUIDO", 13, 6},
                               {"NUMERO_DECIMAIS", 0, 0},
                               {"DATA_PRODUCAO", 19, 6}});
}

// Another plant's 25-character label with the number of decimals on it: box 1/10,
// factory 11/2, weight 13/6, decimals 19/1, date 20/6.
LayoutEtiqueta comDecimais() {
    // Its cases show that the decimals digit is not always used as written. With factory 90, the
    // value 2 turns 012345 into 1234.5, the same as the value 1 does. With factory 12, the value 2
    // gives 123.45. Factory 90 with 3 gives 12.345.
    return LayoutEtiqueta(25, {{"NUMERO_CAIXA", 1, 10},
                               {"CODIGO_FABRICA", 11, 2},
                               {"PESO_LIQUIDO", 13, 6},
                               {"NUMERO_DECIMAIS", 19, 1},
                               {"DATA_PRODUCAO", 20, 6},
                               {"QUANTIDADE", 0, 0}});
}

// Two characters for the number of decimals: box 1/10, factory 11/2, weight 13/6,
// decimals 19/2, date 21/6.
LayoutEtiqueta decimaisDuplos() {
    // The two-character decimals field is where a sign, a space and 99 are refused; 02 decodes
    // 002045 to 20.45.
    return LayoutEtiqueta(26, {{"NUMERO_CAIXA", 1, 10},
                               {"CODIGO_FABRICA", 11, 2},
                               {"PESO_LIQUIDO", 13, 6},
                               {"NUMERO_DECIMAIS", 19, 2},
                               {"DATA_PRODUCAO", 21, 6}});
}

// Wide items: a 10-digit factory code (11/10) and a 400-digit weight (21/400).
LayoutEtiqueta largo() {
    // 426 is the sum of the item lengths, 10 + 10 + 400 + 6, so each item ends exactly where the
    // next begins.
    return LayoutEtiqueta(426, {{"NUMERO_CAIXA", 1, 10},
                                {"CODIGO_FABRICA", 11, 10},
                                {"PESO_LIQUIDO", 21, 400},
                                {"DATA_PRODUCAO", 421, 6}});
}
// Callers must pass a 10-character factory and a 400-character weight, or the text no longer
// matches the 426-character layout of largo().
QString etiquetaLarga(const char* fabrica, const QString& peso400) {
    return QStringLiteral("0000100001") + fabrica + peso400 + QStringLiteral("261210");
}

// One row of the table: when recusa holds a value only the refusal is compared, and caixa, peso,
// data and fabrica are left zero or empty.
struct Caso {
    const char* nome;
    LayoutEtiqueta layout;
    QString texto;
    bool imprimeEmpresa;
    // Expected: either a refusal or the decoded values.
    std::optional<Recusa> recusa;
    QString caixa;
    double peso;
    QDate data;
    long long fabrica;
};

// Every case decodes with imprimeEmpresa false. The wide factory 4294967386 is 2^32 + 90, so a
// factory kept in 32 bits would come out as 90; its case rules that out. In this table a weight
// with a sign, with letters, or shorter than its item refuses as recusaPesoZero, while a bad
// decimals field refuses as recusaPesoInvalido.
TEST(DecodificaEtiqueta, TabelaDeCasos) {
    const Caso casos[] = {
        {"etiqueta da planta",
         planta(),
         "000010000101002045261210",
         false,
         {},
         "0000100001",
         20.45,
         QDate(2026, 12, 10),
         1},
        {"etiqueta curta", planta(), "00001", false, recusaCodigoInvalido(), {}, 0, {}, 0},
        {"fabrica 90 com 2 decimais",
         comDecimais(),
         "0000100001900123452261210",
         false,
         {},
         "0000100001",
         1234.5,
         QDate(2026, 12, 10),
         90},
        {"fabrica 90 com 1 decimal",
         comDecimais(),
         "0000100001900123451261210",
         false,
         {},
         "0000100001",
         1234.5,
         QDate(2026, 12, 10),
         90},
        {"fabrica 12 com 2 decimais",
         comDecimais(),
         "0000100001120123452261210",
         false,
         {},
         "0000100001",
         123.45,
         QDate(2026, 12, 10),
         12},
        {"fabrica 90 com 3 decimais fica como esta",
         comDecimais(),
         "0000100001900123453261210",
         false,
         {},
         "0000100001",
         12.345,
         QDate(2026, 12, 10),
         90},
        {"sem item de decimais divide por 100",
         planta(),
         "000010000101012345261210",
         false,
         {},
         "0000100001",
         123.45,
         QDate(2026, 12, 10),
         1},
        {"decimais nao numericos",
         comDecimais(),
         "000010000112000045X261210",
         false,
         recusaPesoInvalido(),
         {},
         0,
         {},
         0},
        {"decimais com sinal",
         decimaisDuplos(),
         "00001000011200204"
         "5-9261210",
         false,
         recusaPesoInvalido(),
         {},
         0,
         {},
         0},
        {"decimais com espaco",
         decimaisDuplos(),
         "000010000112002045 2261210",
         false,
         recusaPesoInvalido(),
         {},
         0,
         {},
         0},
        {"decimais sem limite de precisao",
         decimaisDuplos(),
         "00001000011200204599261210",
         false,
         recusaPesoZero(),
         {},
         0,
         {},
         0},
        {"decimais de dois digitos",
         decimaisDuplos(),
         "00001000011200204502261210",
         false,
         {},
         "0000100001",
         20.45,
         QDate(2026, 12, 10),
         12},
        {"fabrica com letras",
         planta(),
         "0000100001AB002045261210",
         false,
         recusaCodigoInvalido(),
         {},
         0,
         {},
         0},
        {"fabrica com sinal",
         planta(),
         "0000100001-9002045261210",
         false,
         recusaCodigoInvalido(),
         {},
         0,
         {},
         0},
        {"fabrica de 10 digitos nao vira 90",
         largo(),
         etiquetaLarga("4294967386", QString(396, u'0') + "2045"),
         false,
         {},
         "0000100001",
         20.45,
         QDate(2026, 12, 10),
         4294967386LL},
        {"peso de 400 digitos",
         largo(),
         etiquetaLarga("0000000012", QString(400, u'9')),
         false,
         recusaPesoInvalido(),
         {},
         0,
         {},
         0},
        {"peso mais curto que o item",
         planta(),
         "000010000101002",
         false,
         recusaPesoZero(),
         {},
         0,
         {},
         0},
        {"peso com sinal",
         planta(),
         "00001000010100-045261210",
         false,
         recusaPesoZero(),
         {},
         0,
         {},
         0},
        {"29 de fevereiro",
         planta(),
         "000010000101002045240229",
         false,
         {},
         "0000100001",
         20.45,
         QDate(2024, 2, 29),
         1},
        {"29 de fevereiro de ano comum",
         planta(),
         "000010000101002045250229",
         false,
         recusaDataInvalida(),
         {},
         0,
         {},
         0},
        {"mes 13", planta(), "000010000101002045241301", false, recusaDataInvalida(), {}, 0, {}, 0},
        {"data com letras",
         planta(),
         "000010000101002045 4A229",
         false,
         recusaDataInvalida(),
         {},
         0,
         {},
         0},
        {"peso zero", planta(), "000010000101000000261210", false, recusaPesoZero(), {}, 0, {}, 0},
        {"peso com letras",
         planta(),
         "000010000101002O45261210",
         false,
         recusaPesoZero(),
         {},
         0,
         {},
         0},
    };
    for (const Caso& c : casos) {
        // All cases share one test, so this names the failing case in each assertion message.
        SCOPED_TRACE(c.nome);
        const ResultadoDecodificacao r =
            decodificaEtiqueta(c.texto, c.layout, c.imprimeEmpresa, kHoje);
        // An expected refusal ends the case once the refusal is compared; r.etiqueta is not read
        // then.
        if (c.recusa) {
            ASSERT_FALSE(r.ok());
            EXPECT_EQ(*r.recusa, *c.recusa);
            continue;
        }
        // The streamed message is only evaluated when the assertion fails, that is when r.ok() is
        // false and the refusal holds the reason.
        ASSERT_TRUE(r.ok()) << r.recusa->mensagem.toStdString();
        EXPECT_EQ(r.etiqueta->numeroCaixa, c.caixa);
        // EXPECT_DOUBLE_EQ allows a few units in the last place, since values such as 20.45 are
        // not exact in binary.
        EXPECT_DOUBLE_EQ(r.etiqueta->peso, c.peso);
        EXPECT_EQ(r.etiqueta->dataProducao, c.data);
        EXPECT_EQ(r.etiqueta->fabrica, c.fabrica);
    }
}

// Layout rows outside the bounds are a configuration error naming the row, and the
// helpers stay within int whatever the rows say.
TEST(DecodificaEtiqueta, LayoutForaDosLimitesEErroDeConfiguracao) {
    // Each case adds one out-of-range row to the plant layout. Decoding must then throw
    // LayoutInvalido, and its text must name that row's column.
    const QString texto = "000010000101002045261210";
    const struct {
        ItemLayout linha;
    } casos[] = {
        {{"NUMERO_CAIXA", INT_MAX, 10}},    {{"CODIGO_FABRICA", 11, INT_MAX}},
        {{"DATA_PRODUCAO", INT_MAX, 6}},    {{"PESO_LIQUIDO", -1, 6}},
        {{"NUMERO_DECIMAIS", 19, INT_MIN}}, {{"QUANTIDADE", 1, kLimiteItemEtiqueta + 1}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.linha.coluna.toStdString());
        QList<ItemLayout> itens = planta().itens();
        // The bad row goes in front of the plant's valid rows, so the layout differs from planta()
        // only by that row.
        itens.push_front(c.linha);
        const LayoutEtiqueta layout(24, itens);
        try {
            decodificaEtiqueta(texto, layout, true, kHoje);
            // Reached only when decoding returned instead of throwing.
            ADD_FAILURE() << "sem erro";
        } catch (const LayoutInvalido& e) {
            EXPECT_NE(QString::fromUtf8(e.what()).indexOf(c.linha.coluna), -1) << e.what();
        }
    }
    // The plant layout's own decimals row, at position 0 with length 0, is not a configuration
    // error.
    EXPECT_FALSE(planta().erroConfiguracao());

    // Extreme rows passed straight to the helpers: a box at 1 of length 5, followed at 6 by a
    // factory of INT_MAX characters, and a date at INT_MAX.
    const LayoutEtiqueta extremo(
        24,
        {{"NUMERO_CAIXA", 1, 5}, {"CODIGO_FABRICA", 6, INT_MAX}, {"DATA_PRODUCAO", INT_MAX, 6}});
    // With imprimeEmpresa true the box and factory lengths are added. 5 + INT_MAX would overflow
    // int, so the size is expected to stop at INT_MAX.
    EXPECT_EQ(posicaoCaixa(extremo, true).tamanho, INT_MAX);
    // The 24-character text is far shorter than that size, so no box number comes back.
    EXPECT_FALSE(numeroCaixa(texto, extremo, true));
    Recusa r;
    // A date position of INT_MAX lies past the text. It refuses as an invalid date, and the reason
    // is written through the pointer.
    EXPECT_FALSE(dataProducaoEtiqueta(texto, extremo, kHoje, &r));
    EXPECT_EQ(r, recusaDataInvalida());
}

// The layout has no date row, so the label takes the date kHoje instead of being refused.
TEST(DecodificaEtiqueta, DataAusenteEHoje) {
    const LayoutEtiqueta semData(16, {{"NUMERO_CAIXA", 1, 10}, {"PESO_LIQUIDO", 11, 6}});
    const ResultadoDecodificacao r = decodificaEtiqueta("0000100001002045", semData, false, kHoje);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.etiqueta->dataProducao, kHoje);
}

// Against 2026 the cases put the boundary between 75 and 76: 24 and 75 land in the 2000s, while 76
// and 99 land in the 1900s.
TEST(DecodificaEtiqueta, AnoDeDoisDigitosNaJanelaDeCemAnos) {
    EXPECT_EQ(anoQuatroDigitos(24, kHoje), 2024);
    EXPECT_EQ(anoQuatroDigitos(75, kHoje), 2075);
    EXPECT_EQ(anoQuatroDigitos(76, kHoje), 1976);
    EXPECT_EQ(anoQuatroDigitos(99, kHoje), 1999);
}

// The same unreadable weight is used twice: 002O45, with a letter O. It refuses as a zero weight
// when the weight read so far is 0, and as an invalid weight once 18.5 has been read.
TEST(DecodificaEtiqueta, PesoIlegivelDependeDoPesoJaLido) {
    Recusa r;
    EXPECT_FALSE(pesoEtiqueta("000010000101002O45261210", planta(), 0, &r));
    EXPECT_EQ(r, recusaPesoZero());
    EXPECT_FALSE(pesoEtiqueta("000010000101002O45261210", planta(), 18.5, &r));
    EXPECT_EQ(r, recusaPesoInvalido());
}

// The box starts at 3 and ends at 12 (3 + 10 - 1), so a factory at 13 is adjacent. Only then, and
// only with imprimeEmpresa true, do its characters 07 join the box number.
TEST(NumeroCaixa, FabricaSeguidaDaCaixaSoComImprimeEmpresa) {
    // 30 characters: box at 3 with 10 characters, factory right after it at 13.
    const LayoutEtiqueta trinta(30, {{"NUMERO_CAIXA", 3, 10}, {"CODIGO_FABRICA", 13, 2}});
    const QString texto = "XX0000100001077777777777777777";
    EXPECT_EQ(numeroCaixa(texto, trinta, false), QString("0000100001"));
    EXPECT_EQ(numeroCaixa(texto, trinta, true), QString("000010000107"));
    // The cut box number decodes to itself through the layout of its own length.
    const LayoutEtiqueta caixa(12, {{"NUMERO_CAIXA", 1, 12}});
    EXPECT_EQ(numeroCaixa("000010000107", caixa, true), QString("000010000107"));
    // A factory code that is elsewhere on the label is not part of the box number.
    const LayoutEtiqueta separada(30, {{"NUMERO_CAIXA", 3, 10}, {"CODIGO_FABRICA", 20, 2}});
    EXPECT_EQ(numeroCaixa(texto, separada, true), QString("0000100001"));
    // Too short, or no box item at all.
    EXPECT_FALSE(numeroCaixa("XX000010", trinta, false));
    EXPECT_FALSE(numeroCaixa(texto, LayoutEtiqueta(30, {{"PESO_LIQUIDO", 1, 6}}), false));
}

// banda reads character 15. The digit 2 gives side 2, while a letter there or a text too short to
// have it gives 1.
TEST(Etiqueta, LadoQuantidadeETipo) {
    EXPECT_EQ(banda("R0000000001234A5"), 1);  // character 15 is a letter
    EXPECT_EQ(banda("R0000000001234"
                    "25"),
              2);
    EXPECT_EQ(banda("CURTA"), 1);

    const LayoutEtiqueta semQtd = planta();
    // QUANTIDADE covers characters 11 to 13. Zero, a sign or letters there give 1, and so does a
    // missing row or a row at position 0.
    const LayoutEtiqueta qtd(13, {{"NUMERO_CAIXA", 1, 10}, {"QUANTIDADE", 11, 3}});
    const LayoutEtiqueta qtdPosicaoZero(13, {{"NUMERO_CAIXA", 1, 10}, {"QUANTIDADE", 0, 3}});
    EXPECT_EQ(quantidadeEtiqueta("000010000101002045261210", semQtd), 1);
    EXPECT_EQ(quantidadeEtiqueta("0000100001012", qtd), 12);
    EXPECT_EQ(quantidadeEtiqueta("0000100001000", qtd), 1);
    EXPECT_EQ(quantidadeEtiqueta("0000100001-05", qtd), 1);
    EXPECT_EQ(quantidadeEtiqueta("0000100001ABC", qtd), 1);
    EXPECT_EQ(quantidadeEtiqueta("0000100001012", qtdPosicaoZero), 1);

    // A leading space and a lowercase p still give Pallet; G, R and a leading digit give the other
    // three types.
    EXPECT_EQ(tipoEtiqueta(" p123"), TipoEtiqueta::Pallet);
    EXPECT_EQ(tipoEtiqueta("G1"), TipoEtiqueta::Gancheira);
    EXPECT_EQ(tipoEtiqueta("R1"), TipoEtiqueta::Rastreabilidade);
    EXPECT_EQ(tipoEtiqueta("0001"), TipoEtiqueta::Caixa);
}

// Parsing ignores the locale: only a dot separates decimals. A comma, an exponent, an empty text
// and a lone dot are refused.
TEST(Etiqueta, NumerosSemLocale) {
    EXPECT_EQ(decimalEtiqueta(u"012345"), 12345.0);
    EXPECT_EQ(decimalEtiqueta(u"12.5"), 12.5);
    EXPECT_FALSE(decimalEtiqueta(u"12,5"));
    EXPECT_FALSE(decimalEtiqueta(u"1e3"));
    EXPECT_FALSE(decimalEtiqueta(u""));
    EXPECT_FALSE(decimalEtiqueta(u"."));
    // inteiroEtiqueta takes digits only, with no sign, space or point. Twenty nines, past the
    // range of long long, saturate at LLONG_MAX instead of failing.
    EXPECT_EQ(inteiroEtiqueta(u"07"), 7);
    EXPECT_FALSE(inteiroEtiqueta(u"7.0"));
    EXPECT_FALSE(inteiroEtiqueta(u"-7"));
    EXPECT_FALSE(inteiroEtiqueta(u" 7"));
    EXPECT_EQ(inteiroEtiqueta(u"99999999999999999999"), LLONG_MAX);
}

// Patterns for SQL LIKE: % goes at the open end, and any %, _ or backslash inside the number is
// escaped with a backslash so it matches literally.
TEST(Etiqueta, PadroesEanTratamCuringasComoTexto) {
    EXPECT_EQ(padraoEanSufixo("7891234567895"), QString("%7891234567895"));
    EXPECT_EQ(padraoEanPrefixo("7891234567895"), QString("7891234567895%"));
    EXPECT_EQ(padraoEanSufixo("78%_1\\"), QString("%78\\%\\_1\\\\"));
}

}  // namespace
