// libqsetup.so loaded the way the product's installer loads it: by name, with dlopen, its
// entry points looked up by name.
#pragma once

#include <qsetup.h>

#include <optional>
#include <string>

namespace qm::tool {

class SetupLibrary {
  public:
    // Loads the library installed beside the program (../lib/libqsetup.so from the program's own
    // directory, as in the build tree and in an installed prefix) or, when there is none there,
    // by its plain name through the loader's search path. On failure error holds the loader's
    // message.
    static std::optional<SetupLibrary> load(std::string& error);

    SetupLibrary(SetupLibrary&& other) noexcept;
    SetupLibrary& operator=(SetupLibrary&&) = delete;
    SetupLibrary(const SetupLibrary&) = delete;
    SetupLibrary& operator=(const SetupLibrary&) = delete;
    ~SetupLibrary();

    decltype(&::WRITEOPTIONS) writeOptions = nullptr;
    decltype(&::RUNOPTIONSDLG) runOptionsDialog = nullptr;
    decltype(&::END) end = nullptr;
    decltype(&::SET) set = nullptr;
    decltype(&::INIT) init = nullptr;

  private:
    explicit SetupLibrary(void* handle) : handle_(handle) {}

    void* handle_;
};

// The name the library is loaded under, and the one the installer passes as moduleName.
inline constexpr const char* SETUP_LIBRARY_NAME = "libqsetup.so";

}  // namespace qm::tool
