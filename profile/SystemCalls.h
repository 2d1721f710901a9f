// The system calls through which the library rewrites a profile file.
//
// Every call that can make a rewrite fail (creating the temporary file, writing it, syncing it,
// giving it the profile's mode and owner, moving it into place, locking the profile) goes through
// one table of named function pointers. Production code never changes the table. Tests replace
// single entries to make a chosen call fail, and then check that the profile on disk is exactly as
// it was and that no temporary file is left behind.
//
// The table is process-wide and unprotected: tests change it while no other thread uses the
// library.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

namespace qm {

struct SystemCalls {
    // open(2), for the directory that is synced after a rename.
    int (*openPath)(const char* path, int flags, mode_t mode);
    // mkostemp(3) with O_CLOEXEC: creates and opens a file from a name ending in "XXXXXX".
    int (*makeTemporary)(char* pathTemplate);
    // write(2)
    ssize_t (*writeFile)(int fd, const void* data, size_t size);
    // fsync(2)
    int (*syncFile)(int fd);
    // fchmod(2)
    int (*changeMode)(int fd, mode_t mode);
    // fchown(2)
    int (*changeOwner)(int fd, uid_t owner, gid_t group);
    // fstat(2)
    int (*statFile)(int fd, struct stat* status);
    // stat(2), following symbolic links
    int (*statPath)(const char* path, struct stat* status);
    // rename(2)
    int (*renamePath)(const char* from, const char* to);
    // unlink(2)
    int (*unlinkPath)(const char* path);
    // close(2)
    int (*closeFile)(int fd);
    // flock(2)
    int (*lockFile)(int fd, int operation);
    // realpath(3) with a caller's buffer of PATH_MAX bytes
    char* (*resolvePath)(const char* path, char* resolved);
    // geteuid(2)
    uid_t (*effectiveUser)();
};

// The table in use. Tests may assign to its entries; realSystemCalls() gives the originals back.
SystemCalls& systemCalls();

// The table of the real system calls, for restoring entries and for wrappers that call through.
const SystemCalls& realSystemCalls();

}  // namespace qm
