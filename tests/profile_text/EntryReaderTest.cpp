/*
 * Drives EntryReader over in-memory profile texts and checks the statuses, names and values that
 * its next method yields, in order. readAll calls next until it returns PROFILE_NO_KEY and stores
 * each result as a Step. expectSteps then compares that list with the expected one. The tests
 * cover skipped lines, lines that cross the reader's 64 KiB blocks, NUL bytes inside values, and a
 * repeated end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MemoryStreams.h"
#include "profile/ProfileText.h"

namespace qm {
namespace {

using test::InputStream;

// One result of next, with name and value held as owned strings rather than as views.
struct Step {
    ProfileStatus status;
    std::string name;
    std::string value;
};

std::vector<Step> readAll(EntryReader& reader) {
    std::vector<Step> steps;
    for (;;) {
        LineParts parts;
        const ProfileStatus status = reader.next(parts);
        if (status == PROFILE_NO_KEY) {
            steps.push_back({status, "", ""});
            return steps;
        }
        // Copies the parts at once, because they are views and the text they point to may change
        // on the next call.
        steps.push_back({status, std::string(parts.name), std::string(parts.value)});
        // Caps the loop at 1000 steps, so a reader that never reports PROFILE_NO_KEY fails the
        // test instead of hanging.
        if (steps.size() > 1000) {
            ADD_FAILURE() << "the reader does not reach the end";
            return steps;
        }
    }
}

void expectSteps(const std::vector<Step>& actual, const std::vector<Step>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        EXPECT_EQ(actual[i].status, expected[i].status);
        EXPECT_EQ(actual[i].name, expected[i].name);
        // Sizes are compared first, so a value cut short at an embedded NUL shows up as a length
        // mismatch.
        EXPECT_EQ(actual[i].value.size(), expected[i].value.size());
        EXPECT_EQ(actual[i].value, expected[i].value);
    }
}

TEST(EntryReader, ReportsWhatReadNextEntryReports) {
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<Step> expected;
    };
    // In these cases comments, blank lines, "=skipped" and "[]" yield nothing, and "[ Ups ]"
    // yields its trimmed name. "[Line Condition,x]" ends its name at the comma, and a value keeps
    // its ";" and trailing blank. The length 12 keeps the NUL and the bytes after it.
    const std::vector<Case> cases = {
        {"empty file", "", {{PROFILE_NO_KEY, "", ""}}},
        {"entries before a header, comments and other lines skipped",
         "early = 0\n; hidden = 1\n[ Ups ]\r\n\r\n=skipped\n[]\nbare\nHardware Type = 3\r\n",
         {{PROFILE_OK, "early", "0"},
          {PROFILE_NEXT_SECTION, "Ups", ""},
          {PROFILE_OK, "bare", ""},
          {PROFILE_OK, "Hardware Type", "3"},
          {PROFILE_NO_KEY, "", ""}}},
        {"last line without a newline, value with ; and trailing blank",
         "[Line Condition,x]\npath = a ; b \nlast = no newline",
         {{PROFILE_NEXT_SECTION, "Line Condition", ""},
          {PROFILE_OK, "path", "a ; b "},
          {PROFILE_OK, "last", "no newline"},
          {PROFILE_NO_KEY, "", ""}}},
        {"NUL bytes inside a value",
         std::string("[S]\nk = a\0b\n", 12),
         {{PROFILE_NEXT_SECTION, "S", ""},
          {PROFILE_OK, "k", std::string("a\0b", 3)},
          {PROFILE_NO_KEY, "", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InputStream input(c.bytes);
        EntryReader reader(input.get());
        expectSteps(readAll(reader), c.expected);
    }
}

TEST(EntryReader, LinesAcrossAndLongerThanItsBlocksComeWhole) {
    // The reader takes 64 KiB at a time: a line that straddles a block boundary, a line longer
    // than two blocks, and a last line without newline that starts in one block and ends in the
    // next must all come out whole.
    const std::string filler =
        "; " + std::string(65536 - 2 - 1 - 10, 'f') + "\n";  // ends 10 bytes short
    // The filler line is 2 + 65523 + 1 = 65526 bytes. So this 26-byte line starts 10 bytes before
    // the 65536-byte boundary, and the boundary falls right after "across = 0".
    const std::string straddling = "across = 0123456789abcdef\n";
    // 150000 bytes is more than two blocks of 65536 (131072).
    const std::string longValue(150000, 'v');
    // The tail line is 7 + 70000 bytes with no newline, so it ends only at end of input and runs
    // from one block into a later one.
    const std::string bytes = filler + straddling + "[Big]\nlong = " + longValue + "\n" +
                              "tail = " + std::string(70000, 't');
    InputStream input(bytes);
    EntryReader reader(input.get());
    expectSteps(readAll(reader), {{PROFILE_OK, "across", "0123456789abcdef"},
                                  {PROFILE_NEXT_SECTION, "Big", ""},
                                  {PROFILE_OK, "long", longValue},
                                  {PROFILE_OK, "tail", std::string(70000, 't')},
                                  {PROFILE_NO_KEY, "", ""}});
}

TEST(EntryReader, EndIsReportedAgain) {
    InputStream input("[S]\nk = v\n");
    EntryReader reader(input.get());
    LineParts parts;
    EXPECT_EQ(reader.next(parts), PROFILE_NEXT_SECTION);
    EXPECT_EQ(reader.next(parts), PROFILE_OK);
    // Once at the end, next keeps returning PROFILE_NO_KEY rather than failing or starting over.
    EXPECT_EQ(reader.next(parts), PROFILE_NO_KEY);
    EXPECT_EQ(reader.next(parts), PROFILE_NO_KEY);
}

}  // namespace
}  // namespace qm
