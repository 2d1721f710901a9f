/*
 * Keeps the picture a tui::CellCanvas painter draws, as two parallel vectors of glyphs and styles
 * stored row by row, plus the cursor position. Tests read it back as UTF-8 lines and check single
 * cells' styles. Cells start as '#' until clear() blanks them, so a painter that skips clearing
 * shows in the picture. A write outside the grid puts '!' at the start of its row instead of
 * vanishing silently.
 */
#include "tests/tui/TextCanvas.h"

#include <cstddef>
#include <cstdint>

namespace qm::testing {

namespace {

// A negative wchar_t becomes U+FFFD. For example, '│' U+2502 is below 0x10000, so it takes three
// bytes: 0xE0|2 = E2, 0x80|0x14 = 94, 0x80|0x02 = 82.
void appendUtf8(std::string& text, wchar_t glyph) {
    const std::uint32_t code = glyph < 0 ? 0xFFFDU : static_cast<std::uint32_t>(glyph);
    if (code < 0x80) {
        text += static_cast<char>(code);
    } else if (code < 0x800) {
        text += static_cast<char>(0xC0 | (code >> 6));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        text += static_cast<char>(0xE0 | (code >> 12));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (code >> 18));
        text += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Corners and any other piece come out as '+'.
wchar_t pieceGlyph(tui::BorderPiece piece) {
    switch (piece) {
        case tui::BorderPiece::Horizontal:
            return L'-';
        case tui::BorderPiece::Vertical:
            return L'|';
        case tui::BorderPiece::ArrowDown:
            return L'v';
        case tui::BorderPiece::ArrowUp:
            return L'^';
        default:
            return L'+';
    }
}

}  // namespace

TextCanvas::TextCanvas(int rows, int columns)
    : rows_(rows),
      columns_(columns),
      glyphs_(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns), L'#'),
      styles_(glyphs_.size()) {}

// Row-major index with no bounds check: row 2, column 5 on 80 columns gives 165.
std::size_t TextCanvas::cell(int row, int column) const {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
           static_cast<std::size_t>(column);
}

void TextCanvas::clear(tui::CellStyle style) {
    for (std::size_t index = 0; index < glyphs_.size(); ++index) {
        glyphs_[index] = L' ';
        styles_[index] = style;
    }
}

void TextCanvas::putGlyph(int row, int column, wchar_t glyph, tui::CellStyle style) {
    // The painter must keep within the grid itself: a stray cell marks the whole row.
    if (row < 0 || row >= rows_ || column < 0 || column >= columns_) {
        // Only the glyph at column 0 changes; its style is left as it was. A row outside the grid
        // marks nothing.
        if (row >= 0 && row < rows_) {
            glyphs_[cell(row, 0)] = L'!';
        }
        return;
    }
    glyphs_[cell(row, column)] = glyph;
    styles_[cell(row, column)] = style;
}

void TextCanvas::putBorder(int row, int column, tui::BorderPiece piece, tui::CellStyle style) {
    putGlyph(row, column, pieceGlyph(piece), style);
}

void TextCanvas::placeCursor(int row, int column) {
    cursorRow_ = row;
    cursorColumn_ = column;
}

std::string TextCanvas::line(int row) const {
    std::string text;
    int end = columns_;
    // Only ' ' counts as blank here, so the '#' of never-cleared cells is kept.
    while (end > 0 && glyphs_[cell(row, end - 1)] == L' ') {
        --end;
    }
    for (int column = 0; column < end; ++column) {
        appendUtf8(text, glyphs_[cell(row, column)]);
    }
    return text;
}

std::vector<std::string> TextCanvas::picture() const {
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(rows_));
    for (int row = 0; row < rows_; ++row) {
        lines.push_back(line(row));
    }
    return lines;
}

tui::CellStyle TextCanvas::style(int row, int column) const {
    return styles_[cell(row, column)];
}

}  // namespace qm::testing
