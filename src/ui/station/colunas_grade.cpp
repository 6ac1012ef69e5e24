/*
 * Gives each section of a grid's header a resize mode, stretching the chosen columns and fitting
 * the rest to their contents. The modes are applied again on every model reset, because a reset
 * brings sections back in the default mode.
 */
#include "ui/station/colunas_grade.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QTableView>

void ajustaColunas(QTableView* grade, const QList<int>& elasticas) {
    auto aplica = [grade, elasticas] {
        QHeaderView* cabecalho = grade->horizontalHeader();
        const int ultima = cabecalho->count() - 1;
        for (int i = 0; i <= ultima; ++i) {
            // With an empty list only the last column stretches; for example, four columns and no
            // list stretch column 3.
            const bool elastica = elasticas.isEmpty() ? i == ultima : elasticas.contains(i);
            cabecalho->setSectionResizeMode(
                i, elastica ? QHeaderView::Stretch : QHeaderView::ResizeToContents);
        }
    };
    aplica();
    // A reset of the model gives the header new sections with the default mode.
    QObject::connect(grade->model(), &QAbstractItemModel::modelReset, grade, aplica);
}
