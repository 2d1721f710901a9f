#include "window/qt/DisplayProbe.h"

#include <dlfcn.h>

#include <cstdlib>
#include <string_view>

namespace qm {

namespace {

std::string_view environmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string_view() : std::string_view(value);
}

// Connects to the X server the way Qt's xcb platform will. libxcb is loaded only for this: when
// it is missing, Qt's xcb platform cannot load either.
bool xDisplayReachable() {
    using Connect = void* (*)(const char*, int*);
    using HasError = int (*)(void*);
    using Disconnect = void (*)(void*);
    void* library = dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        return false;
    }
    auto connect = reinterpret_cast<Connect>(dlsym(library, "xcb_connect"));
    auto hasError = reinterpret_cast<HasError>(dlsym(library, "xcb_connection_has_error"));
    auto disconnect = reinterpret_cast<Disconnect>(dlsym(library, "xcb_disconnect"));
    bool reachable = false;
    if (connect != nullptr && hasError != nullptr && disconnect != nullptr) {
        void* connection = connect(nullptr, nullptr);
        reachable = connection != nullptr && hasError(connection) == 0;
        disconnect(connection);
    }
    dlclose(library);
    return reachable;
}

}  // namespace

bool displayReachable() {
    const std::string_view platform = environmentValue("QT_QPA_PLATFORM");
    if (!platform.empty()) {
        // A list of platforms falls back by itself; any platform but X is taken at its word.
        const bool onlyX = platform.find(';') == std::string_view::npos &&
                           (platform == "xcb" || platform.substr(0, 4) == "xcb:");
        return !onlyX || xDisplayReachable();
    }
    if (!environmentValue("DISPLAY").empty()) {
        return xDisplayReachable() || !environmentValue("WAYLAND_DISPLAY").empty();
    }
    return true;
}

}  // namespace qm
