// Which order item a box counts against, over plain rows: the item quantity record,
// the choice among the order's items and the component of a composition.
#include <gtest/gtest.h>

#include "station/casamento_item.h"

namespace {

using estacao::ComponenteCasamento;
using estacao::ItemCasamento;
using estacao::Milesimos;
using estacao::RelacaoComponente;

// Kilograms to thousandths, rounded half away from zero so that float error cannot drop a unit:
// kg(99.999) = 99999 and kg(-2.25) = -2250.
constexpr Milesimos kg(double v) { return static_cast<Milesimos>(v * 1000 + (v < 0 ? -0.5 : 0.5)); }

// Exact numerics round half up at the fourth decimal: 0.0005 gives 1 and 0.0004 gives 0. Integers
// and doubles are scaled by 1000. A null value and text that is not a number both give 0.
TEST(MilesimosDoBanco, NumerosExatosArredondadosEmTresCasas) {
    struct Caso {
        db::Value valor;
        Milesimos esperado;
    };
    const Caso casos[] = {
        {db::Value(db::Numeric{"1025.5"}), 1025500},
        {db::Value(db::Numeric{"0.0005"}), 1},
        {db::Value(db::Numeric{"0.0004"}), 0},
        {db::Value(db::Numeric{"-2.25"}), -2250},
        {db::Value(db::Numeric{"0.1"}), 100},
        {db::Value(7), 7000},
        {db::Value(0.3), 300},
        {db::Value(), 0},
        {db::Value(QStringLiteral("abc")), 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.valor.toString().toStdString());
        EXPECT_EQ(estacao::milesimosDe(c.valor), c.esperado);
    }
}

// An item of weight (kg) or units with what is registered on it.
ItemCasamento item(int sequencial, const char* produto, bool daCaixa, double pedido,
                   double registrado, bool unidades = true) {
    // quantidade and quantidadeFaturar both start at the ordered amount. A units item keeps the
    // registered count, truncated, in registros, while a weight item keeps it as pesoRegistrado.
    // quantidadeRegistrada always holds it in thousandths: item(2, "10101", true, 2, 1) has
    // registros 1 and quantidadeRegistrada 1000.
    ItemCasamento i;
    i.sequencialItemPedido = db::Value(sequencial);
    i.codigoProduto = QString::fromLatin1(produto);
    i.produtoDaCaixa = daCaixa;
    i.unidades = unidades;
    i.quantidade = i.quantidadeFaturar = kg(pedido);
    if (unidades)
        i.registros = static_cast<std::int64_t>(registrado);
    else
        i.pesoRegistrado = kg(registrado);
    i.quantidadeRegistrada = kg(registrado);
    return i;
}

// On a weight item the tolerance is one box of pesoBruto, so 1000 kg ± 25 kg gives 975..1025. It
// is zero when the product allows a standard weight, when pesoBruto is 0, and on units items.
// quantidadesSimilar and quantidadesPadrao agree in all four cases.
TEST(QuantidadesItem, ToleranciaDeUmaCaixaPadraoSoParaItensDePeso) {
    struct Caso {
        const char* nome;
        bool unidades;
        bool permitePesoPadrao;
        double pesoBruto;
        double minima, maxima;
    };
    const Caso casos[] = {
        {"peso com caixa de 25 kg", false, false, 25, 975, 1025},
        {"peso padrão", false, true, 25, 1000, 1000},
        {"peso sem PESO_BRUTO", false, false, 0, 1000, 1000},
        {"unidades", true, false, 25, 1000, 1000},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ItemCasamento i = item(1, "10101", true, 1000, 0, c.unidades);
        i.permitePesoPadrao = c.permitePesoPadrao;
        i.pesoBruto = kg(c.pesoBruto);
        for (const estacao::QuantidadesItem& q :
             {estacao::quantidadesSimilar(i), estacao::quantidadesPadrao(i)}) {
            EXPECT_EQ(q.pedido, kg(1000));
            EXPECT_EQ(q.minima, kg(c.minima));
            EXPECT_EQ(q.maxima, kg(c.maxima));
        }
    }
}

TEST(QuantidadesItem, ExpedidoERestanteConformeAConsulta) {
    // Weight: the registered weight, whatever the query. Units: the substitute search
    // counts registrations; the default one counts pieces when the product counts them.
    ItemCasamento peso = item(1, "1", true, 100, 99.999, false);
    EXPECT_EQ(estacao::quantidadesSimilar(peso).pesado, kg(99.999));
    // restante is 100000 − 99999 = 1 thousandth.
    EXPECT_EQ(estacao::quantidadesSimilar(peso).restante, 1);

    ItemCasamento pecas = item(2, "1", true, 10, 3);
    pecas.quantidadeRegistrada = kg(12);  // three boxes of four pieces
    pecas.apuraQuantidade = true;
    EXPECT_EQ(estacao::quantidadesSimilar(pecas).pesado, kg(3));
    EXPECT_EQ(estacao::quantidadesPadrao(pecas).pesado, kg(12));
    EXPECT_EQ(estacao::quantidadesPadrao(pecas).restante, 0);  // never negative
    pecas.apuraQuantidade = false;
    EXPECT_EQ(estacao::quantidadesPadrao(pecas).pesado, kg(3));

    // The substitute search orders what is to be invoiced, the default the quantity.
    ItemCasamento faturar = item(3, "1", true, 10, 0);
    faturar.quantidadeFaturar = kg(8);
    EXPECT_EQ(estacao::quantidadesSimilar(faturar).pedido, kg(8));
    EXPECT_EQ(estacao::quantidadesPadrao(faturar).pedido, kg(10));
}

// The current item stays while it has something left; otherwise the first open item in list order
// is taken, with an open substitute ahead of a complete item of the box's own product. When all
// items are complete, the first item of the own product comes back without stored details. A
// complete substitute on its own gives no item. In the composition case the current kit 9 is
// passed over, and the capote item 8 comes back without details.
TEST(EscolheItem, ItemAtualFicaEnquantoTemRestante) {
    struct Caso {
        const char* nome;
        std::vector<ItemCasamento> itens;
        int atual;
        int esperado;  // 0: no item
        bool detalhes;
    };
    ItemCasamento composto = item(9, "20000", true, 5, 0);
    composto.composicao = true;
    ItemCasamento capote = item(8, "20020", true, 5, 0);
    capote.temComponentes = true;
    const Caso casos[] = {
        {"atual aberto", {item(1, "10101", true, 4, 0), item(2, "10101", true, 2, 1)}, 2, 2, true},
        {"atual completo: o primeiro aberto",
         {item(1, "10101", true, 4, 4), item(2, "10101", true, 2, 2), item(3, "10101", true, 2, 0)},
         2,
         3,
         true},
        {"atual de outro produto",
         {item(1, "10101", true, 4, 1), item(2, "10101", true, 2, 0)},
         7,
         1,
         true},
        {"sem item atual", {item(1, "10101", true, 4, 1)}, 0, 1, true},
        {"substituto aberto vem antes do próprio completo",
         {item(1, "10101", true, 4, 4), item(5, "10205", false, 2, 0)},
         1,
         5,
         true},
        {"todos completos: o primeiro do próprio produto, sem detalhes",
         {item(5, "10205", false, 2, 2), item(1, "10101", true, 4, 4),
          item(2, "10101", true, 2, 2)},
         2,
         1,
         false},
        {"composição e capote ficam de fora", {composto, capote}, 9, 8, false},
        {"só substituto completo", {item(5, "10205", false, 2, 2)}, 5, 0, false},
        {"nenhum item", {}, 1, 0, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const estacao::EscolhaItem e =
            estacao::escolheItem(c.itens, c.atual ? db::Value(c.atual) : db::Value());
        if (c.esperado == 0) {
            EXPECT_FALSE(e.item.has_value());
        } else {
            ASSERT_TRUE(e.item.has_value());
            EXPECT_EQ(e.item->sequencialItemPedido.toInt(), c.esperado);
        }
        EXPECT_EQ(e.detalhesArmazenados, c.detalhes);
    }
}

// Only a non-composition item of the box's own product counts, even when it is complete. A
// composition of that product or an open substitute does not count.
TEST(EscolheItem, ItemDoProprioProdutoDispensaASubstituicao) {
    ItemCasamento composto = item(9, "10101", true, 5, 0);
    composto.composicao = true;
    EXPECT_FALSE(estacao::existeItemDoProduto({}));
    EXPECT_FALSE(estacao::existeItemDoProduto({composto, item(5, "10205", false, 2, 0)}));
    EXPECT_TRUE(estacao::existeItemDoProduto({item(1, "10101", true, 4, 4)}));
}

// The result is the grid row of the match, or -1 for none. A substitute in the grid wins over the
// component, and one outside the grid falls back to the component. Codes compare as numbers, so
// 123 finds 0123 at row 1. Parents of the box are tried in turn (30000 missing, 20020 at row 2),
// but a component relation outside the grid gives -1 even with its parent in the grid.
TEST(ComposicaoDaCaixa, ComponenteSubstitutoOuParte) {
    using R = RelacaoComponente;
    const QStringList grade = {"20010", "0123", "20020"};
    struct Caso {
        const char* nome;
        std::vector<ComponenteCasamento> relacoes;
        int esperado;
    };
    const Caso casos[] = {
        {"o próprio componente", {{R::Componente, "20010"}}, 0},
        {"substituto antes do componente",
         {{R::SubstitutoDoComponente, "20020"}, {R::Componente, "20010"}},
         2},
        {"substituto fora da grade: o componente",
         {{R::SubstitutoDoComponente, "99"}, {R::Componente, "20010"}},
         0},
        {"códigos comparados como números", {{R::Componente, "123"}}, 1},
        {"parte de um capote", {{R::PaiDaCaixa, "30000"}, {R::PaiDaCaixa, "20020"}}, 2},
        {"componente relacionado fora da grade: não procura o pai",
         {{R::Componente, "99"}, {R::PaiDaCaixa, "20020"}},
         -1},
        {"código que não é número", {{R::Componente, "ABC"}}, -1},
        {"nada", {}, -1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(estacao::localizaComposicaoSimilar(c.relacoes, grade), c.esperado);
    }
}

TEST(ComposicaoDaCaixa, QuantidadesDoComponenteSaoAsDaGrade) {
    const estacao::QuantidadesItem q =
        estacao::quantidadesComponente(db::Value(5006), {"20020", kg(25), kg(0.25), kg(12.5)});
    EXPECT_EQ(q.sequencialItemPedido.toInt(), 5006);
    EXPECT_EQ(q.codigoProduto, "20020");
    EXPECT_EQ(q.pedido, kg(25));
    EXPECT_EQ(q.minima, q.pedido);
    EXPECT_EQ(q.maxima, q.pedido);
    EXPECT_EQ(q.pesado, 250);
    EXPECT_EQ(q.restante, kg(24.75));
    EXPECT_EQ(q.pesoTotal, kg(12.5));
}

}  // namespace
