// The text shown for the bytes received.
#include <gtest/gtest.h>

#include <string>

#include "msgpane/PopupText.h"

namespace qm {
namespace {

using namespace std::string_literals;

// popupText cuts the bytes at the first NUL and then at 256 bytes. An empty input shows "test 1 2
// 3", while a leading NUL shows nothing. A NUL beyond byte 256 has no effect, and 8-bit bytes pass
// through unchanged.
TEST(PopupTextTest, ShowsTheBytesUpToTheFirstNulAndNeverMoreThan256) {
    const std::string a256(256, 'a');
    struct Case {
        const char* what;
        std::string received;
        std::string shown;
    };
    const Case cases[] = {
        {"nothing received", ""s, "test 1 2 3"s},
        {"text and NUL", "Power failure\0"s, "Power failure"s},
        {"bytes after the NUL", "Power failure\0junk"s, "Power failure"s},
        {"no NUL", "abc"s, "abc"s},
        {"NUL first", "\0abc"s, ""s},
        {"256 bytes without NUL", a256, a256},
        {"longer than 256", a256 + "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb", a256},
        {"NUL past 256", a256 + "b\0"s, a256},
        {"8-bit text", "Netzausfall \xe4\xf6\xfc"s, "Netzausfall \xe4\xf6\xfc"s},
    };
    // Each case is an independent call with no shared state.
    for (const Case& test : cases) {
        EXPECT_EQ(popupText(test.received), test.shown) << test.what;
    }
}

}  // namespace
}  // namespace qm
