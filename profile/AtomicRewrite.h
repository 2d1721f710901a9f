// All-or-nothing replacement of a file's content.
//
// A rewrite writes the new content into a temporary file beside the file it replaces and then
// moves it into place with one rename, so that at every instant the file's path holds either the
// complete old content or the complete new one; a crash or a full disk can never leave it missing
// or cut short.
//
// Calling sequence:
//
//     AtomicRewrite rewrite;
//     if (rewrite.begin(path) != PROFILE_OK) ...       // temporary created, stream open
//     std::fputs("...", rewrite.stream());              // write the whole new content
//     if (rewrite.commit() != PROFILE_OK) ...           // synced and renamed over `path`
//
// States: inactive (nothing on disk), open (the temporary file exists and `stream()` writes into
// it), and done (committed or discarded: the temporary file is gone). `discard()` and the
// destructor of an object that was not committed close and remove the temporary file; the target
// is then untouched.
//
// The temporary file is made with mkostemp in the target's own directory, under the name
// ".<target name>.XXXXXX", so that the rename never crosses file systems. When the target path is
// a symbolic link, the file it points to is rewritten and the link itself stays. The new file gets
// the target's permission bits and, when the process runs as root, its owner and group.
//
// If the process dies while a rewrite is open, the temporary file stays behind in the target's
// directory; the target itself is intact. The next writer that holds the writers' lock removes
// such leftovers (removeLeftovers).
//
// Every system call goes through the table of SystemCalls.h, so tests can make any of them fail.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <memory>
#include <string>

#include "profile/ProfileStatus.h"

namespace qm {

class AtomicRewrite {
  public:
    AtomicRewrite() = default;
    AtomicRewrite(const AtomicRewrite&) = delete;
    AtomicRewrite& operator=(const AtomicRewrite&) = delete;
    // Discards the temporary file unless the rewrite was committed.
    ~AtomicRewrite();

    // Resolves `targetPath` through symbolic links, records the target's mode and owner, creates
    // the temporary file and opens a stream on it. PROFILE_OK, or PROFILE_OPEN_FAILED when the
    // target cannot be examined or the temporary file cannot be created (nothing is left behind).
    ProfileStatus begin(const std::string& targetPath);

    // The stream that receives the new content; nullptr unless the rewrite is open. Its writes go
    // through the system-call table; a failed write is remembered and makes commit() fail.
    std::FILE* stream() const { return stream_; }

    // Flushes and syncs the temporary file, gives it the target's mode (and owner when root),
    // renames it over the target and syncs the directory. PROFILE_OK; PROFILE_WRITE_FAILED when
    // any step before the rename took effect failed, in which case the target is exactly as it was
    // and the temporary file is removed; PROFILE_OPEN_FAILED when the rewrite is not open.
    ProfileStatus commit();

    // Closes and removes the temporary file; the target is not touched. Does nothing unless open.
    void discard();

    // While open: removes the temporary files, other than this rewrite's own, that rewrites of
    // the same target left behind when their process died (regular files named as begin()
    // names them). Only a writer that holds the writers' lock on the file the target path names
    // (WriterLock.h) may call it, and only before its commit: then no other rewrite of the
    // target can be open, so every such file is a leftover. (After the rename the path names a
    // new file, which the next writer may already have locked.) Failures are ignored: a leftover
    // that cannot be removed now is removed by a later rewrite.
    void removeLeftovers() const;

    // The resolved path of the file being replaced, and of the temporary file (empty unless open).
    const std::string& targetPath() const { return targetPath_; }
    const std::string& temporaryPath() const { return temporaryPath_; }

  private:
    // What the stream's write callback needs; lives as long as the stream.
    struct Sink {
        int fd = -1;
        bool failed = false;
    };

    static ssize_t writeToSink(void* cookie, const char* data, size_t size);
    static int closeSink(void* cookie);

    // Closes the stream (which closes the descriptor); false when the close reported an error.
    bool closeStream();
    void removeTemporary();

    std::string targetPath_;
    std::string temporaryPath_;
    Sink sink_;
    std::FILE* stream_ = nullptr;
    std::unique_ptr<char[]> streamBuffer_;
    mode_t targetMode_ = 0;
    uid_t targetOwner_ = 0;
    gid_t targetGroup_ = 0;
};

}  // namespace qm
