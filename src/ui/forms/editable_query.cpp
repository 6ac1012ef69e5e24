/*
 * Keeps the query's rows in memory as hashes keyed by upper-cased field name, each with a hidden
 * row id, together with a snapshot of the rows last read or committed and a log of changes. Typed
 * values go to buffer_ until post copies them into the row and logs the change, merging it with
 * any change already logged for that row. applyUpdates runs the matching update statement for each
 * log entry, and commitUpdates or cancelUpdates then settle the rows against the snapshot. As a
 * table model it shows the buffer in place of the current row while editing.
 */
#include "ui/forms/editable_query.h"

#include <algorithm>
#include <stdexcept>

namespace forms {

namespace {

// Unlike a position, the id stays fixed while inserts and deletes shift rows, which lets post and
// deleteCurrent find a row's logged change; paramsOf only walks fields_, so it never sends it.
constexpr char kRowId[] = "\x01ROW";  // a row's identity in the change log; never a field

// Upper-casing makes "nome" and "NOME" the same key.
QString key(const QString& field) { return field.toUpper(); }

}  // namespace

EditableQuery::EditableQuery(db::Connection& conn, db::Query query, UpdateStatements statements,
                             QList<QueryColumn> columns, QObject* parent)
    : QAbstractTableModel(parent),
      conn_(&conn),
      query_(std::move(query)),
      statements_(std::move(statements)),
      columns_(std::move(columns)) {}

void EditableQuery::open() {
    // Everything is reset first, so after a failed read the model ends empty and Inactive,
    // stateChanged is still sent and the error propagates.
    beginResetModel();
    rows_.clear();
    saved_.clear();
    log_.clear();
    buffer_.clear();
    fields_.clear();
    current_ = -1;
    state_ = State::Inactive;
    try {
        query_.close();
        const db::Result& r = query_.open(*conn_);
        for (int c = 0; c < r.columnCount(); ++c) fields_ << key(r.columnName(c));
        for (int i = 0; i < r.rowCount(); ++i) {
            Row row;
            for (int c = 0; c < r.columnCount(); ++c) row.insert(fields_[c], r.value(i, c));
            // Ids start as read positions, so the third row read gets 2.
            row.insert(QString::fromLatin1(kRowId), db::Value(i));
            rows_.push_back(std::move(row));
        }
    } catch (...) {
        endResetModel();
        emit stateChanged();
        throw;
    }
    // cancelUpdates returns to this snapshot until the next commitUpdates.
    saved_ = rows_;
    current_ = rows_.empty() ? -1 : 0;
    state_ = State::Browse;
    endResetModel();
    emit stateChanged();
    emit currentChanged();
}

void EditableQuery::close() {
    beginResetModel();
    query_.close();
    rows_.clear();
    saved_.clear();
    log_.clear();
    buffer_.clear();
    current_ = -1;
    state_ = State::Inactive;
    endResetModel();
    emit stateChanged();
}

void EditableQuery::setState(State state) {
    // Emits only on a real change.
    if (state_ == state) return;
    state_ = state;
    emit stateChanged();
}

void EditableQuery::setCurrent(int row) {
    // The same row or one out of range does nothing; otherwise a pending edit is posted first so
    // the typed values go to the row being left.
    if (row == current_ || row < 0 || row >= static_cast<int>(rows_.size())) return;
    if (isEditing()) post();
    current_ = row;
    emit currentChanged();
}

db::Value EditableQuery::value(const QString& field) const {
    // While editing the buffer answers, so typed values are read back before post; an unknown
    // field gives a null value.
    if (isEditing()) return buffer_.value(key(field));
    if (current_ < 0) return {};
    return rows_[current_].value(key(field));
}

void EditableQuery::setValue(const QString& field, const db::Value& value) {
    if (!isEditing()) throw std::logic_error("EditableQuery::setValue fora de edição");
    // Unknown fields are refused because paramsOf only sends fields_, so a stray key would never
    // reach the database.
    if (!fields_.contains(key(field)))
        throw std::logic_error("EditableQuery::setValue: campo desconhecido " +
                               field.toStdString());
    buffer_.insert(key(field), value);
    // The whole row repaints, since data() shows the buffer for it.
    if (current_ >= 0) emit dataChanged(index(current_, 0), index(current_, columnCount() - 1));
}

EditableQuery::Row EditableQuery::blankRow() const {
    Row row;
    for (const QString& f : fields_) row.insert(f, db::Value());
    return row;
}

void EditableQuery::insert() {
    if (state_ == State::Inactive) throw std::logic_error("EditableQuery::insert sem abrir");
    if (isEditing()) post();
    Row row = blankRow();
    // The new id is one more than the largest among the rows and the logged old rows, so it never
    // reuses the id a logged Delete still carries: with ids 0, 1 and 2 and row 2 deleted, the new
    // row gets 3.
    int maxId = -1;
    for (const Row& r : rows_)
        maxId = std::max<int>(maxId, r.value(QString::fromLatin1(kRowId)).toInt());
    for (const Change& c : log_)
        maxId = std::max<int>(maxId, c.old.value(QString::fromLatin1(kRowId)).toInt());
    row.insert(QString::fromLatin1(kRowId), db::Value(maxId + 1));
    const int at = static_cast<int>(rows_.size());
    beginInsertRows({}, at, at);
    rows_.push_back(row);
    endInsertRows();
    current_ = at;
    // The buffer starts as the blank row with its id, so post can match it to a logged change
    // later.
    buffer_ = row;
    setState(State::Insert);
    emit currentChanged();
}

void EditableQuery::edit() {
    if (isEditing()) return;
    if (current_ < 0) throw std::logic_error("EditableQuery::edit sem registro");
    buffer_ = rows_[current_];
    setState(State::Edit);
}

void EditableQuery::post() {
    if (!isEditing()) return;
    const QString id = QString::fromLatin1(kRowId);
    Row& row = rows_[current_];
    // A logged Insert or Modify of the same row absorbs the new values and keeps its kind and old
    // row, so inserting then editing stays one Insert, and two edits keep the first-read values
    // for the :OLD_ parameters.
    const auto pending = std::find_if(log_.begin(), log_.end(), [&](const Change& c) {
        return c.now.value(id) == row.value(id) && c.kind != Change::Delete;
    });
    if (pending != log_.end())
        pending->now = buffer_;
    else
        log_.push_back(Change{state_ == State::Insert ? Change::Insert : Change::Modify,
                              state_ == State::Insert ? blankRow() : row, buffer_});
    row = buffer_;
    buffer_.clear();
    setState(State::Browse);
    emit dataChanged(index(current_, 0), index(current_, columnCount() - 1));
}

void EditableQuery::cancel() {
    if (!isEditing()) return;
    const bool inserted = state_ == State::Insert;
    buffer_.clear();
    // Browse is set before the row is removed so data() stops showing the buffer.
    setState(State::Browse);
    if (inserted) {
        beginRemoveRows({}, current_, current_);
        rows_.erase(rows_.begin() + current_);
        endRemoveRows();
        // The inserted row was the last one, so the current row moves to the new last row, or to
        // -1 when none is left.
        current_ = std::min<int>(current_, static_cast<int>(rows_.size()) - 1);
        emit currentChanged();
    } else {
        emit dataChanged(index(current_, 0), index(current_, columnCount() - 1));
    }
}

void EditableQuery::deleteCurrent() {
    if (isEditing()) cancel();
    if (current_ < 0) return;
    const QString id = QString::fromLatin1(kRowId);
    const Row row = rows_[current_];
    Row old = row;
    bool neverSaved = false;
    // Earlier changes of the row are dropped. An Insert means the row was never written, so no
    // Delete is logged; a Modify supplies its old row, so the Delete's :OLD_ values are those read
    // from the database. A row read with NOME 'A', changed to 'B' and then deleted leaves one
    // Delete whose old NOME is 'A'.
    for (auto it = log_.begin(); it != log_.end();) {
        if (it->now.value(id) == row.value(id) && it->kind != Change::Delete) {
            if (it->kind == Change::Insert) neverSaved = true;
            if (it->kind == Change::Modify) old = it->old;
            it = log_.erase(it);
        } else {
            ++it;
        }
    }
    if (!neverSaved) log_.push_back(Change{Change::Delete, old, row});
    beginRemoveRows({}, current_, current_);
    rows_.erase(rows_.begin() + current_);
    endRemoveRows();
    current_ = std::min<int>(current_, static_cast<int>(rows_.size()) - 1);
    emit currentChanged();
}

bool EditableQuery::rowModified() const {
    // Browse and Inactive states never report a change.
    if (state_ == State::Edit) {
        for (const QString& f : fields_)
            if (buffer_.value(f) != rows_[current_].value(f)) return true;
        return false;
    }
    if (state_ == State::Insert) {
        for (const QString& f : fields_)
            if (!buffer_.value(f).isNull()) return true;
    }
    return false;
}

db::Params EditableQuery::paramsOf(const Change& change) const {
    db::Params params;
    // Both sets use upper-case names, so statements must name :NOME and :OLD_NOME; an insert's
    // OLD_ values are null, and a delete's new values are the row as deleted.
    for (const QString& f : fields_) {
        params.set(f.toStdString(), change.now.value(f));
        params.set(("OLD_" + f).toStdString(), change.old.value(f));
    }
    return params;
}

void EditableQuery::applyUpdates() {
    if (isEditing()) post();
    // Entries run in logged order and the log is kept, so when a statement throws the caller can
    // roll back and apply the same log again.
    for (const Change& c : log_) {
        const QString& sql = c.kind == Change::Insert   ? statements_.insertSql
                             : c.kind == Change::Modify ? statements_.modifySql
                                                        : statements_.deleteSql;
        if (sql.isEmpty()) throw std::logic_error("EditableQuery: sem comando para a alteração");
        conn_->exec(sql.toStdString(), paramsOf(c));
    }
}

void EditableQuery::commitUpdates() {
    log_.clear();
    // The current rows become the snapshot that cancelUpdates returns to.
    saved_ = rows_;
}

void EditableQuery::cancelUpdates() {
    beginResetModel();
    buffer_.clear();
    log_.clear();
    rows_ = saved_;
    // The current row is clamped to the restored rows, or set to the first when there was none; an
    // Inactive query stays Inactive.
    if (current_ >= static_cast<int>(rows_.size())) current_ = static_cast<int>(rows_.size()) - 1;
    if (current_ < 0 && !rows_.empty()) current_ = 0;
    if (state_ != State::Inactive) state_ = State::Browse;
    endResetModel();
    emit stateChanged();
    emit currentChanged();
}

int EditableQuery::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int EditableQuery::columnCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    // Without a column list every query field is shown in read order; with one, only the listed
    // columns are shown.
    return columns_.isEmpty() ? static_cast<int>(fields_.size())
                              : static_cast<int>(columns_.size());
}

QVariant EditableQuery::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= static_cast<int>(rows_.size())) return {};
    const QString field =
        columns_.isEmpty() ? fields_.value(index.column()) : key(columns_[index.column()].field);
    // While editing, the current row is drawn from the buffer so typed values show before post.
    const Row& row = (isEditing() && index.row() == current_) ? buffer_ : rows_[index.row()];
    const db::Value v = row.value(field);
    if (role == Qt::DisplayRole)
        return QueryTableModel::displayText(
            v, columns_.isEmpty() ? QString() : columns_[index.column()].displayFormat);
    if (role == QueryTableModel::ValueRole) return v.toVariant();
    return {};
}

QVariant EditableQuery::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    if (columns_.isEmpty()) return fields_.value(section);
    const QueryColumn& c = columns_.value(section);
    // An empty title falls back to the field name as written in the column list.
    return c.title.isEmpty() ? c.field : c.title;
}

}  // namespace forms
