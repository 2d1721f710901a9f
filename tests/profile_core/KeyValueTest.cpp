/*
 * Checks the key-value pair against the behaviour callers expect. Absent and empty texts stay
 * apart, and the pair holds its own copies of both texts whatever the caller later does to its
 * strings. Setting the value leaves earlier copies alone, even when the new value is a view into
 * the pair's own value. Equality compares the class code first and then both texts exactly, byte
 * for byte and with case. key() and value() return optional views, so the Text alias lets each
 * check tell nullopt from an empty view.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "profile/KeyValue.h"

namespace qm {
namespace {

using namespace std::string_view_literals;
using Text = std::optional<std::string_view>;

// Another class with value equality, under the class code of the default-table rows.
class OtherValueClass : public ProfileObject {
  public:
    // Gives an object whose class code differs from a pair's, while it still claims value equality
    // like a pair does.
    std::int32_t classCode() const override { return ClassCode::PROFILE_DEFAULT; }
    // Equal to anything that reports the same class code, so other.isEqual(pair) fails only
    // because the two codes differ.
    bool isEqual(const ProfileObject& other) const override {
        return other.classCode() == classCode();
    }
};

// A nullopt argument must come back as nullopt and an empty literal as an empty view, for both the
// key and the value.
TEST(KeyValue, KeepsAbsentAndEmptyTextsApart) {
    const KeyValue onlyKey("Port", std::nullopt);
    EXPECT_EQ(onlyKey.key(), Text("Port"));
    EXPECT_EQ(onlyKey.value(), std::nullopt);

    const KeyValue empty("", "");
    EXPECT_EQ(empty.key(), Text(""));
    EXPECT_EQ(empty.value(), Text(""));

    const KeyValue none(std::nullopt, std::nullopt);
    EXPECT_EQ(none.key(), std::nullopt);
    EXPECT_EQ(none.value(), std::nullopt);

    // The test fixes a pair's class code at 97 and its fresh status at PROFILE_OK.
    EXPECT_EQ(onlyKey.classCode(), 97);
    EXPECT_EQ(onlyKey.status(), PROFILE_OK);
}

TEST(KeyValue, KeepsItsOwnCopies) {
    std::string key = "NotifyDelay";
    std::string value = "5";
    KeyValue pair(key, value);
    // Overwrites both source strings with longer text, which would change or reallocate any buffer
    // the pair only pointed into.
    key.assign("XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX");
    value.assign("YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY");
    EXPECT_EQ(pair.key(), Text("NotifyDelay"));
    EXPECT_EQ(pair.value(), Text("5"));

    // Too long for std::string's inline buffer, so clearing it and asking it to shrink gives its
    // heap storage back before the pair is read.
    std::string next = "a value longer than any short-string buffer";
    pair.setValue(next);
    next.clear();
    next.shrink_to_fit();
    EXPECT_EQ(pair.value(), Text("a value longer than any short-string buffer"));
}

TEST(KeyValue, SetValueLeavesEarlierCopiesAlone) {
    KeyValue pair("Interval", std::nullopt);
    // The copy is taken while the value is still absent; setting the pair afterwards must not
    // reach into this copy.
    const KeyValue before(pair);
    pair.setValue("30");
    EXPECT_EQ(pair.value(), Text("30"));
    EXPECT_EQ(before.key(), Text("Interval"));
    EXPECT_EQ(before.value(), std::nullopt);

    const KeyValue copy(pair);
    pair.setValue("");
    EXPECT_EQ(copy.value(), Text("30"));
    EXPECT_EQ(pair.value(), Text(""));
}

// Each text is passed back as a view into the pair's own value, so setValue must take the new text
// before it drops the old one. Both the inline and the heap-stored string case are tried.
TEST(KeyValue, SetValueWithItsOwnValueKeepsIt) {
    for (const std::string_view text :
         {"short"sv, "a value long enough to live on the heap, not inline"sv}) {
        KeyValue pair("k", text);
        pair.setValue(*pair.value());
        EXPECT_EQ(pair.value(), Text(text));
        // A part of the current value, too.
        pair.setValue(pair.value()->substr(1, 3));
        EXPECT_EQ(pair.value(), Text(text.substr(1, 3)));
    }
}

TEST(KeyValue, EqualityTable) {
    struct Case {
        Text leftKey, leftValue, rightKey, rightValue;
        bool equal;
    };
    // Rows cover case in the key and in the value, empty against absent, and an absent key against
    // an empty one. The sv rows keep an embedded NUL, so texts must be compared over their full
    // length. The single-byte rows must not be folded as letters.
    const Case cases[] = {
        {"Port", "COM1", "Port", "COM1", true},
        {"Port", "COM1", "port", "COM1", false},
        {"Port", "COM1", "Port", "com1", false},
        {"Port", "COM1", "Port", "COM2", false},
        {"Port", "", "Port", "", true},
        {"Port", "", "Port", std::nullopt, false},
        {"Port", std::nullopt, "Port", std::nullopt, true},
        {std::nullopt, "v", "", "v", false},
        {"a\0b"sv, "x"sv, "a\0c"sv, "x"sv, false},
        {"k", "\xE9"sv, "k", "\xC9"sv, false},
    };
    for (const Case& c : cases) {
        const KeyValue left(c.leftKey, c.leftValue);
        const KeyValue right(c.rightKey, c.rightValue);
        EXPECT_EQ(left.isEqual(right), c.equal)
            << left.key().value_or("<none>") << "=" << left.value().value_or("<none>") << " vs "
            << right.key().value_or("<none>") << "=" << right.value().value_or("<none>");
        // Every row is checked in both directions, so equality must be symmetric.
        EXPECT_EQ(right.isEqual(left), c.equal);
    }
}

TEST(KeyValue, IsNeverEqualToAnotherClass) {
    const KeyValue pair("Port", "COM1");
    const OtherValueClass other;
    // A plain root object; a pair must never be equal to it.
    const ProfileObject root;
    EXPECT_FALSE(pair.isEqual(other));
    EXPECT_FALSE(other.isEqual(pair));
    EXPECT_FALSE(pair.isEqual(root));
    EXPECT_TRUE(pair.isEqual(pair));

    // Same key and value, other class code: the class code is compared before the texts.
    class OtherCode : public KeyValue {
      public:
        using KeyValue::KeyValue;
        // Only the class code differs from the pair it is compared with, so a false result shows
        // the code is checked even when the key and value match.
        std::int32_t classCode() const override { return ClassCode::PROFILE_DEFAULT; }
    };
    EXPECT_FALSE(pair.isEqual(OtherCode("Port", "COM1")));
}

}  // namespace
}  // namespace qm
