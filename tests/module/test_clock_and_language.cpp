/*
 * Checks the clock comparison between server and workstation, and how the language dispatcher
 * picks and applies the host's language. clocksAgree accepts a difference of up to three hours
 * either way, the limit included, and compares whole date-times, so midnight and a year change
 * count. The dispatcher takes languages 1 to 3 from text, trims blanks and falls back to 1. Qt's
 * own texts are translated while a dispatcher lives and return to the source text once it is
 * destroyed.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "module/clock_check.h"
#include "module/language_dispatcher.h"

namespace {

TEST(ClockCheck, ThreeHoursEitherWayIsTheLimit) {
    const QDateTime local(QDate(2026, 12, 15), QTime(10, 0));
    struct Case {
        qint64 serverAheadSeconds;
        bool agree;
    };
    // 3 * 3600 seconds either way still agrees, and one second more, 10801, does not.
    const Case cases[] = {
        {0, true},
        {3 * 3600, true},
        {-3 * 3600, true},
        {3 * 3600 + 60, false},
        {-(3 * 3600 + 60), false},
        {3 * 3600 + 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.serverAheadSeconds);
        EXPECT_EQ(clocksAgree(local.addSecs(c.serverAheadSeconds), local), c.agree);
    }
}

TEST(ClockCheck, ComparesAcrossMidnight) {
    const QDateTime local(QDate(2026, 12, 31), QTime(23, 30));
    // From 23:30 to 02:30 the next day is exactly three hours; one minute more fails.
    EXPECT_TRUE(clocksAgree(QDateTime(QDate(2027, 1, 1), QTime(2, 30)), local));
    EXPECT_FALSE(clocksAgree(QDateTime(QDate(2027, 1, 1), QTime(2, 31)), local));
}

TEST(LanguageDispatcher, HostValueChoosesTheLanguage) {
    struct Case {
        const char* text;
        int language;
    };
    const Case cases[] = {{"2", 2},   {"3", 3}, {"1", 1}, {"", 1},
                          {"abc", 1}, {"0", 1}, {"4", 1}, {" 2 ", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LanguageDispatcher d;
        // Each case starts from language 3, so a fallback shows as 1 rather than as the earlier
        // choice.
        d.setActiveLanguage(3);
        d.setActiveLanguageFromText(QString::fromUtf8(c.text));
        EXPECT_EQ(d.activeLanguage(), c.language);
    }
    LanguageDispatcher d;
    d.setActiveLanguage(2);
    EXPECT_EQ(d.activeLanguageName(), "Spanish");
}

// Qt's own texts (here the line edits' context menu) follow the host's language, and
// the translation leaves the application with the dispatcher.
TEST(LanguageDispatcher, QtTextsFollowTheLanguage) {
    int argc = 1;
    char name[] = "test_module_core";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    const auto paste = [] { return QCoreApplication::translate("QLineEdit", "&Paste"); };
    {
        LanguageDispatcher d;
        EXPECT_EQ(paste(), "C&olar") << "Portuguese from the start";
        struct Case {
            int language;
            const char* text;
        };
        // Language 9 is out of range and falls back to Portuguese, like 1.
        const Case cases[] = {{2, "&Pegar"}, {3, "&Paste"}, {1, "C&olar"}, {9, "C&olar"}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.language);
            d.setActiveLanguage(c.language);
            EXPECT_EQ(paste(), QString::fromUtf8(c.text));
        }
    }
    // Once the dispatcher is destroyed, translate returns the source text.
    EXPECT_EQ(paste(), "&Paste");
}

}  // namespace
