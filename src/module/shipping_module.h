#pragma once

#include <QDateTime>
#include <QPointer>
#include <functional>
#include <memory>

#include "module_globals.h"

class QApplication;
struct pg_conn;
namespace app {
class Interaction;
}

// What the three exports do: the load-time block, the hand-over of the host's
// session, opening the desk and the release on exit.
class ShippingModule {
public:
    static ShippingModule& instance();

    // Load-time block: the module's application object when the host has none, the
    // shared forms and the data module in their fixed order, the date format.
    void load();
    // Adopts the host's connection, takes its hand-over parameters and language, and
    // installs the error form as the handler of escaped errors.
    void dbSync(pg_conn* handle);
    // Creates the desk; modal: clock check, then shown and freed; else shown at once.
    void openDesk(bool modal);
    // Frees the shared objects in creation order, each reference cleared first.
    void libExit();
    // Unload: frees modeless desks and the application object the module made.
    void unload();

    bool isLoaded() const { return loaded_; }

    // Seams for tests: the workstation clock and the operator (clock warning).
    std::function<QDateTime()> workstationClock;
    app::Interaction* interaction = nullptr;

private:
    ShippingModule();
    bool loaded_ = false;
    QApplication* ownApplication_ = nullptr;
    std::unique_ptr<app::Interaction> defaultInteraction_;
    QList<QPointer<QObject>> modelessDesks_;
};
