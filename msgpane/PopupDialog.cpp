#include "msgpane/PopupDialog.h"

#include "msgpane/PopupResources.h"
#include "window/ResourceRegistry.h"
#include "window/RunDialog.h"

namespace qm {

void PopupDialogProc::initialise(Dialog& dialog) {
    dialog.setText(POPUP_TEXT, text_);
}

std::uint32_t showPopup(std::string_view text) {
    const ModuleRef program = registerModuleResources(popupResources);
    PopupDialogProc popupDialogProc(text);
    // The desktop owns the window: it has no owner window.
    return runDialog(0, program, POPUP_DIALOG, popupDialogProc);
}

}  // namespace qm
