/*
 * Rewrites a statement's :name parameters as $1..$n in one left-to-right scan. Quoted strings,
 * quoted identifiers, dollar-quoted bodies and comments are copied unchanged through skip helpers,
 * each of which returns the position just past its run. The names are collected in order of first
 * use, which fixes their numbers.
 */
#include "sql_parameters.h"

#include <algorithm>
#include <cctype>

namespace db {
namespace {

bool isNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool isNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Position just after a quoted run that starts at i with quote character q; a doubled
// quote stays inside the run. An unterminated run ends the text.
size_t skipQuoted(std::string_view s, size_t i, char q) {
    ++i;
    while (i < s.size()) {
        if (s[i] == q) {
            // With q a single quote, 'it''s' is one run of seven characters.
            if (i + 1 < s.size() && s[i + 1] == q) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return s.size();
}

// E'...' strings also end only at an unescaped quote (backslash escapes).
size_t skipEscapedString(std::string_view s, size_t i) {
    ++i;
    while (i < s.size()) {
        if (s[i] == '\\') {
            // A backslash and the character after it are skipped together, so E'a\'b' does not end
            // at the escaped quote.
            i += 2;
            continue;
        }
        if (s[i] == '\'') {
            if (i + 1 < s.size() && s[i + 1] == '\'') {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return s.size();
}

// Dollar quoting: $$...$$ or $tag$...$tag$. Returns npos when s[i] does not open one.
size_t skipDollarQuoted(std::string_view s, size_t i) {
    size_t j = i + 1;
    while (j < s.size() && isNameChar(s[j]) && !(j == i + 1 && isDigit(s[j]))) ++j;
    if (j >= s.size() || s[j] != '$') return std::string_view::npos;
    std::string_view tag = s.substr(i, j - i + 1);
    size_t end = s.find(tag, j + 1);
    return end == std::string_view::npos ? s.size() : end + tag.size();
}

size_t skipBlockComment(std::string_view s, size_t i) {
    // Comments nest in PostgreSQL.
    int depth = 0;
    while (i < s.size()) {
        if (s.compare(i, 2, "/*") == 0) {
            ++depth;
            i += 2;
        } else if (s.compare(i, 2, "*/") == 0) {
            i += 2;
            if (--depth == 0) return i;
        } else {
            ++i;
        }
    }
    return s.size();
}

}  // namespace

TranslatedSql translateNamedParameters(std::string_view s) {
    TranslatedSql out;
    out.sql.reserve(s.size() + 8);
    size_t i = 0;
    auto copyTo = [&](size_t end) {
        out.sql.append(s.substr(i, end - i));
        i = end;
    };
    while (i < s.size()) {
        char c = s[i];
        if (c == '\'') {
            bool escaped =
                i > 0 && (s[i - 1] == 'E' || s[i - 1] == 'e') && (i < 2 || !isNameChar(s[i - 2]));
            copyTo(escaped ? skipEscapedString(s, i) : skipQuoted(s, i, '\''));
        } else if (c == '"') {
            copyTo(skipQuoted(s, i, '"'));
        } else if (c == '-' && i + 1 < s.size() && s[i + 1] == '-') {
            size_t end = s.find('\n', i);
            // The newline itself is left for the plain-character branch.
            copyTo(end == std::string_view::npos ? s.size() : end);
        } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
            copyTo(skipBlockComment(s, i));
        } else if (c == '$' && (i == 0 || !isNameChar(s[i - 1]))) {
            size_t end = skipDollarQuoted(s, i);
            if (end == std::string_view::npos) {
                copyTo(i + 1);
            } else {
                copyTo(end);
            }
        } else if (c == ':' && i + 1 < s.size() && (s[i + 1] == ':' || s[i + 1] == '=')) {
            copyTo(i + 2);
        } else if (c == ':' && (i == 0 || (!isNameChar(s[i - 1]) && s[i - 1] != ']')) &&
                   i + 1 < s.size() && (isNameStart(s[i + 1]) || isDigit(s[i + 1]))) {
            size_t end = i + 1;
            while (end < s.size() && isNameChar(s[end])) ++end;
            std::string name(s.substr(i + 1, end - i - 1));
            std::transform(name.begin(), name.end(), name.begin(),
                           [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
            auto found = std::find(out.names.begin(), out.names.end(), name);
            // A repeated name reuses its index, and a new one gets size() + 1, the number it will
            // have once pushed. For example, ":x and :Y or :X" gives "$1 and $2 or $1" with names
            // {x, y}.
            size_t number = found - out.names.begin() + 1;
            if (found == out.names.end()) out.names.push_back(name);
            out.sql += '$';
            out.sql += std::to_string(number);
            i = end;
        } else {
            out.sql += c;
            ++i;
        }
    }
    return out;
}

}  // namespace db
