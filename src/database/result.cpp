/*
 * Wraps a libpq result and turns its text-format cells into Value, choosing the conversion by the
 * column's type oid and reading dates, timestamps and other text through the session's format. The
 * result is released with PQclear. A Result holding none reports zero rows and columns, and
 * lookups by column name ignore ASCII case.
 */
#include "result.h"

#include <libpq-fe.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "errors.h"
#include "session_format.h"

namespace db {
namespace {

// Type oids of pg_type that need a conversion of their own.
enum : Oid {
    kBool = 16,
    kBytea = 17,
    kInt8 = 20,
    kInt2 = 21,
    kInt4 = 23,
    kOid = 26,
    kFloat4 = 700,
    kFloat8 = 701,
    kDate = 1082,
    kTimestamp = 1114,
    kTimestampTz = 1184,
    kNumeric = 1700,
};

Value convert(const char* text, int len, Oid type, const SessionFormat& format) {
    switch (type) {
        case kBool:
            // In text format, booleans arrive as 't' or 'f'.
            return Value(text[0] == 't');
        case kInt2:
        case kInt4:
        case kInt8:
        case kOid:
            // All the integer types and oids fit in long long.
            return Value(static_cast<long long>(std::strtoll(text, nullptr, 10)));
        case kFloat4:
        case kFloat8: {
            double d = 0;
            parseDouble(QString::fromLatin1(text, len), d);
            return Value(d);
        }
        case kNumeric:
            // Kept as its text, so no digits are lost to a double.
            return Value(Numeric{QString::fromLatin1(text, len)});
        case kDate:
            return Value(format.parseDate(text, len));
        case kTimestamp:
            return Value(format.parseTimestamp(text, len, false));
        case kTimestampTz:
            return Value(format.parseTimestamp(text, len, true));
        case kBytea: {
            size_t n = 0;
            // The unescaped bytes are libpq's allocation: they are copied into the QByteArray
            // before PQfreemem releases them.
            unsigned char* raw = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &n);
            QByteArray bytes(reinterpret_cast<const char*>(raw), static_cast<qsizetype>(n));
            PQfreemem(raw);
            return Value(bytes);
        }
        default:
            // Any other type, text included, is decoded from the session's encoding.
            return Value(format.decode(text, len));
    }
}

}  // namespace

Result::Result(pg_result* raw, std::shared_ptr<const SessionFormat> format)
    : res_(raw, PQclear), format_(std::move(format)) {}

const SessionFormat& Result::format() const {
    // Results made without a format share this one default-constructed SessionFormat.
    static const SessionFormat utf8Iso;
    return format_ ? *format_ : utf8Iso;
}

int Result::rowCount() const { return res_ ? PQntuples(res_.get()) : 0; }
int Result::columnCount() const { return res_ ? PQnfields(res_.get()) : 0; }

QString Result::columnName(int column) const {
    if (!res_) return {};
    const char* name = PQfname(res_.get(), column);
    return name ? format().decode(name, static_cast<qsizetype>(std::strlen(name))) : QString();
}

int Result::columnIndex(std::string_view name) const {
    const int n = columnCount();
    for (int i = 0; i < n; ++i) {
        const char* f = PQfname(res_.get(), i);
        // Lengths are compared first, then the bytes without regard to case, so "ID" finds column
        // "id". The first match wins, and -1 means the column is absent.
        if (name.size() == std::strlen(f) &&
            std::equal(name.begin(), name.end(), f, [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) ==
                       std::tolower(static_cast<unsigned char>(b));
            }))
            return i;
    }
    return -1;
}

long long Result::affectedRows() const {
    if (!res_) return 0;
    const char* n = PQcmdTuples(res_.get());
    // PQcmdTuples gives an empty string for commands that report no count, read here as 0.
    return n && *n ? std::strtoll(n, nullptr, 10) : 0;
}

Value Result::value(int row, int column) const {
    // A bad index, or a Result with no rows at all, throws StatementError before reaching libpq.
    if (!res_ || row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        throw StatementError("row or column out of range");
    // SQL NULL becomes a default Value.
    if (PQgetisnull(res_.get(), row, column)) return {};
    return convert(PQgetvalue(res_.get(), row, column), PQgetlength(res_.get(), row, column),
                   PQftype(res_.get(), column), format());
}

Value Result::value(int row, std::string_view column) const {
    int index = columnIndex(column);
    if (index < 0) throw StatementError("column not in result: " + std::string(column));
    return value(row, index);
}

Value Result::scalar() const {
    if (rowCount() == 0 || columnCount() == 0) return {};
    return value(0, 0);
}

Value Result::first(std::string_view column) const {
    // An empty result gives a null Value, but a column missing from the result still throws.
    if (rowCount() == 0) return {};
    return value(0, column);
}

QHash<QString, Value> Result::row(int row) const {
    QHash<QString, Value> campos;
    // Keys are the upper-cased column names; when two columns share a name, insert keeps the later
    // one.
    for (int c = 0; c < columnCount(); ++c) campos.insert(columnName(c).toUpper(), value(row, c));
    return campos;
}

}  // namespace db
