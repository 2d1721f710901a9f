// Comparison of section names and keys.
//
// Names in a profile are compared without regard to the case of the letters A to Z only; every
// other byte, including 8-bit characters, must match exactly. The C library's case folding is
// not used because it depends on the locale.
#pragma once

#include <cstddef>
#include <string_view>

namespace qm {

// The byte with A to Z mapped to a to z; every other byte unchanged.
constexpr char asciiLower(char c) noexcept {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// True when both texts have the same length and the same bytes, letters A to Z matching their
// lower-case forms.
constexpr bool equalsIgnoringCase(std::string_view a, std::string_view b) noexcept {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (asciiLower(a[i]) != asciiLower(b[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace qm
