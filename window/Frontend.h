// The boundary between the window layer and a frontend module.
//
// A frontend is a shared module in the frontend folder, loaded with dlopen only when a dialog is
// to be shown. It exports one C function, FRONTEND_ENTRY_POINT, which hands out its Frontend.
// Everything else crosses the boundary as calls through the abstract classes below, whose
// methods are all virtual and noexcept: the layer and the frontends are built with hidden
// symbols, so neither can call the other's non-virtual code, and nothing may throw or rely on
// run-time type information across the boundary. The plain structures of DialogTemplate.h and
// DialogUnits.h and the standard library types are shared by layout, which the common build
// guarantees.
//
// Calling sequence for one dialog, all on one thread:
//   1. the layer asks Frontend::measureScreen;
//   2. it builds the model and asks Frontend::createView for a window of it;
//   3. it delivers the initialisation event; every change of the model calls DialogView::refresh
//      (once per event at most), and message boxes go to DialogView::showMessage;
//   4. unless the procedure dismissed the dialog already, DialogView::runUntilDismissed shows the
//      window and feeds the user's actions to the DialogSession until isDismissed() is true;
//   5. DialogView::destroy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "window/DialogTemplate.h"
#include "window/DialogUnits.h"

namespace qm {

// Raised whenever the boundary changes in a way an older frontend would misread.
inline constexpr std::uint32_t FRONTEND_INTERFACE_VERSION = 1;

// The exported function of every frontend module:
//   extern "C" qm::Frontend* qm_frontend_entry(std::uint32_t interfaceVersion);
// It returns nullptr when it was built for another interface version. The frontend lives as long
// as the process; the module is never unloaded.
inline constexpr const char* FRONTEND_ENTRY_POINT = "qm_frontend_entry";

// The state of one control as the user should see it.
struct ControlState {
    std::string text;
    std::vector<std::string> items;
    std::size_t textLimit = 0;
    bool enabled = true;
    bool visible = true;
    bool checked = false;
};

// The frontend's side of one open dialog: reads the model and reports what the user did.
// Controls are addressed by their index in the template, since several may share an id.
// A user action on a control that cannot take it (hidden, disabled, of the wrong class) or on a
// dismissed dialog changes nothing and returns false.
class DialogSession {
  public:
    virtual const DialogTemplate& dialogTemplate() const noexcept = 0;
    virtual const ControlState& controlState(std::size_t index) const noexcept = 0;
    virtual std::optional<std::size_t> focusIndex() const noexcept = 0;
    virtual const ScreenMetrics& metrics() const noexcept = 0;
    // The frame in frontend units, y of the lower edge counted from the bottom of the screen.
    virtual PixelRect windowRect() const noexcept = 0;
    virtual bool isDismissed() const noexcept = 0;

    // The whole new text of an entry field (or of a combination box that takes typing) after
    // the user's edit; anything past the text limit is dropped.
    virtual bool userEdits(std::size_t index, std::string_view text) noexcept = 0;
    // The user chose item `item` of a combination box's list.
    virtual bool userChooses(std::size_t index, std::size_t item) noexcept = 0;
    // A push button, check box or radio button was clicked or pressed with the keyboard.
    virtual bool userClicks(std::size_t index) noexcept = 0;
    // The keyboard focus moved to the control (Tab, a mouse click).
    virtual bool userFocuses(std::size_t index) noexcept = 0;
    // Escape, or the frame's close button: the cancel command goes to the procedure.
    virtual void userCancels() noexcept = 0;
    // Enter: the push button with the focus, or else the default push button, is pressed.
    virtual void userPressesEnter() noexcept = 0;

    virtual ~DialogSession() = default;
};

// One window of a frontend, showing one dialog.
class DialogView {
  public:
    // The model changed: draw it anew (texts, enabled, visible, checks, items, focus, place,
    // dismissal).
    virtual void refresh() noexcept = 0;
    // A modal message box owned by the dialog, error icon, one OK button.
    virtual void showMessage(std::string_view title, std::string_view text) noexcept = 0;
    // Shows the window and runs the modal loop until the session is dismissed. False when the
    // window could not be shown or the loop broke down; the layer then reports that the dialog
    // could not be created.
    virtual bool runUntilDismissed() noexcept = 0;
    // Closes the window and frees the view. The view is not used afterwards.
    virtual void destroy() noexcept = 0;

    virtual ~DialogView() = default;
};

class Frontend {
  public:
    // False when this frontend cannot show anything in this process (no display to connect to).
    virtual bool measureScreen(ScreenMetrics& metrics) noexcept = 0;
    // A window for the dialog, not shown yet; ownerWindow is the native id of the window that owns
    // it, 0 for none. nullptr when it cannot be made.
    virtual DialogView* createView(DialogSession& session, std::uintptr_t ownerWindow) noexcept = 0;

    virtual ~Frontend() = default;
};

using FrontendEntry = Frontend* (*)(std::uint32_t interfaceVersion);

}  // namespace qm
