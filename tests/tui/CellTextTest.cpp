// Texts as terminal cells: one cell per character, "?" for whatever cannot be shown as one, and
// lines broken at blanks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tui/LocaleForTest.h"
#include "window/tui/CellText.h"

namespace qm {
namespace {

using tui::breakLines;
using tui::Glyph;
using tui::GlyphLine;
using tui::splitGlyphs;

// Joins each glyph's shown character so a case compares the whole row of cells as one wide string.
std::wstring shown(const std::vector<Glyph>& glyphs) {
    std::wstring cells;
    for (const Glyph& glyph : glyphs) {
        cells += glyph.shown;
    }
    return cells;
}

TEST(CellTextTest, EachCharacterTakesOneCellAndWhatCannotBeShownIsAQuestionMark) {
    // splitGlyphs depends on the locale, so the test sets C.UTF-8 and stops at once if that locale
    // could not be set.
    const testing::LocaleForTest utf8("C.UTF-8");
    ASSERT_TRUE(utf8.isSet());
    struct Case {
        std::string text;
        std::wstring cells;
        std::vector<std::size_t> lengths;
    };
    // lengths are the bytes each cell covers: "caf\xC3\xA9" gives {1, 1, 1, 2} because the last
    // character is two bytes, and the three-byte character before "5" gives {3, 1}; each invalid
    // byte gets its own "?".
    const Case cases[] = {
        {"abc", L"abc", {1, 1, 1}},
        {"", L"", {}},
        {"caf\xC3\xA9", L"caf\u00E9", {1, 1, 1, 2}},
        {"\xE2\x82\xAC"
         "5",
         L"\u20AC5",
         {3, 1}},
        // Control characters, a NUL, and bytes that are no UTF-8.
        {std::string("a\x1b[2J\tb\0c", 9), L"a?[2J?b?c", {1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"\xFF\xC3", L"??", {1, 1}},
        {"\xC3(", L"?(", {1, 1}},
        // A character two cells wide, and a combining one that takes none.
        {"\xE6\xBC\xA2x", L"?x", {3, 1}},
        {"e\xCC\x81", L"e?", {1, 2}},
    };
    for (const Case& test : cases) {
        const std::vector<Glyph> glyphs = splitGlyphs(test.text);
        EXPECT_EQ(shown(glyphs), test.cells);
        std::vector<std::size_t> lengths;
        std::size_t offset = 0;
        // Each offset must start where the previous glyph ended, beginning at 0, and the lengths
        // must add up to the text's size, so no byte is skipped or counted twice.
        for (const Glyph& glyph : glyphs) {
            EXPECT_EQ(glyph.offset, offset);
            offset += glyph.length;
            lengths.push_back(glyph.length);
        }
        EXPECT_EQ(lengths, test.lengths);
        EXPECT_EQ(offset, test.text.size());
    }
}

TEST(CellTextTest, WithoutAUtf8LocaleBytesAbove127AreNotShown) {
    const testing::LocaleForTest plain("C");
    ASSERT_TRUE(plain.isSet());
    // In the "C" locale the two bytes of the UTF-8 character become two question marks, one per
    // byte.
    EXPECT_EQ(shown(splitGlyphs("caf\xC3\xA9.")), L"caf??.");
}

TEST(CellTextTest, LinesBreakAtBlanksAndCutOnlyWordsLongerThanALine) {
    struct Case {
        const char* text;
        int width;
        std::vector<std::string> lines;
    };
    // "one two three" at width 7: "one two" fills the line exactly and "three" moves to the next;
    // a width of 0 still puts "x" on a line, and leading blanks are kept.
    const Case cases[] = {
        {"", 10, {}},
        {"short", 10, {"short"}},
        {"exactly ten", 11, {"exactly ten"}},
        {"one two three", 7, {"one two", "three"}},
        // A blank right after a full line is a break as well.
        {"abcdefg hij", 7, {"abcdefg", "hij"}},
        {"a  b   c", 2, {"a", "b", "c"}},
        {"unbreakableword next", 5, {"unbre", "akabl", "eword", "next"}},
        {"  leading", 20, {"  leading"}},
        {"x", 0, {"x"}},
    };
    for (const Case& test : cases) {
        const std::string text = test.text;
        const std::vector<Glyph> glyphs = splitGlyphs(text);
        std::vector<std::string> lines;
        // breakLines returns the first glyph and glyph count of each line; glyphBytes turns them
        // back into the original bytes for comparison.
        for (const GlyphLine& line : breakLines(glyphs, test.width)) {
            lines.push_back(tui::glyphBytes(text, glyphs, line.first, line.count));
        }
        EXPECT_EQ(lines, test.lines) << test.text << " / " << test.width;
    }
}

}  // namespace
}  // namespace qm
