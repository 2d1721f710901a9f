/*
 * Opens a sequenced-packet Unix socket, connects it to the abstract-namespace channel, checks the
 * user id of the process at the other end, and then receives one packet into a buffer of
 * POPUP_MESSAGE_SIZE bytes. These steps run in that order, and each failure before the receive
 * ends the call. Descriptor closes the socket on every return path, the early ones included.
 */
#include "msgpane/PopupChannel.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>

#include "msgpane/PopupText.h"

namespace qm {

namespace {

// Closes the descriptor however the read ends.
class Descriptor {
  public:
    explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        // A failed socket() leaves -1, which is never passed to close.
        if (descriptor_ >= 0) {
            close(descriptor_);
        }
    }
    int get() const { return descriptor_; }

  private:
    int descriptor_;
};

bool connectToChannel(int socketDescriptor) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Abstract namespace: a leading NUL, then the name's bytes without a terminator.
    address.sun_path[0] = '\0';
    std::memcpy(address.sun_path + 1, POPUP_CHANNEL_NAME.data(), POPUP_CHANNEL_NAME.size());
    // The length covers the leading NUL and the name's bytes, with no terminator. Abstract
    // addresses are compared at their exact length, so one more byte would name another socket.
    const auto length =
        static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + POPUP_CHANNEL_NAME.size());
    int result = 0;
    do {
        result = connect(socketDescriptor, reinterpret_cast<const sockaddr*>(&address), length);
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

bool trustedPeer(int socketDescriptor) {
    ucred credentials{};
    socklen_t length = sizeof credentials;
    if (getsockopt(socketDescriptor, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0 ||
        length != sizeof credentials) {
        return false;
    }
    // Only root (uid 0) or the caller's own real user id is accepted.
    return credentials.uid == 0 || credentials.uid == getuid();
}

}  // namespace

std::optional<std::string> receivePopupMessage() {
    const Descriptor channel(socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0));
    if (channel.get() < 0 || !connectToChannel(channel.get()) || !trustedPeer(channel.get())) {
        return std::nullopt;
    }
    std::string message(POPUP_MESSAGE_SIZE, '\0');
    ssize_t received = 0;
    do {
        // One packet; whatever of it does not fit is discarded by the socket.
        received = recv(channel.get(), message.data(), message.size(), 0);
    } while (received < 0 && errno == EINTR);
    // A closed peer (0) or an error (-1) leaves an empty string; otherwise the string is cut to
    // the bytes received. For example, a 12-byte packet gives 12 characters.
    message.resize(received > 0 ? static_cast<std::size_t>(received) : 0);
    return message;
}

}  // namespace qm
