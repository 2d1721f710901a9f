// The code behind one dialog: it receives the dialog's events and works on its controls.
//
// Events arrive one at a time on the thread that runs the dialog. A procedure decides everything
// the dialog does; frontends only draw the model and report what the user did.
#pragma once

#include <cstdint>

#include "window/Dialog.h"
#include "window/DialogTemplate.h"

namespace qm {

// Commands that are not push buttons of a template.
inline constexpr CommandId COMMAND_OK = 1;
// Raised by the Escape key and by closing the window from its frame.
inline constexpr CommandId COMMAND_CANCEL = 2;

// What the user did to a control that makes it notify its procedure.
enum class Notification : std::uint8_t {
    // The user changed the text of an entry field or of a combination box that takes typing.
    Changed,
    // The user chose an item of a combination box's list (also the item already shown).
    Selected,
    // The user clicked a check box or radio button (with the mouse or the keyboard).
    Clicked,
};

enum class CommandOutcome : std::uint8_t {
    Handled,
    // Let the layer's default processing run: it dismisses the dialog with the command id as the
    // result, which is how Escape closes a dialog whose procedure does not handle commands.
    PassToDefault,
};

class DialogProcedure {
  public:
    // After the controls exist with their template state and before the dialog is shown. When the
    // procedure gives no control the focus here, the first tab stop that can take it gets it.
    virtual void initialise(Dialog& dialog) { (void)dialog; }
    virtual void controlNotified(Dialog& dialog, ControlId control, Notification what) {
        (void)dialog;
        (void)control;
        (void)what;
    }
    // A push button was pressed (its id), or Escape or the frame's close (COMMAND_CANCEL).
    virtual CommandOutcome command(Dialog& dialog, CommandId command) {
        (void)dialog;
        (void)command;
        return CommandOutcome::PassToDefault;
    }

    virtual ~DialogProcedure() = default;
};

}  // namespace qm
