#pragma once

#include <QString>
#include <functional>

namespace rotinas {

// Where the workstation name comes from; tests replace both readers.
struct FonteNomeTerminal {
    // Value of an environment variable, empty when unset.
    std::function<QString(const char* variable)> ambiente;
    // The local computer name.
    std::function<QString()> nomeComputador;

    // The process environment and the host name of this machine.
    static FonteNomeTerminal sistema();
};

// The local computer name is at most 15 characters, as the station settings were
// keyed under Windows.
inline constexpr int kTamanhoNomeComputador = 15;

// The station name, used to find per-station settings and written to logs: the
// remote-desktop client name ("ClientName") when it looks like a real one, otherwise
// the local computer name; upper case.
QString NomeTerminal(const FonteNomeTerminal& fonte = FonteNomeTerminal::sistema());

}  // namespace rotinas
