// One file name tied to one C stream and one lock.
//
// States: closed (no stream, lock free) and open (lock held by one thread, stream present or
// not). open() first takes the lock, waiting without a time limit, and every path through it
// leaves the lock held, also when it returns no stream; close() with that stream (or with null
// when there is none) or closeAndUnlock() closes the stream and gives the lock back. So a second
// thread that opens the same object waits until the first has closed it. Each open() is paired
// with exactly one close() or closeAndUnlock(). Two TextFile objects never exclude each other,
// even for the same file name.
//
// A status of PROFILE_FILE_MISSING, set by the owner, makes open() refuse to open the file.
// TextFile itself never changes its status.
//
// truncate(), removeFile() and renameFile() close an open stream but leave the lock as it is;
// so does closeStream(), for callers that must close the stream before they give the lock back.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "profile/MutexLock.h"
#include "profile/ProfileObject.h"
#include "profile/ProfileStatus.h"

namespace qm {

class TextFile : public ProfileObject {
  public:
    // Open modes are cut to this many characters ("r", "w+", "r+b").
    static constexpr std::size_t MAX_MODE_LENGTH = 3;

    // Keeps a copy of the name and of the mode (none gives the empty mode). Nothing is opened.
    explicit TextFile(std::string_view fileName,
                      std::optional<std::string_view> mode = std::nullopt);
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;
    // Closes a stream the owner left open, so that no descriptor or buffered output is lost.
    ~TextFile() override;

    std::int32_t classCode() const override { return ClassCode::TEXT_FILE; }
    // True for another TextFile whose name is byte for byte the same (letter case counts).
    bool isEqual(const ProfileObject& other) const override;

    virtual const std::string& fileName() const { return name_; }
    // The size in bytes as the file system reports it; -1 when the file's status is unavailable.
    virtual std::int64_t fileSize() const;
    // Takes the new path when its directory part (up to the last "\" or "/"; a leading separator
    // or one after ":" is kept as the root) is an existing directory. Otherwise, and for an empty
    // path or one without a separator, PROFILE_BAD_NAME with the name unchanged.
    virtual ProfileStatus setFileName(std::string_view path);
    // Takes the lock, then opens the file with the mode and returns the stream. Returns null,
    // with the lock held, when the status is PROFILE_FILE_MISSING or the open fails. A stream
    // that is still open from before is closed first.
    virtual std::FILE* open(std::string_view mode);
    // closeAndUnlock() when the stream is this object's own, or when both are null; otherwise
    // nothing happens and the lock stays held.
    virtual void close(std::FILE* stream);
    // Closes the stream, if one is open, then gives the lock back.
    virtual void closeAndUnlock();
    // Copies the open stream's content from the start position into the destination, which is
    // created or emptied, after the prefix if one is given. With a start position above 0 the
    // rest of the line at that position is skipped, so the copy begins with the next line. The
    // stream stays open, at its end. Results: 0; PROFILE_NOT_OPEN without a stream;
    // PROFILE_CREATE_FAILED when the destination cannot be opened; the positioning's nonzero
    // result when the start position cannot be reached; PROFILE_WRITE_FAILED when reading the
    // stream or writing or closing the destination fails.
    virtual ProfileStatus copyTo(std::string_view destination, std::int64_t start,
                                 std::optional<std::string_view> prefix);
    // Empties the file, creating it when it does not exist; a stream that was open is opened
    // again with the last mode. Always 0.
    virtual ProfileStatus truncate();
    // Deletes the file; PROFILE_REMOVE_FAILED when that fails.
    virtual ProfileStatus removeFile();
    // Renames the file on disk; PROFILE_RENAME_FAILED when that fails, with the name unchanged.
    // After a successful rename the object takes the new name only when setFileName accepts it.
    virtual ProfileStatus renameFile(std::string_view newName);

    // The open stream, or null.
    std::FILE* stream() const { return stream_; }
    // The mode last used to open the file (empty when there was none).
    const std::string& mode() const { return mode_; }
    // Closes the stream, if one is open, leaving the lock as it is.
    void closeStream();
    // The lock that open() takes, for callers that need to look at it.
    const Lock& fileLock() const { return lock_; }

  private:
    std::FILE* stream_ = nullptr;
    std::string name_;
    std::string mode_;
    MutexLock lock_;
};

}  // namespace qm
