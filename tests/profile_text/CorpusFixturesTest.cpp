// Real INI-style files from elsewhere: the routines must copy them without loss and read them
// without stumbling, whatever dialect they are written in.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "MemoryStreams.h"
#include "profile/ProfileText.h"

namespace qm {
namespace {

using test::InputStream;
using test::OutputStream;

// Fixture names, resolved under tests/profile_text/fixtures in the source tree.
const char* const kFixtures[] = {
    "bom.ini",
    "cfgparser.3",
    "doc__libinih-dev__examples__test.ini",
    "gcloud__gsutil__pyparsing__examples__Setup.ini",
    "gcloud__gsutil__pyparsing__tests__karthik.ini",
    "llvm-14__test-data__metrics.ini",
    "long_line.ini",
    "no_value.ini",
};

std::string readFixture(const std::string& name) {
    const std::string path = std::string(QM_SOURCE_DIR) + "/tests/profile_text/fixtures/" + name;
    // Binary mode keeps CR bytes and the byte-order mark exactly as they are stored.
    std::ifstream file(path, std::ios::binary);
    EXPECT_TRUE(file.good()) << path;
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// One result of readNextEntry. For PROFILE_NEXT_SECTION, name holds the section and value stays
// empty.
struct Step {
    ProfileStatus status;
    std::string name;  // key or section name
    std::string value;
};

// Calls readNextEntry until it returns something other than an entry or a header, and expects that
// end status to be PROFILE_NO_KEY. The limit stops an endless run and reports it as a failure.
std::vector<Step> readAll(std::FILE* input, std::size_t limit) {
    std::vector<Step> steps;
    std::string key;
    std::string value;
    std::string section;
    for (std::size_t i = 0; i < limit; ++i) {
        const ProfileStatus status = readNextEntry(input, key, value, section);
        if (status == PROFILE_OK) {
            steps.push_back({status, key, value});
        } else if (status == PROFILE_NEXT_SECTION) {
            steps.push_back({status, section, ""});
        } else {
            EXPECT_EQ(status, PROFILE_NO_KEY);
            steps.push_back({status, "", ""});
            return steps;
        }
    }
    ADD_FAILURE() << "no end after " << limit << " results";
    return steps;
}

TEST(CorpusFixtures, CopyingReproducesEachFileByteForByte) {
    for (const char* name : kFixtures) {
        SCOPED_TRACE(name);
        const std::string bytes = readFixture(name);
        ASSERT_FALSE(bytes.empty());

        InputStream input(bytes);
        OutputStream rest;
        LineOutput restOut{rest.get()};
        // copyRest must give back every byte, and midLine is true exactly when the last byte is
        // not a newline.
        EXPECT_EQ(copyRest(input.get(), restOut), PROFILE_OK);
        EXPECT_EQ(rest.text(), bytes);
        EXPECT_EQ(restOut.midLine, bytes.back() != '\n');

        // Reading line by line for a section that is not there copies every line.
        OutputStream lines;
        LineOutput linesOut{lines.get()};
        // The same stream was read to its end by copyRest, so this expectation needs findSection
        // to search from the start of the file.
        EXPECT_EQ(findSection(input.get(), linesOut, "no such section"), PROFILE_NO_SECTION);
        EXPECT_EQ(lines.text(), bytes);
        EXPECT_EQ(linesOut.midLine, bytes.back() != '\n');
    }
}

TEST(CorpusFixtures, EverySectionAndKeyReadIsFoundAgain) {
    for (const char* name : kFixtures) {
        SCOPED_TRACE(name);
        const std::string bytes = readFixture(name);
        InputStream input(bytes);
        // A file has fewer entries and headers than bytes.
        const std::vector<Step> steps = readAll(input.get(), bytes.size() + 1);
        ASSERT_FALSE(steps.empty());
        EXPECT_EQ(steps.back().status, PROFILE_NO_KEY);

        std::map<std::string, int> timesSeen;
        std::string section;
        for (const Step& step : steps) {
            // No name or value may keep a CR or LF, whatever line ends the fixture uses.
            EXPECT_EQ(step.name.find_first_of("\r\n"), std::string::npos) << step.name;
            EXPECT_EQ(step.value.find_first_of("\r\n"), std::string::npos) << step.value;
            if (step.status == PROFILE_NEXT_SECTION) {
                section = step.name;
                ++timesSeen[section];
                EXPECT_EQ(findSection(input.get(), section), PROFILE_OK) << section;
            } else if (step.status == PROFILE_OK && !section.empty() && timesSeen[section] == 1) {
                // Only the first section of a name is ever searched.
                ASSERT_EQ(findSection(input.get(), section), PROFILE_OK);
                std::string value;
                std::string next;
                EXPECT_EQ(findKey(input.get(), step.name, value, next), PROFILE_OK) << step.name;
            }
        }
    }
}

// Runs readAll with a limit of 100 and compares each step's status, name and value in order.
void expectSteps(const char* fixture, const std::vector<Step>& expected) {
    SCOPED_TRACE(fixture);
    InputStream input(readFixture(fixture));
    const std::vector<Step> actual = readAll(input.get(), 100);
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        EXPECT_EQ(actual[i].status, expected[i].status);
        EXPECT_EQ(actual[i].name, expected[i].name);
        EXPECT_EQ(actual[i].value, expected[i].value);
    }
}

TEST(CorpusFixtures, CrlfFileReadsWithoutCarriageReturns) {
    // A line without '=' becomes a key with an empty value, as with "section0" under section_list.
    expectSteps("no_value.ini", {
                                    {PROFILE_NEXT_SECTION, "section_list", ""},
                                    {PROFILE_OK, "section0", ""},
                                    {PROFILE_OK, "section1", ""},
                                    {PROFILE_NEXT_SECTION, "section0", ""},
                                    {PROFILE_OK, "key0", "val0"},
                                    {PROFILE_NEXT_SECTION, "section1", ""},
                                    {PROFILE_OK, "key1", "val1"},
                                    {PROFILE_NO_KEY, "", ""},
                                });
}

TEST(CorpusFixtures, LastLineWithoutNewlineIsAnEntry) {
    expectSteps("llvm-14__test-data__metrics.ini",
                {
                    {PROFILE_NEXT_SECTION, "global", ""},
                    {PROFILE_OK, "result_code", "PASS"},
                    {PROFILE_OK, "result_output", "Test passed."},
                    {PROFILE_NEXT_SECTION, "results", ""},
                    {PROFILE_OK, "value0", "1"},
                    {PROFILE_OK, "value1", "2.3456"},
                    {PROFILE_NO_KEY, "", ""},
                });
}

TEST(CorpusFixtures, SemicolonsAfterValuesBelongToThem) {
    // A semicolon does not start a comment: the value keeps it and the padding before it, while
    // blanks around '=' are removed.
    expectSteps("doc__libinih-dev__examples__test.ini",
                {
                    {PROFILE_NEXT_SECTION, "protocol", ""},
                    {PROFILE_OK, "version", "6              ; IPv6"},
                    {PROFILE_NEXT_SECTION, "user", ""},
                    {PROFILE_OK, "name", "Bob Smith       ; Spaces around '=' are stripped"},
                    {PROFILE_OK, "email", "bob@smith.com  ; And comments (like this) ignored"},
                    {PROFILE_OK, "active", "true          ; Test a boolean"},
                    {PROFILE_OK, "pi", "3.14159           ; Test a floating point number"},
                    {PROFILE_NO_KEY, "", ""},
                });
}

TEST(CorpusFixtures, ByteOrderMarkHidesTheFirstHeader) {
    // The byte-order-mark bytes in front of "[bom_section]" keep the line from being read as a
    // header, so it comes back as a key with an empty value. Non-ASCII bytes in later keys and
    // values pass through unchanged.
    expectSteps("bom.ini", {
                               {PROFILE_OK, "\xEF\xBB\xBF[bom_section]", ""},
                               {PROFILE_OK, "bom_name", "bom_value"},
                               {PROFILE_OK, "key\xE2\x80\x9C", "value\xE2\x80\x9C"},
                               {PROFILE_NO_KEY, "", ""},
                           });
}

TEST(CorpusFixtures, HashLinesAreWordsAndHeadersStopAtEquals) {
    // A line starting with '#' is not a comment. A lone "#" is a key with an empty value, and "#
    // INI_MAX_LINE" takes a value. Repeated "width" headers are reported each time, and a second
    // '=' on a line stays inside the value.
    expectSteps("long_line.ini", {
                                     {PROFILE_OK, "#", ""},
                                     {PROFILE_OK, "#", ""},
                                     {PROFILE_OK, "#", ""},
                                     {PROFILE_OK, "# INI_MAX_LINE", "20"},
                                     {PROFILE_NEXT_SECTION, "width", ""},
                                     {PROFILE_OK, "_123456789", "1234567"},
                                     {PROFILE_NEXT_SECTION, "width", ""},
                                     {PROFILE_OK, "_123456789", "12345678"},
                                     {PROFILE_NEXT_SECTION, "width", ""},
                                     {PROFILE_OK, "_123456789", "123456789"},
                                     {PROFILE_NEXT_SECTION, "2 assigns", ""},
                                     {PROFILE_OK, "_123456789", "12345678name=value"},
                                     {PROFILE_NEXT_SECTION, "no trailing \\n", ""},
                                     {PROFILE_OK, "#", ""},
                                     {PROFILE_OK, "#", ""},
                                     {PROFILE_OK, "#", ""},
                                     {PROFILE_OK, "#", ""},
                                     {PROFILE_OK, "_123456782", "12345678"},
                                     {PROFILE_NO_KEY, "", ""},
                                 });
}

}  // namespace
}  // namespace qm
