/*
 * Serves profile settings from a copy of the whole file held in memory as a list of sections, and
 * passes changes on to the profile file. Construction loads the copy and publishes the object as
 * currentProfile; load() then gives each row of the default table that the file lacks an entry
 * with no value and the row's default text. Reads go to the copy once it is loaded and to the file
 * otherwise; a lookup that finds nothing delivers NoDefault, and a read by id falls back to the
 * row's default text. Writes are checked, stored in the copy, then written to the file; removals
 * and renames go to the file only.
 */
#include "profile/Profile.h"

#include <array>
#include <cstddef>

#include "profile/ProfileSection.h"
#include "profile/ProfileText.h"
#include "profile/TextCompare.h"

namespace qm {

Profile* currentProfile = nullptr;

namespace {

// What a lookup that finds nothing delivers.
constexpr std::string_view kNoDefault = "NoDefault";

// The first section of the copy with the name, ignoring letter case; null when none.
ProfileSection* findSection(const ObjectList* sections, std::string_view name) {
    // Walks count() steps with currentThenAdvance, as the list's walking convention asks; every
    // element is taken to be a ProfileSection.
    if (sections == nullptr) {
        return nullptr;
    }
    ListIterator it(*sections);
    for (std::int32_t i = 0; i < sections->count(); ++i) {
        auto* section = static_cast<ProfileSection*>(it.currentThenAdvance());
        if (equalsIgnoringCase(section->name(), name)) {
            return section;
        }
    }
    return nullptr;
}

// For each row of the default table, the first section of the copy with the row's section name,
// or null; found in one walk over the sections.
std::array<ProfileSection*, kDefaultTable.size()> firstSectionsOfDefaults(
    const ObjectList& sections) {
    std::array<ProfileSection*, kDefaultTable.size()> found{};
    // missing counts the rows that still lack a section, so the walk stops once each has one.
    // Example: rows for sections "Net", "net" and "Disk" give missing 3; over sections Net, Disk,
    // net the walk stops after Disk, with both Net rows on the first Net section.
    std::size_t missing = 0;
    for (const DefaultRow& row : kDefaultTable) {
        missing += row.id != kEndOfDefaults ? 1 : 0;
    }
    for (const ListNode* node = sections.head(); node != nullptr && missing > 0;
         node = node->next()) {
        auto* section = static_cast<ProfileSection*>(node->element());
        for (std::size_t i = 0; i < kDefaultTable.size(); ++i) {
            if (found[i] == nullptr && kDefaultTable[i].id != kEndOfDefaults &&
                equalsIgnoringCase(section->name(), kDefaultTable[i].section)) {
                found[i] = section;
                --missing;
            }
        }
    }
    return found;
}

bool isWritable(std::string_view section, std::string_view key, std::string_view value) {
    return isWritableSectionName(section) && isWritableKey(key) && isWritableValue(value);
}

}  // namespace

Profile::Profile(std::string_view fileName) : profileFile_(fileName) {
    currentProfile = this;
    setStatus(profileFile_.status());
    // During construction only this class's operations can run; say so.
    Profile::load();
}

Profile::~Profile() {
    releaseLoaded();
    currentProfile = nullptr;
}

// Scans up to the end row; the first row with the id wins, and the caller gets its own
// ProfileDefault made from that row.
std::unique_ptr<ProfileDefault> Profile::defaultById(std::int32_t id) {
    for (const DefaultRow& row : kDefaultTable) {
        if (row.id == kEndOfDefaults) {
            break;
        }
        if (row.id == id) {
            return std::make_unique<ProfileDefault>(row);
        }
    }
    return nullptr;
}

std::unique_ptr<ProfileDefault> Profile::defaultByName(std::string_view section,
                                                       std::string_view key) {
    for (const DefaultRow& row : kDefaultTable) {
        if (row.id == kEndOfDefaults) {
            break;
        }
        // Section and key are both compared ignoring letter case; the first row matching both
        // wins.
        if (equalsIgnoringCase(row.section, section) && equalsIgnoringCase(row.key, key)) {
            return std::make_unique<ProfileDefault>(row);
        }
    }
    return nullptr;
}

ProfileStatus Profile::storeLoadedValue(std::string_view section, std::string_view key,
                                        std::optional<std::string_view> value,
                                        std::optional<std::string_view> defaultText) {
    // Before a load, or without a section list, nothing is stored and the call still succeeds, so
    // a write made then reaches only the file.
    if (loadState() == kNotLoaded || sections() == nullptr) {
        return PROFILE_OK;
    }
    ProfileSection* target = findSection(sections(), section);
    if (target == nullptr) {
        target = new ProfileSection(section);
        sections()->append(target);
    }
    target->setEntry(key, value, defaultText);
    return PROFILE_OK;
}

ProfileStatus Profile::fetchLoadedValue(std::string_view section, std::string_view key,
                                        std::string& value) {
    if (loadState() == kNotLoaded) {
        return PROFILE_NOT_FOUND;
    }
    // Only the first section with the name, ignoring letter case, is asked; a later section of the
    // same name is never read here.
    const ProfileSection* found = findSection(sections(), section);
    return found != nullptr ? found->getValue(key, value) : PROFILE_NOT_FOUND;
}

OwningList Profile::findLoadedSection(std::string_view /*section*/) {
    return nullptr;
}

void Profile::load() {
    releaseLoaded();
    setSections(profileFile_.readAllSections());
    setLoadState(kLoaded);
    // Each row is looked up and, without a value, stored, exactly as fetchLoadedValue and
    // storeLoadedValue would do it; but the first section of each of the table's names is found
    // in one walk over the copy, not in a walk per row, which costs seconds on a large profile.
    std::array<ProfileSection*, kDefaultTable.size()> firstSections =
        firstSectionsOfDefaults(*sections());
    std::string scratch;
    for (std::size_t i = 0; i < kDefaultTable.size(); ++i) {
        const DefaultRow& row = kDefaultTable[i];
        if (row.id == kEndOfDefaults) {
            break;
        }
        ProfileSection* section = firstSections[i];
        // A row whose key already has a value in its section is left as the file has it; otherwise
        // setEntry gets the key with no value and the row's default text.
        if (section != nullptr && section->getValue(row.key, scratch) == PROFILE_OK) {
            continue;
        }
        if (section == nullptr) {
            section = new ProfileSection(row.section);
            sections()->append(section);
            // Later rows of the same name now find this section first.
            for (std::size_t later = i; later < kDefaultTable.size(); ++later) {
                if (equalsIgnoringCase(kDefaultTable[later].section, row.section)) {
                    firstSections[later] = section;
                }
            }
        }
        section->setEntry(row.key, std::nullopt, row.defaultText);
    }
}

ProfileStatus Profile::readValueById(std::int32_t id, std::string& value) {
    ProfileStatus result = PROFILE_UNKNOWN_ID;
    // Example: a known id whose key is absent makes readValue fail, so the value becomes the row's
    // default text and the result PROFILE_DEFAULT_USED; a PROFILE_DEFAULT_USED from readValue is
    // replaced the same way. An unknown id gives NoDefault and PROFILE_UNKNOWN_ID.
    if (const std::unique_ptr<ProfileDefault> row = defaultById(id)) {
        result = readValue(row->section().value_or(""), row->key().value_or(""), value);
        if (result != PROFILE_OK) {
            value.assign(row->defaultText().value_or(""));
            result = PROFILE_DEFAULT_USED;
        }
    } else {
        value.assign(kNoDefault);
    }
    // Trailing blanks are trimmed from whatever was delivered, stored value and default text
    // alike.
    trimTrailingBlanks(value);
    return result;
}

ProfileStatus Profile::readValue(std::string_view section, std::string_view key,
                                 std::string& value) {
    const ProfileStatus result = loadState() == kLoaded
                                     ? fetchLoadedValue(section, key, value)
                                     : profileFile_.readValue(section, key, value);
    // A PROFILE_DEFAULT_USED result keeps the text its source delivered; every other failure
    // overwrites the value with NoDefault.
    if (result != PROFILE_OK && result != PROFILE_DEFAULT_USED) {
        value.assign(kNoDefault);
    }
    return result;
}

ProfileStatus Profile::readSection(std::string_view section, OwningList& entries) {
    // findLoadedSection returns null for every name, so the section is always read from the file.
    OwningList loaded = findLoadedSection(section);
    if (loaded) {
        entries = std::move(loaded);
        return PROFILE_OK;
    }
    return profileFile_.readSection(section, entries);
}

ProfileStatus Profile::writeValueById(std::int32_t id, std::string_view value) {
    const std::unique_ptr<ProfileDefault> row = defaultById(id);
    if (!row) {
        return PROFILE_UNKNOWN_ID;
    }
    // An absent section or key of the row becomes the empty text.
    return writeValue(row->section().value_or(""), row->key().value_or(""), value);
}

ProfileStatus Profile::writeValue(std::string_view section, std::string_view key,
                                  std::string_view value) {
    // A value the file would refuse must not appear in memory either: it could never be read
    // back from the file.
    if (!isWritable(section, key, value)) {
        return PROFILE_BAD_TEXT;
    }
    // The copy is updated first; only the file's result is returned.
    storeLoadedValue(section, key, value, std::nullopt);
    return profileFile_.writeValue(section, key, value);
}

ProfileStatus Profile::removeKeyById(std::int32_t id) {
    const std::unique_ptr<ProfileDefault> row = defaultById(id);
    if (!row) {
        return PROFILE_UNKNOWN_ID;
    }
    return profileFile_.removeKey(row->section().value_or(""), row->key().value_or(""));
}

ProfileStatus Profile::removeSection(std::string_view section) {
    return profileFile_.removeSection(section);
}

ProfileStatus Profile::removeKey(std::string_view section, std::string_view key) {
    return profileFile_.removeKey(section, key);
}

ProfileStatus Profile::renameSection(std::string_view oldName, std::string_view newName) {
    return profileFile_.renameSection(oldName, newName);
}

ProfileStatus Profile::stampSection(std::string_view section) {
    return profileFile_.stampSection(section);
}

}  // namespace qm
