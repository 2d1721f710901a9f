// How single lines are classified, and what names, keys and values they yield.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "profile/ProfileText.h"

namespace qm {
namespace {

struct LineCase {
    std::string line;
    LineKind kind;
    std::string name;
    std::string value;
};

std::string kindName(LineKind kind) {
    switch (kind) {
        case LineKind::Comment:
            return "comment";
        case LineKind::SectionHeader:
            return "header";
        case LineKind::Entry:
            return "entry";
        case LineKind::Other:
            return "other";
    }
    return "?";
}

const std::vector<LineCase>& lineCases() {
    static const std::vector<LineCase> cases = {
        // Comments: the first character that is not white space is ";".
        {"; a comment\n", LineKind::Comment, "", ""},
        {"   ; indented comment\n", LineKind::Comment, "", ""},
        {"\t;tab = indented\r\n", LineKind::Comment, "", ""},
        {";", LineKind::Comment, "", ""},
        // A ";" after other text does not make a comment.
        {"key = a;b\n", LineKind::Entry, "key", "a;b"},
        // Headers.
        {"[Main]\n", LineKind::SectionHeader, "Main", ""},
        {"[ main ] ; note\n", LineKind::SectionHeader, "main", ""},
        {"[MAIN]\r\n", LineKind::SectionHeader, "MAIN", ""},
        {"[a,b]\n", LineKind::SectionHeader, "a", ""},
        {"[a=b]\n", LineKind::SectionHeader, "a", ""},
        {"[a;b]\n", LineKind::SectionHeader, "a", ""},
        {"[ name ] more text\n", LineKind::SectionHeader, "name", ""},
        {"[Open\n", LineKind::SectionHeader, "Open", ""},
        {"[Open \r\n", LineKind::SectionHeader, "Open", ""},
        {"[Last]", LineKind::SectionHeader, "Last", ""},
        {"[ Line Condition ]\n", LineKind::SectionHeader, "Line Condition", ""},
        {"[\t x[y \t]\n", LineKind::SectionHeader, "x[y", ""},
        // A "[" with no name is neither a header nor an entry.
        {"[\n", LineKind::Other, "", ""},
        {"[ ]\n", LineKind::Other, "", ""},
        {"[]\r\n", LineKind::Other, "", ""},
        {"[=x]\n", LineKind::Other, "", ""},
        {"[ ;x]\n", LineKind::Other, "", ""},
        {"[,x] = 1\n", LineKind::Other, "", ""},
        // An indented header is an entry.
        {" [ main ]\n", LineKind::Entry, "[", ""},
        {" [Main]\n", LineKind::Entry, "[Main]", ""},
        {" [x = 1\n", LineKind::Entry, "[x", "1"},
        // Entries with "=": the key runs to the first "=", outer white space trimmed.
        {"Hardware Type = 3\n", LineKind::Entry, "Hardware Type", "3"},
        {"  Alarm Delay\t=\t10  \r\n", LineKind::Entry, "Alarm Delay", "10  "},
        {"key=value\r\n", LineKind::Entry, "key", "value"},
        {"key=value", LineKind::Entry, "key", "value"},
        {"key = value\r", LineKind::Entry, "key", "value"},
        {"a = b = c\n", LineKind::Entry, "a", "b = c"},
        {"path = a ; b \n", LineKind::Entry, "path", "a ; b "},
        {"x =   z\n", LineKind::Entry, "x", "z"},
        {"timeout =\n", LineKind::Entry, "timeout", ""},
        {"timeout =   \r\n", LineKind::Entry, "timeout", ""},
        {"percent = 100%s %d%%\n", LineKind::Entry, "percent", "100%s %d%%"},
        {"inner = val\rue\n", LineKind::Entry, "inner", "val\rue"},
        {"8bit\xe9 = \xff\xfe\n", LineKind::Entry, "8bit\xe9", "\xff\xfe"},
        // Entries without "=": the first word is the key.
        {"timeout\n", LineKind::Entry, "timeout", ""},
        {"timeout\r\n", LineKind::Entry, "timeout", ""},
        {"  my key\n", LineKind::Entry, "my", ""},
        {"\vword\there\n", LineKind::Entry, "word", ""},
        // Other lines.
        {"=x\n", LineKind::Other, "", ""},
        {"  = x\n", LineKind::Other, "", ""},
        {" \t= x\r\n", LineKind::Other, "", ""},
        {"\n", LineKind::Other, "", ""},
        {"\r\n", LineKind::Other, "", ""},
        {"   \t \n", LineKind::Other, "", ""},
        {"", LineKind::Other, "", ""},
    };
    return cases;
}

TEST(LineClassification, KindNameAndValueOfEachLine) {
    for (const LineCase& c : lineCases()) {
        SCOPED_TRACE("line: \"" + c.line + "\"");
        const LineParts parts = classifyLine(c.line);
        EXPECT_EQ(kindName(parts.kind), kindName(c.kind));
        EXPECT_EQ(parts.name, c.name);
        EXPECT_EQ(parts.value, c.value);
    }
}

TEST(LineClassification, SingleRuleRoutinesAgreeWithClassification) {
    for (const LineCase& c : lineCases()) {
        SCOPED_TRACE("line: \"" + c.line + "\"");
        EXPECT_EQ(isCommentLine(c.line), c.kind == LineKind::Comment);

        std::string name = "untouched";
        const bool header = parseSectionHeader(c.line, name);
        EXPECT_EQ(header, c.kind == LineKind::SectionHeader);
        EXPECT_EQ(name, header ? c.name : "untouched");

        if (c.kind == LineKind::Entry) {
            std::string key;
            std::string value = "untouched";
            ASSERT_TRUE(parseEntryLine(c.line, key, value));
            EXPECT_EQ(key, c.name);
            EXPECT_EQ(value, c.value);
        }
    }
}

TEST(LineClassification, EntryParserAloneReadsHeadersAsWords) {
    // parseEntryLine applies the entry rule only; a header line yields its first word.
    std::string key;
    std::string value;
    ASSERT_TRUE(parseEntryLine("[Main]\n", key, value));
    EXPECT_EQ(key, "[Main]");
    EXPECT_EQ(value, "");

    key = "k";
    value = "v";
    EXPECT_FALSE(parseEntryLine(" = v\n", key, value));
    EXPECT_FALSE(parseEntryLine(" \t\r\n", key, value));
    EXPECT_EQ(key, "k");
    EXPECT_EQ(value, "v");
}

TEST(LineClassification, LongLinesAreClassifiedWhole) {
    // The parts are views into the line, so each line is kept for as long as they are used.
    const std::string longValue(300, 'v');
    const std::string entryLine = "LongKey = " + longValue + "\n";
    LineParts parts = classifyLine(entryLine);
    EXPECT_EQ(kindName(parts.kind), "entry");
    EXPECT_EQ(parts.name, "LongKey");
    EXPECT_EQ(parts.value, longValue);

    // The tail of this comment would look like an entry if the line were read in pieces.
    const std::string commentLine = "; " + std::string(260, 'c') + " key = x\n";
    parts = classifyLine(commentLine);
    EXPECT_EQ(kindName(parts.kind), "comment");

    const std::string longName(400, 'n');
    const std::string headerLine = "[ " + longName + " ]\n";
    parts = classifyLine(headerLine);
    EXPECT_EQ(kindName(parts.kind), "header");
    EXPECT_EQ(parts.name, longName);
}

TEST(LineClassification, LineContentDropsOnlyTheLineEnd) {
    const struct {
        std::string_view line;
        std::string_view content;
    } cases[] = {
        {"abc\n", "abc"},   {"abc\r\n", "abc"},   {"abc\r", "abc"}, {"abc", "abc"},
        {"a\rb\n", "a\rb"}, {"abc \r\n", "abc "}, {"\r\r\n", "\r"}, {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lineContent(c.line), c.content) << "line: " << c.line;
    }
}

}  // namespace
}  // namespace qm
