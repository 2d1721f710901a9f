// The painting of dialogs on a grid of cells, checked cell by cell on an in-memory canvas: the
// layout of every control class, the frame and its place, focus and attributes, an open list, a
// message box, and a screen too small for the dialog.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/tui/FormDialog.h"
#include "tests/tui/TextCanvas.h"
#include "window/DialogModel.h"
#include "window/tui/DialogKeyboard.h"
#include "window/tui/DialogPainter.h"

namespace qm {
namespace {

using testing::FormProcedure;
using testing::TextCanvas;
using tui::CellAttribute::BOLD;
using tui::CellAttribute::DIM;
using tui::CellAttribute::REVERSE;
using tui::CellAttribute::UNDERLINE;
using Picture = std::vector<std::string>;

// A procedure made of whatever a test needs in initialisation.
class InitialisingProcedure final : public DialogProcedure {
  public:
    // Keeps a function that is run when the dialog is initialised; the tests below use it to set a
    // control's text.
    explicit InitialisingProcedure(std::function<void(Dialog&)> initialise)
        : initialise_(std::move(initialise)) {}
    void initialise(Dialog& dialog) override { initialise_(dialog); }

  private:
    std::function<void(Dialog&)> initialise_;
};

// One dialog open on a canvas of the given size, painted on demand.
class PaintedDialog {
  public:
    // ScreenMetrics takes columns then rows while the canvas takes rows then columns; keyboard_ is
    // built from model_, declared before it, and the model is initialised here, so the procedure's
    // initialisation has run before the first paint.
    PaintedDialog(const DialogTemplate& dialog, DialogProcedure& procedure, int columns, int rows)
        : model_(dialog, ScreenMetrics{columns, rows, 1, 1}, procedure),
          keyboard_(model_),
          canvas_(rows, columns) {
        model_.initialise();
    }

    DialogModel& model() { return model_; }
    // Sends one key through the keyboard, which may change the model and the view state the
    // painter reads.
    void press(tui::KeyKind kind, std::string text = {}) {
        keyboard_.press(tui::Key{kind, std::move(text)});
    }
    // Each call repaints into the same canvas and returns it, so a reference kept from an earlier
    // paint() shows the latest painting.
    TextCanvas& paint() {
        tui::paintDialog(model_, keyboard_.state(), canvas_);
        return canvas_;
    }
    // The message is up only for this one painting; closing it afterwards lets later keys act on
    // the dialog again.
    TextCanvas& paintWithMessage(const std::string& title, const std::string& text) {
        keyboard_.showMessage(title, text);
        paint();
        keyboard_.closeMessage();
        return canvas_;
    }

  private:
    DialogModel model_;
    tui::DialogKeyboard keyboard_;
    TextCanvas canvas_;
};

// A 64 x 20 screen with the 60 x 16 frame at row 2, column 2; rows come without their trailing
// blanks, so an empty row is an empty string.
const Picture FORM_PICTURE = {
    "",
    "",
    "  +--------------------- Terminal form ----------------------+",
    "  |                                                          |",
    "  |       Name                                               |",
    "  |                                                          |",
    "  |       Kind Beta               v                          |",
    "  |+ Choices -------------------------------------------+    |",
    "  ||(*) First       ( ) Second       [ ] Remember       |    |",
    "  ||                                                    |    |",
    "  |+----------------------------------------------------+    |",
    "  |                                                          |",
    "  | locked                             units                 |",
    "  |                                                          |",
    "  |                                                          |",
    "  |                                                          |",
    "  |         [>   OK   <]   [  Cancel  ]   [  Check   ]       |",
    "  +----------------------------------------------------------+",
    "",
    "",
};

TEST(DialogPainterTest, DrawsEveryControlWhereItsDialogUnitsPutIt) {
    FormProcedure procedure;
    // A 64 x 20 screen, larger than the dialog's frame, so the frame fits with room around it.
    PaintedDialog dialog(testing::FORM_DIALOGS[0], procedure, 64, 20);
    const TextCanvas& canvas = dialog.paint();
    EXPECT_EQ(canvas.picture(), FORM_PICTURE);
    // The focus starts in the name field, the first tab stop: the cursor waits at its start.
    EXPECT_EQ(canvas.cursorRow(), 4);
    EXPECT_EQ(canvas.cursorColumn(), 15);
}

TEST(DialogPainterTest, ShowsStatesWithAttributesThatMonochromeTerminalsHave) {
    FormProcedure procedure;
    PaintedDialog dialog(testing::FORM_DIALOGS[0], procedure, 64, 20);
    dialog.model().setText(testing::FORM_NAME, "Bob");
    const TextCanvas& canvas = dialog.paint();
    struct Cell {
        const char* what;
        int row;
        int column;
        std::uint8_t attributes;
    };
    // The name field spans columns 15 to 34: REVERSE only on the three cells of "Bob", BOLD and
    // UNDERLINE to column 34, nothing at 35; the disabled field is DIM and the default button
    // BOLD.
    const Cell cells[] = {
        {"title", 2, 25, BOLD},
        {"frame line", 2, 3, 0},
        {"label", 4, 10, 0},
        // Focused and just reached: the whole text is selected, the field bold.
        {"focused field, its text", 4, 15, BOLD | UNDERLINE | REVERSE},
        {"focused field, past its text", 4, 20, BOLD | UNDERLINE},
        {"last cell of the field", 4, 34, BOLD | UNDERLINE},
        {"cell after the field", 4, 35, 0},
        {"list text", 6, 15, UNDERLINE},
        {"list arrow", 6, 34, 0},
        {"radio button", 8, 4, 0},
        {"disabled field", 12, 4, DIM},
        {"default button", 16, 12, BOLD},
        {"default button's label", 16, 17, BOLD},
        {"other button", 16, 27, 0},
    };
    for (const Cell& cell : cells) {
        EXPECT_EQ(canvas.style(cell.row, cell.column).attributes, cell.attributes) << cell.what;
    }
    EXPECT_EQ(canvas.line(4), "  |       Name Bob                                           |");
    // Tones tell the backdrop, the dialog's inside and the field apart, for terminals that have
    // colours.
    EXPECT_EQ(canvas.style(4, 15).tone, tui::Tone::Field);
    EXPECT_EQ(canvas.style(0, 0).tone, tui::Tone::Backdrop);
    EXPECT_EQ(canvas.style(3, 3).tone, tui::Tone::Dialog);
}

TEST(DialogPainterTest, ReversesTheFocusedButtonListRadioAndCheckBox) {
    struct Case {
        ControlId focus;
        int row;
        int first;
        int last;
    };
    // Each span covers a whole control, e.g. "[  Cancel  ]" at columns 27 to 38; the cells just
    // outside it must not be reversed.
    const Case cases[] = {
        {testing::FORM_KIND, 6, 15, 34},     {testing::FORM_SECOND, 8, 20, 29},
        {testing::FORM_REMEMBER, 8, 37, 48}, {testing::FORM_OK, 16, 12, 23},
        {testing::FORM_CANCEL, 16, 27, 38},
    };
    for (const Case& test : cases) {
        // A fresh dialog per case, so only the one focus change is in effect.
        FormProcedure procedure;
        PaintedDialog dialog(testing::FORM_DIALOGS[0], procedure, 64, 20);
        ASSERT_TRUE(dialog.model().setFocus(test.focus));
        const TextCanvas& canvas = dialog.paint();
        for (int column = test.first; column <= test.last; ++column) {
            EXPECT_NE(canvas.style(test.row, column).attributes & REVERSE, 0)
                << test.focus << " column " << column;
        }
        EXPECT_EQ(canvas.style(test.row, test.first - 1).attributes & REVERSE, 0) << test.focus;
        EXPECT_EQ(canvas.style(test.row, test.last + 1).attributes & REVERSE, 0) << test.focus;
        // The cursor sits on the row of the focused control.
        EXPECT_EQ(canvas.cursorRow(), test.row) << test.focus;
        // The name field, no longer focused, is underlined and no longer bold.
        EXPECT_EQ(canvas.style(4, 15).attributes, UNDERLINE) << test.focus;
    }
}

TEST(DialogPainterTest, ShowsChecksDisabledAndHiddenControlsAsTheModelHasThem) {
    FormProcedure procedure;
    PaintedDialog dialog(testing::FORM_DIALOGS[0], procedure, 64, 20);
    DialogModel& model = dialog.model();
    // Radio, check, visibility and enabled states changed through the model; FORM_LOCKED, now
    // enabled, loses its DIM and is underlined like FORM_HIDDEN.
    model.setChecked(testing::FORM_FIRST, false);
    model.setChecked(testing::FORM_SECOND, true);
    model.setChecked(testing::FORM_REMEMBER, true);
    model.show(testing::FORM_KIND, false);
    model.show(testing::FORM_HIDDEN, true);
    model.enable(testing::FORM_LOCKED, true);
    model.enable(testing::FORM_CANCEL, false);
    const TextCanvas& canvas = dialog.paint();
    // With the list hidden, only its label "Kind" remains on row 6.
    EXPECT_EQ(canvas.line(6), "  |       Kind                                               |");
    EXPECT_EQ(canvas.line(8), "  ||( ) First       (*) Second       [x] Remember       |    |");
    EXPECT_EQ(canvas.line(12), "  | locked            hidden           units                 |");
    EXPECT_EQ(canvas.style(12, 4).attributes, UNDERLINE);
    EXPECT_EQ(canvas.style(12, 22).attributes, UNDERLINE);
    // Column 30 lies in the disabled Cancel button.
    EXPECT_EQ(canvas.style(16, 30).attributes, DIM);
}

TEST(DialogPainterTest, OpenListDropsBelowItsFieldWithTheChosenItemHighlighted) {
    FormProcedure procedure;
    PaintedDialog dialog(testing::FORM_DIALOGS[0], procedure, 64, 20);
    ASSERT_TRUE(dialog.model().setFocus(testing::FORM_KIND));
    dialog.press(tui::KeyKind::OpenList);
    const TextCanvas& canvas = dialog.paint();
    // The list drops from row 7, just under its field, over the group box, in the field's columns
    // 15 to 34; its three rows show Alpha to Gamma, and the "v" in the corner says more items
    // follow.
    const Picture rows = {
        "  |       Kind Beta               v                          |",
        "  |+ Choices --+------------------+---------------------+    |",
        "  ||(*) First  |Alpha             |  [ ] Remember       |    |",
        "  ||           |Beta              |                     |    |",
        "  |+-----------|Gamma             |---------------------+    |",
        // More items below the three that the template's room shows.
        "  |            +-----------------v+                          |",
    };
    const Picture picture = canvas.picture();
    EXPECT_EQ(Picture(picture.begin() + 6, picture.begin() + 12), rows);
    // Row 9 holds Beta, the current choice, reversed across the list's inside, and the cursor
    // waits at its start.
    EXPECT_NE(canvas.style(9, 16).attributes & REVERSE, 0);
    EXPECT_NE(canvas.style(9, 33).attributes & REVERSE, 0);
    EXPECT_EQ(canvas.style(8, 16).attributes & REVERSE, 0);
    EXPECT_EQ(canvas.cursorRow(), 9);
    EXPECT_EQ(canvas.cursorColumn(), 16);

    // Scrolled to the last item: the first ones leave at the top.
    dialog.press(tui::KeyKind::End);
    const TextCanvas& scrolled = dialog.paint();
    EXPECT_EQ(scrolled.line(7), "  |+ Choices --+-----------------^+---------------------+    |");
    EXPECT_EQ(scrolled.line(8), "  ||(*) First  |Gamma             |  [ ] Remember       |    |");
    EXPECT_EQ(scrolled.line(10), "  |+-----------|Epsilon           |---------------------+    |");
    EXPECT_EQ(scrolled.line(11), "  |            +------------------+                          |");
    EXPECT_EQ(scrolled.cursorRow(), 10);
}

TEST(DialogPainterTest, MessageBoxSitsOverTheDialogWithItsTitleTextAndButton) {
    FormProcedure procedure;
    PaintedDialog dialog(testing::FORM_DIALOGS[0], procedure, 64, 20);
    const TextCanvas& canvas = dialog.paintWithMessage("Form Error", "Name must have a value.");
    // The box covers part of the group box, and "ber", the end of "Remember", still shows right of
    // it.
    const Picture expected = {
        "",
        "",
        "  +--------------------- Terminal form ----------------------+",
        "  |                                                          |",
        "  |       Name                                               |",
        "  |                                                          |",
        "  |       Kind Beta               v                          |",
        "  |+ Choices ----+------- Form Error --------+----------+    |",
        "  ||(*) First    |                           |ber       |    |",
        "  ||             |  Name must have a value.  |          |    |",
        "  |+-------------|                           |----------+    |",
        "  |              |         [> OK <]          |               |",
        "  | locked       +---------------------------+               |",
        "  |                                                          |",
        "  |                                                          |",
        "  |                                                          |",
        "  |         [>   OK   <]   [  Cancel  ]   [  Check   ]       |",
        "  +----------------------------------------------------------+",
        "",
        "",
    };
    EXPECT_EQ(canvas.picture(), expected);
    // The box's one button is drawn BOLD and REVERSE, and the cursor sits on its label at row 11,
    // column 30.
    EXPECT_EQ(canvas.style(11, 27).attributes, BOLD | REVERSE);
    EXPECT_EQ(canvas.cursorRow(), 11);
    EXPECT_EQ(canvas.cursorColumn(), 30);
}

TEST(DialogPainterTest, LongMessagesBreakIntoLinesOfAtMostSixtyCells) {
    FormProcedure procedure;
    // An 80 x 24 screen; the box is as wide as the 60-column frame and the text breaks at blanks
    // into two lines.
    PaintedDialog dialog(testing::FORM_DIALOGS[0], procedure, 80, 24);
    const TextCanvas& canvas = dialog.paintWithMessage(
        "Install Error",
        "The target directory must be different from the source directory so that nothing is "
        "overwritten.");
    // Over the dialog, whose frame is as wide as the box: rows 6 to 21 of the screen.
    const Picture expected = {
        "  +--------------------- Install Error ----------------------+",
        "  |                                                          |",
        "  |  The target directory must be different from the source  |",
        "  |  directory so that nothing is overwritten.               |",
        "  |                                                          |",
        "  |                         [> OK <]                         |",
        "  +----------------------------------------------------------+",
    };
    const Picture picture = canvas.picture();
    // Rows 10 to 16 of the screen hold the box.
    EXPECT_EQ(Picture(picture.begin() + 10, picture.begin() + 17), expected);
}

TEST(DialogPainterTest, ScreenTooSmallForTheFrameGetsAMessageInsteadOfTheDialog) {
    FormProcedure procedure;
    // 40 x 10 is smaller than the 60 x 16 frame, so the notice replaces the dialog.
    PaintedDialog dialog(testing::FORM_DIALOGS[0], procedure, 40, 10);
    const TextCanvas& canvas = dialog.paint();
    const Picture expected = {
        "",
        "",
        "",
        "   The dialog \"Terminal form\" needs a",
        "  terminal of 60 x 16 characters; this",
        "  one has 40 x 10. Please enlarge it.",
        "",
        "",
        "",
        "",
    };
    EXPECT_EQ(canvas.picture(), expected);
    // A cursor row of -1: no cursor is shown.
    EXPECT_EQ(canvas.cursorRow(), -1);
}

TEST(DialogPainterTest, FrameIsKeptOnTheScreenWhereverTheModelPlacesIt) {
    struct Case {
        int x;
        int y;
        int top;
        int left;
    };
    // Frame 60 x 16 on a 64 x 20 screen; y counts up from the bottom.
    const Case cases[] = {
        {2, 2, 2, 2}, {0, 0, 4, 0}, {4, 4, 0, 4}, {30, -5, 4, 4}, {-3, 40, 0, 0},
    };
    for (const Case& test : cases) {
        FormProcedure procedure;
        PaintedDialog dialog(testing::FORM_DIALOGS[0], procedure, 64, 20);
        dialog.model().moveWindow(test.x, test.y);
        const TextCanvas& canvas = dialog.paint();
        const std::string top = canvas.line(test.top);
        EXPECT_EQ(top.substr(0, static_cast<std::size_t>(test.left) + 1),
                  std::string(static_cast<std::size_t>(test.left), ' ') + "+")
            << test.x << "," << test.y;
        // The bottom frame row, 15 rows below the top, ends at column left + 59, so its length is
        // left + 60.
        EXPECT_EQ(canvas.line(test.top + 15).size(), static_cast<std::size_t>(test.left) + 60)
            << test.x << "," << test.y;
    }
}

// A frame with one static text that breaks its lines and is centred both ways, as a popup's is.
constexpr ControlTemplate NOTE_CONTROLS[] = {
    {101,
     ControlClass::StaticText,
     "Text",
     {4, 8, 112, 48},
     ControlStyle::VISIBLE | ControlStyle::ALIGN_CENTRE | ControlStyle::ALIGN_VCENTRE |
         ControlStyle::WORD_BREAK},
};
// 120 x 64 units make 30 columns and 8 rows, the whole screen used below; the control at {4, 8,
// 112, 48} fills 28 columns by 6 rows inside the border.
constexpr DialogTemplate NOTE_DIALOG{
    100, "Note", {0, 0, 120, 64}, FrameStyle::BORDER | FrameStyle::TITLE_BAR, NOTE_CONTROLS};

TEST(DialogPainterTest, StaticTextBreaksAtBlanksAndCentresItsLinesBothWays) {
    struct Case {
        const char* text;
        Picture picture;
    };
    // Two lines are centred to rows 3 and 4 of the six inside rows; twenty-three words need more
    // than six lines, so only the first six appear.
    const Case cases[] = {
        {"Power failure: the server shuts down in five minutes",
         {
             "+----------- Note -----------+",
             "|                            |",
             "|                            |",
             "| Power failure: the server  |",
             "| shuts down in five minutes |",
             "|                            |",
             "|                            |",
             "+----------------------------+",
         }},
        // Control characters from another program are shown, never obeyed.
        {"bell\a\x1b[2J",
         {
             "+----------- Note -----------+",
             "|                            |",
             "|                            |",
             "|         bell??[2J          |",
             "|                            |",
             "|                            |",
             "|                            |",
             "+----------------------------+",
         }},
        // More lines than the control has rows: the first ones are shown, within the frame.
        {"one two three four five six seven eight nine ten eleven twelve thirteen fourteen "
         "fifteen sixteen seventeen eighteen nineteen twenty twentyone twentytwo twentythree",
         {
             "+----------- Note -----------+",
             "|one two three four five six |",
             "|seven eight nine ten eleven |",
             "|  twelve thirteen fourteen  |",
             "| fifteen sixteen seventeen  |",
             "|  eighteen nineteen twenty  |",
             "|    twentyone twentytwo     |",
             "+----------------------------+",
         }},
    };
    for (const Case& test : cases) {
        // The lambda takes test by reference and runs in PaintedDialog's constructor, while test
        // is still in scope.
        InitialisingProcedure procedure([&](Dialog& dialog) { dialog.setText(101, test.text); });
        PaintedDialog dialog(NOTE_DIALOG, procedure, 30, 8);
        EXPECT_EQ(dialog.paint().picture(), test.picture) << test.text;
    }
}

// At 4 units per column the field starts at column 1 and is 10 columns wide.
constexpr ControlTemplate LONG_FIELD_CONTROLS[] = {
    {201,
     ControlClass::EntryField,
     "",
     {4, 8, 40, 8},
     ControlStyle::VISIBLE | ControlStyle::TAB_STOP},
};
// No border or title: 60 x 32 units give 15 columns and 4 rows, the screen's size, and y = 8 with
// height 8 puts the field on row 2.
constexpr DialogTemplate LONG_FIELD_DIALOG{
    200, "", {0, 0, 60, 32}, FrameStyle::NONE, LONG_FIELD_CONTROLS};

TEST(DialogPainterTest, FieldScrollsSoThatItsCursorStaysInView) {
    InitialisingProcedure procedure(
        [](Dialog& dialog) { dialog.setText(201, "abcdefghijklmnop"); });
    // Sixteen characters in a ten-cell field, with the cursor after the last one.
    PaintedDialog dialog(LONG_FIELD_DIALOG, procedure, 15, 4);
    // Without a border the frame's cells are the controls' own: the field is row 2, columns 1-10.
    const TextCanvas& atEnd = dialog.paint();
    // At the end, nine characters plus the cursor's empty cell fill the ten cells, so the cursor
    // is at column 10.
    EXPECT_EQ(atEnd.line(2), " hijklmnop");
    EXPECT_EQ(atEnd.cursorColumn(), 10);
    dialog.press(tui::KeyKind::Home);
    const TextCanvas& atStart = dialog.paint();
    EXPECT_EQ(atStart.line(2), " abcdefghij");
    EXPECT_EQ(atStart.cursorColumn(), 1);
    // After Home no text is selected any longer, so the first cell carries no REVERSE.
    EXPECT_EQ(atStart.style(2, 1).attributes, BOLD | UNDERLINE);
}

}  // namespace
}  // namespace qm
