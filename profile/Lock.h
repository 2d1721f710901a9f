// The lock interface of the profile library.
//
// Results are ProfileStatus codes: 0 when the lock is held (or released), PROFILE_LOCK_TIMEOUT
// when a bounded wait ran out, PROFILE_LOCK_FAILED when a request or release was refused.
// A lock keeps the root's class code and identity equality.
#pragma once

#include <cstdint>

#include "profile/ProfileObject.h"
#include "profile/ProfileStatus.h"

namespace qm {

class Lock : public ProfileObject {
  public:
    // The timeout that waits without a limit. Any negative timeout waits without a limit too.
    static constexpr std::int32_t WAIT_FOREVER = -1;

    Lock() = default;
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;
    ~Lock() override = default;

    // Waits without a time limit.
    virtual ProfileStatus lock() { return lockWithin(WAIT_FOREVER); }
    // Waits at most timeoutMs milliseconds; 0 only tries.
    virtual ProfileStatus lockWithin(std::int32_t timeoutMs) = 0;
    // 1 while some thread holds the lock, otherwise 0.
    virtual std::int32_t isLocked() const = 0;
    virtual ProfileStatus unlock() = 0;
};

}  // namespace qm
