// Just enough of a remote-framebuffer (VNC) client to see whether a window has been drawn and
// to press keys: the test's keyboard and eyes for a program running on Qt's VNC platform.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace qm::testing {

inline constexpr std::uint32_t KEY_ESCAPE = 0xFF1B;

class VncClient {
  public:
    using Deadline = std::chrono::steady_clock::time_point;

    VncClient() = default;
    VncClient(const VncClient&) = delete;
    VncClient& operator=(const VncClient&) = delete;
    ~VncClient();

    // Connects to the server on the local port, trying again until the deadline (the server
    // starts with the program), and completes the handshake.
    bool connect(int port, Deadline deadline);
    // Asks for whole screens until one holds a pixel that differs from its top-left corner, the
    // background, or the deadline passes.
    bool waitForDrawing(Deadline deadline);
    bool pressKey(std::uint32_t keySymbol);
    const std::string& failure() const { return failure_; }

    // A port on which nothing listens right now.
    static int freePort();

  private:
    bool readExactly(void* data, std::size_t size, Deadline deadline);
    bool writeAll(const void* data, std::size_t size);
    bool fail(const std::string& why);

    int socket_ = -1;
    int width_ = 0;
    int height_ = 0;
    int bytesPerPixel_ = 0;
    std::string failure_;
};

}  // namespace qm::testing
