#include <gtest/gtest.h>

#include <string_view>

#include "profile/TextCompare.h"

namespace qm {
namespace {

using namespace std::string_view_literals;

struct CompareCase {
    std::string_view a;
    std::string_view b;
    bool equal;
};

TEST(TextCompare, FoldsOnlyTheLettersAToZ) {
    const CompareCase cases[] = {
        {"", "", true},
        {"Line Condition", "line condition", true},
        {"NOTIFYDELAY", "NotifyDelay", true},
        {"Port", "port ", false},
        {"ab", "abc", false},
        {"a", "b", false},
        // Bytes 0x40 and 0x60, 0x5B and 0x7B differ by the letter-case bit but are no letters.
        {"@", "`", false},
        {"[", "{", false},
        // 8-bit letters are compared as they are.
        {"\xC4", "\xE4", false},
        {"a\0b"sv, "A\0B"sv, true},
        {"a\0b"sv, "a\0c"sv, false},
    };
    for (const CompareCase& c : cases) {
        EXPECT_EQ(equalsIgnoringCase(c.a, c.b), c.equal) << "'" << c.a << "' vs '" << c.b << "'";
        EXPECT_EQ(equalsIgnoringCase(c.b, c.a), c.equal) << "'" << c.b << "' vs '" << c.a << "'";
    }
}

}  // namespace
}  // namespace qm
