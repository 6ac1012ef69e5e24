#include <gtest/gtest.h>

#include "module/clock_check.h"
#include "module/language_dispatcher.h"

namespace {

TEST(ClockCheck, ThreeHoursEitherWayIsTheLimit) {
    const QDateTime local(QDate(2026, 12, 15), QTime(10, 0));
    struct Case {
        qint64 serverAheadSeconds;
        bool agree;
    };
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
    EXPECT_TRUE(clocksAgree(QDateTime(QDate(2027, 1, 1), QTime(2, 30)), local));
    EXPECT_FALSE(clocksAgree(QDateTime(QDate(2027, 1, 1), QTime(2, 31)), local));
}

TEST(LanguageDispatcher, HostValueChoosesTheLanguage) {
    struct Case {
        const char* text;
        int language;
    };
    const Case cases[] = {{"2", 2}, {"3", 3}, {"1", 1}, {"", 1}, {"abc", 1}, {"0", 1}, {"4", 1}, {" 2 ", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LanguageDispatcher d;
        d.setActiveLanguage(3);
        d.setActiveLanguageFromText(QString::fromUtf8(c.text));
        EXPECT_EQ(d.activeLanguage(), c.language);
    }
    LanguageDispatcher d;
    d.setActiveLanguage(2);
    EXPECT_EQ(d.activeLanguageName(), "Spanish");
}

}  // namespace
