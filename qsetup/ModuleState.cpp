#include "qsetup/ModuleState.h"

#include <new>
#include <string>

#include "profile/Profile.h"
#include "qsetup/OptionText.h"

namespace qm {

SetupParameters setupParameters{};
int installMode = 0;

void copySetupParameters(const SetupParameters& parameters) {
    setupParameters = parameters;
}

ProfileStatus openProfile(const char* fileName) {
    if (fileName == nullptr) {
        return PROFILE_NO_PROFILE;
    }
    closeProfile();
    try {
        // The new Profile registers itself as the current one; its own status (a missing file)
        // is not examined: SET then fails on the write, which never creates the file.
        currentProfile = new Profile(fileName);
    } catch (const std::bad_alloc&) {
        // A constructor cut short by an exception runs no destructor that would clear the
        // registration, so it is cleared here.
        currentProfile = nullptr;
        return PROFILE_NO_PROFILE;
    }
    return PROFILE_OK;
}

ProfileStatus readOption(const char* section, const char* key, char* buffer) {
    if (currentProfile == nullptr || section == nullptr || key == nullptr || buffer == nullptr) {
        return PROFILE_NO_PROFILE;
    }
    std::string value;
    const ProfileStatus status = currentProfile->readValue(section, key, value);
    copyText(buffer, OPTION_TEXT_SIZE, value);
    return status;
}

ProfileStatus writeOption(const char* section, const char* key, const char* value) {
    if (currentProfile == nullptr || section == nullptr || key == nullptr || value == nullptr) {
        return PROFILE_NO_PROFILE;
    }
    return currentProfile->writeValue(section, key, value);
}

ProfileStatus closeProfile() {
    // The Profile clears the registration itself when it is destroyed; clearing it here as well
    // keeps the reference right whichever side runs first.
    Profile* profile = currentProfile;
    currentProfile = nullptr;
    delete profile;
    return PROFILE_OK;
}

}  // namespace qm
