/*
 * Tests AtomicRewrite, which replaces a file's content through a temporary file. begin() checks
 * the target and creates the temporary beside it, the caller writes to stream(), and commit()
 * renames the finished temporary over the target, while discard() or destruction without commit
 * removes it. rewriteWith runs that sequence once. FaultInjector swaps the process-wide
 * systemCalls() table so that chosen calls fail with a given errno. The tests check that the
 * target always holds its whole old or whole new content, that no temporary is left, and that
 * mode, owner and symbolic link are kept.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "FaultInjection.h"
#include "FileHelpers.h"
#include "profile/AtomicRewrite.h"
#include "profile/SystemCalls.h"

namespace qm {
namespace {

using test::FaultInjector;
using test::readWholeFile;
using test::ScratchDirectory;
using test::writeWholeFile;

// Both contents have the same length and differ in one byte, so only a byte comparison tells them
// apart.
const std::string kOld = "[Ups]\n Type = 1\n";
const std::string kNew = "[Ups]\n Type = 2\n";

ProfileStatus rewriteWith(const std::string& path, const std::string& content) {
    AtomicRewrite rewrite;
    const ProfileStatus begun = rewrite.begin(path);
    if (begun != PROFILE_OK) {
        return begun;
    }
    // A short write is what some tests cause on purpose; commit() has to report it.
    (void)std::fwrite(content.data(), 1, content.size(), rewrite.stream());
    return rewrite.commit();
}

TEST(AtomicRewrite, CommitReplacesTheContentAndLeavesOnlyTheFile) {
    ScratchDirectory dir;
    writeWholeFile(dir.file("qm.ini"), kOld);

    EXPECT_EQ(rewriteWith(dir.file("qm.ini"), kNew), PROFILE_OK);

    EXPECT_EQ(readWholeFile(dir.file("qm.ini")), kNew);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"qm.ini"});
}

TEST(AtomicRewrite, TheTemporaryFileSitsBesideTheTargetUntilCommit) {
    ScratchDirectory dir;
    writeWholeFile(dir.file("qm.ini"), kOld);
    AtomicRewrite rewrite;
    ASSERT_EQ(rewrite.begin(dir.file("qm.ini")), PROFILE_OK);

    const std::string temporary = rewrite.temporaryPath();
    // rfind(prefix, 0) == 0 is a starts-with test: the temporary is a hidden name derived from the
    // target in the same directory, so the rename never crosses file systems.
    EXPECT_EQ(temporary.rfind(dir.path() + "/.qm.ini.", 0), 0U) << temporary;
    EXPECT_EQ(dir.names().size(), 2U);
    ASSERT_EQ(rewrite.commit(), PROFILE_OK);
    EXPECT_EQ(access(temporary.c_str(), F_OK), -1);
}

TEST(AtomicRewrite, WithoutCommitTheTargetStaysAndTheTemporaryGoes) {
    ScratchDirectory dir;
    writeWholeFile(dir.file("qm.ini"), kOld);
    {
        AtomicRewrite rewrite;
        ASSERT_EQ(rewrite.begin(dir.file("qm.ini")), PROFILE_OK);
        EXPECT_GE(std::fputs(kNew.c_str(), rewrite.stream()), 0);
        EXPECT_EQ(std::fflush(rewrite.stream()), 0);
    }
    EXPECT_EQ(readWholeFile(dir.file("qm.ini")), kOld);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"qm.ini"});

    AtomicRewrite discarded;
    ASSERT_EQ(discarded.begin(dir.file("qm.ini")), PROFILE_OK);
    EXPECT_GE(std::fputs(kNew.c_str(), discarded.stream()), 0);
    discarded.discard();
    EXPECT_EQ(discarded.stream(), nullptr);
    // After discard there is no stream, so commit fails as if begin had never succeeded.
    EXPECT_EQ(discarded.commit(), PROFILE_OPEN_FAILED);
    EXPECT_EQ(readWholeFile(dir.file("qm.ini")), kOld);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"qm.ini"});
}

TEST(AtomicRewrite, NoTargetOrATargetThatIsNoFileCreatesNothing) {
    ScratchDirectory dir;
    mkdir(dir.file("sub").c_str(), 0755);
    AtomicRewrite rewrite;
    // Both fail before a temporary exists, leaving the directory as it was.
    EXPECT_EQ(rewrite.begin(dir.file("missing.ini")), PROFILE_OPEN_FAILED);
    EXPECT_EQ(rewrite.begin(dir.file("sub")), PROFILE_OPEN_FAILED);
    EXPECT_EQ(rewrite.stream(), nullptr);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"sub"});
}

class AtomicRewriteMode : public ::testing::TestWithParam<mode_t> {};

TEST_P(AtomicRewriteMode, TheNewFileKeepsThePermissionBits) {
    ScratchDirectory dir;
    writeWholeFile(dir.file("qm.ini"), kOld);
    ASSERT_EQ(chmod(dir.file("qm.ini").c_str(), GetParam()), 0);

    ASSERT_EQ(rewriteWith(dir.file("qm.ini"), kNew), PROFILE_OK);

    // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the file
    // type; the 0444 case shows the target itself need not be writable.
    EXPECT_EQ(test::statOf(dir.file("qm.ini")).st_mode & 07777, GetParam());
    EXPECT_EQ(readWholeFile(dir.file("qm.ini")), kNew);
}

INSTANTIATE_TEST_SUITE_P(Modes, AtomicRewriteMode,
                         ::testing::Values(0600, 0640, 0644, 0444, 0664, 0604, 0755));

TEST(AtomicRewrite, AsRootTheNewFileKeepsOwnerAndGroup) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "only root can give a file to another owner";
    }
    ScratchDirectory dir;
    writeWholeFile(dir.file("qm.ini"), kOld);
    // The ids need not belong to existing accounts; the new file must still carry them.
    ASSERT_EQ(chown(dir.file("qm.ini").c_str(), 4321, 8765), 0);

    ASSERT_EQ(rewriteWith(dir.file("qm.ini"), kNew), PROFILE_OK);

    const struct stat after = test::statOf(dir.file("qm.ini"));
    EXPECT_EQ(after.st_uid, 4321U);
    EXPECT_EQ(after.st_gid, 8765U);
}

TEST(AtomicRewrite, NotAsRootTheOwnerIsNotTouched) {
    ScratchDirectory dir;
    writeWholeFile(dir.file("qm.ini"), kOld);
    FaultInjector faults;
    // Changing the owner would fail for an ordinary user; the rewrite must not depend on it.
    faults.failEvery("changeOwner", EPERM);
    // Reporting an ordinary user even when the suite runs as root makes the rewrite skip
    // changeOwner; with failEvery armed, the zero count below shows it was never called. The
    // injector's destructor restores this slot with the rest.
    systemCalls().effectiveUser = [] { return static_cast<uid_t>(1000); };

    EXPECT_EQ(rewriteWith(dir.file("qm.ini"), kNew), PROFILE_OK);

    EXPECT_EQ(std::count(faults.calls().begin(), faults.calls().end(), "changeOwner"), 0);
    EXPECT_EQ(readWholeFile(dir.file("qm.ini")), kNew);
}

TEST(AtomicRewrite, ASymbolicLinkStaysAndItsTargetIsRewritten) {
    ScratchDirectory linkDir;
    ScratchDirectory targetDir;
    writeWholeFile(targetDir.file("real.ini"), kOld);
    ASSERT_EQ(chmod(targetDir.file("real.ini").c_str(), 0640), 0);
    // The temporary must be made next to the resolved file, so the link survives, the real file
    // takes the new content with its 0640 mode, and neither directory keeps a temporary.
    ASSERT_EQ(symlink(targetDir.file("real.ini").c_str(), linkDir.file("qm.ini").c_str()), 0);

    ASSERT_EQ(rewriteWith(linkDir.file("qm.ini"), kNew), PROFILE_OK);

    EXPECT_TRUE(S_ISLNK(test::lstatOf(linkDir.file("qm.ini")).st_mode));
    EXPECT_EQ(readWholeFile(targetDir.file("real.ini")), kNew);
    EXPECT_EQ(test::statOf(targetDir.file("real.ini")).st_mode & 07777, 0640U);
    EXPECT_EQ(linkDir.names(), std::vector<std::string>{"qm.ini"});
    EXPECT_EQ(targetDir.names(), std::vector<std::string>{"real.ini"});
}

// Directory permissions do not stop root, so the rewrite runs in a child process that is an
// ordinary user.
TEST(AtomicRewrite, AReadOnlyDirectoryRefusesTheTemporaryAndKeepsTheFile) {
    ScratchDirectory dir;
    writeWholeFile(dir.file("qm.ini"), kOld);
    if (geteuid() == 0) {
        // As root the directory and file are handed to the ordinary user first, so that the
        // child's failure comes from the 0555 directory mode and not from ownership.
        ASSERT_EQ(chown(dir.path().c_str(), test::kOrdinaryUser, test::kOrdinaryUser), 0);
        ASSERT_EQ(chown(dir.file("qm.ini").c_str(), test::kOrdinaryUser, test::kOrdinaryUser), 0);
    }
    ASSERT_EQ(chmod(dir.path().c_str(), 0555), 0);

    const int result =
        test::runAsOrdinaryUser([&] { return rewriteWith(dir.file("qm.ini"), kNew); });

    EXPECT_EQ(result, PROFILE_OPEN_FAILED);
    EXPECT_EQ(readWholeFile(dir.file("qm.ini")), kOld);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"qm.ini"});
}

TEST(AtomicRewrite, ATemporaryThatCannotBeCreatedKeepsTheFile) {
    ScratchDirectory dir;
    writeWholeFile(dir.file("qm.ini"), kOld);
    FaultInjector faults;
    // Every attempt to create the temporary fails, so begin() reports OPEN_FAILED and commit is
    // never reached.
    faults.failEvery("makeTemporary", EACCES);

    EXPECT_EQ(rewriteWith(dir.file("qm.ini"), kNew), PROFILE_OPEN_FAILED);

    EXPECT_EQ(readWholeFile(dir.file("qm.ini")), kOld);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"qm.ini"});
}

TEST(AtomicRewrite, AShortWriteThenAFullDiskFailsAndKeepsTheFile) {
    ScratchDirectory dir;
    writeWholeFile(dir.file("qm.ini"), kOld);
    FaultInjector faults;
    // The first write gets half of its bytes through, the next one finds the disk full.
    static int writes = 0;
    writes = 0;
    systemCalls().writeFile = [](int fd, const void* data, size_t size) -> ssize_t {
        if (++writes == 1) {
            return realSystemCalls().writeFile(fd, data, size / 2);
        }
        errno = ENOSPC;
        return -1;
    };

    EXPECT_EQ(rewriteWith(dir.file("qm.ini"), kNew), PROFILE_WRITE_FAILED);

    // Two writes show the rewrite retried the unwritten half after the short write and gave up on
    // ENOSPC.
    EXPECT_EQ(writes, 2);
    EXPECT_EQ(readWholeFile(dir.file("qm.ini")), kOld);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"qm.ini"});
}

// Fails the first call of the rewrite, then the second, and so on, until a run has no call left
// to fail. After every run the file holds either the complete old content (the run failed) or the
// complete new one (it succeeded), and no temporary file remains.
TEST(AtomicRewrite, FailingEachSystemCallInTurnNeverLosesTheFile) {
    ScratchDirectory dir;
    // Several buffers' worth, so that the content takes more than one write.
    std::string bigNew;
    for (int line = 0; bigNew.size() < std::size_t{200} * 1024; ++line) {
        bigNew += " Key" + std::to_string(line) + " = value\n";
    }
    writeWholeFile(dir.file("qm.ini"), kOld);
    FaultInjector faults;
    std::set<std::string> failedNames;

    for (int n = 1;; ++n) {
        // reset clears only the plan, so the wrappers stay installed and counting restarts at 1
        // for each run.
        faults.reset();
        faults.failCall(n);
        const ProfileStatus result = rewriteWith(dir.file("qm.ini"), bigNew);
        const std::string failed = faults.failedCall();
        SCOPED_TRACE("call " + std::to_string(n) + " (" + failed + ") failed");
        EXPECT_EQ(dir.names(), std::vector<std::string>{"qm.ini"});

        // No failure means the run made fewer than n calls, so every call has been tried once and
        // the loop ends.
        if (failed.empty()) {
            EXPECT_EQ(result, PROFILE_OK);
            EXPECT_EQ(readWholeFile(dir.file("qm.ini")), bigNew);
            break;
        }
        failedNames.insert(failed);
        const auto before = faults.callsBeforeFailure();
        const bool renamed = std::find(before.begin(), before.end(), "renamePath") != before.end();
        if (renamed) {
            // Only the directory sync comes after the rename; the new content is in place.
            EXPECT_EQ(result, PROFILE_OK);
            EXPECT_EQ(readWholeFile(dir.file("qm.ini")), bigNew);
            faults.reset();
            // The old content is written back so the next run again starts from kOld.
            writeWholeFile(dir.file("qm.ini"), kOld);
        } else {
            // If makeTemporary succeeded before the failure, begin() returned OK and the failure
            // came from writing or committing, hence WRITE_FAILED; an earlier failure is begin()'s
            // and gives OPEN_FAILED.
            const bool begun =
                std::find(before.begin(), before.end(), "makeTemporary") != before.end();
            EXPECT_EQ(result, begun ? PROFILE_WRITE_FAILED : PROFILE_OPEN_FAILED);
            EXPECT_EQ(readWholeFile(dir.file("qm.ini")), kOld);
        }
        // Stops after 1000 runs so a rewrite that always reaches the nth call cannot loop forever.
        ASSERT_LT(n, 1000) << "the rewrite never ran without a failure";
    }

    // Each named step must have been the failing call in some run, showing the loop reached it;
    // changeOwner is expected only as root, since otherwise it is skipped.
    const std::set<std::string> mustHaveFailed = {"resolvePath", "statPath",  "makeTemporary",
                                                  "writeFile",   "syncFile",  "changeMode",
                                                  "closeFile",   "renamePath"};
    for (const auto& name : mustHaveFailed) {
        EXPECT_EQ(failedNames.count(name), 1U) << name << " was never made to fail";
    }
    if (geteuid() == 0) {
        EXPECT_EQ(failedNames.count("changeOwner"), 1U);
    }
}

}  // namespace
}  // namespace qm
