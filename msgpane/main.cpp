// msgpane: shows the one message waiting on the popup channel in a system-modal window.
//
// Arguments are ignored and the exit code is always 0: whatever starts this program after a power
// event has nothing to do with a failure here. When no server waits on the channel the program
// ends at once without a window. When the message arrives but no window can be shown (no display
// and no terminal frontend), it is written to standard error instead, so that it is not lost.
#include <cstdio>
#include <exception>
#include <string>

#include "msgpane/PopupChannel.h"
#include "msgpane/PopupDialog.h"
#include "msgpane/PopupText.h"
#include "window/RunDialog.h"

namespace {

// The message comes from another program: control characters are not passed to the terminal,
// where they could move the cursor or rewrite the screen.
std::string printable(const std::string& text) {
    std::string line = text;
    for (char& character : line) {
        const auto byte = static_cast<unsigned char>(character);
        if (byte < 0x20 || byte == 0x7F) {
            character = '?';
        }
    }
    return line;
}

void showMessage() {
    const std::optional<std::string> message = qm::receivePopupMessage();
    if (!message.has_value()) {
        return;
    }
    const std::string text = qm::popupText(*message);
    if (qm::showPopup(text) == qm::DIALOG_ERROR) {
        // Nothing is left to do when even standard error cannot take it.
        (void)std::fprintf(stderr, "msgpane: cannot show the message window; message: %s\n",
                           printable(text).c_str());
    }
}

}  // namespace

int main() {
    try {
        showMessage();
    } catch (const std::exception&) {
        // Out of memory at worst; the exit code stays 0 as on every other path.
    }
    return 0;
}
