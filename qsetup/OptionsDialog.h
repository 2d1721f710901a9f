// The startup dialog's logic: dialog 256 filled from the startup option table, its controls kept
// consistent while the user works in it, and the user's input checked and taken over on OK.
//
// Everything here works on the dialog through the window layer only, so any frontend shows the
// same dialog. The state it reads and changes is module state: startupOptions, modelTable and
// dialogState (StartupOptions.h), installMode and the installer's parameter block
// (ModuleState.h). OK writes "Ok", the chosen signalling type, the NetView change and the
// directory into the installer's buffers; Cancel writes "Cancel". Nothing is written to the
// profile here: WRITEOPTIONS does that later.
#pragma once

#include <cstddef>
#include <string_view>

#include "window/Dialog.h"
#include "window/DialogProcedure.h"
#include "window/ResourceRegistry.h"

namespace qm {

// The dialog procedure of dialog 256. Only OK, when the input passes its checks, and Cancel end
// the dialog, both with the value 1; every other command is swallowed, the cancel command of the
// Escape key among them. Enter presses OK, the default button.
class OptionsDialogProc final : public DialogProcedure {
  public:
    // `module` holds the string tables the dialog loads its texts from.
    explicit OptionsDialogProc(ModuleRef module) : module_(module) {}

    void initialise(Dialog& dialog) override;
    // Runs for every notification of the model list, the two run-time radio buttons and the
    // NetView box, whatever the user did; the other controls' notifications change nothing.
    void controlNotified(Dialog& dialog, ControlId control, Notification what) override;
    CommandOutcome command(Dialog& dialog, CommandId command) override;

  private:
    ModuleRef module_;
};

// Loads the labels and model names, fills the fields and lists from the option table, shows the
// port or the slave layout for the stored signalling type, centres the dialog, and puts the focus
// on the model list when the installation directory is locked.
void initOptionsDialog(Dialog& dialog, ModuleRef module);

// Appends strings first to last of the module to the list (string 303, the slave choice, only
// when installMode is not 0), limits the list's text to 25 characters, and shows `text` in it
// when one is given (not null), whether or not the list holds it.
void fillList(Dialog& dialog, ModuleRef module, ControlId list, StringId first, StringId last,
              const char* text);

// Copies the control's text into buffer, at most size - 1 characters and a NUL, and returns the
// number of characters copied.
std::size_t readItemText(const Dialog& dialog, ControlId id, char* buffer, std::size_t size);

// Whether text is a valid value of number option `row` of startupOptions: decimal digits only,
// within the row's range. When it is not, dialogState.errorText says why, naming the row's key.
bool checkNumber(std::string_view text, std::size_t row);

// What OK does: reads every field, takes the choices over into the option table and the
// installer's buffers, and checks the directory and the numbers. On a failed check one message
// box shows the last failure and the focus goes to its field; the changes made so far stay.
// True when every check passed and the directory was handed back.
bool applyOptions(Dialog& dialog);

// Moves the dialog to the middle of the screen, its size unchanged.
void centreDialog(Dialog& dialog);

}  // namespace qm
