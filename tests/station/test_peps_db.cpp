// The FIFO finding of a box against the stock, and the list of boxes reserved for
// campaigns that the details of a FIFO refusal read (IN-list key 97).
#include <gtest/gtest.h>

#include "database/transaction.h"
#include "planta_estacao.h"
#include "station/campanha_fifo.h"
#include "station/consultas_estacao.h"
#include "station/dados_peps.h"
#include "station/detalhe_etiqueta.h"
#include "station/peps.h"
#include "support/qt_print.h"

// Readable dates in failure messages.
inline void PrintTo(const QDate& d, std::ostream* os) {
    *os << d.toString(Qt::ISODate).toStdString();
}

namespace {

// Product 2 (10205) of the station's plant, validity V = today + 30:
//   LIDA     V,    printed today - 1   the box being read
//   V3       V-3,  printed today - 4   blocked once, released by its newest history row
//   V5       V-5,  printed today - 6   reserved by campaign 7 (validity range V-5, 2 boxes,
//                                      one already registered on an open campaign order)
// and older boxes FIFO never weighs, each on a day of its own so a failure names it.
class PepsBanco : public testing::Test {
protected:
    void SetUp() override {
        database_ = std::make_unique<TestDatabase>(TestDatabase::Template::Schema);
        conn_ = database_->connect();
        PlantaEstacao planta(*conn_);
        hoje_ = conn_->scalar("select current_date").toDate();
        validade_ = hoje_.addDays(30);
        PlantaEstacao::executa(*conn_, R"SQL(
insert into quira_fis.empresa (codigo_empresa, razao_social, cnpj) values (2, 'FILIAL', '1');
insert into quira_mat.almoxarifado (codigo_almoxarifado, descricao, codigo_empresa, terceiros)
values (2, 'FILIAL', 2, 0), (3, 'TERCEIROS', 1, 1);
insert into quira_pcp.parametro_lote (id_parametro_lote, sobra_producao, permiti_expedir_sobra)
values (1, 1, 0);
create temporary table caixa_teste (numero text, produto int, dias_validade int, dias_impressa int, almox int);
insert into caixa_teste values
  ('LIDA', 2, 30, -1, 1), ('V3', 2, 27, -4, 1), ('V5', 2, 25, -6, 1),
  ('VENCIDA', 2, -1, -40, 1), ('EXPEDIDA', 2, 19, -11, 1), ('CANCELADA', 2, 18, -12, 1),
  ('BLOQUEADA', 2, 17, -13, 1), ('REGISTRADA', 2, 16, -14, 1), ('SOBRA', 2, 15, -15, 1),
  ('DEVOLUCAO', 2, 14, -16, 1), ('OUTRA_EMPRESA', 2, 13, -17, 2), ('OUTRO_PRODUTO', 1, 12, -18, 1);
insert into quira_pcp.lote_entrada (numero_caixa, sequencial_produto, data_producao, data_impressa,
                                    data_validade, peso, codigo_almoxarifado)
select numero, produto, current_date + dias_impressa + interval '7 hours',
       current_date + dias_impressa + interval '7 hours',
       current_date + dias_validade + interval '10 hours', 20, almox
  from caixa_teste;
update quira_pcp.lote_entrada set expedido = 1 where numero_caixa = 'EXPEDIDA';
update quira_pcp.lote_entrada set cancelado = 1 where numero_caixa = 'CANCELADA';
update quira_pcp.lote_entrada set id_parametro_lote = 1 where numero_caixa = 'SOBRA';
update quira_pcp.lote_entrada set id_item_lote_devolucao = 1 where numero_caixa = 'DEVOLUCAO';
insert into quira_pcp.hist_bloqueio_lote_entrada (id_lote_entrada, bloqueado)
select id_lote_entrada, b from quira_pcp.lote_entrada, (values (1), (0)) v(b) where numero_caixa = 'V3';
insert into quira_pcp.hist_bloqueio_lote_entrada (id_lote_entrada, bloqueado)
select id_lote_entrada, b from quira_pcp.lote_entrada, (values (0), (1)) v(b) where numero_caixa = 'BLOQUEADA';
insert into quira_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto,
                                   codigo_produto, quantidade, id_campanha_fifo)
values (5010, 1001, 2, 10205, 5, 7), (5011, 1002, 2, 10205, 5, 7);
insert into quira_ven.item_pedido_lote (id_item_pedido_lote, sequencial_item_pedido, numero_caixa)
values (1, 5003, 'REGISTRADA'), (2, 5010, 'JA_NA_CAMPANHA'), (3, 5011, 'PEDIDO_CANCELADO');
insert into quira_ven.campanha_fifo (id_campanha_fifo, codigo_empresa, descricao, data_vigencia_final)
values (7, 1, 'NATAL', current_date), (8, 1, 'ENCERRADA', current_date - 1),
       (9, 1, 'PASCOA', current_date + 90);
insert into quira_ven.item_campanha_fifo (id_item_campanha_fifo, id_campanha_fifo, sequencial_produto,
                                          tipo_campanha, data_inicial, data_final, quantidade)
values (71, 7, 2, 'F', current_date + 25, current_date + 25, 2),
       (81, 8, 2, 'C', null, null, 50),
       (91, 9, 2, 'P', current_date + 60, current_date + 70, 5);
)SQL");
    }

    db::Connection& conn() { return *conn_; }

    // Reading box V5 on item 5002 of order 1000, in the company's own warehouse, FIFO
    // by validity (2) or production date (1).
    estacao::ChavesPeps chaves(int habilitaPeps = 2) const {
        estacao::ChavesPeps c;
        c.habilitaPeps = habilitaPeps;
        c.codigoEmpresa = 1;
        c.sequencialProduto = 2;
        c.sequencialPedido = 1000;
        c.sequencialItemPedido = 5002;
        c.codigoAlmoxarifado = 1;
        c.dataValidade = validade_.addDays(-5);
        c.dataProducao = hoje_.addDays(-6);
        return c;
    }

    // The details' filter of a validity-based refusal of box LIDA.
    estacao::FiltroEtiquetasPeps filtroDetalhes(db::Value campanha = 0) const {
        return {QStringLiteral("10205"), 1, QStringLiteral("V"), 0, validade_, campanha,
                QDate(1899, 1, 1)};
    }

    // The boxes of key 97 the connection sees.
    static QStringList reservadas(db::Connection& c) {
        const db::Result r =
            c.exec("select caracter from quira.clausula_in where chave = 97 order by caracter");
        QStringList caixas;
        for (int i = 0; i < r.rowCount(); ++i) caixas << r.value(i, 0).toString();
        return caixas;
    }

    // Box numbers of the details' list of one date (by validity).
    QStringList detalhes(db::Connection& c, const QDate& data) const {
        db::Query q(estacao::sql::etiquetasPepsDetalhe());
        estacao::vinculaFiltro(q, filtroDetalhes());
        q.bind("DATA", data);
        const db::Result& r = q.open(c);
        QStringList caixas;
        for (int i = 0; i < r.rowCount(); ++i) caixas << r.value(i, "ETIQUETA").toString();
        return caixas;
    }

    // The oldest validity and production date FIFO finds for these keys.
    std::pair<QDate, QDate> menores(estacao::ChavesPeps k) {
        k.habilitaPeps = 2;
        const QDate validade = estacao::carregaDadosPeps(conn(), k).menorDataValidade;
        k.habilitaPeps = 1;
        return {validade, estacao::carregaDadosPeps(conn(), k).menorDataProducao};
    }

    std::unique_ptr<TestDatabase> database_;
    std::unique_ptr<db::Connection> conn_;
    QDate hoje_;
    QDate validade_;
};

TEST_F(PepsBanco, AchadoDaCaixaMaisAntigaEDasCampanhas) {
    // Without a date to compare (FIFO off) only the campaigns are read; one round trip.
    const std::uint64_t antes = conn().roundTrips();
    const estacao::DadosPeps d = estacao::carregaDadosPeps(conn(), chaves(0));
    EXPECT_EQ(conn().roundTrips() - antes, 1u);
    EXPECT_FALSE(d.almoxarifadoTerceiros);
    EXPECT_FALSE(d.menorDataValidade.isValid());
    EXPECT_FALSE(d.menorDataProducao.isValid());
    // V5 is reserved, every box older than V3 is out of FIFO's reach.
    EXPECT_EQ(menores(chaves()), std::make_pair(validade_.addDays(-3), hoje_.addDays(-4)));
    EXPECT_EQ(d.idCampanhaFifoItem, 0);
    EXPECT_EQ(d.idCampanhaFifoProduto, 0);
    // Campaign 8 has ended; 7 holds 2 boxes, one already shipped on its open order (the
    // cancelled order's does not count), and needs V5, the only box of its range.
    ASSERT_EQ(d.campanhas.size(), 2);
    EXPECT_EQ(d.campanhas[0], (estacao::CampanhaFifoVigente{7, "NATAL", 1, true, 1}));
    EXPECT_EQ(d.campanhas[1], (estacao::CampanhaFifoVigente{9, "PASCOA", 5, false, 0}));

    struct Caso {
        const char* nome;
        void (*muda)(estacao::ChavesPeps&, const QDate& hoje);
        QDate menorValidade;
        QDate menorProducao;
        bool terceiros;
    };
    const Caso casos[] = {
        {"boxes of open returns when the desk includes them",
         [](estacao::ChavesPeps& c, const QDate&) { c.incluirDevolucao = true; },
         validade_.addDays(-16), hoje_.addDays(-16), false},
        {"printed on or after the criterion's start",
         [](estacao::ChavesPeps& c, const QDate& h) { c.dataCriterio = h.addDays(-1); },
         validade_.addDays(-3), hoje_.addDays(-1), false},
        {"a third party's warehouse",
         [](estacao::ChavesPeps& c, const QDate&) { c.codigoAlmoxarifado = 3; },
         validade_.addDays(-3), hoje_.addDays(-4), true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        estacao::ChavesPeps k = chaves();
        c.muda(k, hoje_);
        EXPECT_EQ(menores(k), std::make_pair(c.menorValidade, c.menorProducao));
        EXPECT_EQ(estacao::carregaDadosPeps(conn(), k).almoxarifadoTerceiros, c.terceiros);
    }
}

TEST_F(PepsBanco, ItemDeCampanhaSoOlhaAsReservadasDaSuaCampanha) {
    conn().exec(
        "update quira_ven.item_pedido set id_campanha_fifo = 7 where sequencial_item_pedido = "
        "5002");
    const estacao::DadosPeps d = estacao::carregaDadosPeps(conn(), chaves());
    EXPECT_EQ(d.idCampanhaFifoItem, 7);
    EXPECT_EQ(d.idCampanhaFifoProduto, 7);
    // By validity the reserved boxes stay out whatever the item.
    EXPECT_EQ(menores(chaves()), std::make_pair(validade_.addDays(-3), hoje_.addDays(-6)));
    EXPECT_FALSE(estacao::ValidaReservaCampanhaFIFO(d).recusou());
}

TEST_F(PepsBanco, AlertaComTresDiasEBloqueioComCincoSobreOEstoque) {
    const estacao::ParametrosPeps linha{2, 2, 5};
    estacao::ChavesPeps lida = chaves();
    lida.dataValidade = validade_;
    const estacao::CaixaPeps caixa{QStringLiteral("10205"), validade_, hoje_.addDays(-1)};

    // V5 is held by campaign 7: the oldest box FIFO weighs is 3 days older.
    estacao::DecisaoPeps d =
        estacao::VerificaPeps(linha, caixa, estacao::carregaDadosPeps(conn(), lida));
    EXPECT_TRUE(d.peps.avisou());
    EXPECT_FALSE(d.campanha.recusou());
    // Reading V5 itself on this order: no older box, and the campaign keeps it.
    d = estacao::VerificaPeps(linha, {"10205", validade_.addDays(-5), hoje_.addDays(-6)},
                              estacao::carregaDadosPeps(conn(), chaves()));
    EXPECT_FALSE(d.peps.avisou());
    EXPECT_EQ(d.campanha, estacao::recusaReservaCampanhaFifo(7, "NATAL"));

    // Once the campaign has shipped all it reserved, V5 is 5 days older than LIDA.
    conn().exec(
        "update quira_ven.item_campanha_fifo set quantidade = 1 where id_item_campanha_fifo = 71");
    d = estacao::VerificaPeps(linha, caixa, estacao::carregaDadosPeps(conn(), lida));
    EXPECT_TRUE(d.peps.recusou());
    EXPECT_TRUE(d.peps.mensagem().detalhes);
    EXPECT_EQ(d.data_base_msg, validade_);
}

TEST_F(PepsBanco, ReservadasSaoDaConexaoESobrevivemAoRollbackDaLeitura) {
    std::unique_ptr<db::Connection> outra = database_->connect();
    estacao::preparaEtiquetasReservadas(conn(), filtroDetalhes());
    EXPECT_EQ(reservadas(conn()), QStringList{"V5"});
    // Another station's connection neither sees the list nor disturbs it.
    EXPECT_TRUE(reservadas(*outra).isEmpty());
    conn().exec(
        "update quira_ven.item_campanha_fifo set quantidade = 1 where id_item_campanha_fifo = 71");
    estacao::preparaEtiquetasReservadas(*outra, filtroDetalhes());
    EXPECT_TRUE(reservadas(*outra).isEmpty());
    EXPECT_EQ(reservadas(conn()), QStringList{"V5"});
    conn().exec(
        "update quira_ven.item_campanha_fifo set quantidade = 2 where id_item_campanha_fifo = 71");

    // A refused reading rolls its transaction back; the list written before it stays.
    {
        db::Transaction leitura(conn());
        estacao::carregaDadosPeps(conn(), chaves());
        conn().exec("update quira_pcp.lote_entrada set peso = 1 where numero_caixa = 'LIDA'");
    }
    EXPECT_EQ(reservadas(conn()), QStringList{"V5"});
    EXPECT_EQ(detalhes(conn(), validade_.addDays(-3)), QStringList{"V3"});
    EXPECT_TRUE(detalhes(conn(), validade_.addDays(-5)).isEmpty());

    // The details of a campaign's order list only that campaign's boxes.
    estacao::preparaEtiquetasReservadas(conn(), filtroDetalhes(7));
    db::Query q(estacao::sql::etiquetasPepsDetalhe());
    estacao::vinculaFiltro(q, filtroDetalhes(7));
    q.bind("DATA", validade_.addDays(-5));
    ASSERT_EQ(q.open(conn()).rowCount(), 1);
    EXPECT_EQ(q.result().value(0, "ETIQUETA").toString(), "V5");
}

}  // namespace

namespace {

// The demo plant's FIFO labels on order 70004 of manifest 5013 do what its notes say.
TEST(PepsDemo, EtiquetasDoPedido70004) {
    TestDatabase database(TestDatabase::Template::Demo);
    std::unique_ptr<db::Connection> conn = database.connect();
    const db::Result linha = conn->exec(
        "select habilita_peps, dias_alerta_peps, dias_bloqueio_peps from quira_ven.linha"
        " where sequencial_linha = 182");
    const estacao::ParametrosPeps parametros{static_cast<int>(linha.value(0, 0).toInt()),
                                             linha.value(0, 1).toDouble(),
                                             linha.value(0, 2).toDouble()};
    struct Caso {
        const char* caixa;
        int item;
        estacao::ResultadoPasso::Tipo peps;
        bool campanhaRecusa;
    };
    using Tipo = estacao::ResultadoPasso::Tipo;
    const Caso casos[] = {
        {"0018200001", 900182, Tipo::Aviso, false},
        {"0018200002", 900182, Tipo::Continua, false},
        {"0018200003", 900182, Tipo::Continua, true},
        {"0018300001", 900183, Tipo::Recusa, false},
        {"0018300002", 900183, Tipo::Continua, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caixa);
        const db::Result caixa = conn->exec(
            "select le.sequencial_produto, le.codigo_almoxarifado, le.data_validade,"
            " le.data_impressa, pr.codigo_produto from quira_pcp.lote_entrada le"
            " join quira_ven.produto pr on pr.sequencial_produto = le.sequencial_produto"
            " where le.numero_caixa = :caixa",
            {{"caixa", c.caixa}});
        ASSERT_EQ(caixa.rowCount(), 1);
        estacao::ChavesPeps chaves;
        chaves.habilitaPeps = estacao::datasComparadasPeps(parametros);
        chaves.codigoEmpresa = 1;
        chaves.sequencialProduto = caixa.value(0, 0);
        chaves.codigoAlmoxarifado = caixa.value(0, 1);
        chaves.sequencialPedido = 70004;
        chaves.sequencialItemPedido = c.item;
        chaves.dataValidade = caixa.value(0, 2).toDate();
        chaves.dataProducao = caixa.value(0, 3).toDate();
        const estacao::DecisaoPeps d = estacao::VerificaPeps(
            parametros, {caixa.value(0, 4).toString(), chaves.dataValidade, chaves.dataProducao},
            estacao::carregaDadosPeps(*conn, chaves));
        EXPECT_EQ(d.peps.tipo(), c.peps);
        EXPECT_EQ(d.campanha.recusou(), c.campanhaRecusa);
    }
}

}  // namespace

namespace {

// The "Detalhes" button of a FIFO message: the station's filter prepares the connection's
// reserved boxes and takes the item's campaign only where the FIFO check does.
TEST(PepsDetalhes, FiltroDaEstacaoPreparaAsReservadas) {
    TestDatabase database(TestDatabase::Template::Schema);
    db::Session session(database.connect());
    db::Connection& conn = session.main();
    PlantaEstacao planta(conn);
    planta.funcionario(1);
    planta.caixa("0000200001", 2, 21.10);
    planta.caixa("0000200002", 2, 21.30);
    PlantaEstacao::executa(conn, R"SQL(
update quira_ven.item_pedido set id_campanha_fifo = 7 where sequencial_item_pedido = 5002;
insert into quira_ven.campanha_fifo (id_campanha_fifo, codigo_empresa, descricao, data_vigencia_final)
values (7, 1, 'NATAL', current_date), (9, 1, 'PASCOA', current_date);
insert into quira_ven.item_campanha_fifo (id_item_campanha_fifo, id_campanha_fifo, sequencial_produto,
                                          tipo_campanha, quantidade)
values (71, 7, 2, 'C', 1), (91, 9, 2, 'C', 2);
)SQL");
    OperadorRoteirizado operador;
    estacao::EstacaoExpedicao e(session, PlantaEstacao::contexto(), operador);
    e.FormCreate();
    e.FormShow();
    for (int i = 0; i < e.Q_Pedidos.result().rowCount(); ++i)
        if (e.Q_Pedidos.result().value(i, "SEQUENCIAL_PEDIDO").toInt() == 1000) e.movePedido(i);
    e.codigo_produto_msg = "10205";
    e.data_base_msg = QDate(2027, 1, 15);

    struct Caso {
        int habilitaPeps;
        const char* tipoData;
        int campanha;
        int reservadas;  // both campaigns hold boxes; campaign 7 alone holds one
    };
    for (const Caso& c : {Caso{2, "V", 0, 2}, Caso{1, "P", 7, 1}}) {
        SCOPED_TRACE(c.tipoData);
        conn.exec("update quira_ven.linha set habilita_peps = :h", {{"h", c.habilitaPeps}});
        const estacao::FiltroEtiquetasPeps f = estacao::filtroEtiquetasPeps(e);
        EXPECT_EQ(f.tipoData, c.tipoData);
        EXPECT_EQ(f.idCampanhaFifo.toInt(), c.campanha);
        EXPECT_EQ(conn.scalar("select count(*) from quira.clausula_in where chave = 97").toInt(),
                  c.reservadas);
    }
}

}  // namespace
