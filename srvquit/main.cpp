// srvquit: stops the local Notes server by running its quit command through the shell, and ends
// with that command's result. It takes no options: every argument is ignored, so even
// `srvquit --help` stops the server.
#include <sys/wait.h>

#include <cstdlib>

namespace {

// The server's own quit command, run exactly as an administrator would type it.
constexpr const char* kQuitCommand = "notes server -q";

// Exit codes that are not the command's own.
constexpr int kShellEndedAbnormally = 99;
constexpr int kNoShell = 255;  // the -1 of the command-execution call, as an exit status

// Maps the command-execution call's result to srvquit's exit code.
int exitCodeFor(int waitStatus) {
    if (waitStatus == -1) {
        return kNoShell;
    }
    if (WIFEXITED(waitStatus)) {
        return WEXITSTATUS(waitStatus);
    }
    return kShellEndedAbnormally;
}

}  // namespace

int main() {
    // Without a usable shell nothing is run at all.
    if (std::system(nullptr) == 0) {
        return kNoShell;
    }
    return exitCodeFor(std::system(kQuitCommand));
}
