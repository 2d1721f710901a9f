// A test dialog with one control of every class and every style that changes behaviour, and a
// procedure that records what it receives.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "window/Dialog.h"
#include "window/DialogProcedure.h"
#include "window/DialogTemplate.h"

namespace qm::testing {

// The dialog ids (900, 930) and control ids (901 to 913, 931, 932) do not overlap, so passing a
// control id such as 901 as a dialog id finds no template.
inline constexpr DialogId SAMPLER = 900;

// Each id appears once in SAMPLER_CONTROLS, so ScriptedDialog::indexOf, which takes the first
// match, reaches every control.
enum SamplerControl : ControlId {
    NAME_LABEL = 901,
    NAME_FIELD = 902,
    KIND_LIST = 903,
    MANUAL_RADIO = 904,
    AUTO_RADIO_A = 905,
    AUTO_RADIO_B = 906,
    AUTO_CHECK = 907,
    PROCEDURE_CHECK = 908,
    OPTIONS_GROUP = 909,
    LOCKED_FIELD = 910,
    HIDDEN_FIELD = 911,
    OK_BUTTON = 912,
    CANCEL_BUTTON = 913,
};

namespace sampler_style {
using namespace ControlStyle;
// SHOWN is for controls that take no input, such as the labels and the group box; INPUT adds
// TAB_STOP for the controls that do.
inline constexpr std::uint32_t SHOWN = VISIBLE;
inline constexpr std::uint32_t INPUT = VISIBLE | TAB_STOP;
}  // namespace sampler_style

// LOCKED_FIELD is DISABLED, HIDDEN_FIELD has TAB_STOP but no VISIBLE, and OK_BUTTON alone is
// DEFAULT_BUTTON. Only AUTO_RADIO_A, AUTO_RADIO_B and AUTO_CHECK carry AUTO_CHECK, and
// AUTO_RADIO_B is the only radio button without GROUP. The "units" text has CONTROL_ID_NONE, so no
// test can name it by id.
inline constexpr ControlTemplate SAMPLER_CONTROLS[] = {
    {NAME_LABEL,
     ControlClass::StaticText,
     "Name",
     {8, 100, 40, 8},
     sampler_style::SHOWN | ControlStyle::GROUP | ControlStyle::ALIGN_RIGHT},
    {NAME_FIELD,
     ControlClass::EntryField,
     "",
     {50, 100, 80, 8},
     sampler_style::INPUT | ControlStyle::MARGIN},
    {KIND_LIST,
     ControlClass::ComboBox,
     "",
     {50, 40, 80, 50},
     sampler_style::INPUT | ControlStyle::GROUP},
    {MANUAL_RADIO,
     ControlClass::RadioButton,
     "Manual",
     {8, 70, 60, 10},
     sampler_style::INPUT | ControlStyle::GROUP},
    {AUTO_RADIO_A,
     ControlClass::RadioButton,
     "Automatic A",
     {70, 70, 60, 10},
     sampler_style::INPUT | ControlStyle::GROUP | ControlStyle::AUTO_CHECK},
    {AUTO_RADIO_B,
     ControlClass::RadioButton,
     "Automatic B",
     {130, 70, 60, 10},
     sampler_style::INPUT | ControlStyle::AUTO_CHECK},
    {AUTO_CHECK,
     ControlClass::CheckBox,
     "Automatic check",
     {8, 55, 80, 10},
     sampler_style::INPUT | ControlStyle::GROUP | ControlStyle::AUTO_CHECK},
    {PROCEDURE_CHECK,
     ControlClass::CheckBox,
     "Procedure check",
     {100, 55, 80, 10},
     sampler_style::INPUT},
    {OPTIONS_GROUP, ControlClass::GroupBox, "Options", {4, 50, 192, 35}, sampler_style::SHOWN},
    {LOCKED_FIELD,
     ControlClass::EntryField,
     "locked",
     {8, 30, 60, 8},
     sampler_style::INPUT | ControlStyle::DISABLED | ControlStyle::MARGIN},
    {HIDDEN_FIELD, ControlClass::EntryField, "hidden", {80, 30, 60, 8}, ControlStyle::TAB_STOP},
    {CONTROL_ID_NONE, ControlClass::StaticText, "units", {150, 30, 30, 8}, sampler_style::SHOWN},
    {OK_BUTTON,
     ControlClass::PushButton,
     "OK",
     {40, 6, 50, 14},
     sampler_style::INPUT | ControlStyle::GROUP | ControlStyle::DEFAULT_BUTTON},
    {CANCEL_BUTTON, ControlClass::PushButton, "Cancel", {110, 6, 50, 14}, sampler_style::INPUT},
};

// A second dialog: a list that also takes typing, and a text that breaks its lines.
inline constexpr DialogId TYPING_SAMPLER = 930;
inline constexpr ControlId TYPED_LIST = 931;
inline constexpr ControlId WRAPPED_TEXT = 932;

// TYPED_LIST is the only control with TYPING, and WRAPPED_TEXT the only one with WORD_BREAK and
// ALIGN_BOTTOM.
inline constexpr ControlTemplate TYPING_CONTROLS[] = {
    {TYPED_LIST,
     ControlClass::ComboBox,
     "",
     {10, 10, 80, 40},
     sampler_style::INPUT | ControlStyle::TYPING},
    {WRAPPED_TEXT,
     ControlClass::StaticText,
     "",
     {10, 52, 80, 16},
     sampler_style::SHOWN | ControlStyle::WORD_BREAK | ControlStyle::ALIGN_BOTTOM},
};

// Both templates share one table. findDialogTemplate returns pointers into it, as
// RegisteringTwiceKeepsOneRegistration checks against SAMPLER_DIALOGS[0].
inline constexpr DialogTemplate SAMPLER_DIALOGS[] = {
    {SAMPLER,
     "Sampler",
     {10, 20, 200, 120},
     FrameStyle::BORDER | FrameStyle::TITLE_BAR | FrameStyle::SYSTEM_MENU,
     SAMPLER_CONTROLS},
    {TYPING_SAMPLER, "Typing", {0, 0, 100, 80}, FrameStyle::BORDER, TYPING_CONTROLS},
};

// 950 has 19 characters and fits a 20-byte buffer exactly. 951 has 46, so it overflows every
// buffer that LoadStringCopiesIntoTheBufferItIsGiven tries.
inline constexpr StringResource SAMPLER_STRINGS[] = {
    {950, "Held by the program"},
    {951, "A string that runs past twenty-five characters"},
};

// Static in the test program, so the program is the module that holds them.
inline const ModuleResources SAMPLER_RESOURCES{SAMPLER_DIALOGS, SAMPLER_STRINGS};

// Writes down every event it receives ("init", "control 902 changed", "command 912") and does
// what the test tells it to.
class RecordingProcedure final : public DialogProcedure {
  public:
    // One entry per call, in call order, so a test can compare whole sequences.
    std::vector<std::string> events;
    // Each hook is optional, and an empty one is skipped. Each hook runs only after its event is
    // recorded.
    std::function<void(Dialog&)> onInitialise;
    std::function<void(Dialog&, ControlId)> onControl;
    std::function<CommandOutcome(Dialog&, CommandId)> onCommand;

    void initialise(Dialog& dialog) override {
        events.emplace_back("init");
        if (onInitialise) {
            onInitialise(dialog);
        }
    }

    void controlNotified(Dialog& dialog, ControlId control, Notification what) override {
        // The array is indexed by the Notification's underlying value; for example, a value of 2
        // records "clicked".
        static constexpr const char* NAMES[] = {"changed", "selected", "clicked"};
        events.push_back("control " + std::to_string(control) + " " +
                         NAMES[static_cast<int>(what)]);
        if (onControl) {
            onControl(dialog, control);
        }
    }

    CommandOutcome command(Dialog& dialog, CommandId command) override {
        events.push_back("command " + std::to_string(command));
        // Without a hook, every command goes on to the default handling.
        return onCommand ? onCommand(dialog, command) : CommandOutcome::PassToDefault;
    }
};

}  // namespace qm::testing
