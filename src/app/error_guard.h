#pragma once

#include <QObject>
#include <exception>
#include <functional>
#include <stdexcept>
#include <type_traits>
#include <utility>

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

// Connects a signal to a handler that runs inside guarded(): what a handler connected
// straight to a widget's signal must use whenever it can reach the database or the
// operator, so that no error escapes into the event loop (or into a nested one, such as
// a dialog's).
template <class Sender, class Signal, class Handler>
QMetaObject::Connection connectGuarded(const Sender* sender, Signal signal, const QObject* context,
                                       Handler handler) {
    return QObject::connect(
        sender, signal, context, [handler = std::move(handler)](auto&&... args) {
            guarded([&] {
                // A handler may take the signal's arguments or none of them.
                if constexpr (std::is_invocable_v<const Handler&, decltype(args)...>)
                    handler(std::forward<decltype(args)>(args)...);
                else
                    handler();
            });
        });
}

}  // namespace app
