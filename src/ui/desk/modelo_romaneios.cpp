/*
 * Supplies the manifest list's grid: fixed columns over a query model, a text colour per row taken
 * from each row's figures through corLinha, and a delegate that draws selected rows and the
 * current row in white.
 */
#include "ui/desk/modelo_romaneios.h"

#include <QAbstractItemView>
#include <QBrush>
#include <QPalette>

namespace desk {

QColor corDaLinha(CorLinha cor) {
    switch (cor) {
        case CorLinha::Selecionada:
            return QColor(Qt::white);
        case CorLinha::Concluido:
            return QColor(0x00, 0x80, 0x00);
        case CorLinha::Processo:
            return QColor(0x00, 0x00, 0xFF);
        case CorLinha::Pendente:
            return QColor(Qt::black);
    }
    // Reached only by a value outside the enum's cases.
    return QColor(Qt::black);
}

namespace {

QList<forms::QueryColumn> colunasGrade() {
    const Qt::Alignment direita = Qt::AlignRight | Qt::AlignVCenter;
    // Each column gives the field, the header, a format (dates only) and an alignment, and the two
    // counts are right-aligned.
    return {
        {QStringLiteral("DATA"), QStringLiteral("Data"), QStringLiteral("dd/MM/yyyy"), {}},
        {QStringLiteral("SEQUENCIAL_ROMANEIO"), QStringLiteral("Romaneio"), {}, {}},
        {QStringLiteral("PLACA_VEICULO"), QStringLiteral("Placa Veículo"), {}, {}},
        {QStringLiteral("REGIAO_NOME"), QStringLiteral("Região Venda"), {}, {}},
        {QStringLiteral("FANTASIA_REPRESENTANTE"), QStringLiteral("Vendedor"), {}, {}},
        {QStringLiteral("OBSERVACAO"), QStringLiteral("Observação"), {}, {}},
        {QStringLiteral("PEDIDOS"), QStringLiteral("Pedidos"), {}, direita},
        {QStringLiteral("EXPEDIDOS"), QStringLiteral("Expedidos"), {}, direita},
    };
}

}  // namespace

ModeloRomaneios::ModeloRomaneios(QObject* parent) : forms::QueryTableModel(parent) {
    setColumns(colunasGrade());
}

// FATURADOS and TEM_ITEM_LOTE are read from the row even though they are not grid columns. A value
// that is missing or not numeric becomes 0 through toInt.
FigurasLinha ModeloRomaneios::figuras(int row) const {
    FigurasLinha f;
    f.pedidos = value(row, QStringLiteral("PEDIDOS")).toInt();
    f.expedidos = value(row, QStringLiteral("EXPEDIDOS")).toInt();
    f.faturados = value(row, QStringLiteral("FATURADOS")).toInt();
    f.temItemLote = value(row, QStringLiteral("TEM_ITEM_LOTE")).toInt();
    return f;
}

QVariant ModeloRomaneios::data(const QModelIndex& index, int role) const {
    // Only the foreground colour is computed here, from the whole row's figures, so every cell of
    // a row gets the same colour.
    if (role == Qt::ForegroundRole && index.isValid())
        return QBrush(corDaLinha(corLinha(figuras(index.row()), false)));
    return forms::QueryTableModel::data(index, role);
}

void DelegateRomaneios::initStyleOption(QStyleOptionViewItem* option,
                                        const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    // The current row is highlighted while the grid has the focus, as the selected rows
    // are; it is not selected by that (printing takes the selected rows only).
    const auto* grade = qobject_cast<const QAbstractItemView*>(option->widget);
    // Comparing only the row marks every column of the current row.
    if (grade && grade->hasFocus() && grade->currentIndex().row() == index.row())
        option->state |= QStyle::State_Selected;
    // White text on every highlight, active or not, keeps the row colours from showing on the
    // selection background.
    if (option->state & QStyle::State_Selected) {
        const QColor branco = corDaLinha(CorLinha::Selecionada);
        option->palette.setColor(QPalette::Active, QPalette::HighlightedText, branco);
        option->palette.setColor(QPalette::Inactive, QPalette::HighlightedText, branco);
        option->palette.setColor(QPalette::Active, QPalette::Text, branco);
        option->palette.setColor(QPalette::Inactive, QPalette::Text, branco);
    }
}

}  // namespace desk
