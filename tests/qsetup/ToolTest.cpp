// The qsetup tool run as a user runs it: exit status, standard output and the one-line errors
// on standard error.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "TestFiles.h"

namespace qm::test {
namespace {

struct ToolRun {
    // Stays -1 when the run could not be started.
    int exitStatus = -1;
    std::string out;
    std::string err;
};

std::string readAll(int fd) {
    std::string text;
    char buffer[4096];
    ssize_t count = 0;
    // Stops at end of file, and on a read error too, since read then returns -1.
    while ((count = read(fd, buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<std::size_t>(count));
    }
    return text;
}

// Runs the built tool with the arguments; standard error goes to a file so that neither pipe
// can fill up while the other is read.
ToolRun runTool(const std::vector<std::string>& arguments) {
    ToolRun run;
    int outPipe[2];
    if (pipe(outPipe) != 0) {
        ADD_FAILURE() << "pipe";
        return run;
    }
    // The tmpfile is deleted once it is closed.
    FILE* errFile = std::tmpfile();
    if (errFile == nullptr) {
        ADD_FAILURE() << "tmpfile";
        return run;
    }
    // Flushing stdio before fork keeps buffered output from being written twice, once by each
    // process.
    static_cast<void>(std::fflush(nullptr));
    const pid_t child = fork();
    if (child == 0) {
        dup2(outPipe[1], STDOUT_FILENO);
        dup2(fileno(errFile), STDERR_FILENO);
        // After dup2 the child keeps only standard output as a write end, so the pipe reaches end
        // of file once the child has ended.
        close(outPipe[0]);
        close(outPipe[1]);
        std::vector<char*> argv;
        std::string program = QSETUP_TOOL;
        argv.push_back(program.data());
        // execv needs non-const char*, so the arguments are copied into strings the child can
        // point into; argv[0] is the program path and a null pointer ends the list.
        std::vector<std::string> copies = arguments;
        for (std::string& argument : copies) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        // _exit, unlike exit, skips the copied test process's exit handlers; a failed exec shows
        // up as status 127.
        _exit(127);
    }
    // The parent must close its own write end, or readAll would never see end of file and would
    // block.
    close(outPipe[1]);
    // Standard output is read to its end before waitpid, so a child writing more than the pipe
    // holds is never left blocked while the parent waits.
    run.out = readAll(outPipe[0]);
    close(outPipe[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // A death by signal is reported as 128 plus the signal number, as shells do: SIGKILL, 9, gives
    // 137.
    run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    // The child's writes moved the shared file offset to the end; rewinding sets it back to 0
    // before the parent reads the file.
    std::rewind(errFile);
    run.err = readAll(fileno(errFile));
    static_cast<void>(std::fclose(errFile));
    return run;
}

class ToolTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(scratch.valid()); }

    std::string profile(std::string_view content) {
        // Each call rewrites the same quellmark.ini in the test's scratch directory.
        std::string path = scratch.file("quellmark.ini");
        writeBytes(path, content);
        return path;
    }

    ScratchDir scratch;
};

struct UsageCase {
    std::vector<std::string> arguments;
    std::string err;
};

TEST_F(ToolTest, AWrongCommandLineGivesOneLineAndStatusTwo) {
    // Each wrong command line must give status 2, exactly one line on standard error and nothing
    // on standard output; "option" without the s counts as an unknown command.
    const UsageCase cases[] = {
        {{}, "qsetup: no command given (run 'qsetup --help')\n"},
        {{"option", "--profile", "p"}, "qsetup: unknown command option (run 'qsetup --help')\n"},
        {{"options", "--profile", "p", "--target", "t"},
         "qsetup options: --source is required (run 'qsetup options --help')\n"},
        {{"help", "frobnicate"},
         "qsetup: unknown command frobnicate (run 'qsetup --help' for the list)\n"},
        {{"set", "p.ini", "Ups", "PortName"},
         "qsetup set: expects PROFILE followed by SECTION KEY VALUE, once or more "
         "(run 'qsetup set --help')\n"},
        {{"get", "p.ini"}, "qsetup get: expects PROFILE SECTION KEY (run 'qsetup get --help')\n"},
        {{"write-options", "--profile", "p.ini"},
         "qsetup write-options: --target is required (run 'qsetup write-options --help')\n"},
    };
    for (const UsageCase& c : cases) {
        const ToolRun run = runTool(c.arguments);
        EXPECT_EQ(run.exitStatus, 2) << c.err;
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out, "");
    }
}

TEST_F(ToolTest, HelpGoesToStandardOutputWithStatusZero) {
    struct HelpCase {
        std::vector<std::string> arguments;
        std::string firstLine;
    };
    const HelpCase cases[] = {
        {{"--help"}, "usage: qsetup COMMAND [ARGUMENTS]\n"},
        {{"-h"}, "usage: qsetup COMMAND [ARGUMENTS]\n"},
        {{"set", "--help"},
         "usage: qsetup set PROFILE SECTION KEY VALUE [SECTION KEY VALUE ...]\n"},
        {{"get", "--help"}, "usage: qsetup get PROFILE SECTION KEY\n"},
        {{"write-options", "--help"},
         "usage: qsetup write-options --profile PROFILE --target DIR [--standalone TEXT]\n"},
        {{"options", "--help"},
         "usage: qsetup options --profile PROFILE --target DIR --source DIR [--mode N]\n"},
    };
    for (const HelpCase& c : cases) {
        const ToolRun run = runTool(c.arguments);
        EXPECT_EQ(run.exitStatus, 0) << c.firstLine;
        // Takes the text up to and including the first newline; with no newline, find gives npos,
        // npos + 1 wraps to 0, and the empty result fails the check.
        EXPECT_EQ(run.out.substr(0, run.out.find('\n') + 1), c.firstLine);
        EXPECT_NE(run.out.find("Exit status"), std::string::npos) << c.firstLine;
        EXPECT_EQ(run.err, "");
    }
}

TEST_F(ToolTest, SetWritesEveryTripleInOrder) {
    // The leading comment line must survive the rewrite.
    const std::string path = profile("; ups\n[Ups]\nPortName=COM2\n");
    // "ups" must find the existing [Ups] section regardless of case, "a ; b" must be kept whole
    // and not cut at ';', a new key joins the end of its section, and a new section is added at
    // the end of the file.
    const ToolRun run = runTool({"set", path, "ups", "PortName", "COM1", "LineFail", "NotifyDelay",
                                 "-5", "Ups", "Note", "a ; b"});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(readBytes(path),
              "; ups\n"
              "[ Ups ]\n"
              " PortName = COM1\n"
              " Note = a ; b\n"
              "[ LineFail ]\n"
              " NotifyDelay = -5\n");
}

TEST_F(ToolTest, SetStopsAtTheFirstRefusedTripleAndNamesIt) {
    const std::string path = profile("[Ups]\nPortName=COM2\n");
    // The second key contains '=' and is refused: the first triple has already been written and
    // the third is never applied.
    const ToolRun run = runTool({"set", path, "Ups", "PortName", "COM1", "Ups", "Port=Name", "COM3",
                                 "Ups", "Standalone", "Yes"});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "qsetup set: cannot set [Ups] Port=Name = COM3 in " + path + "\n");
    EXPECT_EQ(readBytes(path), "[ Ups ]\n PortName = COM1\n");
}

TEST_F(ToolTest, SetOnAMissingProfileCreatesNothing) {
    const std::string missing = scratch.file("missing.ini");
    const ToolRun run = runTool({"set", missing, "Ups", "PortName", "COM1"});
    EXPECT_EQ(run.exitStatus, 1);
    // The reason after the colon is the system's error text for the failed open.
    EXPECT_EQ(run.err, "qsetup set: cannot set [Ups] PortName = COM1 in " + missing +
                           ": No such file or directory\n");
    EXPECT_FALSE(fileExists(missing));
}

TEST_F(ToolTest, GetPrintsTheValueOrTheBuiltInDefault) {
    const std::string path = profile(
        "[Ups]\nPortName=COM2\nNote=trailing   \n[Line Condition]\nEnabled=no\nAlarm Delay=30\n");
    struct GetCase {
        std::string section;
        std::string key;
        std::string out;
    };
    // Section and key match regardless of case, trailing spaces are kept, and sections absent from
    // the profile print built-in defaults, an empty line included.
    const GetCase cases[] = {
        {"Ups", "PortName", "COM2\n"},
        {"UPS", "portname", "COM2\n"},
        {"Ups", "Note", "trailing   \n"},
        {"Line Condition", "Enabled", "no\n"},
        {"Line Condition", "Alarm Delay", "30\n"},
        {"Host Status", "Enabled", "yes\n"},
        {"device", "hardware type", "-1\n"},
        {"Battery Condition", "Message", "\n"},
    };
    for (const GetCase& c : cases) {
        const ToolRun run = runTool({"get", path, c.section, c.key});
        EXPECT_EQ(run.exitStatus, 0) << c.key << ": " << run.err;
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, "");
    }
}

TEST_F(ToolTest, GetFailsWhenThereIsNoValue) {
    const std::string path = profile("[Ups]\nPortName=\n");
    const std::string missing = scratch.file("missing.ini");
    // An empty value counts as no value, as does a key with no built-in default; a missing file
    // and a directory fail with the system's reason.
    const UsageCase cases[] = {
        {{"get", path, "Ups", "Standalone"},
         "qsetup get: no value for [Ups] Standalone in " + path + "\n"},
        {{"get", path, "Ups", "PortName"},
         "qsetup get: no value for [Ups] PortName in " + path + "\n"},
        {{"get", missing, "Line Condition", "Enabled"},
         "qsetup get: cannot read profile " + missing + ": No such file or directory\n"},
        {{"get", scratch.file(""), "Line Condition", "Enabled"},
         "qsetup get: cannot read profile " + scratch.file("") + ": Is a directory\n"},
    };
    for (const UsageCase& c : cases) {
        const ToolRun run = runTool(c.arguments);
        EXPECT_EQ(run.exitStatus, 1) << c.err;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, c.err);
    }
}

TEST_F(ToolTest, WriteOptionsWritesTheBuiltInValuesAndGetReadsThemBack) {
    const std::string path = profile(
        "[Ups]\nSignallingType=Simple\nSlaveEnabled=Yes\n[EventLogging]\n"
        "EventLogName=C:\\QM\\EVENTS.LOG\n");
    // The --target=DIR form is accepted as well as a separate argument.
    const ToolRun run = runTool(
        {"write-options", "--profile", path, "--target=/opt/quellmark", "--standalone", "Yes"});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    // The built-in table is written: empty texts, the numbers 300, 5 and 60, and log names that
    // are just the target directory and '/'; existing keys are rewritten where they stand,
    // SlaveEnabled is left alone, and missing keys and sections are added at the end.
    EXPECT_EQ(readBytes(path),
              "[ Ups ]\n"
              " SignallingType = \n"
              "SlaveEnabled=Yes\n"
              " PortName = \n"
              " NetViewAlerts = \n"
              " Standalone = Yes\n"
              "[ EventLogging ]\n"
              " EventLogName = /opt/quellmark/\n"
              "[ LineFail ]\n"
              " ShutdownDelay = 300\n"
              " Actions = \n"
              " NotifyDelay = 5\n"
              " NotifyInterval = 60\n"
              "[ DataLogging ]\n"
              " DataLogName = /opt/quellmark/\n"
              "[ ErrorLogging ]\n"
              " ErrorLogName = /opt/quellmark/\n");
    // Reading one number back through get shows that what was written can be read again.
    const ToolRun get = runTool({"get", path, "LineFail", "NotifyInterval"});
    EXPECT_EQ(get.exitStatus, 0);
    EXPECT_EQ(get.out, "60\n");
}

TEST_F(ToolTest, WriteOptionsOnAMissingProfileFailsInOneLine) {
    const std::string missing = scratch.file("missing.ini");
    const ToolRun run = runTool({"write-options", "--profile", missing, "--target", "/opt/ups"});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "qsetup write-options: the startup options were not all written to " +
                           missing + ": No such file or directory\n");
    // A failed write-options must not create the profile it was asked to write.
    EXPECT_FALSE(fileExists(missing));
}

}  // namespace
}  // namespace qm::test
