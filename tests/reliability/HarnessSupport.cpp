/*
 * Starts programs with posix_spawn with their output on a pipe, reads that output, and reaps the
 * children. It also gives scratch directories, whole-file reads and writes, and a scan for a
 * rewrite's temporary files. ChildProcess holds the pid, the pipe's read end and whether the child
 * has been reaped; kill and the destructor both end in wait, so a child is reaped only once.
 * runProgram uses the same spawn and read helpers but drains the output before waitpid, so a child
 * that fills the pipe does not stall.
 */
#include "HarnessSupport.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace qm::reliability {

namespace {

// The pointers point into argv's own strings, so argv must outlive the result. The trailing null
// ends the list as posix_spawn requires.
std::vector<char*> argumentPointers(const std::vector<std::string>& argv) {
    std::vector<char*> pointers;
    pointers.reserve(argv.size() + 1);
    for (const std::string& argument : argv) {
        pointers.push_back(const_cast<char*>(argument.c_str()));
    }
    pointers.push_back(nullptr);
    return pointers;
}

// Starts argv[0] with its standard output (and, when `withErrors`, its standard error) on the
// write end of a new pipe; the read end goes to `readFd`.
pid_t spawnWithPipe(const std::vector<std::string>& argv, bool withErrors, int& readFd) {
    int pipeFds[2];
    // O_CLOEXEC keeps both ends out of other children spawned at the same time. dup2 in the file
    // actions gives the child descriptors 1 and 2 without that flag, so its output still reaches
    // the pipe.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    if (withErrors) {
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    }
    std::vector<char*> pointers = argumentPointers(argv);
    pid_t pid = -1;
    // pointers[0] is taken as a path, since posix_spawn does not search PATH. The child gets this
    // process's environment.
    if (::posix_spawn(&pid, pointers[0], &actions, nullptr, pointers.data(), environ) != 0) {
        pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    readFd = pipeFds[0];
    return pid;
}

std::string readAll(int fd) {
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // Zero is end of file; any other error also ends the read and returns what was gathered.
        if (got <= 0) {
            return text;
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
}

int exitStatusOf(int status) {
    // A child ended by a signal, SIGKILL included, gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv) {
    // If the spawn fails, pid_ stays -1 and started() is false, but the pipe's read end may still
    // be open until the destructor closes it.
    pid_ = spawnWithPipe(argv, false, outputFd_);
}

ChildProcess::~ChildProcess() {
    if (pid_ > 0 && !reaped_) {
        kill();
    }
    if (outputFd_ >= 0) {
        ::close(outputFd_);
    }
}

void ChildProcess::kill() {
    // The reaped check keeps kill from signalling a pid that may already belong to another
    // process.
    if (pid_ <= 0 || reaped_) {
        return;
    }
    ::kill(pid_, SIGKILL);
    wait();
}

int ChildProcess::wait() {
    if (pid_ <= 0) {
        return -1;
    }
    if (!reaped_) {
        // status_ is kept, so later calls return the same status without waiting again.
        while (::waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {
        }
        reaped_ = true;
    }
    return exitStatusOf(status_);
}

bool ChildProcess::readLine(std::string& line) {
    line.clear();
    if (outputFd_ < 0) {
        return false;
    }
    // One byte at a time: nothing after the newline may be taken from the pipe.
    for (;;) {
        char c = 0;
        const ssize_t got = ::read(outputFd_, &c, 1);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // On end of output or an error, false is returned with any bytes read so far left in line.
        if (got <= 0) {
            return false;
        }
        if (c == '\n') {
            return true;
        }
        line.push_back(c);
    }
}

std::string ChildProcess::output() {
    if (outputFd_ < 0) {
        return {};
    }
    // readAll blocks until end of file, which comes only when the child's write end is closed,
    // hence the call after kill or wait.
    std::string text = readAll(outputFd_);
    ::close(outputFd_);
    outputFd_ = -1;
    return text;
}

int runProgram(const std::vector<std::string>& argv, std::string* output) {
    int readFd = -1;
    const pid_t pid = spawnWithPipe(argv, true, readFd);
    if (pid < 0) {
        if (readFd >= 0) {
            ::close(readFd);
        }
        return -1;
    }
    std::string text = readAll(readFd);
    ::close(readFd);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (output != nullptr) {
        *output = std::move(text);
    }
    return exitStatusOf(status);
}

ScratchDirectory::ScratchDirectory() {
    // An empty TMPDIR is treated as unset.
    const char* base = std::getenv("TMPDIR");
    std::string pattern =
        std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/qm-reliability-XXXXXX";
    // mkdtemp replaces the trailing XXXXXX in place, so pattern then holds the real name.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a scratch directory");
    }
    path_ = pattern;
}

ScratchDirectory::~ScratchDirectory() {
    std::error_code ignored;
    // The error_code overload keeps the destructor from throwing; a failed removal is ignored.
    std::filesystem::remove_all(path_, ignored);
}

std::string readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeWholeFile(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    // A file that could not be opened also fails here, so the test stops instead of running on a
    // missing profile.
    if (!out.flush()) {
        throw std::runtime_error("cannot write " + path);
    }
}

std::vector<std::string> temporaryFilesOf(const std::string& directory,
                                          const std::string& profileName) {
    std::vector<std::string> names;
    DIR* entries = ::opendir(directory.c_str());
    if (entries == nullptr) {
        return names;
    }
    const std::string prefix = "." + profileName + ".";
    while (const dirent* entry = ::readdir(entries)) {
        const std::string name = entry->d_name;
        // The name must be the prefix plus exactly six characters. For "crash.ini" that is the
        // 11-character prefix ".crash.ini." and 17 characters in all.
        if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0) {
            names.push_back(name);
        }
    }
    ::closedir(entries);
    return names;
}

}  // namespace qm::reliability
