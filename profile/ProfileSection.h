// One section of a profile in memory: its name and its entries, in file order followed by the
// entries added in memory.
//
// The section owns its entries and destroys them with itself. Keys are compared ignoring the
// case of the letters A to Z only; the first matching entry counts, and an entry behind it with
// the same key is never found. Stored names and keys keep the spelling first given. A section
// keeps the root's class code and identity equality.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "profile/ObjectList.h"
#include "profile/ProfileEntry.h"
#include "profile/ProfileObject.h"
#include "profile/ProfileStatus.h"

namespace qm {

class ProfileSection : public ProfileObject {
  public:
    explicit ProfileSection(std::string_view name);
    ProfileSection(const ProfileSection&) = delete;
    ProfileSection& operator=(const ProfileSection&) = delete;
    // Destroys every entry.
    ~ProfileSection() override;

    std::string_view name() const { return name_; }
    // Appends an entry without a default and without looking for one with the same key.
    void addEntry(std::string_view key, std::string_view value);
    // On the first entry with the key: sets the value when one is given and the default when one
    // is given. Without such an entry, appends one with the key as spelled here.
    void setEntry(std::string_view key, std::optional<std::string_view> value,
                  std::optional<std::string_view> defaultText);
    // The first entry with the key answers (ProfileEntry::getValue: PROFILE_OK,
    // PROFILE_DEFAULT_USED or PROFILE_NO_VALUE); without one PROFILE_NOT_FOUND. out is changed
    // only for PROFILE_OK and PROFILE_DEFAULT_USED.
    ProfileStatus getValue(std::string_view key, std::string& out) const;

    // The first entry with the key, or null.
    ProfileEntry* findEntry(std::string_view key) const;
    // The entries, each a ProfileEntry, in order.
    const ObjectList& entries() const { return entries_; }

  private:
    std::string name_;
    ObjectList entries_;
};

}  // namespace qm
