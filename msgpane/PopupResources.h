// The resources of the popup program: dialog 100 with its one static text, 101.
#pragma once

#include "window/DialogTemplate.h"

namespace qm {

inline constexpr DialogId POPUP_DIALOG = 100;
inline constexpr ControlId POPUP_TEXT = 101;

// Held in the program, and registered as the program's own.
extern const ModuleResources popupResources;

}  // namespace qm
