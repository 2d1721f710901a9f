#include "profile/KeyValue.h"

namespace qm {

KeyValue::KeyValue(std::optional<std::string_view> key, std::optional<std::string_view> value)
    : hasKey_(key.has_value()),
      hasValue_(value.has_value()),
      key_(key.value_or(std::string_view{})),
      value_(value.value_or(std::string_view{})) {}

bool KeyValue::isEqual(const ProfileObject& other) const {
    if (classCode() != other.classCode()) {
        return false;
    }
    // Equal class codes mean the other object is a pair.
    const auto& pair = static_cast<const KeyValue&>(other);
    return key() == pair.key() && value() == pair.value();
}

std::optional<std::string_view> KeyValue::key() const {
    return hasKey_ ? std::optional<std::string_view>(key_) : std::nullopt;
}

std::optional<std::string_view> KeyValue::value() const {
    return hasValue_ ? std::optional<std::string_view>(value_) : std::nullopt;
}

void KeyValue::setValue(std::string_view value) {
    // assign copes with a view into value_ itself.
    value_.assign(value);
    hasValue_ = true;
}

}  // namespace qm
