// How the terminal tests learn the way a program ended: the shell line that runs it goes on to
// print its exit status and the terminal modes it left (line editing, echo, the signal keys, the
// line-end translations), then stays, so that the screen and the cursor can be read as the
// program left them.
#pragma once

#include <string>

namespace qm::testing {

inline const std::string END_REPORT =
    "echo \"exit=$?\"; printf 'modes: %s\\n' \"$(stty -a | tr ' ;' '\\n\\n' | "
    "grep -xE -- '-?(isig|icanon|echo|icrnl|opost)' | tr '\\n' ' ')\"; exec sleep 600";

// The report's modes line for a terminal given back as a shell expects it.
inline const std::string SANE_MODES = "modes: icrnl opost isig icanon echo";

// Dialogs are to be shown in the terminal: no display variable may lead to another frontend.
inline const std::string WITHOUT_DISPLAY = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ";

}  // namespace qm::testing
