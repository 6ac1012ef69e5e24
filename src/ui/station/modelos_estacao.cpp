/*
 * Colours and per-row display texts for station grids, taken from callbacks installed on the
 * model. A role that has no callback falls through to the base query model.
 */
#include "ui/station/modelos_estacao.h"

#include <QBrush>

// Padrao, and any value not listed, yields an invalid colour, which data() turns into no
// foreground brush, so the view's own text colour stays.
QColor ModeloGradeEstacao::corDe(estacao::CorGrade cor) {
    switch (cor) {
        case estacao::CorGrade::Selecao:
            return Qt::white;
        case estacao::CorGrade::Vermelho:
            return Qt::red;
        case estacao::CorGrade::Verde:
            return QColor(0, 128, 0);
        case estacao::CorGrade::Marrom:
            return QColor(128, 0, 0);
        case estacao::CorGrade::Azul:
            return Qt::blue;
        case estacao::CorGrade::Preto:
            return Qt::black;
        case estacao::CorGrade::Padrao:
            break;
    }
    return {};
}

QVariant ModeloGradeEstacao::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    if (role == Qt::ForegroundRole && cor) {
        const QColor c = corDe(cor(index.row()));
        if (c.isValid()) return QBrush(c);
        return {};
    }
    if (role == Qt::BackgroundRole && fundo) {
        if (const std::optional<QColor> c = fundo(index.row())) return QBrush(*c);
        return {};
    }
    // The column bound check keeps columns()[...] in range; when the callback returns nullopt, the
    // base model's formatting is used.
    if (role == Qt::DisplayRole && texto && index.column() < columns().size()) {
        if (const std::optional<QString> t = texto(index.row(), columns()[index.column()].field))
            return *t;
    }
    return forms::QueryTableModel::data(index, role);
}
