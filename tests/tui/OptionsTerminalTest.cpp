// The startup dialog of qsetup options, shown through RUNOPTIONSDLG by the terminal frontend in a
// pseudo-terminal without a display: drawn with its texts in place, used from the keyboard, and
// what it hands back and writes checked.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/tui/EndReport.h"
#include "tests/tui/TmuxTerminal.h"

namespace qm {
namespace {

using testing::TmuxTerminal;
using Rows = std::vector<std::string>;

// The profile each test starts from, written into the terminal's directory before the tool runs.
// The dialog opens on its values: port COM3, message delay 5, interval 30, duration 60. Cancel
// must leave it byte for byte as it is. After OK the tool rewrites it as "[ Section ]" and " Name
// = Value", takes Standalone from --standalone, and joins the log names to the target directory.
constexpr const char* PROFILE =
    "[Ups]\n"
    "SignallingType=Simple\n"
    "PortName=COM3\n"
    "NetViewAlerts=No\n"
    "Standalone=No\n"
    "[LineFail]\n"
    "ShutdownDelay=60\n"
    "Actions=LU\n"
    "NotifyDelay=5\n"
    "NotifyInterval=30\n"
    "[EventLogging]\n"
    "EventLogName=events.log\n"
    "[DataLogging]\n"
    "DataLogName=data.log\n"
    "[ErrorLogging]\n"
    "ErrorLogName=errors.log\n";

// The dialog is 69 x 22 cells; centred on an 80 x 24 terminal it takes columns 5 to 73 and rows
// 1 to 22.
const Rows DIALOG_ROWS = {
    "     ┌──────────────────────── Quellmark startup ────────────────────────┐",
    "     │ Installation directory   /opt/quellmark                           │",
    "     │ UPS model type          Corvo-UPS                               ↓ │",
    "     │                                                                   │",
    "     │ Port Name               COM3                                    ↓ │",
    "     │ Message delay            5           seconds                      │",
    "     │                                                                   │",
    "     │ Message interval         30          seconds                      │",
    "     │                                                                   │",
    "     │ ┌ Maximum battery run time ───────────────────┐                   │",
    "     │ │                                             │                   │",
    "     │ │  (*) No limit: wait for low battery         │                   │",
    "     │ │  ( ) Fixed duration:   60          seconds  │                   │",
    "     │ └─────────────────────────────────────────────┘                   │",
    "     │ ┌ NetView Support ────────────────────────────┐                   │",
    "     │ │                                             │                   │",
    "     │ │  [ ] Enable NetView Alerts                  │                   │",
    "     │ │                                             │                   │",
    "     │ └─────────────────────────────────────────────┘                   │",
    "     │               [>    OK     <]      [   Cancel    ]                │",
    "     │                                                                   │",
    "     └───────────────────────────────────────────────────────────────────┘",
};
// Terminal column where the text fields' text begins. The cursor checks add the text's length:
// "/opt/quellmark" is 14 characters, so the cursor rests at 46. Rows are terminal rows;
// DIALOG_ROWS[0] is row 1, so the directory field on DIALOG_ROWS[1] is row 2.
constexpr int FIELD_COLUMN = 32;
constexpr int DIRECTORY_ROW = 2;
constexpr int MODEL_ROW = 3;
constexpr int PORT_ROW = 5;
constexpr int DELAY_ROW = 6;
constexpr int INTERVAL_ROW = 8;

// Each test starts qsetup in its own 80 x 24 tmux terminal and drives it only by keys. It checks
// the screen and cursor by polling, then reads out.txt, err.txt and the profile from the
// terminal's directory.
class OptionsTerminalTest : public ::testing::Test {
  protected:
    void start() {
        // The command runs inside the terminal's directory, so quellmark.ini, out.txt and err.txt
        // all land there. printf '%s' writes the profile without reading % or backslashes in it as
        // format. The tool's output goes to files, so only the dialog and the end report reach the
        // screen.
        terminal_ = std::make_unique<TmuxTerminal>(
            80, 24,
            "printf '%s' " + testing::shellQuoted(PROFILE) + " >quellmark.ini && " +
                testing::WITHOUT_DISPLAY + "LANG=C.UTF-8 " + testing::shellQuoted(QSETUP_TOOL) +
                " options --profile quellmark.ini --target /opt/quellmark --source /media/cdrom "
                "--standalone Yes >out.txt 2>err.txt </dev/null; " +
                testing::END_REPORT);
        ASSERT_TRUE(terminal_->isStarted());
        // Every test begins only once the title is drawn, so the first key never reaches a
        // half-started dialog.
        waitFor("Quellmark startup");
    }

    void waitFor(const std::string& text) {
        ASSERT_TRUE(terminal_->waitForText(text)) << "no \"" << text << "\" in\n"
                                                  << terminal_->dump();
    }

    // Screen updates follow a key asynchronously, so the position is polled until it matches or
    // time runs out. It gives false then, leaving the failure to the caller's EXPECT or ASSERT.
    bool cursorAt(int column, int row) const {
        return terminal_->waitUntil(
            [&] { return terminal_->cursorColumn() == column && terminal_->cursorRow() == row; });
    }

    // What the tool printed, without the time stamp, which the clock decides.
    std::string printed() const {
        std::istringstream lines(testing::readFile(terminal_->directory() + "/out.txt"));
        std::string kept;
        std::string line;
        while (std::getline(lines, line)) {
            // rfind with position 0 tests for a prefix. Each kept line gets its newline back, so
            // the last line ends with one even when the file's did not.
            if (line.rfind("timeStamp: ", 0) != 0) {
                kept += line + "\n";
            }
        }
        return kept;
    }

    std::string profile() const {
        return testing::readFile(terminal_->directory() + "/quellmark.ini");
    }

    // "modes:" appears only in the report written after the tool has ended. The checks then want
    // exit code 0, the terminal modes back to normal, the alternate screen off, the cursor shown,
    // keypad mode off and nothing on standard error.
    void expectEnd() {
        waitFor("modes:");
        const Rows screen = terminal_->screen();
        EXPECT_EQ(screen[0], "exit=0") << terminal_->dump();
        EXPECT_EQ(screen[1], testing::SANE_MODES);
        EXPECT_EQ(terminal_->paneValue("#{alternate_on} #{cursor_flag} #{keypad_cursor_flag}"),
                  "0 1 0");
        EXPECT_EQ(testing::readFile(terminal_->directory() + "/err.txt"), "");
    }

    std::unique_ptr<TmuxTerminal> terminal_;
};

TEST_F(OptionsTerminalTest, DrawsTheDialogIgnoresEscapeAndCancelWritesNothing) {
    ASSERT_NO_FATAL_FAILURE(start());
    const Rows screen = terminal_->screen();
    ASSERT_EQ(screen.size(), 24U);
    EXPECT_EQ(Rows(screen.begin() + 1, screen.begin() + 23), DIALOG_ROWS) << terminal_->dump();
    // The focus in the directory field, after its text.
    EXPECT_TRUE(cursorAt(FIELD_COLUMN + 14, DIRECTORY_ROW));
    // The duration field is disabled while "No limit" is chosen: dim, and not underlined.
    const std::string duration = terminal_->styledRow(13);
    // Row 13 is the "Fixed duration" line. The capture keeps escape sequences, and dim (SGR 2)
    // directly followed by the background colour before "60 " shows no underline attribute in
    // between.
    EXPECT_NE(duration.find("\x1b[2m\x1b[46m60 "), std::string::npos) << duration;

    terminal_->pressKeys({"Escape"});
    // Keys are read in order: the focus moving after Escape shows the dialog is still open.
    terminal_->pressKeys({"Tab"});
    // Column 31 is where the model combo's text starts, one left of the text fields. Row 1 still
    // being the dialog's top frame shows nothing replaced it.
    EXPECT_TRUE(cursorAt(31, MODEL_ROW));
    EXPECT_EQ(terminal_->screen()[1], DIALOG_ROWS[0]);
    // Backwards from the model field the focus goes to the directory field and then wraps to
    // Cancel, the last control. Column 46 is the "C" of "Cancel" on row 20.
    terminal_->pressKeys({"BTab", "BTab"});
    EXPECT_TRUE(cursorAt(46, 20));
    terminal_->pressKeys({"Enter"});
    expectEnd();
    // On Cancel the NetView and signalling values come out empty.
    EXPECT_EQ(printed(),
              "targetDirectory: /opt/quellmark\n"
              "dialogResult: Cancel\n"
              "netViewChange: \n"
              "chosenSignalling: \n");
    EXPECT_EQ(profile(), PROFILE);
}

TEST_F(OptionsTerminalTest, TypedDelayAndChosenModelAndPortAreWrittenAfterEnter) {
    ASSERT_NO_FATAL_FAILURE(start());
    terminal_->pressKeys({"Tab", "Down"});
    waitFor("UPS model type          Velda-UPS");
    // F4 opens the port list under the field: frame at column 31 on row 6, COM1 on row 7 and COM10
    // on row 16, ten entries in order.
    terminal_->pressKeys({"Tab", "F4"});
    waitFor("│COM10");
    const Rows open = terminal_->screen();
    EXPECT_EQ(testing::columnOf(open[PORT_ROW + 1], "┌───────────────────────────────────────┐"),
              31);
    EXPECT_EQ(testing::columnOf(open[PORT_ROW + 2], "│COM1 "), 31);
    EXPECT_EQ(testing::columnOf(open[PORT_ROW + 11], "│COM10 "), 31);
    // The list opens on the current port, COM3, so two Downs land on COM5.
    terminal_->pressKeys({"Down", "Down", "Enter"});
    waitFor("Port Name               COM5");
    terminal_->pressKeys({"Tab"});
    // After Tab the cursor rests after the one-character "5".
    ASSERT_TRUE(cursorAt(FIELD_COLUMN + 1, DELAY_ROW));
    // The text is selected when the focus arrives: typing replaces it.
    terminal_->type("45");
    waitFor("Message delay            45 ");
    terminal_->pressKeys({"Enter"});
    expectEnd();
    EXPECT_EQ(printed(),
              "targetDirectory: /opt/quellmark\n"
              "dialogResult: Ok\n"
              "netViewChange: No Change\n"
              "chosenSignalling: Smart\n");
    // SignallingType follows the chosen model, Velda-UPS giving Smart as the printed
    // chosenSignalling shows. The keys left untouched keep their values.
    EXPECT_EQ(profile(),
              "[ Ups ]\n"
              " SignallingType = Smart\n"
              " PortName = COM5\n"
              " NetViewAlerts = No\n"
              " Standalone = Yes\n"
              "[ LineFail ]\n"
              " ShutdownDelay = 60\n"
              " Actions = LU\n"
              " NotifyDelay = 45\n"
              " NotifyInterval = 30\n"
              "[ EventLogging ]\n"
              " EventLogName = /opt/quellmark/events.log\n"
              "[ DataLogging ]\n"
              " DataLogName = /opt/quellmark/data.log\n"
              "[ ErrorLogging ]\n"
              " ErrorLogName = /opt/quellmark/errors.log\n");
}

TEST_F(OptionsTerminalTest, OkWithAWrongIntervalShowsTheMessageAndMovesTheFocusThere) {
    ASSERT_NO_FATAL_FAILURE(start());
    // From the directory field four Tabs pass the model, port and delay fields to the interval.
    // FIELD_COLUMN + 2 is just after "30".
    terminal_->pressKeys({"Tab", "Tab", "Tab", "Tab"});
    ASSERT_TRUE(cursorAt(FIELD_COLUMN + 2, INTERVAL_ROW));
    terminal_->type("5");
    waitFor("Message interval         5 ");
    // Away to the NetView check box, past the two radio buttons and the duration field, which
    // is disabled while "No limit" is chosen; OK from there.
    terminal_->pressKeys({"Tab", "Tab", "Tab"});
    // Column 11, row 17 is inside the check box's brackets. Enter there acts as OK, the default
    // button.
    ASSERT_TRUE(cursorAt(11, 17));
    terminal_->pressKeys({"Enter"});
    waitFor("NotifyInterval must have a value between 10 and 32767.");
    const Rows screen = terminal_->screen();
    // The error box opens over the dialog at column 9. Its only button, "[> OK <]", starts at
    // column 35, with the cursor on the "O" at 38.
    EXPECT_EQ(testing::columnOf(screen[9], "┌───────────────────── Install Error "), 9);
    EXPECT_EQ(testing::columnOf(screen[11],
                                "│  NotifyInterval must have a value between 10 and 32767.  │"),
              9);
    EXPECT_EQ(testing::columnOf(screen[13], "[> OK <]"), 35);
    EXPECT_TRUE(cursorAt(38, 13));

    // Closing the message puts the focus back on the interval field with its text selected. The
    // cursor rests after the one-character "5", and typing replaces it.
    terminal_->pressKeys({"Enter"});
    ASSERT_TRUE(terminal_->waitUntil(
        [&] { return terminal_->screen()[11].find("NotifyInterval") == std::string::npos; }));
    EXPECT_TRUE(cursorAt(FIELD_COLUMN + 1, INTERVAL_ROW));
    terminal_->type("20");
    waitFor("Message interval         20 ");
    terminal_->pressKeys({"Enter"});
    expectEnd();
    EXPECT_EQ(printed(),
              "targetDirectory: /opt/quellmark\n"
              "dialogResult: Ok\n"
              "netViewChange: No Change\n"
              "chosenSignalling: Simple\n");
    EXPECT_NE(profile().find(" NotifyInterval = 20\n"), std::string::npos) << profile();
    // Only the interval was edited, so the delay keeps its profile value of 5.
    EXPECT_NE(profile().find(" NotifyDelay = 5\n"), std::string::npos) << profile();
}

}  // namespace
}  // namespace qm
