#pragma once

#include <QString>
#include <QStringList>
#include <exception>

#include "app/error_guard.h"

// The module's error reporter while it lives: keeps the message of every error a guarded
// handler let escape, where the program would show the error form.
class ErrosGravados : public app::ErrorReporter {
public:
    ErrosGravados() { app::setErrorReporter(this); }
    ~ErrosGravados() override { app::setErrorReporter(nullptr); }
    ErrosGravados(const ErrosGravados&) = delete;
    ErrosGravados& operator=(const ErrosGravados&) = delete;

    void report(const std::exception& e) override { erros << QString::fromUtf8(e.what()); }

    QStringList erros;
};
