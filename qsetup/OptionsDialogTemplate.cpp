// Dialog 256, "Quellmark startup", and string tables 300 to 303, 400 to 409, 500 and 501.
//
// Positions and sizes in dialog units from the lower-left corner, y upward; the controls in tab
// order. OK is the default button. No radio button or check box changes its own state: the
// dialog procedure sets them, since what a click means depends on the layout shown.
#include "qsetup/OptionsDialogTemplate.h"

#include "qsetup/optdlg.h"

namespace qm {

namespace {

using namespace OptionsControl;  // NOLINT(google-build-using-namespace): the table reads by id

namespace style {
using namespace ControlStyle;  // NOLINT(google-build-using-namespace)
inline constexpr std::uint32_t LABEL = VISIBLE;
inline constexpr std::uint32_t GROUP_LABEL = VISIBLE | GROUP;
inline constexpr std::uint32_t FIELD = VISIBLE | TAB_STOP | MARGIN;
// Drop-down lists whose entry part shows the chosen item and takes no typing.
inline constexpr std::uint32_t LIST = VISIBLE | TAB_STOP | GROUP;
inline constexpr std::uint32_t CHOICE = VISIBLE | TAB_STOP;
inline constexpr std::uint32_t FRAME = VISIBLE;
}  // namespace style

constexpr ControlTemplate OPTIONS_CONTROLS[] = {
    {DIRECTORY_LABEL,
     ControlClass::StaticText,
     "Installation directory",
     {10, 162, 92, 8},
     style::GROUP_LABEL},
    {DIRECTORY_FIELD, ControlClass::EntryField, "", {108, 161, 160, 8}, style::FIELD},
    {MODEL_LABEL, ControlClass::StaticText, "UPS model type", {10, 150, 92, 8}, style::GROUP_LABEL},
    {MODEL_LIST, ControlClass::ComboBox, "", {106, 108, 164, 50}, style::LIST},
    {PORT_OR_MASTER_LABEL,
     ControlClass::StaticText,
     "Port Name",
     {10, 138, 92, 8},
     style::GROUP_LABEL},
    {PORT_LIST, ControlClass::ComboBox, "", {106, 46, 164, 100}, style::LIST},
    // In the place of the port list's entry part.
    {MASTER_FIELD, ControlClass::EntryField, "", {108, 136, 160, 8}, style::FIELD},
    {DELAY_LABEL, ControlClass::StaticText, "Message delay", {10, 124, 92, 8}, style::LABEL},
    {DELAY_FIELD, ControlClass::EntryField, "", {108, 124, 44, 8}, style::FIELD},
    {CONTROL_ID_NONE, ControlClass::StaticText, "seconds", {158, 124, 40, 8}, style::LABEL},
    {INTERVAL_LABEL, ControlClass::StaticText, "Message interval", {10, 110, 92, 8}, style::LABEL},
    {INTERVAL_FIELD, ControlClass::EntryField, "", {108, 110, 44, 8}, style::FIELD},
    {CONTROL_ID_NONE, ControlClass::StaticText, "seconds", {158, 110, 40, 8}, style::LABEL},
    {NO_LIMIT_RADIO,
     ControlClass::RadioButton,
     "No limit: wait for low battery",
     {22, 82, 160, 10},
     style::CHOICE},
    {FIXED_DURATION_RADIO,
     ControlClass::RadioButton,
     "Fixed duration:",
     {22, 70, 76, 10},
     style::CHOICE},
    {DURATION_FIELD, ControlClass::EntryField, "", {108, 72, 44, 8}, style::FIELD},
    {CONTROL_ID_NONE, ControlClass::StaticText, "seconds", {158, 72, 36, 8}, style::LABEL},
    {RUN_TIME_GROUP,
     ControlClass::GroupBox,
     "Maximum battery run time",
     {10, 64, 188, 38},
     style::FRAME},
    {NETVIEW_CHECK,
     ControlClass::CheckBox,
     "Enable NetView Alerts",
     {22, 35, 160, 10},
     style::CHOICE},
    {NETVIEW_GROUP, ControlClass::GroupBox, "NetView Support", {10, 30, 188, 30}, style::FRAME},
    {OK_BUTTON,
     ControlClass::PushButton,
     "OK",
     {66, 10, 61, 14},
     style::CHOICE | ControlStyle::DEFAULT_BUTTON},
    {CANCEL_BUTTON, ControlClass::PushButton, "Cancel", {150, 10, 61, 14}, style::CHOICE},
};

// Its place on the screen does not matter: the dialog centres itself when it opens.
constexpr DialogTemplate QSETUP_DIALOGS[] = {
    {OPTIONS_DIALOG,
     "Quellmark startup",
     {4, -16, 279, 177},
     FrameStyle::BORDER | FrameStyle::TITLE_BAR | FrameStyle::SYSTEM_MENU,
     OPTIONS_CONTROLS},
};

constexpr StringResource QSETUP_STRINGS[] = {
    {300, "Corvo-UPS"},
    {301, "Velda-UPS"},
    {302, "Tessary"},
    {303, "none: configure as slave"},
    {400, "COM1"},
    {401, "COM2"},
    {402, "COM3"},
    {403, "COM4"},
    {404, "COM5"},
    {405, "COM6"},
    {406, "COM7"},
    {407, "COM8"},
    {408, "COM9"},
    {409, "COM10"},
    {OptionsString::PORT_LABEL, "Port Name"},
    {OptionsString::MASTER_LABEL, "Master Server"},
};

}  // namespace

const ModuleResources qsetupResources{QSETUP_DIALOGS, QSETUP_STRINGS};

}  // namespace qm
