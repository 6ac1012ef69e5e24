/*
 * Keeps one process-wide beep handler in a function-local static. beep calls it when it is set and
 * falls back to QApplication::beep otherwise. setBeepHandler swaps it in and hands back the
 * previous handler, so a caller can restore it.
 */
#include "ui/forms/beep.h"

#include <QApplication>

namespace forms {
namespace {
std::function<void()>& handler() {
    static std::function<void()> h;
    return h;
}
}  // namespace

void beep() {
    if (handler())
        handler()();
    else
        QApplication::beep();
}

std::function<void()> setBeepHandler(std::function<void()> h) {
    return std::exchange(handler(), std::move(h));
}

}  // namespace forms
