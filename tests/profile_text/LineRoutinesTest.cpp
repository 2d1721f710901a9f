// The line routines: finding a section, finding a key, reading entries, copying the rest.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MemoryStreams.h"
#include "profile/ProfileText.h"

namespace qm {
namespace {

using test::InputStream;
using test::OutputStream;

// The indented " [Main]" is an entry, not a header, so searches for Main pass it and stop at "[
// main ]". The later "[Main]" then ends that first section.
constexpr char kProfile[] =
    "; top comment\n"
    "free = before any section\n"
    "\n"
    "[Other]\n"
    "a = 1\n"
    " [Main]\n"
    "[ main ] ; the one\n"
    "k = v\n"
    "[Main]\n"
    "k = second\n";

// findSection compares names without regard to case. It copies through out each line before the
// matching header, but not the header itself, and leaves the input just after the header.
TEST(FindSection, CopiesEveryLineBeforeTheHeaderAndStopsAfterIt) {
    for (const char* requested : {"Main", "MAIN", "main"}) {
        SCOPED_TRACE(requested);
        InputStream input(kProfile);
        OutputStream output;
        LineOutput out{output.get()};
        EXPECT_EQ(findSection(input.get(), out, requested), PROFILE_OK);
        EXPECT_EQ(output.text(),
                  "; top comment\n"
                  "free = before any section\n"
                  "\n"
                  "[Other]\n"
                  "a = 1\n"
                  " [Main]\n");
        // The last copied line ended with a newline, so no line is left open.
        EXPECT_FALSE(out.midLine);
        EXPECT_EQ(input.rest(), "k = v\n[Main]\nk = second\n");
    }
}

TEST(FindSection, AbsentSectionCopiesTheWholeFileAndLeavesTheInputAtItsEnd) {
    // The appended last line has printf-style sequences and no newline, to show that copying is
    // literal and that an unfinished last line is copied as it is.
    const std::string file = std::string(kProfile) + "last % line %s%d\r\nno newline";
    // None of these equals a header name. Outer blanks and a closing bracket stay part of the
    // requested text, a prefix is no match, and an empty name matches no header.
    for (const char* requested : {"Missing", " Main", "Main ", "Main]", "Ma", ""}) {
        SCOPED_TRACE(std::string("requested: \"") + requested + "\"");
        InputStream input(file);
        OutputStream output;
        LineOutput out{output.get()};
        EXPECT_EQ(findSection(input.get(), out, requested), PROFILE_NO_SECTION);
        EXPECT_EQ(output.text(), file);
        // The copy ended inside the unterminated last line, so midLine is left true for whatever
        // is written next.
        EXPECT_TRUE(out.midLine);
        EXPECT_EQ(input.rest(), "");
    }
}

// A header's name stops at a comma, an equals sign or a semicolon, or at the line end when the
// bracket is missing. Trailing blanks and text after the bracket are ignored, so each form here
// matches "main".
TEST(FindSection, HeadersEndedByCommaOrEqualsMatchTheirLeadingName) {
    for (const char* header :
         {"[Main,x]\n", "[Main=x]\n", "[ Main ; x]\n", "[Main\r\n", "[ Main ] trailing text\n"}) {
        SCOPED_TRACE(header);
        InputStream input(std::string("x = 1\n") + header + "k = v\n");
        // This overload takes no output, so nothing is copied.
        EXPECT_EQ(findSection(input.get(), "main"), PROFILE_OK);
        EXPECT_EQ(input.rest(), "k = v\n");
    }
}

// findSection seeks back to the start before searching, so a header behind the current position is
// still found.
TEST(FindSection, StartsFromTheBeginningWhereverTheInputStands) {
    InputStream input("[First]\na = 1\n[Second]\nb = 2\n");
    EXPECT_EQ(findSection(input.get(), "Second"), PROFILE_OK);
    EXPECT_EQ(findSection(input.get(), "Missing"), PROFILE_NO_SECTION);
    // The input is at its end after the failed search, with its end indicator set.
    EXPECT_EQ(findSection(input.get(), "first"), PROFILE_OK);
    EXPECT_EQ(input.rest(), "a = 1\n[Second]\nb = 2\n");
}

TEST(FindSection, WorksWithoutOutput) {
    InputStream input("a = 1\n[S]\nb = 2");
    // A default LineOutput has no stream: lines are read but nothing is written, and midLine stays
    // false.
    LineOutput none;
    EXPECT_EQ(findSection(input.get(), none, "S"), PROFILE_OK);
    EXPECT_FALSE(none.midLine);
    EXPECT_EQ(input.rest(), "b = 2");
}

// Read as the body of one section. It holds two comments (one indented and holding "="), a blank
// line, a "=junk" line with no key, a duplicate beta, and a header that ends the section.
constexpr char kSection[] =
    "; c1\n"
    "alpha = 1\n"
    "\n"
    "  ; c2 = not a key\n"
    "Hardware Type = 3\n"
    "=junk\n"
    "beta = 2\n"
    "beta = again\n"
    "; c3\n"
    "[Next,x]\n"
    "after = 9\n";

// findKey compares keys without case and copies each line it passes except comment lines. It drops
// the matching line itself and leaves the input right after it, so the duplicate beta is still
// unread.
TEST(FindKey, DropsCommentsBeforeTheKeyByDefault) {
    InputStream input(kSection);
    OutputStream output;
    LineOutput out{output.get()};
    std::string value;
    std::string next = "stale";
    EXPECT_EQ(findKey(input.get(), out, "BETA", value, next), PROFILE_OK);
    EXPECT_EQ(value, "2");
    // next is cleared from "stale" when the key is found.
    EXPECT_EQ(next, "");
    EXPECT_EQ(output.text(),
              "alpha = 1\n"
              "\n"
              "Hardware Type = 3\n"
              "=junk\n");
    EXPECT_EQ(input.rest(), "beta = again\n; c3\n[Next,x]\nafter = 9\n");
}

TEST(FindKey, KeepsCommentsWhenAsked) {
    InputStream input(kSection);
    OutputStream output;
    LineOutput out{output.get()};
    std::string value;
    std::string next;
    // With CommentLines::Keep both comments, the indented one included, are copied along with the
    // other lines.
    EXPECT_EQ(findKey(input.get(), out, "beta", value, next, CommentLines::Keep), PROFILE_OK);
    EXPECT_EQ(value, "2");
    EXPECT_EQ(output.text(),
              "; c1\n"
              "alpha = 1\n"
              "\n"
              "  ; c2 = not a key\n"
              "Hardware Type = 3\n"
              "=junk\n");
}

// When the key is absent, every line up to the next header is copied, with comments only under
// Keep. The header is consumed but not copied, its name up to the comma goes into next, and value
// is left untouched.
TEST(FindKey, AbsentKeyReportsTheHeaderThatEndedTheSection) {
    const struct {
        CommentLines comments;
        const char* copied;
    } cases[] = {
        {CommentLines::Drop,
         "alpha = 1\n"
         "\n"
         "Hardware Type = 3\n"
         "=junk\n"
         "beta = 2\n"
         "beta = again\n"},
        {CommentLines::Keep,
         "; c1\n"
         "alpha = 1\n"
         "\n"
         "  ; c2 = not a key\n"
         "Hardware Type = 3\n"
         "=junk\n"
         "beta = 2\n"
         "beta = again\n"
         "; c3\n"},
    };
    for (const auto& c : cases) {
        InputStream input(kSection);
        OutputStream output;
        LineOutput out{output.get()};
        std::string value = "untouched";
        std::string next;
        EXPECT_EQ(findKey(input.get(), out, "gamma", value, next, c.comments), PROFILE_NO_KEY);
        EXPECT_EQ(value, "untouched");
        EXPECT_EQ(next, "Next");
        EXPECT_EQ(output.text(), c.copied);
        // Only the lines after the consumed header remain.
        EXPECT_EQ(input.rest(), "after = 9\n");
    }
}

// Reaching end of input instead of a header leaves next empty. The comment is dropped, and the
// unterminated last line leaves midLine true.
TEST(FindKey, AbsentKeyInTheLastSectionLeavesNoNextSection) {
    InputStream input("a = 1\n; c\nb = 2");
    OutputStream output;
    LineOutput out{output.get()};
    std::string value = "untouched";
    std::string next = "stale";
    EXPECT_EQ(findKey(input.get(), out, "c", value, next), PROFILE_NO_KEY);
    EXPECT_EQ(value, "untouched");
    EXPECT_EQ(next, "");
    EXPECT_EQ(output.text(), "a = 1\nb = 2");
    EXPECT_TRUE(out.midLine);
}

// Keys match without case after trimming. A value keeps its trailing blank but loses the CR LF,
// and a key without "=" has an empty value. Indented header-like lines are entries keyed by their
// first word, "[" or "[x".
TEST(FindKey, MatchesKeysWithInnerBlanksAndKeysWithoutValue) {
    const struct {
        const char* key;
        const char* value;
    } cases[] = {{"hardware type", "3"},
                 {"Alarm Delay", "10 "},
                 {"timeout", ""},
                 {"bare", ""},
                 {"[", ""},
                 {"[x", "1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // A fresh stream for each case, because each search consumes input.
        InputStream input(
            "Hardware Type = 3\r\n"
            "  Alarm Delay=10 \r\n"
            "timeout =\n"
            "bare\n"
            " [ indented ]\n"
            " [x = 1\n");
        std::string value = "untouched";
        std::string next;
        EXPECT_EQ(findKey(input.get(), c.key, value, next), PROFILE_OK);
        EXPECT_EQ(value, c.value);
    }
}

// No line has an empty key, so findKey reads the whole section, comment and valueless entry
// included. It then reports the trimmed name of the following header.
TEST(FindKey, EmptyKeyReadsThroughTheWholeSection) {
    InputStream input("a = 1\nb\n; c\n[ Following ]\nz = 1\n");
    std::string value = "untouched";
    std::string next;
    EXPECT_EQ(findKey(input.get(), "", value, next), PROFILE_NO_KEY);
    EXPECT_EQ(value, "untouched");
    EXPECT_EQ(next, "Following");
    EXPECT_EQ(input.rest(), "z = 1\n");
}

TEST(FindKey, SectionThenKeyFindsTheFirstMatch) {
    InputStream input(kProfile);
    std::string value;
    std::string next;
    ASSERT_EQ(findSection(input.get(), "MAIN"), PROFILE_OK);
    // findKey continues from where findSection left the input, just after the header.
    EXPECT_EQ(findKey(input.get(), "K", value, next), PROFILE_OK);
    EXPECT_EQ(value, "v");
    // The second [Main] section is never searched: the first header counts.
    ASSERT_EQ(findSection(input.get(), "Main"), PROFILE_OK);
    // The search restarts at the first "[ main ]", so "missing" is sought only there. The later
    // [Main] header ends that section and is reported in next.
    EXPECT_EQ(findKey(input.get(), "missing", value, next), PROFILE_NO_KEY);
    EXPECT_EQ(next, "Main");
}

// One readNextEntry result: first is the key for PROFILE_OK and the section name for
// PROFILE_NEXT_SECTION, and value is empty for headers.
struct EntryStep {
    ProfileStatus status;
    std::string first;  // key or section name
    std::string value;
};

std::vector<EntryStep> readAllEntries(std::FILE* input) {
    std::vector<EntryStep> steps;
    while (true) {
        // The outputs start as "-" so the checks below can see that readNextEntry leaves alone the
        // outputs a status does not fill.
        std::string key = "-";
        std::string value = "-";
        std::string section = "-";
        const ProfileStatus status = readNextEntry(input, key, value, section);
        if (status == PROFILE_OK) {
            steps.push_back({status, key, value});
            EXPECT_EQ(section, "-");
        } else if (status == PROFILE_NEXT_SECTION) {
            steps.push_back({status, section, ""});
            EXPECT_EQ(key, "-");
            EXPECT_EQ(value, "-");
        } else {
            EXPECT_EQ(status, PROFILE_NO_KEY);
            steps.push_back({status, "", ""});
            return steps;
        }
        // Caps the loop at 100 steps, so a reader that never reports the end fails instead of
        // hanging.
        if (steps.size() > 100) {
            ADD_FAILURE() << "readNextEntry does not reach the end";
            return steps;
        }
    }
}

void expectSteps(const std::vector<EntryStep>& actual, const std::vector<EntryStep>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        EXPECT_EQ(actual[i].status, expected[i].status);
        EXPECT_EQ(actual[i].first, expected[i].first);
        EXPECT_EQ(actual[i].value, expected[i].value);
    }
}

TEST(ReadNextEntry, ReportsEntriesAndHeadersInFileOrderSkippingTheRest) {
    // Over 300 bytes, with a tail that looks like an entry. It must be skipped as one whole
    // comment line.
    const std::string longComment = "; " + std::string(300, 'c') + " hidden = 1\n";
    InputStream input("early = 0\n" + longComment +
                      "[ Ups ]\r\n"
                      "; comment = no\r\n"
                      "Hardware Type = 3\r\n"
                      "\r\n"
                      "=skipped\r\n"
                      "[]\n"
                      "bare\n"
                      "[Line Condition,x]\n"
                      "path = a ; b \n"
                      "Long = " +
                      std::string(300, 'v') +
                      "\n"
                      "last = no newline");
    // Comments, blank lines, "=skipped" and "[]" yield nothing, and header names are trimmed and
    // cut at the comma. CR LF is dropped, and the long value and the unterminated last line come
    // out whole.
    expectSteps(readAllEntries(input.get()), {
                                                 {PROFILE_OK, "early", "0"},
                                                 {PROFILE_NEXT_SECTION, "Ups", ""},
                                                 {PROFILE_OK, "Hardware Type", "3"},
                                                 {PROFILE_OK, "bare", ""},
                                                 {PROFILE_NEXT_SECTION, "Line Condition", ""},
                                                 {PROFILE_OK, "path", "a ; b "},
                                                 {PROFILE_OK, "Long", std::string(300, 'v')},
                                                 {PROFILE_OK, "last", "no newline"},
                                                 {PROFILE_NO_KEY, "", ""},
                                             });
    // The end is reported again on a further call.
    std::string key;
    std::string value;
    std::string section;
    EXPECT_EQ(readNextEntry(input.get(), key, value, section), PROFILE_NO_KEY);
}

TEST(ReadNextEntry, EmptyFileEndsAtOnce) {
    InputStream input("");
    // An empty input yields only the end status.
    expectSteps(readAllEntries(input.get()), {{PROFILE_NO_KEY, "", ""}});
}

TEST(CopyRest, CopiesTheRemainingBytesExactly) {
    // The explicit length 34 keeps the embedded NUL and the "y\nlast" after it: 20 bytes for the
    // first line, then 1, 5, 4 and 4. The printf-style sequences check that bytes are copied as
    // they are, not used as a format.
    const std::string tail = std::string("b = 100%s %d %n %%\r\n\n; c\r\nz\0y\nlast", 34);
    // Three tails: unterminated, ending in a newline, and empty.
    for (const std::string& rest : {tail, tail + "\n", std::string()}) {
        InputStream input("[S]\n" + rest);
        ASSERT_EQ(findSection(input.get(), "S"), PROFILE_OK);
        OutputStream output;
        LineOutput out{output.get()};
        EXPECT_EQ(copyRest(input.get(), out), PROFILE_OK);
        EXPECT_EQ(output.text(), rest);
        // midLine is true only when something was copied and it did not end in a newline.
        EXPECT_EQ(out.midLine, !rest.empty() && rest.back() != '\n');
    }
}

TEST(CopyRest, LongLinesAreCopiedWhole) {
    // A 70000-byte key line and an unterminated 300-byte last line.
    const std::string file = "[S]\n" + std::string(70000, 'x') + " = y\n" + std::string(300, 'z');
    InputStream input(file);
    OutputStream output;
    LineOutput out{output.get()};
    // An absent section makes findSection copy the whole file through out and leave midLine true.
    EXPECT_EQ(findSection(input.get(), out, "absent"), PROFILE_NO_SECTION);
    InputStream again(file);
    // copyRest appends the second copy straight after, adding no line end for the open line, so
    // the output is exactly file + file.
    EXPECT_EQ(copyRest(again.get(), out), PROFILE_OK);
    EXPECT_EQ(output.text(), file + file);
}

TEST(CopyRest, WithoutOutputLeavesTheInputWhereItStands) {
    InputStream input("a = 1\nb = 2\n");
    LineOutput none;
    // With no stream, copyRest reads nothing and the input stays where it was.
    EXPECT_EQ(copyRest(input.get(), none), PROFILE_OK);
    EXPECT_EQ(input.rest(), "a = 1\nb = 2\n");
}

// detectLineEnd returns "\r\n" only when the first line ends in CR LF, and "\n" otherwise,
// including for an empty file, a lone CR or no newline. It also seeks the input back to the start.
TEST(DetectLineEnd, FollowsTheFirstLineAndRewinds) {
    const struct {
        std::string file;
        std::string lineEnd;
    } cases[] = {
        {"[S]\r\na = 1\n", "\r\n"}, {"[S]\na = 1\r\n", "\n"}, {"", "\n"},
        {"only\r", "\n"},           {"\r\n", "\r\n"},         {"no newline", "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        InputStream input(c.file);
        EXPECT_EQ(detectLineEnd(input.get()), c.lineEnd);
        EXPECT_EQ(input.rest(), c.file);
        // lineEndOf gives the same answer from the first line alone. When there is no '\n', find
        // returns npos, npos + 1 wraps to 0, and the substring is empty.
        EXPECT_EQ(lineEndOf(c.file.substr(0, c.file.find('\n') + 1)), c.lineEnd);
    }
}

}  // namespace
}  // namespace qm
