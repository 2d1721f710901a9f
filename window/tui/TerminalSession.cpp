#include "window/tui/TerminalSession.h"

#include <curses.h>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <iterator>

#include "window/tui/CursesCanvas.h"

namespace qm::tui {

namespace {

// How long a lone Escape waits for the rest of a key sequence. Long enough for a terminal across
// a network to send an arrow key's bytes together, short enough not to be felt.
constexpr int ESCAPE_DELAY_MILLISECONDS = 100;
// Reads that fail without the terminal reporting a hang-up; beyond this many in a row the
// terminal is taken as lost rather than read forever.
constexpr int FAILED_READS_BEFORE_GIVING_UP = 100;

// The signals that end a process and would leave the terminal in the dialog's modes. The first
// ones are requests (from the terminal, the user or the system) that a program may handle and
// live on; the others are faults after which it does not go on.
constexpr int ENDING_SIGNALS[] = {SIGHUP,  SIGINT, SIGQUIT, SIGTERM, SIGABRT,
                                  SIGSEGV, SIGBUS, SIGFPE,  SIGILL};
constexpr std::size_t REQUEST_SIGNALS = 4;
constexpr std::size_t SIGNAL_COUNT = std::size(ENDING_SIGNALS);

// Everything a signal handler needs to give the terminal back, prepared while the session
// starts: plain data, read by the handler without locks or allocation.
struct Restoration {
    volatile std::sig_atomic_t armed = 0;
    int terminal = -1;
    termios modes{};
    char sequences[512] = {};
    std::size_t sequenceLength = 0;
    struct sigaction previous[SIGNAL_COUNT] = {};
    bool installed[SIGNAL_COUNT] = {};
};

Restoration restoration;
bool sessionRunning = false;

void restoreTerminalNow() {
    if (restoration.armed == 0) {
        return;
    }
    restoration.armed = 0;
    if (restoration.sequenceLength > 0) {
        (void)!write(restoration.terminal, restoration.sequences, restoration.sequenceLength);
    }
    (void)tcsetattr(restoration.terminal, TCSADRAIN, &restoration.modes);
}

void restorePreviousHandlers() {
    for (std::size_t index = 0; index < SIGNAL_COUNT; ++index) {
        if (restoration.installed[index]) {
            (void)sigaction(ENDING_SIGNALS[index], &restoration.previous[index], nullptr);
            restoration.installed[index] = false;
        }
    }
}

bool isFunction(const struct sigaction& action) {
    return (action.sa_flags & SA_SIGINFO) != 0 ||
           (action.sa_handler != SIG_DFL && action.sa_handler != SIG_IGN);
}

extern "C" void restoreTerminalOnSignal(int signal, siginfo_t* information, void* context) {
    const int savedErrno = errno;
    std::size_t index = 0;
    while (index < SIGNAL_COUNT && ENDING_SIGNALS[index] != signal) {
        ++index;
    }
    if (index == SIGNAL_COUNT || !restoration.installed[index]) {
        errno = savedErrno;
        return;
    }
    const struct sigaction& previous = restoration.previous[index];
    if (index < REQUEST_SIGNALS && isFunction(previous)) {
        // The program handles the request itself and may carry on with the dialog: its handler
        // runs, and the terminal stays the dialog's. Should the handler end the process with
        // exit(), the exit handler gives the terminal back.
        if ((previous.sa_flags & SA_SIGINFO) != 0) {
            previous.sa_sigaction(signal, information, context);
        } else {
            previous.sa_handler(signal);
        }
        errno = savedErrno;
        return;
    }
    restoreTerminalNow();
    // The signal then takes the course it would have taken without us: raised again under the
    // previous disposition, it arrives as soon as this handler returns (a fault arrives again
    // from the instruction that caused it).
    (void)sigaction(signal, &previous, nullptr);
    restoration.installed[index] = false;
    if (index < REQUEST_SIGNALS) {
        (void)raise(signal);
    }
    errno = savedErrno;
}

extern "C" void restoreTerminalAtExit() {
    restoreTerminalNow();
}

void installHandlers() {
    struct sigaction ours {};
    ours.sa_sigaction = restoreTerminalOnSignal;
    ours.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&ours.sa_mask);
    for (std::size_t index = 0; index < SIGNAL_COUNT; ++index) {
        if (restoration.installed[index]) {
            continue;
        }
        struct sigaction current {};
        if (sigaction(ENDING_SIGNALS[index], nullptr, &current) != 0 ||
            ((current.sa_flags & SA_SIGINFO) == 0 && current.sa_handler == SIG_IGN)) {
            continue;
        }
        if (sigaction(ENDING_SIGNALS[index], &ours, &restoration.previous[index]) == 0) {
            restoration.installed[index] = true;
        }
    }
}

// Appends a terminfo string, without its padding delays ("$<5>"), which only a terminal that
// needs time would want and a direct write cannot give.
void appendSequence(const char* capability) {
    const char* value = tigetstr(capability);
    if (value == nullptr || reinterpret_cast<std::intptr_t>(value) == -1) {
        return;
    }
    for (const char* next = value; *next != '\0'; ++next) {
        if (next[0] == '$' && next[1] == '<') {
            const char* end = std::strchr(next, '>');
            if (end != nullptr) {
                next = end;
                continue;
            }
        }
        if (restoration.sequenceLength + 1 < sizeof restoration.sequences) {
            restoration.sequences[restoration.sequenceLength++] = *next;
        }
    }
}

int openTerminal() {
    return open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
}

Key keyFromCode(wint_t code) {
    switch (code) {
        case KEY_UP:
            return {KeyKind::Up, {}};
        case KEY_DOWN:
            return {KeyKind::Down, {}};
        case KEY_LEFT:
            return {KeyKind::Left, {}};
        case KEY_RIGHT:
            return {KeyKind::Right, {}};
        case KEY_HOME:
            return {KeyKind::Home, {}};
        case KEY_END:
            return {KeyKind::End, {}};
        case KEY_PPAGE:
            return {KeyKind::PageUp, {}};
        case KEY_NPAGE:
            return {KeyKind::PageDown, {}};
        case KEY_BACKSPACE:
            return {KeyKind::Backspace, {}};
        case KEY_DC:
            return {KeyKind::Delete, {}};
        case KEY_BTAB:
            return {KeyKind::BackTab, {}};
        case KEY_ENTER:
            return {KeyKind::Enter, {}};
        case KEY_RESIZE:
            return {KeyKind::Resize, {}};
        default:
            break;
    }
    if (code == static_cast<wint_t>(KEY_F(4))) {
        return {KeyKind::OpenList, {}};
    }
    // Alt-Down, which terminals of the xterm family report as a key of its own.
    const char* name = keyname(static_cast<int>(code));
    if (name != nullptr && std::strcmp(name, "kDN3") == 0) {
        return {KeyKind::OpenList, {}};
    }
    return {KeyKind::Other, {}};
}

Key keyFromCharacter(wint_t character) {
    switch (character) {
        case L'\t':
            return {KeyKind::Tab, {}};
        case L'\n':
        case L'\r':
            return {KeyKind::Enter, {}};
        case 0x1B:
            return {KeyKind::Escape, {}};
        case 0x08:
        case 0x7F:
            return {KeyKind::Backspace, {}};
        default:
            break;
    }
    if (std::iswprint(character) == 0) {
        return {KeyKind::Other, {}};
    }
    char bytes[MB_LEN_MAX];
    std::mbstate_t state{};
    const std::size_t length = std::wcrtomb(bytes, static_cast<wchar_t>(character), &state);
    if (length == static_cast<std::size_t>(-1)) {
        return {KeyKind::Other, {}};
    }
    return {KeyKind::Text, std::string(bytes, length)};
}

}  // namespace

TerminalSession::TerminalSession() = default;

TerminalSession::~TerminalSession() {
    stop();
}

bool TerminalSession::isRunning() {
    return sessionRunning;
}

bool TerminalSession::start() {
    if (sessionRunning) {
        return false;
    }
    const int terminal = openTerminal();
    if (terminal < 0) {
        return false;
    }
    const int readSide = fcntl(terminal, F_DUPFD_CLOEXEC, 0);
    if (tcgetattr(terminal, &restoration.modes) != 0 || readSide < 0) {
        close(terminal);
        if (readSide >= 0) {
            close(readSide);
        }
        return false;
    }
    output_ = fdopen(terminal, "w");
    input_ = fdopen(readSide, "r");
    if (output_ == nullptr || input_ == nullptr) {
        if (output_ != nullptr) {
            (void)std::fclose(output_);
        } else {
            close(terminal);
        }
        if (input_ != nullptr) {
            (void)std::fclose(input_);
        } else {
            close(readSide);
        }
        output_ = input_ = nullptr;
        return false;
    }
    // Characters are read and shown in the user's encoding for the length of the session.
    const char* locale = std::setlocale(LC_CTYPE, nullptr);
    std::strncpy(previousLocale_, locale != nullptr ? locale : "C", sizeof previousLocale_ - 1);
    (void)std::setlocale(LC_CTYPE, "");

    restoration.terminal = terminal;
    restoration.sequenceLength = 0;
    restoration.armed = 1;
    static const bool exitHandlerRegistered = std::atexit(restoreTerminalAtExit) == 0;
    (void)exitHandlerRegistered;
    // Ours come first: curses would otherwise install handlers of its own that end the process.
    installHandlers();

    screen_ = newterm(nullptr, output_, input_);
    if (screen_ == nullptr) {
        restoreTerminalNow();
        restorePreviousHandlers();
        (void)std::fclose(output_);
        (void)std::fclose(input_);
        output_ = input_ = nullptr;
        (void)std::setlocale(LC_CTYPE, previousLocale_);
        return false;
    }
    sessionRunning = true;
    set_term(screen_);
    appendSequence("sgr0");
    appendSequence("rmkx");
    appendSequence("cnorm");
    appendSequence("rmcup");
    cbreak();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    set_escdelay(ESCAPE_DELAY_MILLISECONDS);
    canvas_ = std::make_unique<CursesCanvas>();
    return true;
}

void TerminalSession::stop() {
    if (screen_ == nullptr) {
        return;
    }
    canvas_.reset();
    endwin();
    delscreen(screen_);
    screen_ = nullptr;
    // endwin has put back the modes of the session's start already; this also covers a signal
    // handler that ran in between.
    if (restoration.armed != 0) {
        restoration.armed = 0;
        (void)tcsetattr(restoration.terminal, TCSADRAIN, &restoration.modes);
    }
    restorePreviousHandlers();
    (void)std::fclose(output_);
    (void)std::fclose(input_);
    output_ = input_ = nullptr;
    (void)std::setlocale(LC_CTYPE, previousLocale_);
    sessionRunning = false;
}

CellCanvas& TerminalSession::canvas() {
    return *canvas_;
}

void TerminalSession::show() {
    canvas_->show();
}

void TerminalSession::beep() {
    (void)::beep();
}

Key TerminalSession::readKey() {
    int failures = 0;
    for (;;) {
        wint_t character = 0;
        const int kind = wget_wch(stdscr, &character);
        if (kind == KEY_CODE_YES) {
            return keyFromCode(character);
        }
        if (kind == OK) {
            return keyFromCharacter(character);
        }
        pollfd terminal{restoration.terminal, POLLIN, 0};
        const bool hungUp =
            poll(&terminal, 1, 0) >= 0 && (terminal.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
        if (hungUp || ++failures > FAILED_READS_BEFORE_GIVING_UP) {
            return {KeyKind::Lost, {}};
        }
    }
}

}  // namespace qm::tui
