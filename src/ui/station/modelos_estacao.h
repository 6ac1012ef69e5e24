#pragma once

#include <QColor>
#include <functional>
#include <optional>

#include "station/regras_estacao.h"
#include "ui/forms/query_table_model.h"

// A grid of the station over rows that the station's logic opened: the colour of each
// row's text and background and, for some columns, a per-row display text.
class ModeloGradeEstacao : public forms::QueryTableModel {
    Q_OBJECT
public:
    using forms::QueryTableModel::QueryTableModel;

    std::function<estacao::CorGrade(int linha)> cor;
    std::function<std::optional<QColor>(int linha)> fundo;
    // Display text of a cell; nullopt keeps the column's own format.
    std::function<std::optional<QString>(int linha, const QString& campo)> texto;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    static QColor corDe(estacao::CorGrade cor);
};
