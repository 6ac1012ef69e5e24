// The facts of a box that its checks read, gathered by one statement, against the
// database; and the end of a manifest's stoppage, which stays when the reading that
// ended it is refused.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "database/transaction.h"
#include "planta_estacao.h"
#include "station/dados_caixa.h"
#include "station/paralisacao.h"
#include "station/verificacoes_caixa.h"
#include "support/qt_print.h"

using namespace estacao;

namespace {

// Fixture that gives each test a fresh database built from the schema template, one connection to
// it, and a plant helper that seeds rows through that connection. SetUp fills them in that order
// because the connection needs the database and the plant needs the connection.
class DadosCaixaTeste : public testing::Test {
protected:
    void SetUp() override {
        // A new database per test keeps rows inserted or updated by one test from reaching
        // another. Every test starts from the same seeded box and then edits rows with plain SQL.
        database_ = std::make_unique<TestDatabase>(TestDatabase::Template::Schema);
        conn_ = database_->connect();
        // The plant is built over the connection that conn_ owns, so it has to be created after
        // conn_ and must not outlive it.
        planta_ = std::make_unique<PlantaEstacao>(*conn_);
        // Box 0000100001 of 10101 in stock (warehouse 1, validity 15/01/2027).
        planta_->caixa("0000100001", 1, 20.35);
    }

    // Dereferences conn_, so it is only usable once SetUp has run.
    db::Connection& conn() { return *conn_; }
    void executa(const char* sql) { PlantaEstacao::executa(conn(), sql); }

    // The box's facts for order 1000 of company 1.
    DadosCaixa dados(const QString& caixa = QStringLiteral("0000100001"),
                     std::int64_t pedido = 1000) {
        // Every read in these tests goes through this one call with company 1 fixed. Only the box
        // and the order vary, and the defaults name the box seeded in SetUp on order 1000.
        return carregaDadosCaixa(conn(), ChavesCaixa{caixa, 1, pedido});
    }

    // Declared in dependency order. Destruction runs in reverse, so the plant goes first, then the
    // connection, then the database.
    std::unique_ptr<TestDatabase> database_;
    std::unique_ptr<db::Connection> conn_;
    std::unique_ptr<PlantaEstacao> planta_;
};

// A plain box in stock loads in one statement with its lot, product, warehouse and order facts. A
// box number with no lot still finds the order.
TEST_F(DadosCaixaTeste, CaixaComumEmEstoque) {
    // The round-trip counter is read before and after the load. A difference of 1 pins the loader
    // to a single statement, so every field checked below must come from that one query.
    const std::uint64_t antes = conn().roundTrips();
    const DadosCaixa d = dados();
    EXPECT_EQ(conn().roundTrips() - antes, 1u);
    EXPECT_TRUE(d.emEstoque);
    // The lot's columns come in the same row, as Q_LoteEntrada gives them.
    EXPECT_EQ(d.linha.first("NUMERO_CAIXA").toString(), "0000100001");
    // Columns the struct does not name are still reachable through the raw row, looked up by their
    // upper-case column name.
    EXPECT_EQ(d.linha.first("DATA_IMPRESSA").toDate(), QDate(2026, 12, 1));
    EXPECT_EQ(d.codigoProduto, "10101");
    EXPECT_EQ(d.descricaoProduto, "PICANHA");
    EXPECT_EQ(d.origemEtiqueta, "X");
    EXPECT_EQ(d.validadeCaixa, QDate(2027, 1, 15));
    EXPECT_EQ(d.codigoAlmoxarifadoLote, 1);
    EXPECT_EQ(d.descricaoAlmoxarifadoLote, "CAMARA 1");
    ASSERT_TRUE(d.almoxarifado);
    EXPECT_EQ(d.almoxarifado->codigo, 1);
    EXPECT_EQ(d.almoxarifado->codigoEmpresa, 1);
    EXPECT_FALSE(d.almoxarifado->terceiro);
    EXPECT_TRUE(d.pedidoEncontrado);
    EXPECT_EQ(d.sequencialPedido, "1000");
    // fechado passes through the order's column as an int. It reads 1 here and 0 after the next
    // test updates the order.
    EXPECT_EQ(d.fechado, 1);
    EXPECT_EQ(d.clientePedido, "7001 - CLIENTE A");
    EXPECT_FALSE(d.pedidoDeDevolucao);
    // With no rows behind them, the numeric facts read 0 and the optional ones read empty; later
    // tests seed rows to fill each of them.
    EXPECT_EQ(d.idGancheira, 0);
    EXPECT_FALSE(d.analise);
    EXPECT_FALSE(d.registroExpedida);
    EXPECT_FALSE(d.expedidaNestePedido);
    EXPECT_FALSE(d.clienteRestricaoSif);
    EXPECT_FALSE(d.bloqueado);
    EXPECT_FALSE(d.naPrateleira);
    // proecessosAbertos keeps that spelling in the struct. It is 0 because no return process has
    // been seeded yet.
    EXPECT_EQ(d.proecessosAbertos, 0);
    EXPECT_EQ(d.contemCaixasLidasPedido, 0);

    // For an unknown box number, the box-side facts come back empty while the order-side ones are
    // still filled. The order lookup therefore does not depend on the box being found.
    const DadosCaixa fora = dados(QStringLiteral("0000999999"));
    EXPECT_FALSE(fora.emEstoque);
    EXPECT_FALSE(fora.almoxarifado);
    EXPECT_TRUE(fora.pedidoEncontrado);
}

// Sets fechado to 0 on order 1000 and builds a chain: sale note 300 of order 1000, return 31 over
// it, and entry note 41 named by that return. Receptions 51 to 53 tie boxes to entry notes by note
// number, series and supplier entity.
TEST_F(DadosCaixaTeste, PedidoFechadoEDevolucaoDaNotaDeSaida) {
    executa(R"SQL(
update quira_ven.pedido set fechado = 0 where sequencial_pedido = 1000;
insert into quira_fis.nota_saida (sequencial_nota_saida, sequencial_pedido, numero_nota, serie)
values (300, 1000, 4501, '1');
insert into quira_fis.nota_devolucao (id_nota_devolucao, sequencial_nota_saida) values (31, 300);
insert into quira_mat.nota_entrada (sequencial_nota_entrada, numero_nota, serie, id_entidade)
values (41, 880, '2', 7001), (42, 881, '2', 7001);
insert into quira_fis.entrada_nota_devolucao (id_nota_devolucao, sequencial_nota_entrada) values (31, 41);
insert into quira_ven.recepcao_produto (id_recepcao_produto, numero_nota, serie, id_entidade)
values (51, 880, '2', 7001), (52, 881, '2', 7001), (53, 880, '2', 7002);
insert into quira_ven.item_recepcao_produto (id_item_recepcao_produto, id_recepcao_produto, numero_caixa)
values (61, 51, '0000100001'), (62, 52, '0000100002'), (63, 53, '0000100003');
)SQL");
    const DadosCaixa d = dados();
    EXPECT_EQ(d.fechado, 0);
    // pedidoDeDevolucao only needs the order to have a return over one of its sale notes, so every
    // box read on order 1000 gets it.
    EXPECT_TRUE(d.pedidoDeDevolucao);
    // Box 1 was received on reception 51 (note 880, series 2, supplier 7001). That matches entry
    // note 41, which return 31 names.
    EXPECT_TRUE(d.caixaNaRecepcaoDevolvida);
    // Received on an entry note the return does not name, or from another supplier.
    for (const char* outra : {"0000100002", "0000100003"}) {
        SCOPED_TRACE(outra);
        // Box 2 came in on note 881, which is entry 42 and not linked to the return. Box 3 is on
        // note 880 but from supplier 7002, so number and series alone do not make a match.
        const DadosCaixa o = dados(QString::fromLatin1(outra));
        EXPECT_TRUE(o.pedidoDeDevolucao);
        EXPECT_FALSE(o.caixaNaRecepcaoDevolvida);
    }
    // Order 1001 has no sale note with a return, so the flag is worked out per order and not per
    // box.
    EXPECT_FALSE(dados(QStringLiteral("0000100001"), 1001).pedidoDeDevolucao);
}

TEST_F(DadosCaixaTeste, GancheiraEAnaliseLaboratorialDoDestinoDoPedido) {
    // The box's lot gets hook-rack 77 and production table 4501. The order reaches destination 1
    // through container 95, invoice 91 and sale order 81. Analysis types 1 and 2 apply to
    // destination 1 and type 3 to destination 2. Results A, P and N are spread over production
    // orders 4501 and 4502.
    executa(R"SQL(
update quira_pcp.lote_entrada set id_gancheira = 77, id_tabela_pcp = 4501 where numero_caixa = '0000100001';
insert into quira_pcp.tabela_pcp (id_tabela_pcp, origem) values (4501, 'D');
insert into quira_pec.destino_abate (id_destino_abate, descricao) values (1, 'CHINA'), (2, 'CHILE');
insert into quira_ven.ordem_venda (id_ordem_venda, id_destino_abate) values (81, 1);
insert into quira_ven.invoice (id_invoice, id_ordem_venda) values (91, 81);
insert into quira_ven.container (id_container, sequencial_pedido, id_invoice) values (95, 1000, 91);
insert into quira_pcp.analise_tipo (id_analise_tipo, descricao) values (1, 'SALMONELLA'), (2, 'LISTERIA'), (3, 'RESIDUOS');
insert into quira_pcp.analise_tipo_destino (id_analise_tipo, id_destino_abate) values (1, 1), (2, 1), (3, 2);
insert into quira_pcp.analise_laboratorial (id_analise_laboratorial, id_analise_tipo, resultado)
values (1, 1, 'A'), (2, 1, 'P'), (3, 2, 'N'), (4, 3, 'N');
insert into quira_pcp.analise_laboratorial_op (id_analise_laboratorial, id_tabela_pcp)
values (1, 4501), (2, 4501), (3, 4502), (4, 4501);
)SQL");
    DadosCaixa d = dados();
    EXPECT_EQ(d.idGancheira, 77);
    // Of the analyses for China: approved (1) does not count, failed (3) is another
    // production order's; in process (2) remains. Chile's (4) is not this order's.
    ASSERT_TRUE(d.analise);
    // The only candidate left is analysis 2, with result P, of type 1, for destination 1 and on
    // table 4501.
    EXPECT_EQ(d.analise->resultado, "P");
    EXPECT_EQ(d.analise->ordemProducao, "4501");
    EXPECT_EQ(d.analise->tipoAnalise, "SALMONELLA");
    EXPECT_EQ(d.analise->destino, "CHINA");

    // A failed analysis comes before one in process.
    executa(
        "update quira_pcp.analise_laboratorial_op set id_tabela_pcp = 4501 where "
        "id_analise_laboratorial = 3");
    // Moving analysis 3 onto 4501 leaves two candidates, P (id 2) and N (id 3). N wins even though
    // its id is higher, so the pick ranks by result, not by row order.
    d = dados();
    ASSERT_TRUE(d.analise);
    EXPECT_EQ(d.analise->resultado, "N");
    EXPECT_EQ(d.analise->tipoAnalise, "LISTERIA");

    // An order without a container has no destination to check.
    EXPECT_FALSE(dados(QStringLiteral("0000100001"), 1001).analise);
}

// A registration of the box in order 1001 some seconds before the server's clock, its
// lot shipped.
class CaixaExpedida : public DadosCaixaTeste {
protected:
    // Adds an order-lot row on item 5003, stamped with the server's statement_timestamp minus the
    // given seconds, so the age is measured on the database clock. It then marks every lot with
    // that box number as shipped, which takes the box out of stock.
    void registra(int segundos, const char* caixa = "0000100001") {
        conn().exec(
            "insert into quira_ven.item_pedido_lote (id_item_pedido_lote, sequencial_item_pedido,"
            " numero_caixa, data_movimentacao)"
            " values (:id, 5003, :caixa, statement_timestamp()::timestamp - :s::integer * interval "
            "'1 second')",
            {{"id", ++ultimo_}, {"caixa", caixa}, {"s", segundos}});
        conn().exec("update quira_pcp.lote_entrada set expedido = 1 where numero_caixa = :caixa",
                    {{"caixa", caixa}});
    }
    // Last id used. It is pre-incremented, so successive registrations get 701, 702 and so on
    // without clashing.
    int ultimo_ = 700;
};

// The check refuses in both cases. At 5 seconds it refuses silently with no message; at 15 it
// gives the "already shipped" message. Only the start of the message is compared because the text
// ends with the registration time.
TEST_F(CaixaExpedida, MensagemSoDepoisDeDezSegundosPeloRelogioDoServidor) {
    const struct {
        int segundos;
        const char* esperado;
    } casos[] = {{5, ""}, {15, "Este produto já foi expedido no Pedido: 1001, Romaneio: 100 em: "}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.segundos);
        // Clearing every order-lot row first leaves only this case's registration, so the 5-second
        // row cannot still be there in the 15-second case.
        conn().exec("delete from quira_ven.item_pedido_lote");
        registra(c.segundos);
        const DadosCaixa d = dados();
        EXPECT_FALSE(d.emEstoque);
        ASSERT_TRUE(d.registroExpedida);
        Leitura l;
        const ResultadoPasso r = verificaCaixaExpedida(d, l);
        EXPECT_TRUE(r.recusou());
        EXPECT_TRUE(l.vErro);
        const QString esperado = QString::fromUtf8(c.esperado);
        EXPECT_EQ(r.mensagem().mensagem.left(esperado.size()), esperado);
        // The refusal is silent exactly when the expected text is empty, which here is only the
        // 5-second case.
        EXPECT_EQ(r.silenciosa(), c.esperado[0] == 0);
    }
}

TEST_F(CaixaExpedida, SoConsideraCaixaQueNaoEstaMaisNoEstoque) {
    registra(60);
    // A registration a minute old on order 1001, with the lot shipped, is found.
    EXPECT_TRUE(dados().registroExpedida);
    // Shipped from another company's order: not this desk's.
    conn().exec(
        "insert into quira_fis.empresa (codigo_empresa, razao_social, cnpj)"
        " values (2, 'FILIAL', '12.345.678/0002-76')");
    // Moving order 1001 to company 2 hides its registration, because the read is keyed on company
    // 1.
    conn().exec("update quira_ven.pedido set codigo_empresa = 2 where sequencial_pedido = 1001");
    EXPECT_FALSE(dados().registroExpedida);
    conn().exec("update quira_ven.pedido set codigo_empresa = 1 where sequencial_pedido = 1001");
    // A lot of the box back in stock.
    planta_->caixa("0000100001", 1, 20.35);
    EXPECT_FALSE(dados().registroExpedida);
    // Kept only for the warehouse-shipment file: in stock unless the order is a storage
    // remittance.
    conn().exec(
        "update quira_pcp.lote_entrada set remessa_armazenagem = 1 where numero_caixa = "
        "'0000100001'"
        " and expedido = 0");
    EXPECT_FALSE(dados().registroExpedida);
    executa(R"SQL(
insert into quira_ven.categoria_pedido (sequencial_categoria_pedido, remessa_armazenagem) values (9, 1);
update quira_ven.pedido set sequencial_categoria_pedido = 9 where sequencial_pedido = 1000;
)SQL");
    // Once order 1000 is in category 9, a remittance category, the remittance lot no longer counts
    // as stock. The registration shows again, and the order's remessaArmazenagem reads 1.
    const DadosCaixa d = dados();
    ASSERT_TRUE(d.registroExpedida);
    EXPECT_EQ(d.remessaArmazenagem, 1);
}

TEST_F(CaixaExpedida, ConsumidaPorRequisicaoENestePedido) {
    registra(60);
    // Attaches requisition 5 to the registered row; the update has no filter, but only that one
    // row exists. It also adds an imported row for box 2 on item 5001.
    executa(R"SQL(
insert into quira_mat.requisicao (id_requisicao, documento, data_requisicao)
values (5, 'REQ-88', timestamp '2026-12-10 14:00');
update quira_ven.item_pedido_lote set id_requisicao = 5;
insert into quira_ven.item_pedido_lote (id_item_pedido_lote, sequencial_item_pedido, numero_caixa, importado)
values (801, 5001, '0000100002', 1);
)SQL");
    const DadosCaixa d = dados();
    ASSERT_TRUE(d.registroExpedida);
    // The requisition text is the document followed by " Data: " and the requisition date
    // formatted day/month/year, with no time.
    EXPECT_EQ(d.registroExpedida->requisicao, "REQ-88 Data: 10/12/2026");
    // Box 1's registration is not counted as shipped in this order. Order 1000 still counts one
    // read box, the imported box 2, whichever box is being read.
    EXPECT_FALSE(d.expedidaNestePedido);
    EXPECT_EQ(d.contemCaixasLidasPedido, 1);
    const DadosCaixa nesta = dados(QStringLiteral("0000100002"));
    EXPECT_TRUE(nesta.expedidaNestePedido);
    // The count is per order: read against order 1001, it is 0.
    EXPECT_EQ(dados(QStringLiteral("0000100002"), 1001).contemCaixasLidasPedido, 0);
}

TEST_F(DadosCaixaTeste, AlmoxarifadoDeTerceiroEDeOutraEmpresa) {
    // Warehouse 3 belongs to company 2. Warehouse 5 belongs to company 1, is marked as a third
    // party's, and is related to entity 6100. Box 1's lot moves to warehouse 5.
    executa(R"SQL(
insert into quira_fis.empresa (codigo_empresa, razao_social, cnpj) values (2, 'FILIAL', '12.345.678/0002-76');
insert into quira_ven.entidade (id_entidade, nome) values (6100, 'X LTDA');
insert into quira_mat.almoxarifado (codigo_almoxarifado, descricao, codigo_empresa, terceiros, id_entidade_relacionada)
values (3, 'CAMARA DA FILIAL', 2, 0, null), (5, 'TERCEIRO X', 1, 1, 6100);
update quira_pcp.lote_entrada set codigo_almoxarifado = 5 where numero_caixa = '0000100001';
)SQL");
    // Box 2 is seeded in warehouse 1 and then moved to company 2's warehouse 3.
    planta_->caixa("0000100002", 1, 20);
    conn().exec(
        "update quira_pcp.lote_entrada set codigo_almoxarifado = 3 where numero_caixa = "
        "'0000100002'");

    const DadosCaixa terceiro = dados();
    ASSERT_TRUE(terceiro.almoxarifado);
    EXPECT_EQ(terceiro.almoxarifado->codigo, 5);
    EXPECT_TRUE(terceiro.almoxarifado->terceiro);
    // The entity is formatted as its id, " - ", then its name.
    EXPECT_EQ(terceiro.almoxarifado->entidade, "6100 - X LTDA");
    EXPECT_EQ(terceiro.retornoBenefTerceiro, 0);

    // The box is not in the desk company's stock, but its warehouse is found.
    const DadosCaixa filial = dados(QStringLiteral("0000100002"));
    EXPECT_FALSE(filial.emEstoque);
    ASSERT_TRUE(filial.almoxarifado);
    EXPECT_EQ(filial.almoxarifado->codigoEmpresa, 2);
    // Without a related entity the text is empty rather than null, so callers can compare it
    // against "" directly.
    EXPECT_EQ(filial.almoxarifado->entidade, "");

    // A return of processing: the customer's own warehouse is the order's.
    executa(R"SQL(
insert into quira_ven.categoria_pedido (sequencial_categoria_pedido, retorno_benef_terceiro) values (8, 1);
update quira_ven.pedido set sequencial_categoria_pedido = 8 where sequencial_pedido = 1000;
update quira_fin.cliente set id_entidade = 6100, razao_social = 'CLIENTE A LTDA' where codigo_cliente = 7001;
)SQL");
    // Category 8 sets retornoBenefTerceiro. The customer's entity is now 6100, the entity
    // warehouse 5 is related to, and the third-party warehouse reads 5. clientePedido picks up the
    // customer's new razao_social.
    const DadosCaixa retorno = dados();
    EXPECT_EQ(retorno.retornoBenefTerceiro, 1);
    EXPECT_EQ(retorno.codigoAlmoxarifadoTerceiro, 5);
    EXPECT_EQ(retorno.clientePedido, "7001 - CLIENTE A LTDA");
}

TEST_F(DadosCaixaTeste, DevolucaoSifESobra) {
    executa(R"SQL(
insert into quira_ven.lote_devolucao (id_lote_devolucao, data_fim_processo)
values (1, null), (2, null), (3, timestamp '2026-11-01');
insert into quira_ven.item_lote_devolucao (id_item_lote_devolucao, id_lote_devolucao) values (11, 1), (12, 2), (13, 3);
update quira_pcp.lote_entrada set id_item_lote_devolucao = 11, liberado = 0, codigo_sif = 1234,
       id_parametro_lote = 1, cancelado = 1
 where numero_caixa = '0000100001';
insert into quira_pcp.parametro_lote (id_parametro_lote, sobra_producao, permiti_expedir_sobra) values (1, 1, 0);
insert into quira_pcp.lote_entrada (numero_caixa, sequencial_produto, codigo_almoxarifado, expedido, liberado, id_item_lote_devolucao)
values ('0000100001', 1, 1, 1, 0, 12), ('0000100001', 1, 1, 1, 0, 13), ('0000100001', 1, 1, 1, 1, 12);
insert into quira_ven.linha_cliente (id_linha_cliente, codigo_cliente, sequencial_linha) values (21, 7001, 1);
insert into quira_ven.restricao_sif_cliente (id_restricao_sif_cliente, id_linha_cliente, codigo_sif)
values (1, 21, 1234), (2, 21, 999);
)SQL");
    DadosCaixa d = dados();
    EXPECT_TRUE(d.loteDeDevolucao);
    EXPECT_EQ(d.liberado, 0);
    // Unreleased lots of the box in open return processes: 11 and 12 (13 is closed, the
    // released one does not count).
    EXPECT_EQ(d.proecessosAbertos, 2);
    EXPECT_EQ(d.sobraProducao, 1);
    EXPECT_EQ(d.permitiExpedirSobra, 0);
    EXPECT_EQ(d.cancelado, 1);
    // The box's SIF 1234 is on customer 7001's restricted list. The customer is formatted as code
    // - name, and the SIF comes back as text.
    ASSERT_TRUE(d.clienteRestricaoSif);
    EXPECT_EQ(*d.clienteRestricaoSif, "7001 - CLIENTE A");
    EXPECT_EQ(d.codigoSifRestrito, "1234");

    // The order's SIF release for the product lifts the restriction.
    conn().exec(
        "insert into quira_ven.liberacao_sif (sequencial_pedido, sequencial_produto) values (1000, "
        "1)");
    // A release row for order 1000 and product 1 lifts the restriction for that order only.
    EXPECT_FALSE(dados().clienteRestricaoSif);
    // Another customer has no restriction.
    EXPECT_TRUE(dados(QStringLiteral("0000100001"), 1001).clienteRestricaoSif);
    conn().exec("update quira_ven.pedido set codigo_cliente = 7002 where sequencial_pedido = 1001");
    // Customer 7002 has no restriction rows on any line.
    EXPECT_FALSE(dados(QStringLiteral("0000100001"), 1001).clienteRestricaoSif);
}

TEST_F(DadosCaixaTeste, BloqueioComESemHistorico) {
    // Every lot is blocked but there are no history rows, so bloqueado is true and no message can
    // be built.
    conn().exec("update quira_pcp.lote_entrada set bloqueado = 1");
    DadosCaixa d = dados();
    EXPECT_TRUE(d.bloqueado);
    EXPECT_FALSE(d.mensagemBloqueio);

    // The cross join with VALUES gives every lot the same three history rows: blocked by sector 4
    // for reason 7, unblocked, then blocked by sector 3 for reason 9, in rising time.
    executa(R"SQL(
insert into quira_pcp.setor_bloqueio (codigo_setor, descricao) values (3, 'QUALIDADE'), (4, 'SIF');
insert into quira_pcp.motivo_bloqueio (codigo_motivo, descricao) values (9, 'TEMPERATURA'), (7, 'ROTULAGEM');
insert into quira_pcp.hist_bloqueio_lote_entrada (id_lote_entrada, bloqueado, data, codigo_setor, codigo_motivo)
select id_lote_entrada, b, d, s, m
  from quira_pcp.lote_entrada,
       (values (1, timestamp '2026-12-01 08:00', 4, 7), (0, timestamp '2026-12-02 08:00', 4, 7),
               (1, timestamp '2026-12-03 08:00', 3, 9)) h (b, d, s, m);
)SQL");
    d = dados();
    // The message takes its sector and reason from the latest history row, not from the first
    // block.
    EXPECT_EQ(d.mensagemBloqueio,
              "Operação não permitida! Esse produto foi bloqueado pelo Setor: 3-QUALIDADE! Pelo "
              "motivo: 9-TEMPERATURA! Verifique!");
    // The pallet message is built from the same history row as the box message, with its own
    // wording.
    EXPECT_EQ(d.mensagemBloqueioPallet,
              "Operação não permitida! O Pallet possui produto bloqueado pelo Setor: "
              "3-QUALIDADE! Pelo motivo: 9-TEMPERATURA! Verifique!");

    // Shipped or cancelled lots are not blocked stock.
    conn().exec("update quira_pcp.lote_entrada set cancelado = 1");
    // Only cancelado is changed here; the block flag and the history stay, yet bloqueado reads
    // false.
    EXPECT_FALSE(dados().bloqueado);
}

TEST_F(DadosCaixaTeste, PrateleiraComCaixaMaisAntiga) {
    planta_->caixa("0000100002", 1, 20);
    planta_->caixa("0000100003", 1, 20);
    planta_->caixa("0000100004", 1, 20);
    // Boxes 3 and 4 get a validity one day earlier. Boxes 1, 2 and 4 go on shelf A/2 of product
    // 10101 at level 1, in positions numbered in box-number order, so box 4 is in position 3.
    executa(R"SQL(
update quira_pcp.lote_entrada set data_validade = date '2027-01-14' where numero_caixa in ('0000100003', '0000100004');
insert into quira_pcp.prateleira (id_prateleira, codigo_empresa, codigo_produto, corredor, numero_prateleira)
values (1, 1, '10101', 'A', 2);
insert into quira_pcp.item_prateleira (id_item_prateleira, id_prateleira, nivel, posicao, id_lote_entrada)
select 10 + row_number() over (order by numero_caixa), 1, 1, row_number() over (order by numero_caixa), id_lote_entrada
  from quira_pcp.lote_entrada where numero_caixa in ('0000100001', '0000100002', '0000100004');
)SQL");
    // 0000100003 is older but not on a shelf; 0000100004 is.
    DadosCaixa d = dados();
    EXPECT_TRUE(d.naPrateleira);
    ASSERT_TRUE(d.prateleiraMaisAntiga);
    EXPECT_EQ(d.prateleiraMaisAntiga->menorDataValidade, QDate(2027, 1, 14));
    EXPECT_EQ(d.prateleiraMaisAntiga->caixa, "0000100004");
    // The location is formatted as corridor/shelf number/level/position.
    EXPECT_EQ(d.prateleiraMaisAntiga->prateleira, "A/2/1/3");

    // Once the older box is shipped, the oldest of the same validity remains.
    conn().exec("update quira_pcp.lote_entrada set expedido = 1 where numero_caixa = '0000100004'");
    d = dados();
    ASSERT_TRUE(d.prateleiraMaisAntiga);
    // With box 4 shipped, the earliest validity on a shelf is the one boxes 1 and 2 share. Box 2
    // is reported rather than box 1, the box being read.
    EXPECT_EQ(d.prateleiraMaisAntiga->menorDataValidade, QDate(2027, 1, 15));
    EXPECT_EQ(d.prateleiraMaisAntiga->caixa, "0000100002");

    // Box 3 was never put on a shelf.
    EXPECT_FALSE(dados(QStringLiteral("0000100003")).naPrateleira);
}

TEST_F(DadosCaixaTeste, ParalisacaoEncerradaPeloRelogioDoServidorSobreviveARecusa) {
    // Manifest 100 has one open stoppage and one already closed. Manifest 101 has an open stoppage
    // that must stay open.
    executa(R"SQL(
insert into quira_pcp.paralisacao (id_paralisacao, sequencial_romaneio, data_inicial, data_final)
values (1, 100, timestamp '2026-12-15 07:00', null),
       (2, 100, timestamp '2026-12-14 07:00', timestamp '2026-12-14 07:30'),
       (3, 101, timestamp '2026-12-15 07:00', null);
)SQL");
    // Server times taken before and after bound the end stamp. This shows the stamp comes from the
    // database clock.
    const QDateTime antes = conn().scalar("select statement_timestamp()::timestamp").toDateTime();
    // The return value is the number of stoppages ended: the single open one on manifest 100.
    EXPECT_EQ(encerraParalisacao(conn(), 100), 1);
    {
        // The reading goes on, is refused and rolls back what it did.
        db::Transaction leitura(conn());
        conn().exec("update quira_pcp.lote_entrada set expedido = 1");
        EXPECT_THROW(encerraParalisacao(conn(), 100), std::logic_error);
    }
    const QDateTime depois = conn().scalar("select statement_timestamp()::timestamp").toDateTime();

    // A second connection sees only committed rows. It therefore shows the first end was committed
    // while the lot update was rolled back.
    auto outra = database_->connect();
    const db::Result r =
        outra->exec("select id_paralisacao, data_final from quira_pcp.paralisacao order by 1");
    const QDateTime fim = r.value(0, "DATA_FINAL").toDateTime();
    EXPECT_GE(fim, antes);
    EXPECT_LE(fim, depois);
    // The stoppage that was already closed keeps its own end time.
    EXPECT_EQ(r.value(1, "DATA_FINAL").toDateTime(), QDateTime(QDate(2026, 12, 14), QTime(7, 30)));
    // Manifest 101's stoppage is untouched, so the end is keyed on the manifest.
    EXPECT_TRUE(r.value(2, "DATA_FINAL").isNull());
    EXPECT_EQ(
        outra->scalar("select count(*) from quira_pcp.lote_entrada where expedido = 1").toInt(), 0);
    // Nothing left open: a second reading ends nothing.
    EXPECT_EQ(encerraParalisacao(conn(), 100), 0);
}

// The stoppage's end may travel with the box's facts: one round trip, and the end is
// committed with the batch.
TEST_F(DadosCaixaTeste, ParalisacaoEFatosDaCaixaNumaSoIda) {
    conn().exec(
        "insert into quira_pcp.paralisacao (id_paralisacao, sequencial_romaneio, data_inicial)"
        " values (1, 100, timestamp '2026-12-15 07:00')");
    const std::uint64_t antes = conn().roundTrips();
    // Both commands go out in one batch, and the results come back in the same order: first the
    // end's affected rows, then the row that dadosCaixaDaLinha turns into DadosCaixa.
    const std::vector<db::Result> r = conn().execBatch(
        {comandoEncerraParalisacao(100), comandoDadosCaixa(ChavesCaixa{"0000100001", 1, 1000})});
    EXPECT_EQ(conn().roundTrips() - antes, 1u);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].affectedRows(), 1);
    EXPECT_TRUE(dadosCaixaDaLinha(r[1]).emEstoque);
    // No transaction is left open after the batch, and a second connection sees the end time, so
    // the batch committed.
    EXPECT_FALSE(conn().inTransaction());
    auto outra = database_->connect();
    EXPECT_FALSE(
        outra->scalar("select data_final from quira_pcp.paralisacao where id_paralisacao = 1")
            .isNull());
}

// The demo plant's boxes of manifest 5012 (order 70001): each shows the outcome the
// README's tour promises, through the loader and the checks in the reading's order.
TEST(DadosCaixaDemo, CaixasDoRoteiro) {
    // The demo template seeds boxes whose facts each trigger a known outcome on order 70001.
    TestDatabase database(TestDatabase::Template::Demo);
    auto conn = database.connect();
    // Station settings passed to the checks that take them: company 1, warehouse 2 in
    // almoxarifadoDevolucao, and devolucao set to 1.
    EstacaoCaixa e;
    e.empresa = 1;
    e.almoxarifadoDevolucao = 2;
    e.devolucao = 1;
    using Passo = std::function<ResultadoPasso(const DadosCaixa&, Leitura&)>;
    // The first result that is not Continua ends the reading. A box that would fail two checks
    // therefore reports only the earlier one, and reordering this list changes which message each
    // case sees.
    const std::vector<Passo> emOrdem = {
        [](auto& d, auto& l) { return verificaRecepcaoDevolvida(d, l); },
        [](auto& d, auto& l) { return verificaPedidoFechado(d, l); },
        [&](auto& d, auto& l) { return EtiquetaEmGancheira(d, e, l); },
        [](auto& d, auto& l) { return VerificaAnaliseLaboratorial(d, l); },
        [](auto& d, auto& l) { return verificaCaixaExpedida(d, l); },
        [](auto& d, auto& l) { return verificaCaixaNoPedido(d, l); },
        [](auto& d, auto& l) { return verificaAlmoxarifadoTerceiro(d, l); },
        [](auto& d, auto& l) { return verificaAlmoxarifadoDoTerceiro(d, l); },
        [&](auto& d, auto& l) { return verificaAlmoxarifadoOutraEmpresa(d, e, l); },
        [&](auto& d, auto& l) { return verificaCaixasImportadas(d, e, l); },
        [](auto& d, auto& l) { return ProdutoUtilizaEtiqueta(d, l); },
        [&](auto& d, auto& l) { return verificaRastreabilidadeSemBalanca(d, e, l); },
        [&](auto& d, auto& l) { return verificaLoteEntradaDevolucao(d, e, l); },
        [](auto& d, auto& l) { return VerificaSIF(d, l); },
        [](auto& d, auto& l) { return verificaSobraProducao(d, l); },
        [&](auto& d, auto& l) { return verificaEtiquetaCancelada(d, e, l); },
        [&](auto& d, auto& l) { return verificaAlmoxarifadoDevolucao(d, e, l); },
        [&](auto& d, auto& l) { return verificaLoteEntradaBloqueio(d, e, l); },
        [&](auto& d, auto& l) { return VerificaPrateleira(d, e, l); },
    };
    // The first message of the reading; empty when every check goes on.
    auto primeira = [&](const char* caixa) -> QString {
        const DadosCaixa d =
            carregaDadosCaixa(*conn, ChavesCaixa{QString::fromLatin1(caixa), 1, 70001});
        Leitura l;
        // texto and numeroCaixa both start as the box number.
        l.texto = l.numeroCaixa = QString::fromLatin1(caixa);
        for (const Passo& p : emOrdem) {
            const ResultadoPasso r = p(d, l);
            // Anything other than Continua ends the reading. The prefix tells a refusal from a
            // warning, so one table can expect either.
            if (r.tipo() != ResultadoPasso::Tipo::Continua)
                return (r.recusou() ? QStringLiteral("recusa: ") : QStringLiteral("aviso: ")) +
                       r.mensagem().mensagem;
        }
        // An empty string means every check went on.
        return QString();
    };
    // Each case is loaded and checked on its own, so their order in the table does not matter. The
    // expected text is a message start, except for box 0000100001, which must pass every check.
    const struct {
        const char* caixa;
        const char* inicio;
    } casos[] = {
        {"0000100001", ""},
        {"0000101001",
         "recusa: Operação não permitida! Esse produto foi bloqueado pelo processo de Bloqueio "
         "Produção! Verifique!"},
        {"0000101002",
         "recusa: Operação não permitida! Esse produto foi bloqueado pelo Setor: 3-QUALIDADE! "
         "Pelo motivo: 9-TEMPERATURA FORA DO PADRÃO! Verifique!"},
        {"0000101003", "recusa: Esta etiqueta está cancelada no sistema."},
        {"0000101004", "recusa: Não é possível expedir este produto, ele foi produzido como"},
        {"0000101005", "recusa: Operação não permitida! Esta etiqueta é de origem \"Devolução\""},
        {"0000101006",
         "recusa: \r\rAtenção! Etiqueta pertence ao Almoxarifado de Terceiro 901-ARMAZÉM DE "
         "TERCEIRO - FRIGOSUL Utilize"},
        {"0000101007",
         "recusa: Operação não Permitida! Etiqueta se Encontra no Almoxarifado Devolução: "
         "\"DEVOLUÇÕES\"."},
        {"0000101008",
         "recusa: Não é permitido enviar produtos do SIF 2222 para o cliente 5001 - SUPERMERCADOS "
         "BOM PRECO LTDA!"},
        {"0000101009",
         "recusa: Este produto já foi expedido no Pedido: 70007, Romaneio: 5009 em: "},
        {"0000101018",
         "recusa: Esta Etiqueta foi consumida na Recepção de Produto Documento : REQ-2026-118 "
         "Data: "},
        {"0000101010",
         "recusa: Esta Etiqueta não pode ser expedida porque existe caixa com data de validade "
         "menor.\r\n\r\nVerifique a caixa 0000101011 em A/3/2/2 !"},
        {"0000101012", "aviso: A caixa 0000101011 em A/3/2/2 foi produzida anteriormente."},
        {"0000101015", "recusa: Esta etiqueta pertence a uma gancheira"},
        {"0000101016",
         "recusa: A caixa não pode ser expedida! A OP 9001 está em processo de Análise "
         "Laboratorial [SALMONELLA] para o destino CHINA !"},
        {"0000101017", "recusa: A caixa não pode ser expedida! A OP 9002 não foi liberada"},
        {"0005100001",
         "recusa: A caixa não pode ser expedida! Pertence ao Almoxarifado 3-CÂMARA DA FILIAL da "
         "empresa 2 !"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caixa);
        const QString inicio = QString::fromUtf8(c.inicio);
        const QString mensagem = primeira(c.caixa);
        // An empty expectation requires an empty message. Otherwise only the start is compared,
        // and the full message is printed when it differs.
        if (inicio.isEmpty())
            EXPECT_EQ(mensagem, QString());
        else
            EXPECT_EQ(mensagem.left(inicio.size()), inicio) << mensagem.toStdString();
    }
}

}  // namespace
