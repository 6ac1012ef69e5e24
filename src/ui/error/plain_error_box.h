#pragma once

#include <QString>

#include "app/error_guard.h"

// The plain error display: a message box with the error's own text. It shows what the
// error form cannot: errors before the host hands its session over, and failures of
// the error form itself, so that no error is only written to the log.
void showErrorPlainly(const QString& text);

class PlainErrorReporter : public app::ErrorReporter {
public:
    void report(const std::exception& error) override;
};
