// The weighing routines of the station: display, arming, the confirmation LED and
// button, automatic confirmation and re-arming, for the generic routine and the
// fixed routines of the LIDER, TOLEDO and DIGITRON models.
#include <gtest/gtest.h>

#include <functional>

#include "devices/rotinas_pesagem.h"
#include "painel_gravado.h"

using devices::EstadoPesagem;
using devices::PesoExato;
using devices::RotinasPesagem;
using devices::TParametrizacaoPeriferico;

namespace {

PesoExato kg(const char* t) { return *PesoExato::le(QString::fromLatin1(t)); }

// STX, the mark, a blank, six digits with three implied decimals, ETX.
QString generico(char marca, const char* digitos) {
    return QStringLiteral("\x02%1 %2\x03").arg(QChar(marca), QString::fromLatin1(digitos));
}

TParametrizacaoPeriferico configuracaoGenerica() {
    TParametrizacaoPeriferico p;
    p.Parametrizado = true;
    p.TipoRotinaBalanca = "G";
    p.CaracterInicio = 2;
    p.CaracterFim = 3;
    p.PosicoesInicioEstab = 2;
    p.CaracterEstab = "S";
    p.PosicoesInicioPeso = 4;
    p.TamanhoString = 6;
    p.NumeroDecimais = 3;
    p.UtilizaEstabilizacaoBalanca = 1;
    return p;
}

struct Estacao {
    explicit Estacao(const TParametrizacaoPeriferico& p) {
        estado.valorTara = kg("0.5");
        estado.limitePeso = kg("3");
        rotinas.configura(p);
    }
    EstadoPesagem estado = estadoPesando();
    PainelGravado painel;
    RotinasPesagem rotinas{estado, painel};
};

TEST(RotinaPesagemGenerica, ArmaComPesoEstavelELiquidoAcimaDeUmQuilo) {
    Estacao e(configuracaoGenerica());
    e.rotinas.ProcessaLeituraBalanca(generico('M', "010000"));
    EXPECT_EQ(e.painel.bruto, "10.000");
    EXPECT_EQ(e.painel.liquido, "9.500");
    EXPECT_FALSE(e.painel.led);
    e.rotinas.ProcessaLeituraBalanca(generico('S', "001400"));  // net 0.9
    EXPECT_FALSE(e.painel.led);
    EXPECT_FALSE(e.painel.confirma);
    e.rotinas.ProcessaLeituraBalanca(generico('S', "001500"));  // net exactly 1: not above
    EXPECT_FALSE(e.painel.led);
    e.rotinas.ProcessaLeituraBalanca(generico('S', "010000"));
    EXPECT_TRUE(e.painel.led);
    EXPECT_TRUE(e.painel.confirma);
    EXPECT_EQ(e.estado.peso_bruto_estabilizado, kg("10"));
    EXPECT_EQ(e.estado.peso_liquido_estabilizado, kg("9.5"));
    EXPECT_EQ(e.painel.confirmacoes, 0);
    // A malformed frame changes nothing on the display.
    e.rotinas.ProcessaLeituraBalanca(generico('S', "-01000"));
    EXPECT_EQ(e.painel.bruto, "10.000");
    EXPECT_TRUE(e.painel.led);
}

TEST(RotinaPesagemGenerica, ConfirmaUmaVezPorCargaERearmaAbaixoDoLimite) {
    struct Passo {
        const char* limite;
        QList<QPair<char, const char*>> quadros;
        QList<int> confirmacoes;  // after each frame
    } casos[] = {
        // the same load again, a heavier one above the limit: no; below the limit re-arms
        {"3",
         {{'S', "010000"}, {'S', "010000"}, {'S', "005000"}, {'M', "002000"}, {'S', "012000"}},
         {1, 1, 1, 1, 2}},
        // a stable reading below the limit re-arms too
        {"3", {{'S', "010000"}, {'S', "002000"}, {'S', "012000"}}, {1, 2, 2}},
        // no gross weight on the product: only an empty scale re-arms
        {"0",
         {{'S', "010000"}, {'S', "000500"}, {'S', "010000"}, {'S', "000000"}, {'S', "010000"}},
         {1, 1, 1, 1, 2}},
    };
    for (const auto& c : casos) {
        Estacao e(configuracaoGenerica());
        e.estado.pesaAutomatico = true;
        e.estado.limitePeso = kg(c.limite);
        for (int i = 0; i < c.quadros.size(); ++i) {
            e.rotinas.ProcessaLeituraBalanca(generico(c.quadros[i].first, c.quadros[i].second));
            EXPECT_EQ(e.painel.confirmacoes, c.confirmacoes[i])
                << "limit " << c.limite << " frame " << i;
        }
        EXPECT_EQ(e.painel.pesoConfirmadoMostrado, e.painel.confirmacoes);
    }
}

TEST(RotinaPesagemGenerica, PesagemDesligadaOuSemProdutoSoArma) {
    Estacao e(configuracaoGenerica());
    e.estado.Nova_Pesagem = false;
    e.estado.pesagemAtiva = false;
    e.rotinas.ProcessaLeituraBalanca(generico('S', "010000"));
    EXPECT_TRUE(e.estado.Nova_Pesagem);
    EXPECT_TRUE(e.painel.bruto.isEmpty());
    e.estado.pesagemAtiva = true;
    e.estado.pesaAutomatico = true;
    e.painel.gravou = false;
    e.rotinas.ProcessaLeituraBalanca(generico('S', "010000"));
    EXPECT_EQ(e.painel.confirmacoes, 1);
    EXPECT_EQ(e.painel.pesoConfirmadoMostrado, 0);  // not stored: no banner
}

struct Passo {
    QString dados;
    bool led;
};

void executa(Estacao& e, const QList<Passo>& passos, const char* nome) {
    for (int i = 0; i < passos.size(); ++i) {
        e.rotinas.ProcessaLeituraBalanca(passos[i].dados);
        EXPECT_EQ(e.painel.led, passos[i].led) << nome << " step " << i;
        EXPECT_EQ(e.painel.confirma, passos[i].led) << nome << " step " << i;
    }
}

TEST(RotinasPorModelo, LeiturasEstaveisIguaisArmamEAbaixoDoLimiteRecomecam) {
    // LIDER: "[E012.50]" weight as written at 3, mark at 2, two readings agree.
    TParametrizacaoPeriferico lider = configuracaoGenerica();
    lider.TipoRotinaBalanca = "F";
    lider.Balanca = "LIDER";
    lider.CaracterInicio = '[';
    lider.CaracterFim = ']';
    lider.CaracterEstab = "E";
    lider.PosicoesInicioPeso = 3;
    Estacao l(lider);
    executa(l,
            {{"[E012.50]", false},
             {"[O012.50][E012.50", false},  // the last complete frame is unstable
             {"[E012.50]", true},
             {"[E002.00]", false},  // below the limit: starts over
             {"[E012.50]", false},
             {"[E012.50]", true}},
            "LIDER");
    EXPECT_EQ(l.painel.bruto, "012.500");
    EXPECT_EQ(l.estado.peso_bruto_estabilizado, kg("12.5"));

    // TOLEDO: STX, one character, then the mark, one character and six digits.
    TParametrizacaoPeriferico toledo = configuracaoGenerica();
    toledo.TipoRotinaBalanca = "F";
    toledo.Balanca = "TOLEDO";
    toledo.CaracterFim = '\r';
    toledo.CaracterEstab = "E";
    toledo.CaracterOsc = "O";
    Estacao t(toledo);
    executa(t,
            {{"\x02"
              "AEx012345\r",
              false},
             {"\x02"
              "AEx012345\r",
              false},
             {"\x02"
              "AOx012000\r",
              false},  // oscillating: off, shows 12.000
             {"\x02"
              "AEx012345\r",
              true},
             {"\x02"
              "AEx 12345\r",
              true},  // a short stable field is shown, not counted
             {"\x02"
              "AEx001400\r",
              false},  // net 0.9 and below the limit
             {"\x02"
              "AEx012345\r",
              false}},
            "TOLEDO");
    EXPECT_EQ(t.estado.peso_bruto_estabilizado, kg("12.345"));

    // DIGITRON: STX, mark, six digits, ETX; an unstable reading turns the LED off.
    TParametrizacaoPeriferico digitron = configuracaoGenerica();
    digitron.TipoRotinaBalanca = "F";
    digitron.Balanca = "DIGITRON";
    digitron.PosicoesInicioPeso = 3;
    Estacao d(digitron);
    executa(d,
            {{"\x02S012345\x03", false},
             {"\x02S012345\x03", false},
             {"\x02S012345\x03", true},
             {"\x02M012345\x03", false},
             {"\x02S000000\x03", false},  // zero starts over
             {"\x02S012345\x03", false}},
            "DIGITRON");
}

TEST(ProcessaLeituraBalanca, DadosIgnoradosForaDasCondicoes) {
    const std::function<void(Estacao&)> casos[] = {
        [](Estacao& e) { e.estado.Estorno = true; },
        [](Estacao& e) { e.estado.terminalUtilizaRfid = true; },
        [](Estacao& e) { e.estado.temLinhaProducao = false; },
        [](Estacao& e) { e.estado.exigeProdutoInformado = true; },
        [](Estacao& e) {
            auto p = configuracaoGenerica();
            p.TerminalSemPortaSerial = 1;
            e.rotinas.configura(p);
        },
        [](Estacao& e) { e.rotinas.configura(TParametrizacaoPeriferico()); },
    };
    for (std::size_t i = 0; i < std::size(casos); ++i) {
        Estacao e(configuracaoGenerica());
        casos[i](e);
        e.rotinas.ProcessaLeituraBalanca(generico('S', "010000"));
        EXPECT_TRUE(e.painel.bruto.isEmpty()) << "case " << i;
    }
    Estacao e(configuracaoGenerica());
    e.estado.terminalUtilizaRfid = e.estado.LeuTag = true;
    e.estado.exigeProdutoInformado = e.estado.produtoInformado = true;
    e.rotinas.ProcessaLeituraBalanca(generico('S', "010000"));
    EXPECT_TRUE(e.painel.led);
}

TEST(RotinasPorModelo, ModeloDesconhecidoIgnoraOsDados) {
    TParametrizacaoPeriferico p = configuracaoGenerica();
    p.TipoRotinaBalanca = "F";
    p.Balanca = "FILIZOLA MF";
    Estacao e(p);
    e.rotinas.ProcessaLeituraBalanca(generico('S', "010000"));
    EXPECT_TRUE(e.painel.bruto.isEmpty());
}

TEST(RotinaPesagemSemEstabilizacao, OperadorConfirmaQualquerLeitura) {
    TParametrizacaoPeriferico p = configuracaoGenerica();
    p.CaracterFim = '\r';
    p.CaracterEstab = "E";
    p.CaracterOsc = "O";
    Estacao e(p);
    e.estado.desabEstabilizacao = true;
    e.rotinas.ProcessaLeituraBalanca(
        "\x02"
        "AOx004000\r");
    EXPECT_TRUE(e.painel.led);
    EXPECT_EQ(e.estado.peso_bruto_estabilizado, kg("4"));
    EXPECT_EQ(e.painel.liquido, "3.500");
}

}  // namespace
