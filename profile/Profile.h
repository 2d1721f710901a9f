// The profile as the installation interface uses it: the file, an in-memory copy of it, and the
// built-in defaults.
//
// A Profile reads the whole file when it is made and adds the rows of the default table
// (ProfileDefault.h) where the file has no value. Value lookups are then answered from memory;
// writing a value changes the copy and the file; removing, renaming and stamping change the file
// only, so lookups go on answering from what was loaded and written since.
//
// The Profile makes itself the current profile when it is made and clears currentProfile when
// it is destroyed. Neither the copy nor currentProfile is protected: one thread at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "profile/ProfileBase.h"
#include "profile/ProfileFile.h"

namespace qm {

class Profile;

// The one current profile, or nullptr; set by Profile's constructor, cleared by its destructor.
extern Profile* currentProfile;

class Profile : public ProfileBase {
  public:
    // Loads the file and adds the defaults. status() is PROFILE_FILE_MISSING when the file did
    // not exist; the copy then holds only the defaults.
    explicit Profile(std::string_view fileName);
    ~Profile() override;

    // The first row with the id, or null.
    std::unique_ptr<ProfileDefault> defaultById(std::int32_t id) override;
    // The first row whose section and key match, ignoring the case of ASCII letters, or null.
    std::unique_ptr<ProfileDefault> defaultByName(std::string_view section,
                                                  std::string_view key) override;
    // Sets the entry of the first matching section in memory (appending the section or the entry
    // when absent); nothing while nothing is loaded. Always PROFILE_OK.
    ProfileStatus storeLoadedValue(std::string_view section, std::string_view key,
                                   std::optional<std::string_view> value,
                                   std::optional<std::string_view> defaultText) override;
    // The first matching section's lookup: PROFILE_OK, PROFILE_DEFAULT_USED, PROFILE_NO_VALUE,
    // or PROFILE_NOT_FOUND (also while nothing is loaded). `value` is changed only for the first
    // two.
    ProfileStatus fetchLoadedValue(std::string_view section, std::string_view key,
                                   std::string& value) override;
    // Always null: sections are read from the file.
    OwningList findLoadedSection(std::string_view section) override;
    // Reads the file into memory (dropping a copy loaded before) and adds the defaults.
    void load() override;
    // The value of the row's key, or the row's default with PROFILE_DEFAULT_USED whenever the
    // lookup gives no value; trailing blanks removed. PROFILE_UNKNOWN_ID with "NoDefault".
    ProfileStatus readValueById(std::int32_t id, std::string& value) override;
    // 0 value from file, 44 default, 43/4 with value == "NoDefault"; value delivered as the file
    // holds it.
    ProfileStatus readValue(std::string_view section, std::string_view key,
                            std::string& value) override;
    // The section's pairs as the file holds them now (ProfileFile::readSection).
    ProfileStatus readSection(std::string_view section, OwningList& entries) override;
    // writeValue for the row's section and key; PROFILE_UNKNOWN_ID changes nothing.
    ProfileStatus writeValueById(std::int32_t id, std::string_view value) override;
    // 0; 46 file/temporary cannot be opened (also when the file did not exist at construction);
    // 39 write failed; 47 refused text (nothing changed, in memory either); 58 no writers' lock.
    // The copy in memory keeps the new value when the file write fails.
    ProfileStatus writeValue(std::string_view section, std::string_view key,
                             std::string_view value) override;
    // removeKey in the file for the row's section and key; PROFILE_UNKNOWN_ID changes nothing.
    ProfileStatus removeKeyById(std::int32_t id) override;
    // These change the file only (ProfileFile).
    ProfileStatus removeSection(std::string_view section) override;
    ProfileStatus removeKey(std::string_view section, std::string_view key) override;
    ProfileStatus renameSection(std::string_view oldName, std::string_view newName) override;
    ProfileStatus stampSection(std::string_view section) override;

    ProfileFile& profileFile() { return profileFile_; }

  private:
    ProfileFile profileFile_;
};

}  // namespace qm
