#pragma once

#include <QDialog>

// The shared search dialogs created when the module loads. Each screen that needs a
// search fills one with its query and shows it.
class TF_PesquisaGlobal : public QDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal(QWidget* parent = nullptr) : QDialog(parent) {
        setObjectName(QStringLiteral("F_PesquisaGlobal"));
        setWindowTitle(QStringLiteral("Pesquisa"));
    }
};

class TF_PesquisaGlobal2 : public QDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal2(QWidget* parent = nullptr) : QDialog(parent) {
        setObjectName(QStringLiteral("F_PesquisaGlobal2"));
        setWindowTitle(QStringLiteral("Pesquisa"));
    }
};

class TF_PesquisaGlobal5 : public QDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5(QWidget* parent = nullptr) : QDialog(parent) {
        setObjectName(QStringLiteral("F_PesquisaGlobal5"));
        setWindowTitle(QStringLiteral("Pesquisa"));
    }
};

class TF_PesquisaGlobal5Report : public QDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5Report(QWidget* parent = nullptr) : QDialog(parent) {
        setObjectName(QStringLiteral("F_PesquisaGlobal5Report"));
        setWindowTitle(QStringLiteral("Pesquisa"));
    }
};
