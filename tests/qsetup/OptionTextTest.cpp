// Cut copies into fixed fields, the decimal conversions and the move of a file name into the
// target directory.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "qsetup/OptionText.h"

namespace qm {
namespace {

// Saturation bounds that the conversion cases below expect beyond 32 bits.
constexpr std::int32_t INT32_MAXIMUM = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t INT32_MINIMUM = std::numeric_limits<std::int32_t>::min();

// A field followed by bytes that no copy may reach.
struct GuardedField {
    // The long-text cases below expect 255 characters here, so every copy must leave the
    // terminator inside this field.
    char value[OPTION_TEXT_SIZE];
    char guard[8];
};

// A known pattern that each check compares with memcmp after a copy, to prove nothing was written
// past the value.
constexpr char GUARD[8] = {'g', 'u', 'a', 'r', 'd', '!', '!', '!'};

// The field is zero-initialised, and strncpy copies at most size - 1 bytes, so the last byte stays
// a terminator even for a 255-character input.
GuardedField guardedField(const std::string& text) {
    GuardedField field{};
    std::memcpy(field.guard, GUARD, sizeof GUARD);
    std::strncpy(field.value, text.c_str(), sizeof field.value - 1);
    return field;
}

struct DecimalCase {
    const char* text;
    std::int32_t number;
};

// The text is read as optional whitespace, an optional sign directly followed by digits, and then
// anything else. For example, "0x1A" stops at the x and gives 0, "- 5" gives 0 because no digit
// follows the sign, and "2147483648" clamps to INT32_MAXIMUM.
TEST(DecimalToNumber, ReadsLikeTheProfileStoresNumbers) {
    const DecimalCase cases[] = {
        {"42", 42},
        {"  42abc", 42},
        {"-5", -5},
        {"+7", 7},
        {"007", 7},
        {"\t\n\v\f\r 9", 9},
        {"12 34", 12},
        {"0x1A", 0},
        {"", 0},
        {"abc", 0},
        {"-", 0},
        {"- 5", 0},
        {"--5", 0},
        {"+-5", 0},
        {"2147483647", INT32_MAXIMUM},
        {"-2147483648", INT32_MINIMUM},
        // Beyond 32 bits the number stops at the nearest 32-bit value.
        {"2147483648", INT32_MAXIMUM},
        {"99999999999999999999999999", INT32_MAXIMUM},
        {"-2147483649", INT32_MINIMUM},
        {"-99999999999999999999999999", INT32_MINIMUM},
    };
    for (const DecimalCase& c : cases) {
        // The text is printed in quotes, so a failing empty or whitespace case stays readable.
        EXPECT_EQ(decimalToNumber(c.text), c.number) << '"' << c.text << '"';
    }
}

TEST(NumberToDecimal, WritesSignAndDigitsWithoutLeadingZeros) {
    const DecimalCase cases[] = {
        {"0", 0},
        {"5", 5},
        {"300", 300},
        {"32767", 32767},
        {"-5", -5},
        {"2147483647", INT32_MAXIMUM},
        {"-2147483648", INT32_MINIMUM},
    };
    for (const DecimalCase& c : cases) {
        EXPECT_EQ(numberToDecimal(c.number), c.text);
    }
}

// small starts without a terminator, so only copyText can make it a string: "abcdef" keeps three
// characters plus the terminator.
TEST(CopyText, CutsAtTheFieldSizeAndAlwaysEndsTheText) {
    char small[4] = {'x', 'x', 'x', 'x'};
    copyText(small, "abc");
    EXPECT_STREQ(small, "abc");
    copyText(small, "abcdef");
    EXPECT_STREQ(small, "abc");
    copyText(small, "");
    EXPECT_STREQ(small, "");

    GuardedField field = guardedField("");
    // 300 characters are cut to 255 while the guard stays untouched.
    copyText(field.value, std::string(300, 'v'));
    EXPECT_EQ(std::string(field.value), std::string(255, 'v'));
    EXPECT_EQ(std::memcmp(field.guard, GUARD, sizeof GUARD), 0);
}

struct RebaseCase {
    std::string value;
    std::string directory;
    std::string result;
};

// The file name is whatever follows the last "/" or "\", whichever comes later. Only these two
// characters split it, so "C:EVENTS.LOG" keeps its colon. A "/" is added only when the directory
// does not already end in a separator.
TEST(RebaseFileName, MovesTheFileNameIntoTheDirectory) {
    const RebaseCase cases[] = {
        // Names stored by the old system use "\"; the new directory is joined with "/".
        {"D:\\OLD\\EVENTS.LOG", "/opt/ups", "/opt/ups/EVENTS.LOG"},
        {"D:\\OLD\\EVENTS.LOG", "/opt/ups/", "/opt/ups/EVENTS.LOG"},
        {"D:\\OLD\\EVENTS.LOG", "C:\\UPS", "C:\\UPS/EVENTS.LOG"},
        {"D:\\OLD\\EVENTS.LOG", "C:\\UPS\\", "C:\\UPS\\EVENTS.LOG"},
        {"/var/log/ups/data.log", "/opt/ups", "/opt/ups/data.log"},
        {"errors.log", "/opt/ups", "/opt/ups/errors.log"},
        {"logs/sub\\mixed.log", "/t", "/t/mixed.log"},
        {"logs\\sub/mixed.log", "/t", "/t/mixed.log"},
        {"/opt/ups/EVENTS.LOG", "/opt/ups", "/opt/ups/EVENTS.LOG"},
        {"", "/opt/ups", "/opt/ups/"},
        {"", "/opt/ups/", "/opt/ups/"},
        {"/var/log/", "/opt/ups", "/opt/ups/"},
        {"C:EVENTS.LOG", "/opt/ups", "/opt/ups/C:EVENTS.LOG"},
        // No directory: the file name alone, never a name in the root directory.
        {"D:\\OLD\\EVENTS.LOG", "", "EVENTS.LOG"},
        {"", "", ""},
    };
    for (const RebaseCase& c : cases) {
        GuardedField field = guardedField(c.value);
        rebaseFileName(field.value, c.directory);
        EXPECT_EQ(std::string(field.value), c.result)
            << "value \"" << c.value << "\" directory \"" << c.directory << '"';
    }
}

// A result longer than the field keeps its first 255 characters. For example, 250 'd' + "/" +
// "EVEN" makes 255, and "/opt/ups/" is 9 characters, leaving room for 246 'n'.
TEST(RebaseFileName, CutsALongResultAtTheField) {
    const std::string directory250(250, 'd');
    const std::string directory300(300, 'd');
    const RebaseCase cases[] = {
        {"D:\\OLD\\EVENTS.LOG", directory250, directory250 + "/EVEN"},
        {"EVENTS.LOG", directory300, std::string(255, 'd')},
        {std::string(255, 'n'), "/opt/ups", "/opt/ups/" + std::string(246, 'n')},
    };
    for (const RebaseCase& c : cases) {
        GuardedField field = guardedField(c.value);
        rebaseFileName(field.value, c.directory);
        EXPECT_EQ(std::string(field.value), c.result);
        // Each case is built to fill the field exactly to its last usable byte.
        EXPECT_EQ(std::strlen(field.value), 255U);
        EXPECT_EQ(std::memcmp(field.guard, GUARD, sizeof GUARD), 0);
    }
}

}  // namespace
}  // namespace qm
