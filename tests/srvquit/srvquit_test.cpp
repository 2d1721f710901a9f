// srvquit against a stand-in `notes` command placed first on PATH.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string kSrvquit = QM_BINARY_DIR "/bin/srvquit";

class SrvquitTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp fills in the six X's in place, so the pattern has to be a writable array; after
        // the call it holds the name of the folder it created.
        char pattern[] = "/tmp/srvquit-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    // remove_all also removes the notes script and any files it wrote, such as "arguments" or
    // "ran".
    void TearDown() override { fs::remove_all(dir_); }

    // Puts an executable shell script named `notes` into the test's PATH folder.
    void installNotes(const std::string& body) {
        const fs::path script = dir_ / "notes";
        // The ofstream is a temporary that is closed at the end of this statement, so the script
        // is complete on disk before its permissions are set.
        std::ofstream(script) << "#!/bin/sh\n" << body;
        // owner_all replaces every permission bit with read, write and execute for the owner,
        // which is all execve needs when the same user runs it.
        fs::permissions(script, fs::perms::owner_all);
    }

    // Runs srvquit with PATH = the test folder followed by the system's folders; returns its
    // exit status, or -1 when it did not exit normally.
    int runSrvquit(const std::vector<std::string>& arguments = {},
                   const std::string& wrapper = "") const {
        // The child's environment holds this one variable and nothing else; /usr/bin and /bin come
        // after the test folder so the script's own tools (printf, dirname, touch, kill) are still
        // found.
        const std::string path = "PATH=" + dir_.string() + ":/usr/bin:/bin";
        const pid_t child = fork();
        // In the child execve replaces the process; _exit(120) runs only when execve fails, and
        // _exit skips the atexit handlers of the copied test process.
        if (child == 0) {
            std::vector<std::string> words;
            if (!wrapper.empty()) {
                // sh -c runs the wrapper text followed by "$@"; "wrapper" becomes $0 and srvquit
                // with its arguments become $1 onward, so a wrapper that ends in exec starts
                // srvquit with them.
                words = {"/bin/sh", "-c", wrapper + " \"$@\"", "wrapper"};
            }
            words.push_back(kSrvquit);
            words.insert(words.end(), arguments.begin(), arguments.end());
            std::vector<char*> argv;
            for (auto& word : words) {
                // words stays in scope until execve, so these pointers into its strings remain
                // valid.
                argv.push_back(word.data());
            }
            argv.push_back(nullptr);
            std::string pathEntry = path;
            // A copy of path, because execve takes non-const char pointers.
            char* envp[] = {pathEntry.data(), nullptr};
            execve(argv[0], argv.data(), envp);
            _exit(120);
        }
        int status = 0;
        waitpid(child, &status, 0);
        // Ending by a signal gives -1, which none of the tests expects.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string readFile(const std::string& name) const {
        std::ifstream in(dir_ / name);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path dir_;
};

TEST_F(SrvquitTest, PassesTheCommandsExitStatusThrough) {
    // Each status, 200 included, must come back unchanged, and the same folder's script is simply
    // overwritten for the next one.
    for (int status : {0, 1, 3, 42, 200}) {
        installNotes("exit " + std::to_string(status) + "\n");
        EXPECT_EQ(runSrvquit(), status) << "notes exiting with " << status;
    }
}

TEST_F(SrvquitTest, RunsNotesWithExactlyServerAndQuitFlag) {
    // The script writes its argument count and then each argument, each followed by "|", into
    // "arguments" beside itself; "2|server|-q|" therefore means exactly two arguments.
    installNotes("printf '%s|' \"$#\" \"$@\" > \"$(dirname \"$0\")/arguments\"\n");
    ASSERT_EQ(runSrvquit(), 0);
    EXPECT_EQ(readFile("arguments"), "2|server|-q|");
}

TEST_F(SrvquitTest, IgnoresItsOwnArguments) {
    installNotes("printf '%s|' \"$#\" \"$@\" > \"$(dirname \"$0\")/arguments\"\nexit 5\n");
    // srvquit's own arguments, including one with a blank, never reach notes, and the script's
    // status 5 still comes back.
    EXPECT_EQ(runSrvquit({"--help", "-x", "other server"}), 5);
    EXPECT_EQ(readFile("arguments"), "2|server|-q|");
}

TEST_F(SrvquitTest, ShellEndedBySignalGives99) {
    // The stand-in kills the shell that runs it, so the shell ends abnormally.
    installNotes("kill -KILL $PPID\nexit 0\n");
    EXPECT_EQ(runSrvquit(), 99);
}

TEST_F(SrvquitTest, MissingNotesGivesTheShellsNotFoundStatus) {
    // Without any notes on PATH the result is 127, the status POSIX shells give for a command they
    // cannot find.
    EXPECT_EQ(runSrvquit(), 127);
}

TEST_F(SrvquitTest, NoShellGives255AndRunsNothing) {
    // Hide the shell from srvquit in a private mount namespace; needs root.
    if (geteuid() != 0 || std::system("unshare --mount true 2>/dev/null") != 0) {
        GTEST_SKIP() << "needs root and mount namespaces to hide /bin/sh";
    }
    installNotes("touch \"$(dirname \"$0\")/ran\"\n");
    std::ofstream(dir_ / "empty").close();
    // canonical follows symbolic links, so the bind mount covers the file that /bin/sh really is.
    const std::string shell = fs::canonical("/bin/sh").string();
    // Inside a new mount namespace, a shell started before the mount covers the real shell with
    // the empty file and then execs srvquit ($0) with its arguments; the mount exists only in that
    // namespace.
    const std::string hide = "exec unshare --mount /bin/sh -c 'mount --bind " +
                             (dir_ / "empty").string() + " " + shell + " && exec \"$0\" \"$@\"'";
    EXPECT_EQ(runSrvquit({}, hide), 255);
    EXPECT_FALSE(fs::exists(dir_ / "ran"));
}

}  // namespace
