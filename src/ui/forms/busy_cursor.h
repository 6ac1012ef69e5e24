#pragma once

#include <QGuiApplication>

namespace forms {

// Shows the hourglass for as long as it lives; the cursor comes back when the scope ends,
// also through an exception. Guards nest.
class BusyCursor {
public:
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace forms
