#include "qsetup/OptionText.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>

namespace qm {

namespace {

// The white space that a decimal text may start with.
bool isLeadingSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isPathSeparator(char c) {
    return c == '/' || c == '\\';
}

}  // namespace

void copyText(char* field, std::size_t fieldSize, std::string_view text) {
    if (fieldSize == 0) {
        return;
    }
    const std::size_t length = std::min(text.size(), fieldSize - 1);
    // memmove: the text may be a view of the field itself.
    std::memmove(field, text.data(), length);
    field[length] = '\0';
}

std::int32_t decimalToNumber(std::string_view text) {
    std::size_t position = 0;
    while (position < text.size() && isLeadingSpace(text[position])) {
        ++position;
    }
    bool negative = false;
    if (position < text.size() && (text[position] == '+' || text[position] == '-')) {
        negative = text[position] == '-';
        ++position;
    }
    // Accumulated as a magnitude in 64 bits and stopped once past every 32-bit value, so that
    // no digit string, however long, overflows.
    constexpr std::int64_t limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t magnitude = 0;
    for (; position < text.size() && text[position] >= '0' && text[position] <= '9'; ++position) {
        magnitude = std::min(magnitude * 10 + (text[position] - '0'), limit);
    }
    if (negative) {
        return static_cast<std::int32_t>(-magnitude);
    }
    return static_cast<std::int32_t>(
        std::min<std::int64_t>(magnitude, std::numeric_limits<std::int32_t>::max()));
}

std::string numberToDecimal(std::int32_t number) {
    char digits[16];
    const auto result = std::to_chars(std::begin(digits), std::end(digits), number);
    return {digits, result.ptr};
}

void rebaseFileName(char (&value)[OPTION_TEXT_SIZE], std::string_view directory) {
    const std::string_view oldName(value);
    const auto lastSeparator =
        std::find_if(oldName.rbegin(), oldName.rend(), isPathSeparator).base();
    const std::string_view fileName(lastSeparator, oldName.end());

    std::string result(directory);
    if (!directory.empty() && !isPathSeparator(directory.back())) {
        result += '/';
    }
    result += fileName;
    copyText(value, result);
}

}  // namespace qm
