// The terminal frontend module as programs load it, in a real pseudo-terminal: the test form is
// drawn, typed into and closed through tmux, and the program reports what the dialog returned.
// Its standard output goes to a file and its input comes from /dev/null throughout: the dialog
// uses the terminal itself.
#include <gtest/gtest.h>
#include <signal.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/tui/EndReport.h"
#include "tests/tui/TmuxTerminal.h"

namespace qm {
namespace {

using testing::END_REPORT;
using testing::SANE_MODES;
using testing::TmuxTerminal;
using testing::WITHOUT_DISPLAY;
using Rows = std::vector<std::string>;

// The form on an 80 x 24 terminal: its frame is 60 x 16 cells at column 2, 2 rows above the
// bottom, so rows 6 to 21.
const Rows FORM_ROWS = {
    "  ┌───────────────────── Terminal form ──────────────────────┐",
    "  │                                                          │",
    "  │       Name                                               │",
    "  │                                                          │",
    "  │       Kind Beta               ↓                          │",
    "  │┌ Choices ───────────────────────────────────────────┐    │",
    "  ││(*) First       ( ) Second       [ ] Remember       │    │",
    "  ││                                                    │    │",
    "  │└────────────────────────────────────────────────────┘    │",
    "  │                                                          │",
    "  │ locked                             units                 │",
    "  │                                                          │",
    "  │                                                          │",
    "  │                                                          │",
    "  │         [>   OK   <]   [  Cancel  ]   [  Check   ]       │",
    "  └──────────────────────────────────────────────────────────┘",
};
// Each of these is a cell position counted from zero on the 80 x 24 screen. FORM_TOP is 24 − 2 −
// 16 = 6. NAME_ROW and KIND_ROW are FORM_ROWS entries 2 and 4 plus 6. NAME_COLUMN is the first
// cell after "Name" and its blank, at columns 10 to 14.
constexpr int FORM_TOP = 6;
constexpr int NAME_ROW = 8;
constexpr int NAME_COLUMN = 15;
constexpr int KIND_ROW = 10;

// Each test starts the program with start() or its own TmuxTerminal. It then drives and reads the
// pane through terminal_, which holds a single pane at a time.
class FormTerminalTest : public ::testing::Test {
  protected:
    // `terminal` and `locale` only change what the pane is started with; the monochrome test
    // passes "vt100" and "C".
    void start(const std::string& arguments, int columns = 80, int rows = 24,
               const std::string& terminal = "screen", const std::string& locale = "C.UTF-8") {
        // With core files off, the abort case leaves nothing behind. `trap : INT` keeps the shell
        // alive through a Ctrl-C so it still prints END_REPORT, while the program gets the default
        // action back and dies with 130. Standard error goes to err.txt through the program's own
        // --errors option.
        const std::string command = "ulimit -c 0; trap : INT; " + WITHOUT_DISPLAY +
                                    "LANG=" + locale + " " + testing::shellQuoted(QM_FORM_PROGRAM) +
                                    " --errors err.txt " + arguments + " >out.txt </dev/null; " +
                                    END_REPORT;
        terminal_ = std::make_unique<TmuxTerminal>(columns, rows, command, terminal);
        // A failed ASSERT only leaves this helper, so every caller wraps start() in
        // ASSERT_NO_FATAL_FAILURE to stop the test as well.
        ASSERT_TRUE(terminal_->isStarted()) << "tmux could not be started";
    }

    void waitFor(const std::string& text) {
        // The whole screen is printed on failure, so a wrong layout can be seen in the log.
        ASSERT_TRUE(terminal_->waitForText(text)) << "no \"" << text << "\" in\n"
                                                  << terminal_->dump();
    }

    // Waits for the program's end and checks that it gave the terminal back as it found it.
    void expectEndWithTerminalRestored(const std::string& exitLine) {
        // END_REPORT prints "modes:" only after the program has ended and after the exit line, so
        // the lines read below are complete by then.
        waitFor("modes:");
        EXPECT_EQ(lineStartingWith("exit="), exitLine) << terminal_->dump();
        EXPECT_EQ(lineStartingWith("modes:"), SANE_MODES);
        // The expected value means no alternate screen, a visible cursor and cursor keys out of
        // application mode, as the shell had them.
        EXPECT_EQ(terminal_->paneValue("#{alternate_on} #{cursor_flag} #{keypad_cursor_flag}"),
                  "0 1 0");
        // An empty file shows the frontend wrote nothing to standard error while ending, even when
        // it was killed.
        EXPECT_EQ(testing::readFile(terminal_->directory() + "/err.txt"), "");
    }

    std::string lineStartingWith(const std::string& prefix) const {
        for (const std::string& row : terminal_->screen()) {
            // rfind with a start position of 0 only matches at the front of the row, so this is a
            // starts-with test.
            if (row.rfind(prefix, 0) == 0) {
                return row;
            }
        }
        // A missing line gives a readable text that fails the comparison instead of an empty
        // string.
        return "(no line " + prefix + ")";
    }

    std::string output() const { return testing::readFile(terminal_->directory() + "/out.txt"); }

    // waitUntil polls, so a cursor that arrives after the keys are processed still counts; the
    // result is false only if it never gets there.
    bool cursorAt(int column, int row) const {
        return terminal_->waitUntil(
            [&] { return terminal_->cursorColumn() == column && terminal_->cursorRow() == row; });
    }

    // This is true once no row contains `text`, which lets a test wait for a box or list to be
    // taken down.
    bool gone(const std::string& text) const {
        return terminal_->waitUntil([&] {
            for (const std::string& row : terminal_->screen()) {
                if (row.find(text) != std::string::npos) {
                    return false;
                }
            }
            return true;
        });
    }

    std::unique_ptr<TmuxTerminal> terminal_;
};

TEST_F(FormTerminalTest, DrawsTheFormWithItsTextsInPlaceAndTheFocusInTheFirstField) {
    ASSERT_NO_FATAL_FAILURE(start(""));
    waitFor("Terminal form");
    const Rows screen = terminal_->screen();
    ASSERT_EQ(screen.size(), 24U);
    EXPECT_EQ(Rows(screen.begin() + FORM_TOP, screen.begin() + FORM_TOP + 16), FORM_ROWS)
        << terminal_->dump();
    // The focus starts in the name field, the first tab stop, with the cursor on its first cell.
    EXPECT_TRUE(cursorAt(NAME_COLUMN, NAME_ROW));
    // While the dialog runs, it draws on the alternate screen with the cursor shown; the end check
    // expects both undone.
    EXPECT_EQ(terminal_->paneValue("#{alternate_on} #{cursor_flag}"), "1 1");

    terminal_->pressKeys({"Escape"});
    expectEndWithTerminalRestored("exit=0");
    // "command 2" is all that Escape produces. Filling the list and setting the texts in
    // initialise give no notifications, so none appear in the events.
    EXPECT_EQ(output(),
              "result: 2\nvalues: name= kind=Beta first=1 second=0 remember=0\n"
              "events: init | command 2\n");
}

TEST_F(FormTerminalTest, TypingChoosingAndClickingReachTheDialogProcedure) {
    ASSERT_NO_FATAL_FAILURE(start(""));
    waitFor("Terminal form");
    // Each of the three characters gives its own "control 702 changed" in the output below.
    terminal_->type("Bob");
    waitFor("Name Bob");
    // Down on the closed combo box moves the choice from Beta to the next item, Gamma, and gives
    // one "selected".
    terminal_->pressKeys({"Tab", "Down"});
    waitFor("Kind Gamma");
    // The two Tabs go from the combo box to First and then to Second. Space checks Second and
    // AUTO_CHECK clears First.
    terminal_->pressKeys({"Tab", "Tab", "Space"});
    waitFor("(*) Second");
    terminal_->pressKeys({"Tab", "Space"});
    waitFor("[x] Remember");
    // Row 12 is FORM_TOP + 6, the row inside the group box.
    EXPECT_EQ(terminal_->screen()[12],
              "  ││( ) First       (*) Second       [x] Remember       │    │");
    // Enter goes to the default button, OK. With a name present, command 713 dismisses the dialog
    // with 713.
    terminal_->pressKeys({"Enter"});
    expectEndWithTerminalRestored("exit=0");
    EXPECT_EQ(output(),
              "result: 713\nvalues: name=Bob kind=Gamma first=0 second=1 remember=1\n"
              "events: init | control 702 changed | control 702 changed | control 702 changed | "
              "control 704 selected | control 706 clicked | control 707 clicked | command 713\n");
}

TEST_F(FormTerminalTest, DropDownListOpensWithF4ChoosesWithEnterAndClosesWithEscape) {
    ASSERT_NO_FATAL_FAILURE(start(""));
    waitFor("Terminal form");
    terminal_->pressKeys({"Tab", "F4"});
    waitFor("│Alpha");
    const Rows open = terminal_->screen();
    EXPECT_EQ(open[KIND_ROW], "  │       Kind Beta               ↓                          │");
    // The open list shows three of the five items under the entry part, starting at the field's
    // column 15. The ↓ in its bottom border marks more items below.
    EXPECT_EQ(testing::columnOf(open[KIND_ROW + 1], "┌──────────────────┐"), 15);
    EXPECT_EQ(testing::columnOf(open[KIND_ROW + 2], "│Alpha             │"), 15);
    EXPECT_EQ(testing::columnOf(open[KIND_ROW + 3], "│Beta              │"), 15);
    EXPECT_EQ(testing::columnOf(open[KIND_ROW + 4], "│Gamma             │"), 15);
    EXPECT_EQ(testing::columnOf(open[KIND_ROW + 5], "└─────────────────↓┘"), 15);
    // The cursor sits on the current item, Beta, one cell inside the list's left border.
    EXPECT_TRUE(cursorAt(16, KIND_ROW + 3));

    // Two Downs from Beta reach Delta, which is scrolled into view. The output shows only one
    // "selected" for the whole choice.
    terminal_->pressKeys({"Down", "Down", "Enter"});
    waitFor("Kind Delta");
    EXPECT_TRUE(gone("│Alpha"));
    terminal_->pressKeys({"F4"});
    waitFor("│Delta");
    // Escape closes the list, not the dialog.
    terminal_->pressKeys({"Escape"});
    EXPECT_TRUE(gone("│Delta")) << terminal_->dump();
    waitFor("Kind Delta");
    terminal_->pressKeys({"Escape"});
    expectEndWithTerminalRestored("exit=0");
    EXPECT_EQ(output(),
              "result: 2\nvalues: name= kind=Delta first=1 second=0 remember=0\n"
              "events: init | control 704 selected | command 2\n");
}

TEST_F(FormTerminalTest, RefusedOkShowsTheMessageBoxAndMovesTheFocusToTheField) {
    ASSERT_NO_FATAL_FAILURE(start(""));
    waitFor("Terminal form");
    terminal_->pressKeys({"Tab"});
    // The focus is now in the combo box, whose text starts at the same column as the name field.
    ASSERT_TRUE(cursorAt(NAME_COLUMN, KIND_ROW));
    // Enter in the combo box still triggers the default OK. The procedure refuses the empty name,
    // so the box appears.
    terminal_->pressKeys({"Enter"});
    waitFor("Name must have a value.");
    const Rows screen = terminal_->screen();
    // A box of 29 by 6 cells in the middle of the frame, its button with the cursor.
    EXPECT_EQ(testing::columnOf(screen[11], "┌─────── Form Error ────────┐"), 17);
    EXPECT_EQ(testing::columnOf(screen[13], "│  Name must have a value.  │"), 17);
    EXPECT_EQ(testing::columnOf(screen[15], "│         [> OK <]          │"), 17);
    // Column 17 + 1 + 9 is the "[", so 30 is the "O" of OK.
    EXPECT_TRUE(cursorAt(30, 15));

    terminal_->pressKeys({"Enter"});
    EXPECT_TRUE(gone("Form Error"));
    EXPECT_TRUE(cursorAt(NAME_COLUMN, NAME_ROW));
    terminal_->type("Al");
    waitFor("Name Al");
    terminal_->pressKeys({"Enter"});
    expectEndWithTerminalRestored("exit=0");
    // The refused OK is logged as a command too, so 713 appears twice.
    EXPECT_EQ(output(),
              "result: 713\nvalues: name=Al kind=Beta first=1 second=0 remember=0\n"
              "events: init | command 713 | control 702 changed | "
              "control 702 changed | command 713\n");
}

TEST_F(FormTerminalTest, EscapeGoesToTheProcedureWhichMayKeepTheDialogOpen) {
    ASSERT_NO_FATAL_FAILURE(start("--ignore-escape"));
    waitFor("Terminal form");
    terminal_->pressKeys({"Escape"});
    // Keys are read in order: the text typed after Escape shows the dialog is still there.
    terminal_->type("Z");
    waitFor("Name Z");
    // Six tab stops lead from the name field to Cancel: Kind, First, Second, Remember, OK and
    // Cancel. The disabled and the hidden fields are skipped.
    terminal_->pressKeys({"Tab", "Tab", "Tab", "Tab", "Tab", "Tab"});
    // Column 30 is the "C" of Cancel on the button row, 20.
    ASSERT_TRUE(cursorAt(30, 20));
    // Enter goes to the focused push button, so the result is 714 and not the default OK.
    terminal_->pressKeys({"Enter"});
    expectEndWithTerminalRestored("exit=0");
    EXPECT_EQ(output(),
              "result: 714\nvalues: name=Z kind=Beta first=1 second=0 remember=0\n"
              "events: init | command 2 | control 702 changed | command 714\n");
}

TEST_F(FormTerminalTest, MessageBoxesCloseWithEnterEscapeOrSpaceAndLeaveTheDialogOpen) {
    // The greeting comes from initialise, so it is shown before any key reaches the form.
    ASSERT_NO_FATAL_FAILURE(start("--greeting 'Hello from the form'"));
    waitFor("Hello from the form");
    waitFor("Welcome");
    terminal_->pressKeys({"Enter"});
    EXPECT_TRUE(gone("Welcome"));
    // Shift-Tab from the name field wraps backwards to Check, whose "C" is at column 45.
    terminal_->pressKeys({"BTab"});
    ASSERT_TRUE(cursorAt(45, 20));
    // Each of the three keys must close the Check box without closing the form. The form's title
    // is awaited again before the next round.
    for (const char* acknowledge : {"Escape", "Space", "Enter"}) {
        terminal_->pressKeys({"Space"});
        waitFor("OK is chosen.");
        terminal_->pressKeys({acknowledge});
        EXPECT_TRUE(gone("OK is chosen.")) << acknowledge;
        waitFor("Terminal form");
    }
    terminal_->pressKeys({"Escape"});
    expectEndWithTerminalRestored("exit=0");
    EXPECT_EQ(output(),
              "result: 2\nvalues: name= kind=Beta first=1 second=0 remember=0\n"
              "events: init | command 715 | command 715 | command 715 | command 2\n");
}

TEST_F(FormTerminalTest, MonochromeTerminalShowsEveryStateWithAttributesAlone) {
    // With vt100 and the C locale, the states must be told apart without colour.
    ASSERT_NO_FATAL_FAILURE(start("", 80, 24, "vt100", "C"));
    waitFor("Terminal form");
    waitFor("(*) First");
    waitFor("[>   OK   <]");
    std::string styled;
    for (int row = 0; row < 24; ++row) {
        styled += terminal_->styledRow(row) + "\n";
    }
    // These standard SGR colour codes (black and white foreground; blue, cyan and white
    // background) must appear nowhere in the styled screen.
    for (const char* colour : {"\x1b[30m", "\x1b[37m", "\x1b[44m", "\x1b[46m", "\x1b[47m"}) {
        EXPECT_EQ(styled.find(colour), std::string::npos) << styled;
    }
    // The focused field bold and underlined, the default button bold, the focused list reversed.
    EXPECT_NE(terminal_->styledRow(NAME_ROW).find("\x1b[1;4m"), std::string::npos)
        << terminal_->styledRow(NAME_ROW);
    // Row 20 is the button row; the default OK starts bold.
    EXPECT_NE(terminal_->styledRow(20).find("\x1b[1m[>"), std::string::npos)
        << terminal_->styledRow(20);
    terminal_->pressKeys({"Tab"});
    ASSERT_TRUE(cursorAt(NAME_COLUMN, KIND_ROW));
    EXPECT_NE(terminal_->styledRow(KIND_ROW).find("\x1b[4;7mBeta"), std::string::npos)
        << terminal_->styledRow(KIND_ROW);
    terminal_->pressKeys({"Escape"});
    expectEndWithTerminalRestored("exit=0");
}

TEST_F(FormTerminalTest, TerminalTooSmallSaysSoUntilItIsEnlarged) {
    ASSERT_NO_FATAL_FAILURE(start("", 50, 12));
    // 50 x 12 is smaller than the 60 x 16 frame, so only a message is drawn.
    waitFor("this one has 50 x 12.");
    // The message breaks at blanks to fit 48 columns and stands in the middle of the screen.
    const Rows screen = terminal_->screen();
    // Three lines on twelve rows start at row (12 − 3) / 2 = 4, rounded down.
    EXPECT_EQ(Rows(screen.begin() + 4, screen.begin() + 7),
              Rows({"  The dialog \"Terminal form\" needs a terminal of",
                    " 60 x 16 characters; this one has 50 x 12. Please",
                    "                   enlarge it."}))
        << terminal_->dump();
    terminal_->resize(80, 24);
    waitFor("Terminal form");
    EXPECT_TRUE(gone("this one has 50 x 12."));
    EXPECT_EQ(terminal_->screen()[FORM_TOP], FORM_ROWS[0]);
    terminal_->pressKeys({"Escape"});
    expectEndWithTerminalRestored("exit=0");
    // The first 10 characters are exactly "result: 2\n".
    EXPECT_EQ(output().substr(0, 10), "result: 2\n");
}

TEST_F(FormTerminalTest, SignalsAndExitsWhileTheDialogIsUpGiveTheTerminalBack) {
    struct Case {
        const char* what;
        std::string arguments;
        std::vector<std::string> keys;
        int signal;
        const char* exitLine;
    };
    const std::vector<std::string> toCheck = {"BTab", "Space"};
    // An exit line is 128 plus the signal's number: 143 for SIGTERM (15), 129 for SIGHUP (1), 130
    // for SIGINT (2) and 134 for abort's SIGABRT (6). toCheck moves back to Check and presses it.
    const Case cases[] = {
        {"SIGTERM", "", {}, SIGTERM, "exit=143"},
        {"SIGHUP", "", {}, SIGHUP, "exit=129"},
        {"SIGINT", "", {}, SIGINT, "exit=130"},
        {"Ctrl-C", "", {"C-c"}, 0, "exit=130"},
        {"exit() in the procedure", "--on-check exit", toCheck, 0, "exit=3"},
        {"abort() in the procedure", "--on-check abort", toCheck, 0, "exit=134"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // The pid file is written before the dialog starts, so it exists once the form is drawn.
        ASSERT_NO_FATAL_FAILURE(start("--pid-file pid.txt " + test.arguments));
        waitFor("Terminal form");
        if (test.signal != 0) {
            const std::string pid = testing::readFile(terminal_->directory() + "/pid.txt");
            ASSERT_FALSE(pid.empty());
            ASSERT_EQ(kill(std::stoi(pid), test.signal), 0);
        } else {
            terminal_->pressKeys(test.keys);
        }
        expectEndWithTerminalRestored(test.exitLine);
        // The result lines are only printed after runDialog returns, which never happens in these
        // cases.
        EXPECT_EQ(output(), "");
    }
}

// A program with a handler of its own lives on after an interrupt: the terminal is given back
// while the handler runs, and the dialog takes it over again and carries on.
TEST_F(FormTerminalTest, AnInterruptThatTheProgramHandlesLeavesTheDialogRunning) {
    ASSERT_NO_FATAL_FAILURE(start("--count-interrupts"));
    waitFor("Terminal form");
    terminal_->pressKeys({"C-c"});
    terminal_->type("Q");
    waitFor("Name Q");
    // While the dialog runs, cursor keys are in application mode; the end check expects that
    // switched off again.
    EXPECT_EQ(terminal_->paneValue("#{alternate_on} #{keypad_cursor_flag}"), "1 1");
    EXPECT_EQ(terminal_->screen()[FORM_TOP], FORM_ROWS[0]);
    // After the handled interrupt, the form is redrawn and the typed "Q" moved the cursor one cell
    // right.
    EXPECT_TRUE(cursorAt(NAME_COLUMN + 1, NAME_ROW));
    // A second interrupt is handled the same way.
    terminal_->pressKeys({"C-c"});
    terminal_->type("R");
    waitFor("Name QR");
    terminal_->pressKeys({"Escape"});
    expectEndWithTerminalRestored("exit=0");
    // The handler counted both Ctrl-C presses, and neither produced a dialog event.
    EXPECT_EQ(output(),
              "result: 2\nvalues: name=QR kind=Beta first=1 second=0 remember=0\n"
              "events: init | control 702 changed | control 702 changed | command 2\n"
              "interrupts: 2\n");
}

TEST_F(FormTerminalTest, WithoutAUsableTerminalTheDialogCannotBeCreated) {
    struct Case {
        const char* what;
        std::string command;
    };
    // These commands lack the trap and --errors of start(); the shell redirects standard error
    // itself.
    const std::string program = testing::shellQuoted(QM_FORM_PROGRAM);
    const Case cases[] = {
        {"no controlling terminal", "setsid -w " + program},
        {"a terminal that cannot place the cursor", "TERM=dumb " + program},
        {"an unknown terminal type", "TERM=no-such-terminal " + program},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        terminal_ = std::make_unique<TmuxTerminal>(
            80, 24,
            WITHOUT_DISPLAY + test.command + (" >out.txt 2>err.txt </dev/null; " + END_REPORT));
        ASSERT_TRUE(terminal_->isStarted());
        waitFor("modes:");
        // main still returns 0 when runDialog reports DIALOG_ERROR.
        EXPECT_EQ(lineStartingWith("exit="), "exit=0") << terminal_->dump();
        // Empty values and events show that no procedure method ran.
        EXPECT_EQ(output(), "result: error\nvalues: \nevents: \n");
        EXPECT_EQ(testing::readFile(terminal_->directory() + "/err.txt"), "");
    }
}

}  // namespace
}  // namespace qm
