// Makes the Nth call through the library's system-call table fail.
//
// While a FaultInjector lives, every entry of the table (except effectiveUser, which cannot fail)
// is replaced by a wrapper that counts the call, records its name, and either fails it with the
// chosen errno or passes it on to the real call. The destructor puts the real calls back.
#pragma once

#include <cerrno>
#include <string>
#include <vector>

#include "profile/SystemCalls.h"

namespace qm::test {

class FaultInjector {
  public:
    FaultInjector();
    FaultInjector(const FaultInjector&) = delete;
    FaultInjector& operator=(const FaultInjector&) = delete;
    ~FaultInjector();

    // Fails call number `n` (counted from 1 since the last reset) with `error`; 0 fails nothing.
    void failCall(int n, int error = EIO);
    // Fails every call of the named entry (e.g. "renamePath") with `error`.
    void failEvery(const std::string& name, int error = EIO);
    // Clears the counter, the log and every planned failure.
    void reset();

    // Names of the calls made since the last reset, in order.
    const std::vector<std::string>& calls() const;
    // Name of the call that was made to fail, or empty when none was.
    const std::string& failedCall() const;
    // Names of the calls that succeeded before the failed one.
    std::vector<std::string> callsBeforeFailure() const;
};

}  // namespace qm::test
