#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <vector>

#include "database/query.h"

namespace forms {

// One column of a grid over a query.
struct QueryColumn {
    QString field;  // the result column, matched case-insensitively
    QString title;  // header caption; the field name when empty
    // Numbers: a mask such as "#,##0.00" — a ',' asks for thousands groups, the digits
    // after '.' give the decimals. Dates and timestamps: a QDate/QDateTime format.
    // Empty: the value as it comes (dates "dd/MM/yyyy").
    QString displayFormat;
    Qt::Alignment alignment = {};  // empty: numbers right, everything else left
};

// A read-only table model over a db::Query that it owns: the grid of a list screen.
// The screen edits the query's lines (re-filter, re-sort) and reopens it; the rows are
// the result of the last open. Without column definitions every result column shows
// under its own name.
class QueryTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Role {
        ValueRole = Qt::UserRole + 1,  // data(): the cell's value as a QVariant
        FieldRole,                     // headerData(): the column's field name
    };

    explicit QueryTableModel(QObject* parent = nullptr);
    QueryTableModel(db::Query query, QList<QueryColumn> columns, QObject* parent = nullptr);

    db::Query& query() { return query_; }
    const db::Query& query() const { return query_; }
    // Replaces the statement; the model is empty until it is opened.
    void setQuery(db::Query query);

    const QList<QueryColumn>& columns() const { return columns_; }
    void setColumns(QList<QueryColumn> columns);

    // Where reopen() runs the query; not owned.
    void setConnection(db::Connection* connection) { connection_ = connection; }
    db::Connection* connection() const { return connection_; }

    // Runs the query again. When it fails the model is left empty (the query closed, its
    // SQL as it was given) and the error propagates.
    void reopen();
    void close();
    // Shows rows read elsewhere.
    void setResult(db::Result result);
    const db::Result& result() const { return result_; }

    // Index of the column's field in the result; -1 when the result lacks it.
    int resultColumn(int column) const;
    db::Value value(int row, int column) const;
    db::Value value(int row, const QString& field) const;

    // The name to sort the column by: the result's own spelling of its field. Throws
    // db::StatementError for a column whose field the result does not return, so that
    // nothing but a real column name ever reaches the SQL text.
    QString sortField(int column) const;
    // The column-title sort: rewrites the ordering section of the query to sort by the
    // column (ascending) and reopens it. Errors propagate; the query's SQL is left alone
    // when the column is refused.
    void orderByColumn(int column);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // How a value shows in a cell under a display format (see QueryColumn).
    static QString displayText(const db::Value& value, const QString& displayFormat);

private:
    void mapColumns();
    QString fieldOf(int column) const;

    db::Query query_;
    QList<QueryColumn> columns_;
    db::Connection* connection_ = nullptr;
    db::Result result_;
    std::vector<int> resultColumns_;
};

}  // namespace forms
