// A dialog of the window layer shown in the process's terminal.
//
// The view paints the whole screen from the model after every change and feeds the keys to the
// keyboard rules, which turn them into the user actions of the session. The terminal is taken
// over when the dialog (or a message box before it) is first shown and given back in destroy(),
// and whenever the run ends in an error.
#pragma once

#include <string_view>

#include "window/Frontend.h"
#include "window/tui/DialogKeyboard.h"
#include "window/tui/TerminalSession.h"

namespace qm::tui {

class TuiDialogView final : public DialogView {
  public:
    explicit TuiDialogView(DialogSession& session) : session_(session), keyboard_(session) {}
    TuiDialogView(const TuiDialogView&) = delete;
    TuiDialogView& operator=(const TuiDialogView&) = delete;
    ~TuiDialogView() = default;

    void refresh() noexcept override;
    void showMessage(std::string_view title, std::string_view text) noexcept override;
    bool runUntilDismissed() noexcept override;
    void destroy() noexcept override;

  private:
    bool ensureShown();
    void paint();

    DialogSession& session_;
    DialogKeyboard keyboard_;
    TerminalSession terminal_;
};

}  // namespace qm::tui
