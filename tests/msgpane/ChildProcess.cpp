/*
 * Starts a program through fork and execve with a chosen argument list and an environment built
 * from the caller's entries, and gathers its standard error through a pipe. The constructor leaves
 * the read end of that pipe non-blocking. hasEnded drains the pipe and polls waitpid without
 * blocking. collect records the exit status and takes what is left of the output. waitForEnd
 * repeats hasEnded until a deadline and kills the process once it passes.
 */
#include "tests/msgpane/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace qm::testing {

namespace {

// Taken from the test's own environment so the sanitizers keep their settings and the program can
// still find tools on its search path.
const char* const PASSED_ON[] = {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS", "PATH"};

}  // namespace

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                           const std::vector<std::string>& environment) {
    // The caller's entries come first and the passed-on variables are appended after them.
    std::vector<std::string> variables = environment;
    for (const char* name : PASSED_ON) {
        if (const char* value = std::getenv(name)) {
            variables.push_back(std::string(name) + "=" + value);
        }
    }
    // The argument and environment arrays point into strings that this constructor keeps alive
    // until execve copies them.
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 2);
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    envp.reserve(variables.size() + 1);
    for (std::string& variable : variables) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);

    int pipeEnds[2];
    // The close-on-exec ends vanish at execve, but dup2 clears that flag on the child's standard
    // error, so only that copy of the write end survives.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        return;
    }
    pid_ = fork();
    if (pid_ == 0) {
        setsid();
        const int nothing = open("/dev/null", O_RDWR);
        dup2(nothing, STDIN_FILENO);
        dup2(nothing, STDOUT_FILENO);
        dup2(pipeEnds[1], STDERR_FILENO);
        execve(program.c_str(), argv.data(), envp.data());
        // Reached only when execve fails. The child exits with 127 without running the parent's
        // cleanup.
        _exit(127);
    }
    // The parent must drop its write end, or reads would never see end of file.
    close(pipeEnds[1]);
    errorPipe_ = pipeEnds[0];
    // Non-blocking, so hasEnded can drain the pipe while the child still runs.
    fcntl(errorPipe_, F_SETFL, O_NONBLOCK);
}

ChildProcess::~ChildProcess() {
    // Kills and reaps a child that was never seen to end, so no process or zombie outlives the
    // test.
    if (pid_ > 0 && !ended_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (errorPipe_ >= 0) {
        close(errorPipe_);
    }
}

void ChildProcess::collect(int status) {
    ended_ = true;
    // For example, exit(3) gives 3, and death by SIGKILL gives -1.
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    char buffer[4096];
    ssize_t received = 0;
    while ((received = read(errorPipe_, buffer, sizeof buffer)) > 0) {
        standardError_.append(buffer, static_cast<std::size_t>(received));
    }
}

bool ChildProcess::hasEnded() {
    if (pid_ <= 0 || ended_) {
        return ended_;
    }
    char buffer[4096];
    ssize_t received = 0;
    // The pipe is drained before each poll so that a child with much output does not stall on a
    // full pipe.
    while ((received = read(errorPipe_, buffer, sizeof buffer)) > 0) {
        standardError_.append(buffer, static_cast<std::size_t>(received));
    }
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
        collect(status);
    }
    return ended_;
}

bool ChildProcess::waitForEnd(int seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!hasEnded()) {
        // A process that never started also counts as a timeout. A killed process is reaped and
        // collected, so its output stays readable.
        if (pid_ <= 0 || std::chrono::steady_clock::now() > deadline) {
            if (pid_ > 0) {
                kill(pid_, SIGKILL);
                int status = 0;
                waitpid(pid_, &status, 0);
                collect(status);
            }
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

}  // namespace qm::testing
