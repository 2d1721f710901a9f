/*
 * Keeps both texts of a pair in one block from the small-object pool, the key's bytes followed by
 * the value's, with the presence flags and both lengths beside it. Every path that gives a block
 * back (the destructor, setValue) passes keyLength_ + valueLength_, the size the block was made
 * with, so the lengths may change only together with the block.
 */
#include "profile/KeyValue.h"

#include <cstring>

#include "profile/SmallObjectPool.h"

namespace qm {

KeyValue::KeyValue(std::optional<std::string_view> key, std::optional<std::string_view> value)
    : hasKey_(key.has_value()),
      hasValue_(value.has_value()),
      keyLength_(key.value_or(std::string_view{}).size()),
      valueLength_(value.value_or(std::string_view{}).size()),
      text_(makeText(key.value_or(std::string_view{}), value.value_or(std::string_view{}))) {}

KeyValue::KeyValue(const KeyValue& other)
    : ProfileObject(other),
      hasKey_(other.hasKey_),
      hasValue_(other.hasValue_),
      keyLength_(other.keyLength_),
      valueLength_(other.valueLength_),
      text_(makeText(other.keyText(), other.valueText())) {}

KeyValue::~KeyValue() {
    releaseText(text_, keyLength_ + valueLength_);
}

// Example: key "ab" and value "xyz" give a 5-byte block "abxyz"; keyText() views its first 2 bytes
// and valueText() the 3 after them. When both are empty, nothing is allocated and the result is
// null. The empty checks keep memcpy from being handed the data of a view that may be null.
char* KeyValue::makeText(std::string_view key, std::string_view value) {
    const std::size_t size = key.size() + value.size();
    if (size == 0) {
        return nullptr;
    }
    auto* text = static_cast<char*>(allocateSmall(size));
    if (!key.empty()) {
        std::memcpy(text, key.data(), key.size());
    }
    if (!value.empty()) {
        std::memcpy(text + key.size(), value.data(), value.size());
    }
    return text;
}

void KeyValue::releaseText(char* text, std::size_t size) noexcept {
    if (text != nullptr) {
        releaseSmall(text, size);
    }
}

bool KeyValue::isEqual(const ProfileObject& other) const {
    if (classCode() != other.classCode()) {
        return false;
    }
    // Equal class codes mean the other object is a pair.
    const auto& pair = static_cast<const KeyValue&>(other);
    // Optional comparison: two absent texts are equal, but an absent text and an empty one are
    // not.
    return key() == pair.key() && value() == pair.value();
}

std::optional<std::string_view> KeyValue::key() const {
    return hasKey_ ? std::optional<std::string_view>(keyText()) : std::nullopt;
}

std::optional<std::string_view> KeyValue::value() const {
    return hasValue_ ? std::optional<std::string_view>(valueText()) : std::nullopt;
}

void KeyValue::setValue(std::string_view value) {
    // The new block is made before the old one goes, so a view into the current value is safe.
    char* text = makeText(keyText(), value);
    releaseText(text_, keyLength_ + valueLength_);
    text_ = text;
    valueLength_ = value.size();
    hasValue_ = true;
}

}  // namespace qm
