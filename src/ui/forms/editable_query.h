#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QStringList>
#include <vector>

#include "database/query.h"
#include "ui/forms/query_table_model.h"

namespace forms {

// The statements that write a row of an editable query back to its table, as an update
// object does: a parameter :COLUMN takes the row's value now, :OLD_COLUMN the value the
// row had when it was read. Written by the calling code as constants.
struct UpdateStatements {
    QString insertSql;
    QString modifySql;
    QString deleteSql;
};

// A query whose rows a screen edits in memory and saves later (cached updates): the
// list a list form shows and the row its detail form changes. Inserting, changing and
// deleting rows only records the change; applyUpdates() runs the update statements of
// the recorded changes on the connection, commitUpdates() forgets them once the
// caller's transaction is committed, cancelUpdates() gives the rows back as they were
// read (or last committed). Field names are matched without regard to case.
class EditableQuery : public QAbstractTableModel {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Insert, Edit };

    EditableQuery(db::Connection& conn, db::Query query, UpdateStatements statements,
                  QList<QueryColumn> columns = {}, QObject* parent = nullptr);

    db::Connection& connection() const { return *conn_; }
    db::Query& query() { return query_; }
    const QList<QueryColumn>& columns() const { return columns_; }

    // Reads the rows again; pending changes are dropped.
    void open();
    void close();
    bool isOpen() const { return state_ != State::Inactive; }
    State state() const { return state_; }
    bool isEditing() const { return state_ == State::Insert || state_ == State::Edit; }
    bool isEmpty() const { return rows_.empty(); }
    QStringList fields() const { return fields_; }

    int current() const { return current_; }
    // Moves to a row; a pending insert or change is posted first.
    void setCurrent(int row);

    // The current row's value (the one being typed while editing); null without a row.
    db::Value value(const QString& field) const;
    // Changes the current row's value; the query must be in insert or edit state.
    void setValue(const QString& field, const db::Value& value);

    void insert();  // a new row of nulls after the last, in insert state
    void edit();    // the current row in edit state (nothing when already editing)
    void post();    // the typed values become the row's and the change is recorded
    void cancel();  // the typed values are dropped, the row is as before
    void deleteCurrent();

    bool hasPendingUpdates() const { return !log_.empty(); }
    // Whether the current row holds typed values not posted yet: in edit state a value
    // that differs from the row's, in insert state any value that is not null.
    bool rowModified() const;

    void applyUpdates();
    void commitUpdates();
    void cancelUpdates();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

signals:
    void stateChanged();
    void currentChanged();

private:
    using Row = QHash<QString, db::Value>;
    struct Change {
        enum Kind { Insert, Modify, Delete } kind;
        Row old;
        Row now;
    };
    Row blankRow() const;
    db::Params paramsOf(const Change& change) const;
    void setState(State state);

    db::Connection* conn_;
    db::Query query_;
    UpdateStatements statements_;
    QList<QueryColumn> columns_;
    QStringList fields_;
    std::vector<Row> rows_;
    std::vector<Row> saved_;  // the rows as read or last committed
    std::vector<Change> log_;
    Row buffer_;  // the values being typed
    int current_ = -1;
    State state_ = State::Inactive;
};

}  // namespace forms
