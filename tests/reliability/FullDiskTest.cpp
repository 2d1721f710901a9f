// A rewrite on a file system that fills up while the new content is written: the profile must
// stay byte for byte as it was, no temporary file may stay, and the failure must be reported
// (qsetup set exits 1, ProfileFile::writeValue gives PROFILE_WRITE_FAILED). The file system is a
// size-limited tmpfs mounted in a mount namespace of this process's own, so nothing of it is
// seen outside; that needs root, and the test is skipped without it.

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "HarnessSupport.h"
#include "profile/ProfileFile.h"

namespace qm::reliability {
namespace {

// Room for the profile and a little more, but never for a second copy of it.
constexpr const char* kTmpfsOptions = "size=512k,mode=0700";
constexpr std::size_t kFreeBytesLeft = std::size_t{48} * 1024;

// Unmounts the tmpfs when the test ends, whatever happens.
class Mounted {
  public:
    explicit Mounted(std::string path) : path_(std::move(path)) {}
    Mounted(const Mounted&) = delete;
    Mounted& operator=(const Mounted&) = delete;
    ~Mounted() { ::umount2(path_.c_str(), MNT_DETACH); }

  private:
    std::string path_;
};

// About 200 KB of distinct lines, with the section that is changed at the start, so that the
// rewrite has everything after it still to write when the space runs out.
std::string profileText() {
    std::string text = "[Ups]\nStandalone = no\n";
    for (int s = 0; s < 400; ++s) {
        text += "[Section " + std::to_string(s) + "]\n";
        for (int e = 0; e < 10; ++e) {
            text += "entry" + std::to_string(e) + " = value " + std::to_string(s * 10 + e) + "\n";
        }
    }
    return text;
}

std::size_t freeBytes(const std::string& path) {
    struct statvfs status {};
    return ::statvfs(path.c_str(), &status) == 0 ? status.f_bavail * status.f_frsize : 0;
}

TEST(FullDisk, RewriteThatFillsTheFileSystemChangesNothingAndIsReported) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "mounting a size-limited tmpfs needs root";
    }
    if (::unshare(CLONE_NEWNS) != 0) {
        GTEST_SKIP() << "no mount namespace of our own: " << std::strerror(errno);
    }
    // Mounts made from here on stay in this process's namespace.
    ASSERT_EQ(::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr), 0)
        << std::strerror(errno);
    const ScratchDirectory directory;
    ASSERT_EQ(
        ::mount("tmpfs", directory.path().c_str(), "tmpfs", MS_NOSUID | MS_NODEV, kTmpfsOptions), 0)
        << std::strerror(errno);
    const Mounted mounted(directory.path());

    const std::string profile = directory.file("full.ini");
    const std::string original = profileText();
    writeWholeFile(profile, original);
    const std::string ballast = directory.file("ballast");
    const std::size_t available = freeBytes(directory.path());
    ASSERT_GT(available, kFreeBytesLeft + original.size() / 4);
    writeWholeFile(ballast, std::string(available - kFreeBytesLeft, 'b'));
    ASSERT_LT(freeBytes(directory.path()), original.size());

    // Through the tool, as an installer would run it.
    std::string output;
    EXPECT_EQ(runProgram({QM_QSETUP_TOOL, "set", profile, "Ups", "Standalone", "yes"}, &output), 1);
    EXPECT_NE(output.find("qsetup set: cannot set [Ups] Standalone = yes in " + profile),
              std::string::npos)
        << output;
    EXPECT_EQ(readWholeFile(profile), original);
    EXPECT_EQ(temporaryFilesOf(directory.path(), "full.ini"), std::vector<std::string>{});

    // Through the library, which names the failing step.
    ProfileFile file(profile);
    EXPECT_EQ(file.writeValue("Section 399", "entry9", "changed"), PROFILE_WRITE_FAILED);
    EXPECT_EQ(readWholeFile(profile), original);
    EXPECT_EQ(temporaryFilesOf(directory.path(), "full.ini"), std::vector<std::string>{});

    // With the space back the same write succeeds: it was the space that was missing.
    ASSERT_EQ(::unlink(ballast.c_str()), 0);
    EXPECT_EQ(runProgram({QM_QSETUP_TOOL, "set", profile, "Ups", "Standalone", "yes"}, &output), 0)
        << output;
    const std::string changed = readWholeFile(profile);
    EXPECT_EQ(changed.rfind("[ Ups ]\n Standalone = yes\n[Section 0]\n", 0), 0U);
    EXPECT_EQ(changed.size(), original.size() - std::strlen("[Ups]\nStandalone = no\n") +
                                  std::strlen("[ Ups ]\n Standalone = yes\n"));
    std::cout << "reliability: full disk: tmpfs of " << kTmpfsOptions << ", a rewrite of a "
              << original.size() / 1024 << " KiB profile with " << kFreeBytesLeft / 1024
              << " KiB free failed through qsetup set (exit 1) and ProfileFile "
                 "(PROFILE_WRITE_FAILED), the profile unchanged, no temporary file left\n";
}

}  // namespace
}  // namespace qm::reliability
