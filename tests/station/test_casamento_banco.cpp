// Which order item a read box counts against, at the station over the database: the
// order's items of the box's product or of a product it substitutes, compositions of two
// levels and capotes in the composition grid, the substitution dialog, and the item and
// order scrolls that the matching relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "planta_estacao.h"

namespace {

// The station's small plant plus, on order 1000: a second item of 10101 (5005), a
// substitute of 10205 (10300), a 500 kg composition item (5006: KIT 20000, 20 kg a
// piece) of 20010 (2 a piece) and of the capote 20020 (1 a piece; parts 20021 and 20022,
// 2 each), and two 1000 kg weight items with a 25 kg standard box (5007 40000; 5008
// 40001 with a standard weight). Company 2 composes the kit with 10999.
class CasamentoItem : public testing::Test {
protected:
    // Each test gets its own database, session and plant, built in that order because the plant
    // and the extra rows go through conn(), which needs the session. The composition rows put
    // 20010 (2) and the capote 20020 (1) under kit 20000 in almoxarifado 1, and 20020's two parts
    // under 20020. The row (7, 3, 3, 1) sits in almoxarifado 3, which belongs to company 2; this
    // is why the grid test sees only 20010 and 20020.
    void SetUp() override {
        database_ = std::make_unique<TestDatabase>(TestDatabase::Template::Schema);
        session_ = std::make_unique<db::Session>(database_->connect());
        planta_ = std::make_unique<PlantaEstacao>(conn());
        // Only 20000 is flagged romaneio_composicao and only 40001 permite_peso_padrao. That flag
        // is the one difference between items 5007 and 5008, whose tolerances come out as
        // 975..1025 and 1000..1000 in the matching test.
        PlantaEstacao::executa(conn(), R"SQL(
insert into quira_fis.empresa (codigo_empresa, razao_social, cnpj)
values (2, 'FRIGORIFICO FILIAL LTDA', '12.345.678/0002-76');
insert into quira_mat.almoxarifado (codigo_almoxarifado, descricao, codigo_empresa) values (3, 'FILIAL', 2);
insert into quira_ven.produto (sequencial_produto, codigo_produto, descricao, sequencial_linha,
                               codigo_material, peso_bruto, peso_liquido, dias_validade, sexo,
                               romaneio_composicao, permite_peso_padrao)
values (6, '10300', 'FRALDINHA', 1, 106, 15, 15, 45, 'M', 0, 0),
       (7, '20000', 'KIT CHURRASCO', 1, 107, 20, 20, 45, 'M', 1, 0),
       (8, '20010', 'PICANHA EM PECAS', 1, 108, 10, 10, 45, 'M', 0, 0),
       (9, '20020', 'COSTELA JANELA', 1, 109, 10, 10, 45, 'M', 0, 0),
       (10, '20021', 'COSTELA PARTE A', 1, 110, 5, 5, 45, 'M', 0, 0),
       (11, '20022', 'COSTELA PARTE B', 1, 111, 5, 5, 45, 'M', 0, 0),
       (12, '40000', 'ACEM', 1, 112, 25, 25, 45, 'M', 0, 0),
       (13, '40001', 'PATINHO', 1, 113, 25, 25, 45, 'M', 0, 1);
insert into quira_ven.grupo_produto (sequencial_produto, produto_substituido) values (2, 6);
insert into quira_ven.composicao (sequencial_produto, sequencial_produto_filho, codigo_almoxarifado, quantidade)
values (7, 8, 1, 2), (7, 9, 1, 1), (9, 10, 1, 2), (9, 11, 1, 2), (7, 3, 3, 1);
insert into quira_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto,
                                   codigo_produto, quantidade, quantidade_original, tipo_unidade_medida)
values (5005, 1000, 1, 10101, 2, 2, 'U'),
       (5006, 1000, 7, 20000, 500, 500, 'P'),
       (5007, 1000, 12, 40000, 1000, 1000, 'P'),
       (5008, 1000, 13, 40001, 1000, 1000, 'P');
)SQL");
        // Each box weighs its product's standard weight, inside the weight limits.
        struct Caixa {
            const char* numero;
            // The product's sequencial_produto, not its code: 6 is 10300, 8 is 20010 and 10 is the
            // capote part 20021.
            int produto;
            double peso;
        };
        // No box is made for the kit 20000, the capote 20020 or its part 20022. The capote tests
        // read the box of part 20021 and get 20022 registered beside it.
        for (const Caixa& c : {Caixa{"0000100001", 1, 20},
                               {"0000200001", 2, 22},
                               {"0000900001", 3, 15},
                               {"0000300001", 6, 15},
                               {"0000800001", 8, 10},
                               {"0001000001", 10, 5},
                               {"0001200001", 12, 25},
                               {"0001300001", 13, 25}})
            planta_->caixa(QString::fromLatin1(c.numero), c.produto, c.peso);
    }
    // The station is dropped first because it holds a reference to *session_. The session then
    // goes before the database it is connected to.
    void TearDown() override {
        estacao_.reset();
        session_.reset();
        database_.reset();
    }

    // Valid only between SetUp and TearDown, while session_ is alive.
    db::Connection& conn() { return session_->main(); }

    // The station on order 1000.
    estacao::EstacaoExpedicao& abre(int permiteManual = 1) {
        planta_->funcionario(1, permiteManual);
        estacao_ = std::make_unique<estacao::EstacaoExpedicao>(*session_, PlantaEstacao::contexto(),
                                                               operador_);
        estacao_->FormCreate();
        estacao_->FormShow();
        // Every row is checked without stopping. If several rows match, the last one stays
        // current; if none does, the station stays on the order FormShow selected.
        for (int i = 0; i < estacao_->Q_Pedidos.result().rowCount(); ++i)
            if (estacao_->Q_Pedidos.result().value(i, "SEQUENCIAL_PEDIDO").toInt() == 1000)
                estacao_->movePedido(i);
        operador_.mensagens.clear();
        return *estacao_;
    }

    void selecionaItem(int sequencial) {
        estacao::EstacaoExpedicao& e = *estacao_;
        // AbreItensPedido reopens the item query first. Registrations and quantity changes written
        // straight to the database since the last selection then show up in Q_Itens and in the
        // composition grid. For this reason the composition tests call this again after each
        // update.
        e.AbreItensPedido();
        for (int i = 0; i < e.Q_Itens.result().rowCount(); ++i)
            if (e.Q_Itens.result().value(i, "SEQUENCIAL_ITEM_PEDIDO").toInt() == sequencial)
                e.moveItem(i);
        // An ASSERT inside a void helper only leaves the helper. The calling test goes on, but
        // gtest has already marked it failed.
        ASSERT_EQ(e.campoItem("SEQUENCIAL_ITEM_PEDIDO").toInt(), sequencial);
    }

    // Takes back every registration, the ones the readings made included: their
    // shipping entries, the stock lots they shipped and the items' figures.
    void desfazRegistros() {
        // Stock lots are reset first because the exists test needs the 'E' entries that the next
        // statement deletes. The log and lot rows go before the items' totals are zeroed. Lots
        // with a null origem stay in place; only their expedido flag goes back to 0.
        conn().runScript(R"SQL(
update quira_pcp.lote_entrada le set expedido = 0
 where exists (select 1 from quira_pcp.lote_entrada e
                where e.id_lote_anterior = le.id_lote_entrada and e.origem = 'E');
delete from quira_pcp.lote_entrada where origem = 'E' and id_item_pedido_lote is not null;
delete from quira_ven.item_pedido_log;
delete from quira_ven.item_pedido_lote;
update quira_ven.item_pedido set quantidade_expedido = 0, quantidade_peso = 0;
)SQL");
    }

    // `n` registrations of a product on an item, `quantidade` pieces each.
    void registra(int item, int produto, int n, double peso = 20, double quantidade = 1) {
        // Each insert takes max + 1 as its id within the same statement, so it works on an empty
        // table (first id 1) and each insert sees the rows of the one before. With the defaults a
        // registration is 20 kg and one piece, so registra(5005, 1, 2) fills item 5005's two
        // units.
        for (int i = 0; i < n; ++i)
            conn().exec(
                "insert into quira_ven.item_pedido_lote (id_item_pedido_lote, "
                "sequencial_item_pedido,"
                " sequencial_produto, peso, quantidade)"
                " select coalesce(max(id_item_pedido_lote), 0) + 1, :i, :p, :peso, :q"
                " from quira_ven.item_pedido_lote",
                {{"i", item}, {"p", produto}, {"peso", peso}, {"q", quantidade}});
    }

    // The returned reference points into the station and is overwritten by the next read, so a
    // caller checks its fields before reading again.
    const estacao::Leitura& le(const QString& caixa) {
        estacao_->CodBarra = caixa;
        estacao_->ProcessaLeituraEtiqueta();
        return estacao_->leitura();
    }

    // The product code on the composition grid's current row. It shows whether a read moved the
    // grid to the box's component.
    QString componenteAtual() { return estacao_->campoComposicao("CODIGO_PRODUTO").toString(); }

    std::unique_ptr<TestDatabase> database_;
    std::unique_ptr<db::Session> session_;
    std::unique_ptr<PlantaEstacao> planta_;
    OperadorRoteirizado operador_;
    std::unique_ptr<estacao::EstacaoExpedicao> estacao_;
};

// One station, opened before the loop, is reused for all cases. Each case clears all
// registrations, writes its own, selects its current item and reads one box, so no registration
// carries over from an earlier case.
TEST_F(CasamentoItem, ItemDaCaixaEntreOsItensDoPedidoEmUmaInstrucao) {
    struct Registro {
        // vezes registrations of produto on item, each with registra's defaults of 20 kg and one
        // piece.
        int item, produto, vezes;
    };
    struct Caso {
        const char* nome;
        int atual;
        std::vector<Registro> registros;
        const char* caixa;
        int item;
        bool detalhes;
        double pedido, minima, maxima, pesado;
        const char* produtoRegistro;
        // The registration's questions: a complete unit item asks before taking more.
        QStringList paineis;
    };
    // Item 5005 orders 2 units; with two registrations it is complete, and the read falls to 5001,
    // the first open item of 10101 (4 units). With 5001 and 5005 both full there is no open item:
    // 5001 is used without stored details, and the registration asks about units. Box 0000300001
    // is 10300, which substitutes 10205, so it lands on 5002 and registers as 10300. Item 5007's
    // 25 kg box gives 1000 ± 25 kg, while 5008 allows the standard weight and gets no tolerance.
    const Caso casos[] = {
        {"atual com restante fica", 5005, {}, "0000100001", 5005, true, 2, 2, 2, 0, "", {}},
        {"atual com restante, já com uma caixa",
         5005,
         {{5005, 1, 1}},
         "0000100001",
         5005,
         true,
         2,
         2,
         2,
         1,
         "",
         {}},
        {"atual completo: o primeiro aberto",
         5005,
         {{5005, 1, 2}},
         "0000100001",
         5001,
         true,
         4,
         4,
         4,
         0,
         "",
         {}},
        {"atual de outro produto", 5002, {}, "0000100001", 5001, true, 4, 4, 4, 0, "", {}},
        {"todos completos: o primeiro, sem detalhes",
         5005,
         {{5001, 1, 4}, {5005, 1, 2}},
         "0000100001",
         5001,
         false,
         4,
         4,
         4,
         4,
         "",
         {"Opcao:unidades"}},
        {"substituto", 5001, {}, "0000300001", 5002, true, 2, 2, 2, 0, "10300", {}},
        {"peso com caixa de 25 kg", 5001, {}, "0001200001", 5007, true, 1000, 975, 1025, 0, "", {}},
        {"peso padrão", 5001, {}, "0001300001", 5008, true, 1000, 1000, 1000, 0, "", {}},
    };
    estacao::EstacaoExpedicao& e = abre();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        desfazRegistros();
        for (const Registro& r : c.registros) registra(r.item, r.produto, r.vezes);
        selecionaItem(c.atual);
        // Cleared for each case, so the panel list and the failure text cover this read only.
        operador_.paineis.clear();
        operador_.mensagens.clear();
        const estacao::Leitura& l = le(QString::fromLatin1(c.caixa));
        EXPECT_TRUE(l.prontaParaRegistro) << operador_.textos().join("|").toStdString();
        EXPECT_EQ(operador_.paineis, c.paineis) << operador_.textos().join("|").toStdString();
        EXPECT_EQ(l.sequencialItemPedido.toInt(), c.item);
        EXPECT_EQ(l.detalhesItemArmazenados, c.detalhes);
        EXPECT_EQ(l.codigoProdutoRegistro, QString::fromUtf8(c.produtoRegistro));
        // An ASSERT here stops the whole test, remaining cases included, before the dereferences
        // below.
        ASSERT_TRUE(l.quantidadesItem.has_value());
        EXPECT_EQ(l.quantidadesItem->pedido, estacao::milesimosDe(c.pedido));
        EXPECT_EQ(l.quantidadesItem->minima, estacao::milesimosDe(c.minima));
        EXPECT_EQ(l.quantidadesItem->maxima, estacao::milesimosDe(c.maxima));
        EXPECT_EQ(l.quantidadesItem->pesado, estacao::milesimosDe(c.pesado));
        // The details message is filled only when the chosen item's details were stored, so the
        // all-complete case does not check it.
        if (c.detalhes) {
            EXPECT_EQ(e.detalheMensagem().texto, QString::fromLatin1(c.caixa));
            EXPECT_DOUBLE_EQ(e.detalheMensagem().maximo, c.maxima);
            EXPECT_DOUBLE_EQ(e.detalheMensagem().minimo, c.minima);
            EXPECT_DOUBLE_EQ(e.detalheMensagem().pedido, c.pedido);
        }
        // The matching of a box is one statement.
        const std::uint64_t antes = conn().roundTrips();
        e.casaItemPedido();
        EXPECT_EQ(conn().roundTrips() - antes, 1u);
    }
}

// Selecting the kit item 5006 opens the composition grid. The grid is read back sorted by code, so
// the comparison does not depend on the query's row order.
TEST_F(CasamentoItem, ComposicaoDeDoisNiveisECapoteNaGrade) {
    estacao::EstacaoExpedicao& e = abre();
    selecionaItem(5006);
    ASSERT_TRUE(e.controles().visivel("GB_Composicao"));
    // The company's components only (by code); 2 x trunc(500 / 20) = 50 and 1 x 25.
    const auto grade = [&] {
        std::vector<std::tuple<QString, double, double, int>> linhas;
        const db::Result& r = e.Q_Composicao.result();
        for (int i = 0; i < r.rowCount(); ++i)
            linhas.emplace_back(r.value(i, "CODIGO_PRODUTO").toString(),
                                r.value(i, "QUANTIDADE_PEDIDO").toDouble(),
                                r.value(i, "QUANTIDADE_EXPEDIDO").toDouble(),
                                static_cast<int>(r.value(i, "EXPEDIDO").toInt()));
        std::sort(linhas.begin(), linhas.end());
        return linhas;
    };
    using Linha = std::tuple<QString, double, double, int>;
    EXPECT_EQ(grade(), (std::vector<Linha>{{"20010", 50, 0, 0}, {"20020", 25, 0, 0}}));

    struct Caso {
        const char* caixa;
        const char* componente;
        double pedido;
    };
    for (const Caso& c : {Caso{"0000800001", "20010", 50}, Caso{"0001000001", "20020", 25}}) {
        SCOPED_TRACE(c.caixa);
        // Before each read the grid is switched to the row that is not current. componenteAtual
        // then shows that the read itself put the grid on the box's component. Box 0001000001 is
        // part 20021 and lands on its capote 20020, which is ordered 25.
        e.moveComposicao(e.linhaComposicao() == 0 ? 1 : 0);
        const estacao::Leitura& l = le(QString::fromLatin1(c.caixa));
        EXPECT_TRUE(l.prontaParaRegistro) << operador_.textos().join("|").toStdString();
        EXPECT_EQ(l.sequencialItemPedido.toInt(), 5006);
        EXPECT_EQ(l.codigoProdutoRegistro, QString::fromLatin1(c.componente));
        EXPECT_EQ(componenteAtual(), QString::fromLatin1(c.componente));
        ASSERT_TRUE(l.quantidadesItem.has_value());
        EXPECT_EQ(l.quantidadesItem->pedido, estacao::milesimosDe(c.pedido));
        // Neither component read raises a question panel.
        EXPECT_TRUE(operador_.paineis.isEmpty());
    }

    // Each part of a capote counts for a quarter of it (the readings' own registrations
    // taken back first).
    desfazRegistros();
    // One registration of part 20021 (product 10). A capote of 2 + 2 parts takes four, so the
    // 20020 row shows 0.25 shipped.
    registra(5006, 10, 1);
    selecionaItem(5006);
    EXPECT_EQ(grade(), (std::vector<Linha>{{"20010", 50, 0, 0}, {"20020", 25, 0.25, 0}}));
    // Item quantity 1 and kit net weight 1 make the orders 2 x trunc(1 / 1) = 2 for 20010 and 1 x
    // 1 = 1 for 20020.
    conn().exec(
        "update quira_ven.item_pedido set quantidade = 1, quantidade_original = 1"
        " where sequencial_item_pedido = 5006");
    conn().exec("update quira_ven.produto set peso_liquido = 1 where sequencial_produto = 7");
    // Three registrations of part 20022 join the earlier 20021 one, since no undo runs between
    // them. Four parts make one capote, so 20020 shows 1 shipped and its EXPEDIDO flag turns to 1,
    // while 20010 stays at 0.
    registra(5006, 11, 3);
    selecionaItem(5006);
    EXPECT_EQ(grade(), (std::vector<Linha>{{"20010", 2, 0, 0}, {"20020", 1, 1, 1}}));
    // With piece type 5 every component is ordered in the item's quantity.
    conn().exec("update quira_ven.produto set tipo_peca = 5 where sequencial_produto = 7");
    selecionaItem(5006);
    EXPECT_EQ(grade(), (std::vector<Linha>{{"20010", 1, 0, 0}, {"20020", 1, 1, 1}}));
}

// A box whose component is itself a capote registers every part of that capote: the
// part of the box under the box's own lot (so the box leaves the stock), the other part
// under the box's number; the box's weight is shared and nothing is registered twice.
TEST_F(CasamentoItem, CaixaDeComponenteCapoteRegistraAsPartes) {
    // Both parts of the capote 20020 get 50 % of the weight. The test checks only that the two
    // shares add back up to the 5 kg box.
    conn().exec(
        "update quira_ven.composicao set percentual_peso = 50 where sequencial_produto = 9");
    abre();
    selecionaItem(5006);
    // Box 0001000001 is part 20021. On the kit item this single read writes the registrations,
    // with no separate registration call.
    const estacao::Leitura& l = le(QStringLiteral("0001000001"));
    ASSERT_TRUE(l.gravou) << operador_.textos().join("|").toStdString();
    const db::Result linhas = conn().exec(
        "select numero_caixa, id_lote_entrada is not null as com_lote, peso, p.codigo_produto,"
        " id_item_pedido_lote_capote is not null as parte_seguinte"
        " from quira_ven.item_pedido_lote i join quira_ven.produto p using (sequencial_produto)"
        " order by id_item_pedido_lote");
    // Row 0 is 20021 under the box's lot. Row 1 is 20022: it carries the box number but no lot,
    // and it points back to the first through id_item_pedido_lote_capote.
    ASSERT_EQ(linhas.rowCount(), 2);
    EXPECT_EQ(linhas.value(0, "codigo_produto").toString(), "20021");
    EXPECT_TRUE(linhas.value(0, "com_lote").toBool());
    EXPECT_FALSE(linhas.value(0, "parte_seguinte").toBool());
    EXPECT_EQ(linhas.value(1, "codigo_produto").toString(), "20022");
    EXPECT_EQ(linhas.value(1, "numero_caixa").toString(), "0001000001");
    EXPECT_FALSE(linhas.value(1, "com_lote").toBool());
    EXPECT_TRUE(linhas.value(1, "parte_seguinte").toBool());
    // Compared as thousandths, so the two shares must add up exactly to 5 kg.
    EXPECT_EQ(estacao::milesimosDe(linhas.value(0, "peso")) +
                  estacao::milesimosDe(linhas.value(1, "peso")),
              5 * estacao::kMil);
    // The box's own lot, the one with a null origem, is marked shipped.
    EXPECT_EQ(conn()
                  .scalar("select expedido from quira_pcp.lote_entrada"
                          " where numero_caixa = '0001000001' and origem is null")
                  .toInt(),
              1);
    // The item's weight is the box's; its units count the capote once.
    EXPECT_EQ(
        estacao::milesimosDe(conn().scalar("select quantidade_peso from quira_ven.item_pedido "
                                           "where sequencial_item_pedido = 5006")),
        5 * estacao::kMil);
    EXPECT_EQ(conn()
                  .scalar("select quantidade_expedido from quira_ven.item_pedido"
                          " where sequencial_item_pedido = 5006")
                  .toInt(),
              1);

    // Read again: the box is shipped, nothing more is written.
    operador_.mensagens.clear();
    // The second read writes nothing, and the table still holds the same two rows.
    EXPECT_FALSE(le(QStringLiteral("0001000001")).gravou);
    EXPECT_EQ(conn().scalar("select count(*) from quira_ven.item_pedido_lote").toInt(), 2);
}

// A hook rack of boxes whose component is a capote: each box registers the capote's parts
// with the box's share of the rack's weight, and the whole rack is one transaction.
TEST_F(CasamentoItem, GancheiraDeCaixasCapoteRegistraAsPartesComAParteDaGancheira) {
    // A second box of part 20021 at 5 kg. Both boxes are then put on rack 8, which the label G8 is
    // read against.
    conn().exec(
        "update quira_ven.composicao set percentual_peso = 50 where sequencial_produto = 9");
    planta_->caixa(QStringLiteral("0001000002"), 10, 5);
    conn().exec(
        "update quira_pcp.lote_entrada set id_gancheira = 8"
        " where numero_caixa in ('0001000001', '0001000002')");
    abre();
    selecionaItem(5006);
    // The rack weight is passed as 13 kg in thousandths; the boxes' own 5 kg each does not enter.
    // 13 kg over 2 boxes gives the 6.5 kg per box seen below.
    ASSERT_TRUE(estacao_->lerEtiquetaGancheira(QStringLiteral("G8"), 13 * estacao::kMil))
        << operador_.textos().join("|").toStdString();
    const db::Result linhas = conn().exec(
        "select numero_caixa, to_char(peso, 'FM990.000') as peso, p.codigo_produto"
        " from quira_ven.item_pedido_lote i join quira_ven.produto p using (sequencial_produto)"
        " order by id_item_pedido_lote");
    QStringList registros;
    for (int i = 0; i < linhas.rowCount(); ++i)
        registros << QStringLiteral("%1 %2 %3")
                         .arg(linhas.value(i, "numero_caixa").toString(),
                              linhas.value(i, "codigo_produto").toString(),
                              linhas.value(i, "peso").toString());
    // 6.500 kg a box, split by the capote's 50 % parts.
    EXPECT_EQ(registros, (QStringList{"0001000001 20021 3.250", "0001000001 20022 3.250",
                                      "0001000002 20021 3.250", "0001000002 20022 3.250"}));
    // No transaction is left open after the rack, so the station finished it.
    EXPECT_FALSE(conn().inTransaction());
}

// Item 5002 is of 10205, whose one listed substitute is 10300. Box 0000900001 is product 10999
// (sequencial 3), which is not in that list.
TEST_F(CasamentoItem, SubstituicaoLigadaAoItemCujosSubstitutosForamListados) {
    struct Caso {
        const char* nome;
        const char* caixa;
        bool itemCompleto;
        bool variasEtiquetas;
        std::deque<int> respostas;
        std::deque<QString> escolhas;
        QStringList paineis;
        bool pronta;
        bool substituido;
    };
    // Answers are taken in order. 0 at the Troca panel cancels, and 1 goes on to the list holding
    // 10300. Choosing 10300 for a box of another product brings the Diferenca panel, where 0
    // refuses; choosing it for its own box readies the box as substituted. In batch mode, answer 1
    // at Troca readies the box with no substitute list and no substitution.
    const Caso casos[] = {
        {"cancelar", "0000900001", false, false, {0}, {}, {"Troca"}, false, false},
        {"nenhum escolhido",
         "0000900001",
         false,
         false,
         {1},
         {},
         {"Troca", "Substituto"},
         false,
         false},
        {"outro produto que o da etiqueta",
         "0000900001",
         false,
         false,
         {1, 0},
         {"10300"},
         {"Troca", "Substituto", "Diferenca"},
         false,
         false},
        {"o produto da etiqueta",
         "0000300001",
         true,
         false,
         {1},
         {"10300"},
         // The substituted item is complete: the registration asks before taking more.
         {"Troca", "Substituto", "Opcao:unidades"},
         true,
         true},
        {"lendo várias etiquetas", "0000900001", false, true, {1}, {}, {"Troca"}, true, false},
    };
    estacao::EstacaoExpedicao& e = abre();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        desfazRegistros();
        if (c.itemCompleto) registra(5002, 2, 2);
        selecionaItem(5002);
        // Batch mode is on only for the read and is turned off right after it, so the next case
        // and selecionaItem run outside it.
        e.LendoMultiplasEtiquetas = c.variasEtiquetas;
        // A batch hands over the box's weight.
        if (c.variasEtiquetas) e.pesoInformado = 15.0;
        operador_.paineis.clear();
        operador_.respostas = c.respostas;
        operador_.substitutosEscolhidos = c.escolhas;
        operador_.substitutosOferecidos.clear();
        const estacao::Leitura& l = le(QString::fromLatin1(c.caixa));
        e.LendoMultiplasEtiquetas = false;
        EXPECT_EQ(operador_.paineis, c.paineis);
        EXPECT_TRUE(operador_.mensagens.empty()) << operador_.textos().join("|").toStdString();
        EXPECT_EQ(l.prontaParaRegistro, c.pronta);
        EXPECT_EQ(l.substituido, c.substituido);
        EXPECT_FALSE(l.vErro);
        if (c.paineis.contains("Substituto")) {
            EXPECT_EQ(operador_.substitutosOferecidos,
                      (std::vector<estacao::ProdutoSubstituto>{{"10300", "FRALDINHA"}}));
        }
        if (c.pronta) {
            EXPECT_EQ(l.sequencialItemPedido.toInt(), 5002);
        } else {
            // A read that is not ready leaves the station's barcode empty.
            EXPECT_TRUE(e.CodBarra.isEmpty());
        }
        if (c.substituido) {
            EXPECT_EQ(l.codigoProdutoRegistro, "10300");
        }
        EXPECT_FALSE(conn().inTransaction());
    }
}

// The test runs once for each batch flag. With the kit 5006 selected, scrolling to item 5001 while
// the flag is set must leave the kit's grid open with its two rows. The flag is cleared before the
// next round's selection.
TEST_F(CasamentoItem, RolagemDoItemNaoFechaAGradeDeComposicaoDuranteUmLote) {
    estacao::EstacaoExpedicao& e = abre();
    for (bool* flag : {&e.LendoMultiplasEtiquetas, &e.vLendoPalletTendal}) {
        selecionaItem(5006);
        ASSERT_EQ(e.Q_Composicao.result().rowCount(), 2);
        *flag = true;
        for (int i = 0; i < e.Q_Itens.result().rowCount(); ++i)
            if (e.Q_Itens.result().value(i, "SEQUENCIAL_ITEM_PEDIDO").toInt() == 5001)
                e.moveItem(i);
        *flag = false;
        EXPECT_TRUE(e.Q_Composicao.isOpen());
        EXPECT_EQ(e.Q_Composicao.result().rowCount(), 2);
    }
}

TEST_F(CasamentoItem, BotaoManualSegueODireitoDoOperadorAoTrocarDePedido) {
    for (int permite : {0, 1}) {
        SCOPED_TRACE(permite);
        // Operator rows are deleted each round, so abre() sets up the operator again with that
        // round's right.
        conn().exec("delete from quira_rh.funcionario");
        estacao::EstacaoExpedicao& e = abre(permite);
        // abre() scrolled from the first open order to order 1000.
        EXPECT_EQ(e.campoPedido("SEQUENCIAL_PEDIDO").toInt(), 1000);
        EXPECT_EQ(e.controles().habilitado("B_Manual"), permite == 1);
        // Moving to the first order row keeps the button's state, because the right follows the
        // operator and not the order.
        e.movePedido(0);
        EXPECT_EQ(e.controles().habilitado("B_Manual"), permite == 1);
    }
}

}  // namespace
