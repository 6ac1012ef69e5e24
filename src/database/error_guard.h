#pragma once

#include <exception>
#include <functional>
#include <stdexcept>

#include "interaction.h"

namespace app {

// Receives every error that escapes an event handler of the module (the error form).
class ErrorReporter {
public:
    virtual ~ErrorReporter() = default;
    virtual void report(const std::exception& error) = 0;
};

// The module-wide reporter; installed when the host synchronises its session. Without
// one, errors are written to the log only.
void setErrorReporter(ErrorReporter* reporter);
ErrorReporter* errorReporter();

// Sends an escaped error to the reporter; never throws.
void reportError(const std::exception& error) noexcept;

// Runs an event handler: a silent abort ends it without a word, any other error goes
// to the reporter. Nothing escapes into the event loop.
template <class Handler>
void guarded(Handler&& handler) noexcept {
    try {
        std::forward<Handler>(handler)();
    } catch (const SilentAbort&) {
    } catch (const std::exception& e) {
        reportError(e);
    } catch (...) {
        reportError(std::runtime_error("erro desconhecido"));
    }
}

}  // namespace app
