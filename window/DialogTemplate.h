// Dialog templates and string tables: the resources a module compiles in as plain data.
//
// A template describes a dialog as its owner wrote it down: a frame and a list of controls, with
// every position and size in dialog units measured from the lower-left corner, y counting upward.
// A dialog unit is a quarter of the average character width horizontally and an eighth of the
// character height vertically, so a template keeps its proportions under any font or text grid.
//
// The template order of the controls is also their tab order. Templates are immutable: the state
// a dialog builds up while it runs lives in its model, never here.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace qm {

using DialogId = std::uint16_t;
using ControlId = std::uint16_t;
using CommandId = std::uint16_t;
using StringId = std::uint16_t;

// The id of controls nobody addresses (labels such as "seconds"); several controls may share it.
inline constexpr ControlId CONTROL_ID_NONE = 0xFFFF;

enum class ControlClass : std::uint8_t {
    StaticText,
    EntryField,
    // A combination box whose entry part shows the chosen list item; the list drops down below it.
    ComboBox,
    RadioButton,
    CheckBox,
    GroupBox,
    PushButton,
};

// Style bits of a control. Only the bits of the control's class mean anything.
namespace ControlStyle {
inline constexpr std::uint32_t NONE = 0;
// Reached with the Tab key.
inline constexpr std::uint32_t TAB_STOP = 1U << 0;
// Starts a group: the arrow keys and automatic radio buttons stay inside one group.
inline constexpr std::uint32_t GROUP = 1U << 1;
// Shown and enabled when the dialog opens; a template normally sets both.
inline constexpr std::uint32_t VISIBLE = 1U << 2;
inline constexpr std::uint32_t DISABLED = 1U << 3;
// Static text alignment; left and top when none is given.
inline constexpr std::uint32_t ALIGN_CENTRE = 1U << 4;
inline constexpr std::uint32_t ALIGN_RIGHT = 1U << 5;
inline constexpr std::uint32_t ALIGN_VCENTRE = 1U << 6;
inline constexpr std::uint32_t ALIGN_BOTTOM = 1U << 7;
// Static text that breaks its lines at blanks instead of clipping one long line.
inline constexpr std::uint32_t WORD_BREAK = 1U << 8;
// Entry field with a border drawn around its rectangle.
inline constexpr std::uint32_t MARGIN = 1U << 9;
// Combination box whose entry part takes typing; without it only list items can be chosen.
inline constexpr std::uint32_t TYPING = 1U << 10;
// Check box or radio button that changes its own check state when clicked (an automatic radio
// button also clears the others of its group). Without it only the dialog procedure sets it.
inline constexpr std::uint32_t AUTO_CHECK = 1U << 11;
// The push button that Enter activates.
inline constexpr std::uint32_t DEFAULT_BUTTON = 1U << 12;
}  // namespace ControlStyle

namespace FrameStyle {
inline constexpr std::uint32_t NONE = 0;
inline constexpr std::uint32_t BORDER = 1U << 0;
inline constexpr std::uint32_t TITLE_BAR = 1U << 1;
// The window menu with Close; without it the frame offers no close button either.
inline constexpr std::uint32_t SYSTEM_MENU = 1U << 2;
// Blocks the rest of the user's desktop as far as the display allows: modal and kept on top.
inline constexpr std::uint32_t SYSTEM_MODAL = 1U << 3;
}  // namespace FrameStyle

struct UnitRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Members in the order of a template's table, so that initialisers read like one; the padding
// this costs is a few bytes per control of static data.
struct ControlTemplate {  // NOLINT(clang-analyzer-optin.performance.Padding)
    ControlId id = CONTROL_ID_NONE;
    ControlClass controlClass = ControlClass::StaticText;
    std::string_view text;
    // For a combination box the height includes the dropped-down list; its entry part sits at the
    // top of the rectangle.
    UnitRect rect;
    std::uint32_t style = ControlStyle::VISIBLE;
};

struct DialogTemplate {
    DialogId id = 0;
    std::string_view title;
    // Position of the frame's lower-left corner, measured from the lower-left corner of the screen.
    UnitRect rect;
    std::uint32_t frameStyle = FrameStyle::BORDER | FrameStyle::TITLE_BAR;
    std::span<const ControlTemplate> controls;
};

struct StringResource {
    StringId id = 0;
    std::string_view text;
};

// Everything one module holds. The object must have static storage in that module: its address
// is what tells the registry which module the resources belong to.
struct ModuleResources {
    std::span<const DialogTemplate> dialogs;
    std::span<const StringResource> strings;
};

}  // namespace qm
