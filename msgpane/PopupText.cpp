/*
 * Gives the default text for empty input; otherwise the text is at most 256 bytes, cut at the
 * first NUL.
 */
#include "msgpane/PopupText.h"

namespace qm {

std::string popupText(std::string_view received) {
    if (received.empty()) {
        return std::string(POPUP_DEFAULT_TEXT);
    }
    const std::string_view message = received.substr(0, POPUP_MESSAGE_SIZE);
    return std::string(message.substr(0, message.find('\0')));
}

}  // namespace qm
