/*
 * Speaks enough of the RFB (VNC) protocol over a loopback TCP connection to see whether anything
 * has been drawn on a screen and to press a key there. connect must come first: it retries until
 * the server listens, agrees on version 3.3 with no security, reads the screen size and pixel size
 * from the server's init message, and asks for raw pixels in the server's own format.
 * waitForDrawing and pressKey then use that socket and those sizes. Each failing step stores its
 * reason through fail and returns false, so callers can chain steps with && and ||.
 */
#include "tests/msgpane/VncClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <thread>
#include <vector>

namespace qm::testing {

namespace {

// RFB sends all numbers big-endian. For example, the bytes 0x03 0x20 read as 800.
std::uint16_t read16(const unsigned char* bytes) {
    return static_cast<std::uint16_t>((bytes[0] << 8) | bytes[1]);
}

std::uint32_t read32(const unsigned char* bytes) {
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
           (std::uint32_t{bytes[2]} << 8) | bytes[3];
}

// The result is clamped at 0, so once the deadline has passed, poll returns at once and the read
// fails.
int millisecondsUntil(VncClient::Deadline deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

}  // namespace

VncClient::~VncClient() {
    if (socket_ >= 0) {
        close(socket_);
    }
}

bool VncClient::fail(const std::string& why) {
    failure_ = why;
    return false;
}

int VncClient::freePort() {
    // Binding to port 0 lets the kernel pick an unused loopback port, which getsockname then
    // reveals. The function returns 0 when either call fails.
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    close(probe);
    return port;
}

// recv may return less than asked for, so the loop keeps reading until every byte has arrived or
// the deadline passes.
bool VncClient::readExactly(void* data, std::size_t size, Deadline deadline) {
    auto* bytes = static_cast<unsigned char*>(data);
    while (size > 0) {
        pollfd waiting{socket_, POLLIN, 0};
        if (poll(&waiting, 1, millisecondsUntil(deadline)) != 1) {
            return fail("no answer from the VNC server in time");
        }
        const ssize_t received = recv(socket_, bytes, size, 0);
        if (received <= 0) {
            return fail("the VNC server closed the connection");
        }
        bytes += received;
        size -= static_cast<std::size_t>(received);
    }
    return true;
}

bool VncClient::writeAll(const void* data, std::size_t size) {
    // A short send counts as a failure. fail returns false, so the whole expression is false.
    return send(socket_, data, size, MSG_NOSIGNAL) == static_cast<ssize_t>(size) ||
           fail("cannot write to the VNC server");
}

bool VncClient::connect(int port, Deadline deadline) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The program may not have opened its VNC port yet, so connecting is retried every 50 ms until
    // the deadline.
    for (;;) {
        socket_ = socket(AF_INET, SOCK_STREAM, 0);
        if (::connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
            break;
        }
        close(socket_);
        socket_ = -1;
        if (std::chrono::steady_clock::now() > deadline) {
            return fail("the VNC server never listened");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // Protocol 3.3: the server chooses the security type; only "none" (1) is expected.
    unsigned char version[12];
    unsigned char security[4];
    // The server's 12-byte version string is read and ignored, and the client answers with 3.3. In
    // that version the server sends its chosen security type as a 4-byte number instead of a list.
    if (!readExactly(version, sizeof version, deadline) || !writeAll("RFB 003.003\n", 12) ||
        !readExactly(security, sizeof security, deadline)) {
        return false;
    }
    if (read32(security) != 1) {
        return fail("the VNC server asks for authentication");
    }
    // The ClientInit byte asks to share the screen with other clients. The server answers with its
    // 24-byte ServerInit.
    const unsigned char shared = 1;
    unsigned char serverInit[24];
    if (!writeAll(&shared, 1) || !readExactly(serverInit, sizeof serverInit, deadline)) {
        return false;
    }
    width_ = read16(serverInit);
    height_ = read16(serverInit + 2);
    // Byte 4 of ServerInit is bits per pixel, so 32 gives 4 bytes per pixel.
    bytesPerPixel_ = serverInit[4] / 8;
    // The desktop name must still be read to keep the stream in step, even though it is not used.
    std::vector<unsigned char> name(read32(serverInit + 20));
    if (!readExactly(name.data(), name.size(), deadline)) {
        return false;
    }
    // Qt's server sends pixels only once the client has named its pixel format and encodings:
    // the server's own format, and raw pixels.
    unsigned char pixelFormat[20] = {0, 0, 0, 0};
    // This is a SetPixelFormat message (type 0 with three padding bytes) that repeats the 16-byte
    // format from ServerInit.
    std::memcpy(pixelFormat + 4, serverInit + 4, 16);
    // This is a SetEncodings message (type 2, one padding byte, a count of 1), followed by
    // encoding 0, raw.
    const unsigned char encodings[8] = {2, 0, 0, 1, 0, 0, 0, 0};
    return writeAll(pixelFormat, sizeof pixelFormat) && writeAll(encodings, sizeof encodings);
}

bool VncClient::waitForDrawing(Deadline deadline) {
    while (std::chrono::steady_clock::now() < deadline) {
        // A full, non-incremental FramebufferUpdateRequest (type 3) covering the whole screen from
        // (0, 0).
        unsigned char request[10] = {3, 0, 0, 0, 0, 0};
        request[6] = static_cast<unsigned char>(width_ >> 8);
        request[7] = static_cast<unsigned char>(width_);
        request[8] = static_cast<unsigned char>(height_ >> 8);
        request[9] = static_cast<unsigned char>(height_);
        if (!writeAll(request, sizeof request)) {
            return false;
        }
        unsigned char header[4];
        if (!readExactly(header, sizeof header, deadline)) {
            return false;
        }
        // Only FramebufferUpdate (type 0) is expected in reply. Its bytes 2 and 3 hold the
        // rectangle count.
        if (header[0] != 0) {
            return fail("unexpected VNC message " + std::to_string(header[0]));
        }
        bool drawn = false;
        std::vector<unsigned char> background;
        for (int rectangle = 0; rectangle < read16(header + 2); ++rectangle) {
            unsigned char place[12];
            if (!readExactly(place, sizeof place, deadline)) {
                return false;
            }
            if (read32(place + 8) != 0) {
                return fail("the VNC server does not send raw pixels");
            }
            // Each rectangle's header holds its width at byte 4, its height at byte 6 and its
            // encoding at byte 8. For example, 800 by 600 at 4 bytes per pixel gives 1,920,000
            // bytes of pixels.
            std::vector<unsigned char> pixels(std::size_t{read16(place + 4)} * read16(place + 6) *
                                              static_cast<std::size_t>(bytesPerPixel_));
            if (!readExactly(pixels.data(), pixels.size(), deadline)) {
                return false;
            }
            const auto pixelSize = static_cast<std::size_t>(bytesPerPixel_);
            // The first pixel of the first rectangle serves as the background. The screen counts
            // as drawn once any pixel differs from it.
            if (background.empty() && pixels.size() >= pixelSize) {
                background.assign(pixels.begin(), pixels.begin() + bytesPerPixel_);
            }
            for (std::size_t at = 0; at + pixelSize <= pixels.size() && !drawn; at += pixelSize) {
                drawn = std::memcmp(pixels.data() + at, background.data(), pixelSize) != 0;
            }
        }
        if (drawn) {
            return true;
        }
        // A blank update means nothing has been painted yet, so the screen is asked for again
        // after 100 ms.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return fail("nothing was drawn on the VNC screen in time");
}

bool VncClient::pressKey(std::uint32_t keySymbol) {
    // Sends a KeyEvent (type 4) for the press and then one for the release, each with two padding
    // bytes and the key symbol big-endian.
    for (unsigned char down : {1, 0}) {
        const unsigned char event[8] = {4,
                                        down,
                                        0,
                                        0,
                                        static_cast<unsigned char>(keySymbol >> 24),
                                        static_cast<unsigned char>(keySymbol >> 16),
                                        static_cast<unsigned char>(keySymbol >> 8),
                                        static_cast<unsigned char>(keySymbol)};
        if (!writeAll(event, sizeof event)) {
            return false;
        }
    }
    return true;
}

}  // namespace qm::testing
