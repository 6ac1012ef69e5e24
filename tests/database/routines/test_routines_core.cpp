// Routines that need no database: workstation name, text and hex utilities, SQL
// name checks, enumeration names and the record-change test.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "database/errors.h"
#include "database/query.h"
#include "database/routines/label_reading_log.h"
#include "database/routines/protheus_integration.h"
#include "database/routines/record_state.h"
#include "database/routines/sql_identifier.h"
#include "database/routines/terminal_name.h"
#include "database/routines/text_utils.h"
#include "support/qt_print.h"

namespace {

using namespace rotinas;

// gtest accepts only letters, digits and '_' in parameter names, so every other byte becomes '_'.
// For example, "four letters, trimmed" becomes "four_letters__trimmed". The cast to unsigned char
// keeps isalnum defined for bytes above 127.
std::string testName(std::string n) {
    for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
}

// --- NomeTerminal ---------------------------------------------------------------

struct TerminalCase {
    const char* name;
    QString clientName;
    QString computer;
    QString expected;
};

class NomeTerminalCases : public testing::TestWithParam<TerminalCase> {};

TEST_P(NomeTerminalCases, ChoosesClientOrComputerName) {
    const TerminalCase& c = GetParam();
    // The environment reader answers only "ClientName", with the case's client name, and gives
    // empty text for any other variable. The second callable supplies the computer name.
    FonteNomeTerminal fonte{
        [&](const char* variable) {
            return QString::fromLatin1(variable) == u"ClientName" ? c.clientName : QString();
        },
        [&] { return c.computer; },
    };
    EXPECT_EQ(NomeTerminal(fonte), c.expected);
}

// A client name is refused when it is unset, blank, exactly "Console", a font name, three letters
// (even if padded), or contains '?' or ÿ; the computer name is then used, upper-cased. Otherwise
// the trimmed client name is upper-cased. "console" passes because the match is case-sensitive.
// The computer name is cut to 15 characters: "expedicao-doca-norte" gives "EXPEDICAO-DOCA-".
INSTANTIATE_TEST_SUITE_P(
    Table, NomeTerminalCases,
    testing::Values(
        TerminalCase{"unset", {}, "doca01", "DOCA01"},
        TerminalCase{"blank", "   ", "doca01", "DOCA01"},
        TerminalCase{"console", "Console", "doca01", "DOCA01"},
        TerminalCase{"font name", "MS Sans Serif", "doca01", "DOCA01"},
        TerminalCase{"three letters", "abc", "doca01", "DOCA01"},
        TerminalCase{"three letters padded", "  abc  ", "doca01", "DOCA01"},
        TerminalCase{"question mark", "est?cao", "doca01", "DOCA01"},
        TerminalCase{"y diaeresis", QString::fromUtf8("est\u00ffcao"), "doca01", "DOCA01"},
        TerminalCase{"lower case client", "estacao07", "doca01", "ESTACAO07"},
        TerminalCase{"four letters, trimmed", " pc12 ", "doca01", "PC12"},
        TerminalCase{"console is case sensitive", "console", "doca01", "CONSOLE"},
        TerminalCase{"computer name cut at 15", {}, "expedicao-doca-norte", "EXPEDICAO-DOCA-"}),
    [](const auto& info) { return testName(info.param.name); });

// Uses the real process environment. ClientName is unset again so that later tests and the
// fallback check below do not see it.
TEST(NomeTerminal, SystemSourceReadsTheEnvironment) {
    qputenv("ClientName", "estacao77");
    EXPECT_EQ(NomeTerminal(), "ESTACAO77");
    qunsetenv("ClientName");
    // Without ClientName the result is the real host name, cut to kTamanhoNomeComputador
    // characters and upper-cased.
    const QString host = FonteNomeTerminal::sistema().nomeComputador();
    EXPECT_FALSE(host.isEmpty());
    EXPECT_EQ(NomeTerminal(), host.left(kTamanhoNomeComputador).toUpper());
}

// --- SubstituiTexto ---------------------------------------------------------------

struct ReplaceCase {
    const char* name;
    QString text, searched, replacement, expected;
};

class SubstituiTextoCases : public testing::TestWithParam<ReplaceCase> {};

TEST_P(SubstituiTextoCases, Replaces) {
    const ReplaceCase& c = GetParam();
    EXPECT_EQ(SubstituiTexto(c.text, c.searched, c.replacement), c.expected);
}

// Replacement runs left to right and never searches inside inserted text. "aaaaa" with "aa"
// replaced by "b" matches at offsets 0 and 2 and leaves the last 'a', giving "bba". An empty
// search text returns the input unchanged, and matching is case-sensitive.
INSTANTIATE_TEST_SUITE_P(
    Table, SubstituiTextoCases,
    testing::Values(ReplaceCase{"every occurrence", "a-b-c", "-", "+", "a+b+c"},
                    ReplaceCase{"replacement not searched again", "aXa", "a", "aa", "aaXaa"},
                    ReplaceCase{"replacement contains the searched text at the join", "ab", "b",
                                "bb", "abb"},
                    ReplaceCase{"left to right without overlap", "aaaaa", "aa", "b", "bba"},
                    ReplaceCase{"case sensitive", "ABC abc", "abc", "x", "ABC x"},
                    ReplaceCase{"removal", "a, b, c", ", ", "", "abc"},
                    ReplaceCase{"empty searched text", "abc", "", "x", "abc"},
                    ReplaceCase{"not found", "abc", "z", "x", "abc"},
                    ReplaceCase{"whole text", "abc", "abc", "", ""}),
    [](const auto& info) { return testName(info.param.name); });

// The replacement is applied to every line of the query in place, including a line that holds only
// the marker. The binding of "x" survives the edit.
TEST(SubstituiTextoSQL, ChangesEveryLineInPlace) {
    db::Query q({"select /*PRG #7842*/ a", "  from t", " where x = :x /*FILTRO*/", "/*FILTRO*/"});
    q.bind("x", 1);
    SubstituiTextoSQL(q, "/*FILTRO*/", "and y = 2");
    EXPECT_EQ(q.lines(), QStringList({"select /*PRG #7842*/ a", "  from t",
                                      " where x = :x and y = 2", "and y = 2"}));
    EXPECT_NE(q.params().find("x"), nullptr);
}

// --- HexParaTexto -------------------------------------------------------------------

struct HexCase {
    const char* name;
    QString hex;
    QString expected;
};

class HexParaTextoCases : public testing::TestWithParam<HexCase> {};

TEST_P(HexParaTextoCases, ReadsUtf16LittleEndian) {
    const HexCase& c = GetParam();
    EXPECT_EQ(HexParaTexto(c.hex), c.expected);
}

// Pairs of hex digits are read as bytes, low byte first, and each two bytes make one UTF-16
// character, so "ac20" gives U+20AC. A trailing odd digit or lone byte is dropped. Conversion
// stops at the first bad pair but keeps the full length, with 0 in every unconverted byte. Traced:
// "4100ZZ004300" gives 'A', then 0 for the ZZ character and 0 for the third.
INSTANTIATE_TEST_SUITE_P(
    Table, HexParaTextoCases,
    testing::Values(HexCase{"ascii", "410042004300", "ABC"},
                    HexCase{"accent and lower case digits", "e30061", QString::fromUtf8("\u00e3")},
                    HexCase{"two byte character", "ac20", QString::fromUtf8("\u20ac")},
                    HexCase{"odd digit ignored", "410042004", "AB"},
                    HexCase{"odd byte ignored", "4100420043", "AB"}, HexCase{"empty", "", ""},
                    HexCase{"bad digit keeps what was converted", "4100ZZ004300",
                            QString("A") + QChar(0) + QChar(0)},
                    HexCase{"bad digit in the high byte", "41G0", QString(QChar(0x41))},
                    HexCase{"bad first pair", "x1004200", QString(2, QChar(0))}),
    [](const auto& info) { return testName(info.param.name); });

// --- SQL names --------------------------------------------------------------------

struct NameCase {
    const char* text;
    bool valid;
};

class NomeSqlCases : public testing::TestWithParam<NameCase> {};

TEST_P(NomeSqlCases, AcceptsOnlyPlainNames) {
    const NameCase& c = GetParam();
    EXPECT_EQ(NomeSqlValido(QString::fromUtf8(c.text)), c.valid);
    if (c.valid) {
        EXPECT_EQ(ExigeNomeSql(QString::fromUtf8(c.text)), QString::fromUtf8(c.text));
    } else {
        EXPECT_THROW(ExigeNomeSql(QString::fromUtf8(c.text)), db::StatementError);
    }
}

// A valid name is a plain identifier or schema.identifier. Each part starts with a letter or '_'
// and continues with letters, digits, '_' or '$'. Refused: empty text, a leading digit or '$',
// spaces, quotes, brackets, '-', ';', comments, more than one dot, a dot at either end, and
// non-ASCII bytes. ExigeNomeSql returns a valid name and throws db::StatementError for a refused
// one.
INSTANTIATE_TEST_SUITE_P(
    Table, NomeSqlCases,
    testing::Values(NameCase{"config_quira", true}, NameCase{"quira.config_quira", true},
                    NameCase{"QUIRA_VEN.ROMANEIO", true}, NameCase{"_x1", true},
                    NameCase{"sq$lote", true}, NameCase{"", false}, NameCase{"1abc", false},
                    NameCase{"$abc", false}, NameCase{"a b", false},
                    NameCase{"a;delete from t", false}, NameCase{"a.b.c", false},
                    NameCase{".a", false}, NameCase{"a.", false}, NameCase{"\"a\"", false},
                    NameCase{"a'b", false}, NameCase{"f(x)", false}, NameCase{"a-b", false},
                    NameCase{"a--", false}, NameCase{"a/*x*/", false},
                    NameCase{"a\xc3\xa7\xc3\xa3o", false}),
    [](const auto& info) {
        // Cases are named by index because testName would turn different texts such as "a-b" and
        // "a b" into the same "a_b", and gtest rejects duplicate names.
        return std::to_string(info.index) + "_" + (info.param.valid ? "valid" : "refused");
    });

// Surrounding spaces are trimmed before the check, and the trimmed name is returned.
TEST(NomeSql, RequiredNameIsTrimmed) {
    EXPECT_EQ(ExigeNomeSql("  quira.config_quira "), "quira.config_quira");
}

// --- Enumerations -----------------------------------------------------------------

TEST(Enumeracoes, NamesFollowTheOrdinals) {
    // Entry i must be the name of enumerator i, so adding or reordering enumerators requires the
    // same change here. NomeEnumeracao is the same name with "ri" in front.
    const QStringList recursos = {"GRUPO",
                                  "FAMILIA",
                                  "PRODUTO",
                                  "RECEBIMENTOANIMAIS",
                                  "ACERTOPECUARISTA",
                                  "ABATE",
                                  "QUARTEIO",
                                  "DESOSSA",
                                  "RECLASSIFICACAO",
                                  "REPROCESSO",
                                  "INVENTARIO",
                                  "ROMANEIOEXPEDICAO",
                                  "DEVOLUCAOFISICA",
                                  "RECEPCAOPRODUTO"};
    // The static_cast from the loop index relies on the enumerators being numbered from 0 in
    // declaration order.
    for (int i = 0; i < recursos.size(); ++i) {
        const auto r = static_cast<TRecursoIntegracaoProtheus>(i);
        EXPECT_EQ(NomeRecurso(r), recursos[i]) << i;
        EXPECT_EQ(NomeEnumeracao(r), "ri" + recursos[i]) << i;
    }
    EXPECT_EQ(NomeProcesso(TLogEtiquetaProcesso::EXPEDICAO), "EXPEDICAO");
    EXPECT_EQ(NomeProcesso(TLogEtiquetaProcesso::RECEPCAO), "RECEPCAO");
    EXPECT_EQ(NomeProcesso(TLogEtiquetaProcesso::DEVOLUCAO), "DEVOLUCAO");
}

// --- RegistroAlterado -----------------------------------------------------------------

using Estado = EstadoRegistro::Estado;
using Campo = EstadoRegistro::Campo;

struct RecordCase {
    const char* name;
    EstadoRegistro registro;
    bool expected;
};

// By default the record is open and not empty, so only the state and fields decide the result.
EstadoRegistro registro(Estado estado, std::vector<Campo> campos, bool aberto = true,
                        bool vazio = false) {
    EstadoRegistro r;
    r.estado = estado;
    r.campos = std::move(campos);
    r.aberto = aberto;
    r.vazio = vazio;
    return r;
}

// Every campo field is named "C". Every blob field is named "LOGO" with old and new bytes that
// always differ, so in the cases below only its last flag decides the outcome.
Campo campo(db::Value antigo, db::Value novo) { return {"C", std::move(antigo), std::move(novo)}; }
Campo blob(bool modificado) { return {"LOGO", QByteArray("a"), QByteArray("b"), true, modificado}; }

class RegistroAlteradoCases : public testing::TestWithParam<RecordCase> {};

TEST_P(RegistroAlteradoCases, ReportsPendingChanges) {
    EXPECT_EQ(RegistroAlterado(&GetParam().registro), GetParam().expected);
}

// A closed or empty record is never changed. While browsing, differing values are ignored, but a
// blob flagged as modified counts. While editing, values are compared as text, so 1 and 1.0,
// Numeric "5" and 5, and null and "" are all equal. While inserting, any non-null value counts,
// even 0.
INSTANTIATE_TEST_SUITE_P(
    Table, RegistroAlteradoCases,
    testing::Values(
        RecordCase{"closed", registro(Estado::Edicao, {campo(1, 2)}, false), false},
        RecordCase{"empty", registro(Estado::Edicao, {campo(1, 2)}, true, true), false},
        RecordCase{"browse ignores differing values", registro(Estado::Consulta, {campo(1, 2)}),
                   false},
        RecordCase{"edit with a changed field",
                   registro(Estado::Edicao, {campo(1, 1), campo("a", "b")}), true},
        RecordCase{"edit compares as text",
                   registro(Estado::Edicao, {campo(1, 1.0), campo(db::Numeric{"5"}, 5)}), false},
        RecordCase{"edit null to empty text is no change",
                   registro(Estado::Edicao, {campo({}, "")}), false},
        RecordCase{"edit unchanged blob values differ", registro(Estado::Edicao, {blob(false)}),
                   false},
        RecordCase{"insert all null", registro(Estado::Insercao, {campo({}, {}), campo({}, {})}),
                   false},
        RecordCase{"insert with a value", registro(Estado::Insercao, {campo({}, {}), campo({}, 0)}),
                   true},
        RecordCase{"modified blob while browsing",
                   registro(Estado::Consulta, {campo(1, 2), blob(true)}), true}),
    [](const auto& info) { return testName(info.param.name); });

// A null record pointer yields false and is never dereferenced.
TEST(RegistroAlterado, NoRecordIsNoChange) { EXPECT_FALSE(RegistroAlterado(nullptr)); }

// --- DiretorioTemporario ------------------------------------------------------------

// The user's private directory under TMPDIR; a name taken by a link or by a directory
// others may enter is not used, and a private one of its own is used instead.
TEST(DiretorioTemporario, IsTheUsersPrivateDirectoryUnderTheTempDirectory) {
    // lstat judges a link itself rather than its target. The entry must be a directory owned by
    // the effective user with mode exactly 0700.
    const auto privado = [](const QString& dir) {
        struct stat st {};
        return lstat(QFile::encodeName(dir).constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
               st.st_uid == geteuid() && (st.st_mode & 0777) == 0700;
    };
    // TMPDIR points at the given base for one call only and is unset afterwards.
    const auto em = [](const QTemporaryDir& base) {
        qputenv("TMPDIR", QFile::encodeName(base.path()));
        const QString dir = DiretorioTemporario();
        qunsetenv("TMPDIR");
        return dir;
    };
    // The name expected in a fresh base is "/expedicao-" followed by the effective user id.
    const QString proprio = QStringLiteral("/expedicao-%1").arg(geteuid());

    // A fresh base gets a private directory with the expected name, and a second call returns the
    // same path.
    QTemporaryDir livre;
    EXPECT_EQ(em(livre), livre.path() + proprio + "/");
    EXPECT_TRUE(privado(livre.path() + proprio));
    EXPECT_EQ(em(livre), livre.path() + proprio + "/");  // made once, then kept

    // The expected name is taken by a directory others may enter (mode 0707) in one base, and by a
    // link to another directory in the other.
    QTemporaryDir aberto;
    ASSERT_TRUE(QDir(aberto.path()).mkdir(proprio.mid(1)));
    QFile::setPermissions(aberto.path() + proprio,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                              QFileDevice::ReadOther | QFileDevice::WriteOther |
                              QFileDevice::ExeOther);
    QTemporaryDir alvo;
    QTemporaryDir comLink;
    ASSERT_TRUE(QFile::link(alvo.path(), comLink.path() + proprio));
    // In both bases the result is a different private directory whose name starts with
    // "expedicao-" and ends with '/', and repeated calls return it again.
    for (const QTemporaryDir* base : {&aberto, &comLink}) {
        const QString dir = em(*base);
        EXPECT_TRUE(dir.startsWith(base->path() + "/expedicao-")) << dir.toStdString();
        EXPECT_NE(dir, base->path() + proprio + "/");
        EXPECT_TRUE(dir.endsWith(u'/'));
        EXPECT_TRUE(privado(dir.chopped(1))) << dir.toStdString();
        EXPECT_EQ(em(*base), dir);
    }
}

}  // namespace
