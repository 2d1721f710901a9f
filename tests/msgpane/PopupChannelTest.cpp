// Reading the one message from the popup channel, against a sender made by the test.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "msgpane/PopupChannel.h"
#include "tests/msgpane/PopupServer.h"

namespace qm {
namespace {

using namespace std::string_literals;
using testing::PopupServer;

// The user id under which the channel is created or read, so that the channel and its reader
// belong to different users.
constexpr uid_t NOBODY = 65534;

// Unlike the shown text, the received bytes keep their NUL and anything after it. Only the
// packet's first 256 bytes arrive. A channel closed without a message yields an empty string, not
// nullopt.
TEST(PopupChannelTest, ReadsOneMessageOfAtMost256BytesAndWritesNothing) {
    const std::string a256(256, 'a');
    struct Case {
        const char* what;
        std::optional<std::string> sent;
        std::string received;
    };
    const Case cases[] = {
        {"text with NUL", "Power failure\0"s, "Power failure\0"s},
        {"text without NUL", "abc"s, "abc"s},
        {"300 bytes", a256 + std::string(44, 'b'), a256},
        {"empty message", ""s, ""s},
        {"closed without a message", std::nullopt, ""s},
    };
    // Each case needs its own server, because a server serves one client and then exits.
    for (const Case& test : cases) {
        PopupServer server(test.sent);
        ASSERT_TRUE(server.isListening()) << test.what;
        const std::optional<std::string> message = receivePopupMessage();
        // finish runs only after the reader is done, so the report includes whether the client
        // closed its end.
        const PopupServer::Observed observed = server.finish();
        ASSERT_TRUE(message.has_value()) << test.what;
        EXPECT_EQ(*message, test.received) << test.what;
        EXPECT_TRUE(observed.accepted) << test.what;
        EXPECT_TRUE(observed.clientClosed) << test.what;
        EXPECT_EQ(observed.clientWrote, "") << test.what;
    }
}

// With no server listening on the channel, there is nothing to read.
TEST(PopupChannelTest, NoChannelMeansNoMessage) {
    EXPECT_EQ(receivePopupMessage(), std::nullopt);
}

TEST(PopupChannelTest, AChannelOfAnotherUserIsTreatedAsAbsent) {
    if (getuid() != 0) {
        GTEST_SKIP() << "needs root to create the channel under another user id";
    }
    PopupServer server("Forged message\0"s, NOBODY);
    ASSERT_TRUE(server.isListening());
    EXPECT_EQ(receivePopupMessage(), std::nullopt);
    const PopupServer::Observed observed = server.finish();
    EXPECT_TRUE(observed.clientClosed);
    EXPECT_EQ(observed.clientWrote, "");
}

// The sender of the popup normally runs as root; users other than root read its channel.
TEST(PopupChannelTest, AChannelOfRootIsReadByOtherUsers) {
    if (getuid() != 0) {
        GTEST_SKIP() << "needs root to read the channel as another user";
    }
    PopupServer server("Power failure\0"s);
    ASSERT_TRUE(server.isListening());
    // The forked reader drops to NOBODY, setting the group before the user while it still has
    // root. Its exit code tells the parent the outcome: 2 when it could not drop, 1 for a wrong
    // message and 0 for a match.
    const pid_t reader = fork();
    if (reader == 0) {
        if (setgid(NOBODY) != 0 || setuid(NOBODY) != 0) {
            _exit(2);
        }
        _exit(receivePopupMessage() == "Power failure\0"s ? 0 : 1);
    }
    int status = -1;
    // The reader is reaped before the server is finished, so its status is known.
    ASSERT_EQ(waitpid(reader, &status, 0), reader);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "reader status " << status;
    EXPECT_TRUE(server.finish().clientClosed);
}

}  // namespace
}  // namespace qm
