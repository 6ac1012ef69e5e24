#pragma once

#include <memory>
#include <string_view>

#include "value.h"

struct pg_result;

namespace db {

// The rows of one statement. Cheap to copy; values are converted from the server's
// text by the column's type (integers, floats, numeric, text, date, timestamp, bytea,
// boolean).
class Result {
public:
    Result() = default;
    explicit Result(pg_result* raw);

    int rowCount() const;
    int columnCount() const;
    bool isEmpty() const { return rowCount() == 0; }
    QString columnName(int column) const;
    // The kind of value the column holds: Text for character types, Null for a type
    // without a kind of its own (json, uuid, arrays...), whose values come as text.
    Value::Kind columnKind(int column) const;
    // Case-insensitive, as the host's column names are; -1 when absent.
    int columnIndex(std::string_view name) const;
    // Rows touched by INSERT, UPDATE or DELETE.
    long long affectedRows() const;

    Value value(int row, int column) const;
    // Throws StatementError when the column does not exist.
    Value value(int row, std::string_view column) const;
    // First column of the first row, null when there is no row.
    Value scalar() const;

private:
    std::shared_ptr<pg_result> res_;
};

}  // namespace db
