/*
 * Builds one table of the real calls and hands out a mutable copy as the table in use, so entries
 * replaced through systemCalls() leave realSystemCalls() returning the originals for restoring.
 */
#include "profile/SystemCalls.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace qm {
namespace {

// Small adapters where the library call's signature differs from the table's.
int openPath(const char* path, int flags, mode_t mode) {
    return ::open(path, flags, mode);
}
int makeTemporary(char* pathTemplate) {
    // The flag is fixed here, so the temporary file's descriptor is not inherited by programs
    // started meanwhile.
    return ::mkostemp(pathTemplate, O_CLOEXEC);
}
int statFile(int fd, struct stat* status) {
    return ::fstat(fd, status);
}
int statPath(const char* path, struct stat* status) {
    return ::stat(path, status);
}
uid_t effectiveUser() {
    return ::geteuid();
}

// Designated initializers must follow the member order of SystemCalls, or this fails to compile.
constexpr SystemCalls kRealSystemCalls{
    .openPath = openPath,
    .makeTemporary = makeTemporary,
    .writeFile = ::write,
    .syncFile = ::fsync,
    .changeMode = ::fchmod,
    .changeOwner = ::fchown,
    .statFile = statFile,
    .statPath = statPath,
    .renamePath = ::rename,
    .unlinkPath = ::unlink,
    .closeFile = ::close,
    .lockFile = ::flock,
    .resolvePath = ::realpath,
    .effectiveUser = effectiveUser,
};

SystemCalls activeSystemCalls = kRealSystemCalls;

}  // namespace

SystemCalls& systemCalls() {
    return activeSystemCalls;
}

const SystemCalls& realSystemCalls() {
    return kRealSystemCalls;
}

}  // namespace qm
