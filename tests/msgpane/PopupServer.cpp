/*
 * Runs a one-shot sender on an abstract Unix seqpacket socket in a forked child, which reports its
 * progress to the parent through a pipe as single letters. The constructor blocks until the child
 * writes 'L' or 'F', so the channel exists, or has failed, by the time it returns. The child then
 * accepts one client, sends the message or shuts its write side, and records whatever the client
 * writes until the client closes. finish reads the rest of the report until the child's exit
 * closes the pipe, reaps the child, and decodes the report. The destructor kills a child that
 * finish never reaped.
 */
#include "tests/msgpane/PopupServer.h"

#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>

namespace qm::testing {

namespace {

// The channel's address: a NUL, then the 11 bytes of \PIPE\POPUP, without a terminator.
constexpr char CHANNEL_ADDRESS[] = "\0\\PIPE\\POPUP";
constexpr std::size_t CHANNEL_ADDRESS_LENGTH = 12;
// sizeof counts the literal's own terminator, so this checks that the length matches the text of
// the literal.
static_assert(sizeof CHANNEL_ADDRESS == CHANNEL_ADDRESS_LENGTH + 1);

// One minute for each wait, both for a client to arrive and for it to close.
constexpr int GIVE_UP_MILLISECONDS = 60000;

// Report from the child: 'L' listening (or 'F' failed), then 'A' accepted, 'C' client closed,
// followed by whatever the client wrote.
void writeAll(int descriptor, const void* data, std::size_t size) {
    // Loops over partial writes. On an error it stops silently, and the missing letters then read
    // as a failed step.
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = write(descriptor, bytes, size);
        if (written <= 0) {
            return;
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
}

[[noreturn]] void serve(int report, const std::optional<std::string>& message,
                        std::optional<uid_t> user) {
    // The group must be set before the user id, because once the child drops root, setgid would
    // fail.
    if (user.has_value() && (setgid(*user) != 0 || setuid(*user) != 0)) {
        writeAll(report, "F", 1);
        _exit(1);
    }
    const int listener = socket(AF_UNIX, SOCK_SEQPACKET, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, CHANNEL_ADDRESS, CHANNEL_ADDRESS_LENGTH);
    // The length covers exactly the 12 bytes of the name. In the abstract namespace every byte
    // counts, including the leading NUL, so no file is created.
    const auto length =
        static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + CHANNEL_ADDRESS_LENGTH);
    if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        listen(listener, 1) != 0) {
        writeAll(report, "F", 1);
        _exit(1);
    }
    writeAll(report, "L", 1);
    pollfd waiting{listener, POLLIN, 0};
    // On a timeout the child exits without writing 'A', so finish reports the channel as never
    // accepted.
    if (poll(&waiting, 1, GIVE_UP_MILLISECONDS) != 1) {
        _exit(1);
    }
    const int client = accept(listener, nullptr, nullptr);
    if (client < 0) {
        _exit(1);
    }
    writeAll(report, "A", 1);
    if (message.has_value()) {
        // A seqpacket socket delivers the whole message as one packet. MSG_NOSIGNAL keeps a client
        // that has already gone from killing the child through SIGPIPE.
        send(client, message->data(), message->size(), MSG_NOSIGNAL);
    } else {
        // Without a message, the client reads end of stream at once.
        shutdown(client, SHUT_WR);
    }
    std::string wrote;
    char buffer[512];
    for (;;) {
        pollfd reading{client, POLLIN, 0};
        if (poll(&reading, 1, GIVE_UP_MILLISECONDS) != 1) {
            _exit(1);
        }
        const ssize_t received = recv(client, buffer, sizeof buffer, 0);
        // A return of 0 means the client closed its end, which is the only way to reach the 'C'
        // report.
        if (received <= 0) {
            break;
        }
        wrote.append(buffer, static_cast<std::size_t>(received));
    }
    writeAll(report, "C", 1);
    writeAll(report, wrote.data(), wrote.size());
    _exit(0);
}

}  // namespace

PopupServer::PopupServer(const std::optional<std::string>& message, std::optional<uid_t> user) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        return;
    }
    child_ = fork();
    if (child_ == 0) {
        close(pipeEnds[0]);
        serve(pipeEnds[1], message, user);
    }
    close(pipeEnds[1]);
    reportPipe_ = pipeEnds[0];
    char state = 0;
    // Blocks on the first report byte. An 'F', or a child that dies before writing, leaves
    // listening_ false.
    listening_ = child_ > 0 && read(reportPipe_, &state, 1) == 1 && state == 'L';
}

PopupServer::~PopupServer() {
    if (child_ > 0) {
        kill(child_, SIGKILL);
        waitpid(child_, nullptr, 0);
    }
    if (reportPipe_ >= 0) {
        close(reportPipe_);
    }
}

PopupServer::Observed PopupServer::finish() {
    Observed observed;
    if (child_ <= 0) {
        return observed;
    }
    std::string report;
    char buffer[512];
    ssize_t received = 0;
    while ((received = read(reportPipe_, buffer, sizeof buffer)) > 0) {
        report.append(buffer, static_cast<std::size_t>(received));
    }
    waitpid(child_, nullptr, 0);
    child_ = -1;
    // 'L' was already consumed by the constructor, so a full report reads, for example, "AC"
    // followed by the client's bytes: accepted, closed, and wrote nothing.
    observed.accepted = !report.empty() && report[0] == 'A';
    observed.clientClosed = report.size() >= 2 && report[1] == 'C';
    if (observed.clientClosed) {
        observed.clientWrote = report.substr(2);
    }
    return observed;
}

}  // namespace qm::testing
