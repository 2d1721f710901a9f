/*
 * Finds, loads and caches the frontend module that shows dialogs in this process. activeFrontend
 * takes the loader mutex and returns any frontend installed with useFrontend. Otherwise it probes
 * the environment: a display wins over a terminal, and with neither there is no frontend. The
 * chosen module is looked up in directories derived from the file that contains this code, and its
 * Frontend pointer is cached in one slot per kind. A failed load leaves the slot empty, so a later
 * call tries again.
 */
#include "window/FrontendLoader.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <mutex>
#include <string_view>
#include <vector>

namespace qm {

namespace {

// Anything with an address in this module will do to find it.
const char moduleAnchor = 0;

// loaded holds the graphical frontend at 0 and the terminal one at 1; override, when set, takes
// precedence over both.
struct LoaderState {
    std::mutex mutex;
    Frontend* override = nullptr;
    std::array<Frontend*, 2> loaded{};
};

LoaderState& loaderState() {
    static LoaderState instance;
    return instance;
}

// A variable set to an empty string counts as unset.
bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0';
}

// The file of the module that contains this layer: the shared library it is linked into, or the
// program. The loader records the program with an empty name, so the kernel is asked for that.
std::string layerModulePath() {
    Dl_info info{};
    link_map* map = nullptr;
    if (dladdr1(&moduleAnchor, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) != 0 &&
        map != nullptr && map->l_name != nullptr && map->l_name[0] != '\0') {
        return map->l_name;
    }
    // readlink writes no terminator, and a result that fills the whole buffer may have been cut,
    // so it is rejected and an empty path returned.
    std::string path(4096, '\0');
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= path.size()) {
        return {};
    }
    path.resize(static_cast<std::size_t>(length));
    return path;
}

bool isRegularFile(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// The first directory holding a regular file of that name decides the result: if dlopen or the
// entry point fails there, later directories are not tried.
Frontend* loadFrontendModule(const char* fileName) {
    for (const std::string& directory : frontendDirectories()) {
        const std::string path = directory + "/" + fileName;
        if (!isRegularFile(path)) {
            continue;
        }
        // Never unloaded: a toolkit that has started cannot be taken out of a process again.
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        if (handle == nullptr) {
            return nullptr;
        }
        auto entry = reinterpret_cast<FrontendEntry>(dlsym(handle, FRONTEND_ENTRY_POINT));
        return entry == nullptr ? nullptr : entry(FRONTEND_INTERFACE_VERSION);
    }
    return nullptr;
}

}  // namespace

FrontendKind chooseFrontendKind(const FrontendEnvironment& environment) {
    if (environment.hasDisplay) {
        return FrontendKind::Graphical;
    }
    if (environment.hasTerminal) {
        return FrontendKind::Terminal;
    }
    return FrontendKind::None;
}

FrontendEnvironment currentFrontendEnvironment() {
    FrontendEnvironment environment;
    environment.hasDisplay =
        isSet("DISPLAY") || isSet("WAYLAND_DISPLAY") || isSet("QT_QPA_PLATFORM");
    // The open succeeds only when the process has a controlling terminal; the descriptor is closed
    // at once.
    const int terminal = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (terminal >= 0) {
        environment.hasTerminal = true;
        close(terminal);
    }
    return environment;
}

std::vector<std::string> frontendDirectories() {
    const std::string module = layerModulePath();
    const std::size_t slash = module.rfind('/');
    // A path with no slash, including the empty path returned on failure, yields no directories,
    // so loading finds nothing.
    if (slash == std::string::npos) {
        return {};
    }
    const std::string directory = module.substr(0, slash);
    return {directory + "/" QM_FRONTEND_SUBDIR,
            directory + "/../" QM_LIBDIR "/" QM_FRONTEND_SUBDIR};
}

Frontend* activeFrontend() {
    LoaderState& state = loaderState();
    const std::lock_guard lock(state.mutex);
    if (state.override != nullptr) {
        return state.override;
    }
    const FrontendKind kind = chooseFrontendKind(currentFrontendEnvironment());
    if (kind == FrontendKind::None) {
        return nullptr;
    }
    const bool graphical = kind == FrontendKind::Graphical;
    Frontend*& slot = state.loaded[graphical ? 0 : 1];
    if (slot == nullptr) {
        slot = loadFrontendModule(graphical ? GRAPHICAL_FRONTEND_MODULE : TERMINAL_FRONTEND_MODULE);
    }
    return slot;
}

// Returns the previous override so a caller can restore it; passing nullptr returns to probing the
// environment.
Frontend* useFrontend(Frontend* frontend) {
    LoaderState& state = loaderState();
    const std::lock_guard lock(state.mutex);
    Frontend* previous = state.override;
    state.override = frontend;
    return previous;
}

}  // namespace qm
