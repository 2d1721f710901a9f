// Dialog units to text cells: a column per 4 units, a row per 8, and labels on the row of the
// field they stand beside.
#include <gtest/gtest.h>

#include "window/tui/CellLayout.h"

namespace qm {
namespace {

using tui::CellBox;
using tui::controlCells;

TEST(CellLayoutTest, ControlsLandOnTheRowOfTheirTextLine) {
    struct Case {
        const char* what;
        ControlTemplate control;
        CellBox cells;
    };
    // In a frame 177 units (22 rows) high, so the top row is row 21 counted from the bottom.
    const Case cases[] = {
        {"label", {1, ControlClass::StaticText, "", {10, 162, 92, 8}}, {1, 2, 1, 23}},
        {"field one unit lower",
         {2, ControlClass::EntryField, "", {108, 161, 160, 8}},
         {1, 27, 1, 40}},
        {"list whose entry part is at the top",
         {3, ControlClass::ComboBox, "", {106, 108, 164, 50}},
         {2, 26, 1, 41}},
        {"label beside the list",
         {4, ControlClass::StaticText, "", {10, 150, 92, 8}},
         {2, 2, 1, 23}},
        {"long list", {5, ControlClass::ComboBox, "", {106, 46, 164, 100}}, {4, 26, 1, 41}},
        {"its label", {6, ControlClass::StaticText, "", {10, 138, 92, 8}}, {4, 2, 1, 23}},
        {"field in the list's place",
         {7, ControlClass::EntryField, "", {108, 136, 160, 8}},
         {4, 27, 1, 40}},
        {"radio button 10 units high",
         {8, ControlClass::RadioButton, "", {22, 70, 76, 10}},
         {12, 5, 1, 19}},
        {"field beside it", {9, ControlClass::EntryField, "", {108, 72, 44, 8}}, {12, 27, 1, 11}},
        {"group box", {10, ControlClass::GroupBox, "", {10, 64, 188, 38}}, {9, 2, 5, 47}},
        {"push button 14 units high",
         {11, ControlClass::PushButton, "", {66, 10, 61, 14}},
         {19, 16, 1, 15}},
        {"text of several lines",
         {12, ControlClass::StaticText, "", {5, 52, 365, 61}},
         {8, 1, 7, 91}},
        {"check box", {13, ControlClass::CheckBox, "", {22, 35, 160, 10}}, {16, 5, 1, 40}},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(controlCells(test.control, 22), test.cells) << test.what;
    }
}

TEST(CellLayoutTest, TouchingControlsStillTouchAndNoneVanishes) {
    const ControlTemplate left{1, ControlClass::StaticText, "", {6, 0, 10, 8}};
    const ControlTemplate right{2, ControlClass::StaticText, "", {16, 0, 10, 8}};
    const CellBox leftCells = controlCells(left, 4);
    const CellBox rightCells = controlCells(right, 4);
    EXPECT_EQ(leftCells.right() + 1, rightCells.left);
    // Two units wide: less than a column, still one.
    const ControlTemplate narrow{3, ControlClass::PushButton, "", {4, 0, 2, 8}};
    EXPECT_EQ(controlCells(narrow, 4).width, 1);
    // Below the frame's bottom edge: rows past the frame, not folded back into it.
    const ControlTemplate below{4, ControlClass::EntryField, "", {0, -16, 8, 8}};
    EXPECT_EQ(controlCells(below, 4).top, 5);
}

TEST(CellLayoutTest, ListsGetTheRowsBelowTheirEntryPart) {
    const ControlTemplate shortList{1, ControlClass::ComboBox, "", {106, 108, 164, 50}};
    const ControlTemplate longList{2, ControlClass::ComboBox, "", {106, 46, 164, 100}};
    const ControlTemplate field{3, ControlClass::EntryField, "", {108, 136, 160, 8}};
    EXPECT_EQ(tui::dropDownRows(shortList), 6);
    EXPECT_EQ(tui::dropDownRows(longList), 12);
    EXPECT_EQ(tui::dropDownRows(field), 0);
}

}  // namespace
}  // namespace qm
