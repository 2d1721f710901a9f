// What a write accepts, and that whatever it accepts is found again, unchanged, after writing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MemoryStreams.h"
#include "profile/ProfileText.h"

namespace qm {
namespace {

using test::InputStream;
using test::OutputStream;

// A section name is refused when it is empty, when it starts or ends with a blank (space, tab, \v,
// \r), or when it contains ']', ',', ';', '=', CR or LF anywhere. '[' and a tab inside the name
// are accepted.
TEST(WritableText, SectionNames) {
    const struct {
        std::string name;
        bool writable;
    } cases[] = {
        {"Ups", true},    {"Line Condition", true},
        {"[x", true},     {"a[b", true},
        {"x\ty", true},   {"", false},
        {" Ups", false},  {"Ups ", false},
        {"\tUps", false}, {"Ups\v", false},
        {"a]b", false},   {"a,b", false},
        {"a;b", false},   {";a", false},
        {"a=b", false},   {"a\rb", false},
        {"a\nb", false},  {"Ups\r", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isWritableSectionName(c.name), c.writable) << "name: \"" << c.name << "\"";
    }
}

// Keys allow more than section names: ';' inside, ']', ',' and a lone '[' are all accepted. A key
// is still refused when it is empty, when it has a blank at either end, or when it contains '=',
// CR or LF, or starts with ';'.
TEST(WritableText, Keys) {
    const struct {
        std::string key;
        bool writable;
    } cases[] = {
        {"NotifyDelay", true}, {"Hardware Type", true}, {"[x", true},    {"[", true},
        {"x;y", true},         {"a]b,c", true},         {"", false},     {" k", false},
        {"k ", false},         {"\tk", false},          {"k\f", false},  {"k=v", false},
        {"=", false},          {"k\r", false},          {"k\nv", false}, {";k", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isWritableKey(c.key), c.writable) << "key: \"" << c.key << "\"";
    }
}

// A value may be empty and may hold ';', '=', brackets and a trailing blank. It is refused when it
// contains CR or LF, or when it is longer than 255 characters: 255 'v' pass and 256 fail.
TEST(WritableText, Values) {
    const struct {
        std::string value;
        bool writable;
    } cases[] = {
        {"", true},      {"5", true},    {"a ; b ", true},
        {"=x", true},    {"[y]", true},  {std::string(255, 'v'), true},
        {"a\nb", false}, {"a\r", false}, {std::string(256, 'v'), false},
    };
    for (const auto& c : cases) {
        // The message shows the size rather than the value, because a long value would fill the
        // failure output.
        EXPECT_EQ(isWritableValue(c.value), c.writable) << "value of " << c.value.size();
    }
}

// Writes a header and an entry after some unrelated content, then looks both up again.
TEST(WritableText, AcceptedNamesAreFoundAgainAfterWriting) {
    // Every accepted combination is written and read back: 5 sections × 7 keys × 6 values gives
    // 210 round trips.
    const std::vector<std::string> sections = {"Ups", "Line Condition", "[x", "a[b", "x\ty"};
    const std::vector<std::string> keys = {"NotifyDelay", "Hardware Type", "[x",  "[",
                                           "x;y",         "a]b,c",         "k\tk"};
    const std::vector<std::string> values = {"5", "", "a ; b ", "=x", "[y]", "; z"};
    for (const std::string& section : sections) {
        ASSERT_TRUE(isWritableSectionName(section));
        for (const std::string& key : keys) {
            ASSERT_TRUE(isWritableKey(key));
            for (const std::string& value : values) {
                SCOPED_TRACE(testing::Message()
                             << "[" << section << "] \"" << key << "\" = \"" << value << "\"");
                ASSERT_TRUE(isWritableValue(value));
                OutputStream output;
                LineOutput out{output.get()};
                // Unrelated content comes first, so the lookup has to pass over another section
                // and its entry.
                ASSERT_GE(std::fputs("[Before]\nother = 1\n", output.get()), 0);
                writeSectionHeader(out, section);
                // The filler entry before the key, and the "After" header after it, make findKey
                // skip a non-matching entry and stop at the section's end.
                writeEntryLine(out, "filler", "0");
                writeEntryLine(out, key, value);
                writeSectionHeader(out, "After");

                InputStream input(output.text());
                // findKey is called on the same stream after findSection, with no rewind in
                // between.
                ASSERT_EQ(findSection(input.get(), section), PROFILE_OK);
                // Preset to "untouched" so that the empty value shows findKey stores what it
                // found.
                std::string found = "untouched";
                std::string next;
                ASSERT_EQ(findKey(input.get(), key, found, next), PROFILE_OK);
                EXPECT_EQ(found, value);
            }
        }
    }
}

}  // namespace
}  // namespace qm
