// A test dialog with a control of every class, laid out so that its cells are easy to predict,
// and a procedure that records what it receives and checks its name field on OK.
//
// Frame: 240 x 128 units at (8, 16), i.e. 60 x 16 cells at column 2, 2 rows up from the bottom.
#pragma once

#include <string>
#include <vector>

#include "window/Dialog.h"
#include "window/DialogProcedure.h"
#include "window/DialogTemplate.h"

namespace qm::testing {

inline constexpr DialogId FORM = 700;

enum FormControl : ControlId {
    FORM_NAME_LABEL = 701,
    FORM_NAME = 702,
    FORM_KIND_LABEL = 703,
    FORM_KIND = 704,
    FORM_FIRST = 705,
    FORM_SECOND = 706,
    FORM_REMEMBER = 707,
    FORM_CHOICES = 708,
    FORM_LOCKED = 709,
    FORM_HIDDEN = 710,
    FORM_OK = 713,
    FORM_CANCEL = 714,
    FORM_CHECK = 715,
};

// The name field takes at most this many characters.
inline constexpr std::size_t FORM_NAME_LIMIT = 8;

namespace form_style {
using namespace ControlStyle;
inline constexpr std::uint32_t SHOWN = VISIBLE;
inline constexpr std::uint32_t INPUT = VISIBLE | TAB_STOP;
}  // namespace form_style

inline constexpr ControlTemplate FORM_CONTROLS[] = {
    {FORM_NAME_LABEL,
     ControlClass::StaticText,
     "Name",
     {8, 104, 40, 8},
     form_style::SHOWN | ControlStyle::GROUP | ControlStyle::ALIGN_RIGHT},
    {FORM_NAME,
     ControlClass::EntryField,
     "",
     {52, 104, 80, 8},
     form_style::INPUT | ControlStyle::MARGIN},
    {FORM_KIND_LABEL,
     ControlClass::StaticText,
     "Kind",
     {8, 88, 40, 8},
     form_style::SHOWN | ControlStyle::ALIGN_RIGHT},
    // The entry part's middle is 4 units above the label's: both land on one row.
    {FORM_KIND,
     ControlClass::ComboBox,
     "",
     {52, 48, 80, 48},
     form_style::INPUT | ControlStyle::GROUP},
    {FORM_FIRST,
     ControlClass::RadioButton,
     "First",
     {8, 70, 60, 10},
     form_style::INPUT | ControlStyle::GROUP | ControlStyle::AUTO_CHECK},
    {FORM_SECOND,
     ControlClass::RadioButton,
     "Second",
     {72, 70, 60, 10},
     form_style::INPUT | ControlStyle::AUTO_CHECK},
    {FORM_REMEMBER,
     ControlClass::CheckBox,
     "Remember",
     {140, 70, 72, 10},
     form_style::INPUT | ControlStyle::GROUP | ControlStyle::AUTO_CHECK},
    {FORM_CHOICES, ControlClass::GroupBox, "Choices", {4, 62, 216, 24}, form_style::SHOWN},
    {FORM_LOCKED,
     ControlClass::EntryField,
     "locked",
     {8, 40, 60, 8},
     form_style::INPUT | ControlStyle::DISABLED | ControlStyle::MARGIN},
    {FORM_HIDDEN, ControlClass::EntryField, "hidden", {80, 40, 60, 8}, ControlStyle::TAB_STOP},
    {CONTROL_ID_NONE, ControlClass::StaticText, "units", {150, 40, 30, 8}, form_style::SHOWN},
    {FORM_OK,
     ControlClass::PushButton,
     "OK",
     {40, 8, 50, 14},
     form_style::INPUT | ControlStyle::GROUP | ControlStyle::DEFAULT_BUTTON},
    {FORM_CANCEL, ControlClass::PushButton, "Cancel", {100, 8, 50, 14}, form_style::INPUT},
    {FORM_CHECK, ControlClass::PushButton, "Check", {160, 8, 50, 14}, form_style::INPUT},
};

inline constexpr DialogTemplate FORM_DIALOGS[] = {
    {FORM,
     "Terminal form",
     {8, 16, 240, 128},
     FrameStyle::BORDER | FrameStyle::TITLE_BAR | FrameStyle::SYSTEM_MENU,
     FORM_CONTROLS},
};

inline const ModuleResources FORM_RESOURCES{FORM_DIALOGS, {}};

// Fills the list, checks "First", limits the name; OK refuses an empty name with a message and
// the focus back in the field; Check shows a message and keeps the dialog open; Escape closes it
// unless `ignoreEscape` is set. Every event is written down ("init", "control 702 changed",
// "command 713").
class FormProcedure final : public DialogProcedure {
  public:
    std::vector<std::string> events;
    // The controls' states when the last command arrived: "name=Bob kind=Beta first=1 ...".
    std::string valuesAtLastCommand;
    bool ignoreEscape = false;

    void initialise(Dialog& dialog) override {
        events.emplace_back("init");
        dialog.setTextLimit(FORM_NAME, FORM_NAME_LIMIT);
        for (const char* kind : {"Alpha", "Beta", "Gamma", "Delta", "Epsilon"}) {
            dialog.insertItem(FORM_KIND, kind);
        }
        dialog.setText(FORM_KIND, "Beta");
        dialog.setChecked(FORM_FIRST, true);
    }

    void controlNotified(Dialog& /*dialog*/, ControlId control, Notification what) override {
        static constexpr const char* NAMES[] = {"changed", "selected", "clicked"};
        events.push_back("control " + std::to_string(control) + " " +
                         NAMES[static_cast<int>(what)]);
    }

    CommandOutcome command(Dialog& dialog, CommandId command) override {
        events.push_back("command " + std::to_string(command));
        valuesAtLastCommand = "name=" + dialog.text(FORM_NAME) + " kind=" + dialog.text(FORM_KIND) +
                              " first=" + (dialog.isChecked(FORM_FIRST) ? "1" : "0") +
                              " second=" + (dialog.isChecked(FORM_SECOND) ? "1" : "0") +
                              " remember=" + (dialog.isChecked(FORM_REMEMBER) ? "1" : "0");
        switch (command) {
            case FORM_OK:
                if (dialog.text(FORM_NAME).empty()) {
                    dialog.showMessage("Form Error", "Name must have a value.");
                    dialog.setFocus(FORM_NAME);
                } else {
                    dialog.dismiss(FORM_OK);
                }
                return CommandOutcome::Handled;
            case FORM_CHECK:
                dialog.showMessage("Check", "The name is \"" + dialog.text(FORM_NAME) +
                                                "\" and the kind is " + dialog.text(FORM_KIND) +
                                                "; nothing is kept until OK is chosen.");
                return CommandOutcome::Handled;
            case COMMAND_CANCEL:
                return ignoreEscape ? CommandOutcome::Handled : CommandOutcome::PassToDefault;
            default:
                return CommandOutcome::PassToDefault;
        }
    }
};

}  // namespace qm::testing
