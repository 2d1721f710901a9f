/*
 * Test helpers for the profile file tests: a scratch directory made by mkdtemp and removed
 * recursively, binary whole-file reads and writes, stat and lstat wrappers, and a runner that
 * forks and drops root before running work. Failures are reported through gtest's nonfatal macros,
 * or ASSERT inside a void helper, which returns from the helper only, so the calling test goes on
 * with whatever value it got.
 */
#include "FileHelpers.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace qm::test {

ScratchDirectory::ScratchDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qm-profile-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX in place, so the pattern must be a writable buffer; on
    // failure path_ keeps the unreplaced template.
    if (mkdtemp(pattern.data()) == nullptr) {
        ADD_FAILURE() << "cannot create a scratch directory";
    }
    path_ = pattern;
}

ScratchDirectory::~ScratchDirectory() {
    std::error_code ignored;
    // A test may have left the directory read-only.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    // The error_code overloads keep the destructor from throwing, e.g. when mkdtemp failed and the
    // path does not exist.
    std::filesystem::remove_all(path_, ignored);
}

std::vector<std::string> ScratchDirectory::names() const {
    std::vector<std::string> result;
    // directory_iterator never yields "." or "..", and its order is unspecified, so the sort is
    // what lets tests compare with a literal vector.
    for (const auto& entry : std::filesystem::directory_iterator(path_)) {
        result.push_back(entry.path().filename().string());
    }
    std::sort(result.begin(), result.end());
    return result;
}

std::string readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << "cannot read " << path;
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

void writeWholeFile(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    out.close();
    ASSERT_TRUE(out.good()) << "cannot write " << path;
}

struct stat statOf(const std::string& path) {
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    return status;
}

struct stat lstatOf(const std::string& path) {
    struct stat status {};
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    return status;
}

int runAsOrdinaryUser(const std::function<int()>& work) {
    const pid_t child = fork();
    if (child < 0) {
        ADD_FAILURE() << "cannot fork";
        return 255;
    }
    if (child == 0) {
        // setgid must come before setuid, because once the uid is no longer root the process may
        // not change its group; exit code 255 is kept for this failure.
        if (geteuid() == 0 && (setgid(kOrdinaryUser) != 0 || setuid(kOrdinaryUser) != 0)) {
            _exit(255);
        }
        // Only the low 8 bits of an exit code reach the parent, so the mask makes that explicit:
        // work returning 256 would be seen as 0.
        _exit(work() & 0xff);
    }
    int status = 0;
    // WIFEXITED is false when the child died by a signal, for instance one raised by the work
    // itself, and then no exit status exists.
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        ADD_FAILURE() << "the child process did not end normally";
        return 255;
    }
    return WEXITSTATUS(status);
}

}  // namespace qm::test
