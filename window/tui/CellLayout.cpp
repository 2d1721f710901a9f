#include "window/tui/CellLayout.h"

namespace qm::tui {

namespace {

constexpr int UNITS_PER_COLUMN = 4;
constexpr int UNITS_PER_ROW = 8;

// Division that rounds toward minus infinity: a template may place a frame below the screen's
// edge (a negative y), and cells below zero must keep their size.
int floorDivide(int value, int divisor) {
    const int quotient = value / divisor;
    return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

// The row, counted from the frame's bottom, that holds the unit height `units`.
int rowHolding(int units) {
    return floorDivide(units, UNITS_PER_ROW);
}

// The row of a text line whose middle lies at `doubledMiddle` / 2 units.
int rowOfMiddle(int doubledMiddle) {
    return floorDivide(doubledMiddle, 2 * UNITS_PER_ROW);
}

}  // namespace

CellBox controlCells(const ControlTemplate& control, int frameRows) {
    const UnitRect& rect = control.rect;
    CellBox box;
    box.left = floorDivide(rect.x, UNITS_PER_COLUMN);
    box.width = floorDivide(rect.x + rect.width, UNITS_PER_COLUMN) - box.left;
    if (box.width < 1 && rect.width > 0) {
        box.width = 1;
    }
    int lowestRow = 0;
    switch (control.controlClass) {
        case ControlClass::StaticText: {
            // The lines are centred on the middle of the rectangle, as one line of 8 units is.
            box.height = rect.height / UNITS_PER_ROW > 1 ? rect.height / UNITS_PER_ROW : 1;
            lowestRow =
                rowOfMiddle(2 * rect.y + rect.height - UNITS_PER_ROW * box.height + UNITS_PER_ROW);
            break;
        }
        case ControlClass::GroupBox: {
            lowestRow = rowHolding(rect.y);
            const int highestRow = rowHolding(rect.y + rect.height - 1);
            box.height = highestRow - lowestRow + 1;
            break;
        }
        case ControlClass::ComboBox:
            // The entry part is one line high at the top of the rectangle.
            lowestRow = rowOfMiddle(2 * (rect.y + rect.height) - UNITS_PER_ROW);
            box.height = 1;
            break;
        case ControlClass::EntryField:
        case ControlClass::RadioButton:
        case ControlClass::CheckBox:
        case ControlClass::PushButton:
            lowestRow = rowOfMiddle(2 * rect.y + rect.height);
            box.height = 1;
            break;
    }
    box.top = frameRows - 1 - (lowestRow + box.height - 1);
    return box;
}

int dropDownRows(const ControlTemplate& control) {
    if (control.controlClass != ControlClass::ComboBox) {
        return 0;
    }
    const int entryRow = rowOfMiddle(2 * (control.rect.y + control.rect.height) - UNITS_PER_ROW);
    const int rows = entryRow - rowHolding(control.rect.y);
    return rows > 0 ? rows : 0;
}

}  // namespace qm::tui
