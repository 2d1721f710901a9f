// The built qsetup tool's options command as a separate process: without any display or
// terminal it shows nothing and says so; in a terminal (a tmux session of a fixed size, so the
// test needs no terminal of its own) the dialog is drawn by the terminal frontend and the test
// presses its keys.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "TestFiles.h"

namespace qm::test {
namespace {

constexpr const char* PROFILE =
    "[Ups]\n"
    "SignallingType=Simple\n"
    "PortName=COM3\n"
    "NetViewAlerts=No\n"
    "Standalone=No\n"
    "[LineFail]\n"
    "ShutdownDelay=60\n"
    "Actions=LU\n"
    "NotifyDelay=5\n"
    "NotifyInterval=30\n"
    "[EventLogging]\n"
    "EventLogName=events.log\n"
    "[DataLogging]\n"
    "DataLogName=data.log\n"
    "[ErrorLogging]\n"
    "ErrorLogName=errors.log\n";

// Long enough for a sanitizer build on a busy machine.
constexpr auto PATIENCE = std::chrono::seconds(60);

// The variables by which a frontend finds a graphical display.
constexpr const char* DISPLAY_VARIABLES[] = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};

struct ToolRun {
    int exitStatus = -1;
    std::string out;
    std::string err;
};

std::string readAll(int fd) {
    std::string text;
    char buffer[4096];
    ssize_t count = 0;
    while ((count = read(fd, buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<std::size_t>(count));
    }
    return text;
}

// Runs the tool as a service would start it: in a session of its own, so without a controlling
// terminal, with no display variables and nothing on standard input.
ToolRun runWithoutDisplayOrTerminal(const std::vector<std::string>& arguments) {
    ToolRun run;
    int outPipe[2];
    FILE* errFile = std::tmpfile();
    if (pipe(outPipe) != 0 || errFile == nullptr) {
        ADD_FAILURE() << "pipe or tmpfile";
        return run;
    }
    static_cast<void>(std::fflush(nullptr));
    const pid_t child = fork();
    if (child == 0) {
        setsid();
        for (const char* variable : DISPLAY_VARIABLES) {
            unsetenv(variable);
        }
        const int nothing = open("/dev/null", O_RDONLY);
        dup2(nothing, STDIN_FILENO);
        dup2(outPipe[1], STDOUT_FILENO);
        dup2(fileno(errFile), STDERR_FILENO);
        close(outPipe[0]);
        close(outPipe[1]);
        std::vector<std::string> copies = arguments;
        std::string program = QSETUP_TOOL;
        std::vector<char*> argv{program.data()};
        for (std::string& argument : copies) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(outPipe[1]);
    run.out = readAll(outPipe[0]);
    close(outPipe[0]);
    int status = 0;
    waitpid(child, &status, 0);
    run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::rewind(errFile);
    run.err = readAll(fileno(errFile));
    static_cast<void>(std::fclose(errFile));
    return run;
}

// A shell word that stands for the text exactly.
std::string quoted(const std::string& text) {
    std::string word = "'";
    for (const char c : text) {
        word += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return word + "'";
}

// One tmux server of its own, with one session that runs a shell command; killed at the end.
class TmuxSession {
  public:
    explicit TmuxSession(const std::string& command)
        : socket_("qm-options-" + std::to_string(getpid()) + "-" + std::to_string(++count_)) {
        started_ = tmux("-f /dev/null new-session -d -x 100 -y 40 " + quoted(command)) == 0;
    }
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;
    ~TmuxSession() { tmux("kill-server >/dev/null 2>&1"); }

    bool isStarted() const { return started_; }

    // The screen as text, one line per row.
    std::string screen() const { return output("capture-pane -p"); }

    bool waitForScreenText(const std::string& text) const {
        const auto deadline = std::chrono::steady_clock::now() + PATIENCE;
        while (std::chrono::steady_clock::now() < deadline) {
            if (screen().find(text) != std::string::npos) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    bool sendKeys(const std::string& keys) const { return tmux("send-keys " + keys) == 0; }

  private:
    int tmux(const std::string& arguments) const {
        const std::string command = "tmux -L " + socket_ + " " + arguments;
        return std::system(command.c_str());
    }

    std::string output(const std::string& arguments) const {
        const std::string command = "tmux -L " + socket_ + " " + arguments + " 2>/dev/null";
        FILE* pipe = popen(command.c_str(), "r");
        if (pipe == nullptr) {
            return {};
        }
        std::string text = readAll(fileno(pipe));
        static_cast<void>(pclose(pipe));
        return text;
    }

    static inline int count_ = 0;
    std::string socket_;
    bool started_ = false;
};

class OptionsToolTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(scratch.valid());
        profile = scratch.file("quellmark.ini");
        writeBytes(profile, PROFILE);
    }

    std::vector<std::string> options() const {
        return {"options",  "--profile",    profile,        "--target", "/opt/quellmark",
                "--source", "/media/cdrom", "--standalone", "Yes"};
    }

    // Runs the tool in a terminal session; `keys` are pressed once the dialog is drawn.
    ToolRun runInTerminal(const std::string& keys) {
        ToolRun run;
        if (std::system("tmux -V >/dev/null 2>&1") != 0) {
            ADD_FAILURE() << "tmux is needed to run the tool in a terminal";
            return run;
        }
        const std::string out = scratch.file("out");
        const std::string err = scratch.file("err");
        const std::string status = scratch.file("status");
        std::string command = "env";
        for (const char* variable : DISPLAY_VARIABLES) {
            command += std::string(" -u ") + variable;
        }
        command += " " + quoted(QSETUP_TOOL);
        for (const std::string& argument : options()) {
            command += " " + quoted(argument);
        }
        command += " >" + quoted(out) + " 2>" + quoted(err) + "; echo $? >" + quoted(status);
        const TmuxSession session(command);
        EXPECT_TRUE(session.isStarted());
        EXPECT_TRUE(session.waitForScreenText("Quellmark startup")) << session.screen();
        EXPECT_TRUE(session.sendKeys(keys));
        const auto deadline = std::chrono::steady_clock::now() + PATIENCE;
        while (readBytes(status).empty() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        const std::string code = readBytes(status);
        EXPECT_FALSE(code.empty()) << "the tool did not end:\n" << session.screen();
        run.exitStatus = code.empty() ? -1 : std::atoi(code.c_str());
        run.out = readBytes(out);
        run.err = readBytes(err);
        return run;
    }

    // The printed lines with the time stamp, which the clock decides, checked and taken out.
    static std::string withoutTimeStamp(const std::string& printed) {
        static const std::regex stamp(
            "timeStamp: [0-2][0-9]:[0-5][0-9] [A-Z][a-z]+ [0-3][0-9] [0-9]{4}\n");
        std::smatch found;
        if (!std::regex_search(printed, found, stamp)) {
            ADD_FAILURE() << "no time stamp in\n" << printed;
            return printed;
        }
        return found.prefix().str() + found.suffix().str();
    }

    ScratchDir scratch;
    std::string profile;
};

TEST_F(OptionsToolTest, WithoutDisplayOrTerminalItShowsNothingAndSaysSo) {
    const ToolRun run = runWithoutDisplayOrTerminal(options());
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(withoutTimeStamp(run.out),
              "targetDirectory: /opt/quellmark\n"
              "dialogResult: \n"
              "netViewChange: \n"
              "chosenSignalling: \n");
    EXPECT_EQ(run.err,
              "qsetup options: the startup dialog cannot be shown: no display or terminal to "
              "show it on\n");
    EXPECT_EQ(readBytes(profile), PROFILE);
}

TEST_F(OptionsToolTest, EnterInTheTerminalIsOkAndTheOptionsAreWritten) {
    const ToolRun run = runInTerminal("Enter");
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(withoutTimeStamp(run.out),
              "targetDirectory: /opt/quellmark\n"
              "dialogResult: Ok\n"
              "netViewChange: No Change\n"
              "chosenSignalling: Simple\n");
    EXPECT_EQ(readBytes(profile),
              "[ Ups ]\n"
              " SignallingType = Simple\n"
              " PortName = COM3\n"
              " NetViewAlerts = No\n"
              " Standalone = Yes\n"
              "[ LineFail ]\n"
              " ShutdownDelay = 60\n"
              " Actions = LU\n"
              " NotifyDelay = 5\n"
              " NotifyInterval = 30\n"
              "[ EventLogging ]\n"
              " EventLogName = /opt/quellmark/events.log\n"
              "[ DataLogging ]\n"
              " DataLogName = /opt/quellmark/data.log\n"
              "[ ErrorLogging ]\n"
              " ErrorLogName = /opt/quellmark/errors.log\n");
}

TEST_F(OptionsToolTest, CancelInTheTerminalWritesNothing) {
    // Shift-Tab from the first field wraps round to the last tab stop, Cancel.
    const ToolRun run = runInTerminal("BTab Enter");
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(withoutTimeStamp(run.out),
              "targetDirectory: /opt/quellmark\n"
              "dialogResult: Cancel\n"
              "netViewChange: \n"
              "chosenSignalling: \n");
    EXPECT_EQ(readBytes(profile), PROFILE);
}

}  // namespace
}  // namespace qm::test
