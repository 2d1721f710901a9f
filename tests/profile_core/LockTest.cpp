/*
 * Tests the abstract lock and its mutex implementation. lock() must wait without limit through
 * lockWithin(-1), and isLocked() reports whether any thread holds the lock. lockWithin gives up
 * with PROFILE_LOCK_TIMEOUT, only the holding thread may unlock, and the holder may lock again,
 * needing one unlock per lock. Holder keeps a lock on a second thread between start() and
 * release(), so the test thread can meet contention. onOtherThread runs a single call on a fresh
 * thread and waits for its result.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

#include "profile/Lock.h"
#include "profile/MutexLock.h"

namespace qm {
namespace {

// How long a test lets another thread run before it looks at what that thread did. It only
// bounds a wait; no result depends on the thread being that fast.
constexpr auto GRACE = std::chrono::milliseconds(50);

// Holds a lock on its own thread from start() until release().
class Holder {
  public:
    explicit Holder(Lock& lock) : lock_(lock) {}
    ~Holder() { release(); }
    // Returns only after the helper thread's lock() has returned, so the caller sees the lock
    // held, or gets the failure status, before it goes on. start() may be called once, since
    // locked_ is a one-shot promise.
    ProfileStatus start() {
        std::future<ProfileStatus> result = locked_.get_future();
        thread_ = std::thread([this] {
            // Hands back the lock status before waiting, so start() does not wait on the release.
            locked_.set_value(lock_.lock());
            // Keeps the lock until release() fulfils releaseNow_.
            releaseNow_.get_future().wait();
            // Unlocks on the same thread that locked, because the mutex refuses an unlock from a
            // thread that does not hold it.
            unlockResult_ = lock_.unlock();
        });
        return result.get();
    }
    // A second call, such as the one from the destructor, finds the thread already joined and only
    // returns the stored result, so the promise is never set twice.
    ProfileStatus release() {
        if (thread_.joinable()) {
            releaseNow_.set_value();
            thread_.join();
        }
        return unlockResult_;
    }

  private:
    Lock& lock_;
    std::thread thread_;
    std::promise<ProfileStatus> locked_;
    std::promise<void> releaseNow_;
    // Stays -1 until the helper thread has unlocked; release() joins before it reads this, so the
    // read comes after the write.
    ProfileStatus unlockResult_ = -1;
};

// std::launch::async forces a new thread, so the call runs on a thread that holds nothing; get()
// waits for it and returns its result.
template <typename F>
auto onOtherThread(F f) {
    return std::async(std::launch::async, f).get();
}

// The recorder only logs timeouts, so lock() must forward to lockWithin with -1 and pass its
// status, 55 here, back unchanged.
TEST(Lock, LockWaitsWithoutLimit) {
    class Recorder : public Lock {
      public:
        ProfileStatus lockWithin(std::int32_t timeoutMs) override {
            timeouts.push_back(timeoutMs);
            return 55;
        }
        std::int32_t isLocked() const override { return 0; }
        ProfileStatus unlock() override { return 0; }
        std::vector<std::int32_t> timeouts;
    };
    Recorder lock;
    EXPECT_EQ(lock.lock(), 55);
    EXPECT_EQ(lock.timeouts, std::vector<std::int32_t>{-1});
    // The abstract lock reports the root class code.
    EXPECT_EQ(lock.classCode(), ClassCode::ROOT);
}

TEST(MutexLock, LockAndUnlockShowInIsLocked) {
    MutexLock lock;
    EXPECT_EQ(lock.status(), PROFILE_OK);
    EXPECT_EQ(lock.isLocked(), 0);
    EXPECT_EQ(lock.lock(), PROFILE_OK);
    EXPECT_EQ(lock.isLocked(), 1);
    EXPECT_EQ(lock.unlock(), PROFILE_OK);
    EXPECT_EQ(lock.isLocked(), 0);
    // On a free lock, a zero timeout still succeeds at once.
    EXPECT_EQ(lock.lockWithin(0), PROFILE_OK);
    EXPECT_EQ(lock.unlock(), PROFILE_OK);
}

TEST(MutexLock, WaitRunsOutWhileAnotherThreadHoldsIt) {
    MutexLock lock;
    Holder holder(lock);
    ASSERT_EQ(holder.start(), PROFILE_OK);
    // While another thread holds the lock, both a zero wait and a 20 ms wait must time out rather
    // than block.
    EXPECT_EQ(lock.lockWithin(0), PROFILE_LOCK_TIMEOUT);
    EXPECT_EQ(lock.lockWithin(20), PROFILE_LOCK_TIMEOUT);
    EXPECT_EQ(lock.isLocked(), 1);
    // The failed waits left nothing held by this thread.
    EXPECT_EQ(lock.unlock(), PROFILE_LOCK_FAILED);
    // After the holder has unlocked on its own thread, the lock is free and this thread can take
    // it at once.
    EXPECT_EQ(holder.release(), PROFILE_OK);
    EXPECT_EQ(lock.isLocked(), 0);
    EXPECT_EQ(lock.lockWithin(0), PROFILE_OK);
    EXPECT_EQ(lock.unlock(), PROFILE_OK);
}

TEST(MutexLock, ReleaseByAThreadThatDoesNotHoldItIsRefused) {
    MutexLock lock;
    // Unlocking a lock that nobody holds is refused too.
    EXPECT_EQ(lock.unlock(), PROFILE_LOCK_FAILED);
    ASSERT_EQ(lock.lock(), PROFILE_OK);
    // The other thread holds nothing, so its unlock fails and the lock stays held by this thread.
    EXPECT_EQ(onOtherThread([&] { return lock.unlock(); }), PROFILE_LOCK_FAILED);
    EXPECT_EQ(lock.isLocked(), 1);
    EXPECT_EQ(onOtherThread([&] { return lock.lockWithin(0); }), PROFILE_LOCK_TIMEOUT);
    EXPECT_EQ(lock.unlock(), PROFILE_OK);
}

TEST(MutexLock, OwnerMayLockAgainAndReleasesEachTime) {
    MutexLock lock;
    ASSERT_EQ(lock.lock(), PROFILE_OK);
    ASSERT_EQ(lock.lockWithin(0), PROFILE_OK);
    // Locked twice, so after one unlock the lock is still held and other threads still time out.
    EXPECT_EQ(lock.unlock(), PROFILE_OK);
    EXPECT_EQ(lock.isLocked(), 1);
    EXPECT_EQ(onOtherThread([&] { return lock.lockWithin(0); }), PROFILE_LOCK_TIMEOUT);
    EXPECT_EQ(lock.unlock(), PROFILE_OK);
    EXPECT_EQ(lock.isLocked(), 0);
    // A third unlock, one more than the locks, is refused.
    EXPECT_EQ(lock.unlock(), PROFILE_LOCK_FAILED);
    // Once both unlocks are done, another thread can take and release the lock; any failure status
    // is returned instead of PROFILE_OK.
    EXPECT_EQ(onOtherThread([&] {
                  const ProfileStatus got = lock.lockWithin(0);
                  return got == PROFILE_OK ? lock.unlock() : got;
              }),
              PROFILE_OK);
}

TEST(MutexLock, WaiterGetsTheLockWhenItIsReleased) {
    MutexLock lock;
    ASSERT_EQ(lock.lock(), PROFILE_OK);
    std::atomic<bool> acquired{false};
    std::promise<void> waiting;
    std::thread waiter([&] {
        // Signals just before the waiter blocks in lock(), so the main thread's sleep starts after
        // the waiter has started.
        waiting.set_value();
        const ProfileStatus got = lock.lock();
        acquired = got == PROFILE_OK;
        if (got == PROFILE_OK) {
            (void)lock.unlock();
        }
    });
    waiting.get_future().wait();
    // Gives the waiter time to get the lock if it were wrongly free. The check passes no matter
    // how slowly the waiter runs.
    std::this_thread::sleep_for(GRACE);
    EXPECT_FALSE(acquired.load());
    // The release must wake the waiter; join then makes its write to acquired visible here.
    EXPECT_EQ(lock.unlock(), PROFILE_OK);
    waiter.join();
    EXPECT_TRUE(acquired.load());
    EXPECT_EQ(lock.isLocked(), 0);
}

}  // namespace
}  // namespace qm
