/*
 * Implements what RUNOPTIONSDLG does: runOptionsDialog copies the installer's parameter block into
 * module state, derives installMode, writes the time stamp through the clock it is given and
 * formatTimeStamp, loads the startup options, then registers this library's resources and runs
 * dialog 256 modally with an OptionsDialogProc. The clock comes in as a function pointer that
 * defaults to currentLocalTime.
 */
#include "qsetup/RunOptionsDialog.h"

#include <locale.h>

#include "qsetup/ModuleState.h"
#include "qsetup/OptionText.h"
#include "qsetup/OptionsDialog.h"
#include "qsetup/OptionsDialogTemplate.h"
#include "qsetup/StartupOptions.h"
#include "qsetup/optdlg.h"
#include "window/ResourceRegistry.h"
#include "window/RunDialog.h"

namespace qm {

namespace {

constexpr const char* TIME_STAMP_FORMAT = "%H:%M %B %d %Y";

}  // namespace

bool currentLocalTime(std::tm& localTime) {
    const std::time_t now = std::time(nullptr);
    // std::time gives -1 when no time is available; localtime_r fills the caller's struct rather
    // than a shared static one.
    return now != static_cast<std::time_t>(-1) && localtime_r(&now, &localTime) != nullptr;
}

std::string formatTimeStamp(const std::tm& localTime) {
    // The "C" locale names the months in English, whatever locale the installer runs in.
    const locale_t english = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    // When the locale cannot be created, the stamp is written empty.
    if (english == static_cast<locale_t>(nullptr)) {
        return {};
    }
    char text[OPTION_TEXT_SIZE];
    // strftime_l returns 0 when the text does not fit OPTION_TEXT_SIZE, which also gives an empty
    // stamp.
    const std::size_t length =
        strftime_l(text, sizeof text, TIME_STAMP_FORMAT, &localTime, english);
    freelocale(english);
    return {text, length};
}

std::int32_t runOptionsDialog(std::uintptr_t ownerWindow, const SetupParameters& parameters,
                              LocalClock clock) {
    copySetupParameters(parameters);
    const char* modeDigit = setupParameters.modeDigit;
    // The digit '3' gives 3; a null pointer or an empty text gives '\0' minus '0', which is not 0.
    installMode = (modeDigit == nullptr ? '\0' : modeDigit[0]) - '0';

    if (setupParameters.timeStamp != nullptr) {
        std::tm localTime{};
        // The stamp is written before the options load, and empty when the clock fails, so the
        // early return of 1 still leaves it set.
        copyText(setupParameters.timeStamp, OPTION_TEXT_SIZE,
                 clock(localTime) ? formatTimeStamp(localTime) : std::string());
    }

    if (!loadStartupOptions()) {
        return 1;
    }

    // The resources are this library's own; the installer's name for the library decides
    // whether they are found.
    registerModuleResources(qsetupResources);
    const char* moduleName = setupParameters.moduleName;
    const ModuleRef module = findModule(moduleName == nullptr ? "" : moduleName);
    OptionsDialogProc optionsDialogProc(module);
    const std::uint32_t result = runDialog(ownerWindow, module, OPTIONS_DIALOG, optionsDialogProc);
    // OK and Cancel both end the dialog with 1, so both give 0; only DIALOG_ERROR gives 1.
    return result == DIALOG_ERROR ? 1 : 0;
}

}  // namespace qm
