#include "window/ResourceRegistry.h"

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace qm {

namespace {

struct Registration {
    ModuleRef module;
    const ModuleResources* resources;
};

struct Registry {
    std::mutex mutex;
    std::vector<Registration> registrations;
};

Registry& registry() {
    static Registry instance;
    return instance;
}

// The loader's record of a handle that dlopen gave. The record, not the handle, is what dladdr1
// reports for an address, so both ways of finding a module meet there.
ModuleRef moduleOfHandle(void* handle) {
    link_map* map = nullptr;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0) {
        return {};
    }
    return ModuleRef(map);
}

std::string_view fileNameOf(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// dlopen with RTLD_NOLOAD knows a module by the name it was loaded with, its SONAME, or a path
// to the same file that its search finds. A library loaded by a full path from a folder outside
// that search is still known by its file name here.
ModuleRef findLoadedByFileName(std::string_view name) {
    void* self = dlopen(nullptr, RTLD_LAZY);
    if (self == nullptr) {
        return {};
    }
    link_map* map = nullptr;
    const bool haveChain = dlinfo(self, RTLD_DI_LINKMAP, &map) == 0;
    dlclose(self);
    if (!haveChain) {
        return {};
    }
    for (; map != nullptr; map = map->l_next) {
        if (map->l_name != nullptr && map->l_name[0] != '\0' && fileNameOf(map->l_name) == name) {
            return ModuleRef(map);
        }
    }
    return {};
}

}  // namespace

ModuleRef moduleContaining(const void* address) {
    Dl_info info{};
    link_map* map = nullptr;
    if (dladdr1(address, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) == 0) {
        return {};
    }
    return ModuleRef(map);
}

ModuleRef findModule(std::string_view name) {
    if (name.empty()) {
        void* self = dlopen(nullptr, RTLD_LAZY);
        if (self == nullptr) {
            return {};
        }
        const ModuleRef program = moduleOfHandle(self);
        dlclose(self);
        return program;
    }
    const std::string terminated(name);
    if (void* handle = dlopen(terminated.c_str(), RTLD_LAZY | RTLD_NOLOAD)) {
        const ModuleRef module = moduleOfHandle(handle);
        // RTLD_NOLOAD still counts a reference; give it back.
        dlclose(handle);
        return module;
    }
    if (name.find('/') != std::string_view::npos) {
        return {};
    }
    return findLoadedByFileName(name);
}

ModuleRef registerModuleResources(const ModuleResources& resources) {
    const ModuleRef module = moduleContaining(&resources);
    if (!module.isValid()) {
        return module;
    }
    Registry& instance = registry();
    const std::lock_guard lock(instance.mutex);
    const bool known =
        std::any_of(instance.registrations.begin(), instance.registrations.end(),
                    [&](const Registration& entry) { return entry.resources == &resources; });
    if (!known) {
        instance.registrations.push_back(Registration{module, &resources});
    }
    return module;
}

const DialogTemplate* findDialogTemplate(ModuleRef module, DialogId id) {
    if (!module.isValid()) {
        return nullptr;
    }
    Registry& instance = registry();
    const std::lock_guard lock(instance.mutex);
    for (const Registration& entry : instance.registrations) {
        if (entry.module != module) {
            continue;
        }
        for (const DialogTemplate& dialog : entry.resources->dialogs) {
            if (dialog.id == id) {
                return &dialog;
            }
        }
    }
    return nullptr;
}

std::size_t loadString(ModuleRef module, StringId id, char* buffer, std::size_t size) {
    if (buffer == nullptr || size == 0) {
        return 0;
    }
    buffer[0] = '\0';
    if (!module.isValid()) {
        return 0;
    }
    Registry& instance = registry();
    const std::lock_guard lock(instance.mutex);
    for (const Registration& entry : instance.registrations) {
        if (entry.module != module) {
            continue;
        }
        for (const StringResource& string : entry.resources->strings) {
            if (string.id == id) {
                const std::size_t length = std::min(string.text.size(), size - 1);
                std::memcpy(buffer, string.text.data(), length);
                buffer[length] = '\0';
                return length;
            }
        }
    }
    return 0;
}

}  // namespace qm
