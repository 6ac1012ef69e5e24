#pragma once

#include <QList>

class QTableView;

// The columns of a station grid: each as wide as its title and its values, and the
// columns named in `elasticas` (names, descriptions) sharing the rest of the grid's
// width, or the last column when none is named. The grid keeps it across every reload
// of its model. Call after the grid has its model.
void ajustaColunas(QTableView* grade, const QList<int>& elasticas = {});
