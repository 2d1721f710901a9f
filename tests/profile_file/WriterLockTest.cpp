/*
 * Checks lockAgainstWriters, which locks a descriptor's file and reports Held, Replaced or Failed.
 * Held means an exclusive flock that other open file descriptions and other processes cannot take.
 * Replaced means the path no longer names the descriptor's file, because it was renamed over or
 * unlinked, and the lock is given back so the caller can reopen and retry. Through FaultInjector
 * the tests see each "lockFile" call: an EINTR is retried, and a persistent ENOLCK ends in Failed.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "FaultInjection.h"
#include "FileHelpers.h"
#include "profile/WriterLock.h"

namespace qm {
namespace {

using test::FaultInjector;
using test::ScratchDirectory;
using test::writeWholeFile;

// An open read-only descriptor that closes itself.
class Descriptor {
  public:
    // fd_ is -1 if open fails, and the destructor closes only a valid descriptor. Copying is
    // deleted so a descriptor is never closed twice.
    explicit Descriptor(const std::string& path) : fd_(open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    int fd() const { return fd_; }

  private:
    int fd_;
};

TEST(WriterLock, IsHeldWhileThePathNamesTheLockedFile) {
    ScratchDirectory dir;
    writeWholeFile(dir.file("qm.ini"), "[A]\n");
    Descriptor held(dir.file("qm.ini"));
    ASSERT_GE(held.fd(), 0);

    EXPECT_EQ(lockAgainstWriters(held.fd(), dir.file("qm.ini")), WriterLockResult::Held);

    // Another open file description of the same file cannot take the lock now.
    Descriptor other(dir.file("qm.ini"));
    // LOCK_NB keeps the test from hanging. EWOULDBLOCK shows the exclusive lock is held, because
    // flock locks belong to the open file description and the second open makes a new one.
    EXPECT_EQ(flock(other.fd(), LOCK_EX | LOCK_NB), -1);
    EXPECT_EQ(errno, EWOULDBLOCK);
}

TEST(WriterLock, AFileRenamedOverThePathMeansRetry) {
    ScratchDirectory dir;
    writeWholeFile(dir.file("qm.ini"), "[A]\n");
    // Opened before the rename, so this descriptor keeps pointing at the old file while the path
    // names the new one.
    Descriptor stale(dir.file("qm.ini"));
    writeWholeFile(dir.file("new.ini"), "[B]\n");
    ASSERT_EQ(rename(dir.file("new.ini").c_str(), dir.file("qm.ini").c_str()), 0);

    EXPECT_EQ(lockAgainstWriters(stale.fd(), dir.file("qm.ini")), WriterLockResult::Replaced);

    // The stale file's lock was given back.
    EXPECT_EQ(flock(stale.fd(), LOCK_EX | LOCK_NB), 0);
}

TEST(WriterLock, ARemovedPathMeansRetry) {
    ScratchDirectory dir;
    writeWholeFile(dir.file("qm.ini"), "[A]\n");
    Descriptor stale(dir.file("qm.ini"));
    ASSERT_EQ(unlink(dir.file("qm.ini").c_str()), 0);

    EXPECT_EQ(lockAgainstWriters(stale.fd(), dir.file("qm.ini")), WriterLockResult::Replaced);
}

TEST(WriterLock, AnInterruptedWaitIsResumedAndARefusalIsReported) {
    ScratchDirectory dir;
    writeWholeFile(dir.file("qm.ini"), "[A]\n");
    FaultInjector faults;
    {
        Descriptor held(dir.file("qm.ini"));
        // The first call fails with EINTR; the second recorded "lockFile" call shows the wait was
        // resumed.
        faults.failCall(1, EINTR);
        EXPECT_EQ(lockAgainstWriters(held.fd(), dir.file("qm.ini")), WriterLockResult::Held);
        EXPECT_EQ(faults.calls().front(), "lockFile");
        EXPECT_EQ(faults.calls().at(1), "lockFile");
    }
    faults.reset();
    faults.failEvery("lockFile", ENOLCK);
    Descriptor refused(dir.file("qm.ini"));
    EXPECT_EQ(lockAgainstWriters(refused.fd(), dir.file("qm.ini")), WriterLockResult::Failed);
}

TEST(WriterLock, AnotherProcessWaitsUntilTheHolderLetsGo) {
    ScratchDirectory dir;
    writeWholeFile(dir.file("qm.ini"), "[A]\n");
    int toChild[2];
    int toParent[2];
    ASSERT_EQ(pipe(toChild), 0);
    ASSERT_EQ(pipe(toParent), 0);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit, which skips destructors and gtest teardown; the lock goes
    // away when the process ends. Exit status 2 marks a pipe failure and 1 a failed lock.
    if (child == 0) {
        // Holds the lock until the parent says go, then exits, which gives it back.
        Descriptor held(dir.file("qm.ini"));
        const bool locked =
            lockAgainstWriters(held.fd(), dir.file("qm.ini")) == WriterLockResult::Held;
        const char reply = locked ? 'L' : 'F';
        char go = 0;
        if (write(toParent[1], &reply, 1) != 1 || read(toChild[0], &go, 1) != 1) {
            _exit(2);
        }
        _exit(locked ? 0 : 1);
    }
    char reply = 0;
    ASSERT_EQ(read(toParent[0], &reply, 1), 1);
    ASSERT_EQ(reply, 'L');

    Descriptor mine(dir.file("qm.ini"));
    // While the child holds the lock, a non-blocking attempt from a new open file description
    // fails.
    EXPECT_EQ(flock(mine.fd(), LOCK_EX | LOCK_NB), -1);

    const char go = 'G';
    ASSERT_EQ(write(toChild[1], &go, 1), 1);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // Once waitpid has reaped the child, its lock is gone and this process gets it.
    EXPECT_EQ(lockAgainstWriters(mine.fd(), dir.file("qm.ini")), WriterLockResult::Held);
    for (int fd : {toChild[0], toChild[1], toParent[0], toParent[1]}) {
        close(fd);
    }
}

}  // namespace
}  // namespace qm
