/*
 * Builds default-table rows that own copies of their texts, and compares rows by id, section and
 * key.
 */
#include "profile/ProfileDefault.h"

namespace qm {

ProfileDefault::ProfileDefault(std::int32_t id, std::optional<std::string_view> section,
                               std::optional<std::string_view> key,
                               std::optional<std::string_view> defaultText)
    : id_(id), section_(copy(section)), key_(copy(key)), defaultText_(copy(defaultText)) {}

bool ProfileDefault::isEqual(const ProfileObject& other) const {
    if (other.classCode() != classCode()) {
        return false;
    }
    const auto& row = static_cast<const ProfileDefault&>(other);
    // Two absent texts compare equal; an absent and a present text never do.
    return row.id_ == id_ && row.section_ == section_ && row.key_ == key_;
}

}  // namespace qm
