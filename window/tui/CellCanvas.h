// A grid of text cells that a dialog is painted on: the terminal's screen, or a test's picture.
//
// Every distinction the painter makes is carried by attributes that monochrome terminals show
// (reverse, bold, underline, dim); the tone of a cell is an extra that a canvas may render as
// colour where the terminal has it, and may ignore.
#pragma once

#include <cstdint>

namespace qm::tui {

namespace CellAttribute {
inline constexpr std::uint8_t NONE = 0;
inline constexpr std::uint8_t BOLD = 1U << 0;
inline constexpr std::uint8_t REVERSE = 1U << 1;
inline constexpr std::uint8_t UNDERLINE = 1U << 2;
inline constexpr std::uint8_t DIM = 1U << 3;
}  // namespace CellAttribute

// What a cell belongs to, for canvases that colour it.
enum class Tone : std::uint8_t {
    // The screen around the dialog.
    Backdrop,
    // The dialog's frame and everything drawn on it.
    Dialog,
    // The text part of entry fields and combination boxes.
    Field,
};

struct CellStyle {
    std::uint8_t attributes = CellAttribute::NONE;
    Tone tone = Tone::Dialog;

    bool operator==(const CellStyle&) const = default;
};

// Line drawing and markers, which a terminal draws from its own character set.
enum class BorderPiece : std::uint8_t {
    Horizontal,
    Vertical,
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight,
    // The marker of a drop-down list, and of list items beyond the shown ones.
    ArrowDown,
    ArrowUp,
};

class CellCanvas {
  public:
    virtual ~CellCanvas() = default;

    virtual int rows() const = 0;
    virtual int columns() const = 0;
    // Blanks every cell with the style.
    virtual void clear(CellStyle style) = 0;
    // Cells outside the grid are ignored; `glyph` takes one cell.
    virtual void putGlyph(int row, int column, wchar_t glyph, CellStyle style) = 0;
    virtual void putBorder(int row, int column, BorderPiece piece, CellStyle style) = 0;
    // Where the terminal's cursor rests after painting; a negative row hides it.
    virtual void placeCursor(int row, int column) = 0;
};

}  // namespace qm::tui
