/*
 * Tells whether the controlling terminal can show a dialog and reports its size. While a curses
 * session runs, its COLS and LINES are returned instead of setting the terminal up again.
 */
#include "window/tui/TerminalProbe.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdint>

#include "window/tui/TerminalSession.h"
// Last: the terminal description header defines macros with common names (columns, lines).
#include <curses.h>
#include <term.h>

namespace qm::tui {

namespace {

// Null marks an absent capability and -1 a name that is not a string capability; an empty value
// counts as absent too.
bool hasCapability(const char* capability) {
    const char* value = tigetstr(capability);
    return value != nullptr && reinterpret_cast<std::intptr_t>(value) != -1 && value[0] != '\0';
}

}  // namespace

bool probeTerminal(int& width, int& height) {
    if (TerminalSession::isRunning()) {
        width = COLS;
        height = LINES;
        return true;
    }
    const int terminal = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (terminal < 0) {
        return false;
    }
    int status = 0;
    bool usable = setupterm(nullptr, terminal, &status) == OK;
    if (usable) {
        usable = hasCapability("cup");
        winsize size{};
        // The kernel's window size is preferred, and terminfo's cols and lines are the fallback.
        // Width and height may be written even when the result is false.
        if (ioctl(terminal, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
            width = size.ws_col;
            height = size.ws_row;
        } else {
            width = tigetnum("cols");
            height = tigetnum("lines");
        }
        usable = usable && width > 0 && height > 0;
        (void)del_curterm(cur_term);
    }
    close(terminal);
    return usable;
}

}  // namespace qm::tui
