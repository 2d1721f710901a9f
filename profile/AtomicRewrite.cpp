#include "profile/AtomicRewrite.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string_view>

#include "profile/SystemCalls.h"

namespace qm {
namespace {

// Large enough that rewriting a big profile costs few system calls, small enough to not matter.
constexpr std::size_t kStreamBufferSize = std::size_t{64} * 1024;

// The permission bits that the new file takes over from the old one.
constexpr mode_t kPermissionBits = 07777;

// Keeps errno as the failing call left it while cleanup calls run, so that callers and tests see
// the real cause.
class ErrnoKeeper {
  public:
    ErrnoKeeper() : saved_(errno) {}
    ErrnoKeeper(const ErrnoKeeper&) = delete;
    ErrnoKeeper& operator=(const ErrnoKeeper&) = delete;
    ~ErrnoKeeper() { errno = saved_; }

  private:
    int saved_;
};

// The directory part of an absolute path: "/a/b" gives "/a", "/b" gives "/".
std::string directoryOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string baseNameOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// True for the name begin() gives a temporary file of the target named `baseName`:
// ".<baseName>." followed by the six characters mkostemp puts in place of "XXXXXX".
bool isTemporaryName(std::string_view name, std::string_view baseName) {
    constexpr std::size_t kRandomLength = 6;
    if (name.size() != baseName.size() + 2 + kRandomLength || name.front() != '.' ||
        name.substr(1, baseName.size()) != baseName || name[baseName.size() + 1] != '.') {
        return false;
    }
    for (const char c : name.substr(name.size() - kRandomLength)) {
        if (std::isalnum(static_cast<unsigned char>(c)) == 0) {
            return false;
        }
    }
    return true;
}

// Makes the rename durable. Some file systems refuse to sync a directory; by then the new content
// is in place and complete, so the failure is not reported: reporting it would tell the caller
// that the old content is still there, which is no longer true.
void syncDirectory(const std::string& directory) {
    const SystemCalls& calls = systemCalls();
    const int fd = calls.openPath(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0) {
        return;
    }
    calls.syncFile(fd);
    calls.closeFile(fd);
}

}  // namespace

AtomicRewrite::~AtomicRewrite() {
    discard();
}

ProfileStatus AtomicRewrite::begin(const std::string& targetPath) {
    discard();

    const SystemCalls& calls = systemCalls();
    char resolved[PATH_MAX];
    if (calls.resolvePath(targetPath.c_str(), resolved) == nullptr) {
        return PROFILE_OPEN_FAILED;
    }
    struct stat target {};
    if (calls.statPath(resolved, &target) != 0 || !S_ISREG(target.st_mode)) {
        return PROFILE_OPEN_FAILED;
    }

    std::string resolvedPath(resolved);
    std::string pattern = directoryOf(resolvedPath);
    if (pattern.back() != '/') {
        pattern += '/';
    }
    pattern += '.';
    pattern += baseNameOf(resolvedPath);
    pattern += ".XXXXXX";
    const int fd = calls.makeTemporary(pattern.data());
    if (fd < 0) {
        return PROFILE_OPEN_FAILED;
    }

    sink_ = Sink{fd, false};
    const cookie_io_functions_t functions{nullptr, writeToSink, nullptr, closeSink};
    stream_ = fopencookie(&sink_, "w", functions);
    if (stream_ == nullptr) {
        const ErrnoKeeper keep;
        calls.closeFile(fd);
        calls.unlinkPath(pattern.c_str());
        sink_ = Sink{};
        return PROFILE_OPEN_FAILED;
    }
    // Not filled with zeros: the stream writes it before it reads it, and untouched pages cost
    // nothing when the new content is small.
    if (!streamBuffer_) {
        streamBuffer_ = std::make_unique_for_overwrite<char[]>(kStreamBufferSize);
    }
    // Without the larger buffer the stream keeps its default one, which only costs speed.
    (void)std::setvbuf(stream_, streamBuffer_.get(), _IOFBF, kStreamBufferSize);

    targetPath_ = std::move(resolvedPath);
    temporaryPath_ = std::move(pattern);
    targetMode_ = target.st_mode & kPermissionBits;
    targetOwner_ = target.st_uid;
    targetGroup_ = target.st_gid;
    return PROFILE_OK;
}

ProfileStatus AtomicRewrite::commit() {
    if (stream_ == nullptr) {
        return PROFILE_OPEN_FAILED;
    }
    const SystemCalls& calls = systemCalls();

    bool written = std::fflush(stream_) == 0 && std::ferror(stream_) == 0 && !sink_.failed;
    written = written && calls.syncFile(sink_.fd) == 0;
    // The owner first: changing it may clear set-user-id and set-group-id bits, which the mode
    // then restores.
    if (written && calls.effectiveUser() == 0) {
        written = calls.changeOwner(sink_.fd, targetOwner_, targetGroup_) == 0;
    }
    written = written && calls.changeMode(sink_.fd, targetMode_) == 0;
    written = written && closeStream();
    written = written && calls.renamePath(temporaryPath_.c_str(), targetPath_.c_str()) == 0;
    if (!written) {
        discard();
        return PROFILE_WRITE_FAILED;
    }

    temporaryPath_.clear();
    syncDirectory(directoryOf(targetPath_));
    return PROFILE_OK;
}

void AtomicRewrite::discard() {
    const ErrnoKeeper keep;
    closeStream();
    removeTemporary();
}

void AtomicRewrite::removeLeftovers() const {
    if (stream_ == nullptr) {
        return;
    }
    const std::string directory = directoryOf(targetPath_);
    const std::string baseName = baseNameOf(targetPath_);
    DIR* entries = ::opendir(directory.c_str());
    if (entries == nullptr) {
        return;
    }
    const std::string prefix = directory.back() == '/' ? directory : directory + '/';
    while (const dirent* entry = ::readdir(entries)) {
        if (!isTemporaryName(entry->d_name, baseName)) {
            continue;
        }
        // Only a regular file: never a link or directory that happens to have such a name.
        struct stat status {};
        const std::string path = prefix + entry->d_name;
        if (path != temporaryPath_ && ::lstat(path.c_str(), &status) == 0 &&
            S_ISREG(status.st_mode)) {
            systemCalls().unlinkPath(path.c_str());
        }
    }
    ::closedir(entries);
}

bool AtomicRewrite::closeStream() {
    if (stream_ == nullptr) {
        return true;
    }
    const bool closed = std::fclose(stream_) == 0;
    stream_ = nullptr;
    return closed && !sink_.failed;
}

void AtomicRewrite::removeTemporary() {
    if (!temporaryPath_.empty()) {
        systemCalls().unlinkPath(temporaryPath_.c_str());
        temporaryPath_.clear();
    }
}

ssize_t AtomicRewrite::writeToSink(void* cookie, const char* data, size_t size) {
    auto* sink = static_cast<Sink*>(cookie);
    // After one failed write the content is incomplete whatever follows; stop writing.
    if (sink->failed) {
        return 0;
    }
    size_t done = 0;
    while (done < size) {
        const ssize_t written = systemCalls().writeFile(sink->fd, data + done, size - done);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            sink->failed = true;
            break;
        }
        done += static_cast<size_t>(written);
    }
    // Fewer bytes than asked for mark the stream as failed; a negative count is not allowed here.
    return static_cast<ssize_t>(done);
}

int AtomicRewrite::closeSink(void* cookie) {
    auto* sink = static_cast<Sink*>(cookie);
    const int result = systemCalls().closeFile(sink->fd);
    sink->fd = -1;
    if (result != 0) {
        sink->failed = true;
        return -1;
    }
    return 0;
}

}  // namespace qm
