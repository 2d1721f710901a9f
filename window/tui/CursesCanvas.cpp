/*
 * Paints the cell canvas onto the curses standard screen. The constructor decides once whether
 * tones become colour pairs; every later write asks pairOf, which falls back to pair 0 when
 * colours are off. putGlyph and putBorder draw only into curses' buffer, and placeCursor only
 * records a position. The terminal changes only when show runs, so a painter calls it after the
 * last cell of a frame.
 */
#include "window/tui/CursesCanvas.h"

#include <curses.h>

#include <cstdlib>

namespace qm::tui {

namespace {

// Colour pair numbers; 0 is the terminal's own colours.
constexpr short DIALOG_PAIR = 1;
constexpr short BACKDROP_PAIR = 2;
constexpr short FIELD_PAIR = 3;

// Each bit maps on its own, so combinations carry over: BOLD | REVERSE (3) gives A_BOLD |
// A_REVERSE.
attr_t cursesAttributes(std::uint8_t attributes) {
    attr_t result = A_NORMAL;
    if ((attributes & CellAttribute::BOLD) != 0) {
        result |= A_BOLD;
    }
    if ((attributes & CellAttribute::REVERSE) != 0) {
        result |= A_REVERSE;
    }
    if ((attributes & CellAttribute::UNDERLINE) != 0) {
        result |= A_UNDERLINE;
    }
    if ((attributes & CellAttribute::DIM) != 0) {
        result |= A_DIM;
    }
    return result;
}

const cchar_t* borderCharacter(BorderPiece piece) {
    switch (piece) {
        case BorderPiece::Horizontal:
            return WACS_HLINE;
        case BorderPiece::Vertical:
            return WACS_VLINE;
        case BorderPiece::TopLeft:
            return WACS_ULCORNER;
        case BorderPiece::TopRight:
            return WACS_URCORNER;
        case BorderPiece::BottomLeft:
            return WACS_LLCORNER;
        case BorderPiece::BottomRight:
            return WACS_LRCORNER;
        case BorderPiece::ArrowDown:
            return WACS_DARROW;
        case BorderPiece::ArrowUp:
            return WACS_UARROW;
    }
    // Reached only by a value outside the enumeration; it still gets a visible line character.
    return WACS_HLINE;
}

}  // namespace

CursesCanvas::CursesCanvas() {
    const char* noColour = std::getenv("NO_COLOR");
    // Colours need a colour terminal, NO_COLOR unset or empty, and a successful start_color;
    // otherwise colours_ stays false.
    if (has_colors() && (noColour == nullptr || noColour[0] == '\0') && start_color() == OK) {
        // The && chain stops at the first failed pair, and colours_ is true only if all three
        // pairs were set, so tones are never half coloured.
        colours_ = init_pair(DIALOG_PAIR, COLOR_BLACK, COLOR_WHITE) == OK &&
                   init_pair(BACKDROP_PAIR, COLOR_WHITE, COLOR_BLUE) == OK &&
                   init_pair(FIELD_PAIR, COLOR_BLACK, COLOR_CYAN) == OK;
    }
}

int CursesCanvas::rows() const {
    return getmaxy(stdscr);
}

int CursesCanvas::columns() const {
    return getmaxx(stdscr);
}

short CursesCanvas::pairOf(Tone tone) const {
    if (!colours_) {
        return 0;
    }
    switch (tone) {
        case Tone::Backdrop:
            return BACKDROP_PAIR;
        case Tone::Dialog:
            return DIALOG_PAIR;
        case Tone::Field:
            return FIELD_PAIR;
    }
    return 0;
}

// The background character is set before werase so that erasing fills every cell with a blank in
// this style, not just the default one.
void CursesCanvas::clear(CellStyle style) {
    cchar_t blank;
    const wchar_t text[] = {L' ', L'\0'};
    setcchar(&blank, text, cursesAttributes(style.attributes), pairOf(style.tone), nullptr);
    wbkgrndset(stdscr, &blank);
    werase(stdscr);
}

void CursesCanvas::putGlyph(int row, int column, wchar_t glyph, CellStyle style) {
    if (row < 0 || column < 0 || row >= rows() || column >= columns()) {
        return;
    }
    cchar_t cell;
    const wchar_t text[] = {glyph, L'\0'};
    setcchar(&cell, text, cursesAttributes(style.attributes), pairOf(style.tone), nullptr);
    // Writing the screen's last cell reports an error (the cursor cannot move on) but draws it.
    (void)mvwadd_wch(stdscr, row, column, &cell);
}

void CursesCanvas::putBorder(int row, int column, BorderPiece piece, CellStyle style) {
    if (row < 0 || column < 0 || row >= rows() || column >= columns()) {
        return;
    }
    // The line characters carry no rendition of their own: the window's applies.
    wattr_set(stdscr, cursesAttributes(style.attributes), pairOf(style.tone), nullptr);
    (void)mvwadd_wch(stdscr, row, column, borderCharacter(piece));
    wattr_set(stdscr, A_NORMAL, 0, nullptr);
}

void CursesCanvas::placeCursor(int row, int column) {
    cursorRow_ = row;
    cursorColumn_ = column;
}

// Either coordinate being negative hides the cursor; otherwise it is made visible and moved before
// wrefresh copies the buffer to the terminal.
void CursesCanvas::show() {
    if (cursorRow_ >= 0 && cursorColumn_ >= 0) {
        curs_set(1);
        wmove(stdscr, cursorRow_, cursorColumn_);
    } else {
        curs_set(0);
    }
    wrefresh(stdscr);
}

}  // namespace qm::tui
