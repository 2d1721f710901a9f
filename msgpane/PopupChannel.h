// The client end of the popup channel.
//
// The channel is a Unix-domain sequenced-packet socket, which keeps message boundaries, in the
// abstract namespace under the exact bytes of its name, \PIPE\POPUP. Another program creates it
// and writes one message; this end connects, reads that one message and closes, writing nothing.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qm {

inline constexpr std::string_view POPUP_CHANNEL_NAME = "\\PIPE\\POPUP";

// Connects to the channel, reads one message of at most POPUP_MESSAGE_SIZE bytes (waiting for it
// without a time limit; a longer message is cut), and closes the channel again.
//
// std::nullopt when there is no channel to read: nobody is listening, or the listener belongs to
// a user other than root and the caller's own, who could otherwise put any text into a window
// that looks like the product's. A channel that closes or fails before a message arrives gives
// an empty message.
std::optional<std::string> receivePopupMessage();

}  // namespace qm
