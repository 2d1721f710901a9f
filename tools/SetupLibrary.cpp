/*
 * Finds and opens the setup library with dlopen and binds its five entry points by name into a
 * SetupLibrary. That object owns the handle and closes it when destroyed; a moved-from object
 * gives up the handle so it is closed once.
 */
#include "tools/SetupLibrary.h"

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace qm::tool {

namespace {

// ../lib/libqsetup.so relative to the running program, or empty when the program's own path
// cannot be found or no library is there.
std::string libraryBesideProgram() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return {};
    }
    // /opt/q/bin/qsetup gives /opt/q/lib/libqsetup.so.
    const std::filesystem::path library =
        program.parent_path().parent_path() / "lib" / SETUP_LIBRARY_NAME;
    if (!std::filesystem::is_regular_file(library, error)) {
        return {};
    }
    return library.string();
}

template <typename Function>
bool lookUp(void* handle, const char* name, Function& function, std::string& error) {
    void* symbol = dlsym(handle, name);
    if (symbol == nullptr) {
        error = std::string(SETUP_LIBRARY_NAME) + " has no entry point " + name;
        return false;
    }
    function = reinterpret_cast<Function>(symbol);
    return true;
}

}  // namespace

std::optional<SetupLibrary> SetupLibrary::load(std::string& error) {
    std::string path = libraryBesideProgram();
    if (path.empty()) {
        // A name without a slash makes dlopen search the loader's paths.
        path = SETUP_LIBRARY_NAME;
    }
    // RTLD_NOW resolves every undefined symbol now, so missing dependencies fail here instead of
    // at the first call.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* reason = dlerror();
        error = reason != nullptr ? reason : "cannot load " + path;
        return std::nullopt;
    }
    SetupLibrary library(handle);
    // Stops at the first missing entry point, whose name ends up in error; returning then destroys
    // library, which closes the handle.
    if (!lookUp(handle, "WRITEOPTIONS", library.writeOptions, error) ||
        !lookUp(handle, "RUNOPTIONSDLG", library.runOptionsDialog, error) ||
        !lookUp(handle, "END", library.end, error) || !lookUp(handle, "SET", library.set, error) ||
        !lookUp(handle, "INIT", library.init, error)) {
        return std::nullopt;
    }
    return library;
}

SetupLibrary::SetupLibrary(SetupLibrary&& other) noexcept
    : writeOptions(other.writeOptions),
      runOptionsDialog(other.runOptionsDialog),
      end(other.end),
      set(other.set),
      init(other.init),
      handle_(other.handle_) {
    other.handle_ = nullptr;
}

SetupLibrary::~SetupLibrary() {
    if (handle_ != nullptr) {
        dlclose(handle_);
    }
}

}  // namespace qm::tool
