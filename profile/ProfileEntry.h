// One entry of a section in memory: a key with a value, as in the file, and an optional default
// that stands in when the value is absent or empty.
//
// The entry owns its KeyValue and its default copy. The key is fixed for the entry's life and
// keeps the spelling it was given; the value and the default change through setValue and
// setDefault. An entry keeps the root's class code and identity equality.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "profile/KeyValue.h"
#include "profile/ProfileObject.h"
#include "profile/ProfileStatus.h"
#include "profile/SmallObjectPool.h"

namespace qm {

class ProfileEntry : public ProfileObject {
  public:
    ProfileEntry(std::string_view key, std::optional<std::string_view> value,
                 std::optional<std::string_view> defaultText);
    ProfileEntry(const ProfileEntry&) = delete;
    ProfileEntry& operator=(const ProfileEntry&) = delete;
    ~ProfileEntry() override;

    // A loaded profile has one entry per entry line: entries come from the small-object pool.
    static void* operator new(std::size_t size) { return allocateSmall(size); }
    static void operator delete(void* block, std::size_t size) noexcept {
        releaseSmall(block, size);
    }

    std::string_view key() const;
    // Replaces the value with a copy of the given text.
    void setValue(std::string_view value);
    // Drops the current default; then, when a text is given, keeps a copy of it.
    void setDefault(std::optional<std::string_view> defaultText);
    // A non-empty value: copied into out, PROFILE_OK. Otherwise a default, even an empty one:
    // copied into out, PROFILE_DEFAULT_USED. Otherwise PROFILE_NO_VALUE with out unchanged.
    ProfileStatus getValue(std::string& out) const;

    std::optional<std::string_view> value() const { return pair_.value(); }
    std::optional<std::string_view> defaultText() const;
    const KeyValue& pair() const { return pair_; }

  private:
    // Held in the entry itself: one allocation less per entry of a loaded profile.
    KeyValue pair_;
    // Only the default table gives entries a default, so most entries pay one null pointer here.
    std::unique_ptr<std::string> default_;
};

}  // namespace qm
