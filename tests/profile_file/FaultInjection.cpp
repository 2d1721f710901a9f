/*
 * Implements FaultInjector by replacing slots of the process-wide systemCalls() table with
 * wrappers that record each call's name in one file-scope plan. When the plan selects a call, its
 * wrapper sets errno and returns a failure value instead of calling the real function. Tests
 * choose the nth recorded call or every call of one name, then read back the calls; the destructor
 * copies realSystemCalls() back over the whole table. Every injector shares the one plan.
 */
#include "FaultInjection.h"

#include <type_traits>

namespace qm::test {
namespace {

// failAt 0 never matches, since a call is recorded before the count is compared; failCall(1) fails
// the first call.
struct Plan {
    int failAt = 0;
    int error = EIO;
    std::string failEveryName;
    int failEveryError = EIO;
    std::vector<std::string> calls;
    std::string failed;
    std::size_t failedIndex = 0;
};

Plan plan;

// True when the call being made now is to fail; records it either way.
bool shouldFail(const char* name, int& error) {
    plan.calls.emplace_back(name);
    const bool nth = static_cast<int>(plan.calls.size()) == plan.failAt;
    const bool every = plan.failEveryName == name;
    if (nth || every) {
        // Only the first failure is remembered, so failedCall() names the earliest even when
        // failEvery fails later calls too.
        if (plan.failed.empty()) {
            plan.failed = name;
            plan.failedIndex = plan.calls.size() - 1;
        }
        // When both rules match, the nth-call error wins.
        error = nth ? plan.error : plan.failEveryError;
        return true;
    }
    return false;
}

template <typename Result>
Result failureValue() {
    if constexpr (std::is_pointer_v<Result>) {
        return nullptr;
    } else {
        // Non-pointer results, such as an int or ssize_t, fail as -1.
        return static_cast<Result>(-1);
    }
}

template <auto Member, const char* Name, typename Function>
struct Wrapper;

// The specialization takes Result and Arguments from the slot's function-pointer type, so call has
// exactly that signature and its address fits the slot.
template <auto Member, const char* Name, typename Result, typename... Arguments>
struct Wrapper<Member, Name, Result (*)(Arguments...)> {
    static Result call(Arguments... arguments) {
        int error = 0;
        if (shouldFail(Name, error)) {
            errno = error;
            return failureValue<Result>();
        }
        // The real table is used, not systemCalls(), which would lead back into this wrapper.
        return (realSystemCalls().*Member)(arguments...);
    }
};

// Name must be a char array with linkage to serve as a template argument, which a string literal
// cannot; hence the constants below.
template <auto Member, const char* Name>
void install() {
    using Function = std::remove_reference_t<decltype(systemCalls().*Member)>;
    systemCalls().*Member = &Wrapper<Member, Name, Function>::call;
}

constexpr char kOpenPath[] = "openPath";
constexpr char kMakeTemporary[] = "makeTemporary";
constexpr char kWriteFile[] = "writeFile";
constexpr char kSyncFile[] = "syncFile";
constexpr char kChangeMode[] = "changeMode";
constexpr char kChangeOwner[] = "changeOwner";
constexpr char kStatFile[] = "statFile";
constexpr char kStatPath[] = "statPath";
constexpr char kRenamePath[] = "renamePath";
constexpr char kUnlinkPath[] = "unlinkPath";
constexpr char kCloseFile[] = "closeFile";
constexpr char kLockFile[] = "lockFile";
constexpr char kResolvePath[] = "resolvePath";

}  // namespace

FaultInjector::FaultInjector() {
    reset();
    install<&SystemCalls::openPath, kOpenPath>();
    install<&SystemCalls::makeTemporary, kMakeTemporary>();
    install<&SystemCalls::writeFile, kWriteFile>();
    install<&SystemCalls::syncFile, kSyncFile>();
    install<&SystemCalls::changeMode, kChangeMode>();
    install<&SystemCalls::changeOwner, kChangeOwner>();
    install<&SystemCalls::statFile, kStatFile>();
    install<&SystemCalls::statPath, kStatPath>();
    install<&SystemCalls::renamePath, kRenamePath>();
    install<&SystemCalls::unlinkPath, kUnlinkPath>();
    install<&SystemCalls::closeFile, kCloseFile>();
    install<&SystemCalls::lockFile, kLockFile>();
    install<&SystemCalls::resolvePath, kResolvePath>();
}

FaultInjector::~FaultInjector() {
    // This also undoes slots a test replaced by hand, such as writeFile or effectiveUser.
    systemCalls() = realSystemCalls();
    reset();
}

void FaultInjector::failCall(int n, int error) {
    plan.failAt = n;
    plan.error = error;
}

void FaultInjector::failEvery(const std::string& name, int error) {
    plan.failEveryName = name;
    plan.failEveryError = error;
}

void FaultInjector::reset() {
    plan = Plan{};
}

const std::vector<std::string>& FaultInjector::calls() const {
    return plan.calls;
}

const std::string& FaultInjector::failedCall() const {
    return plan.failed;
}

// The failed call itself is excluded; without a failure every recorded call is returned.
std::vector<std::string> FaultInjector::callsBeforeFailure() const {
    if (plan.failed.empty()) {
        return plan.calls;
    }
    return {plan.calls.begin(), plan.calls.begin() + static_cast<std::ptrdiff_t>(plan.failedIndex)};
}

}  // namespace qm::test
