// Conversions of database values that callers rely on for keys and counts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "database/value.h"

namespace {

// Every value is converted with the fallback -77, which no valid case yields, so a failed
// conversion cannot pass by chance. The limits are exact: the text 9223372036854775807 and the
// numeric -9223372036854775808 convert, while the double 2^63, anything beyond 64 bits, infinity,
// NaN and "12a" give the fallback. -12.5 rounds to -13, and " +42 " reads as 42.
TEST(ValueToInt, OutOfRangeGivesTheFallbackAndInRangeIsExact) {
    constexpr std::int64_t kFallback = -77;
    struct Case {
        const char* name;
        db::Value value;
        std::int64_t expected;
    };
    const Case cases[] = {
        {"text beyond 64 bits", db::Value("99999999999999999999"), kFallback},
        {"numeric beyond 64 bits", db::Value(db::Numeric{"-99999999999999999999.5"}), kFallback},
        {"float 2^63", db::Value(9223372036854775808.0), kFallback},
        {"float below -2^63", db::Value(-1e19), kFallback},
        {"float infinity", db::Value(std::numeric_limits<double>::infinity()), kFallback},
        {"float nan", db::Value(std::nan("")), kFallback},
        {"not a number", db::Value("12a"), kFallback},
        {"largest 64-bit text", db::Value("9223372036854775807"),
         std::numeric_limits<std::int64_t>::max()},
        {"smallest 64-bit numeric", db::Value(db::Numeric{"-9223372036854775808"}),
         std::numeric_limits<std::int64_t>::min()},
        {"decimal rounds half away from zero", db::Value(db::Numeric{"-12.5"}), -13},
        {"text with sign and spaces", db::Value(" +42 "), 42},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.value.toInt(kFallback), c.expected);
    }
}

}  // namespace
