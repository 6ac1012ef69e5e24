// The statement that gathers what the item checks of a reading need, against the
// database: line rules with their company fall-backs, the customer and the order's
// releases, the box's pallet and sale order, the item and the criterion row of the box.
#include <gtest/gtest.h>

#include "planta_estacao.h"
#include "station/dados_item_leitura.h"
#include "station/verificacoes_item.h"

namespace {

using estacao::ChavesItemLeitura;
using estacao::DadosItemLeitura;

// On top of the small plant: product 6 without a line; line 2 that requires pallets;
// order 1000's customer exempt from FIFO with releases; item 5001 with a contract, a sale
// order to China, a minimum weight, an earliest date and two production-date criteria;
// item 5002 with a lot criterion and a validity criterion; lots 901-905 with pallet logs
// and sale orders of their own, of their production order's item, of their production
// order.
class DadosItemLeituraTeste : public testing::Test {
protected:
    // Each test gets a fresh schema database. PlantaEstacao is built only for what its constructor
    // does to the database; it is not kept.
    void SetUp() override {
        database_ = std::make_unique<TestDatabase>(TestDatabase::Template::Schema);
        conn_ = database_->connect();
        PlantaEstacao planta(*conn_);
        PlantaEstacao::executa(*conn_, R"SQL(
update quira_ven.parametros set dias_alerta_peps = 2, dias_bloqueio_peps = 5, habilita_peps = 1,
       valida_palletizacao_expedicao = 1, validar_producao_expedicao = 1,
       trava_data_validade_expedicao = 1, limite_dias_entrega = 10;
update quira.config_quira set contrato_exportacao = 'N';
insert into quira_ven.linha (sequencial_linha, descricao, habilita_peps, dias_alerta_peps,
                             valida_palletizacao_expedicao)
values (2, 'PALLETIZADOS', 2, 7, 1);
update quira_ven.produto set sequencial_linha = 2 where sequencial_produto = 2;
insert into quira_ven.produto (sequencial_produto, codigo_produto, descricao) values (6, '10600', 'SEM LINHA');
update quira_fin.cliente set isenta_peps = 1, permite_expedir_prod_vencido = 1;
insert into quira_ven.liberacao_vencidos (sequencial_pedido, sequencial_produto) values (1000, 1);
insert into quira_ven.liberacao_peps (sequencial_pedido, sequencial_produto) values (1000, 2);
insert into quira_pec.destino_abate (id_destino_abate, descricao, sigla) values (30, 'CHINA', 'CHN');
insert into quira_ven.ordem_venda (id_ordem_venda, descricao, id_destino_abate)
values (801, 'OV CHINA', 30), (802, 'OV OUTRA', null), (803, 'OV TABELA', null);
insert into quira_ven.contrato (id_contrato, descricao) values (5, 'CONTRATO 5');
update quira_ven.item_pedido
   set id_contrato = 5, id_ordem_venda = 801, peso_minimo_expedicao = 20.351,
       data_validade = timestamp '2026-12-01 00:00', quantidade_expedido = 9,
       permite_carregar_producao_dia = 1, id_destino_abate = 30, id_campanha_fifo = 4
 where sequencial_item_pedido = 5001;
update quira_ven.item_pedido set desativar_contrato = 1, id_tabela_pcp = 70
 where sequencial_item_pedido = 5002;
insert into quira_ven.criterio_expedicao
       (id_criterio_expedicao, sequencial_item_pedido, criterio, data_inicial, data_final, numero_lote, quantidade)
values (2, 5001, 'P', timestamp '2026-12-01 00:00', timestamp '2026-12-05 00:00', null, 10),
       (3, 5001, 'P', timestamp '2026-12-06 08:00', timestamp '2026-12-10 00:00', null, 4),
       (4, 5002, 'L', null, null, 'L7', 6),
       (5, 5002, 'V', timestamp '2027-01-10 00:00', timestamp '2027-01-20 00:00', null, null);
insert into quira_pcp.tabela_pcp (id_tabela_pcp, id_ordem_venda) values (70, 803);
insert into quira_pcp.item_tabela_pcp (id_item_tabela_pcp, id_tabela_pcp, id_ordem_venda) values (71, 70, 802);
insert into quira_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, codigo_almoxarifado,
                                    id_ordem_venda, id_tabela_pcp, id_item_tabela_pcp)
values (901, '0000100901', 1, 1, 801, 70, 71),
       (902, '0000100902', 1, 1, null, 70, 71),
       (903, '0000100903', 1, 1, null, 70, null),
       (904, '0000100904', 1, 1, null, null, null);
insert into quira_pcp.pallet_log (id_pallet, id_lote_entrada, operacao) values (40, 901, 1);
insert into quira_pcp.pallet_log (id_pallet, id_lote_entrada, operacao) values (40, 901, 2);
insert into quira_pcp.pallet_log (id_pallet, id_lote_entrada, operacao) values (41, 902, 1);
)SQL");
    }

    // Thin wrapper so each test passes only the keys.
    DadosItemLeitura carrega(const ChavesItemLeitura& chaves) {
        return estacao::carregaDadosItemLeitura(*conn_, chaves);
    }

    // Box of product 1 on order 1000, item 5001, lot 901.
    static ChavesItemLeitura chavesBase() {
        // The keys are doubles. sequencialProdutoLinha picks whose line rules apply, while
        // sequencialProduto keys the per-product releases, so the two can be varied apart.
        ChavesItemLeitura c;
        c.codigoEmpresa = 1.0;
        c.sequencialPedido = 1000.0;
        c.sequencialItemPedido = 5001.0;
        c.sequencialProduto = 1.0;
        c.sequencialProdutoLinha = 1.0;
        c.idLoteEntrada = 901.0;
        c.dataProducao = QDate(2026, 12, 3);
        c.dataValidade = QDate(2027, 1, 15);
        c.numeroLote = QStringLiteral("L1");
        return c;
    }

    std::unique_ptr<TestDatabase> database_;
    std::unique_ptr<db::Connection> conn_;
};

TEST_F(DadosItemLeituraTeste, ItemClienteEParametrosDeUmaCaixa) {
    // One round trip for the whole load means item, customer, parameters, releases, pallet and
    // criterion all come from one statement.
    const std::uint64_t antes = conn_->roundTrips();
    const DadosItemLeitura d = carrega(chavesBase());
    EXPECT_EQ(conn_->roundTrips() - antes, 1u);
    // hoje is the server's current_date, not the test machine's.
    EXPECT_EQ(d.hoje, conn_->scalar("select current_date").toDate());
    EXPECT_EQ(d.trava_data_validade_expedicao, 1);
    EXPECT_EQ(d.limite_dias_entrega, 10);
    EXPECT_EQ(d.validar_producao_expedicao, 1);
    EXPECT_EQ(d.contrato_exportacao, "N");
    EXPECT_EQ(d.isenta_peps, 1);
    EXPECT_EQ(d.permite_expedir_prod_vencido, 1);
    EXPECT_TRUE(d.liberacaoProdutoVencido);
    // Order 1000's FIFO release is only for product 2.
    EXPECT_FALSE(d.liberacaoPeps);

    EXPECT_TRUE(d.itemEncontrado);
    EXPECT_EQ(d.permite_carregar_producao_dia, 1);
    EXPECT_EQ(d.desativar_contrato, 0);
    EXPECT_EQ(d.idContrato.toInt(), 5);
    EXPECT_EQ(d.descricaoContrato, "CONTRATO 5");
    EXPECT_TRUE(d.idTabelaPcp.isNull());
    // Weights and quantities come as integer thousandths: 20.351 becomes 20351, and 9 shipped
    // becomes 9000.
    EXPECT_EQ(d.pesoMinimoExpedicaoMilesimos, 20351);
    EXPECT_EQ(d.dataValidadeItem, QDate(2026, 12, 1));
    EXPECT_EQ(d.quantidadeExpedidoMilesimos, 9000);
    EXPECT_EQ(d.idDestinoAbate.toInt(), 30);
    EXPECT_EQ(d.idCampanhaFifo.toInt(), 4);
    // The sale order is reported as its id in text.
    EXPECT_EQ(d.ordemVendaItem, "801");
    // The destination is reported by its short code, CHN, not its description.
    EXPECT_EQ(d.destinoItem, "CHN");

    // Row 2 is chosen because the keys' production date falls inside its range.
    EXPECT_EQ(d.idCriterioExpedicao.toInt(), 2);
    EXPECT_EQ(d.criterio, "P");
    EXPECT_EQ(d.criterioDataInicial, QDate(2026, 12, 1));

    // The releases are per order and product.
    ChavesItemLeitura outro = chavesBase();
    outro.sequencialProduto = 2.0;
    const DadosItemLeitura p2 = carrega(outro);
    EXPECT_FALSE(p2.liberacaoProdutoVencido);
    EXPECT_TRUE(p2.liberacaoPeps);

    // Item 5002: its contract check is off, it has a production-order table, no sale order.
    outro.sequencialItemPedido = 5002.0;
    const DadosItemLeitura i2 = carrega(outro);
    EXPECT_EQ(i2.desativar_contrato, 1);
    EXPECT_EQ(i2.idTabelaPcp.toInt(), 70);
    // A null minimum weight stays absent, while a null shipped quantity reads 0.
    EXPECT_FALSE(i2.pesoMinimoExpedicaoMilesimos.has_value());
    EXPECT_EQ(i2.quantidadeExpedidoMilesimos, 0);
    EXPECT_TRUE(i2.ordemVendaItem.isEmpty());
    // With no sale order or destination the item reads "M.I.".
    EXPECT_EQ(i2.destinoItem, "M.I.");
}

TEST_F(DadosItemLeituraTeste, NadaEncontradoLeComoAusente) {
    // Only the company is set, so nothing else matches.
    ChavesItemLeitura c;
    c.codigoEmpresa = 1.0;
    const DadosItemLeitura d = carrega(c);
    EXPECT_TRUE(d.hoje.isValid());
    EXPECT_FALSE(d.itemEncontrado);
    EXPECT_TRUE(d.idCriterioExpedicao.isNull());
    EXPECT_FALSE(d.criterioCasado);
    EXPECT_FALSE(d.temLogPallet);
    EXPECT_EQ(d.isenta_peps, 0);
    EXPECT_FALSE(d.liberacaoProdutoVencido);
    EXPECT_TRUE(d.ordemVendaCaixa.isEmpty());
    // Without a product the line's rules are the company's.
    EXPECT_EQ(d.valida_palletizacao_expedicao, 1);
    EXPECT_EQ(d.habilita_peps, 1);
}

TEST_F(DadosItemLeituraTeste, RegrasDaLinhaOuDaEmpresa) {
    struct Caso {
        double produto;
        int habilita, alerta, bloqueio, palletizacao, producao;
    };
    // Line 1 leaves the FIFO days null; line 2 sets its alert days; product 6 has no line.
    const Caso casos[] = {
        {1, 0, 2, 5, 0, 0},
        {2, 2, 7, 5, 1, 0},
        {6, 1, 2, 5, 1, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.produto);
        ChavesItemLeitura k = chavesBase();
        // Only the line's product varies; sequencialProduto stays 1.
        k.sequencialProdutoLinha = c.produto;
        const DadosItemLeitura d = carrega(k);
        EXPECT_EQ(d.habilita_peps, c.habilita);
        EXPECT_EQ(d.dias_alerta_peps, c.alerta);
        EXPECT_EQ(d.dias_bloqueio_peps, c.bloqueio);
        EXPECT_EQ(d.valida_palletizacao_expedicao, c.palletizacao);
        EXPECT_EQ(d.valida_producao_expedicao, c.producao);
    }
}

TEST_F(DadosItemLeituraTeste, PalletEOrdemDeVendaDaCaixa) {
    struct Caso {
        double lote;
        bool temLog;
        const char* pallet;
        int operacao;
        const char* ordemVenda;  // the lot's, else its production item's, else its table's
    };
    const Caso casos[] = {
        {901, true, "40", 2, "801"},
        {902, true, "41", 1, "802"},
        {903, false, "", 0, "803"},
        {904, false, "", 0, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.lote);
        ChavesItemLeitura k = chavesBase();
        k.idLoteEntrada = c.lote;
        const DadosItemLeitura d = carrega(k);
        EXPECT_EQ(d.temLogPallet, c.temLog);
        EXPECT_EQ(d.idPallet, c.pallet);
        EXPECT_EQ(d.operacaoPallet, c.operacao);
        EXPECT_EQ(d.ordemVendaCaixa, c.ordemVenda);
    }
}

TEST_F(DadosItemLeituraTeste, LinhaDeCriterioDaCaixa) {
    struct Caso {
        const char* nome;
        double item;
        QDate producao;
        QDate validade;
        const char* lote;
        bool casado;
        std::optional<long long> quota;
    };
    // The quota is the matched row's quantity in thousandths, so 10 becomes 10000. A match against
    // a row with a null quantity yields no quota.
    const Caso casos[] = {
        {"first production range", 5001, {2026, 12, 3}, {}, "", true, 10000},
        {"first range, last day", 5001, {2026, 12, 5}, {}, "", true, 10000},
        {"second range starts at 08:00: its first day counts whole",
         5001,
         {2026, 12, 6},
         {},
         "",
         true,
         4000},
        {"second range, last day", 5001, {2026, 12, 10}, {}, "", true, 4000},
        {"outside every range", 5001, {2026, 12, 11}, {}, "", false, std::nullopt},
        {"no production date", 5001, {}, {}, "", false, std::nullopt},
        {"lot, blanks around it", 5002, {}, {}, " L7 ", true, 6000},
        {"another lot", 5002, {}, {}, "L8", false, std::nullopt},
        {"validity range, no quota", 5002, {}, {2027, 1, 20}, "", true, std::nullopt},
        {"validity after the range", 5002, {}, {2027, 1, 21}, "", false, std::nullopt},
    };
    // Each case changes only the item, the production date, the validity and the lot, on top of
    // the base keys.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ChavesItemLeitura k = chavesBase();
        k.sequencialItemPedido = c.item;
        k.dataProducao = c.producao;
        k.dataValidade = c.validade;
        k.numeroLote = QString::fromUtf8(c.lote);
        const DadosItemLeitura d = carrega(k);
        EXPECT_EQ(d.criterioCasado, c.casado);
        EXPECT_EQ(d.quantidadeCriterioMilesimos, c.quota);
    }
}

// A matching criterion row of quantity 10 takes the box while the item has shipped at
// most 9 and refuses it, naming the production date, from 10 on.
TEST_F(DadosItemLeituraTeste, CotaDoCriterioComAsQuantidadesDoBanco) {
    // Clearing the minimum weight and the item's validity leaves the criterion quota as the only
    // thing that can refuse this box.
    conn_->exec(
        "update quira_ven.item_pedido set peso_minimo_expedicao = null, data_validade = null"
        " where sequencial_item_pedido = 5001");
    // The keys as the station takes them from its reading.
    estacao::Leitura leitura;
    leitura.peso = 20;
    leitura.emEstoque = true;
    // Lot 904 has no pallet log and no sale order anywhere, so those parts do not decide the
    // outcome.
    leitura.idLoteEntrada = 904.0;
    leitura.sequencialProduto = 1.0;
    leitura.sequencialItemPedido = 5001.0;
    leitura.dataProducao = QDate(2026, 12, 3);
    // The keys are built from the reading through chavesDaLeitura, not set by hand, so the quota
    // is checked on what a reading gives.
    const ChavesItemLeitura chaves = estacao::chavesDaLeitura(leitura, 1.0, 1000.0, 1.0);
    // Row 2's quota is 10. A shipped quantity of 9 still takes the box, and 10 reaches the quota
    // and refuses it.
    for (const auto& [expedido, recusa] : {std::pair{9, false}, {10, true}}) {
        SCOPED_TRACE(expedido);
        conn_->exec(
            "update quira_ven.item_pedido set quantidade_expedido = :q"
            " where sequencial_item_pedido = 5001",
            {{"q", expedido}});
        const estacao::ResultadoPasso r = estacao::verificaCriteriosItem(carrega(chaves), leitura);
        EXPECT_EQ(r.recusou(), recusa);
        if (recusa) {
            // The refusal names the production date, formatted day/month/year.
            EXPECT_EQ(r.mensagem().mensagem, "Caixas excedidas na Data de Produção 03/12/2026!");
        }
    }
}

}  // namespace
