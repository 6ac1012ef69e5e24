// The manifest list against the database: which manifests the desk lists for a filter,
// with which order figures and status, and what the desk does around the list
// (re-opening, sorting, start-up settings, the scale precondition, the report's
// selection).
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <vector>

#include "app/interaction.h"
#include "desk/consultas_mesa.h"
#include "desk/mesa_expedicao.h"
#include "planta_teste.h"
#include "support/scripted_interaction.h"

namespace {

using desk::FalhaFiltro;

// The filter period used throughout is 1 to 15 March 2024, and kDentro (10 March, 10:00) falls
// inside it. The boundary cases below test each end of this period.
const QDate kInicio(2024, 3, 1);
const QDate kFim(2024, 3, 15);
const QDateTime kDentro(QDate(2024, 3, 10), QTime(10, 0));

// Builds a fresh schema-only database for each test. PlantaTeste inserts the rows each test needs.
// Every MesaExpedicao the tests create gets the same environment: a fixed terminal name, a fixed
// today and a temporary working directory.
class ListaRomaneios : public testing::Test {
protected:
    // Each test on a database of its own.
    void SetUp() override {
        // The Schema template holds the companies that StartUp expects to see listed: 01, 02 and
        // 12.
        database_ = std::make_unique<TestDatabase>(TestDatabase::Template::Schema);
        connection_ = database_->connect();
        // conn_ is a non-owning alias of connection_. It is valid only while connection_ lives, so
        // connection_ must be set first.
        conn_ = connection_.get();
        // PlantaTeste keeps a reference to the connection, so it is built after the connection
        // exists.
        planta_ = std::make_unique<PlantaTeste>(*conn_);
    }

    // The desk reads its environment only through these callbacks and fields, which makes the
    // tests deterministic. The station name is matched against the scale-parameter rows. Today is
    // used for the default dates. The working directory is where PORT.INI is looked for.
    desk::AmbienteMesa ambiente() {
        desk::AmbienteMesa a;
        a.nomeTerminal = [] { return QStringLiteral("DOCA-TESTE"); };
        // Today is pinned to kFim, so the start-up default dates are known: 15 March minus 15 days
        // is 29 February 2024.
        a.hoje = [] { return kFim; };
        a.diretorioTrabalho = dir_.path();
        return a;
    }

    // Builds a valid filter: a company, the test period and all three status boxes checked.
    // Callers clear boxes or dates to build the failing and narrowing cases.
    static desk::FiltroRomaneios filtro(double empresa = 1) {
        desk::FiltroRomaneios f;
        f.codigoEmpresa = empresa;
        f.dataInicial = kInicio;
        f.dataFinal = kFim;
        f.pendente = f.processo = f.concluido = true;
        return f;
    }

    // The list's row of a manifest, -1 when not listed.
    static int linhaDe(const desk::MesaExpedicao& mesa, double sequencial) {
        // A linear scan over the open list. It compares doubles exactly, which works because
        // sequence numbers are whole values.
        for (int i = 0; i < mesa.quantidadeRomaneios(); ++i)
            if (mesa.campo(i, "SEQUENCIAL_ROMANEIO").toDouble() == sequencial) return i;
        return -1;
    }

    std::unique_ptr<TestDatabase> database_;
    std::unique_ptr<db::Connection> connection_;
    db::Connection* conn_ = nullptr;
    std::unique_ptr<PlantaTeste> planta_;
    QTemporaryDir dir_;
    // Records every message the desk shows, so tests can assert on the count, icon and text. This
    // instance is shared by every MesaExpedicao built in a test unless a test makes its own.
    ScriptedInteraction interaction_;
};

// One order item: the value handed to PlantaTeste::item as expedido, and its number of boxes.
struct Item {
    int expedido;
    int caixas;
};
// One order to insert. situacao is the order's status code; the case names show F as invoiced, C
// as cancelled and E as awaiting approval. sintegra and expedido are passed straight to
// PlantaTeste::pedido.
struct Pedido {
    const char* situacao;
    std::vector<Item> itens;
    const char* sintegra = nullptr;
    int expedido = 0;
};

// One row of the status table. Aggregate initialisation fills the fields in declaration order.
// Cases expected not to be listed stop after listado, so their expected figures keep their
// defaults.
struct CasoStatus {
    const char* nome;
    std::vector<Pedido> pedidos;
    PlantaTeste::Romaneio romaneio{kDentro};
    // The invoicing mode set on the plant before the case's manifest is built. It matters here
    // only for the sealed cases, where R hides a sealed manifest and P still lists it.
    const char* formaFaturamento = "R";
    // status boxes checked (pendente, processo, concluido)
    bool pendente = true, processo = true, concluido = true;
    // expected: listed, and then its figures and status
    bool listado = true;
    // The expected figures are long long, and the assertions compare them against toInt() results.
    long long pedidosEsperados = 0, expedidosEsperados = 0;
    const char* situacao = nullptr;
};

// Short helpers so the table can say which manifest variant a case uses. lacrado keeps the
// in-period date and sets only the seal.
PlantaTeste::Romaneio em(QDateTime data) { return {data}; }
PlantaTeste::Romaneio lacrado(const char* lacre) {
    PlantaTeste::Romaneio r{kDentro};
    r.lacre = lacre;
    return r;
}

TEST_F(ListaRomaneios, StatusModel) {
    // completo has one item with expedido 1 and 2 boxes. semCaixas has one item with expedido 0
    // and no boxes. comCaixas has boxes on both items, but one item has expedido 0, so the order
    // is not complete. In "one of two orders complete", completo plus semCaixas gives 2 orders, 1
    // shipped, status PROCESSO.
    const Pedido completo{"A", {{1, 2}}};
    const Pedido semCaixas{"A", {{0, 0}}};
    const Pedido comCaixas{"A", {{0, 3}, {1, 1}}};

    // The cases share one database, so earlier manifests stay in the list. Each case finds its own
    // manifest by sequence number rather than by row. Company 1 and in-period dates are the
    // defaults, so only the field under test varies.
    std::vector<CasoStatus> casos = {
        {"one of two orders complete",
         {completo, semCaixas},
         em(kDentro),
         "R",
         true,
         true,
         true,
         true,
         2,
         1,
         "PROCESSO"},
        {"boxes registered, no order complete",
         {comCaixas, semCaixas},
         em(kDentro),
         "R",
         true,
         true,
         true,
         true,
         2,
         0,
         "PROCESSO"},
        {"no boxes",
         {semCaixas, semCaixas},
         em(kDentro),
         "R",
         true,
         true,
         true,
         true,
         2,
         0,
         "PENDENTE"},
        {"every order complete",
         {completo, completo},
         em(kDentro),
         "R",
         true,
         true,
         true,
         true,
         2,
         2,
         "CONCLUIDO"},
        {"no orders at all", {}, em(kDentro), "R", true, true, true, true, 0, 0, "CONCLUIDO"},
        {"every order invoiced",
         {{"F", {{0, 0}}, nullptr, 1}},
         em(kDentro),
         "R",
         true,
         true,
         true,
         true,
         1,
         0,
         "CONCLUIDO"},
        {"cancelled order not counted",
         {completo, {"C", {{0, 0}}}},
         em(kDentro),
         "R",
         true,
         true,
         true,
         true,
         1,
         1,
         "CONCLUIDO"},
        {"only Concluido checked: in process left out",
         {completo, semCaixas},
         em(kDentro),
         "R",
         false,
         false,
         true,
         false},
        {"only Concluido checked: concluded listed",
         {completo},
         em(kDentro),
         "R",
         false,
         false,
         true,
         true,
         1,
         1,
         "CONCLUIDO"},
        {"only Pendente checked: pending listed",
         {semCaixas},
         em(kDentro),
         "R",
         true,
         false,
         false,
         true,
         1,
         0,
         "PENDENTE"},
        {"sealed, invoicing by manifest",
         {semCaixas},
         lacrado("L-123"),
         "R",
         true,
         true,
         true,
         false},
        {"sealed, invoicing by order",
         {semCaixas},
         lacrado("L-123"),
         "P",
         true,
         true,
         true,
         true,
         1,
         0,
         "PENDENTE"},
        {"empty seal is no seal",
         {semCaixas},
         lacrado(""),
         "R",
         true,
         true,
         true,
         true,
         1,
         0,
         "PENDENTE"},
        {"order awaiting approval",
         {semCaixas, {"E", {{0, 0}}}},
         em(kDentro),
         "R",
         true,
         true,
         true,
         false},
        {"customer not registered",
         {{"A", {{0, 0}}, "N"}},
         em(kDentro),
         "R",
         true,
         true,
         true,
         false},
        {"customer blocked, order cancelled",
         {{"C", {}, "B"}, semCaixas},
         em(kDentro),
         "R",
         true,
         true,
         true,
         false},
        {"end day at 23:59:59",
         {semCaixas},
         em(QDateTime(kFim, QTime(23, 59, 59))),
         "R",
         true,
         true,
         true,
         true,
         1,
         0,
         "PENDENTE"},
        {"start day at midnight",
         {semCaixas},
         em(QDateTime(kInicio, QTime(0, 0))),
         "R",
         true,
         true,
         true,
         true,
         1,
         0,
         "PENDENTE"},
        {"midnight after the end day",
         {semCaixas},
         em(QDateTime(kFim.addDays(1), QTime(0, 0))),
         "R",
         true,
         true,
         true,
         false},
        {"day before the start",
         {semCaixas},
         em(QDateTime(kInicio.addDays(-1), QTime(23, 59))),
         "R",
         true,
         true,
         true,
         false},
    };
    // These manifests need fields other than the date, so they are built by assignment outside the
    // initializer list and appended. The cancelled status, company 2 and local X each keep the
    // manifest out. Local M is still listed.
    PlantaTeste::Romaneio cancelado{kDentro};
    cancelado.situacao = "C";
    casos.push_back({"cancelled manifest", {semCaixas}, cancelado, "R", true, true, true, false});
    PlantaTeste::Romaneio outraEmpresa{kDentro};
    outraEmpresa.empresa = 2;
    casos.push_back({"other company", {semCaixas}, outraEmpresa, "R", true, true, true, false});
    PlantaTeste::Romaneio loja{kDentro};
    loja.local = "M";
    casos.push_back(
        {"shipped at the store", {semCaixas}, loja, "R", true, true, true, true, 1, 0, "PENDENTE"});
    PlantaTeste::Romaneio outroLocal{kDentro};
    outroLocal.local = "X";
    casos.push_back({"not shipped here", {semCaixas}, outroLocal, "R", true, true, true, false});

    for (const CasoStatus& c : casos) {
        SCOPED_TRACE(c.nome);
        // The invoicing mode is set on every case, so a sealed case's R or P never leaks into the
        // next case.
        planta_->formaFaturamento(c.formaFaturamento);
        const double romaneio = planta_->romaneio(c.romaneio);
        for (const Pedido& p : c.pedidos) {
            const double pedido = planta_->pedido(romaneio, p.situacao, p.sintegra, p.expedido);
            for (const Item& i : p.itens) planta_->item(pedido, i.expedido, i.caixas);
        }

        // Each case builds a new desk against the shared database, so the list it opens includes
        // every manifest inserted so far.
        desk::MesaExpedicao mesa(*conn_, interaction_, ambiente());
        desk::FiltroRomaneios f = filtro();
        f.pendente = c.pendente;
        f.processo = c.processo;
        f.concluido = c.concluido;
        // All three filter boxes come from the case. The only-Concluido case shows that an
        // in-process manifest disappears when only Concluido is checked.
        ASSERT_EQ(mesa.atualizaRomaneio(f), FalhaFiltro::Nenhuma);

        const int linha = linhaDe(mesa, romaneio);
        // ASSERT rather than EXPECT: when the listed state is wrong, the field reads that follow
        // would run on row -1 or on a row that should be absent.
        ASSERT_EQ(linha >= 0, c.listado);
        if (!c.listado) continue;
        EXPECT_EQ(mesa.campo(linha, "PEDIDOS").toInt(), c.pedidosEsperados);
        EXPECT_EQ(mesa.campo(linha, "EXPEDIDOS").toInt(), c.expedidosEsperados);
        EXPECT_EQ(mesa.campo(linha, "SITUACAO").toString(), QString::fromLatin1(c.situacao));
    }
    // None of the cases may raise a message, not even the ones that filter a manifest out.
    EXPECT_TRUE(interaction_.shown.empty());
}

// Three orders on one manifest: one fully shipped with 2 boxes; one with a shipped and an
// unshipped item and 1 box; one cancelled with 4 boxes. The counts skip the cancelled order (2
// orders, 1 shipped). CONSULTA_SEFAZ and the box total (2+1+0+4 = 7) include it.
TEST_F(ListaRomaneios, RowsCarryTheNamesAndCountsTheScreensRead) {
    conn_->exec(
        "insert into quira_fin.representante (codigo_representante, nome, nome_fantasia)"
        " values (1, 'PRIMEIRO', 'PRIMO'), (2, 'SEGUNDO', 'SEGUNDÃO')");
    conn_->exec(
        "insert into quira_rh.funcionario (codigo_funcionario, nome) values (7, 'MOTORISTA')");
    conn_->exec("insert into quira_ven.setor_entrega values (3, 'D3', 'DOCA 3')");
    const double romaneio = planta_->romaneio({kDentro});
    conn_->exec(
        "update quira_ven.romaneio set codigo_motorista = 7, id_setor_entrega = 3,"
        " observacoes = repeat('x', 300) where sequencial_romaneio = :r",
        {{"r", romaneio}});
    // This order is created without a representative. The representative's short name comes from
    // the second order, not from the cancelled third order, which carries representative 1.
    const double semRepresentante = planta_->pedido(romaneio);
    planta_->item(semRepresentante, 1, 2);
    const double segundo = planta_->pedido(romaneio);
    planta_->item(segundo, 0, 1);
    planta_->item(segundo, 1, 0);
    const double terceiro = planta_->pedido(romaneio, "C");
    planta_->item(terceiro, 0, 4);
    conn_->exec(
        "update quira_ven.pedido set codigo_representante = :rep where sequencial_pedido = :p",
        {{"rep", 2}, {"p", segundo}});
    conn_->exec(
        "update quira_ven.pedido set codigo_representante = :rep where sequencial_pedido = :p",
        {{"rep", 1}, {"p", terceiro}});

    desk::MesaExpedicao mesa(*conn_, interaction_, ambiente());
    ASSERT_EQ(mesa.atualizaRomaneio(filtro()), FalhaFiltro::Nenhuma);
    const int linha = linhaDe(mesa, romaneio);
    ASSERT_GE(linha, 0);
    EXPECT_EQ(mesa.campo(linha, "FANTASIA_REPRESENTANTE").toString(), QStringLiteral("SEGUNDÃO"));
    EXPECT_EQ(mesa.campo(linha, "PEDIDOS").toInt(), 2);
    EXPECT_EQ(mesa.campo(linha, "EXPEDIDOS").toInt(), 1);
    EXPECT_EQ(mesa.campo(linha, "CONSULTA_SEFAZ").toInt(), 3);  // the cancelled one too
    EXPECT_EQ(mesa.campo(linha, "TEM_ITEM_LOTE").toInt(), 7);   // every order's boxes
    EXPECT_EQ(mesa.campo(linha, "MOTORISTA_NOME").toString(), QStringLiteral("MOTORISTA"));
    EXPECT_EQ(mesa.campo(linha, "CODIGO_SETOR_ENTREGA").toString(), QStringLiteral("D3"));
    EXPECT_EQ(mesa.campo(linha, "DESCRICAO_SETOR_ENTREGA").toString(), QStringLiteral("DOCA 3"));
    // The 300-character notes come back in full as OBSERVACOES and cut to 250 characters as
    // OBSERVACAO.
    EXPECT_EQ(mesa.campo(linha, "OBSERVACAO").toString().size(), 250);
    EXPECT_EQ(mesa.campo(linha, "OBSERVACOES").toString().size(), 300);
}

// Binding a filter sets one parameter per status box. A checked box carries its own status name,
// and an unchecked box carries NADA. The test inspects the bound parameters without running the
// query.
TEST_F(ListaRomaneios, StatusParametersAreNadaForUncheckedBoxes) {
    desk::MesaExpedicao mesa(*conn_, interaction_, ambiente());
    desk::FiltroRomaneios f = filtro();
    f.pendente = f.processo = false;
    desk::vinculaFiltro(mesa.Q_Romaneio, f);
    const db::Params& p = mesa.Q_Romaneio.params();
    EXPECT_EQ(p.find("PENDENTE")->toString(), QStringLiteral("NADA"));
    EXPECT_EQ(p.find("PROCESSO")->toString(), QStringLiteral("NADA"));
    EXPECT_EQ(p.find("CONCLUIDO")->toString(), QStringLiteral("CONCLUIDO"));
}

// Each case first opens a valid list, so listaAberta starts true, and then applies a bad filter.
// Each case has its own ScriptedInteraction, so exactly one error message is expected per case.
// Start-after-end and no-status close the list, while empty dates leave the previous list open.
TEST_F(ListaRomaneios, FilterErrorsAreShownAndCloseTheListWhenTheyMust) {
    struct Caso {
        const char* nome;
        desk::FiltroRomaneios filtro;
        FalhaFiltro falha;
        bool listaAberta;
    };
    desk::FiltroRomaneios invertido = filtro();
    std::swap(invertido.dataInicial, invertido.dataFinal);
    desk::FiltroRomaneios semSituacao = filtro();
    semSituacao.pendente = semSituacao.processo = semSituacao.concluido = false;
    desk::FiltroRomaneios semDatas = filtro();
    semDatas.dataInicial = semDatas.dataFinal = QDate();
    const Caso casos[] = {
        {"start after end", invertido, FalhaFiltro::InicioAposFim, false},
        {"no status box", semSituacao, FalhaFiltro::SemSituacao, false},
        {"no dates", semDatas, FalhaFiltro::DatasVazias, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ScriptedInteraction interaction;
        desk::MesaExpedicao mesa(*conn_, interaction, ambiente());
        ASSERT_EQ(mesa.atualizaRomaneio(filtro()), FalhaFiltro::Nenhuma);
        ASSERT_TRUE(mesa.listaAberta());

        EXPECT_EQ(mesa.atualizaRomaneio(c.filtro), c.falha);
        ASSERT_EQ(interaction.shown.size(), 1u);
        EXPECT_EQ(interaction.shown[0].icon, app::Interaction::Icon::Error);
        EXPECT_EQ(interaction.shown[0].text, desk::mensagemFalha(c.falha));
        EXPECT_EQ(mesa.listaAberta(), c.listaAberta);
    }
}

// Three manifests for company 12 on 2 March, listed newest number first: c, b, a. With b current
// (row 1), adding d gives the rows d, c, b, a, so reopening returns row 2, where b now sits.
TEST_F(ListaRomaneios, ReopeningKeepsTheCurrentManifestOrItsPosition) {
    PlantaTeste::Romaneio r{QDateTime(QDate(2024, 3, 2), QTime(8, 0))};
    r.empresa = 12;
    const double a = planta_->romaneio(r);
    const double b = planta_->romaneio(r);
    const double c = planta_->romaneio(r);
    desk::MesaExpedicao mesa(*conn_, interaction_, ambiente());
    ASSERT_EQ(mesa.atualizaRomaneio(filtro(12)), FalhaFiltro::Nenhuma);
    ASSERT_EQ(mesa.quantidadeRomaneios(), 3);  // c, b, a: newest number first

    // A new manifest above it moves the current one down a row.
    mesa.moveParaLinha(1);
    ASSERT_EQ(mesa.sequencialRomaneioAtual().toDouble(), b);
    const double d = planta_->romaneio(r);
    int linha = mesa.reabreRomaneios();
    EXPECT_EQ(mesa.campo(linha, "SEQUENCIAL_ROMANEIO").toDouble(), b);
    EXPECT_EQ(linha, 2);

    // The current manifest leaves the list: the row that took its place.
    mesa.moveParaLinha(linha);
    conn_->exec("update quira_ven.romaneio set situacao = 'C' where sequencial_romaneio = :s",
                {{"s", b}});
    // With b cancelled, the rows are d, c, a. The remembered row 2 is kept, and a now occupies it.
    linha = mesa.reabreRomaneios();
    EXPECT_EQ(linha, 2);
    EXPECT_EQ(mesa.campo(linha, "SEQUENCIAL_ROMANEIO").toDouble(), a);

    // The last row leaves: the new last row.
    mesa.moveParaLinha(linha);
    conn_->exec("update quira_ven.romaneio set situacao = 'C' where sequencial_romaneio = :s",
                {{"s", a}});
    // With a cancelled, only d and c are left. Row 2 no longer exists, so the last row, row 1 (c),
    // is returned.
    linha = mesa.reabreRomaneios();
    EXPECT_EQ(linha, 1);
    EXPECT_EQ(mesa.campo(linha, "SEQUENCIAL_ROMANEIO").toDouble(), c);
    (void)d;
}

// The first manifest is dated 3 March at local M; the second is dated 1 March at local L.
// Ascending DATA puts the second first, LOCAL_EXPEDICAO puts L first, and sequence puts the
// first-created manifest first.
TEST_F(ListaRomaneios, TitleClickSortsAscendingAndCanBeRepeated) {
    PlantaTeste::Romaneio r{QDateTime(QDate(2024, 3, 3), QTime(8, 0))};
    r.empresa = 2;
    r.local = "M";
    const double primeiro = planta_->romaneio(r);
    r.data = QDateTime(QDate(2024, 3, 1), QTime(8, 0));
    r.local = "L";
    const double segundo = planta_->romaneio(r);

    desk::MesaExpedicao mesa(*conn_, interaction_, ambiente());
    ASSERT_EQ(mesa.atualizaRomaneio(filtro(2)), FalhaFiltro::Nenhuma);
    const int colData = mesa.romaneios().columnIndex("DATA");
    const int colLocal = mesa.romaneios().columnIndex("LOCAL_EXPEDICAO");
    const int colSeq = mesa.romaneios().columnIndex("SEQUENCIAL_ROMANEIO");
    ASSERT_GE(colData, 0);

    mesa.ordenaPorColuna(colData);
    ASSERT_TRUE(mesa.listaAberta());
    EXPECT_EQ(mesa.campo(0, "SEQUENCIAL_ROMANEIO").toDouble(), segundo);
    // Sorting again replaces only the ordering section.
    mesa.ordenaPorColuna(colLocal);
    EXPECT_EQ(mesa.campo(0, "LOCAL_EXPEDICAO").toString(), QStringLiteral("L"));
    mesa.ordenaPorColuna(colSeq);
    EXPECT_EQ(mesa.campo(0, "SEQUENCIAL_ROMANEIO").toDouble(), primeiro);
    // After three sorts the query text has exactly one ORDER BY marker, so each sort replaces that
    // section instead of adding a clause.
    EXPECT_EQ(mesa.Q_Romaneio.lines().count(QStringLiteral("/* Clausula ORDER BY */")), 1);
    // The filter still applies after sorting.
    const int total = mesa.quantidadeRomaneios();
    // Reopening after sorting returns row 0 and the same row count, so sorting left the filter
    // parameters intact.
    EXPECT_EQ(mesa.reabreRomaneios(), 0);
    EXPECT_EQ(mesa.quantidadeRomaneios(), total);
}

TEST_F(ListaRomaneios, MovingToARowReadsTheEndingAndTheLoadRelease) {
    // The load-release check is turned on in the configuration. inicia must run before the list is
    // opened so the desk reads this setting.
    conn_->exec("update quira.config_quira set utiliza_validacao_carga_exped = 1");
    PlantaTeste::Romaneio r{QDateTime(QDate(2024, 3, 4), QTime(8, 0))};
    r.empresa = 12;
    // A master manifest with a released weighing and one of its details.
    r.pesagem = planta_->pesagem(12);
    const double mestre = planta_->romaneio(r);
    // The master manifest's release is for its own weighing, so its POSSUI_LIBERACAO_CARGA is 1.
    // Its only order is fully shipped, and the case expects the undo caption.
    planta_->liberacao(mestre, r.pesagem.toDouble());
    planta_->item(planta_->pedido(mestre), 1, 1);
    PlantaTeste::Romaneio d{QDateTime(QDate(2024, 3, 4), QTime(9, 0))};
    d.empresa = 12;
    d.mestre = mestre;
    const double detalhe = planta_->romaneio(d);
    planta_->item(planta_->pedido(detalhe), 0, 1);
    // A weighing released for another manifest does not count.
    PlantaTeste::Romaneio outro{QDateTime(QDate(2024, 3, 4), QTime(10, 0))};
    outro.empresa = 12;
    outro.pesagem = planta_->pesagem(12);
    const double semLiberacao = planta_->romaneio(outro);
    planta_->item(planta_->pedido(semLiberacao), 0, 0);
    // The release is attached to the detail manifest but points at another manifest's weighing.
    // The detail manifest has no weighing of its own, so its flag stays 0. The manifest that owns
    // that weighing has no release for it, so its release button is offered.
    planta_->liberacao(detalhe, outro.pesagem.toDouble());

    desk::MesaExpedicao mesa(*conn_, interaction_, ambiente());
    mesa.inicia();
    ASSERT_EQ(mesa.atualizaRomaneio(filtro(12)), FalhaFiltro::Nenhuma);

    struct Caso {
        double romaneio;
        bool encerrado;
        bool liberar;
        int possuiLiberacao;  // the list's own flag: a release for the row's own weighing
    };
    const Caso casos[] = {
        {mestre, true, false, 1}, {detalhe, false, false, 0}, {semLiberacao, false, true, 0}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.romaneio);
        const int linha = linhaDe(mesa, c.romaneio);
        EXPECT_EQ(mesa.campo(linha, "POSSUI_LIBERACAO_CARGA").toInt(), c.possuiLiberacao);
        const desk::EstadoBotoes e = mesa.moveParaLinha(linha);
        EXPECT_EQ(e.captionEncerrar,
                  QString::fromUtf8(c.encerrado ? desk::kCaptionDesfazer : desk::kCaptionEncerrar));
        EXPECT_EQ(e.liberarCarga, std::optional<bool>(c.liberar));
    }
    // With no row selected, the ending button is disabled.
    EXPECT_FALSE(mesa.moveParaLinha(-1).encerrar);
}

TEST_F(ListaRomaneios, StartUpReadsTheStationAndCompanySettings) {
    // Station and company settings come from three places: global configuration, the session's
    // company set through set_empresa(2), and the parameter row for company 2 at this terminal.
    conn_->exec(
        "update quira.config_quira set arquivo_balanca_expedicao = '/var/balanca/peso.txt',"
        " utiliza_validacao_carga_exped = 1, versao_controle_estoque = 2");
    conn_->exec("select pkg_quira.set_empresa(2)");
    conn_->exec(
        "insert into quira_pcp.parametro_balanca (codigo_empresa, estacao, porta_impressora_1)"
        " values (2, 'DOCA-TESTE', 'LPT1')");

    desk::MesaExpedicao mesa(*conn_, interaction_, ambiente());
    desk::MesaExpedicao::Inicio inicio = mesa.inicia();
    EXPECT_EQ(mesa.arquivo_balanca, QStringLiteral("/var/balanca/peso.txt"));
    EXPECT_TRUE(mesa.utilizaValidacaoCapacidadeCarga);
    EXPECT_TRUE(inicio.liberarCargaVisivel);
    EXPECT_EQ(mesa.versao_controle_estoque, 2);
    // With stock-control version 2, the shipment-species control is hidden.
    EXPECT_FALSE(inicio.especieEmbarqueVisivel);
    EXPECT_EQ(inicio.empresa.toInt(), 2);
    EXPECT_EQ(mesa.porta_impressora, QStringLiteral("LPT1"));
    EXPECT_EQ(inicio.dataFinal, kFim);
    // Per the environment fixture, 15 March minus 15 days is 29 February 2024 in this leap year.
    EXPECT_EQ(inicio.dataInicial, kFim.addDays(-15));

    // Companies as "(NN) NAME", ordered by that text.
    const db::Result& empresas = mesa.Q_Empresa.result();
    ASSERT_EQ(empresas.rowCount(), 3);
    EXPECT_EQ(empresas.value(0, "RAZAO_SOCIAL").toString(),
              QStringLiteral("(01) FRIGORIFICO TESTE LTDA"));
    EXPECT_EQ(empresas.value(1, "RAZAO_SOCIAL").toString(), QStringLiteral("(02) FILIAL TESTE"));
    EXPECT_EQ(empresas.value(2, "RAZAO_SOCIAL").toString(), QStringLiteral("(12) OUTRA PLANTA"));

    // A port chosen on this workstation wins.
    QFile ini(dir_.filePath("PORT.INI"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[F_ExpedicaoNovo]\r\nPORT=COM4\r\n");
    ini.close();
    mesa.inicia();
    EXPECT_EQ(mesa.porta_impressora, QStringLiteral("COM4"));
}

TEST_F(ListaRomaneios, CompaniesTheUserMayNotSeeAreNotOffered) {
    // expedicao: the demo's operator account, trusted on the test cluster's socket.
    conn_->exec(
        "insert into quira.usuario_empresa (usuario, codigo_empresa) values"
        " ('EXPEDICAO', 2)");
    // Of the three companies, the row above grants this user only company 2, so the company query
    // opened on this user's connection returns just that one.
    auto operador = database_->connect("expedicao");
    desk::MesaExpedicao mesa(*operador, interaction_, ambiente());
    const db::Result& empresas = mesa.Q_Empresa.open(*operador);
    ASSERT_EQ(empresas.rowCount(), 1);
    EXPECT_EQ(empresas.value(0, "CODIGO_EMPRESA").toInt(), 2);
}

// Opening the list records whether the station has scale parameters for the filtered company.
// PossuiBalancaParametrizada shows one warning naming the terminal and throws SilentAbort when
// there is neither a scale file nor such parameters.
TEST_F(ListaRomaneios, OpeningNeedsAScaleFileOrTheStationsScaleParameters) {
    desk::MesaExpedicao mesa(*conn_, interaction_, ambiente());
    mesa.inicia();
    ASSERT_EQ(mesa.atualizaRomaneio(filtro()), FalhaFiltro::Nenhuma);
    ASSERT_FALSE(mesa.BalancaParametrizada);
    EXPECT_THROW(mesa.PossuiBalancaParametrizada(), app::SilentAbort);
    ASSERT_EQ(interaction_.shown.size(), 1u);
    EXPECT_EQ(interaction_.shown[0].icon, app::Interaction::Icon::Warning);
    EXPECT_EQ(interaction_.shown[0].text,
              desk::mensagemBalancaNaoParametrizada(QStringLiteral("DOCA-TESTE")));

    // A scale file name alone satisfies the precondition, with no database row needed.
    mesa.arquivo_balanca = QStringLiteral("/var/balanca/peso.txt");
    EXPECT_NO_THROW(mesa.PossuiBalancaParametrizada());

    // The station's row for the company, with its default scale, is enough.
    mesa.arquivo_balanca.clear();
    conn_->exec(
        "insert into quira_pcp.balanca (id_balanca, nome_modelo_balanca) values (1, 'TOLEDO')");
    // One statement inserts the station's parameter row for company 1 and links it to scale 1 with
    // padrao null. The flag is recomputed on the next atualizaRomaneio, so the list is reopened
    // before it is checked.
    conn_->exec(
        "with p as (insert into quira_pcp.parametro_balanca (codigo_empresa, estacao)"
        " values (1, 'DOCA-TESTE') returning id_parametro_balanca)"
        " insert into quira_pcp.parametro_balanca_item (id_parametro_balanca, id_balanca, padrao)"
        " select id_parametro_balanca, 1, null from p");
    ASSERT_EQ(mesa.atualizaRomaneio(filtro()), FalhaFiltro::Nenhuma);
    EXPECT_TRUE(mesa.BalancaParametrizada);
    EXPECT_NO_THROW(mesa.PossuiBalancaParametrizada());
    EXPECT_EQ(mesa.Q_ParametroBalanca.result().value(0, "NOME_MODELO_BALANCA").toString(),
              QStringLiteral("TOLEDO"));
    // The expected ROTINA is F for this parameter row. No routine was inserted here.
    EXPECT_EQ(mesa.Q_ParametroBalanca.result().value(0, "ROTINA").toString(), QStringLiteral("F"));

    // Another company's row is not this one's.
    ASSERT_EQ(mesa.atualizaRomaneio(filtro(2)), FalhaFiltro::Nenhuma);
    EXPECT_FALSE(mesa.BalancaParametrizada);
}

TEST_F(ListaRomaneios, PrintingTakesTheSelectedManifestsInListOrder) {
    for (int i = 0; i < 3; ++i) planta_->romaneio({kDentro});
    desk::MesaExpedicao mesa(*conn_, interaction_, ambiente());
    ASSERT_EQ(mesa.atualizaRomaneio(filtro()), FalhaFiltro::Nenhuma);
    ASSERT_EQ(mesa.quantidadeRomaneios(), 3);

    // The selection is given as rows 2 and 0. The IN list is built in list order, row 0 then row
    // 2, joined by a comma without spaces.
    EXPECT_TRUE(mesa.preparaImpressao({2, 0}));
    EXPECT_EQ(mesa.clausula_in, mesa.campo(0, "SEQUENCIAL_ROMANEIO").toString() + ',' +
                                    mesa.campo(2, "SEQUENCIAL_ROMANEIO").toString());
    EXPECT_TRUE(interaction_.shown.empty());

    // An empty selection returns false, clears the previous IN list and shows an information
    // message.
    EXPECT_FALSE(mesa.preparaImpressao({}));
    EXPECT_TRUE(mesa.clausula_in.isEmpty());
    ASSERT_EQ(interaction_.shown.size(), 1u);
    EXPECT_EQ(interaction_.shown[0].icon, app::Interaction::Icon::Information);
    EXPECT_EQ(interaction_.shown[0].text,
              QStringLiteral("ATENÇÃO: É necessário selecionar o(s) romaneio(s) !"));
}

TEST_F(ListaRomaneios, SaleParametersComeWithTheNoticeTemplate) {
    // Notice template 7 is linked only from company 2's sale parameters, along with a 5 percent
    // load tolerance.
    conn_->exec(
        "insert into quira.auto_texto (id_auto_texto, assunto, mensagem)"
        " values (7, 'Carga liberada', 'Placa <PLACA_VEICULO>')");
    conn_->exec(
        "update quira_ven.parametros set id_auto_texto_exped_logistica = 7,"
        " percentual_tolerancia_carga = 5 where codigo_empresa = 2");
    desk::MesaExpedicao mesa(*conn_, interaction_, ambiente());
    mesa.reabreParametros(2.0);
    const db::Result& p = mesa.Q_Parametros.result();
    ASSERT_EQ(p.rowCount(), 1);
    EXPECT_EQ(p.value(0, "ASSUNTO").toString(), QStringLiteral("Carga liberada"));
    EXPECT_EQ(p.value(0, "PERCENTUAL_TOLERANCIA_CARGA").toInt(), 5);
    // Company 1 has no linked template, so the subject comes back null.
    mesa.reabreParametros(1.0);
    EXPECT_TRUE(mesa.Q_Parametros.result().value(0, "ASSUNTO").isNull());
}

}  // namespace
