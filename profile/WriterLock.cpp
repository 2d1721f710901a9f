/*
 * Takes the exclusive flock on a profile descriptor, retrying after signal interruptions, then
 * checks that the path still names the locked file.
 */
#include "profile/WriterLock.h"

#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>

#include "profile/SystemCalls.h"

namespace qm {

WriterLockResult lockAgainstWriters(int fd, const std::string& path) {
    const SystemCalls& calls = systemCalls();
    int locked = calls.lockFile(fd, LOCK_EX);
    // An interrupted wait is not a refusal, so the lock is requested again.
    while (locked != 0 && errno == EINTR) {
        locked = calls.lockFile(fd, LOCK_EX);
    }
    if (locked != 0) {
        return WriterLockResult::Failed;
    }

    struct stat held {};
    struct stat named {};
    // Device and inode identify a file, so any mismatch or failed stat means the path now names
    // another file.
    const bool same = calls.statFile(fd, &held) == 0 && calls.statPath(path.c_str(), &named) == 0 &&
                      held.st_dev == named.st_dev && held.st_ino == named.st_ino;
    if (!same) {
        calls.lockFile(fd, LOCK_UN);
        return WriterLockResult::Replaced;
    }
    return WriterLockResult::Held;
}

}  // namespace qm
