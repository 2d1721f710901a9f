// Processes and files for the reliability tests: child processes started with their standard
// output on a pipe, a scratch directory, whole-file reads, and the temporary files a rewrite
// leaves beside a profile.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace qm::reliability {

// A child process running a program, its standard output readable through a pipe and its
// standard error passed through. Killed and reaped when the object dies.
class ChildProcess {
  public:
    explicit ChildProcess(const std::vector<std::string>& argv);
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();

    bool started() const { return pid_ > 0; }
    // Sends SIGKILL and reaps the process.
    void kill();
    // Waits for the process to end; its exit status, or -1 when a signal ended it.
    int wait();
    // Waits for the next line of the process's standard output; false when the output ended
    // first. The line is returned without its newline.
    bool readLine(std::string& line);
    // Everything the process wrote to its standard output up to its end and not read by
    // readLine (call after kill or wait).
    std::string output();

  private:
    pid_t pid_ = -1;
    int outputFd_ = -1;
    bool reaped_ = false;
    int status_ = 0;
};

// Runs a program to its end; its exit status (-1 for a signal). Standard output and error go
// into `output` when it is given.
int runProgram(const std::vector<std::string>& argv, std::string* output = nullptr);

// A fresh directory under TMPDIR (or /tmp), removed with everything in it.
class ScratchDirectory {
  public:
    ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;
    ~ScratchDirectory();

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

std::string readWholeFile(const std::string& path);
void writeWholeFile(const std::string& path, const std::string& content);

// The names in `directory` that have the form of a rewrite's temporary file for the profile
// named `profileName`: "." + profileName + "." + six characters.
std::vector<std::string> temporaryFilesOf(const std::string& directory,
                                          const std::string& profileName);

}  // namespace qm::reliability
