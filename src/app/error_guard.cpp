/*
 * Keeps the module's single error reporter in a global and sends escaped errors to it, or to the
 * log when there is none.
 */
#include "error_guard.h"

#include <QtGlobal>

namespace app {
namespace {
ErrorReporter* g_reporter = nullptr;
}

void setErrorReporter(ErrorReporter* reporter) { g_reporter = reporter; }
ErrorReporter* errorReporter() { return g_reporter; }

void reportError(const std::exception& error) noexcept {
    try {
        if (g_reporter) {
            g_reporter->report(error);
            return;
        }
    } catch (const std::exception& e) {
        // If the reporter itself throws, that failure is logged and the original error still
        // reaches the log below.
        qWarning("erro ao exibir a mensagem de erro: %s", e.what());
    } catch (...) {
    }
    qWarning("%s", error.what());
}

}  // namespace app
