// Runs a program the way a desktop or a service manager would start msgpane: in a session of its
// own (no controlling terminal), with an environment the test chooses, its standard error caught.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace qm::testing {

class ChildProcess {
  public:
    // `environment` holds NAME=value entries; the sanitizer options of the test are passed on.
    ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                 const std::vector<std::string>& environment);
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();

    bool isStarted() const { return pid_ > 0; }
    bool hasEnded();
    // Waits up to `seconds` for the end; false (and the process killed) when it did not end.
    bool waitForEnd(int seconds);
    // Valid after the end: the exit code, or -1 when the process ended through a signal.
    int exitCode() const { return exitCode_; }
    const std::string& standardError() const { return standardError_; }

  private:
    void collect(int status);

    pid_t pid_ = -1;
    int errorPipe_ = -1;
    int exitCode_ = -1;
    bool ended_ = false;
    std::string standardError_;
};

}  // namespace qm::testing
