// msgpane as installed, on a terminal without a display: a sender of the test's own offers the
// message, msgpane shows it in its dialog in the terminal, and Escape ends it with exit code 0.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/msgpane/PopupServer.h"
#include "tests/tui/EndReport.h"
#include "tests/tui/TmuxTerminal.h"

namespace qm {
namespace {

using testing::PopupServer;
using testing::TmuxTerminal;
using Rows = std::vector<std::string>;

const std::string MSGPANE = QM_BINARY_DIR "/bin/msgpane";

class MsgpaneTerminalTest : public ::testing::Test {
  protected:
    // Starts msgpane in a terminal of the given size against a sender of `message`.
    void start(const std::string& message, int columns, int rows) {
        // The channel's name is one per machine: a test of another build may hold it a while.
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::seconds(TmuxTerminal::PATIENCE_SECONDS);
        for (;;) {
            server_ = std::make_unique<PopupServer>(message);
            if (server_->isListening() || std::chrono::steady_clock::now() > deadline) {
                break;
            }
            server_.reset();
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        ASSERT_TRUE(server_->isListening()) << "the popup channel stays taken";
        terminal_ = std::make_unique<TmuxTerminal>(
            columns, rows,
            testing::WITHOUT_DISPLAY + "LANG=C.UTF-8 " + testing::shellQuoted(MSGPANE) +
                " --ignored-argument >out.txt 2>err.txt </dev/null; " + testing::END_REPORT);
        ASSERT_TRUE(terminal_->isStarted());
    }

    void waitFor(const std::string& text) {
        ASSERT_TRUE(terminal_->waitForText(text)) << "no \"" << text << "\" in\n"
                                                  << terminal_->dump();
    }

    // Escape dismisses the window; msgpane ends with 0, the terminal as it was, the channel
    // closed without a byte written into it.
    void expectEscapeEndsIt() {
        terminal_->pressKeys({"Escape"});
        waitFor("modes:");
        const Rows screen = terminal_->screen();
        EXPECT_EQ(screen[0], "exit=0") << terminal_->dump();
        EXPECT_EQ(screen[1], testing::SANE_MODES);
        EXPECT_EQ(terminal_->paneValue("#{alternate_on} #{cursor_flag} #{keypad_cursor_flag}"),
                  "0 1 0");
        EXPECT_EQ(testing::readFile(terminal_->directory() + "/out.txt"), "");
        EXPECT_EQ(testing::readFile(terminal_->directory() + "/err.txt"), "");
        const PopupServer::Observed observed = server_->finish();
        EXPECT_TRUE(observed.clientClosed);
        EXPECT_EQ(observed.clientWrote, "");
    }

    std::unique_ptr<PopupServer> server_;
    std::unique_ptr<TmuxTerminal> terminal_;
};

std::string repeated(const std::string& text, int times) {
    std::string result;
    for (int time = 0; time < times; ++time) {
        result += text;
    }
    return result;
}

// Dialog 100 is 93 x 19 cells. On a 100 x 30 terminal its frame is moved left to stay on the
// screen (column 7) and stands 9 rows above the bottom (rows 2 to 20); the text control spans
// frame columns 1 to 91 and rows 5 to 11, and centres the message both ways.
TEST_F(MsgpaneTerminalTest, ShowsTheMessageCentredInItsWindowAndEscapeEndsIt) {
    ASSERT_NO_FATAL_FAILURE(
        start(std::string("Power failure on the main line\0junk", 35), 100, 30));
    waitFor("Power failure on the main line");
    const Rows screen = terminal_->screen();
    EXPECT_EQ(testing::columnOf(screen[2], "┌"), 7);
    EXPECT_EQ(testing::columnOf(screen[2], " Quellmark Plus "), 45);
    EXPECT_EQ(testing::columnOf(screen[2], "┐"), 99);
    EXPECT_EQ(testing::columnOf(screen[20], "└"), 7);
    EXPECT_EQ(testing::columnOf(screen[10], "Power failure on the main line"), 38);
    for (const int row : {3, 9, 11, 19}) {
        EXPECT_EQ(screen[static_cast<std::size_t>(row)], "       │" + std::string(91, ' ') + "│")
            << row;
    }
    EXPECT_EQ(screen[10].find("junk"), std::string::npos);
    expectEscapeEndsIt();
}

TEST_F(MsgpaneTerminalTest, LongMessageBreaksIntoLinesAndStopsAfter256Bytes) {
    ASSERT_NO_FATAL_FAILURE(start(repeated("power ", 50), 100, 30));
    waitFor("power power");
    const Rows screen = terminal_->screen();
    const std::string fifteen = repeated("power ", 14) + "power";
    EXPECT_EQ(screen[9], "       │ " + fifteen + " │");
    EXPECT_EQ(screen[10], "       │ " + fifteen + " │");
    // Bytes 180 to 255: twelve words and the first four letters of the next.
    EXPECT_EQ(screen[11], "       │       " + repeated("power ", 12) + "powe        │");
    expectEscapeEndsIt();
}

TEST_F(MsgpaneTerminalTest, OnAnEightyColumnTerminalItSaysHowMuchRoomItNeeds) {
    ASSERT_NO_FATAL_FAILURE(start("Power failure", 80, 24));
    waitFor("Please enlarge it.");
    const Rows screen = terminal_->screen();
    EXPECT_EQ(Rows(screen.begin() + 11, screen.begin() + 13),
              Rows({"  The dialog \"Quellmark Plus\" needs a terminal of 93 x 19 characters; "
                    "this one",
                    "                        has 80 x 24. Please enlarge it."}))
        << terminal_->dump();
    terminal_->resize(100, 24);
    waitFor("Power failure");
    expectEscapeEndsIt();
}

}  // namespace
}  // namespace qm
