/*
 * Implements a section's entry list: entries are allocated with new, appended to the section's
 * ObjectList and found by a linear, case-ignoring key walk. setEntry and getValue both go through
 * findEntry, so only the first entry with a key is ever changed or read.
 */
#include "profile/ProfileSection.h"

#include "profile/TextCompare.h"

namespace qm {

ProfileSection::ProfileSection(std::string_view name) : name_(name) {}

ProfileSection::~ProfileSection() {
    entries_.clearAndDestroy();
}

void ProfileSection::addEntry(std::string_view key, std::string_view value) {
    entries_.append(new ProfileEntry(key, value, std::nullopt));
}

void ProfileSection::setEntry(std::string_view key, std::optional<std::string_view> value,
                              std::optional<std::string_view> defaultText) {
    ProfileEntry* entry = findEntry(key);
    if (entry == nullptr) {
        // Both optionals pass through unchanged, so setEntry("k", nullopt, "d") appends an entry
        // with no value and the default "d".
        entries_.append(new ProfileEntry(key, value, defaultText));
        return;
    }
    // An absent value or default leaves the entry's current one in place.
    if (value) {
        entry->setValue(*value);
    }
    if (defaultText) {
        entry->setDefault(defaultText);
    }
}

ProfileStatus ProfileSection::getValue(std::string_view key, std::string& out) const {
    const ProfileEntry* entry = findEntry(key);
    return entry != nullptr ? entry->getValue(out) : PROFILE_NOT_FOUND;
}

ProfileEntry* ProfileSection::findEntry(std::string_view key) const {
    // A plain walk over the links: the list holds nothing but this section's entries.
    for (const ListNode* node = entries_.head(); node != nullptr; node = node->next()) {
        auto* entry = static_cast<ProfileEntry*>(node->element());
        if (equalsIgnoringCase(entry->key(), key)) {
            return entry;
        }
    }
    return nullptr;
}

}  // namespace qm
