#pragma once

#include <QHash>
#include <memory>
#include <string_view>

#include "value.h"

namespace db {
class SessionFormat;
}

struct pg_result;

namespace db {

// The rows of one statement. Cheap to copy; values are converted from the server's
// text by the column's type (integers, floats, numeric, text, date, timestamp, bytea,
// boolean).
class Result {
public:
    Result() = default;
    // Texts and dates are read in the session's formats; without one, UTF-8 and ISO.
    explicit Result(pg_result* raw, std::shared_ptr<const SessionFormat> format = nullptr);

    int rowCount() const;
    int columnCount() const;
    bool isEmpty() const { return rowCount() == 0; }
    QString columnName(int column) const;
    // Case-insensitive, as the host's column names are; -1 when absent.
    int columnIndex(std::string_view name) const;
    // Rows touched by INSERT, UPDATE or DELETE.
    long long affectedRows() const;

    Value value(int row, int column) const;
    // Throws StatementError when the column does not exist.
    Value value(int row, std::string_view column) const;
    // First column of the first row, null when there is no row.
    Value scalar() const;
    // The named column of the first row, null when there is no row.
    Value first(std::string_view column) const;
    // One row as column name (upper case, as the host names columns) to value.
    QHash<QString, Value> row(int row) const;

private:
    const SessionFormat& format() const;

    std::shared_ptr<pg_result> res_;
    std::shared_ptr<const SessionFormat> format_;
};

}  // namespace db
