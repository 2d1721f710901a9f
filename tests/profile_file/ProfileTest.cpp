// The profile facade: loading with defaults, lookups from memory, write-through, the by-id
// operations and the current profile.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FileHelpers.h"
#include "profile/KeyValue.h"
#include "profile/Profile.h"
#include "profile/ProfileDefault.h"
#include "profile/ProfileSection.h"

namespace qm {
namespace {

using test::readWholeFile;
using test::ScratchDirectory;
using test::writeWholeFile;

// Gives the tests a view of the in-memory copy.
class InspectedProfile : public Profile {
  public:
    using Profile::Profile;

    // "[name]" and " key=value|default" lines of the copy, in order.
    std::string describeCopy() const {
        std::string text;
        const ObjectList* list = sections();
        // A null section list means nothing is loaded, as after releaseLoaded().
        if (list == nullptr) {
            return "<none>";
        }
        ListIterator it(*list);
        // Both loops run by count() and advance the iterator once per pass, so each element is
        // visited once.
        for (int i = 0; i < list->count(); ++i) {
            // Elements of the section list are read as ProfileSection, and those of each entry
            // list as ProfileEntry.
            const auto* section = dynamic_cast<const ProfileSection*>(it.currentThenAdvance());
            text += "[" + std::string(section->name()) + "]\n";
            ListIterator entry(section->entries());
            for (int j = 0; j < section->entries().count(); ++j) {
                const auto* e = dynamic_cast<const ProfileEntry*>(entry.currentThenAdvance());
                // value_or keeps an absent value apart from an empty one; the empty Message
                // defaults print as nothing after "|".
                text += " " + std::string(e->key()) + "=" +
                        std::string(e->value().value_or("<none>")) + "|" +
                        std::string(e->defaultText().value_or("<none>")) + "\n";
            }
        }
        return text;
    }
};

// The fifteen default rows grouped by section in table order, none of them with a file value.
// Loading appends these sections after the file's own sections when the file has none of them,
// which is what the next tests compare against.
const std::string kAllDefaults =
    "[Line Condition]\n Enabled=<none>|yes\n Message=<none>|\n Alarm Delay=<none>|10\n"
    "[Battery Condition]\n Enabled=<none>|yes\n Message=<none>|\n Alarm Delay=<none>|10\n"
    "[Communications Status]\n Enabled=<none>|yes\n Message=<none>|\n Alarm Delay=<none>|10\n"
    "[Host Status]\n Enabled=<none>|yes\n Message=<none>|\n Alarm Delay=<none>|10\n"
    "[Device]\n Board Number=<none>|0\n Port Number=<none>|0\n Hardware Type=<none>|-1\n";

// A file holding only [Ups] loads with status PROFILE_OK. The copy then lists Ups first and all
// default sections after it.
TEST(Profile, AFileWithoutDefaultsGetsAllFifteenAfterItsOwnSections) {
    ScratchDirectory dir;
    writeWholeFile(dir.file("qm.ini"), "[Ups]\nType = 2\n");
    const InspectedProfile profile(dir.file("qm.ini"));

    EXPECT_EQ(profile.status(), PROFILE_OK);
    EXPECT_EQ(profile.loadState(), ProfileBase::kLoaded);
    EXPECT_EQ(profile.describeCopy(), "[Ups]\n Type=2|<none>\n" + kAllDefaults);
}

// "[device]" matches the Device defaults without regard to letter case, so that section keeps the
// file's spelling and order. Its file keys carry no default text, even "port number", which has a
// default row. Only the still-missing Board Number is appended with its default 0. The empty
// "Enabled =" keeps its empty value and gains the default "yes". Sections absent from the file
// follow in table order.
TEST(Profile, FileValuesKeepNoDefaultAndEmptyOrMissingOnesGetIt) {
    ScratchDirectory dir;
    writeWholeFile(dir.file("qm.ini"),
                   "[device]\nport number = 3\nHardware Type = 5\n[Host Status]\nEnabled =\n");
    const InspectedProfile profile(dir.file("qm.ini"));

    EXPECT_EQ(profile.describeCopy(),
              "[device]\n port number=3|<none>\n Hardware Type=5|<none>\n Board Number=<none>|0\n"
              "[Host Status]\n Enabled=|yes\n Message=<none>|\n Alarm Delay=<none>|10\n"
              "[Line Condition]\n Enabled=<none>|yes\n Message=<none>|\n Alarm Delay=<none>|10\n"
              "[Battery Condition]\n Enabled=<none>|yes\n Message=<none>|\n"
              " Alarm Delay=<none>|10\n"
              "[Communications Status]\n Enabled=<none>|yes\n Message=<none>|\n"
              " Alarm Delay=<none>|10\n");
}

// One lookup case: the file text, the section and key asked for, the expected status and the text
// left in the output string.
struct LookupCase {
    const char* name;
    std::string file;
    std::string section;
    std::string key;
    ProfileStatus result;
    std::string value;
};

// Lets gtest print a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const LookupCase& c, std::ostream* os) {
    *os << c.name;
}

class ProfileReadValue : public ::testing::TestWithParam<LookupCase> {};

TEST_P(ProfileReadValue, AnswersFromMemory) {
    const LookupCase& c = GetParam();
    ScratchDirectory dir;
    writeWholeFile(dir.file("qm.ini"), c.file);
    Profile profile(dir.file("qm.ini"));
    // Starts as "untouched" to show that readValue writes the output even when it fails; the
    // failing cases expect "NoDefault" there.
    std::string value = "untouched";

    EXPECT_EQ(profile.readValue(c.section, c.key, value), c.result);
    EXPECT_EQ(value, c.value);
}

// readValue keeps trailing blanks ("no   "). An empty value yields to a default if there is one,
// and gives PROFILE_NO_VALUE if there is none. Only the first of two same-named sections is
// searched, so "b" in the second UPS is not found. The first of two same-named keys wins. CRLF
// line ends are stripped.
INSTANTIATE_TEST_SUITE_P(
    Lookups, ProfileReadValue,
    ::testing::Values(
        LookupCase{"DefaultWhenTheSectionIsMissing", "[Ups]\n", "Line Condition", "Enabled",
                   PROFILE_DEFAULT_USED, "yes"},
        LookupCase{"DefaultInOtherLetterCase", "[Ups]\n", "LINE condition", "enabled",
                   PROFILE_DEFAULT_USED, "yes"},
        LookupCase{"EmptyDefault", "", "Host Status", "Message", PROFILE_DEFAULT_USED, ""},
        LookupCase{"ValueWithTrailingBlanks", "[Line Condition]\nEnabled = no   \n",
                   "Line Condition", "Enabled", PROFILE_OK, "no   "},
        LookupCase{"EmptyValueGivesWayToTheDefault", "[Host Status]\nEnabled =\n", "Host Status",
                   "Enabled", PROFILE_DEFAULT_USED, "yes"},
        LookupCase{"KeyWithABlankIsReadFromTheFile", "[Device]\nHardware Type = 3\n", "device",
                   "hardware type", PROFILE_OK, "3"},
        LookupCase{"UnknownKey", "[Ups]\nType = 1\n", "Ups", "Port", PROFILE_NOT_FOUND,
                   "NoDefault"},
        LookupCase{"UnknownSection", "[Ups]\nType = 1\n", "Other", "Type", PROFILE_NOT_FOUND,
                   "NoDefault"},
        LookupCase{"EmptyValueWithoutDefault", "[Ups]\nType =\n", "Ups", "Type", PROFILE_NO_VALUE,
                   "NoDefault"},
        LookupCase{"FirstOfTwoSections", "[ups]\na = 1\n[UPS]\na = 2\nb = 3\n", "Ups", "b",
                   PROFILE_NOT_FOUND, "NoDefault"},
        LookupCase{"FirstOfTwoKeys", "[Ups]\nPort = 1\nport = 2\n", "UPS", "PORT", PROFILE_OK, "1"},
        LookupCase{"CrlfFile", "[Ups]\r\nPort = 1\r\n", "Ups", "Port", PROFILE_OK, "1"}),
    [](const auto& info) { return std::string(info.param.name); });

// Like LookupCase, but the row is named by its id in the default table instead of by section and
// key.
struct ByIdCase {
    const char* name;
    std::string file;
    std::int32_t id;
    ProfileStatus result;
    std::string value;
};

void PrintTo(const ByIdCase& c, std::ostream* os) {
    *os << c.name;
}

class ProfileReadValueById : public ::testing::TestWithParam<ByIdCase> {};

// Unlike readValue, readValueById trims trailing blanks and tabs: "no \t " reads as "no". The ids
// span 110 to 124, so 109, 125 and -1 are all unknown.
TEST_P(ProfileReadValueById, FallsBackToTheRowsDefaultAndTrims) {
    const ByIdCase& c = GetParam();
    ScratchDirectory dir;
    writeWholeFile(dir.file("qm.ini"), c.file);
    Profile profile(dir.file("qm.ini"));
    std::string value = "untouched";

    EXPECT_EQ(profile.readValueById(c.id, value), c.result);
    EXPECT_EQ(value, c.value);
}

INSTANTIATE_TEST_SUITE_P(
    ById, ProfileReadValueById,
    ::testing::Values(
        ByIdCase{"ValueTrimmed", "[Line Condition]\nEnabled = no \t \n", 110, PROFILE_OK, "no"},
        ByIdCase{"EmptyDefault", "[Ups]\n", 111, PROFILE_DEFAULT_USED, ""},
        ByIdCase{"Default", "", 112, PROFILE_DEFAULT_USED, "10"},
        ByIdCase{"KeyWithABlank", "[Device]\nHardware Type = 4  \n", 124, PROFILE_OK, "4"},
        ByIdCase{"BelowTheTable", "", 109, PROFILE_UNKNOWN_ID, "NoDefault"},
        ByIdCase{"AboveTheTable", "", 125, PROFILE_UNKNOWN_ID, "NoDefault"},
        ByIdCase{"TheEndRowIsNoRow", "", -1, PROFILE_UNKNOWN_ID, "NoDefault"}),
    [](const auto& info) { return std::string(info.param.name); });

// The loop scans ids 100 to 129, and only 110 to 124 give rows. That makes fifteen rows in id
// order, each with its section, key and default text.
TEST(Profile, TheDefaultTableHoldsTheFifteenRows) {
    ScratchDirectory dir;
    writeWholeFile(dir.file("qm.ini"), "");
    Profile profile(dir.file("qm.ini"));
    const std::vector<std::string> expected = {
        "110|Line Condition|Enabled|yes",
        "111|Line Condition|Message|",
        "112|Line Condition|Alarm Delay|10",
        "113|Battery Condition|Enabled|yes",
        "114|Battery Condition|Message|",
        "115|Battery Condition|Alarm Delay|10",
        "116|Communications Status|Enabled|yes",
        "117|Communications Status|Message|",
        "118|Communications Status|Alarm Delay|10",
        "119|Host Status|Enabled|yes",
        "120|Host Status|Message|",
        "121|Host Status|Alarm Delay|10",
        "122|Device|Board Number|0",
        "123|Device|Port Number|0",
        "124|Device|Hardware Type|-1",
    };
    std::vector<std::string> rows;
    for (std::int32_t id = 100; id < 130; ++id) {
        // defaultById gives an empty result for an id with no row; those ids are skipped.
        if (const auto row = profile.defaultById(id)) {
            rows.push_back(std::to_string(row->id()) + "|" + std::string(*row->section()) + "|" +
                           std::string(*row->key()) + "|" + std::string(*row->defaultText()));
        }
    }
    EXPECT_EQ(rows, expected);
}

// Section and key are both matched without regard to case, yet the row reports its own spelling
// "Device". "Port" is not a prefix match for "Port Number" and finds nothing.
TEST(Profile, DefaultByNameIgnoresLetterCase) {
    ScratchDirectory dir;
    writeWholeFile(dir.file("qm.ini"), "");
    Profile profile(dir.file("qm.ini"));

    const auto row = profile.defaultByName("DEVICE", "port number");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->id(), 123);
    EXPECT_EQ(row->section(), std::optional<std::string_view>("Device"));
    EXPECT_EQ(profile.defaultByName("Device", "Port"), nullptr);
}

// The file keeps its CRLF line ends. A changed section is written back with the caller's spelling
// and blanks around the name ("[ ups ]"), and so is its key line (" type = 2"). A new section is
// appended at the end of the file. In memory, the new section comes after the defaults.
TEST(Profile, WriteValueChangesMemoryAndFile) {
    ScratchDirectory dir;
    writeWholeFile(dir.file("qm.ini"), "[Ups]\r\nType = 1\r\n");
    InspectedProfile profile(dir.file("qm.ini"));

    ASSERT_EQ(profile.writeValue("New", "Key", "v 1"), PROFILE_OK);
    ASSERT_EQ(profile.writeValue("ups", "type", "2"), PROFILE_OK);

    std::string value;
    EXPECT_EQ(profile.readValue("NEW", "key", value), PROFILE_OK);
    EXPECT_EQ(value, "v 1");
    EXPECT_EQ(profile.readValue("Ups", "Type", value), PROFILE_OK);
    EXPECT_EQ(value, "2");
    EXPECT_EQ(readWholeFile(dir.file("qm.ini")),
              "[ ups ]\r\n type = 2\r\n[ New ]\r\n Key = v 1\r\n");
    // The new section is the last of the copy; the changed entry keeps its spelling.
    EXPECT_EQ(profile.describeCopy(),
              "[Ups]\n Type=2|<none>\n" + kAllDefaults + "[New]\n Key=v 1|<none>\n");
}

// An empty value is stored and written (" Port = "), but with no default row it reads back as
// PROFILE_NO_VALUE with "NoDefault".
TEST(Profile, AnEmptyValueWithoutDefaultReadsAsNoValue) {
    ScratchDirectory dir;
    writeWholeFile(dir.file("qm.ini"), "[Ups]\n");
    Profile profile(dir.file("qm.ini"));

    ASSERT_EQ(profile.writeValue("Ups", "Port", ""), PROFILE_OK);

    std::string value;
    EXPECT_EQ(profile.readValue("Ups", "Port", value), PROFILE_NO_VALUE);
    EXPECT_EQ(value, "NoDefault");
    EXPECT_EQ(readWholeFile(dir.file("qm.ini")), "[ Ups ]\n Port = \n");
}

// A newline in a value, an '=' in a key and a 256-character value are each refused with
// PROFILE_BAD_TEXT. The reads and the file contents afterwards show that nothing was stored.
TEST(Profile, ARefusedWriteChangesNeitherMemoryNorFile) {
    ScratchDirectory dir;
    writeWholeFile(dir.file("qm.ini"), "[Ups]\n");
    Profile profile(dir.file("qm.ini"));

    EXPECT_EQ(profile.writeValue("Ups", "Port", "1\n[Evil]"), PROFILE_BAD_TEXT);
    EXPECT_EQ(profile.writeValue("Ups", "Po=rt", "1"), PROFILE_BAD_TEXT);
    EXPECT_EQ(profile.writeValueById(110, std::string(256, 'x')), PROFILE_BAD_TEXT);

    std::string value;
    EXPECT_EQ(profile.readValue("Ups", "Port", value), PROFILE_NOT_FOUND);
    EXPECT_EQ(profile.readValueById(110, value), PROFILE_DEFAULT_USED);
    EXPECT_EQ(value, "yes");
    EXPECT_EQ(readWholeFile(dir.file("qm.ini")), "[Ups]\n");
}

// Id 112 resolves to Line Condition / Alarm Delay. Only that line and its section header are
// rewritten; "Enabled = no" stays as it was until removeKeyById(110) deletes it. A second removal
// of the same key gives PROFILE_NO_KEY, and ids outside the table give PROFILE_UNKNOWN_ID.
TEST(Profile, TheByIdWritesUseTheRowsSectionAndKey) {
    ScratchDirectory dir;
    writeWholeFile(dir.file("qm.ini"), "[Line Condition]\nAlarm Delay = 5\nEnabled = no\n");
    Profile profile(dir.file("qm.ini"));

    EXPECT_EQ(profile.writeValueById(112, "30"), PROFILE_OK);
    EXPECT_EQ(profile.writeValueById(99, "1"), PROFILE_UNKNOWN_ID);
    std::string value;
    EXPECT_EQ(profile.readValueById(112, value), PROFILE_OK);
    EXPECT_EQ(value, "30");
    EXPECT_EQ(readWholeFile(dir.file("qm.ini")),
              "[ Line Condition ]\n Alarm Delay = 30\nEnabled = no\n");

    EXPECT_EQ(profile.removeKeyById(110), PROFILE_OK);
    EXPECT_EQ(profile.removeKeyById(110), PROFILE_NO_KEY);
    EXPECT_EQ(profile.removeKeyById(7), PROFILE_UNKNOWN_ID);
    EXPECT_EQ(readWholeFile(dir.file("qm.ini")), "[ Line Condition ]\n Alarm Delay = 30\n");
}

// removeKey, renameSection and removeSection change only the file, so readValue still answers from
// the values loaded earlier. stampSection on an absent section gives PROFILE_NO_SECTION.
// readSection reads the file, where Old is gone, and returns PROFILE_NO_SECTION with an empty,
// non-null list.
TEST(Profile, FileOnlyOperationsLeaveTheLoadedValues) {
    ScratchDirectory dir;
    writeWholeFile(dir.file("qm.ini"), "[Ups]\nType = 1\n[Old]\nx = 1\n");
    Profile profile(dir.file("qm.ini"));

    EXPECT_EQ(profile.removeKey("Ups", "Type"), PROFILE_OK);
    EXPECT_EQ(profile.renameSection("Old", "Renamed"), PROFILE_OK);
    EXPECT_EQ(profile.removeSection("Renamed"), PROFILE_OK);
    EXPECT_EQ(profile.stampSection("Missing"), PROFILE_NO_SECTION);

    std::string value;
    EXPECT_EQ(profile.readValue("Ups", "Type", value), PROFILE_OK);
    EXPECT_EQ(value, "1");
    EXPECT_EQ(profile.readValue("Old", "x", value), PROFILE_OK);
    EXPECT_EQ(value, "1");
    EXPECT_EQ(readWholeFile(dir.file("qm.ini")), "[ Ups ]\n");
    OwningList entries;
    EXPECT_EQ(profile.readSection("Old", entries), PROFILE_NO_SECTION);
    ASSERT_NE(entries, nullptr);
    EXPECT_EQ(entries->count(), 0);
}

// readSection matches "UPS" without regard to case and returns the entries in file order. A line
// with no '=' ("Port") becomes a key with an empty value.
TEST(Profile, ReadSectionReadsTheFile) {
    ScratchDirectory dir;
    writeWholeFile(dir.file("qm.ini"), "[Ups]\nType = 1\nPort\n");
    Profile profile(dir.file("qm.ini"));

    OwningList entries;
    ASSERT_EQ(profile.readSection("UPS", entries), PROFILE_OK);
    ASSERT_NE(entries, nullptr);
    ASSERT_EQ(entries->count(), 2);
    const KeyValue type("Type", "1");
    const KeyValue port("Port", "");
    EXPECT_TRUE(type.isEqual(*entries->first()));
    EXPECT_TRUE(port.isEqual(*entries->last()));
}

// With no file, status is PROFILE_FILE_MISSING and the copy holds only the defaults. Every file
// operation fails with PROFILE_OPEN_FAILED, and the directory stays empty afterwards.
TEST(Profile, AMissingFileGivesDefaultsAndIsNeverCreated) {
    ScratchDirectory dir;
    InspectedProfile profile(dir.file("qm.ini"));

    EXPECT_EQ(profile.status(), PROFILE_FILE_MISSING);
    EXPECT_EQ(profile.describeCopy(), kAllDefaults);
    std::string value;
    EXPECT_EQ(profile.readValue("Device", "Hardware Type", value), PROFILE_DEFAULT_USED);
    EXPECT_EQ(value, "-1");
    EXPECT_EQ(profile.readValue("Ups", "Type", value), PROFILE_NOT_FOUND);
    EXPECT_EQ(value, "NoDefault");

    // The copy takes the value although the file cannot.
    EXPECT_EQ(profile.writeValue("Ups", "Type", "3"), PROFILE_OPEN_FAILED);
    EXPECT_EQ(profile.readValue("Ups", "Type", value), PROFILE_OK);
    EXPECT_EQ(value, "3");
    EXPECT_EQ(profile.removeKey("Ups", "Type"), PROFILE_OPEN_FAILED);
    EXPECT_EQ(profile.removeSection("Ups"), PROFILE_OPEN_FAILED);
    EXPECT_EQ(profile.renameSection("Ups", "X"), PROFILE_OPEN_FAILED);
    EXPECT_EQ(profile.stampSection("Ups"), PROFILE_OPEN_FAILED);
    EXPECT_EQ(profile.removeKeyById(110), PROFILE_OPEN_FAILED);
    EXPECT_EQ(dir.names(), std::vector<std::string>{});
}

// Of two sections that differ only in case, the first takes the write. Its header is respelled "[
// Ups ]" and " b = 3" is appended after its last line, while the second [UPS] is left as it was. A
// read of "UPS"/"b" also lands on the first section.
TEST(Profile, FirstOfTwoNamesakeSectionsTakesTheWrite) {
    ScratchDirectory dir;
    writeWholeFile(dir.file("qm.ini"), "[ups]\na = 1\n[UPS]\nb = 2\n");
    Profile profile(dir.file("qm.ini"));

    ASSERT_EQ(profile.writeValue("Ups", "b", "3"), PROFILE_OK);

    std::string value;
    EXPECT_EQ(profile.readValue("UPS", "b", value), PROFILE_OK);
    EXPECT_EQ(value, "3");
    EXPECT_EQ(readWholeFile(dir.file("qm.ini")), "[ Ups ]\na = 1\n b = 3\n[ UPS ]\nb = 2\n");
}

// Constructing a Profile makes it currentProfile, and destroying it sets currentProfile back to
// null. The assert requires that no other Profile is alive when the test starts.
TEST(Profile, TheLivingProfileIsTheCurrentOne) {
    ScratchDirectory dir;
    writeWholeFile(dir.file("qm.ini"), "");
    ASSERT_EQ(currentProfile, nullptr);
    {
        Profile profile(dir.file("qm.ini"));
        EXPECT_EQ(currentProfile, &profile);
    }
    EXPECT_EQ(currentProfile, nullptr);
}

// After releaseLoaded the state is kNotLoaded and sections() is null. Lookups then read the file,
// so a missing key gives PROFILE_NO_KEY rather than the PROFILE_NOT_FOUND that a loaded lookup
// gives. load() rebuilds the same copy as at construction.
TEST(Profile, ReleaseLoadedEmptiesTheCopy) {
    ScratchDirectory dir;
    writeWholeFile(dir.file("qm.ini"), "[Ups]\nType = 1\n");
    InspectedProfile profile(dir.file("qm.ini"));

    profile.releaseLoaded();

    EXPECT_EQ(profile.loadState(), ProfileBase::kNotLoaded);
    EXPECT_EQ(profile.describeCopy(), "<none>");
    // Not loaded, lookups go to the file.
    std::string value;
    EXPECT_EQ(profile.readValue("Ups", "Type", value), PROFILE_OK);
    EXPECT_EQ(value, "1");
    EXPECT_EQ(profile.readValue("Ups", "Port", value), PROFILE_NO_KEY);
    EXPECT_EQ(value, "NoDefault");
    // Stores do nothing while nothing is loaded.
    EXPECT_EQ(profile.storeLoadedValue("Ups", "Port", "1", std::nullopt), PROFILE_OK);
    EXPECT_EQ(profile.describeCopy(), "<none>");

    profile.load();
    EXPECT_EQ(profile.describeCopy(), "[Ups]\n Type=1|<none>\n" + kAllDefaults);
}

struct DefaultEqualityCase {
    const char* name;
    ProfileDefault other;
    bool equal;
};

// isEqual compares id, section and key with exact case and ignores the default text. Each case is
// checked in both directions to show that the comparison is symmetric. Two absent sections or keys
// compare equal, but an absent one never equals a present one. A KeyValue never equals a
// ProfileDefault, even with the same names.
TEST(ProfileDefault, EqualityComparesIdSectionAndKeyOnly) {
    const ProfileDefault row(110, "Line Condition", "Enabled", "yes");
    const std::vector<DefaultEqualityCase> cases = {
        {"SameRowOtherDefault", ProfileDefault(110, "Line Condition", "Enabled", "no"), true},
        {"OtherId", ProfileDefault(111, "Line Condition", "Enabled", "yes"), false},
        {"SectionInOtherCase", ProfileDefault(110, "line condition", "Enabled", "yes"), false},
        {"OtherKey", ProfileDefault(110, "Line Condition", "Message", "yes"), false},
        {"AbsentSection", ProfileDefault(110, std::nullopt, "Enabled", "yes"), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(row.isEqual(c.other), c.equal) << c.name;
        EXPECT_EQ(c.other.isEqual(row), c.equal) << c.name;
    }
    EXPECT_EQ(row.classCode(), 45);
    EXPECT_FALSE(row.isEqual(KeyValue("Line Condition", "Enabled")));
    const ProfileDefault absent(1, std::nullopt, std::nullopt, std::nullopt);
    EXPECT_EQ(absent.section(), std::nullopt);
    EXPECT_EQ(absent.defaultText(), std::nullopt);
    EXPECT_TRUE(absent.isEqual(ProfileDefault(1, std::nullopt, std::nullopt, "x")));
}

}  // namespace
}  // namespace qm
