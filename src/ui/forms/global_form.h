#pragma once

#include "ui/forms/toolbar_form.h"

class QFrame;

// The plain screen frame: the tool bar strip and the close handler, with no button of
// its own. Esc runs B_SairClick.
class TF_Global_Form : public forms::ToolbarForm {
    Q_OBJECT
public:
    // Lets the caller's screen repaint before the new form builds its contents.
    explicit TF_Global_Form(QWidget* parent = nullptr);

    // Closes the form; shown modally, it ends with QDialog::Rejected. A descendant
    // replaces it by overriding and calls the base first.
    virtual void B_SairClick();

protected:
    void escapePressed() override;
    // B_Sair on the tool bar (kept last) and PopupMenu3, one QAction with the Esc
    // shortcut, bound to B_SairClick.
    QAction* installCloseButton(const QString& caption, const QString& menuCaption,
                                const QString& toolTip);
};

// The frame of the "5" screens: a one-pixel spacer panel, Panel_Separator_1, is the
// first item of the tool bar.
class TF_Global_Form5 : public TF_Global_Form {
    Q_OBJECT
public:
    explicit TF_Global_Form5(QWidget* parent = nullptr);

    QFrame* Panel_Separator_1() const { return separator_; }

private:
    QFrame* separator_ = nullptr;
};
