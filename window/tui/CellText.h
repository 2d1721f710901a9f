// Texts of the dialogs as rows of terminal cells.
//
// The window layer keeps texts as 8-bit strings; the terminal shows them in the character set of
// the process's locale. Every character becomes exactly one cell, so a control never takes more
// columns than its template gives it: a byte sequence that is not a valid character, a control
// character, and a character that would take two cells or none are each shown as "?". Nothing
// of a text therefore reaches the terminal as a command (a message from another program cannot
// move the cursor or change the screen).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qm::tui {

// One character of a text: where its bytes are, and what its one cell shows.
struct Glyph {
    std::size_t offset = 0;
    std::size_t length = 0;
    wchar_t shown = L'?';
};

// The characters of `text` as the current LC_CTYPE locale reads them.
std::vector<Glyph> splitGlyphs(std::string_view text);

// One line of a broken text: glyphs [first, first + count) of the text.
struct GlyphLine {
    std::size_t first = 0;
    std::size_t count = 0;
};

// Breaks the glyphs into lines of at most `width` cells, at blanks where a line allows, and within
// a word only where the word alone is longer than a line. The blanks at a break are dropped. An
// empty text gives no lines; a width below 1 is taken as 1.
std::vector<GlyphLine> breakLines(const std::vector<Glyph>& glyphs, int width);

// The bytes of glyphs [first, first + count) of `text`.
std::string glyphBytes(std::string_view text, const std::vector<Glyph>& glyphs, std::size_t first,
                       std::size_t count);

}  // namespace qm::tui
