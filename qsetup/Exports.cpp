// The five entry points the installer calls. They are the library's only exported symbols
// (exports.map hides everything else) and let no exception out: the installer is C.

// Built with hidden visibility by default; the declarations of the entry points are the ones
// that must be seen from outside.
#pragma GCC visibility push(default)
#include <qsetup.h>
#pragma GCC visibility pop

#include "qsetup/ModuleState.h"
#include "qsetup/RunOptionsDialog.h"
#include "qsetup/StartupOptions.h"

extern "C" {

int32_t WRITEOPTIONS(SetupParameters* parameters) {
    if (parameters == nullptr) {
        return 0;
    }
    try {
        qm::copySetupParameters(*parameters);
        return qm::storeStartupOptions();
    } catch (...) {
        // Out of memory inside the profile code: the options were not all written, and no
        // profile stays open after WRITEOPTIONS.
        qm::closeProfile();
        return 0;
    }
}

int32_t RUNOPTIONSDLG(uintptr_t ownerWindow, SetupParameters* parameters) {
    if (parameters == nullptr) {
        return 1;
    }
    try {
        return qm::runOptionsDialog(ownerWindow, *parameters);
    } catch (...) {
        // Out of memory while the options were loaded: the dialog was not shown, and no profile
        // stays open after RUNOPTIONSDLG.
        qm::closeProfile();
        return 1;
    }
}

int32_t END(void) {
    qm::closeProfile();
    return 1;
}

int32_t SET(const char* section, const char* key, const char* value) {
    try {
        return qm::writeOption(section, key, value) == qm::PROFILE_OK ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

int32_t INIT(const char* fileName) {
    try {
        return qm::openProfile(fileName) == qm::PROFILE_OK ? 1 : 0;
    } catch (...) {
        qm::closeProfile();
        return 0;
    }
}

}  // extern "C"
