// One setting of a profile: a key text with a value text.
//
// Both texts are the pair's own copies; either may be absent, and an absent text differs from an
// empty one. The key is fixed at construction; the value changes only through setValue. Texts
// are 8-bit bytes and may hold any byte, including NUL.
//
// Two pairs are equal when both are pairs (class code first) and their keys and their values are
// equal byte for byte, letter case included; an absent text equals only an absent text. Lookups
// that ignore letter case belong to the sections, not to this equality.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "profile/ProfileObject.h"

namespace qm {

class KeyValue : public ProfileObject {
  public:
    KeyValue(std::optional<std::string_view> key, std::optional<std::string_view> value);
    KeyValue(const KeyValue& other);
    // No operation may change the key, so a pair is never assigned.
    KeyValue& operator=(const KeyValue&) = delete;
    ~KeyValue() override;

    std::int32_t classCode() const override { return ClassCode::KEY_VALUE; }
    bool isEqual(const ProfileObject& other) const override;

    // Views of the pair's own copies; valid until the pair dies (the value: until setValue).
    std::optional<std::string_view> key() const;
    std::optional<std::string_view> value() const;
    // Replaces the value with a copy of the given text; the text may be the current value.
    void setValue(std::string_view value);

  private:
    // Both texts live in one block from the small-object pool, the key's bytes followed by the
    // value's: a large profile holds one pair per entry line, and one small block costs far
    // less memory and time than two strings, most of whose values would need a block of their
    // own anyway. Null when both texts are empty.
    static char* makeText(std::string_view key, std::string_view value);
    static void releaseText(char* text, std::size_t size) noexcept;

    std::string_view keyText() const { return {text_, keyLength_}; }
    std::string_view valueText() const {
        return text_ != nullptr ? std::string_view(text_ + keyLength_, valueLength_)
                                : std::string_view();
    }

    bool hasKey_;
    bool hasValue_;
    std::size_t keyLength_;
    std::size_t valueLength_;
    char* text_;
};

}  // namespace qm
