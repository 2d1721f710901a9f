// The file operations as tables of (file before, operation, file after, result).

#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "FileHelpers.h"
#include "profile/KeyValue.h"
#include "profile/ProfileEntry.h"
#include "profile/ProfileFile.h"
#include "profile/ProfileSection.h"

namespace qm {
namespace {

using test::readWholeFile;
using test::ScratchDirectory;
using test::writeWholeFile;

// One table row: the file's bytes before, the operation to run, the exact bytes expected after it,
// and the status it must return; name becomes the gtest case name.
struct RewriteCase {
    const char* name;
    std::string before;
    std::function<ProfileStatus(ProfileFile&)> operation;
    std::string after;
    ProfileStatus result;
};

// gtest finds this overload by argument-dependent lookup and prints the case name instead of the
// raw bytes of the struct.
void PrintTo(const RewriteCase& c, std::ostream* os) {
    *os << c.name;
}

// Each helper captures its strings by value, because the lambdas are kept in std::function inside
// test parameters that outlive the call building them.
auto write(const std::string& section, const std::string& key, const std::string& value) {
    return [=](ProfileFile& file) { return file.writeValue(section, key, value); };
}
auto removeKey(const std::string& section, const std::string& key) {
    return [=](ProfileFile& file) { return file.removeKey(section, key); };
}
auto removeSection(const std::string& section) {
    return [=](ProfileFile& file) { return file.removeSection(section); };
}
auto renameSection(const std::string& from, const std::string& to) {
    return [=](ProfileFile& file) { return file.renameSection(from, to); };
}

class ProfileFileRewrite : public ::testing::TestWithParam<RewriteCase> {};

// status() is checked first so that a file that failed to open is not taken for a wrong result of
// the operation; the names check proves no temporary file was left beside the profile.
TEST_P(ProfileFileRewrite, GivesTheResultAndExactlyTheFileAfter) {
    const RewriteCase& c = GetParam();
    ScratchDirectory dir;
    writeWholeFile(dir.file("qm.ini"), c.before);
    ProfileFile file(dir.file("qm.ini"));
    ASSERT_EQ(file.status(), PROFILE_OK);

    EXPECT_EQ(c.operation(file), c.result);

    EXPECT_EQ(readWholeFile(dir.file("qm.ini")), c.after);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"qm.ini"});
}

// Used unchanged as the expected result of rows where the operation must leave the file alone.
const std::string kTwoSections = "; top comment\n[A]\na = 1\n[B]\nb = 2\n";

// These rows pin down the writer's format: the header of the section written is rewritten as "[
// name ]" with the caller's spelling, dropping text after the name such as ",x" or "; old", and
// the key line becomes " key = value". Names match without regard to case and only the first
// matching key is replaced (KeyPresentTwice keeps "K = 2"). A new key goes at the end of its
// section, after blank lines, and the next header is then rewritten too, e.g. "[Next,x]" becomes
// "[ Next ]". A missing final line end is added using the file's own ending, \n or \r\n, and a
// header indented by a blank is not a header.
INSTANTIATE_TEST_SUITE_P(
    WriteValue, ProfileFileRewrite,
    ::testing::Values(
        RewriteCase{"EmptyFile", "", write("Ups", "Type", "1"), "[ Ups ]\n Type = 1\n", PROFILE_OK},
        RewriteCase{"HeaderInOtherLetterCase", "x = 0\n[uPs]  ; old\nType = 0\n",
                    write("UPS", "type", "1"), "x = 0\n[ UPS ]\n type = 1\n", PROFILE_OK},
        RewriteCase{"KeyPresentTwice", "[A]\nk = 1\nK = 2\n", write("A", "k", "3"),
                    "[ A ]\n k = 3\nK = 2\n", PROFILE_OK},
        RewriteCase{"AbsentKeyBeforeNextHeader", "[A]\nx = 1\n\n[Next,x]\ny = 2\n",
                    write("A", "k", "v"), "[ A ]\nx = 1\n\n k = v\n[ Next ]\ny = 2\n", PROFILE_OK},
        RewriteCase{"AbsentKeyInLastSection", "[A]\nx = 1\n", write("a", "k", "v"),
                    "[ a ]\nx = 1\n k = v\n", PROFILE_OK},
        RewriteCase{"AbsentSectionIsAppended", kTwoSections, write("C", "k", "v"),
                    kTwoSections + "[ C ]\n k = v\n", PROFILE_OK},
        RewriteCase{"LinesBeforeAndAfterTheSectionStay", kTwoSections, write("A", "a", "9"),
                    "; top comment\n[ A ]\n a = 9\n[B]\nb = 2\n", PROFILE_OK},
        RewriteCase{"CommentsBeforeTheKeyStay", "[A]\n; note\nx = 1\n  ; two\nk = old\n; after\n",
                    write("A", "k", "new"), "[ A ]\n; note\nx = 1\n  ; two\n k = new\n; after\n",
                    PROFILE_OK},
        RewriteCase{"CommentsOfASectionWithoutTheKeyStay", "[A]\n; note\nx = 1\n; end\n[B]\n",
                    write("A", "k", "v"), "[ A ]\n; note\nx = 1\n; end\n k = v\n[ B ]\n",
                    PROFILE_OK},
        RewriteCase{"NewSectionAfterALastLineWithoutNewline", "[A]\nx = 1", write("B", "k", "v"),
                    "[A]\nx = 1\n[ B ]\n k = v\n", PROFILE_OK},
        RewriteCase{"NewKeyAfterALastLineWithoutNewline", "[A]\nx = 1", write("A", "k", "v"),
                    "[ A ]\nx = 1\n k = v\n", PROFILE_OK},
        RewriteCase{"KeyOnALastLineWithoutNewline", "[A]\nk = 1", write("A", "k", "2"),
                    "[ A ]\n k = 2\n", PROFILE_OK},
        RewriteCase{"CrlfFileKeepsCrlf", "[A]\r\nx = 1\r\n", write("A", "k", "v"),
                    "[ A ]\r\nx = 1\r\n k = v\r\n", PROFILE_OK},
        RewriteCase{"CrlfFileGetsACrlfSection", "[A]\r\nx = 1", write("B", "k", "v"),
                    "[A]\r\nx = 1\r\n[ B ]\r\n k = v\r\n", PROFILE_OK},
        RewriteCase{"CrlfKeyReplaced", "[A]\r\nk = 1\r\n; c\r\n", write("A", "k", "2"),
                    "[ A ]\r\n k = 2\r\n; c\r\n", PROFILE_OK},
        RewriteCase{"ValueWithTrailingBlanks", "[A]\n", write("A", "k", "no   "),
                    "[ A ]\n k = no   \n", PROFILE_OK},
        RewriteCase{"KeyWithABlankIsReplacedInPlace", "[Device]\nHardware Type = 3\nz = 1\n",
                    write("Device", "Hardware Type", "5"),
                    "[ Device ]\n Hardware Type = 5\nz = 1\n", PROFILE_OK},
        RewriteCase{"PercentSignsAreCopiedAndWritten", "%s %d\n[A]\n", write("A", "k%n", "%s"),
                    "%s %d\n[ A ]\n k%n = %s\n", PROFILE_OK},
        RewriteCase{"IndentedHeaderIsNoHeader", " [A]\n", write("A", "k", "v"),
                    " [A]\n[ A ]\n k = v\n", PROFILE_OK}),
    [](const auto& info) { return std::string(info.param.name); });

// Mixed line ends and no final newline, so any rewrite at all, even of line ends, would show in
// the byte comparison.
const std::string kUntouched = "[A]\r\n; keep\nk = 1";

// Each refused text returns PROFILE_BAD_TEXT and leaves the bytes as they were: values with CR or
// LF or over 255 characters (256 is refused); keys that are empty, contain '=' or a newline, have
// an outer blank or start with ';'; section names that are empty, contain ']' or ',' or have an
// outer blank; and a rename target containing ';'.
INSTANTIATE_TEST_SUITE_P(
    RefusedWrites, ProfileFileRewrite,
    ::testing::Values(
        RewriteCase{"ValueWithNewline", kUntouched, write("A", "k", "1\n[B]"), kUntouched,
                    PROFILE_BAD_TEXT},
        RewriteCase{"ValueWithCarriageReturn", kUntouched, write("A", "k", "1\r"), kUntouched,
                    PROFILE_BAD_TEXT},
        RewriteCase{"ValueOver255Characters", kUntouched, write("A", "k", std::string(256, 'v')),
                    kUntouched, PROFILE_BAD_TEXT},
        RewriteCase{"EmptyKey", kUntouched, write("A", "", "1"), kUntouched, PROFILE_BAD_TEXT},
        RewriteCase{"KeyWithEquals", kUntouched, write("A", "a=b", "1"), kUntouched,
                    PROFILE_BAD_TEXT},
        RewriteCase{"KeyWithOuterBlank", kUntouched, write("A", "k ", "1"), kUntouched,
                    PROFILE_BAD_TEXT},
        RewriteCase{"KeyStartingAComment", kUntouched, write("A", ";k", "1"), kUntouched,
                    PROFILE_BAD_TEXT},
        RewriteCase{"KeyWithNewline", kUntouched, write("A", "k\nx", "1"), kUntouched,
                    PROFILE_BAD_TEXT},
        RewriteCase{"EmptySection", kUntouched, write("", "k", "1"), kUntouched, PROFILE_BAD_TEXT},
        RewriteCase{"SectionWithBracket", kUntouched, write("A]x", "k", "1"), kUntouched,
                    PROFILE_BAD_TEXT},
        RewriteCase{"SectionWithComma", kUntouched, write("A,x", "k", "1"), kUntouched,
                    PROFILE_BAD_TEXT},
        RewriteCase{"SectionWithOuterBlank", kUntouched, write(" A", "k", "1"), kUntouched,
                    PROFILE_BAD_TEXT},
        RewriteCase{"RenameToABadName", kUntouched, renameSection("A", "B;C"), kUntouched,
                    PROFILE_BAD_TEXT}),
    [](const auto& info) { return std::string(info.param.name); });

// Removing a key from a section that is absent counts as success, while an absent key in a present
// section gives PROFILE_NO_KEY; in both the file stays byte for byte. Only the section's own
// header is rewritten, in the caller's spelling, and only the first of two equal keys goes.
INSTANTIATE_TEST_SUITE_P(
    RemoveKey, ProfileFileRewrite,
    ::testing::Values(
        RewriteCase{"AbsentSection", kTwoSections, removeKey("C", "a"), kTwoSections, PROFILE_OK},
        RewriteCase{"AbsentKey", kTwoSections, removeKey("A", "b"), kTwoSections, PROFILE_NO_KEY},
        RewriteCase{"KeyRemovedCommentsKept", "[A]\n; c\nx = 0\nk = 1\n; d\n[B]\n",
                    removeKey("a", "K"), "[ a ]\n; c\nx = 0\n; d\n[B]\n", PROFILE_OK},
        RewriteCase{"FirstOfTwo", "[A]\nk = 1\nk = 2\n", removeKey("A", "k"), "[ A ]\nk = 2\n",
                    PROFILE_OK}),
    [](const auto& info) { return std::string(info.param.name); });

// Removing a section takes its header and every line up to the next header, comments and blank
// lines included. When a following header exists it is rewritten, so "[B,x]" becomes "[ B ]"; of
// two sections whose names differ only in case, only the first is removed.
INSTANTIATE_TEST_SUITE_P(
    RemoveSection, ProfileFileRewrite,
    ::testing::Values(RewriteCase{"LastSection", "; top\n[A]\na = 1\n[B]\n; c\nb = 2\n\n",
                                  removeSection("b"), "; top\n[A]\na = 1\n", PROFILE_OK},
                      RewriteCase{"FirstSectionRewritesTheNextHeader",
                                  "[A]\na = 1\n; c\n\n[B,x]\nb = 2\n", removeSection("A"),
                                  "[ B ]\nb = 2\n", PROFILE_OK},
                      RewriteCase{"AbsentSection", kTwoSections, removeSection("C"), kTwoSections,
                                  PROFILE_NO_SECTION},
                      RewriteCase{"OnlyTheFirstOfTwoNamesakes", "[A]\na = 1\n[a]\na = 2\n",
                                  removeSection("A"), "[ a ]\na = 2\n", PROFILE_OK}),
    [](const auto& info) { return std::string(info.param.name); });

// Renaming rewrites only the header line, keeping its line end, and leaves the section's lines and
// other headers untouched.
INSTANTIATE_TEST_SUITE_P(
    RenameSection, ProfileFileRewrite,
    ::testing::Values(RewriteCase{"OnlyTheHeaderChanges", kTwoSections, renameSection("a", "C"),
                                  "; top comment\n[ C ]\na = 1\n[B]\nb = 2\n", PROFILE_OK},
                      RewriteCase{"CrlfHeader", "[A]\r\na = 1\r\n", renameSection("A", "Z"),
                                  "[ Z ]\r\na = 1\r\n", PROFILE_OK},
                      RewriteCase{"AbsentSection", kTwoSections, renameSection("C", "D"),
                                  kTwoSections, PROFILE_NO_SECTION}),
    [](const auto& info) { return std::string(info.param.name); });

// The second write finds the key the first one added and replaces it in place, so no duplicate
// line is appended and the headers already rewritten, including the dropped " more" after
// "[Next,x]", stay as they are.
TEST(ProfileFile, ASecondIdenticalWriteLeavesTheFileAsTheFirstLeftIt) {
    ScratchDirectory dir;
    writeWholeFile(dir.file("qm.ini"), "[A]\nx = 1\n[Next,x] more\ny = 2\n");
    ProfileFile file(dir.file("qm.ini"));
    const std::string expected = "[ A ]\nx = 1\n k = v\n[ Next ]\ny = 2\n";

    ASSERT_EQ(file.writeValue("A", "k", "v"), PROFILE_OK);
    ASSERT_EQ(readWholeFile(dir.file("qm.ini")), expected);
    ASSERT_EQ(file.writeValue("A", "k", "v"), PROFILE_OK);
    EXPECT_EQ(readWholeFile(dir.file("qm.ini")), expected);
}

// Round trip across letter case: the lookup ignores case, and a value holding ';' and trailing
// blanks comes back exactly, so ';' inside a value does not start a comment.
TEST(ProfileFile, WriteThenReadANewSection) {
    ScratchDirectory dir;
    writeWholeFile(dir.file("qm.ini"), "[A]\n");
    ProfileFile file(dir.file("qm.ini"));

    ASSERT_EQ(file.writeValue("New Section", "Key", "a ; b  "), PROFILE_OK);

    std::string value;
    EXPECT_EQ(file.readValue("new section", "KEY", value), PROFILE_OK);
    EXPECT_EQ(value, "a ; b  ");
}

// The stamp holds the local time, so its line is matched by pattern; everything around it is
// compared byte for byte.
struct StampCase {
    const char* name;
    std::string before;
    std::string section;
    std::string expectedBefore;  // the file's bytes before the stamp
    // "\n" or "\r\n"; the test turns it into the regex form expected around the stamp line.
    std::string lineEnd;
    std::string expectedAfter;  // the file's bytes after the stamp
};

class ProfileFileStamp : public ::testing::TestWithParam<StampCase> {};

TEST_P(ProfileFileStamp, PutsTheStampBeforeTheUnchangedSection) {
    const StampCase& c = GetParam();
    ScratchDirectory dir;
    writeWholeFile(dir.file("qm.ini"), c.before);
    ProfileFile file(dir.file("qm.ini"));

    ASSERT_EQ(file.stampSection(c.section), PROFILE_OK);

    const std::string after = readWholeFile(dir.file("qm.ini"));
    // The escapes here are for the regex engine, so "\\r\\n" in the source matches a real CR LF in
    // the file.
    const std::string e = c.lineEnd == "\r\n" ? "\\r\\n" : "\\n";
    const std::regex stamp(e +
                           "; Quellmark Plus \\(V4\\.0\\) for OS/2 ([01][0-9]|2[0-3]):[0-5][0-9] " +
                           "(January|February|March|April|May|June|July|August|September|"
                           "October|November|December) [0-3][0-9] [0-9]{4}" +
                           e);
    // Without this guard the size arithmetic below would wrap around as unsigned when the file is
    // shorter than expected, and substr would throw.
    ASSERT_GE(after.size(), c.expectedBefore.size() + c.expectedAfter.size());
    EXPECT_EQ(after.substr(0, c.expectedBefore.size()), c.expectedBefore);
    EXPECT_EQ(after.substr(after.size() - c.expectedAfter.size()), c.expectedAfter);
    const std::string middle = after.substr(
        c.expectedBefore.size(), after.size() - c.expectedBefore.size() - c.expectedAfter.size());
    // The middle part must be exactly an empty line, then the stamp line with HH:MM, a full month
    // name, a two-digit day and a four-digit year, then a line end.
    EXPECT_TRUE(std::regex_match(middle, stamp)) << middle;
}

// Unlike writes, stamping leaves the section's header as written, "[B] ; note" and "[A,x]"
// included, and a file lacking a final line end keeps lacking it.
INSTANTIATE_TEST_SUITE_P(
    StampSection, ProfileFileStamp,
    ::testing::Values(StampCase{"MiddleSection", "; top\n[A]\na = 1\n[B] ; note\nb = 2\n[C]\n", "b",
                                "; top\n[A]\na = 1\n", "\n", "[B] ; note\nb = 2\n[C]\n"},
                      StampCase{"FirstLine", "[A,x]\na = 1", "A", "", "\n", "[A,x]\na = 1"},
                      StampCase{"CrlfFile", "[A]\r\na = 1\r\n", "a", "", "\r\n",
                                "[A]\r\na = 1\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProfileFile, StampingAnAbsentSectionChangesNothing) {
    ScratchDirectory dir;
    writeWholeFile(dir.file("qm.ini"), kTwoSections);
    ProfileFile file(dir.file("qm.ini"));

    EXPECT_EQ(file.stampSection("C"), PROFILE_NO_SECTION);

    EXPECT_EQ(readWholeFile(dir.file("qm.ini")), kTwoSections);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"qm.ini"});
}

// Reading.

struct ReadValueCase {
    const char* name;
    std::string file;
    std::string section;
    std::string key;
    ProfileStatus result;
    std::string value;  // "untouched" when the buffer must keep its text
};

class ProfileFileReadValue : public ::testing::TestWithParam<ReadValueCase> {};

// The buffer is preloaded so that a failed read which still wrote into it would show.
TEST_P(ProfileFileReadValue, FindsTheFirstMatch) {
    const ReadValueCase& c = GetParam();
    ScratchDirectory dir;
    writeWholeFile(dir.file("qm.ini"), c.file);
    ProfileFile file(dir.file("qm.ini"));
    std::string value = "untouched";

    EXPECT_EQ(file.readValue(c.section, c.key, value), c.result);
    EXPECT_EQ(value, c.value);
}

// The first match wins, and only the first of several sections equal without regard to case is
// searched: in FirstOfTwoSections "j" sits in the second one, so the result is PROFILE_NO_KEY.
// Blanks after '=' are dropped but trailing blanks and ';' are kept, e.g. "k =   a ; b " reads as
// "a ; b "; a key with no '=' reads as an empty value.
INSTANTIATE_TEST_SUITE_P(
    ReadValue, ProfileFileReadValue,
    ::testing::Values(
        ReadValueCase{"Found", "[A]\nk = v\n", "a", "K", PROFILE_OK, "v"},
        ReadValueCase{"KeyWithoutValue", "[A]\nk =\n", "A", "k", PROFILE_OK, ""},
        ReadValueCase{"BareKey", "[A]\ntimeout\n", "A", "timeout", PROFILE_OK, ""},
        ReadValueCase{"TrailingBlanksKept", "[A]\nk =   a ; b \n", "A", "k", PROFILE_OK, "a ; b "},
        ReadValueCase{"CrlfNotPartOfTheValue", "[A]\r\nk = v\r\n", "A", "k", PROFILE_OK, "v"},
        ReadValueCase{"FirstOfTwoKeys", "[A]\nk = 1\nk = 2\n", "A", "k", PROFILE_OK, "1"},
        ReadValueCase{"FirstOfTwoSections", "[ups]\nk = 1\n[UPS]\nk = 2\nj = 3\n", "Ups", "j",
                      PROFILE_NO_KEY, "untouched"},
        ReadValueCase{"AbsentKey", "[A]\nk = 1\n[B]\nj = 2\n", "A", "j", PROFILE_NO_KEY,
                      "untouched"},
        ReadValueCase{"AbsentSection", "[A]\nk = 1\n", "B", "k", PROFILE_NO_SECTION, "untouched"},
        ReadValueCase{"CommentedOutKey", "[A]\n; k = 1\n", "A", "k", PROFILE_NO_KEY, "untouched"}),
    [](const auto& info) { return std::string(info.param.name); });

// "key=value" lines of the KeyValue pairs in a list, for comparing with a literal.
std::string describePairs(const ObjectList& list) {
    std::string text;
    ListIterator it(list);
    for (int i = 0; i < list.count(); ++i) {
        const auto* pair = dynamic_cast<const KeyValue*>(it.currentThenAdvance());
        if (pair == nullptr) {
            return "<not a KeyValue>";
        }
        text += std::string(pair->key().value_or("<none>")) + "=" +
                std::string(pair->value().value_or("<none>")) + "\n";
    }
    return text;
}

// Comments and blank lines are skipped, both "k" lines are kept in file order, and the bare "j"
// has an empty but present value.
TEST(ProfileFile, ReadSectionGivesThePairsInFileOrder) {
    ScratchDirectory dir;
    writeWholeFile(dir.file("qm.ini"),
                   "[A]\nk = 1\n; c\nj\n\nk = 2\n[Empty]\n; only\n[B]\nx = 9\n");
    ProfileFile file(dir.file("qm.ini"));

    OwningList entries;
    EXPECT_EQ(file.readSection("a", entries), PROFILE_OK);
    ASSERT_NE(entries, nullptr);
    EXPECT_EQ(describePairs(*entries), "k=1\nj=\nk=2\n");

    EXPECT_EQ(file.readSection("EMPTY", entries), PROFILE_OK);
    ASSERT_NE(entries, nullptr);
    EXPECT_EQ(entries->count(), 0);

    // An absent section still leaves a non-null list, and its count of 0 shows that the pairs from
    // the earlier call were cleared rather than kept.
    EXPECT_EQ(file.readSection("C", entries), PROFILE_NO_SECTION);
    ASSERT_NE(entries, nullptr);
    EXPECT_EQ(entries->count(), 0);
}

// Entries before the first header are dropped; "[A]" and "[a]" stay separate sections with names
// spelled as in the file, whereas readValue searches only the first of such namesakes.
TEST(ProfileFile, ReadAllSectionsKeepsFileOrderAndDropsEntriesBeforeTheFirstHeader) {
    ScratchDirectory dir;
    writeWholeFile(dir.file("qm.ini"),
                   "lost = 1\n; c\n[A]\nk = 1\nk = 2\n[B]\n[a]\nHardware Type = 3\n");
    ProfileFile file(dir.file("qm.ini"));

    const OwningList sections = file.readAllSections();

    ASSERT_NE(sections, nullptr);
    std::string text;
    ListIterator it(*sections);
    for (int i = 0; i < sections->count(); ++i) {
        const auto* section = dynamic_cast<const ProfileSection*>(it.currentThenAdvance());
        ASSERT_NE(section, nullptr);
        text += "[" + std::string(section->name()) + "]\n";
        ListIterator entry(section->entries());
        for (int j = 0; j < section->entries().count(); ++j) {
            const auto* e = dynamic_cast<const ProfileEntry*>(entry.currentThenAdvance());
            ASSERT_NE(e, nullptr);
            text += std::string(e->key()) + "=" + std::string(e->value().value_or("<none>")) +
                    (e->defaultText() ? " (default)" : "") + "\n";
        }
    }
    EXPECT_EQ(text, "[A]\nk=1\nk=2\n[B]\n[a]\nHardware Type=3\n");
}

// Expects success and an unchanged file for any arguments given here.
TEST(ProfileFile, ReservedOperationDoesNothing) {
    ScratchDirectory dir;
    writeWholeFile(dir.file("qm.ini"), kTwoSections);
    ProfileFile file(dir.file("qm.ini"));

    EXPECT_EQ(file.reservedOperation(1, 2), PROFILE_OK);
    EXPECT_EQ(readWholeFile(dir.file("qm.ini")), kTwoSections);
}

// The missing file is noted at construction: afterwards every operation returns
// PROFILE_OPEN_FAILED even once the file exists, reads leave their buffers untouched, list results
// are empty but non-null, and the file is never created or changed.
TEST(ProfileFile, AFileMissingAtConstructionIsNeverUsedNorCreated) {
    ScratchDirectory dir;
    ProfileFile file(dir.file("qm.ini"));
    EXPECT_EQ(file.status(), PROFILE_FILE_MISSING);

    EXPECT_EQ(file.writeValue("A", "k", "v"), PROFILE_OPEN_FAILED);
    EXPECT_EQ(dir.names(), std::vector<std::string>{});

    // A file that appears later is not used either.
    writeWholeFile(dir.file("qm.ini"), kTwoSections);
    std::string value = "untouched";
    EXPECT_EQ(file.readValue("A", "a", value), PROFILE_OPEN_FAILED);
    EXPECT_EQ(value, "untouched");
    OwningList entries;
    EXPECT_EQ(file.readSection("A", entries), PROFILE_OPEN_FAILED);
    ASSERT_NE(entries, nullptr);
    EXPECT_EQ(entries->count(), 0);
    EXPECT_EQ(file.readAllSections()->count(), 0);
    EXPECT_EQ(file.writeValue("A", "k", "v"), PROFILE_OPEN_FAILED);
    EXPECT_EQ(file.removeSection("A"), PROFILE_OPEN_FAILED);
    EXPECT_EQ(file.removeKey("A", "a"), PROFILE_OPEN_FAILED);
    EXPECT_EQ(file.renameSection("A", "C"), PROFILE_OPEN_FAILED);
    EXPECT_EQ(file.stampSection("A"), PROFILE_OPEN_FAILED);
    EXPECT_EQ(readWholeFile(dir.file("qm.ini")), kTwoSections);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"qm.ini"});
}

}  // namespace
}  // namespace qm
