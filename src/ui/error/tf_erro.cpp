/*
 * Frameless error dialog. report hands the exception's text to Translate. Ordinary errors are
 * translated through the session when there is one, shown in Memo1, and kept raw in
 * sMensagemTecnica for "Copiar informações técnicas". Accounting errors are instead recorded,
 * listed and cleared by processAccountingError. Failures of the translation or of those accounting
 * steps, and accounting errors with no session, fall back to showErrorPlainly. Memo1's context
 * menu holds the copy and close actions.
 */
#include "tf_erro.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QStyle>

#include "app/error_translation.h"
#include "plain_error_box.h"
#include "ui_tf_erro.h"

TF_Erro::TF_Erro(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::TF_Erro>()) {
    ui_->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    ui_->Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(48, 48));

    popup_ = new QMenu(this);
    popup_->setObjectName(QStringLiteral("PopupMenu1"));
    auto* copy = popup_->addAction(QStringLiteral("Copiar informações técnicas"));
    copy->setObjectName(QStringLiteral("Copiarinformaestcnicas1"));
    auto* close = popup_->addAction(QStringLiteral("Fechar"));
    close->setObjectName(QStringLiteral("Fechar1"));
    close->setShortcut(Qt::Key_Return);
    // Adding the actions to the dialog makes the Return shortcut close it without opening the
    // menu.
    addAction(copy);
    addAction(close);

    app::connectGuarded(copy, &QAction::triggered, this,
                        [this] { Copiarinformaestcnicas1Click(); });
    connect(close, &QAction::triggered, this, [this] { SpeedButton1Click(); });
    connect(ui_->SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(ui_->Memo1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { popup_->popup(ui_->Memo1->mapToGlobal(pos)); });
}

TF_Erro::~TF_Erro() = default;

void TF_Erro::report(const std::exception& error) { Translate(QString::fromUtf8(error.what())); }

void TF_Erro::Translate(const QString& message) {
    // session is empty until the host hands its session over, and it may also return null; either
    // way s stays null.
    db::Session* s = session ? session() : nullptr;
    if (!app::isAccountingError(message)) {
        // The raw text is stored only on this path; an accounting error leaves the previous
        // technical text in place.
        sMensagemTecnica = message;
        QString shown = message;
        if (s) {
            try {
                shown = app::translateErrorMessage(*s, message);
            } catch (const std::exception& e) {
                // The translation itself failed (database unreachable): say so plainly.
                showErrorPlainly(message + QStringLiteral("\n\n") + QString::fromUtf8(e.what()));
                return;
            }
        }
        ui_->Memo1->setPlainText(shown);
        // Shown modally; Return, "Fechar" and SpeedButton1 all end it through accept().
        exec();
        return;
    }
    // The accounting path needs a connection, so without a session the message is only shown
    // plainly.
    if (!s) {
        // Nothing can be recorded without the session: the operator still sees the error.
        showErrorPlainly(message);
        return;
    }
    processAccountingError(*s, message);
}

void TF_Erro::processAccountingError(db::Session& s, const QString& message) {
    // When the main connection's transaction has failed, all the accounting steps go through the
    // side connection instead.
    db::Connection& conn = s.main().transactionFailed() ? s.side() : s.main();
    QString failure;
    // Only the first failure is kept. A listing error is therefore reported rather than a later
    // clearing error.
    auto noteFailure = [&failure](const QString& text) {
        if (failure.isEmpty()) failure = text;
    };
    try {
        app::recordAccountingInconsistencies(conn);
        if (showAccountingInconsistencies) showAccountingInconsistencies(conn);
    } catch (const std::exception& e) {
        noteFailure(QString::fromUtf8(e.what()));
    } catch (...) {
        // Catches exceptions that do not derive from std::exception, which the clearing step below
        // does not catch.
        noteFailure(QStringLiteral("erro desconhecido"));
    }
    // Cleared whether or not recording and listing worked.
    try {
        app::clearAccountingInconsistencies(conn);
    } catch (const std::exception& e) {
        noteFailure(QString::fromUtf8(e.what()));
    }
    // The operator sees the original accounting message followed by the first failure text.
    if (!failure.isEmpty()) showErrorPlainly(message + QStringLiteral("\n\n") + failure);
}

void TF_Erro::SpeedButton1Click() { accept(); }

void TF_Erro::Copiarinformaestcnicas1Click() {
    QApplication::clipboard()->setText(
        app::technicalReport(ui_->Memo1->toPlainText(), sMensagemTecnica));
}
