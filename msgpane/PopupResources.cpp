// Dialog 100 as the popup program defines it, in dialog units from the lower-left corner.
#include "msgpane/PopupResources.h"

namespace qm {

namespace {

constexpr ControlTemplate POPUP_CONTROLS[] = {
    // Long messages break at blanks rather than run past the frame: the 61 units hold the
    // lines of any 256-byte message.
    {POPUP_TEXT,
     ControlClass::StaticText,
     "Text",
     {5, 52, 365, 61},
     ControlStyle::VISIBLE | ControlStyle::ALIGN_CENTRE | ControlStyle::ALIGN_VCENTRE |
         ControlStyle::WORD_BREAK},
};

// Placed from the screen's lower-left corner, not from an owner; a title bar without the window
// menu, so the only way out is Escape.
constexpr DialogTemplate POPUP_DIALOGS[] = {
    {POPUP_DIALOG,
     "Quellmark Plus",
     {70, 74, 372, 156},
     FrameStyle::BORDER | FrameStyle::TITLE_BAR | FrameStyle::SYSTEM_MODAL,
     POPUP_CONTROLS},
};

}  // namespace

const ModuleResources popupResources{POPUP_DIALOGS, {}};

}  // namespace qm
