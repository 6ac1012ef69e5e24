#pragma once

#include "ui/forms/toolbar_form.h"

// A small modal dialog with "&OK" and "&Cancela". Both buttons only close it (the
// result is QDialog::Rejected either way); a descendant overrides B_OKClick, runs the
// base first, then validates and stores its outcome in fields the caller reads after
// exec(). The dialog stays on screen until the handler returns. Esc clicks B_Cancela.
class TFilter : public forms::ToolbarForm {
    Q_OBJECT
public:
    explicit TFilter(QWidget* parent = nullptr);

    QAction* B_OK() const { return ok_; }
    QAction* B_Cancela() const { return cancela_; }

    virtual void B_OKClick();
    virtual void B_CancelaClick();

protected:
    void escapePressed() override;

private:
    QAction* ok_ = nullptr;
    QAction* cancela_ = nullptr;
};

// A small modal dialog whose buttons set the result: SpeedButton2 ("&OK") accepts,
// SpeedButton1 ("&Cancela") rejects; both first take the focus from the active control
// so that its pending value is posted. Esc clicks SpeedButton1.
class TFilter5 : public forms::ToolbarForm {
    Q_OBJECT
public:
    explicit TFilter5(QWidget* parent = nullptr);

    QAction* SpeedButton2() const { return ok_; }
    QAction* SpeedButton1() const { return cancel_; }

    virtual void SpeedButton2Click();
    virtual void SpeedButton1Click();

protected:
    void escapePressed() override;

private:
    void postActiveControl();

    QAction* ok_ = nullptr;
    QAction* cancel_ = nullptr;
};
