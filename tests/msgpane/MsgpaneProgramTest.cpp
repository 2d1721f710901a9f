// The msgpane program as it is installed, started by the test against a sender of its own.
//
// Without a display or a terminal the program cannot show its window and writes the message to
// standard error instead, which lets these tests read what it would have shown. The last test
// gives it a display (Qt's VNC platform) and presses Escape through it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/msgpane/ChildProcess.h"
#include "tests/msgpane/PopupServer.h"
#include "tests/msgpane/VncClient.h"

namespace qm {
namespace {

using namespace std::string_literals;
using testing::ChildProcess;
using testing::PopupServer;

const std::string MSGPANE = QM_BINARY_DIR "/bin/msgpane";
// Generous: only a hung program comes near it.
constexpr int PATIENCE_SECONDS = 60;
constexpr uid_t NOBODY = 65534;

TEST(MsgpaneProgramTest, ShowsTheTextOfTheMessageAndExitsWithZero) {
    const std::string a256(256, 'a');
    struct Case {
        const char* what;
        std::optional<std::string> sent;
        std::vector<std::string> arguments;
        std::string standardError;
    };
    const Case cases[] = {
        {"text with NUL",
         "Power failure\0junk"s,
         {},
         "msgpane: cannot show the message window; message: Power failure\n"},
        {"text without NUL", "abc"s, {}, "msgpane: cannot show the message window; message: abc\n"},
        {"300 bytes",
         a256 + std::string(44, 'b'),
         {},
         "msgpane: cannot show the message window; message: " + a256 + "\n"},
        {"empty message",
         ""s,
         {},
         "msgpane: cannot show the message window; message: test 1 2 3\n"},
        {"closed without a message",
         std::nullopt,
         {},
         "msgpane: cannot show the message window; message: test 1 2 3\n"},
        {"control characters",
         "bell\a\x1b[2Jend\n"s,
         {},
         "msgpane: cannot show the message window; message: bell??[2Jend?\n"},
        {"arguments ignored",
         "abc"s,
         {"--help", "-x"},
         "msgpane: cannot show the message window; message: abc\n"},
    };
    for (const Case& test : cases) {
        PopupServer server(test.sent);
        ASSERT_TRUE(server.isListening()) << test.what;
        ChildProcess msgpane(MSGPANE, test.arguments, {});
        ASSERT_TRUE(msgpane.waitForEnd(PATIENCE_SECONDS)) << test.what;
        EXPECT_EQ(msgpane.exitCode(), 0) << test.what;
        EXPECT_EQ(msgpane.standardError(), test.standardError) << test.what;
        const PopupServer::Observed observed = server.finish();
        EXPECT_TRUE(observed.clientClosed) << test.what;
        EXPECT_EQ(observed.clientWrote, "") << test.what;
    }
}

// Not even the attempt to show a window is made: nothing is written, whatever the display.
TEST(MsgpaneProgramTest, WithoutASenderItEndsAtOnceShowingNothing) {
    for (const std::vector<std::string>& environment :
         {std::vector<std::string>{}, std::vector<std::string>{"QT_QPA_PLATFORM=offscreen"}}) {
        ChildProcess msgpane(MSGPANE, {}, environment);
        ASSERT_TRUE(msgpane.waitForEnd(PATIENCE_SECONDS));
        EXPECT_EQ(msgpane.exitCode(), 0);
        EXPECT_EQ(msgpane.standardError(), "");
    }
}

TEST(MsgpaneProgramTest, ASenderOfAnotherUserIsIgnored) {
    if (getuid() != 0) {
        GTEST_SKIP() << "needs root to create the channel under another user id";
    }
    PopupServer server("Forged message\0"s, NOBODY);
    ASSERT_TRUE(server.isListening());
    ChildProcess msgpane(MSGPANE, {}, {"QT_QPA_PLATFORM=offscreen"});
    ASSERT_TRUE(msgpane.waitForEnd(PATIENCE_SECONDS));
    EXPECT_EQ(msgpane.exitCode(), 0);
    EXPECT_EQ(msgpane.standardError(), "");
    EXPECT_EQ(server.finish().clientWrote, "");
}

TEST(MsgpaneProgramTest, TheWindowStaysUntilEscapeIsPressed) {
    if (access(QM_BINARY_DIR "/lib/quellmark/libqm-frontend-qt.so", F_OK) != 0) {
        GTEST_SKIP() << "built without the Qt frontend";
    }
    const int port = testing::VncClient::freePort();
    ASSERT_GT(port, 0);
    PopupServer server("Power failure\0"s);
    ASSERT_TRUE(server.isListening());
    ChildProcess msgpane(MSGPANE, {},
                         {"QT_QPA_PLATFORM=vnc:size=800x600:port=" + std::to_string(port),
                          "XDG_RUNTIME_DIR=" + ::testing::TempDir()});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(PATIENCE_SECONDS);

    testing::VncClient screen;
    ASSERT_TRUE(screen.connect(port, deadline)) << screen.failure();
    ASSERT_TRUE(screen.waitForDrawing(deadline)) << screen.failure();
    EXPECT_TRUE(server.finish().clientClosed);
    EXPECT_FALSE(msgpane.hasEnded());
    ASSERT_TRUE(screen.pressKey(testing::KEY_ESCAPE)) << screen.failure();

    ASSERT_TRUE(msgpane.waitForEnd(PATIENCE_SECONDS)) << msgpane.standardError();
    EXPECT_EQ(msgpane.exitCode(), 0);
    EXPECT_EQ(msgpane.standardError().find("msgpane:"), std::string::npos)
        << msgpane.standardError();
}

}  // namespace
}  // namespace qm
