#pragma once

#include <QObject>
#include <exception>
#include <functional>
#include <stdexcept>
#include <tuple>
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

namespace detail {

template <class F, class Tuple, std::size_t... I>
constexpr bool invocableWithLeading(std::index_sequence<I...>) {
    return std::is_invocable_v<const F&, std::tuple_element_t<I, Tuple>...>;
}

// Calls `f` with as many of the leading arguments kept in `args` (a tuple of
// references) as it takes, as a slot connected by Qt may take fewer than the signal has.
template <std::size_t N, class F, class Tuple>
void callWithLeading(const F& f, Tuple& args) {
    if constexpr (invocableWithLeading<F, Tuple>(std::make_index_sequence<N>{})) {
        [&]<std::size_t... I>(std::index_sequence<I...>) { f(std::get<I>(std::move(args))...); }
        (std::make_index_sequence<N>{});
    } else if constexpr (N > 0) {
        callWithLeading<N - 1>(f, args);
    } else {
        static_assert(N > 0, "the handler takes none of the signal's leading arguments");
    }
}

}  // namespace detail

// Connects a signal to a handler that runs inside guarded(): what a handler connected
// straight to a widget's signal must use whenever it can reach the database or the
// operator, so that no error escapes into the event loop (or into a nested one, such as
// a dialog's). The handler takes the signal's leading arguments, or none.
template <class Sender, class Signal, class Handler>
QMetaObject::Connection connectGuarded(const Sender* sender, Signal signal, const QObject* context,
                                       Handler handler) {
    // The declared return type keeps Qt's probing of how many of the signal's arguments
    // the functor takes from instantiating its body.
    return QObject::connect(
        sender, signal, context, [handler = std::move(handler)](auto&&... args) -> void {
            auto kept = std::forward_as_tuple(std::forward<decltype(args)>(args)...);
            guarded([&] { detail::callWithLeading<sizeof...(args)>(handler, kept); });
        });
}

}  // namespace app
