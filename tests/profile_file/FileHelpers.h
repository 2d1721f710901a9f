// Small file-system helpers for the profile file tests: a scratch directory that removes itself,
// and whole-file reads and writes.
#pragma once

#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

namespace qm::test {

// A fresh directory under the system's temporary directory, removed with everything in it.
class ScratchDirectory {
  public:
    ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;
    ~ScratchDirectory();

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    // The names in the directory, "." and ".." left out, sorted.
    std::vector<std::string> names() const;

  private:
    std::string path_;
};

std::string readWholeFile(const std::string& path);
void writeWholeFile(const std::string& path, const std::string& content);
struct stat statOf(const std::string& path);
struct stat lstatOf(const std::string& path);

// The user id that tests running as root become when directory permissions must apply to them.
inline constexpr uid_t kOrdinaryUser = 65534;

// Runs `work` in a child process and returns its result (0 to 254). As root the child first
// becomes kOrdinaryUser, so that file permissions apply to it; 255 means that failed.
int runAsOrdinaryUser(const std::function<int()>& work);

}  // namespace qm::test
