#pragma once

#include <QDialog>
#include <functional>
#include <memory>

#include "app/error_guard.h"
#include "database/session.h"

namespace Ui {
class TF_Erro;
}
class QAction;
class QMenu;

// Shows every error that escapes a screen: the database's translation for the
// operator, with the raw text kept as technical information for the clipboard. Errors
// of the on-line accounting list the pending inconsistencies instead.
class TF_Erro : public QDialog, public app::ErrorReporter {
    Q_OBJECT
public:
    explicit TF_Erro(QWidget* parent = nullptr);
    ~TF_Erro() override;

    // Where the translation is asked; set when the host hands its session over.
    std::function<db::Session*()> session;
    // Lists the recorded accounting inconsistencies (shown when there are any).
    std::function<void(db::Connection&)> showAccountingInconsistencies;

    void Translate(const QString& message);
    void report(const std::exception& error) override;

    QString sMensagemTecnica;

    void SpeedButton1Click();
    void Copiarinformaestcnicas1Click();

private:
    // Records, lists and clears the pending accounting inconsistencies; a failure of
    // any step is shown with the accounting error, and the clearing runs regardless.
    void processAccountingError(db::Session& s, const QString& message);

    std::unique_ptr<Ui::TF_Erro> ui_;
    QMenu* popup_ = nullptr;
};
