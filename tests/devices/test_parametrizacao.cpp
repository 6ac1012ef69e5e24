// The peripheral configuration of a workstation from a row of the configuration
// query: every mapping and default.
#include <gtest/gtest.h>

#include <QHash>

#include "devices/parametrizacao_periferico.h"

using devices::TControleFluxo;
using devices::TParametrizacaoPeriferico;
using devices::TParidadePeriferico;

namespace {

TEST(Parametrizacao, ParidadeEFluxoUmaSoRegraParaBalancaELeitores) {
    struct {
        const char* texto;
        TParidadePeriferico esperada;
    } paridades[] = {
        {"NENHUM", TParidadePeriferico::ppNenhum}, {"Nenhum", TParidadePeriferico::ppNenhum},
        {"PAR", TParidadePeriferico::ppPar},       {"Par", TParidadePeriferico::ppPar},
        {"ÍMPAR", TParidadePeriferico::ppImpar},   {"Ímpar", TParidadePeriferico::ppImpar},
        {"MARCA", TParidadePeriferico::ppMarca},   {"ESPAÇO", TParidadePeriferico::ppEspaco},
        {"IMPAR", TParidadePeriferico::ppEspaco},  {"", TParidadePeriferico::ppEspaco},
    };
    // Matching ignores case and requires the accent: "ÍMPAR" is odd, but "IMPAR" without the
    // accent, like an empty text, falls back to ppEspaco.
    for (const auto& c : paridades)
        EXPECT_EQ(devices::paridadePeriferico(QString::fromUtf8(c.texto)), c.esperada) << c.texto;
    struct {
        const char* texto;
        TControleFluxo esperado;
    } fluxos[] = {
        {"HARDWARE", TControleFluxo::cfHardware}, {"Software", TControleFluxo::cfSoftware},
        {"Nenhum", TControleFluxo::cfNenhum},     {"XON", TControleFluxo::cfNenhum},
        {"", TControleFluxo::cfNenhum},
    };
    // Only hardware and software are recognised, in any case. Everything else, XON and the empty
    // text included, means no flow control.
    for (const auto& c : fluxos)
        EXPECT_EQ(devices::controleFluxo(QString::fromUtf8(c.texto)), c.esperado) << c.texto;
}

TEST(Parametrizacao, LinhaDaConsultaViraOsCamposDoRegistro) {
    // One row of the configuration query keyed by column name. Columns absent from the hash read
    // as a null db::Value through the lookup below.
    const QHash<QString, db::Value> linha{
        {"balanca", "toledo 9091"},
        {"rotina", "f"},
        {"porta", "com3"},
        {"sleep", 100},
        {"caracter_estab", "SX"},
        {"caracter_zerada", "Mo"},
        {"utiliza_estabilizacao_balanca", 0},
        {"tamanho_string", 6},
        {"numero_decimais", 3},
        {"inicio_string", 2},
        {"fim_string", 13},
        {"posicoes_peso", 4},
        {"posicoes_estab", 2},
        {"quantidade_verificacao_peso", 3},
        {"variacao_verificacao_peso", db::Numeric{"2.7"}},
        {"bits_segundos", 4800},
        {"bits_parada", db::Numeric{"1.5"}},
        {"paridade", "Ímpar"},
        {"controle_fluxo", "hardware"},
        {"armazena_buffer", 1},
        {"porta_leitor", "com2"},
        {"tipo_leitor", "S"},
        {"paridade_leitor", "PAR"},
        {"enviar_feedback_leitor_serial", 1},
        {"comunicacao", "I"},
        {"ip", "10.0.0.5"},
        {"ip_porta", 4001},
        {"detectar_porta_serial", 1},
        {"id_parametro_balanca_item", 7},
        {"id_parametro_balanca", 3},
        {"usa_spool_impressao_etiqueta", 1},
        {"equip_clas_porta", "com9"},
        {"equip_clas_bits_parada", db::Numeric{"1.5"}},
    };
    const TParametrizacaoPeriferico p = devices::parametrizacaoDaLinha(
        [&](std::string_view c) { return linha.value(QString::fromUtf8(c.data(), c.size())); });
    EXPECT_TRUE(p.Parametrizado);
    // Texts are upper-cased: "toledo 9091" becomes "TOLEDO 9091", "com3" becomes "COM3".
    EXPECT_EQ(p.Balanca, "TOLEDO 9091");
    EXPECT_EQ(p.TipoRotinaBalanca, "F");
    EXPECT_EQ(p.PortaComunicacao, "COM3");
    EXPECT_EQ(p.TempoEspera, 100);
    // Only the first character is kept and upper-cased: "SX" gives "S", and "Mo" from
    // caracter_zerada gives "M".
    EXPECT_EQ(p.CaracterEstab, "S");
    EXPECT_EQ(p.CaracterOsc, "M");
    EXPECT_EQ(p.UtilizaEstabilizacaoBalanca, 0);
    EXPECT_EQ(p.UtilizaEstabilizacaoBalancao, 0);  // a row without it reads 0
    EXPECT_EQ(p.CaracterFim, 13);
    EXPECT_EQ(p.QuantidadeVerificacaoPeso, 3);
    EXPECT_EQ(p.VariacaoVerificacaoPeso, 3.0);  // rounded to a whole number
    // The same 1.5 is kept for the scale's stop bits but rounded to 2.0 for EquipClasBitsParada.
    EXPECT_EQ(p.BitsParada, 1.5);
    EXPECT_EQ(p.Paridade, TParidadePeriferico::ppImpar);
    EXPECT_EQ(p.ControleFluxo, TControleFluxo::cfHardware);
    EXPECT_TRUE(p.ArmazenaBuffer);
    EXPECT_EQ(p.PortaComunicacaoLeitor, "COM2");
    EXPECT_EQ(p.ParidadeLeitor, TParidadePeriferico::ppPar);
    EXPECT_EQ(p.ControleFluxoLeitor, TControleFluxo::cfNenhum);  // null column
    EXPECT_EQ(p.EnviarFeedBackLeitorSerial, 1);
    EXPECT_EQ(p.balancaComunicacao, "I");
    EXPECT_EQ(p.balancaIP, "10.0.0.5");
    EXPECT_EQ(p.balancaIpPorta, 4001);
    EXPECT_EQ(p.detectar_porta_serial, 1);
    EXPECT_EQ(p.id_parametro_balanca_item, 7);
    EXPECT_TRUE(p.UsaSpoolImpressaoEtiqueta);
    EXPECT_EQ(p.EquipClasPortaComunicacao, "COM9");
    EXPECT_EQ(p.EquipClasBitsParada, 2.0);  // rounded to a whole number
    EXPECT_TRUE(p.MascaraStringPeso.isEmpty());
}

}  // namespace
