// Rules of the manifest desk that need no database: filter checks, button states after
// a move, row colours, where the list goes after re-opening, the report's list of
// manifests and the workstation's printer port.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "desk/consultas_mesa.h"
#include "desk/lista_romaneios.h"
#include "desk/regras_mesa.h"

namespace {

using desk::CorLinha;
using desk::FalhaFiltro;

const QDate kDia1(2024, 3, 1);
const QDate kDia15(2024, 3, 15);

struct CasoFiltro {
    const char* nome;
    bool pendente, processo, concluido;
    QDate inicio, fim;
    FalhaFiltro esperada;
};

// The cases expect validaFiltro to check the status boxes first, then whether both dates are
// empty, then the date order. So "no status box wins over dates" reports SemSituacao although its
// dates are empty as well. A null QDate compares below any valid date. An empty end after a set
// start therefore counts as a start after the end, while an empty start before a set end passes.
TEST(FiltroRomaneios, ChecksStatusBoxesThenEmptyDatesThenDateOrder) {
    const CasoFiltro casos[] = {
        {"valid", true, true, false, kDia1, kDia15, FalhaFiltro::Nenhuma},
        {"single day", false, false, true, kDia15, kDia15, FalhaFiltro::Nenhuma},
        {"no status box", false, false, false, kDia1, kDia15, FalhaFiltro::SemSituacao},
        {"no status box wins over dates", false, false, false, {}, {}, FalhaFiltro::SemSituacao},
        {"both dates empty", true, false, false, {}, {}, FalhaFiltro::DatasVazias},
        {"start after end", true, false, false, kDia15, kDia1, FalhaFiltro::InicioAposFim},
        {"empty end after a start", true, false, false, kDia1, {}, FalhaFiltro::InicioAposFim},
        {"empty start is the earliest", true, false, false, {}, kDia1, FalhaFiltro::Nenhuma},
    };
    // SCOPED_TRACE adds the case's name to any failure inside the loop, so a failing row of the
    // table can be told apart from the others.
    for (const CasoFiltro& c : casos) {
        SCOPED_TRACE(c.nome);
        // A new FiltroRomaneios for each case, so no field set by an earlier case carries over
        // into the next one.
        desk::FiltroRomaneios f;
        f.pendente = c.pendente;
        f.processo = c.processo;
        f.concluido = c.concluido;
        f.dataInicial = c.inicio;
        f.dataFinal = c.fim;
        EXPECT_EQ(desk::validaFiltro(f), c.esperada);
    }
}

TEST(FiltroRomaneios, FailureTextsAndWhetherTheListCloses) {
    EXPECT_EQ(desk::mensagemFalha(FalhaFiltro::SemSituacao),
              QStringLiteral("Selecione uma opção (Pendente,Em Processo,Concluído)!"));
    EXPECT_EQ(desk::mensagemFalha(FalhaFiltro::DatasVazias),
              QStringLiteral("Data Inicial e Data Final não podem ser nulas !"));
    EXPECT_EQ(desk::mensagemFalha(FalhaFiltro::InicioAposFim),
              QStringLiteral("Data inicial não pode ser maior que a final !"));
    // Only DatasVazias leaves the list open. Both SemSituacao and InicioAposFim close it.
    EXPECT_TRUE(desk::falhaFechaLista(FalhaFiltro::SemSituacao));
    EXPECT_TRUE(desk::falhaFechaLista(FalhaFiltro::InicioAposFim));
    EXPECT_FALSE(desk::falhaFechaLista(FalhaFiltro::DatasVazias));
}

TEST(TextoListaRomaneios, TextCarriesTheTagAndTheMarkersTheTitleSortNeeds) {
    // sqlListaRomaneios returns the query as a list of text pieces, so each marker is a whole
    // element that indexOf finds only by exact equality.
    const QStringList sql = desk::sqlListaRomaneios();
    // The program tag follows the first keyword.
    EXPECT_TRUE(sql.first().startsWith(QStringLiteral("WITH /*PRG #7842*/ ")));
    const int where = sql.indexOf(QStringLiteral("/* Clausula WHERE */"));
    const int orderBy = sql.indexOf(QStringLiteral("/* Clausula ORDER BY */"));
    // Stops the test if the WHERE marker is missing (-1) or is the first piece, so the index
    // arithmetic below never runs on -1.
    ASSERT_GT(where, 0);
    // The ordering section is the tail, so that sorting replaces only the ORDER BY.
    EXPECT_EQ(orderBy, where + 1);
    // With n pieces, the ORDER BY marker must sit at n - 2 and the ORDER BY text at n - 1, so
    // nothing follows the sort clause.
    EXPECT_EQ(orderBy, sql.size() - 2);
    EXPECT_TRUE(sql.last().contains(QStringLiteral("ORDER BY")));
}

// What the button rules answer after a move to a row.
struct CasoBotoes {
    const char* nome;
    // The row the cursor moved to, built by the linha helper or left empty for "no current row".
    desk::LinhaAtual linha;
    // An input, not an expectation: whether the release button is shown at all.
    bool liberarVisivel;
    bool fechamento, encerrar;
    const char* caption;
    // Stays empty whenever liberarVisivel is false. Otherwise it holds whether the release button
    // is enabled.
    std::optional<bool> liberar;
};

// Builds a row that exists, by position. The braces must follow LinhaAtual's member order. pesagem
// defaults to true, so only the "no weighing" case passes false.
desk::LinhaAtual linha(long long pedidos, long long expedidos, const char* local, bool encerrado,
                       bool liberado, bool pesagem = true) {
    return {true, pedidos, expedidos, QString::fromLatin1(local), encerrado, liberado, pesagem};
}

TEST(EstadoBotoes, FollowTheCurrentRow) {
    // In the table, fechamento is on exactly when every order is shipped, including 0 of 0.
    // encerrar is off only for local "M" and for no row. The undo caption follows encerrado.
    // Release is enabled only for an existing, unreleased row with a weighing.
    const CasoBotoes casos[] = {
        {"all orders shipped", linha(2, 2, "L", false, false), false, true, true,
         desk::kCaptionEncerrar, std::nullopt},
        {"one order missing", linha(2, 1, "L", false, false), false, false, true,
         desk::kCaptionEncerrar, std::nullopt},
        {"no orders at all", linha(0, 0, "L", true, false), false, true, true,
         desk::kCaptionDesfazer, std::nullopt},
        {"ended manifest", linha(1, 1, "L", true, false), false, true, true, desk::kCaptionDesfazer,
         std::nullopt},
        {"shipped from the store", linha(1, 0, "M", false, false), false, false, false,
         desk::kCaptionEncerrar, std::nullopt},
        {"release possible", linha(1, 0, "L", false, false), true, false, true,
         desk::kCaptionEncerrar, true},
        {"already released", linha(1, 0, "L", false, true), true, false, true,
         desk::kCaptionEncerrar, false},
        // A release belongs to a weighing: without one there is nothing to release.
        {"no weighing", linha(1, 0, "L", false, false, false), true, false, true,
         desk::kCaptionEncerrar, false},
        {"no current row", desk::LinhaAtual{}, true, false, false, desk::kCaptionEncerrar, false},
    };
    for (const CasoBotoes& c : casos) {
        SCOPED_TRACE(c.nome);
        const desk::EstadoBotoes e = desk::estadoBotoes(c.linha, c.liberarVisivel);
        EXPECT_EQ(e.fechamento, c.fechamento);
        EXPECT_EQ(e.encerrar, c.encerrar);
        // The details button needs nothing but an existing row, so it is checked against the input
        // rather than a table column.
        EXPECT_EQ(e.detalhes, c.linha.existe);
        EXPECT_EQ(e.captionEncerrar, QString::fromUtf8(c.caption));
        EXPECT_EQ(e.liberarCarga, c.liberar);
    }
}

TEST(EstadoBotoes, EndingButtonHintFollowsItsCaption) {
    // The hint is checked on both sides of the encerrado flag, the only flag the caption follows
    // in the table above.
    const auto ended = desk::estadoBotoes(linha(1, 1, "L", true, false), false);
    EXPECT_EQ(ended.hintEncerrar,
              QStringLiteral("Desfaz o Encerramento da Expedição do Romaneio Selecionado"));
    const auto open = desk::estadoBotoes(linha(1, 0, "L", false, false), false);
    EXPECT_EQ(open.hintEncerrar, QStringLiteral("Encerra o Romaneio Selecionado"));
}

struct CasoCor {
    const char* nome;
    // Four counts that the case names read as orders, shipped, invoiced and boxes, in that order.
    desk::FigurasLinha figuras;
    bool selecionada;
    CorLinha cor;
};

TEST(CorLinha, FollowsTheStatusUnlessSelected) {
    // A row is concluded when all orders are shipped or all are invoiced (0 orders counts too). It
    // is in process when some order is shipped or some box exists. It is pending otherwise.
    // Selection overrides every status.
    const CasoCor casos[] = {
        {"all shipped", {2, 2, 0, 5}, false, CorLinha::Concluido},
        {"all invoiced", {2, 0, 2, 0}, false, CorLinha::Concluido},
        {"no orders", {0, 0, 0, 0}, false, CorLinha::Concluido},
        {"one of two shipped, no boxes", {2, 1, 0, 0}, false, CorLinha::Processo},
        {"boxes but no order complete", {2, 0, 0, 3}, false, CorLinha::Processo},
        {"nothing loaded", {2, 0, 0, 0}, false, CorLinha::Pendente},
        {"selected pending row", {2, 0, 0, 0}, true, CorLinha::Selecionada},
        {"selected concluded row", {1, 1, 0, 1}, true, CorLinha::Selecionada},
    };
    for (const CasoCor& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(desk::corLinha(c.figuras, c.selecionada), c.cor);
    }
}

TEST(ReabreRomaneios, KeepsTheManifestOrStaysAtItsPosition) {
    // Three manifests in list order. Each case names the one that was current before re-opening
    // and the row it sat on.
    const QList<db::Value> lista{db::Value(30.0), db::Value(20.0), db::Value(10.0)};
    struct Caso {
        const char* nome;
        QList<db::Value> lista;
        db::Value anterior;
        int linhaAnterior;
        int esperada;
    };
    // Traced: 10.0 is still listed at index 2. Numeric "20" matches 20.0 at index 1. 25.0 is gone,
    // so the old row 1 is kept. 5.0 is gone with old row 7, which is clamped to the last row, 2.
    // No previous row gives 0. An empty list gives -1.
    const Caso casos[] = {
        {"still listed elsewhere", lista, db::Value(10.0), 0, 2},
        {"same value as numeric text", lista, db::Value(db::Numeric{"20"}), 2, 1},
        {"gone: same position", lista, db::Value(25.0), 1, 1},
        {"gone from the end: last row", lista, db::Value(5.0), 7, 2},
        {"no current row before", lista, db::Value(), -1, 0},
        {"empty list", {}, db::Value(10.0), 0, -1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(desk::linhaAposReabrir(c.lista, c.anterior, c.linhaAnterior), c.esperada);
    }
}

TEST(Impressao, ManifestNumbersJoinedByCommas) {
    // A Numeric and a double are written alike without decimals (5010.0 gives "5010"), and a
    // single value gets no comma.
    EXPECT_EQ(desk::montaClausulaIn({db::Value(db::Numeric{"5012"}), db::Value(5010.0)}),
              QStringLiteral("5012,5010"));
    EXPECT_EQ(desk::montaClausulaIn({db::Value(7.0)}), QStringLiteral("7"));
}

TEST(Mensagens, ScaleNotSetUpNamesTheStationOnTwoLines) {
    EXPECT_EQ(desk::mensagemBalancaNaoParametrizada(QStringLiteral("DOCA01")),
              QStringLiteral("A balança não está parametrizada para a estação \"DOCA01\".\r"
                             "Acesse o programa \"Parâmetros de Produção\" e cadastre a balança "
                             "dessa estação para continuar."));
}

TEST(PortaImpressora, TheWorkstationFileOverridesTheDatabase) {
    // Each run gets its own folder, so a PORT.INI left by another run cannot leak into this one.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // No file: the database's value.
    EXPECT_EQ(desk::portaImpressoraLocal(dir.path(), "LPT1"), QStringLiteral("LPT1"));

    QFile ini(dir.filePath("PORT.INI"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // Only the PORT key of the [F_ExpedicaoNovo] section counts. The Port of [COMPORT] is ignored,
    // so the answer is COM2, not COM3.
    ini.write("[COMPORT]\r\nPort=COM3\r\n[F_ExpedicaoNovo]\r\nPORT=COM2\r\n");
    ini.close();
    EXPECT_EQ(desk::portaImpressoraLocal(dir.path(), "LPT1"), QStringLiteral("COM2"));

    // Truncate rewrites the file without that section, so the database's port applies again even
    // though the file exists.
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write("[COMPORT]\r\nPort=COM3\r\n");
    ini.close();
    EXPECT_EQ(desk::portaImpressoraLocal(dir.path(), "LPT1"), QStringLiteral("LPT1"));
}

}  // namespace
