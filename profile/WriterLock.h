// The lock that keeps two processes from rewriting one profile file at the same time.
//
// Writers take an exclusive advisory flock on the profile itself before they read it for a
// rewrite, and keep it until the new content has been renamed into place. A writer that waited
// may find that the path now names a new file (the previous writer's rename replaced the one it
// locked); it must then open the path again and lock the new file, or it would rewrite from stale
// content and lose the other writer's change. Readers take no lock: a rename always shows them a
// whole file.
#pragma once

#include <string>

namespace qm {

enum class WriterLockResult {
    // The lock is held and `path` names the locked file.
    Held,
    // `path` no longer names the file behind the descriptor (or no longer exists); the lock was
    // given back. Open the path again and retry.
    Replaced,
    // The system refused the lock.
    Failed,
};

// Waits for an exclusive flock on `fd`, an open descriptor of the file named `path`, and checks
// that the path still names it. The lock lasts until the descriptor is closed.
WriterLockResult lockAgainstWriters(int fd, const std::string& path);

}  // namespace qm
