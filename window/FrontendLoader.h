// Which frontend shows dialogs in this process, and where its module is found.
//
// A graphical display is used when one is reachable by the environment's usual signs (DISPLAY,
// WAYLAND_DISPLAY, or QT_QPA_PLATFORM naming a platform explicitly); otherwise the terminal, when
// the process has one; otherwise no dialog can be shown. The modules live in the frontend folder
// beside the module that contains this layer: lib/quellmark/ for a library in lib/, and
// ../lib/quellmark/ for a program in bin/, which holds in the build tree and once installed.
// Nothing from the environment names a path: only the choice between the two frontends is made
// from it.
#pragma once

#include <string>
#include <vector>

#include "window/Frontend.h"

namespace qm {

inline constexpr const char* GRAPHICAL_FRONTEND_MODULE = "libqm-frontend-qt.so";
inline constexpr const char* TERMINAL_FRONTEND_MODULE = "libqm-frontend-tui.so";

enum class FrontendKind { Graphical, Terminal, None };

struct FrontendEnvironment {
    bool hasDisplay = false;
    bool hasTerminal = false;
};

FrontendKind chooseFrontendKind(const FrontendEnvironment& environment);

// Reads the display variables, and whether /dev/tty (the controlling terminal, which a terminal
// frontend draws on) can be opened.
FrontendEnvironment currentFrontendEnvironment();

// The folders searched for frontend modules, most likely first.
std::vector<std::string> frontendDirectories();

// The frontend for the next dialog: the one installed with useFrontend, or else the module of the
// kind the environment calls for, loaded on first use. nullptr when there is none, or its module is
// missing or refuses this layer's interface version.
Frontend* activeFrontend();

// Makes every dialog of this process use `frontend` (which must outlive that use) instead of the
// environment's choice; nullptr returns to the environment's choice. Returns the previous one. For
// programs that bring their own frontend, and for tests that script the user.
Frontend* useFrontend(Frontend* frontend);

}  // namespace qm
