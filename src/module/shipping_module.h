#pragma once

#include <QDateTime>
#include <QPointer>
#include <functional>
#include <memory>

#include "module_globals.h"

class QApplication;
class TF_ExpedicaoNovo;
struct pg_conn;
namespace app {
class ErrorReporter;
class Interaction;
}  // namespace app

// What the three exports do: the load-time block, the hand-over of the host's
// session, opening the desk and the release on exit. A call out of order (the desk
// before the session was handed over, anything after the release) throws and changes
// nothing.
class ShippingModule {
public:
    static ShippingModule& instance();

    // Load-time block: the module's application object when the host has none, the
    // shared forms and the data module in their fixed order, the date format. Until
    // the host hands its session over, escaped errors are shown in a plain message box.
    void load();
    // Adopts the host's connection, takes its hand-over parameters and language, and
    // installs the error form as the handler of escaped errors. Desks still open on
    // the previous session are closed first.
    void dbSync(pg_conn* handle);
    // Creates the desk; modal: clock check, then shown and freed; else shown at once.
    void openDesk(bool modal);
    // Closes the desks still open, then frees the shared objects in creation order,
    // each reference cleared first.
    void libExit();
    // Unload: releases what is left and the application object the module made.
    void unload();

    bool isLoaded() const { return state_ == State::Loaded || state_ == State::Synchronised; }
    bool isSynchronised() const { return state_ == State::Synchronised; }

    // Seams for tests: the workstation clock and the operator (clock warning).
    std::function<QDateTime()> workstationClock;
    app::Interaction* interaction = nullptr;

private:
    enum class State { Unloaded, Loaded, Synchronised, Released };

    ShippingModule();
    void requireLoaded(const char* entry) const;
    // The session may change or go only when no window of the module runs its own
    // modal loop: its handlers are still on the stack and would return into freed
    // objects.
    void requireNoModalWindow(const char* entry) const;
    void closeModelessDesks();
    void release();

    State state_ = State::Unloaded;
    QApplication* ownApplication_ = nullptr;
    std::unique_ptr<app::Interaction> defaultInteraction_;
    std::unique_ptr<app::ErrorReporter> plainErrors_;
    QList<QPointer<TF_ExpedicaoNovo>> modelessDesks_;
};
