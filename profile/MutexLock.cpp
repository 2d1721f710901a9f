#include "profile/MutexLock.h"

#include <chrono>
#include <limits>

namespace qm {

ProfileStatus MutexLock::lockWithin(std::int32_t timeoutMs) {
    const std::thread::id self = std::this_thread::get_id();
    std::unique_lock guard(state_);
    if (depth_ > 0 && owner_ == self) {
        if (depth_ == std::numeric_limits<std::uint32_t>::max()) {
            return PROFILE_LOCK_FAILED;
        }
        ++depth_;
        return PROFILE_OK;
    }
    const auto isFree = [this] { return depth_ == 0; };
    if (timeoutMs < 0) {
        released_.wait(guard, isFree);
    } else if (!released_.wait_for(guard, std::chrono::milliseconds(timeoutMs), isFree)) {
        return PROFILE_LOCK_TIMEOUT;
    }
    owner_ = self;
    depth_ = 1;
    return PROFILE_OK;
}

std::int32_t MutexLock::isLocked() const {
    const std::lock_guard guard(state_);
    return depth_ > 0 ? 1 : 0;
}

ProfileStatus MutexLock::unlock() {
    const std::lock_guard guard(state_);
    if (depth_ == 0 || owner_ != std::this_thread::get_id()) {
        return PROFILE_LOCK_FAILED;
    }
    if (--depth_ == 0) {
        owner_ = std::thread::id();
        // Notified under the guard, so that a thread that sees the lock free and destroys it
        // cannot pull the condition variable away from under this call.
        released_.notify_one();
    }
    return PROFILE_OK;
}

}  // namespace qm
