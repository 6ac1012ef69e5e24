// Rules of the station that need no database: the order list's ordering, number
// formats, the label options, grid colours and the message form's panels.
#include <gtest/gtest.h>

#include "station/operador_estacao.h"
#include "station/regras_estacao.h"

using namespace estacao;

namespace {

// Only the value 1 gives a descending load order. Zero, null and 3 all keep it ascending.
TEST(RegrasEstacao, OrdemDosPedidos) {
    EXPECT_EQ(ordemPedidos(0), "PE.ORDEM_CARREGAMENTO, PE.NUMERO_PEDIDO");
    EXPECT_EQ(ordemPedidos(1.0), "PE.ORDEM_CARREGAMENTO DESC, PE.NUMERO_PEDIDO");
    EXPECT_EQ(ordemPedidos(db::Value()), "PE.ORDEM_CARREGAMENTO, PE.NUMERO_PEDIDO");
    EXPECT_EQ(ordemPedidos(3), "PE.ORDEM_CARREGAMENTO, PE.NUMERO_PEDIDO");
}

TEST(RegrasEstacao, FormatosDeNumero) {
    EXPECT_EQ(formataFloat(1234.5, ",0.000"), "1.234,500");
    EXPECT_EQ(formataFloat(1234567.891, ",0.000"), "1.234.567,891");
    EXPECT_EQ(formataFloat(12.345, "0.00"), "12,35");
    EXPECT_EQ(formataFloat(7, "0"), "7");
    EXPECT_EQ(formataFloat(-0.0004, ",0.000"), "0,000");
    EXPECT_EQ(formataFloat(-5.5, "######0.00"), "-5,50");
    EXPECT_EQ(formatoQuantidadeItem("Peso"), ",0.000");
    EXPECT_EQ(formatoQuantidadeItem("Und"), ",0.00");
}

// When the reader flag is set, all three options come back false whatever else is given. Without
// the reader but with semEtiqueta, the first option is always left unset.
TEST(RegrasEstacao, ImpressaoAutomatica) {
    struct Caso {
        bool leitor, semEtiqueta;
        const char* imprime;
        int emitir;
        EstadoOpcao esperado;
    };
    const Caso casos[] = {
        {true, false, "U", 1, {false, false, false}},
        {false, false, "N", 0, {true, true, std::nullopt}},
        {false, true, "N", 1, {std::nullopt, false, false}},
        {false, true, "U", 0, {std::nullopt, true, true}},
        {false, true, "P", 1, {std::nullopt, false, true}},
        {false, true, "P", 0, {std::nullopt, false, false}},
        {false, true, "S", 1, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.imprime);
        EXPECT_EQ(configuraImpressaoAutomatica(c.leitor, c.semEtiqueta, c.imprime, c.emitir),
                  c.esperado);
    }
}

// Without the flag, weighing is automatic even when the value is null. With the flag, only the
// value 1 makes it automatic.
TEST(RegrasEstacao, PesaAutomatico) {
    EXPECT_TRUE(pesaAutomatico(false, db::Value()));
    EXPECT_TRUE(pesaAutomatico(true, 1));
    EXPECT_FALSE(pesaAutomatico(true, 0));
    EXPECT_FALSE(pesaAutomatico(true, db::Value()));
}

// Selection overrides the red of a blocked order. In the composition cases, a first value equal to
// the second gives green, a lower non-zero value gives blue, and zero gives black.
TEST(RegrasEstacao, CoresDasGrades) {
    const LinhaPedidoCor bloqueado{"B", "", 0, 0, 0};
    const LinhaPedidoCor aberto{"", "", 0, 0, 2};
    const LinhaPedidoCor vazio{"", "", 0, 0, 0};
    const LinhaPedidoCor expedido{"", "", 1, 0, 3};
    const LinhaPedidoCor liberado{"", "", 1, 2, 3};
    EXPECT_EQ(corPedido(bloqueado, false), CorGrade::Vermelho);
    EXPECT_EQ(corPedido(bloqueado, true), CorGrade::Selecao);
    EXPECT_EQ(corPedido(aberto, false), CorGrade::Azul);
    EXPECT_EQ(corPedido(vazio, false), CorGrade::Preto);
    EXPECT_EQ(corPedido(expedido, false), CorGrade::Verde);
    EXPECT_EQ(corPedido(liberado, false), CorGrade::Padrao);

    EXPECT_EQ(corItem(bloqueado, {1, 0, 1}, false), CorGrade::Vermelho);
    EXPECT_EQ(corItem(aberto, {1, 0, 1}, false), CorGrade::Verde);
    EXPECT_EQ(corItem(aberto, {1, 1, 1}, false), CorGrade::Marrom);
    EXPECT_EQ(corItem(aberto, {0, 0, 1}, false), CorGrade::Azul);
    EXPECT_EQ(corItem(aberto, {0, 0, 0}, false), CorGrade::Preto);

    EXPECT_EQ(corComposicao(aberto, {2, 2}, false), CorGrade::Verde);
    EXPECT_EQ(corComposicao(aberto, {1, 2}, false), CorGrade::Azul);
    EXPECT_EQ(corComposicao(aberto, {0, 2}, false), CorGrade::Preto);
}

// Leading zeros and spaces do not count in numeric codes. Codes with letters still match when they
// are identical.
TEST(RegrasEstacao, CodigosComparadosComoNumeros) {
    EXPECT_TRUE(mesmoCodigo("0123", "123"));
    EXPECT_TRUE(mesmoCodigo(" 10101", "10101"));
    EXPECT_FALSE(mesmoCodigo("10101", "10102"));
    EXPECT_TRUE(mesmoCodigo("AB1", "AB1"));
}

// Tag 0 gives 0 on every panel. The plain message is 180 high, or 250 when either of its two flags
// is on.
TEST(PaineisDaMensagem, ResultadosEAlturas) {
    struct Caso {
        PainelMensagem painel;
        int altura;
        // Results of Tags 0 (closed without a choice), 1, 2, 3.
        int resultados[4];
    };
    const Caso casos[] = {
        {PainelMensagem::Opcao, 320, {0, 0, 1, 2}},
        {PainelMensagem::Encerrar, 250, {0, 1, 0, 0}},
        {PainelMensagem::Troca, 280, {0, 1, 0, 0}},
        {PainelMensagem::Liberacao, 280, {0, 1, 0, 0}},
        {PainelMensagem::OpcaoPeso, 320, {0, 0, 1, 3}},
        {PainelMensagem::Diferenca, 240, {0, 1, 0, 0}},
        {PainelMensagem::CargaMaxima, 320, {0, 0, 3, 0}},
        {PainelMensagem::ImportaArquivo, 320, {0, 3, 1, 0}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(static_cast<int>(c.painel));
        EXPECT_EQ(alturaMensagem(c.painel), c.altura);
        for (int tag = 0; tag < 4; ++tag)
            EXPECT_EQ(resultadoPainel(c.painel, tag), c.resultados[tag]);
    }
    EXPECT_EQ(alturaMensagem(PainelMensagem::Mensagem), 180);
    EXPECT_EQ(alturaMensagem(PainelMensagem::Mensagem, true), 250);
    EXPECT_EQ(alturaMensagem(PainelMensagem::Mensagem, false, true), 250);
}

}  // namespace
