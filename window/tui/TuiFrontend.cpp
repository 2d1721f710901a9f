// The terminal frontend module: its entry point, and dialogs drawn with curses on the process's
// terminal when no graphical display is reachable.
#include <cstdint>
#include <new>

#include "window/Frontend.h"
#include "window/tui/TerminalProbe.h"
#include "window/tui/TuiDialogView.h"

namespace qm::tui {

namespace {

class TuiFrontend final : public Frontend {
  public:
    // One cell is one character: dialog units become columns of 4 and rows of 8 units.
    bool measureScreen(ScreenMetrics& metrics) noexcept override {
        int columns = 0;
        int rows = 0;
        if (!probeTerminal(columns, rows)) {
            return false;
        }
        metrics = ScreenMetrics{columns, rows, 1, 1};
        return true;
    }

    // A terminal has no windows to own a dialog: the owner is not used.
    DialogView* createView(DialogSession& session,
                           std::uintptr_t /*ownerWindow*/) noexcept override {
        return new (std::nothrow) TuiDialogView(session);
    }
};

}  // namespace

}  // namespace qm::tui

extern "C" __attribute__((visibility("default"))) qm::Frontend* qm_frontend_entry(
    std::uint32_t interfaceVersion) {
    if (interfaceVersion != qm::FRONTEND_INTERFACE_VERSION) {
        return nullptr;
    }
    static qm::tui::TuiFrontend frontend;
    return &frontend;
}
