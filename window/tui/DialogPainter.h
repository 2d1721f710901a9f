// Paints one dialog of the window layer on a grid of text cells.
//
// The whole screen is painted from the model and the view's state each time: the backdrop, the
// frame with its title where the model places it (kept on the screen when the screen is smaller
// than the place asks for), the group boxes, the other visible controls in template order, an
// open drop-down list, and a message box above everything. A screen smaller than the frame shows
// a message that says so instead of a clipped dialog.
//
// How controls look, on any terminal:
//   entry field      underlined cells; the focused one bold, its selected text reversed
//   drop-down list   underlined cells ending in a down arrow; reversed while it has the focus
//   radio button     "( ) label", "(*) label"      check box   "[ ] label", "[x] label"
//   push button      "[  Cancel  ]", the default one "[>   OK   <]" in bold; reversed with the
//   focus group box        a frame with its title in the top line disabled         dim, never
//   underlined         hidden      not drawn
// The terminal's cursor rests on the focused control (in a field, where the next character goes).
#pragma once

#include "window/Frontend.h"
#include "window/tui/CellCanvas.h"
#include "window/tui/ViewState.h"

namespace qm::tui {

void paintDialog(const DialogSession& session, const ViewState& view, CellCanvas& canvas);

// The rows an open list shows at most: what its template gives it, never less than one.
int listRowsShown(const DialogSession& session, std::size_t control);

}  // namespace qm::tui
