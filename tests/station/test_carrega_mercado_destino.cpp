// The destination-market data of a box read in one statement over a small plant: the
// carcass through the box's quarter, the origin's fall-backs, the history's order, the
// disqualifications, and what is missing when the box has no quartering data.
#include <gtest/gtest.h>

#include "database/connection.h"
#include "station/carrega_mercado_destino.h"
#include "support/qt_print.h"
#include "support/test_database.h"

using namespace estacao;

namespace {

// Parses exact decimals for comparison. The optional from leTexto is dereferenced without a check,
// so only valid literal texts may be passed.
DecimalExato dec(const char* texto) { return *DecimalExato::leTexto(QString::fromUtf8(texto)); }

// Company 1 (EU enabled) ships market 20 "CHL" (origins: 10 allowed with Chile
// classification, 11 refused). Box lot 500 is quarter 600 of carcass 900001 (side B,
// age class 0-24, slaughter lot 77 of origin 11, record's final origin 10); its
// chambers were closed 2026-11-02 (chamber 4, 30 h, pH 5.70, listed first although its
// id is higher) and 2026-11-01 (chamber 3, 36.9 h, pH 5.60); a carcass received from
// outside adds pH 5.75 with 48 h of sanitary maturation. Lot 501 has no quarter.
constexpr char kPlanta[] = R"SQL(
insert into quira_fis.empresa (codigo_empresa, razao_social) values (1, 'FRIGORIFICO TESTE');
insert into quira_pec.parametros (codigo_empresa, habilitado_ue) values (1, 1);
insert into quira_pec.destino_abate (id_destino_abate, sigla, descricao, ph, tempo_maturacao,
    quantidade_tempo, classificado_abate, modelo_rastreabilidade, exigencia_cronologia,
    mes_minino_cronologia, mes_maximo_cronologia, minimo_ph, limite_ph, minimo_ph_maturado,
    limite_ph_maturado)
values (10, 'SIF', 'HABILITADO SIF', null, null, null, null, null, null, null, null, null,
        null, null, null),
       (11, 'LST', 'LISTA GERAL', null, null, null, null, null, null, null, null, null, null,
        null, null),
       (20, 'CHL', 'CHILE', 1, 1, 24.5, 1, 'B', 1, 0, 30, 5.40, 5.80, 5.5, 6.00);
insert into quira_pec.destino_abate_procedencia (id_destino_abate, id_destino_procedencia,
    permitir, exige_classificacao_chile, classificacoes_permitidas)
values (20, 10, 1, 1, 'V;A'), (20, 11, 0, 0, null);
insert into quira_pec.idade (id_idade, descricao, meses_inicio, meses_fim) values (1, 'ATE 24', 0, 24);
insert into quira_pec.lote_abate (id_lote_abate, id_destino_abate) values (77, 11);
insert into quira_pec.registro_abate (id_registro_abate, id_lote_abate, id_idade,
    procedencia_final, resultado_classificacao, classificacao_chile_a, classificacao_chile_b)
values (900001, 77, 1, 10, 'EX', 'V', 'A'),
       (900002, null, null, 10, 'NE', null, null);
insert into quira_pcp.lote_entrada (id_lote_entrada, numero_caixa) values (500, '0000500001'),
    (501, '0000500002');
insert into quira_pcp.quarteio (id_quarteio, id_registro_abate, banda, id_lote_entrada)
values (600, 900001, 2, 500);
insert into quira_mat.camara (id_camara, descricao) values (3, 'MATURACAO 3'), (4, 'MATURACAO 4');
insert into quira_pec.historico_abertura_camara (id_historico_abertura_camara, id_camara,
    data_fechamento, data_abertura, maturacao)
values (1, 4, '2026-11-02 06:00', '2026-11-03 12:00', 1),
       (2, 3, '2026-11-01 06:00', '2026-11-02 18:54', 0);
insert into quira_pec.item_historico_abertura_camara (id_item_historico_abertura_camara,
    id_historico_abertura_camara, id_registro_abate, valor_ph)
values (1, 2, 900001, 5.60), (2, 1, 900001, 5.70), (3, 1, 900002, 5.10);
insert into quira_pcp.recepcao_item_rastreado (id_recepcao_item_rastreado, id_registro_abate,
    maturacao_sanitaria, valor_ph)
values (1, 900001, 48, 5.75);
insert into quira_pec.motivo_anomalia (id_motivo_anomalia, descricao)
values (1, 'HEMATOMA'), (2, 'ABSCESSO'), (3, 'CONTUSAO'), (4, 'FRATURA');
insert into quira_pec.destino_abate_motivo (id_destino_abate, id_motivo_anomalia, desclassifica)
values (20, 1, 1), (20, 2, 1), (20, 3, 0);
insert into quira_pec.historico_anomalia (id_historico_anomalia, id_registro_abate, id_motivo_anomalia)
values (1, 900001, 1), (2, 900001, 2), (3, 900001, 3), (4, 900001, 4), (5, 900001, 1),
       (6, 900002, 2);
)SQL";

// Each test gets a fresh TestDatabase with kPlanta run in SetUp, so one test's changes never reach
// another.
class CarregaMercadoDestino : public testing::Test {
protected:
    void SetUp() override {
        conn_ = database_.connect();
        conn_->runScript(kPlanta);
    }

    // The destination defaults to 20, the market planted with requirements. Lot and destination
    // are db::Value, so a null lot can be passed.
    DadosMercadoDestino carrega(db::Value lote, db::Value destino = 20) {
        return carregaMercadoDestino(*conn_, {destino, lote, 1});
    }

    TestDatabase database_;
    // Declared after database_, so the connection is destroyed before the database it came from.
    std::unique_ptr<db::Connection> conn_;
};

TEST_F(CarregaMercadoDestino, CaixaDeQuarteioComTudoQueAsExigenciasLeem) {
    // The round-trip counter shows that all this data comes from one statement, and inTransaction
    // shows that statement leaves no transaction open.
    const std::uint64_t antes = conn_->roundTrips();
    const DadosMercadoDestino d = carrega(500);
    EXPECT_EQ(conn_->roundTrips() - antes, 1u);
    EXPECT_FALSE(conn_->inTransaction());
    EXPECT_TRUE(d.habilitadoUE);

    // Guards the dereferences below. Destination 20 has every requirement flag set to 1.
    ASSERT_TRUE(d.destino);
    EXPECT_EQ(d.destino->sigla, "CHL");
    EXPECT_EQ(d.destino->descricao, "CHILE");
    EXPECT_TRUE(d.destino->ph && d.destino->tempoMaturacao && d.destino->classificadoAbate &&
                d.destino->exigenciaCronologia);
    EXPECT_EQ(d.destino->modeloRastreabilidade, "B");
    // Values compare as exact decimals by value, so the planted 6.00 equals the parsed 6.
    EXPECT_EQ(d.destino->qtdeTempoMaturacao, dec("24.5"));
    EXPECT_EQ(d.destino->mesMaximoCronologia, dec("30"));
    EXPECT_EQ(d.destino->minimoPh, dec("5.4"));
    EXPECT_EQ(d.destino->limitePh, dec("5.8"));
    EXPECT_EQ(d.destino->minimoPhMaturado, dec("5.5"));
    EXPECT_EQ(d.destino->limitePhMaturado, dec("6"));

    // The carcass comes through quarter 600 of lot 500: record 900001 and its slaughter lot 77.
    // Origin 10 comes from the record's procedencia_final, which wins over lot 77's origin 11.
    ASSERT_TRUE(d.carcaca);
    EXPECT_EQ(d.carcaca->idRegistroAbate.toInt(), 900001);
    EXPECT_EQ(d.carcaca->idLoteAbate.toInt(), 77);
    EXPECT_EQ(d.carcaca->idDestinoProcedencia.toInt(), 10);
    // Age class 1 gives the range of 0 to 24 months.
    ASSERT_TRUE(d.carcaca->idade);
    EXPECT_EQ(d.carcaca->idade->minima, dec("0"));
    EXPECT_EQ(d.carcaca->idade->maxima, dec("24"));
    EXPECT_EQ(d.carcaca->classificacaoChileA, "V");
    EXPECT_EQ(d.carcaca->classificacaoChileB, "A");
    // bandaQuarteio is the quarter's side, 2, read from the quarter row.
    EXPECT_EQ(d.carcaca->bandaQuarteio, 2);
    EXPECT_TRUE(d.loteDesclassificado.isEmpty());

    // The origin row is destination 20's entry for origin 10, with its acronym and description
    // taken from destination 10.
    ASSERT_TRUE(d.procedencia);
    EXPECT_EQ(d.procedencia->siglaProcedencia, "SIF");
    EXPECT_EQ(d.procedencia->descricaoProcedencia, "HABILITADO SIF");
    EXPECT_TRUE(d.procedencia->permitir);
    EXPECT_TRUE(d.procedencia->exigeClassificacaoChile);
    EXPECT_EQ(d.procedencia->classificacoesPermitidas, "V;A");

    // Reasons the destination disqualifies for and the carcass has, once each, by name.
    EXPECT_EQ(d.motivosDesclassificacao, QStringList({"ABSCESSO", "HEMATOMA"}));

    // Oldest chamber closing first, whole hours rounded down, the received carcass last.
    ASSERT_EQ(d.historicoPH.size(), 3u);
    // Chamber 3's history closed earliest, so it comes first. Its closing-to-opening span of 36.9
    // hours is cut to 36.
    EXPECT_EQ(d.historicoPH[0].camara, "3 - MATURACAO 3");
    EXPECT_EQ(d.historicoPH[0].horas, dec("36"));
    EXPECT_FALSE(d.historicoPH[0].maturacao);
    EXPECT_EQ(d.historicoPH[0].valorPh, dec("5.6"));
    EXPECT_EQ(d.historicoPH[0].resultadoClassificacao, "EX");
    // Chamber 4 spans exactly 30 hours and is marked as maturation.
    EXPECT_EQ(d.historicoPH[1].camara, "4 - MATURACAO 4");
    EXPECT_EQ(d.historicoPH[1].horas, dec("30"));
    EXPECT_TRUE(d.historicoPH[1].maturacao);
    EXPECT_EQ(d.historicoPH[1].valorPh, dec("5.7"));
    // The received carcass has no chamber, so its hours are the 48 of sanitary maturation and it
    // counts as matured.
    EXPECT_TRUE(d.historicoPH[2].camara.isEmpty());
    EXPECT_EQ(d.historicoPH[2].horas, dec("48"));
    EXPECT_TRUE(d.historicoPH[2].maturacao);
    EXPECT_EQ(d.historicoPH[2].valorPh, dec("5.75"));
}

// The fall-back order the cases trace: the box's own procedencia when set (11), else the record's
// procedencia_final (10), else the slaughter lot's destination (11), else none (0).
TEST_F(CarregaMercadoDestino, ProcedenciaDaCaixaDoRegistroOuDoLoteDeAbate) {
    struct Caso {
        db::Value daCaixa, doRegistro, doLoteAbate;
        int procedencia;  // 0: none
    };
    const Caso casos[] = {
        {11, 10, 11, 11},
        {db::Value(), 10, 11, 10},
        {db::Value(), db::Value(), 11, 11},
        {db::Value(), db::Value(), db::Value(), 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.procedencia);
        // Each case rewrites all three sources, so nothing from a previous case remains.
        conn_->exec(
            "update quira_pcp.lote_entrada set procedencia = :P::numeric "
            "where id_lote_entrada = 500",
            {{"P", c.daCaixa}});
        conn_->exec(
            "update quira_pec.registro_abate set procedencia_final = :P::numeric "
            "where id_registro_abate = 900001",
            {{"P", c.doRegistro}});
        // There is no where clause, so every slaughter lot is updated; here that is only lot 77.
        conn_->exec("update quira_pec.lote_abate set id_destino_abate = :P::numeric",
                    {{"P", c.doLoteAbate}});
        const DadosMercadoDestino d = carrega(500);
        ASSERT_TRUE(d.carcaca);
        EXPECT_EQ(d.carcaca->idDestinoProcedencia.toInt(), c.procedencia);
        // Origin 11 is configured as refused; a carcass without origin finds no row.
        ASSERT_EQ(d.procedencia.has_value(), c.procedencia != 0);
        // Only origin 10 is allowed; origin 11's row has permitir 0.
        if (d.procedencia) {
            EXPECT_EQ(d.procedencia->permitir, c.procedencia == 10);
        }
    }
}

// Rows for destination 99, or tied to another record (900009), leave the lot qualified. A row for
// lot 77 and destination 20 without a record id disqualifies it, and it is reported as acronym and
// description.
TEST_F(CarregaMercadoDestino, LoteDeAbateDesclassificado) {
    conn_->runScript(R"SQL(
insert into quira_pec.lote_abate_desclassificado (id_lote_abate, id_destino_abate, id_registro_abate)
values (77, 99, 0), (77, 20, 900009);
)SQL");
    // Another destination's and another carcass's disqualifications do not count.
    EXPECT_TRUE(carrega(500).loteDesclassificado.isEmpty());
    conn_->runScript(
        "insert into quira_pec.lote_abate_desclassificado (id_lote_abate, id_destino_abate) "
        "values (77, 20)");
    EXPECT_EQ(carrega(500).loteDesclassificado, "CHL - CHILE");
}

// Quarter 601, of record 900002, is added to lot 500 with a higher id and a null side. The load
// follows it instead of quarter 600.
TEST_F(CarregaMercadoDestino, OQuarteioMaisNovoDoLote) {
    conn_->runScript(R"SQL(
insert into quira_pcp.quarteio (id_quarteio, id_registro_abate, banda, id_lote_entrada)
values (601, 900002, null, 500);
)SQL");
    const DadosMercadoDestino d = carrega(500);
    ASSERT_TRUE(d.carcaca);
    EXPECT_EQ(d.carcaca->idRegistroAbate.toInt(), 900002);
    // A null side reads as 0.
    EXPECT_EQ(d.carcaca->bandaQuarteio, 0);
    EXPECT_FALSE(d.carcaca->idade);  // no age class
    EXPECT_TRUE(d.carcaca->idLoteAbate.isNull());
    EXPECT_TRUE(d.loteDesclassificado.isEmpty());
    // Only 900002's own anomaly is listed, and only its single pH from chamber 4's history, with
    // no received-carcass entry.
    EXPECT_EQ(d.motivosDesclassificacao, QStringList({"ABSCESSO"}));
    ASSERT_EQ(d.historicoPH.size(), 1u);
    EXPECT_EQ(d.historicoPH[0].valorPh, dec("5.1"));
    EXPECT_EQ(d.historicoPH[0].resultadoClassificacao, "NE");
}

// When no carcass is found, through a lot without a quarter or a null lot, all carcass data stays
// empty while the destination and the company's EU flag still load. The unknown destination 98
// yields no destination.
TEST_F(CarregaMercadoDestino, SemDadosDeQuarteioOuSemDestino) {
    struct Caso {
        const char* nome;
        db::Value lote, destino;
        bool temDestino;
    };
    const Caso casos[] = {
        {"lote sem quarteio", 501, 20, true},
        {"caixa fora do estoque", db::Value(), 20, true},
        {"destino inexistente", 501, 98, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const DadosMercadoDestino d = carrega(c.lote, c.destino);
        EXPECT_EQ(d.destino.has_value(), c.temDestino);
        EXPECT_TRUE(d.habilitadoUE);
        EXPECT_FALSE(d.carcaca);
        EXPECT_FALSE(d.procedencia);
        EXPECT_TRUE(d.historicoPH.empty());
        EXPECT_TRUE(d.motivosDesclassificacao.isEmpty());
    }
}

// The loaded data through the requirements: the carcass of lot 500 has disqualifying
// anomalies; without them its first chamber (not a maturation one) refuses it.
TEST_F(CarregaMercadoDestino, AsExigenciasSobreOsDadosCarregados) {
    // The first refusal is the first chamber, which is not matured while destination 20 requires
    // maturation time.
    ResultadoPasso r = verificaMercadoDestino(carrega(500), 1);
    EXPECT_EQ(r.mensagem().mensagem.toStdString(),
              "A Carcaça pertence a uma Câmara que NÃO está marcada como Maturada na Digitação "
              "de PH!!\rE o destino informado no Item do Pedido exige o tempo de maturação!");
    // With every chamber matured and the minimum matured pH set to 5.6, the next refusal is the
    // disqualifying anomalies, listed by name.
    conn_->runScript(
        "update quira_pec.historico_abertura_camara set maturacao = 1;"
        "update quira_pec.destino_abate set minimo_ph_maturado = 5.6 where id_destino_abate = 20");
    r = verificaMercadoDestino(carrega(500), 1);
    EXPECT_EQ(r.mensagem().mensagem.toStdString(),
              "Esta carcaça foi desclassificada para o Mercado Destino \"CHL\" !\rMotivos: "
              "ABSCESSO, HEMATOMA");
    conn_->runScript("delete from quira_pec.historico_anomalia");
    // With no anomalies left, nothing refuses and the result is Continua.
    EXPECT_EQ(verificaMercadoDestino(carrega(500), 1).tipo(), ResultadoPasso::Tipo::Continua);
}

}  // namespace

// The demo plant's export item and boxes do what the demo's notes say.
TEST(MercadoDestinoDemo, CaixasDoItemDeExportacao) {
    // This uses the demo template database rather than the small plant; its item 918301 must point
    // to destination 183.
    TestDatabase demo(TestDatabase::Template::Demo);
    auto conn = demo.connect();
    const db::Value destino = conn->scalar(
        "select id_destino_abate from quira_ven.item_pedido where sequencial_item_pedido = 918301");
    ASSERT_EQ(destino.toInt(), 183);
    // Each box number is paired with the expected start of its message, and an empty start means
    // the box is accepted.
    const std::pair<const char*, const char*> casos[] = {
        {"0018301001", ""},
        {"0018301002", "A etiqueta lida não foi gerada pela pesagem de Quarteio!"},
        {"0018301003", "Esta carcaça não está classificada por PH!\rPH Carcaça = 6,2\r"},
        {"0018301004", "Esta carcaça possui uma cronologia(30 - 48)"},
        {"0018301005",
         "Esta carcaça foi desclassificada para o Mercado Destino \"UE\" !\r"
         "Motivos: CONTUSÃO"},
        {"0018301006", "A quantidade de tempo de maturação - 24 hora(s) -"},
        {"0018301007",
         "O Mercado Destino \"UE\" - UNIÃO EUROPEIA da O.V. não permite carcaça "
         "habilitada para \"LST\""},
        {"0018301008", "A carcaça desta etiqueta não possui Cronologia"},
    };
    for (const auto& [caixa, inicio] : casos) {
        SCOPED_TRACE(caixa);
        // Each box's lot is looked up by its number and must exist.
        const db::Value lote = conn->scalar(
            "select id_lote_entrada from quira_pcp.lote_entrada where numero_caixa = :C",
            {{"C", caixa}});
        ASSERT_FALSE(lote.isNull());
        const ResultadoPasso r =
            verificaMercadoDestino(carregaMercadoDestino(*conn, {destino, lote, 1}), 1);
        // recusou must be true exactly when a message start is given; for an accepted box,
        // starts_with on the empty start always holds.
        EXPECT_EQ(r.recusou(), *inicio != '\0');
        EXPECT_TRUE(r.mensagem().mensagem.toStdString().starts_with(inicio))
            << r.mensagem().mensagem.toStdString();
    }
}
