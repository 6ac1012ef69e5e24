// Oracle TO_CHAR models of the line layouts as PostgreSQL's to_char models.
#include <gtest/gtest.h>

#include "devices/impressao/formato_oracle.h"
#include "support/qt_print.h"

namespace {

using namespace impressao;

// A case holds an Oracle model, the expected PostgreSQL model, and the flag the conversion should
// report.
struct CasoFormato {
    const char* nome;
    QString oracle;
    QString postgres;
    bool troca;
};

class NumberFormatCases : public testing::TestWithParam<CasoFormato> {};

// troca starts as true, so the cases that expect false prove the function clears it.
TEST_P(NumberFormatCases, MapsTheSeparators) {
    bool troca = true;
    EXPECT_EQ(FormatoNumeroPostgres(GetParam().oracle, troca), GetParam().postgres);
    EXPECT_EQ(troca, GetParam().troca);
}

// G and D become "," and "." in either case, and the flag is true. Models with literal separators,
// or with none at all, are kept as they are, with false. Quoted text is never rewritten.
INSTANTIATE_TEST_SUITE_P(
    Layout, NumberFormatCases,
    testing::Values(CasoFormato{"plant_separators", "FM9G999G990D000", "FM9,999,990.000", true},
                    CasoFormato{"lower_case_elements", "990d00", "990.00", true},
                    CasoFormato{"fixed_separators_kept", "9,990.00", "9,990.00", false},
                    CasoFormato{"leading_zeros", "00000000", "00000000", false},
                    CasoFormato{"quoted_text_untouched", "990D0\"DG\"", "990.0\"DG\"", true}),
    [](const auto& info) { return std::string(info.param.nome); });

// RRRR becomes YYYY and rr becomes YY, while "RR" inside quotes is left as written.
TEST(FormatoData, RoundingYearsBecomePlainYears) {
    EXPECT_EQ(FormatoDataPostgres("DD/MM/RRRR"), "DD/MM/YYYY");
    EXPECT_EQ(FormatoDataPostgres("ddmmrr hh24:mi"), "ddmmYY hh24:mi");
    EXPECT_EQ(FormatoDataPostgres("DD/MM/YYYY \"RR\""), "DD/MM/YYYY \"RR\"");
}

}  // namespace
