#pragma once

#include <QString>
#include <exception>

namespace app {

// Stops an action after its message has been shown. Caught at every event-handler
// boundary and never shown to the operator.
class SilentAbort : public std::exception {
public:
    const char* what() const noexcept override { return "silent abort"; }
};

[[noreturn]] inline void abortSilently() { throw SilentAbort(); }

// How logic talks to the operator. Windows implement it with dialogs; tests with a
// scripted double that records what was shown and answers from a script.
class Interaction {
public:
    enum class Icon { Information, Warning, Error, Confirmation };
    enum class Buttons { Ok, YesNo, OkCancel, YesNoCancel };
    enum class Answer { Ok, Cancel, Yes, No };

    virtual ~Interaction() = default;

    // A standard message box; returns the button chosen.
    virtual Answer ask(Icon icon, const QString& text, const QString& caption, Buttons buttons) = 0;

    void inform(const QString& text, const QString& caption = {}) {
        ask(Icon::Information, text, caption, Buttons::Ok);
    }
    void warn(const QString& text, const QString& caption = {}) {
        ask(Icon::Warning, text, caption, Buttons::Ok);
    }
    void error(const QString& text, const QString& caption = {}) {
        ask(Icon::Error, text, caption, Buttons::Ok);
    }
    bool confirm(const QString& text, const QString& caption = {}) {
        return ask(Icon::Confirmation, text, caption, Buttons::YesNo) == Answer::Yes;
    }
};

}  // namespace app
