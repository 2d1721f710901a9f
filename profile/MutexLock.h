// A lock for the threads of one process, with the semantics of a recursive mutex semaphore.
//
// One thread owns the lock at a time. The owner may lock it again; each lock then needs its own
// unlock. An unlock by a thread that does not own it is refused with PROFILE_LOCK_FAILED, and a
// wait that runs out gives PROFILE_LOCK_TIMEOUT with the lock not held.
//
// The status field would carry PROFILE_LOCK_CREATE_FAILED if the lock could not be created; it
// is built on the standard library's mutex and condition variable, whose construction cannot
// fail, so the status is always 0.
//
// The lock must not be destroyed while a thread holds it or waits for it.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "profile/Lock.h"

namespace qm {

class MutexLock final : public Lock {
  public:
    MutexLock() = default;
    ~MutexLock() override = default;

    ProfileStatus lockWithin(std::int32_t timeoutMs) override;
    std::int32_t isLocked() const override;
    ProfileStatus unlock() override;

  private:
    // Guards owner_ and depth_; held only for a moment, never while the lock itself is held.
    mutable std::mutex state_;
    std::condition_variable released_;
    std::thread::id owner_;
    // How many times the owner has locked without unlocking; 0 when the lock is free.
    std::uint32_t depth_ = 0;
};

}  // namespace qm
