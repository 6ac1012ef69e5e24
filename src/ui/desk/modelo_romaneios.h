#pragma once

#include <QColor>
#include <QStyledItemDelegate>

#include "desk/regras_mesa.h"
#include "ui/forms/query_table_model.h"

namespace desk {

// Font colour of a row's status: green concluded, blue in process, black pending;
// white on a selected row.
QColor corDaLinha(CorLinha cor);

// The desk's grid model: the list's columns, each row's font colour following its
// status (ForegroundRole).
class ModeloRomaneios : public forms::QueryTableModel {
    Q_OBJECT
public:
    explicit ModeloRomaneios(QObject* parent = nullptr);

    FigurasLinha figuras(int row) const;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
};

// Draws selected rows in white, whatever their status colour and whether the grid has
// the focus; the current row is drawn as selected while the grid has the focus.
class DelegateRomaneios : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

}  // namespace desk
