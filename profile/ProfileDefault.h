// The built-in default values of a profile, and one row of them handed out as an object.
//
// The default table lists, for fifteen keys the product reads, the text that stands in when the
// profile file has no value for the key. It is read in row order and ends with a row whose id is
// kEndOfDefaults and whose texts are empty.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "profile/ProfileObject.h"

namespace qm {

struct DefaultRow {
    std::int32_t id;
    std::string_view section;
    std::string_view key;
    std::string_view defaultText;
};

inline constexpr std::int32_t kEndOfDefaults = -1;

// An empty default ("Message") is a default all the same: a lookup that falls back to it gives
// the empty text with PROFILE_DEFAULT_USED.
inline constexpr std::array<DefaultRow, 16> kDefaultTable{{
    {110, "Line Condition", "Enabled", "yes"},
    {111, "Line Condition", "Message", ""},
    {112, "Line Condition", "Alarm Delay", "10"},
    {113, "Battery Condition", "Enabled", "yes"},
    {114, "Battery Condition", "Message", ""},
    {115, "Battery Condition", "Alarm Delay", "10"},
    {116, "Communications Status", "Enabled", "yes"},
    {117, "Communications Status", "Message", ""},
    {118, "Communications Status", "Alarm Delay", "10"},
    {119, "Host Status", "Enabled", "yes"},
    {120, "Host Status", "Message", ""},
    {121, "Host Status", "Alarm Delay", "10"},
    {122, "Device", "Board Number", "0"},
    {123, "Device", "Port Number", "0"},
    {124, "Device", "Hardware Type", "-1"},
    {kEndOfDefaults, "", "", ""},
}};

// One row of the default table with its own copies of the texts; an absent text stays absent.
class ProfileDefault : public ProfileObject {
  public:
    ProfileDefault(std::int32_t id, std::optional<std::string_view> section,
                   std::optional<std::string_view> key,
                   std::optional<std::string_view> defaultText);
    explicit ProfileDefault(const DefaultRow& row)
        : ProfileDefault(row.id, row.section, row.key, row.defaultText) {}
    ~ProfileDefault() override = default;

    std::int32_t classCode() const override { return ClassCode::PROFILE_DEFAULT; }
    // True for another ProfileDefault with the same id, section name and key, compared byte for
    // byte (letter case counts); the default texts are not compared.
    bool isEqual(const ProfileObject& other) const override;

    std::int32_t id() const { return id_; }
    std::optional<std::string_view> section() const { return view(section_); }
    std::optional<std::string_view> key() const { return view(key_); }
    std::optional<std::string_view> defaultText() const { return view(defaultText_); }

  private:
    static std::optional<std::string_view> view(const std::optional<std::string>& text) {
        return text ? std::optional<std::string_view>(*text) : std::nullopt;
    }
    static std::optional<std::string> copy(std::optional<std::string_view> text) {
        return text ? std::optional<std::string>(*text) : std::nullopt;
    }

    std::int32_t id_;
    std::optional<std::string> section_;
    std::optional<std::string> key_;
    std::optional<std::string> defaultText_;
};

}  // namespace qm
