#pragma once

#include <functional>

namespace forms {

// The workstation's warning beep (QApplication::beep unless a handler is installed).
void beep();

// Replaces what beep() does, process-wide; an empty handler restores the system beep.
// Returns the handler that was installed before. Tests count beeps through it.
std::function<void()> setBeepHandler(std::function<void()> handler);

}  // namespace forms
