// The carcass traceability label and the decisions over it, without the database: the
// manual completion, what is a valid label, its record, side and piece, the company's
// pattern, and each refusal of the carcass reading with its text and size.
#include <gtest/gtest.h>

#include "station/etiqueta_carcaca.h"
#include "station/produto_sem_etiqueta.h"

using namespace estacao;

namespace {

// Sixteen characters: a lead character, the record 0000000012345, the side at 15 and the piece at
// 16. On the side, A gives 1, B or 2 gives 2, and C is refused. A 17-character text, the short
// typed form and an empty text give no label.
TEST(EtiquetaCarcaca, DecodificaRegistroBandaEPeca) {
    struct Caso {
        const char* texto;
        std::optional<EtiquetaCarcaca> esperado;
    };
    const Caso casos[] = {
        {"R0000000012345A1", EtiquetaCarcaca{12345, 1, 1}},
        {"R0000000012345B3", EtiquetaCarcaca{12345, 2, 3}},
        {"R0000000012345A12", std::nullopt},
        {"R000000001234529", EtiquetaCarcaca{12345, 2, 9}},
        // An "R" label is accepted whatever its last character, subject to the side.
        {"R0000000012345A4", EtiquetaCarcaca{12345, 1, 4}},
        {"R0000000012345C1", std::nullopt},
        // Other labels must end in a piece 1, 2 or 3.
        {"00000000012345A2", EtiquetaCarcaca{12345, 1, 2}},
        {"00000000012345A4", std::nullopt},
        {"R12345A1", std::nullopt},
        {"", std::nullopt},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(decodificaEtiquetaCarcaca(QString::fromLatin1(c.texto)), c.esperado) << c.texto;
    }
}

// Zeros go in after the first letter until the text has 16 characters, so the typed R12345A1
// decodes like the printed label. A full label and an empty text come back unchanged.
TEST(EtiquetaCarcaca, CompletaEtiquetaDigitadaComZerosAposAPrimeiraLetra) {
    EXPECT_EQ(completaEtiquetaManual("R12345A1"), "R0000000012345A1");
    EXPECT_EQ(decodificaEtiquetaCarcaca(completaEtiquetaManual("R12345A1")),
              (EtiquetaCarcaca{12345, 1, 1}));
    EXPECT_EQ(completaEtiquetaManual("R0000000012345A1"), "R0000000012345A1");
    EXPECT_EQ(completaEtiquetaManual(""), "");
}

// With the flag on, pattern N writes side A as the digit 1 and pattern A writes the digit 2 as B.
// A side already in the pattern, or the flag off, leaves the label as it is.
TEST(EtiquetaCarcaca, PadraoDaEmpresaEscreveABandaComoLetraOuNumero) {
    EXPECT_EQ(ajustaPadraoEtiqueta("R0000000012345A1", true, "N"), "R000000001234511");
    EXPECT_EQ(ajustaPadraoEtiqueta("R00000000123452B", true, "N"), "R00000000123452B");
    EXPECT_EQ(ajustaPadraoEtiqueta("R000000001234523", true, "A"), "R0000000012345B3");
    EXPECT_EQ(ajustaPadraoEtiqueta("R0000000012345A1", false, "N"), "R0000000012345A1");
    EXPECT_EQ(pecaFamilia(9), 2);
    EXPECT_EQ(descricaoPeca(9), "Ponta de Agulha");
}

// Origins P, A, H and D that are not shipped are accepted, with the label as the box number. E, or
// A or H already shipped, refuse as shipped with size 28. Q, and P when shipped, refuse as already
// entered by the quartering weighing with size 20.
TEST(EtiquetaCarcaca, RastreabilidadeAceitaQuartoEmEstoqueERecusaOQueJaSaiu) {
    struct Caso {
        const char* origem;
        bool expedido;
        const char* mensagem;  // nullptr: accepted
        int tamanho;
    };
    const Caso casos[] = {
        {"P", false, nullptr, 0},
        {"A", false, nullptr, 0},
        {"H", false, nullptr, 0},
        {"D", false, nullptr, 0},
        {"E", false, "Esta Carcaça já foi expedida!!", 28},
        {"A", true, "Esta Carcaça já foi expedida!!", 28},
        {"H", true, "Esta Carcaça já foi expedida!!", 28},
        {"Q", false, "Esta Carcaça já foi entrada pela Pesagem do Quarteio!!", 20},
        {"P", true, "Esta Carcaça já foi entrada pela Pesagem do Quarteio!!", 20},
    };
    for (const Caso& c : casos) {
        const auto d = decideRastreabilidade({{c.origem, c.expedido, "R0000000012345A1", 77}});
        if (!c.mensagem) {
            EXPECT_FALSE(d.passo.recusou()) << c.origem;
            ASSERT_TRUE(d.aceita) << c.origem;
            EXPECT_EQ(d.aceita->numeroCaixa, "R0000000012345A1");
            continue;
        }
        EXPECT_EQ(d.passo, ResultadoPasso::recusa(QString::fromUtf8(c.mensagem), c.tamanho))
            << c.origem << c.expedido;
        EXPECT_FALSE(d.aceita);
    }
    // An empty row list yields neither a refusal nor an accepted box.
    const auto semLinha = decideRastreabilidade({});
    EXPECT_FALSE(semLinha.passo.recusou());
    EXPECT_FALSE(semLinha.aceita);
}

// The message names the hindquarter family for piece 1 and the PA family for piece 9. Piece 3's
// refusal has size 12, and piece 4's is silent.
TEST(EtiquetaCarcaca, FamiliaDaPecaQuartoTraseiroEParametros) {
    EXPECT_EQ(recusaFamilia(1).mensagem().mensagem,
              "Produto não pertence a família do Traseiro!. Verifique no Parâmetros de "
              "Rendimento!!");
    EXPECT_EQ(recusaFamilia(9).mensagem().mensagem,
              "Produto não pertence a família do PA!. Verifique no Parâmetros de Rendimento!!");
    EXPECT_EQ(recusaFamilia(3).mensagem().tamanho, 12);
    EXPECT_TRUE(recusaFamilia(4).silenciosa());

    // piece, product is a hindquarter, side has a hindquarter, side has a P.A. → refused
    struct Caso {
        int peca;
        bool produtoTraseiro, ladoTraseiro, ladoPA, recusa;
    };
    // Piece 2 or 9 refuses when the side has a hindquarter and the product is not one. Piece 1
    // refuses when the product is a hindquarter and the side has only a P.A. Each refusal here has
    // size 15.
    const Caso casos[] = {
        {2, false, true, false, true},  {9, false, true, false, true},
        {2, false, false, true, false}, {1, true, false, true, true},
        {1, false, false, true, false}, {1, true, true, false, false},
        {3, true, false, false, false},
    };
    for (const Caso& c : casos) {
        const ResultadoPasso r =
            decideQuartoTraseiro(c.peca, c.produtoTraseiro, c.ladoTraseiro, c.ladoPA);
        EXPECT_EQ(r.recusou(), c.recusa) << c.peca << c.produtoTraseiro << c.ladoTraseiro;
        if (c.recusa) {
            EXPECT_EQ(r.mensagem().tamanho, 15);
        }
    }
    EXPECT_TRUE(decideQuartoTraseiro(9, false, true, false)
                    .mensagem()
                    .mensagem.startsWith("Operação não permitida! Etiqueta de P.A. já baixada"));

    // Clearing idEnderecoAlmoxarifado to a default db::Value asks for the stockroom address on the
    // production line. Clearing the fourth field instead refuses as an invalid address with size
    // 20. Each brace assignment resets all four fields.
    ParametrosQuarteio p{50, 51, 12, 1};
    EXPECT_FALSE(verificaParametrosQuarteio(p).recusou());
    p.idEnderecoAlmoxarifado = db::Value();
    EXPECT_EQ(verificaParametrosQuarteio(p).mensagem().mensagem,
              "É necessário informar o Endereço do Almoxarifado na Linha de Produção!!");
    p = {50, db::Value(), 12, 1};
    EXPECT_EQ(verificaParametrosQuarteio(p).mensagem().tamanho, 12);
    p = {50, 51, 12, db::Value()};
    EXPECT_EQ(verificaParametrosQuarteio(p),
              ResultadoPasso::recusa("Endereço do Almoxarifado Inválido!!", 20));
}

TEST(EtiquetaCarcaca, SexoDaCarcacaEPesoMinimoDoItem) {
    // The first argument switches the check on. With it off, MACHO against FEMEA passes. With it
    // on, a mismatch refuses with both values in the text, split by a carriage return, and size
    // 18.
    EXPECT_FALSE(verificaSexoCarcaca(true, "MACHO", "MACHO").recusou());
    EXPECT_FALSE(verificaSexoCarcaca(false, "MACHO", "FEMEA").recusou());
    const ResultadoPasso sexo = verificaSexoCarcaca(true, "FEMEA", "MACHO");
    EXPECT_EQ(sexo.mensagem().mensagem,
              "Operação não permitida!  Esta etiqueta de rastreabilidade esta com o sexo: FEMEA\r"
              " não confere com o sexo informado no cadastro do produto : MACHO");
    EXPECT_EQ(sexo.mensagem().tamanho, 18);

    // With no minimum any weight passes, and a weight equal to the minimum passes. 9500 below ten
    // times kMil refuses with size 25 and the third flag set.
    EXPECT_FALSE(verificaPesoMinimoItem(std::nullopt, 1000).recusou());
    EXPECT_FALSE(verificaPesoMinimoItem(10 * kMil, 10 * kMil).recusou());
    EXPECT_EQ(verificaPesoMinimoItem(10 * kMil, 9500),
              ResultadoPasso::recusa(
                  "Peso(9.500) inferior ao Peso Mínimo(10.000) especificado no Pedido!", 25, true));
}

}  // namespace
