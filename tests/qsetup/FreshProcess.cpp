/*
 * Forks a child for each scenario. The child dlopens the library, resolves its five entry points
 * into a SetupExports, runs the scenario, writes each 32-bit result raw into a pipe, and exits
 * with a code that names what went wrong. The parent reads the pipe until end of file, then waits
 * for the child. It turns a signal or a nonzero exit code into a test failure and returns whatever
 * results arrived.
 */
#include "FreshProcess.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace qm::test {

namespace {

// Exit codes of the child besides 0.
constexpr int CHILD_LOAD_FAILED = 3;
// Only a build that defines __SANITIZE_ADDRESS__ can exit with this code.
constexpr int CHILD_LEAKED = 4;
constexpr int CHILD_PIPE_FAILED = 5;

template <typename Function>
bool lookUp(void* handle, const char* name, Function& function) {
    // dlsym returns void*, which is cast to the exact function pointer type of the SetupExports
    // member. A missing symbol leaves the member null and makes the lookup fail.
    function = reinterpret_cast<Function>(dlsym(handle, name));
    return function != nullptr;
}

[[noreturn]] void runChild(const Scenario& scenario, int resultPipe) {
    // RTLD_NOW resolves every undefined symbol before dlopen returns, so a broken library fails
    // here rather than in the middle of a scenario.
    void* handle = dlopen(QSETUP_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    SetupExports exports{};
    if (handle == nullptr || !lookUp(handle, "WRITEOPTIONS", exports.writeOptions) ||
        !lookUp(handle, "RUNOPTIONSDLG", exports.runOptionsDialog) ||
        !lookUp(handle, "END", exports.end) || !lookUp(handle, "SET", exports.set) ||
        !lookUp(handle, "INIT", exports.init)) {
        static_cast<void>(std::fprintf(stderr, "cannot load %s: %s\n", QSETUP_LIBRARY, dlerror()));
        _exit(CHILD_LOAD_FAILED);
    }
    const Results results = scenario(exports);
    // Each result takes four bytes, so three results make one 12-byte write; a short write ends
    // the child with CHILD_PIPE_FAILED.
    const auto size = static_cast<ssize_t>(results.size() * sizeof(std::int32_t));
    if (write(resultPipe, results.data(), static_cast<std::size_t>(size)) != size) {
        _exit(CHILD_PIPE_FAILED);
    }
    close(resultPipe);
#if defined(__SANITIZE_ADDRESS__)
    // The library stays loaded, so what its module state still holds is reachable; anything
    // else left behind, such as a profile replaced without being destroyed, is a leak.
    if (__lsan_do_recoverable_leak_check() != 0) {
        _exit(CHILD_LEAKED);
    }
#endif
    // _exit: the child must not run the test framework's exit handlers a second time.
    _exit(0);
}

}  // namespace

Results runInFreshProcess(const Scenario& scenario) {
    int fds[2];
    if (pipe(fds) != 0) {
        ADD_FAILURE() << "pipe: " << std::strerror(errno);
        return {};
    }
    // Flushing every stdio stream before fork keeps buffered output from being printed twice, once
    // by each process.
    static_cast<void>(std::fflush(nullptr));
    const pid_t child = fork();
    if (child < 0) {
        ADD_FAILURE() << "fork: " << std::strerror(errno);
        return {};
    }
    if (child == 0) {
        close(fds[0]);
        runChild(scenario, fds[1]);
    }
    // The parent closes its copy of the write end; otherwise read would never see end of file once
    // the child is done.
    close(fds[1]);
    Results results;
    std::int32_t value = 0;
    // Reading stops at end of file or at a partial read, so a trailing fragment shorter than four
    // bytes is dropped.
    while (read(fds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value)) {
        results.push_back(value);
    }
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFSIGNALED(status)) {
        ADD_FAILURE() << "the scenario's process was killed by signal " << WTERMSIG(status);
    } else if (WEXITSTATUS(status) == CHILD_LOAD_FAILED) {
        ADD_FAILURE() << "the scenario's process could not load " << QSETUP_LIBRARY;
    } else if (WEXITSTATUS(status) == CHILD_LEAKED) {
        ADD_FAILURE() << "the scenario leaked memory (report above)";
    } else if (WEXITSTATUS(status) != 0) {
        ADD_FAILURE() << "the scenario's process exited with " << WEXITSTATUS(status);
    }
    return results;
}

}  // namespace qm::test
