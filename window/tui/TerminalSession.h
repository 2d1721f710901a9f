// The process's terminal while a dialog is shown on it.
//
// The session draws on /dev/tty, the controlling terminal, not on standard output or input, so
// a program whose output goes to a file or a pipe still shows its dialogs. Starting the session
// switches the terminal to the alternate screen and to character-at-a-time input; stopping it
// gives the terminal back exactly as it was. That also happens on every other way out of the
// process while a session runs:
//   - signals that end it (hang-up, interrupt, quit, terminate, and the fatal faults): the
//     handler puts the terminal back with calls that are safe in a handler (the saved terminal
//     modes, and the terminal's own reset sequences written directly), then lets the signal take
//     its previous course; signals the process ignores stay ignored, and a request the process
//     handles itself goes to its handler with the terminal left to the dialog, which carries on;
//   - exit() while a dialog is up: an atexit handler does the same;
//   - errors inside the frontend: the view stops the session before it reports the failure.
// One session at a time per process.
#pragma once

#include <cstdio>
#include <memory>

#include "window/tui/CellCanvas.h"
#include "window/tui/DialogKeyboard.h"

struct screen;

namespace qm::tui {

class CursesCanvas;

class TerminalSession {
  public:
    // Whether a session runs in this process.
    static bool isRunning();

    TerminalSession();
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;
    ~TerminalSession();

    // False when the terminal cannot be taken over (none, an unknown type, another session).
    bool start();
    void stop();
    bool isActive() const { return screen_ != nullptr; }

    // Valid while the session is active.
    CellCanvas& canvas();
    // Brings the terminal up to date with the canvas.
    void show();
    void beep();
    // Waits for the next key.
    Key readKey();

  private:
    screen* screen_ = nullptr;
    std::FILE* output_ = nullptr;
    std::FILE* input_ = nullptr;
    std::unique_ptr<CursesCanvas> canvas_;
    char previousLocale_[256] = {};
};

}  // namespace qm::tui
