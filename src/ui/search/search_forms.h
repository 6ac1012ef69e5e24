#pragma once

#include <QDialog>

// The shared search dialogs created when the module loads. Each screen that needs a
// search fills one with its query and shows it.
class SharedSearchDialog : public QDialog {
    Q_OBJECT
public:
    explicit SharedSearchDialog(const char* objectName, QWidget* parent = nullptr)
        : QDialog(parent) {
        setObjectName(QString::fromLatin1(objectName));
        setWindowTitle(QStringLiteral("Pesquisa"));
    }
};

class TF_PesquisaGlobal : public SharedSearchDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal(QWidget* parent = nullptr)
        : SharedSearchDialog("F_PesquisaGlobal", parent) {}
};

class TF_PesquisaGlobal2 : public SharedSearchDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal2(QWidget* parent = nullptr)
        : SharedSearchDialog("F_PesquisaGlobal2", parent) {}
};

class TF_PesquisaGlobal5 : public SharedSearchDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5(QWidget* parent = nullptr)
        : SharedSearchDialog("F_PesquisaGlobal5", parent) {}
};

class TF_PesquisaGlobal5Report : public SharedSearchDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5Report(QWidget* parent = nullptr)
        : SharedSearchDialog("F_PesquisaGlobal5Report", parent) {}
};
