// The cell canvas on a curses screen: attributes as the terminal's own, tones as colour pairs
// where the terminal has colours (and the user has not asked for none with NO_COLOR).
#pragma once

#include "window/tui/CellCanvas.h"

namespace qm::tui {

class CursesCanvas final : public CellCanvas {
  public:
    // Call once the curses screen is current; sets up the colours it uses.
    CursesCanvas();

    int rows() const override;
    int columns() const override;
    void clear(CellStyle style) override;
    void putGlyph(int row, int column, wchar_t glyph, CellStyle style) override;
    void putBorder(int row, int column, BorderPiece piece, CellStyle style) override;
    void placeCursor(int row, int column) override;

    // Moves the cursor where placeCursor put it and updates the terminal.
    void show();

  private:
    short pairOf(Tone tone) const;

    bool colours_ = false;
    int cursorRow_ = -1;
    int cursorColumn_ = -1;
};

}  // namespace qm::tui
