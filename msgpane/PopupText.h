// The text the popup shows for the bytes it received.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qm {

// A message is at most this long; more is never read.
inline constexpr std::size_t POPUP_MESSAGE_SIZE = 256;

// What the window shows when the message brought no bytes.
inline constexpr std::string_view POPUP_DEFAULT_TEXT = "test 1 2 3";

// The received bytes up to their first NUL, or all of them when they hold none, never more than
// POPUP_MESSAGE_SIZE; POPUP_DEFAULT_TEXT when nothing was received.
std::string popupText(std::string_view received);

}  // namespace qm
