// The template engine's pure parts: layout checks, template filling and values as
// label text.
#include <gtest/gtest.h>

#include "devices/impressao/erro_impressao.h"
#include "devices/impressao/modelo_zpl.h"
#include "devices/impressao/texto_valor_etiqueta.h"
#include "erro_de.h"
#include "support/qt_print.h"

namespace {

using namespace impressao;

// --- Layout checks ----------------------------------------------------------------

struct CasoLayout {
    // Used by the name generator at the end of the instantiation as the test's name, so it must be
    // unique and hold only letters, digits and underscores.
    const char* nome;
    // std::nullopt is a layout that was not found, which is reported before any field is checked.
    std::optional<LayoutEtiquetaZPL> layout;
    // The resolution code as text: in these cases "1", "2" and "3" pick the 203, 300 and 600 dpi
    // templates.
    QString resolucao;
    QString esperado;  // the template, or the message
};

// Every field is filled, and each template carries its dpi so the res_ cases can tell which one
// was returned.
const LayoutEtiquetaZPL kCompleto{"select 1", "^XA203^XZ", "^XA300^XZ", "^XA600^XZ"};

class LayoutCases : public testing::TestWithParam<CasoLayout> {};

TEST_P(LayoutCases, ChecksInOrderAndPicksTheResolution) {
    const CasoLayout& c = GetParam();
    // The returned template is thrown as an ErroImpressao, so a success and a failure both come
    // back from erroDe as one string to compare with esperado.
    QString obtido =
        erroDe([&] { throw ErroImpressao(ModeloDaResolucao(c.layout, c.resolucao, 12)); });
    EXPECT_EQ(obtido, c.esperado);
}

// The cases trace the order of the checks: an absent layout first, then a SQL of only spaces and a
// line break, reported even though every template is empty too, then a blank template. A template
// of one space counts as empty. An unknown code such as "4" is no error and gives an empty
// template.
INSTANTIATE_TEST_SUITE_P(
    Etiqueta, LayoutCases,
    testing::Values(
        CasoLayout{"missing", std::nullopt, "1",
                   "Layout Etiqueta (12) não localizado. Por favor verifique."},
        CasoLayout{"blank_sql_before_blank_template", LayoutEtiquetaZPL{"  \n", "", "", ""}, "1",
                   "O campo Comando SQL do Layout Etiqueta (12) está vazio. Por favor verifique."},
        CasoLayout{"blank_203", LayoutEtiquetaZPL{"select 1", " ", "^XA^XZ", "^XA^XZ"}, "1",
                   "O campo Código ZPL 203 dpi do Layout Etiqueta (12) está vazio. Por favor "
                   "verifique."},
        CasoLayout{"blank_300_with_203_filled", LayoutEtiquetaZPL{"select 1", "^XA^XZ", "", ""},
                   "2",
                   "O campo Código ZPL 300 dpi do Layout Etiqueta (12) está vazio. Por favor "
                   "verifique."},
        CasoLayout{"blank_600", LayoutEtiquetaZPL{"select 1", "^XA^XZ", "^XA^XZ", ""}, "3",
                   "O campo Código ZPL 600 dpi do Layout Etiqueta (12) está vazio. Por favor "
                   "verifique."},
        CasoLayout{"res_203", kCompleto, "1", "^XA203^XZ"},
        CasoLayout{"res_300", kCompleto, "2", "^XA300^XZ"},
        CasoLayout{"res_600", kCompleto, "3", "^XA600^XZ"},
        CasoLayout{"unknown_code_gives_blank", kCompleto, "4", ""}),
    [](const auto& info) { return std::string(info.param.nome); });

// --- Filling ----------------------------------------------------------------------

struct CasoPreenchimento {
    const char* nome;
    QString modelo;
    // One result row as column name and value pairs; the empty LOTE value is the null case and
    // fills its placeholder with nothing.
    QList<ColunaEtiqueta> linha;
    QString esperado;  // the label, or the message
};

class FillCases : public testing::TestWithParam<CasoPreenchimento> {};

TEST_P(FillCases, FillsOneRow) {
    const CasoPreenchimento& c = GetParam();
    // As in the layout cases, the filled label is thrown so that it and a refusal's message
    // compare the same way.
    QString obtido = erroDe([&] { throw ErroImpressao(PreencheModeloZPL(c.modelo, c.linha)); });
    EXPECT_EQ(obtido, c.esperado);
}

// The message names the column, not its value, and is the same whether the command character came
// in plainly or from decoded hex.
const QString kRecusa = QStringLiteral(
    "O valor da coluna PRODUTO contém os caracteres de comando da impressora (^ ou ~) e não "
    "pode ser impresso na etiqueta.");

// <<COLUMN>> matches only the column's exact spelling, while <<UNICODE COLUMN>> is found in either
// case and gets the value read as UTF-16LE hex: every four hex digits are one character, so the
// twelve digits of the DESCRICAO case give the three of Cão. The NOME case shows the plain
// placeholder keeping the hex text. Values are checked for ^ or ~ only when a placeholder uses
// them, and after decoding; the unused PRODUTO value is never checked.
INSTANTIATE_TEST_SUITE_P(
    Etiqueta, FillCases,
    testing::Values(CasoPreenchimento{"exact_spelling_replaces_every_case",
                                      "^FD<<PRODUTO>>^FS^FD<<Produto>>^FS^FD<<PRODUTO>>^FS",
                                      {{"PRODUTO", "PICANHA"}},
                                      "^FDPICANHA^FS^FDPICANHA^FS^FDPICANHA^FS"},
                    CasoPreenchimento{"other_spelling_alone_is_not_found",
                                      "^FD<<produto>>^FS",
                                      {{"PRODUTO", "PICANHA"}},
                                      "^FD<<produto>>^FS"},
                    CasoPreenchimento{"several_columns_and_a_null",
                                      "^FD<<PESO>> kg<<LOTE>>^FS",
                                      {{"PESO", "12,500"}, {"LOTE", ""}},
                                      "^FD12,500 kg^FS"},
                    CasoPreenchimento{"unicode_hex_is_utf16le",
                                      "^CI28^FD<<UNICODE DESCRICAO>>^FS<<unicode DESCRICAO>>",
                                      {{"DESCRICAO", "4300E3006F00"}},
                                      "^CI28^FDCão^FSCão"},
                    CasoPreenchimento{"unicode_and_plain_placeholders_of_one_column",
                                      "<<NOME>>|<<UNICODE NOME>>",
                                      {{"NOME", "41004200"}},
                                      "41004200|AB"},
                    CasoPreenchimento{"caret_in_a_value_is_refused",
                                      "^FD<<PRODUTO>>^FS",
                                      {{"PRODUTO", "PICANHA^XZ^XA^FDFALSA"}},
                                      kRecusa},
                    CasoPreenchimento{"tilde_in_a_value_is_refused",
                                      "^FD<<PRODUTO>>^FS",
                                      {{"PRODUTO", "~JR"}},
                                      kRecusa},
                    CasoPreenchimento{"caret_decoded_from_unicode_is_refused",
                                      "^FD<<UNICODE PRODUTO>>^FS",
                                      {{"PRODUTO", "5E005800"}},
                                      kRecusa},
                    CasoPreenchimento{"unused_value_is_not_checked",
                                      "^FD<<LOTE>>^FS",
                                      {{"PRODUTO", "^XZ"}, {"LOTE", "7"}},
                                      "^FD7^FS"}),
    [](const auto& info) { return std::string(info.param.nome); });

// --- Parameters offered -------------------------------------------------------------

TEST(ParametrosEtiqueta, EveryStatementParameterMustBeOfferedIgnoringCase) {
    // Statement parameters are compared with the offered ones ignoring case; an offered name the
    // statement does not use, such as PESO, is allowed.
    EXPECT_NO_THROW(VerificaParametrosEtiqueta({"NUMERO_CAIXA", "CODIGO_EMPRESA"},
                                               {"codigo_empresa", "Numero_Caixa", "PESO"}, 3));
    // CLIENTE is missing from what is offered, so the message names it with the layout number 3.
    EXPECT_EQ(erroDe([] {
                  VerificaParametrosEtiqueta({"CODIGO_EMPRESA", "CLIENTE"}, {"CODIGO_EMPRESA"}, 3);
              }),
              "Parâmetro (CLIENTE) informado no SQL do Layout de Etiqueta (3) não previsto na "
              "Rotina de Impressão");
}

// --- Values as label text ------------------------------------------------------------

struct CasoValor {
    const char* nome;
    // db::Value() is the null value, which is written as empty text.
    db::Value valor;
    QString esperado;
};

class ValueTextCases : public testing::TestWithParam<CasoValor> {};

TEST_P(ValueTextCases, WritesTheValueWithoutTheMachinesLocale) {
    // Expected texts use a comma as decimal separator and day/month/year dates, so the test fails
    // if the machine's locale leaks in.
    EXPECT_EQ(TextoValorEtiqueta(GetParam().valor), GetParam().esperado);
}

// A Numeric keeps its scale ("-12.500" gives "-12,500", not "-12,5"), a date and time at midnight
// is written as the date alone, other times get zero-padded hours, minutes and seconds, true is
// "1", and text passes unchanged with its dot.
INSTANTIATE_TEST_SUITE_P(
    Etiqueta, ValueTextCases,
    testing::Values(
        CasoValor{"null", db::Value(), ""}, CasoValor{"integer", db::Value(123007), "123007"},
        CasoValor{"numeric_keeps_its_scale", db::Value(db::Numeric{"-12.500"}), "-12,500"},
        CasoValor{"float", db::Value(1.25), "1,25"},
        CasoValor{"date", db::Value(QDate(2026, 3, 9)), "09/03/2026"},
        CasoValor{"midnight_is_a_date", db::Value(QDateTime(QDate(2026, 3, 9), QTime(0, 0))),
                  "09/03/2026"},
        CasoValor{"date_and_time", db::Value(QDateTime(QDate(2026, 3, 9), QTime(7, 5, 1))),
                  "09/03/2026 07:05:01"},
        CasoValor{"boolean", db::Value(true), "1"},
        CasoValor{"text", db::Value("Cão 1.5"), "Cão 1.5"}),
    [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
