/*
 * Tests profile entries and sections. An entry holds a key, an optional value and an optional
 * default. getValue delivers the value when it is present and non-empty; otherwise it delivers the
 * default with PROFILE_DEFAULT_USED, or else returns PROFILE_NO_VALUE and leaves the output string
 * alone. A section keeps its entries in insertion order and finds keys regardless of case, but
 * otherwise by exact spelling. addEntry always appends. setEntry updates the first matching entry
 * in place, changing only the parts it is given, or appends a new entry under the spelling it was
 * given.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "profile/ProfileEntry.h"
#include "profile/ProfileSection.h"

namespace qm {
namespace {

using Text = std::optional<std::string_view>;

// Output buffers start with this text, so a check can see that a failed lookup wrote nothing.
constexpr std::string_view UNTOUCHED = "untouched";

// The section's entries as "key=value" texts in order, "<none>" for an absent value.
std::vector<std::string> entryTexts(const ProfileSection& section) {
    std::vector<std::string> texts;
    ListIterator it(section.entries());
    // Counts the steps rather than waiting for a null, because currentThenAdvance stays on the
    // last link instead of running past it.
    for (std::int32_t i = 0; i < section.entries().count(); ++i) {
        // The cast assumes every element in a section's list is a ProfileEntry.
        const auto* entry = static_cast<const ProfileEntry*>(it.current());
        texts.push_back(std::string(entry->key()) + "=" +
                        std::string(entry->value().value_or("<none>")));
        it.currentThenAdvance();
    }
    return texts;
}

TEST(ProfileEntry, GetValueTable) {
    struct Case {
        Text value;
        Text defaultText;
        ProfileStatus expected;
        std::string_view delivered;
    };
    // Rows show that a value is delivered exactly as stored, spaces included, and that an empty
    // value counts as no value. A default is used even when it is empty; for example, nullopt with
    // "" gives PROFILE_DEFAULT_USED and "". With neither a value nor a default, the buffer is left
    // untouched.
    const Case cases[] = {
        {"5", std::nullopt, PROFILE_OK, "5"},
        {"5", "30", PROFILE_OK, "5"},
        {"  trailing  ", std::nullopt, PROFILE_OK, "  trailing  "},
        {"", "yes", PROFILE_DEFAULT_USED, "yes"},
        {std::nullopt, "yes", PROFILE_DEFAULT_USED, "yes"},
        {std::nullopt, "", PROFILE_DEFAULT_USED, ""},
        {"", std::nullopt, PROFILE_NO_VALUE, UNTOUCHED},
        {std::nullopt, std::nullopt, PROFILE_NO_VALUE, UNTOUCHED},
    };
    for (const Case& c : cases) {
        const ProfileEntry entry("Enabled", c.value, c.defaultText);
        std::string out(UNTOUCHED);
        EXPECT_EQ(entry.getValue(out), c.expected)
            << c.value.value_or("<none>") << " / " << c.defaultText.value_or("<none>");
        EXPECT_EQ(out, c.delivered)
            << c.value.value_or("<none>") << " / " << c.defaultText.value_or("<none>");
    }
}

TEST(ProfileEntry, SetDefaultReplacesOrDrops) {
    // The value is empty, so whatever default is set decides what getValue returns.
    ProfileEntry entry("Delay", "", "30");
    entry.setDefault("60");
    EXPECT_EQ(entry.defaultText(), Text("60"));
    // Passing a view of the entry's own default must keep the text intact.
    entry.setDefault(entry.defaultText());
    EXPECT_EQ(entry.defaultText(), Text("60"));
    // Dropping the default leaves the empty value alone, so getValue must report PROFILE_NO_VALUE
    // and not write.
    entry.setDefault(std::nullopt);
    EXPECT_EQ(entry.defaultText(), std::nullopt);
    std::string out(UNTOUCHED);
    EXPECT_EQ(entry.getValue(out), PROFILE_NO_VALUE);
    EXPECT_EQ(out, UNTOUCHED);
    // A non-empty value is delivered again, with PROFILE_OK.
    entry.setValue("10");
    EXPECT_EQ(entry.getValue(out), PROFILE_OK);
    EXPECT_EQ(out, "10");
}

TEST(ProfileEntry, KeepsItsOwnCopiesAndIdentityEquality) {
    std::string key = "NotifyDelay";
    std::string value = "5";
    std::string defaultText = "30";
    const ProfileEntry entry(key, value, defaultText);
    key = "x";
    value = "y";
    defaultText = "z";
    // key() is a plain view, not an optional, since every entry has a key.
    EXPECT_EQ(entry.key(), "NotifyDelay");
    EXPECT_EQ(entry.value(), Text("5"));
    EXPECT_EQ(entry.defaultText(), Text("30"));
    // pair() exposes the entry's key-value pair, which holds the same copied key.
    EXPECT_EQ(entry.pair().key(), Text("NotifyDelay"));

    const ProfileEntry twin("NotifyDelay", "5", "30");
    EXPECT_TRUE(entry.isEqual(entry));
    // Entries compare by identity, so a twin with identical texts is not equal.
    EXPECT_FALSE(entry.isEqual(twin));
    EXPECT_EQ(entry.classCode(), ClassCode::ROOT);
    EXPECT_EQ(entry.status(), PROFILE_OK);
}

TEST(ProfileSection, NameKeepsItsSpellingAndIdentityEquality) {
    std::string name = "Line Condition";
    const ProfileSection section(name);
    name = "changed";
    EXPECT_EQ(section.name(), "Line Condition");
    EXPECT_EQ(section.entries().count(), 0);
    EXPECT_TRUE(section.isEqual(section));
    // Sections also compare by identity, not by name.
    EXPECT_FALSE(section.isEqual(ProfileSection("Line Condition")));
    EXPECT_EQ(section.classCode(), ClassCode::ROOT);
    EXPECT_EQ(section.status(), PROFILE_OK);
}

TEST(ProfileSection, GetValueForAMissingKeyLeavesTheBuffer) {
    ProfileSection section("Ups");
    std::string out(UNTOUCHED);
    EXPECT_EQ(section.getValue("Model", out), PROFILE_NOT_FOUND);
    // Near-miss keys, one longer and one shorter, must not match: lookup is neither by prefix nor
    // by partial match.
    section.addEntry("Modell", "1");
    section.addEntry("Mode", "2");
    EXPECT_EQ(section.getValue("Model", out), PROFILE_NOT_FOUND);
    EXPECT_EQ(out, UNTOUCHED);
    EXPECT_EQ(section.findEntry("Model"), nullptr);
}

TEST(ProfileSection, LookupTable) {
    ProfileSection section("Line Condition");
    section.addEntry("Enabled", "no   ");
    section.addEntry("Delay", "");
    // setEntry on a key the section lacks appends an entry with no value and the default "30".
    section.setEntry("Interval", std::nullopt, "30");
    section.setEntry("Empty", std::nullopt, std::nullopt);
    struct Case {
        std::string_view key;
        ProfileStatus expected;
        std::string_view delivered;
    };
    // Rows show case-insensitive lookup and a value kept with its trailing spaces. The empty value
    // falls back to nothing because Delay has no default, while the absent value of Interval uses
    // its default. A trailing space in the key and an empty key both find nothing.
    const Case cases[] = {
        {"Enabled", PROFILE_OK, "no   "},           {"ENABLED", PROFILE_OK, "no   "},
        {"enabled", PROFILE_OK, "no   "},           {"Delay", PROFILE_NO_VALUE, UNTOUCHED},
        {"interval", PROFILE_DEFAULT_USED, "30"},   {"Empty", PROFILE_NO_VALUE, UNTOUCHED},
        {"Enabled ", PROFILE_NOT_FOUND, UNTOUCHED}, {"", PROFILE_NOT_FOUND, UNTOUCHED},
    };
    for (const Case& c : cases) {
        std::string out(UNTOUCHED);
        EXPECT_EQ(section.getValue(c.key, out), c.expected) << c.key;
        EXPECT_EQ(out, c.delivered) << c.key;
    }
}

TEST(ProfileSection, DuplicateKeysOnlyTheFirstCounts) {
    ProfileSection section("Ups");
    section.addEntry("Port", "COM1");
    section.addEntry("port", "COM2");
    std::string out;
    // Two keys that differ only in case both exist; lookup returns the first one added.
    EXPECT_EQ(section.getValue("PORT", out), PROFILE_OK);
    EXPECT_EQ(out, "COM1");
    // setEntry changes only the first match and keeps its stored spelling; the later "port" entry
    // is left untouched.
    section.setEntry("PORT", "COM3", std::nullopt);
    EXPECT_EQ(entryTexts(section), (std::vector<std::string>{"Port=COM3", "port=COM2"}));
    EXPECT_EQ(section.findEntry("pOrT")->key(), "Port");
}

TEST(ProfileSection, SetEntryKeepsTheStoredSpelling) {
    ProfileSection section("LineFail");
    section.addEntry("NotifyDelay", "5");
    // The stored spelling NotifyDelay stays even though the key was given in capitals.
    section.setEntry("NOTIFYDELAY", "7", std::nullopt);
    EXPECT_EQ(entryTexts(section), std::vector<std::string>{"NotifyDelay=7"});
    EXPECT_EQ(section.name(), "LineFail");
}

TEST(ProfileSection, SetEntryTable) {
    // Each case starts from a section holding "Delay" with the value "" and the default "30".
    struct Case {
        const char* what;
        std::string_view key;
        Text value;
        Text defaultText;
        std::vector<std::string> entries;
        std::string_view lookupKey;
        ProfileStatus expected;
        std::string_view delivered;
    };
    const Case cases[] = {
        {"value only keeps the default",
         "delay",
         "10",
         std::nullopt,
         {"Delay=10"},
         "Delay",
         PROFILE_OK,
         "10"},
        {"default only keeps the value",
         "DELAY",
         std::nullopt,
         "60",
         {"Delay="},
         "Delay",
         PROFILE_DEFAULT_USED,
         "60"},
        {"both change", "Delay", "1", "2", {"Delay=1"}, "Delay", PROFILE_OK, "1"},
        {"neither leaves the entry",
         "Delay",
         std::nullopt,
         std::nullopt,
         {"Delay="},
         "Delay",
         PROFILE_DEFAULT_USED,
         "30"},
        {"new key is appended as spelled",
         "Interval",
         "5",
         std::nullopt,
         {"Delay=", "Interval=5"},
         "INTERVAL",
         PROFILE_OK,
         "5"},
        {"new key with neither",
         "Other",
         std::nullopt,
         std::nullopt,
         {"Delay=", "Other=<none>"},
         "other",
         PROFILE_NO_VALUE,
         UNTOUCHED},
        {"new key with a default only",
         "Alarm Delay",
         std::nullopt,
         "",
         {"Delay=", "Alarm Delay=<none>"},
         "alarm delay",
         PROFILE_DEFAULT_USED,
         ""},
    };
    for (const Case& c : cases) {
        // Each case builds a fresh section, so no case sees another's changes.
        ProfileSection section("Ups");
        section.setEntry("Delay", "", "30");
        section.setEntry(c.key, c.value, c.defaultText);
        EXPECT_EQ(entryTexts(section), c.entries) << c.what;
        std::string out(UNTOUCHED);
        EXPECT_EQ(section.getValue(c.lookupKey, out), c.expected) << c.what;
        EXPECT_EQ(out, c.delivered) << c.what;
    }
}

TEST(ProfileSection, SetEntryWithAValueKeepsAnExistingDefault) {
    ProfileSection section("Host Status");
    section.setEntry("Enabled", std::nullopt, "yes");
    // The value changes while the existing default "yes" is kept, because an absent default leaves
    // it alone.
    section.setEntry("enabled", "no", std::nullopt);
    std::string out;
    EXPECT_EQ(section.getValue("Enabled", out), PROFILE_OK);
    EXPECT_EQ(out, "no");
    EXPECT_EQ(section.findEntry("Enabled")->defaultText(), Text("yes"));
    // An empty value makes the kept default apply again.
    section.setEntry("Enabled", "", std::nullopt);
    EXPECT_EQ(section.getValue("Enabled", out), PROFILE_DEFAULT_USED);
    EXPECT_EQ(out, "yes");
}

TEST(ProfileSection, ManyEntriesKeepFileOrder) {
    // Destruction of the section and its entries is checked by the leak and use-after-free
    // checks of the sanitizer build.
    ProfileSection section("Big");
    std::vector<std::string> expected;
    // 500 entries in insertion order; each value is twice its index, so Key499 holds "998".
    for (int i = 0; i < 500; ++i) {
        const std::string key = "Key" + std::to_string(i);
        section.addEntry(key, std::to_string(i * 2));
        expected.push_back(key + "=" + std::to_string(i * 2));
    }
    EXPECT_EQ(entryTexts(section), expected);
    std::string out;
    // The last key, written in capitals, checks that lookup walks the whole list and still ignores
    // case.
    EXPECT_EQ(section.getValue("KEY499", out), PROFILE_OK);
    EXPECT_EQ(out, "998");
}

}  // namespace
}  // namespace qm
