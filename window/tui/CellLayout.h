// Where the controls of a template sit in a grid of text cells.
//
// A column is 4 dialog units wide and a row 8 units high (a character cell), and templates count
// y upward from the bottom, so each control is placed by the row that holds the middle of its
// text line: a label and the field beside it then share a row even when the template places them
// a few units apart, as templates for proportional fonts do. Columns are converted edge by edge,
// so controls that touch in the template touch in the grid. Rows here count downward from the
// frame's top row, as a terminal does.
#pragma once

#include "window/DialogTemplate.h"

namespace qm::tui {

struct CellBox {
    int top = 0;
    int left = 0;
    int height = 0;
    int width = 0;

    int bottom() const { return top + height - 1; }
    int right() const { return left + width - 1; }
    bool operator==(const CellBox&) const = default;
};

// The cells of a control within a frame `frameRows` high. Single-line controls (entry fields,
// buttons, check boxes, radio buttons) take one row; a static text takes one row per 8 units of
// its height; a group box the rows of its frame; a combination box the row of its entry part,
// which sits at the top of its rectangle.
CellBox controlCells(const ControlTemplate& control, int frameRows);

// How many rows of a combination box's rectangle lie below its entry part: the room its template
// gives the dropped-down list.
int dropDownRows(const ControlTemplate& control);

}  // namespace qm::tui
