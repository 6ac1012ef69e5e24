#pragma once

#include "ui/error/inconsistency_report.h"
#include "ui/forms/query_table_model.h"
#include "ui/forms/single_form.h"

class QLabel;
class QTableView;

// Lists the accounting inconsistencies recorded after an error of the on-line
// accounting, with their count.
class TF_ProcessarContabilizacaoInconsistencia : public TF_Single_Form5 {
    Q_OBJECT
public:
    TF_ProcessarContabilizacaoInconsistencia(db::Connection& conn, const QString& empresa,
                                             const QString& periodo, QWidget* parent = nullptr);

    // Re-reads the list; true when it has rows.
    bool reopen();
    forms::QueryTableModel& Q_Inconsistencia() { return *model_; }

    QString sEmpresaContabil;
    QString sPeriodoContabil;

    virtual void B_ImprimeClick();
    // The listed rows as the report prints them, dated now.
    InconsistencyReport reportContents() const;

private:
    forms::QueryTableModel* model_ = nullptr;
    QTableView* grid_ = nullptr;
    QLabel* total_ = nullptr;
};

// Shows the inconsistency list when it has rows; the error form calls this.
void showAccountingInconsistencies(db::Connection& conn);
