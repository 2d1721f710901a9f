/*
 * Runs a command inside a private tmux server per object, whose socket and files live in a fresh
 * temporary directory that the destructor removes. Each query and key press is a separate tmux
 * client started through runProgram with that socket, and its standard output is read back as
 * text. waitUntil polls such queries every 50 ms until a condition holds or the time is up. The
 * free helpers count columns in UTF-8 rows, read files and quote words for /bin/sh.
 */
#include "tests/tui/TmuxTerminal.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace qm::testing {

namespace {

constexpr auto POLL_INTERVAL = std::chrono::milliseconds(50);

// Runs a program without a shell and returns its standard output.
std::string runProgram(const std::vector<std::string>& arguments) {
    int output[2];
    if (pipe(output) != 0) {
        return {};
    }
    const pid_t child = fork();
    if (child == 0) {
        dup2(output[1], STDOUT_FILENO);
        close(output[0]);
        close(output[1]);
        std::vector<char*> argv;
        argv.reserve(arguments.size() + 1);
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    // The parent closes its write end before reading; otherwise read would never see end of file.
    // If exec fails, the child exits with 127 and the text stays empty.
    close(output[1]);
    std::string text;
    char buffer[4096];
    ssize_t received = 0;
    while ((received = read(output[0], buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<std::size_t>(received));
    }
    close(output[0]);
    if (child > 0) {
        waitpid(child, nullptr, 0);
    }
    return text;
}

// getline drops each newline, so a trailing newline adds no empty last line.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    std::string line;
    while (std::getline(stream, line)) {
        lines.push_back(line);
    }
    return lines;
}

}  // namespace

TmuxTerminal::TmuxTerminal(int columns, int rows, const std::string& command,
                           const std::string& terminal) {
    std::string pattern = (std::filesystem::temp_directory_path() / "qm-tui-XXXXXX").string();
    // If no directory can be made, no server is started and the socket stays empty.
    if (mkdtemp(pattern.data()) == nullptr) {
        return;
    }
    directory_ = pattern;
    socket_ = directory_ + "/tmux";
    const std::string configuration = directory_ + "/tmux.conf";
    // remain-on-exit keeps the pane after the command ends, so its last screen can still be
    // captured. With the status line off, the pane gets all the rows asked for.
    std::ofstream(configuration) << "set -g default-shell /bin/sh\n"
                                 << "set -g default-terminal " << terminal << "\n"
                                 << "set -g remain-on-exit on\n"
                                 << "set -g status off\n"
                                 << "set -g history-limit 1000\n";
    tmux({"-f", configuration, "new-session", "-d", "-x", std::to_string(columns), "-y",
          std::to_string(rows), "cd " + shellQuoted(directory_) + " && " + command});
    // tmux pane ids begin with '%'; an empty answer means no session came up.
    started_ = paneValue("#{pane_id}").rfind('%', 0) == 0;
}

TmuxTerminal::~TmuxTerminal() {
    if (!socket_.empty()) {
        // The server goes first, since its socket lives in the directory removed next.
        tmux({"kill-server"});
    }
    if (!directory_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(directory_, ignored);
    }
}

std::string TmuxTerminal::tmux(const std::vector<std::string>& arguments) const {
    std::vector<std::string> command = {QM_TMUX_PROGRAM, "-S", socket_};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return runProgram(command);
}

std::vector<std::string> TmuxTerminal::screen() const {
    return splitLines(tmux({"capture-pane", "-p"}));
}

std::string TmuxTerminal::styledRow(int row) const {
    const std::string index = std::to_string(row);
    const std::vector<std::string> lines =
        splitLines(tmux({"capture-pane", "-p", "-e", "-S", index, "-E", index}));
    return lines.empty() ? std::string() : lines.front();
}

bool TmuxTerminal::waitUntil(const std::function<bool()>& condition, int seconds) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (;;) {
        // The condition is tried before the deadline check, so it runs at least once even with
        // zero seconds.
        if (condition()) {
            return true;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(POLL_INTERVAL);
    }
}

bool TmuxTerminal::waitForText(const std::string& text, int seconds) const {
    return waitUntil(
        [&] {
            for (const std::string& row : screen()) {
                if (row.find(text) != std::string::npos) {
                    return true;
                }
            }
            return false;
        },
        seconds);
}

void TmuxTerminal::pressKeys(const std::vector<std::string>& keys) const {
    std::vector<std::string> arguments = {"send-keys"};
    arguments.insert(arguments.end(), keys.begin(), keys.end());
    // Each argument is a tmux key name such as "Escape", "BTab" or "F4", sent in the order given.
    tmux(arguments);
}

void TmuxTerminal::type(const std::string& text) const {
    // -l sends the text literally, so "45" is typed as characters and not read as key names.
    tmux({"send-keys", "-l", text});
}

void TmuxTerminal::resize(int columns, int rows) const {
    tmux({"resize-window", "-x", std::to_string(columns), "-y", std::to_string(rows)});
}

std::string TmuxTerminal::paneValue(const std::string& format) const {
    std::string value = tmux({"display-message", "-p", format});
    while (!value.empty() && value.back() == '\n') {
        value.pop_back();
    }
    return value;
}

std::string TmuxTerminal::dump() const {
    std::string text;
    for (const std::string& row : screen()) {
        // The "|" at each line's start makes leading blanks and empty rows visible in failure
        // messages.
        text += "|" + row + "\n";
    }
    return text;
}

int columnOf(const std::string& row, const std::string& text) {
    const std::size_t found = row.find(text);
    if (found == std::string::npos) {
        return -1;
    }
    int column = 0;
    for (std::size_t index = 0; index < found; ++index) {
        // Continuation bytes of UTF-8 add no column.
        if ((static_cast<unsigned char>(row[index]) & 0xC0) != 0x80) {
            ++column;
        }
    }
    return column;
}

std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string shellQuoted(const std::string& word) {
    std::string quoted = "'";
    for (const char character : word) {
        if (character == '\'') {
            // Inside single quotes nothing is special but the quote itself, which closes, adds an
            // escaped quote and reopens: it's becomes 'it'\''s'.
            quoted += "'\\''";
        } else {
            quoted += character;
        }
    }
    return quoted + "'";
}

}  // namespace qm::testing
