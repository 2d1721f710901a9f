/*
 * An in-memory entry keeps its key and value in the embedded KeyValue and its default in a
 * separately owned string, and getValue prefers a non-empty value over the default.
 */
#include "profile/ProfileEntry.h"

namespace qm {

ProfileEntry::ProfileEntry(std::string_view key, std::optional<std::string_view> value,
                           std::optional<std::string_view> defaultText)
    : pair_(key, value) {
    setDefault(defaultText);
}

ProfileEntry::~ProfileEntry() = default;

std::string_view ProfileEntry::key() const {
    // An absent key in the pair reads as the empty text.
    return pair_.key().value_or(std::string_view{});
}

void ProfileEntry::setValue(std::string_view value) {
    pair_.setValue(value);
}

void ProfileEntry::setDefault(std::optional<std::string_view> defaultText) {
    if (!defaultText) {
        default_.reset();
    } else if (default_) {
        // assign copes with a view into the current default.
        default_->assign(*defaultText);
    } else {
        default_ = std::make_unique<std::string>(*defaultText);
    }
}

ProfileStatus ProfileEntry::getValue(std::string& out) const {
    const std::optional<std::string_view> value = pair_.value();
    // An empty value falls through to the default, so even an empty default yields
    // PROFILE_DEFAULT_USED.
    if (value && !value->empty()) {
        out.assign(*value);
        return PROFILE_OK;
    }
    if (default_) {
        out.assign(*default_);
        return PROFILE_DEFAULT_USED;
    }
    return PROFILE_NO_VALUE;
}

std::optional<std::string_view> ProfileEntry::defaultText() const {
    return default_ ? std::optional<std::string_view>(*default_) : std::nullopt;
}

}  // namespace qm
