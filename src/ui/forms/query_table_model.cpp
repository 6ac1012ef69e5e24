/*
 * The query grid model. It holds a db::Query, the result of its last open and optional column
 * definitions, and maps each view column to a result column index in resultColumns_. setQuery,
 * setColumns, reopen, close and setResult each wrap their change in beginResetModel/endResetModel
 * and rebuild that map with mapColumns. Cells are read through the map; data formats them with
 * displayText and headerData names them. orderByColumn rewrites the query's ordering with
 * db::replaceOrderBy and reopens it on the connection set beforehand.
 */
#include "ui/forms/query_table_model.h"

#include <QScopeGuard>
#include <stdexcept>

#include "database/errors.h"
#include "ui/forms/number_text.h"

namespace forms {
namespace {

bool isNumber(db::Value::Kind kind) {
    return kind == db::Value::Kind::Integer || kind == db::Value::Kind::Float ||
           kind == db::Value::Kind::Numeric;
}

// Every '.' becomes ',' with no grouping: "1234.5" shows as "1234,5".
QString withDecimalComma(QString text) {
    text.replace(u'.', kDecimalSeparator);
    return text;
}

}  // namespace

QueryTableModel::QueryTableModel(QObject* parent) : QAbstractTableModel(parent) {}

QueryTableModel::QueryTableModel(db::Query query, QList<QueryColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), query_(std::move(query)), columns_(std::move(columns)) {}

void QueryTableModel::setQuery(db::Query query) {
    beginResetModel();
    query_ = std::move(query);
    result_ = db::Result();
    mapColumns();
    endResetModel();
}

void QueryTableModel::setColumns(QList<QueryColumn> columns) {
    beginResetModel();
    columns_ = std::move(columns);
    mapColumns();
    endResetModel();
}

void QueryTableModel::reopen() {
    // Checked before beginResetModel, so a missing connection throws with the model untouched and
    // no reset left open.
    if (!connection_) throw std::logic_error("QueryTableModel::reopen sem conexão");
    beginResetModel();
    // The guard pairs endResetModel with the begin even when open throws, and maps the columns
    // against whatever result_ then holds.
    auto end = qScopeGuard([this] {
        mapColumns();
        endResetModel();
    });
    // Cleared first, so a failed open leaves the model empty rather than showing the old rows.
    result_ = db::Result();
    query_.close();
    result_ = query_.open(*connection_);
}

void QueryTableModel::close() {
    beginResetModel();
    query_.close();
    result_ = db::Result();
    mapColumns();
    endResetModel();
}

void QueryTableModel::setResult(db::Result result) {
    beginResetModel();
    result_ = std::move(result);
    mapColumns();
    endResetModel();
}

void QueryTableModel::mapColumns() {
    resultColumns_.clear();
    if (columns_.isEmpty()) {
        // Without definitions, each result column maps to itself.
        for (int i = 0; i < result_.columnCount(); ++i) resultColumns_.push_back(i);
        return;
    }
    for (const QueryColumn& c : columns_)
        resultColumns_.push_back(result_.columnIndex(c.field.toStdString()));
}

int QueryTableModel::resultColumn(int column) const {
    if (column < 0 || column >= static_cast<int>(resultColumns_.size())) return -1;
    return resultColumns_[column];
}

QString QueryTableModel::fieldOf(int column) const {
    if (columns_.isEmpty()) return result_.columnName(resultColumn(column));
    return column >= 0 && column < columns_.size() ? columns_[column].field : QString();
}

db::Value QueryTableModel::value(int row, int column) const {
    const int c = resultColumn(column);
    // An unmapped column or a row outside the result gives a default db::Value.
    if (c < 0 || row < 0 || row >= result_.rowCount()) return {};
    return result_.value(row, c);
}

// Looks the field up in the result directly, so it works for fields that have no column
// definition.
db::Value QueryTableModel::value(int row, const QString& field) const {
    const int c = result_.columnIndex(field.toStdString());
    if (c < 0 || row < 0 || row >= result_.rowCount()) return {};
    return result_.value(row, c);
}

QString QueryTableModel::sortField(int column) const {
    const int c = resultColumn(column);
    if (c < 0)
        throw db::StatementError("a coluna " + std::to_string(column) + " (" +
                                 fieldOf(column).toStdString() +
                                 ") não é uma coluna do resultado da consulta");
    return result_.columnName(c);
}

void QueryTableModel::orderByColumn(int column) {
    // Both checks come before replaceOrderBy, so a refused column or a missing connection leaves
    // the SQL as it was.
    const QString field = sortField(column);
    if (!connection_) throw std::logic_error("QueryTableModel::orderByColumn sem conexão");
    db::replaceOrderBy(query_.lines(), field);
    reopen();
}

int QueryTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : result_.rowCount();
}

int QueryTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(resultColumns_.size());
}

QVariant QueryTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return {};
    switch (role) {
        case Qt::DisplayRole: {
            const QString format =
                columns_.isEmpty() ? QString() : columns_[index.column()].displayFormat;
            return displayText(value(index.row(), index.column()), format);
        }
        case Qt::EditRole:
        case ValueRole:
            return value(index.row(), index.column()).toVariant();
        case Qt::TextAlignmentRole: {
            Qt::Alignment a =
                columns_.isEmpty() ? Qt::Alignment() : columns_[index.column()].alignment;
            // With no horizontal alignment given, each cell is aligned by its own value's kind, so
            // a Null cell in a numeric column goes left.
            if (!(a & Qt::AlignHorizontal_Mask))
                a |= isNumber(value(index.row(), index.column()).kind()) ? Qt::AlignRight
                                                                         : Qt::AlignLeft;
            if (!(a & Qt::AlignVertical_Mask)) a |= Qt::AlignVCenter;
            return QVariant::fromValue(a);
        }
        default:
            return {};
    }
}

QVariant QueryTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Vertical headers and sections past the last column fall back to the base class.
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (role) {
        case Qt::DisplayRole: {
            if (!columns_.isEmpty() && !columns_[section].title.isEmpty())
                return columns_[section].title;
            return fieldOf(section);
        }
        case FieldRole:
            return fieldOf(section);
        default:
            return {};
    }
}

QString QueryTableModel::displayText(const db::Value& value, const QString& displayFormat) {
    using Kind = db::Value::Kind;
    switch (value.kind()) {
        case Kind::Null:
            return {};
        case Kind::Integer:
        case Kind::Float:
        case Kind::Numeric: {
            if (displayFormat.isEmpty()) {
                // Without a format, integers show as plain digits and other numbers as their own
                // text with a decimal comma.
                if (value.kind() == Kind::Integer) return QString::number(value.toInt());
                return withDecimalComma(value.toString());
            }
            // "#,##0.00" gives 2 decimals with groups, "0.##" gives 2 without, and "#,##0" gives 0
            // with groups.
            const qsizetype point = displayFormat.indexOf(u'.');
            int decimals = 0;
            if (point >= 0)
                for (qsizetype i = point + 1; i < displayFormat.size(); ++i)
                    if (displayFormat[i] == u'0' || displayFormat[i] == u'#') ++decimals;
            const bool group = displayFormat.contains(u',');
            return formatNumber(value.toDouble(), decimals, group);
        }
        case Kind::Date:
            // Without a format, dates show as day/month/year.
            return value.toDate().toString(displayFormat.isEmpty() ? QStringLiteral("dd/MM/yyyy")
                                                                   : displayFormat);
        case Kind::DateTime:
            return value.toDateTime().toString(
                displayFormat.isEmpty() ? QStringLiteral("dd/MM/yyyy hh:mm:ss") : displayFormat);
        default:
            return value.toString();
    }
}

}  // namespace forms
