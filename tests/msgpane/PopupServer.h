// A sender on the popup channel for tests: a child process that creates the channel, serves one
// client and reports what it saw.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace qm::testing {

class PopupServer {
  public:
    struct Observed {
        bool accepted = false;
        // The client closed its end after the message (rather than the server giving up).
        bool clientClosed = false;
        std::string clientWrote;
    };

    // The channel exists and listens when the constructor returns. The server sends `message` as
    // one packet, or closes without sending when there is none. With `user` set (the test must
    // run as root) the channel is created by that user id.
    explicit PopupServer(const std::optional<std::string>& message,
                         std::optional<uid_t> user = std::nullopt);
    PopupServer(const PopupServer&) = delete;
    PopupServer& operator=(const PopupServer&) = delete;
    ~PopupServer();

    bool isListening() const { return listening_; }
    // Waits for the child to finish serving (it gives up after a minute without a client).
    Observed finish();

  private:
    pid_t child_ = -1;
    int reportPipe_ = -1;
    bool listening_ = false;
};

}  // namespace qm::testing
