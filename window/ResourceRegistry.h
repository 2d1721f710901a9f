// Which module holds which dialog templates and strings.
//
// A module (a shared library or the program itself) registers its resources once; afterwards
// they are found by the module's name as the dynamic loader knows it ("libqsetup.so"), so that a
// name that leads to a module without the template leads to a dialog that cannot be created,
// never to another module's dialog of the same id.
//
// The registry belongs to the copy of the window layer linked into the calling module: a shared
// library and the program that loads it each keep their own.
#pragma once

#include <cstddef>
#include <string_view>

#include "window/DialogTemplate.h"

namespace qm {

// A loaded module, identified by the dynamic loader's own record of it. Empty when no module was
// found.
class ModuleRef {
  public:
    ModuleRef() = default;
    explicit ModuleRef(const void* identity) : identity_(identity) {}

    bool isValid() const { return identity_ != nullptr; }
    bool operator==(const ModuleRef&) const = default;

  private:
    const void* identity_ = nullptr;
};

// The module whose code or data contains the address.
ModuleRef moduleContaining(const void* address);

// A module already loaded into the process, by the name it was loaded with, by its file name or
// by its path. An empty name means the program itself. Nothing is loaded: a module that is not
// in the process gives an empty ModuleRef.
ModuleRef findModule(std::string_view name);

// Records `resources` as those of the module that contains the object. Registering the same
// object again changes nothing. Returns the module, empty when the address belongs to none.
ModuleRef registerModuleResources(const ModuleResources& resources);

// nullptr when the module registered no dialog with this id (or the module is empty).
const DialogTemplate* findDialogTemplate(ModuleRef module, DialogId id);

// Copies string `id` of the module into buffer, at most size - 1 characters and a NUL, and
// returns the number of characters copied; 0 (with an empty text when size > 0) when the module
// has no such string.
std::size_t loadString(ModuleRef module, StringId id, char* buffer, std::size_t size);

}  // namespace qm
