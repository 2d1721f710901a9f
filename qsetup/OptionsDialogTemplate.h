// The library's own resources: the startup dialog 256 and the strings it loads.
//
// They belong to the module that libqsetup.so is; RUNOPTIONSDLG registers them with the window
// layer before it looks the dialog up under the installer's module name, so a name that leads to
// another module finds no dialog 256 there.
#pragma once

#include "window/DialogTemplate.h"

namespace qm {

extern const ModuleResources qsetupResources;

}  // namespace qm
