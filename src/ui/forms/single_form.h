#pragma once

#include "ui/forms/global_form.h"

// A screen with the close button B_Sair and its pop-up menu PopupMenu3 (Spanish texts).
// Enter moves to the next control, in a memo too; Esc runs Sair1Click.
class TF_Single_Form : public TF_Global_Form {
    Q_OBJECT
public:
    explicit TF_Single_Form(QWidget* parent = nullptr);

    // The close button; the same QAction is the menu item Sair1 ("&Salir", Esc).
    QAction* B_Sair() const { return sair_; }
    QAction* Sair1() const { return sair_; }
    QMenu* PopupMenu3() const { return popupMenu(); }

    // Closes (twice: the base closes already; closing again is harmless).
    void B_SairClick() override;
    // Clicks B_Sair: whatever handler B_Sair has now runs, a descendant's included.
    virtual void Sair1Click();

protected:
    void escapePressed() override;

private:
    QAction* sair_ = nullptr;
};

// The same screen with Portuguese texts; Enter in a memo types a new line.
class TF_Single_Form5 : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TF_Single_Form5(QWidget* parent = nullptr);

    QAction* B_Sair() const { return sair_; }
    QAction* Sair1() const { return sair_; }
    QMenu* PopupMenu3() const { return popupMenu(); }

    void B_SairClick() override;
    virtual void Sair1Click();

protected:
    void escapePressed() override;

private:
    QAction* sair_ = nullptr;
};
