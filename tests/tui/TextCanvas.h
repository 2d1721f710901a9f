// A cell canvas that keeps a picture in memory: what each cell shows, with which style, and
// where the cursor rests. Lines come out as text, line drawing as ASCII: "-" "|" "+", and the
// list arrows "v" and "^".
#pragma once

#include <string>
#include <vector>

#include "window/tui/CellCanvas.h"

namespace qm::testing {

class TextCanvas final : public tui::CellCanvas {
  public:
    TextCanvas(int rows, int columns);

    int rows() const override { return rows_; }
    int columns() const override { return columns_; }
    void clear(tui::CellStyle style) override;
    void putGlyph(int row, int column, wchar_t glyph, tui::CellStyle style) override;
    void putBorder(int row, int column, tui::BorderPiece piece, tui::CellStyle style) override;
    void placeCursor(int row, int column) override;

    // The row's cells as UTF-8, trailing blanks removed.
    std::string line(int row) const;
    // Every row, as line() gives it.
    std::vector<std::string> picture() const;
    tui::CellStyle style(int row, int column) const;
    int cursorRow() const { return cursorRow_; }
    int cursorColumn() const { return cursorColumn_; }

  private:
    std::size_t cell(int row, int column) const;

    int rows_;
    int columns_;
    std::vector<wchar_t> glyphs_;
    std::vector<tui::CellStyle> styles_;
    int cursorRow_ = -1;
    int cursorColumn_ = -1;
};

}  // namespace qm::testing
