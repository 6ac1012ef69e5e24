// Reading weights out of scale frames: the weight field, the stability mark or
// repeated readings, the frame finder and the packet splitter.
#include <gtest/gtest.h>

#include "devices/balanca.h"
#include "devices/separador_pacotes.h"

using devices::PesoExato;
using devices::TBalanca;

namespace {

PesoExato kg(const char* texto) { return *PesoExato::le(QString::fromLatin1(texto)); }

TEST(PesoExato, LeNumerosComVirgulaOuPontoESemSinal) {
    struct Caso {
        const char* texto;
        int casas;
        const char* esperado;  // nullptr: not a number
    } casos[] = {
        {"001234", 3, "1.234"}, {" 1234 ", 3, "1.234"}, {"12,5", 0, "12.5"}, {"12.5", 1, "1.25"},
        {"0", 0, "0"},          {"", 0, nullptr},       {"   ", 0, nullptr}, {"-1", 0, nullptr},
        {"1 2", 0, nullptr},    {"1.2.3", 0, nullptr},  {"12a", 0, nullptr}, {"+5", 0, nullptr},
    };
    for (const auto& c : casos) {
        const auto lido = PesoExato::le(QString::fromLatin1(c.texto), c.casas);
        if (!c.esperado) {
            EXPECT_FALSE(lido) << c.texto;
            continue;
        }
        ASSERT_TRUE(lido) << c.texto;
        EXPECT_EQ(lido->formata(6), PesoExato::le(QString::fromLatin1(c.esperado))->formata(6))
            << c.texto;
    }
    EXPECT_EQ(kg("1.1") - kg("1.0"), kg("0.1"));  // exact, unlike doubles
    EXPECT_EQ(kg("1.5").formata(3), "1.500");
    EXPECT_EQ(kg("1.5").formata(2, 3), "001.50");
    EXPECT_EQ((kg("0.8") - kg("2")).formata(3), "-1.200");
}

TBalanca balancaCampo(int inicio, int tamanho, int casas) {
    TBalanca b;
    b.PosicaoInicioPeso = inicio;
    b.TamanhoPeso = tamanho;
    b.CasasDecimaisPeso = casas;
    return b;
}

TEST(ExtrairPeso, CampoDoQuadroComSeparadoresDaPlanta) {
    struct Caso {
        const char* quadro;
        const char* esperado;  // nullptr: invalid field
    } casos[] = {
        {"S 001234\r\n", "1.234"},  // field at 3, 6 chars, 3 decimals
        {"S   1234", "1.234"},      // leading spaces
        {"S 1,234 ", "1.234"},      // decimal comma dropped
        {"S 1.234 ", "1.234"},      // decimal point dropped
        {"S 12,3.4", "1.234"},      // one of each dropped
        {"S 1.2.34", "0.01234"},    // a second point is the decimal point
        {"S 1,2,34", nullptr},      // a second comma
        {"S 1.2.3.", nullptr},      // a third point
        {"S -00123", nullptr},      // negative
        {"S 0012A4", nullptr},      // letter
        {"S       ", nullptr},      // blanks only
        {"S", nullptr},             // empty field
        {"S 12 34 ", nullptr},      // inner blank
        {"\r\nS 001234", "1.234"},  // line breaks are removed before cutting
    };
    const TBalanca b = balancaCampo(3, 6, 3);
    for (const auto& c : casos) {
        const auto peso = b.ExtrairPeso(QString::fromLatin1(c.quadro));
        if (!c.esperado) {
            EXPECT_FALSE(peso) << c.quadro;
            continue;
        }
        ASSERT_TRUE(peso) << c.quadro;
        EXPECT_EQ(*peso, kg(c.esperado)) << c.quadro;
    }
}

TEST(ProcessarString, EstabilidadePelaMarcaNoMesmoQuadroDoPeso) {
    TBalanca b = balancaCampo(3, 6, 3);
    b.UtilizaEstabilizacaoBalanca = 1;
    b.PosicaoCaracterEstabilizacao = 1;
    b.CaracterPesoEstavel = "S";
    b.processarString("S 001234\r\n");
    EXPECT_TRUE(b.StringProcessada());
    EXPECT_EQ(b.Peso(), kg("1.234"));
    EXPECT_TRUE(b.PesoEstavel());
    b.processarString("M 001300\r\n");
    EXPECT_EQ(b.Peso(), kg("1.3"));
    EXPECT_FALSE(b.PesoEstavel());
    // A malformed frame keeps the previous weight and flag.
    b.processarString("S -00123\r\n");
    EXPECT_FALSE(b.StringProcessada());
    EXPECT_EQ(b.Peso(), kg("1.3"));
    EXPECT_FALSE(b.PesoEstavel());
}

TEST(ProcessarString, EstabilidadePorRepeticoes) {
    struct Caso {
        int verificacoes;
        QStringList quadros;
        QList<bool> estaveis;
    } casos[] = {
        // the fourth equal reading is the first stable one
        {3, {"  0050", "  0050", "  0050", "  0050", "  0050"}, {false, false, false, true, true}},
        // a different reading starts the count again
        {1, {"  0050", "  0050", "  0051", "  0051"}, {false, true, false, true}},
        // a malformed frame in between is not a repeat and does not break the run
        {2, {"  0050", "  0050", "  00X0", "  0050"}, {false, false, false, true}},
        // N = 0: never stable
        {0, {"  0050", "  0050", "  0050"}, {false, false, false}},
    };
    for (const auto& c : casos) {
        TBalanca b = balancaCampo(1, 6, 0);
        b.UtilizaEstabilizacaoBalanca = 0;
        b.QuantidadeVerificacoesPeso = c.verificacoes;
        for (int i = 0; i < c.quadros.size(); ++i) {
            b.processarString(c.quadros[i]);
            EXPECT_EQ(b.PesoEstavel(), c.estaveis[i]) << "N=" << c.verificacoes << " frame " << i;
        }
    }
}

TEST(RetornaValor, UltimoQuadroCompleto) {
    struct Caso {
        const char* dados;
        const char* esperado;
    } casos[] = {
        {"[A][B]", "[B]"}, {"[A][B", "[A]"}, {"xx[A]yy", "[A]"}, {"A]", ""},
        {"[A", ""},        {"", ""},         {"]x[", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(devices::RetornaValor(u'[', u']', QString::fromLatin1(c.dados)),
                  QString::fromLatin1(c.esperado))
            << c.dados;
}

TEST(SeparadorPacotes, QuadrosPartidosJuntosEQuebrados) {
    using devices::SeparadorPacotes;
    struct Caso {
        QByteArray inicio, fim;
        bool inclui;
        QList<QByteArray> leituras;
        QList<QByteArray> pacotes;
    } casos[] = {
        // split over reads
        {"\x02", "\x03", true, {"\x02 001", "2", "34\x03"}, {"\x02 001234\x03"}},
        // merged in one read, noise before the first start
        {"\x02",
         "\x03",
         true,
         {"xx\x02"
          "1\x03\x02"
          "2\x03\x02"
          "3"},
         {"\x02"
          "1\x03",
          "\x02"
          "2\x03"}},
        // a frame cut short by a new start is dropped
        {"\x02", "\x03", true, {"\x02 00\x02 001234\x03"}, {"\x02 001234\x03"}},
        // the reader: CR LF stop only, delimiters removed
        {"", "\r\n", false, {"ABC\r", "\nDEF\r\nG"}, {"ABC", "DEF"}},
        // start only: from one start to the next
        {"@", "", true, {"@1@2", "@"}, {"@1", "@2"}},
        // neither: every read as it came
        {"", "", true, {"a", "bc"}, {"a", "bc"}},
    };
    for (const auto& c : casos) {
        SeparadorPacotes s(c.inicio, c.fim, c.inclui);
        QList<QByteArray> saida;
        for (const auto& l : c.leituras) saida += s.acrescenta(l);
        EXPECT_EQ(saida, c.pacotes) << c.leituras.join('|').toStdString();
    }
}

}  // namespace
