// Running a dialog from a module's template, modally.
#pragma once

#include <cstdint>

#include "window/DialogProcedure.h"
#include "window/DialogTemplate.h"
#include "window/ResourceRegistry.h"

namespace qm {

// What runDialog returns when the dialog cannot be created.
inline constexpr std::uint32_t DIALOG_ERROR = 0xFFFF;

// Shows dialog `id` of `module` with `procedure` and returns once the procedure (or the default
// processing of a command) has dismissed it, with the value it was dismissed with.
// DIALOG_ERROR, and nothing shown, when the module holds no such template, when no frontend can
// show dialogs in this process (no display and no terminal, or its module missing), or when the
// frontend fails to make or run the window. ownerWindow is the native id of the window that owns
// the dialog, 0 for none.
std::uint32_t runDialog(std::uintptr_t ownerWindow, ModuleRef module, DialogId id,
                        DialogProcedure& procedure);

}  // namespace qm
