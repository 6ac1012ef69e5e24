// Exact decimals: reading the database's numbers, comparing them and writing them the
// way the station's messages do.
#include <gtest/gtest.h>

#include "station/decimal_exato.h"

using estacao::DecimalExato;

namespace {

// Parses and unwraps at once, so only texts known to be readable may go through it; the invalid
// ones below call leTexto directly and check for an empty result.
DecimalExato dec(const char* texto) { return *DecimalExato::leTexto(QString::fromUtf8(texto)); }

TEST(DecimalExato, LeituraETextoGeral) {
    // Input uses a decimal point and output a comma; leading and trailing zeros, a plus sign,
    // surrounding spaces and the sign of zero all vanish, so "48.000" reads back as "48".
    const std::pair<const char*, const char*> casos[] = {
        {"5.90", "5,9"}, {"48", "48"}, {"48.000", "48"}, {"-0.25", "-0,25"}, {"007.5", "7,5"},
        {".5", "0,5"},   {"-0", "0"},  {"0.000", "0"},   {"+12", "12"},      {" 5.8 ", "5,8"},
    };
    for (const auto& [texto, geral] : casos)
        EXPECT_EQ(dec(texto).textoGeral(), QString::fromUtf8(geral)) << texto;
    // A comma is refused on input even though textoGeral writes one, and so are exponents, a bare
    // sign or point, and a space between sign and digits.
    for (const char* invalido : {"", "-", ".", "5,8", "1e3", "5.8.1", "abc", "- 5"})
        EXPECT_FALSE(DecimalExato::leTexto(QString::fromUtf8(invalido))) << invalido;
}

TEST(DecimalExato, ValoresDoBanco) {
    EXPECT_FALSE(DecimalExato::de(db::Value()));
    EXPECT_FALSE(DecimalExato::de(db::Value(QString())));
    EXPECT_EQ(DecimalExato::de(db::Numeric{"5.80"}), dec("5.8"));
    EXPECT_EQ(DecimalExato::de(db::Value(36)), dec("36"));
    // A double of 5.8 comes out equal to the exact decimal read from "5.8".
    EXPECT_EQ(DecimalExato::de(db::Value(5.8)), dec("5.8"));
    EXPECT_EQ(DecimalExato::de(db::Value("24.5")), dec("24.5"));
}

TEST(DecimalExato, Comparacao) {
    // Each pair: a < b.
    const std::pair<const char*, const char*> menores[] = {
        {"5.79", "5.8"}, {"5.8", "5.8001"}, {"9", "10"},    {"-1", "0"},
        {"-10", "-9.5"}, {"-0.5", "0.25"},  {"0", "0.001"}, {"99.99", "100"},
    };
    for (const auto& [a, b] : menores) {
        EXPECT_LT(dec(a), dec(b)) << a << " < " << b;
        EXPECT_GT(dec(b), dec(a)) << b << " > " << a;
    }
    // Equality ignores trailing zeros and the sign of zero.
    EXPECT_EQ(dec("5.80"), dec("5.8"));
    EXPECT_EQ(dec("-0"), dec("0"));
    EXPECT_EQ(DecimalExato(24), dec("24.0"));
    EXPECT_EQ(DecimalExato(), dec("0"));
}

}  // namespace
