/*
 * Table-driven check of db::translateNamedParameters: each case gives SQL with colon-prefixed
 * names, the text expected after the rewrite into positional $n markers, and the list of names in
 * the order they were first met. Both the rewritten SQL and the name list are compared, so a case
 * fails if a colon is rewritten where it should stay or if names are numbered out of order. The
 * cases cover the places where a colon is not a parameter: casts, assignment, quoted strings and
 * identifiers, comments, dollar-quoted bodies, array slices, a colon glued to a word, and
 * unterminated input.
 */
#include <gtest/gtest.h>

#include "database/sql_parameters.h"

namespace {

// One row of the table. name only builds the GoogleTest case name. names holds each distinct
// parameter once, lower-cased, at the position its $n number points to.
struct Case {
    const char* name;
    const char* sql;
    const char* expected;
    std::vector<std::string> names;
};

class ParameterTranslation : public testing::TestWithParam<Case> {};

// $n in the rewritten SQL refers to entry n-1 of names. In the plain case, :B becomes $2 and is
// listed as "b", because names are matched without regard to case.
TEST_P(ParameterTranslation, RewritesOnlyRealParameters) {
    const Case& c = GetParam();
    db::TranslatedSql t = db::translateNamedParameters(c.sql);
    EXPECT_EQ(t.sql, c.expected);
    EXPECT_EQ(t.names, c.names);
}

// Traced from the expectations: in "select :x, :y, :X" the third name repeats the first and reuses
// $1. In ":v::numeric" only :v counts. A lone trailing colon, or a name inside an unterminated
// quote, leaves the text unchanged and the list empty.
INSTANTIATE_TEST_SUITE_P(
    Table, ParameterTranslation,
    testing::Values(
        Case{"plain",
             "select * from t where a = :a and b=:B",
             "select * from t where a = $1 and b=$2",
             {"a", "b"}},
        Case{
            "repeated name keeps its number", "select :x, :y, :X", "select $1, $2, $1", {"x", "y"}},
        Case{"numbered names",
             "select quira.f(:1) from dual",
             "select quira.f($1) from dual",
             {"1"}},
        Case{"cast is not a parameter",
             "select :v::numeric, a::text",
             "select $1::numeric, a::text",
             {"v"}},
        Case{"assignment is not a parameter", "x := :y;", "x := $1;", {"y"}},
        Case{"quoted string", "select ':a', 'it''s :b', :c", "select ':a', 'it''s :b', $1", {"c"}},
        Case{"escape string", R"(select E'\' :a', :b)", R"(select E'\' :a', $1)", {"b"}},
        Case{"quoted identifier",
             R"(select "x:y" from t where z = :z)",
             R"(select "x:y" from t where z = $1)",
             {"z"}},
        Case{"line comment", "select 1 -- :a\n, :b", "select 1 -- :a\n, $1", {"b"}},
        Case{"block comment with tag",
             "select /*PRG #7843*/ :a /* :b /* nested :c */ :d */",
             "select /*PRG #7843*/ $1 /* :b /* nested :c */ :d */",
             {"a"}},
        Case{"dollar quoted body",
             "select $$ :a $$, $f$ :b $f$, :c",
             "select $$ :a $$, $f$ :b $f$, $1",
             {"c"}},
        Case{"array slice", "select arr[1:2], :a", "select arr[1:2], $1", {"a"}},
        Case{"name glued to a word", "select a:b, :c", "select a:b, $1", {"c"}},
        Case{"lone colon at end", "select :", "select :", {}},
        Case{"unterminated string", "select 'abc :a", "select 'abc :a", {}},
        Case{"underscore names", "where x = :id_pesagem_2", "where x = $1", {"id_pesagem_2"}}),
    [](const testing::TestParamInfo<Case>& info) {
        // GoogleTest accepts only letters, digits and underscores in parameter names. Every other
        // character becomes an underscore, so "cast is not a parameter" yields
        // cast_is_not_a_parameter.
        std::string n = info.param.name;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

}  // namespace
