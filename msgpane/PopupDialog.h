// The popup window: dialog 100 showing one message until the user presses Escape.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "window/DialogProcedure.h"

namespace qm {

// Puts the message into text 101 when the dialog starts; everything else, Escape's cancel
// command among it, goes to the default processing, which dismisses the dialog.
class PopupDialogProc final : public DialogProcedure {
  public:
    explicit PopupDialogProc(std::string_view text) : text_(text) {}

    void initialise(Dialog& dialog) override;

  private:
    std::string text_;
};

// Shows dialog 100 of this program with the text, system-modal, until it is dismissed. Returns
// the value it was dismissed with, or DIALOG_ERROR when no window could be shown here.
std::uint32_t showPopup(std::string_view text);

}  // namespace qm
