#pragma once

#include <QStringList>

#include "connection.h"
#include "result.h"

namespace db {

// A statement kept as lines of SQL with its bound parameters, opened and re-opened
// on a connection: what a screen's grid or form reads from. Screens may edit the
// lines (re-filter, re-sort) and open again.
class Query {
public:
    Query() = default;
    explicit Query(QStringList lines) : lines_(std::move(lines)) {}

    QStringList& lines() { return lines_; }
    const QStringList& lines() const { return lines_; }
    QString sql() const { return lines_.join('\n'); }
    void setSql(const QString& sql) { lines_ = sql.split('\n'); }

    Params& params() { return params_; }
    const Params& params() const { return params_; }
    Query& bind(std::string name, Value value) {
        params_.set(std::move(name), std::move(value));
        return *this;
    }

    // Runs the statement; the rows stay until the next open or close.
    const Result& open(Connection& conn);
    void close() {
        result_ = Result();
        open_ = false;
    }
    bool isOpen() const { return open_; }
    const Result& result() const { return result_; }

    // The statement with its bound values, to send with others in one round trip
    // (Connection::execBatch); its rows come back through adopt.
    Statement statement() const { return {sql().toStdString(), params_}; }
    const Result& adopt(Result result) {
        result_ = std::move(result);
        open_ = true;
        return result_;
    }

private:
    QStringList lines_;
    Params params_;
    Result result_;
    bool open_ = false;
};

// The column-title sort of list screens: drops the ordering section that starts at
// the last "/* Clausula ORDER BY */" line (a marker on line 0 does not count; when
// there is none, "/* Clausula WHERE */" is appended first) and appends the marker and
// "ORDER BY" the column as a quoted identifier. The caller passes only names of
// columns the query returns.
void replaceOrderBy(QStringList& lines, const QString& column);

}  // namespace db
