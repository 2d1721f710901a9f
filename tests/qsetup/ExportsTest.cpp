// The five entry points called as the installer calls them: the built library loaded with
// dlopen, each scenario in a process of its own so that it starts from freshly loaded module
// state.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <regex>
#include <string>

#include "FreshProcess.h"
#include "SetupParametersFixture.h"
#include "TestFiles.h"

namespace qm::test {
namespace {

// The second constant is the first after set("Ups", "PortName", "COM1"): the header and the
// changed entry are written again with spaces around the name and the '='.
constexpr const char* SMALL_PROFILE = "[Ups]\nPortName=COM2\n";
constexpr const char* SMALL_PROFILE_WITH_COM1 = "[ Ups ]\n PortName = COM1\n";

// Each test gets its own scratch directory. SetUp stops the test when the directory could not be
// made.
class ExportsTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(scratch.valid()); }

    // A profile in the scratch directory with the given content.
    std::string profile(const char* name, std::string_view content) {
        // The file is written before any scenario runs, so the child process finds it.
        std::string path = scratch.file(name);
        writeBytes(path, content);
        return path;
    }

    ScratchDir scratch;
};

// The second init replaces the first, so the set changes only second.ini. end returns 1 even when
// called again, and a set after end returns 0.
TEST_F(ExportsTest, InitTwiceReplacesTheProfileAndEndTwiceSucceeds) {
    const std::string first = profile("first.ini", SMALL_PROFILE);
    const std::string second = profile("second.ini", SMALL_PROFILE);
    // The lambda runs in a process of its own and hands back its Results. The files it changed are
    // then checked from the test process with readBytes.
    const Results results = runInFreshProcess([&](const SetupExports& qsetup) {
        return Results{qsetup.init(first.c_str()),
                       qsetup.init(second.c_str()),
                       qsetup.set("Ups", "PortName", "COM1"),
                       qsetup.end(),
                       qsetup.end(),
                       qsetup.set("Ups", "PortName", "COM3")};
    });
    EXPECT_EQ(results, (Results{1, 1, 1, 1, 1, 0}));
    EXPECT_EQ(readBytes(first), SMALL_PROFILE);
    EXPECT_EQ(readBytes(second), SMALL_PROFILE_WITH_COM1);
}

// end returns 1 with no profile open. set returns 0 both before and after it.
TEST_F(ExportsTest, EndWithoutInitSucceedsAndSetBeforeInitFails) {
    const Results results = runInFreshProcess([](const SetupExports& qsetup) {
        return Results{qsetup.set("Ups", "PortName", "COM1"), qsetup.end(),
                       qsetup.set("Ups", "PortName", "COM1")};
    });
    EXPECT_EQ(results, (Results{0, 1, 0}));
}

// A null section, key or value, or all three, makes set return 0. The profile stays open, so the
// later set still succeeds.
TEST_F(ExportsTest, SetWithANullArgumentFailsAndChangesNothing) {
    const std::string path = profile("p.ini", SMALL_PROFILE);
    const Results results = runInFreshProcess([&](const SetupExports& qsetup) {
        Results r{qsetup.init(path.c_str()), qsetup.set(nullptr, "PortName", "COM1"),
                  qsetup.set("Ups", nullptr, "COM1"), qsetup.set("Ups", "PortName", nullptr),
                  qsetup.set(nullptr, nullptr, nullptr)};
        // The file is compared inside the child, between the refused calls and the accepted one,
        // to record that the refused calls wrote nothing.
        r.push_back(readBytes(path) == SMALL_PROFILE ? 1 : 0);
        // The profile is still current after the refused calls.
        r.push_back(qsetup.set("Ups", "PortName", "COM1"));
        r.push_back(qsetup.end());
        return r;
    });
    EXPECT_EQ(results, (Results{1, 0, 0, 0, 0, 1, 1, 1}));
    EXPECT_EQ(readBytes(path), SMALL_PROFILE_WITH_COM1);
}

// end closes the profile, so the set that follows returns 0 and the file keeps its first content.
TEST_F(ExportsTest, SetAfterEndFails) {
    const std::string path = profile("p.ini", SMALL_PROFILE);
    const Results results = runInFreshProcess([&](const SetupExports& qsetup) {
        return Results{qsetup.init(path.c_str()), qsetup.end(),
                       qsetup.set("Ups", "PortName", "COM1")};
    });
    EXPECT_EQ(results, (Results{1, 1, 0}));
    EXPECT_EQ(readBytes(path), SMALL_PROFILE);
}

// A key containing '=' and a value containing a newline fail the write checks (see the
// writable-text tests). set returns 0 for both and the file is left unchanged.
TEST_F(ExportsTest, SetWhoseWriteIsRefusedFails) {
    const std::string path = profile("p.ini", SMALL_PROFILE);
    const Results results = runInFreshProcess([&](const SetupExports& qsetup) {
        return Results{qsetup.init(path.c_str()), qsetup.set("Ups", "Port=Name", "COM1"),
                       qsetup.set("Ups", "PortName", "COM1\nPortName=COM4"), qsetup.end()};
    });
    EXPECT_EQ(results, (Results{1, 0, 0, 1}));
    EXPECT_EQ(readBytes(path), SMALL_PROFILE);
}

// init succeeds for a file that does not exist, but set then returns 0 and no file is created.
TEST_F(ExportsTest, InitOfAMissingFileSucceedsButSetCreatesNothing) {
    const std::string missing = scratch.file("missing.ini");
    const Results results = runInFreshProcess([&](const SetupExports& qsetup) {
        return Results{qsetup.init(missing.c_str()), qsetup.set("Ups", "PortName", "COM1"),
                       qsetup.end()};
    });
    EXPECT_EQ(results, (Results{1, 0, 1}));
    EXPECT_FALSE(fileExists(missing));
}

// init(nullptr) returns 0. Before any init it opens nothing, so set fails. After a good init it
// leaves that profile current, so the later set writes to it.
TEST_F(ExportsTest, InitWithANullNameFailsAndKeepsTheCurrentProfile) {
    const std::string path = profile("p.ini", SMALL_PROFILE);
    const Results results = runInFreshProcess([&](const SetupExports& qsetup) {
        return Results{
            qsetup.init(nullptr), qsetup.set("Ups", "PortName", "COM3"), qsetup.init(path.c_str()),
            qsetup.init(nullptr), qsetup.set("Ups", "PortName", "COM1"), qsetup.end()};
    });
    EXPECT_EQ(results, (Results{0, 0, 1, 0, 1, 1}));
    EXPECT_EQ(readBytes(path), SMALL_PROFILE_WITH_COM1);
}

// A profile as an older installation left it: log names of the old system, a comment inside
// the changed section, the slave keys, and no NetViewAlerts entry yet.
constexpr const char* INSTALLED_PROFILE =
    "; Quellmark Plus profile\n"
    "[Ups]\n"
    "SignallingType=Smart\n"
    "; serial line of the UPS\n"
    "PortName=COM2\n"
    "SlaveEnabled=Yes\n"
    "MasterName=ups-master\n"
    "Standalone=No\n"
    "\n"
    "[LineFail]\n"
    "ShutdownDelay=120\n"
    "Actions=LUS\n"
    "NotifyDelay=10\n"
    "NotifyInterval=30\n"
    "\n"
    "[EventLogging]\n"
    "EventLogName=D:\\UPS\\EVENTS.LOG\n"
    "\n"
    "[DataLogging]\n"
    "DataLogName=/var/log/ups/data.log\n"
    "\n"
    "[ErrorLogging]\n"
    "ErrorLogName=errors.log\n";

// The built-in values written over it for the target /opt/ups and the standalone value Yes:
// every option that the profile keeps, in table order, the log names the target directory
// with "/" (nothing was loaded, so the names are empty); SlaveEnabled and MasterName untouched.
constexpr const char* BUILT_IN_OPTIONS_WRITTEN =
    "; Quellmark Plus profile\n"
    "[ Ups ]\n"
    " SignallingType = \n"
    "; serial line of the UPS\n"
    " PortName = \n"
    "SlaveEnabled=Yes\n"
    "MasterName=ups-master\n"
    " Standalone = Yes\n"
    "\n"
    " NetViewAlerts = \n"
    "[ LineFail ]\n"
    " ShutdownDelay = 300\n"
    " Actions = \n"
    " NotifyDelay = 5\n"
    " NotifyInterval = 60\n"
    "\n"
    "[ EventLogging ]\n"
    " EventLogName = /opt/ups/\n"
    "\n"
    "[ DataLogging ]\n"
    " DataLogName = /opt/ups/\n"
    "\n"
    "[ ErrorLogging ]\n"
    " ErrorLogName = /opt/ups/\n";

// One writeOptions call with profile, target and standalone value returns 1, and the file must
// equal BUILT_IN_OPTIONS_WRITTEN byte for byte.
TEST_F(ExportsTest, WriteOptionsInAFreshProcessWritesTheBuiltInValues) {
    const std::string path = profile("quellmark.ini", INSTALLED_PROFILE);
    const Results results = runInFreshProcess([&](const SetupExports& qsetup) {
        InstallerParameters parameters;
        parameters.set(&SetupParameters::profileName, path);
        parameters.set(&SetupParameters::targetDirectory, "/opt/ups");
        parameters.set(&SetupParameters::standaloneValue, "Yes");
        return Results{qsetup.writeOptions(parameters.block())};
    });
    EXPECT_EQ(results, (Results{1}));
    EXPECT_EQ(readBytes(path), BUILT_IN_OPTIONS_WRITTEN);
}

// A target ending in "/" gives the same log names as "/opt/ups", and a second writeOptions yields
// the same file. Each writeOptions leaves no profile open, so the set after it returns 0, even
// after init.
TEST_F(ExportsTest, WriteOptionsTwiceWritesTheSameFileAndLeavesNoProfileForSet) {
    const std::string path = profile("quellmark.ini", INSTALLED_PROFILE);
    const Results results = runInFreshProcess([&](const SetupExports& qsetup) {
        InstallerParameters parameters;
        parameters.set(&SetupParameters::profileName, path);
        parameters.set(&SetupParameters::targetDirectory, "/opt/ups/");
        parameters.set(&SetupParameters::standaloneValue, "Yes");
        Results r{qsetup.init(path.c_str()), qsetup.writeOptions(parameters.block())};
        r.push_back(qsetup.set("Ups", "PortName", "COM1"));
        r.push_back(qsetup.writeOptions(parameters.block()));
        r.push_back(qsetup.set("Ups", "PortName", "COM1"));
        return r;
    });
    EXPECT_EQ(results, (Results{1, 1, 0, 1, 0}));
    EXPECT_EQ(readBytes(path), BUILT_IN_OPTIONS_WRITTEN);
}

// For a profile that does not exist, writeOptions returns 0, creates nothing and closes the
// profile opened by init. The set then returns 0 and current.ini is unchanged.
TEST_F(ExportsTest, WriteOptionsOnAMissingProfileCreatesNothingAndClosesTheCurrentOne) {
    const std::string current = profile("current.ini", SMALL_PROFILE);
    const std::string missing = scratch.file("missing.ini");
    const Results results = runInFreshProcess([&](const SetupExports& qsetup) {
        InstallerParameters parameters;
        parameters.set(&SetupParameters::profileName, missing);
        parameters.set(&SetupParameters::targetDirectory, "/opt/ups");
        return Results{qsetup.init(current.c_str()), qsetup.writeOptions(parameters.block()),
                       qsetup.set("Ups", "PortName", "COM1")};
    });
    EXPECT_EQ(results, (Results{1, 0, 0}));
    EXPECT_FALSE(fileExists(missing));
    EXPECT_EQ(readBytes(current), SMALL_PROFILE);
}

// A block without a profile name opens nothing, so the profile the installer opened with INIT
// stays current.
TEST_F(ExportsTest, WriteOptionsWithoutAProfileNameKeepsTheCurrentProfile) {
    // Here writeOptions returns 0, yet the set on the profile from init still succeeds and changes
    // current.ini.
    const std::string current = profile("current.ini", SMALL_PROFILE);
    const Results results = runInFreshProcess([&](const SetupExports& qsetup) {
        InstallerParameters parameters;
        parameters.set(&SetupParameters::targetDirectory, "/opt/ups");
        // The profile name is nulled on the block itself.
        parameters.block()->profileName = nullptr;
        return Results{qsetup.init(current.c_str()), qsetup.writeOptions(parameters.block()),
                       qsetup.set("Ups", "PortName", "COM1"), qsetup.end()};
    });
    EXPECT_EQ(results, (Results{1, 0, 1, 1}));
    EXPECT_EQ(readBytes(current), SMALL_PROFILE_WITH_COM1);
}

// A null block, a null target directory and a null standalone value each make writeOptions return
// 0. The file keeps its installed content.
TEST_F(ExportsTest, WriteOptionsWithAMissingBlockOrFieldWritesNothing) {
    const std::string path = profile("quellmark.ini", INSTALLED_PROFILE);
    const Results results = runInFreshProcess([&](const SetupExports& qsetup) {
        InstallerParameters noTarget;
        noTarget.set(&SetupParameters::profileName, path);
        noTarget.block()->targetDirectory = nullptr;
        InstallerParameters noStandalone;
        noStandalone.set(&SetupParameters::profileName, path);
        noStandalone.set(&SetupParameters::targetDirectory, "/opt/ups");
        noStandalone.block()->standaloneValue = nullptr;
        return Results{qsetup.writeOptions(nullptr), qsetup.writeOptions(noTarget.block()),
                       qsetup.writeOptions(noStandalone.block())};
    });
    EXPECT_EQ(results, (Results{0, 0, 0}));
    EXPECT_EQ(readBytes(path), INSTALLED_PROFILE);
}

TEST_F(ExportsTest, WriteOptionsCutsLogNamesInALongTargetDirectoryAtTheField) {
    const std::string path = profile("quellmark.ini", "[EventLogging]\nEventLogName=x.log\n");
    // 1 + 254 = 255 characters, as long as the longest value the write checks accept.
    const std::string longTarget = "/" + std::string(254, 't');
    const Results results = runInFreshProcess([&](const SetupExports& qsetup) {
        InstallerParameters parameters;
        parameters.set(&SetupParameters::profileName, path);
        parameters.set(&SetupParameters::targetDirectory, longTarget);
        return Results{qsetup.writeOptions(parameters.block())};
    });
    EXPECT_EQ(results, (Results{1}));
    const std::string content = readBytes(path);
    // The 255-character directory fills the whole field; "/" and the name are cut off.
    EXPECT_NE(content.find("[ EventLogging ]\n EventLogName = " + longTarget + "\n"),
              std::string::npos)
        << content;
    EXPECT_NE(content.find("[ ErrorLogging ]\n ErrorLogName = " + longTarget + "\n"),
              std::string::npos)
        << content;
}

// The time stamp as the library writes it: "HH:MM Month DD YYYY", English month names.
bool isTimeStamp(const char* text) {
    // Built once per process. regex_match needs the whole text to fit the form, so extra
    // characters fail the match.
    static const std::regex form(
        "[0-2][0-9]:[0-5][0-9] (January|February|March|April|May|June|July|August|September|"
        "October|November|December) [0-3][0-9] [0-9]{4}");
    return std::regex_match(text, form);
}

// 1 when the block's dialogResult is still "unchanged" and its timeStamp has the time stamp's
// form; 0 otherwise.
std::int32_t stampedAndUnanswered(SetupParameters* block) {
    // Both fields are C strings in the block. Returns 1 only when the result text is exactly
    // "unchanged" and the stamp fits the form.
    return std::string(block->dialogResult) == "unchanged" && isTimeStamp(block->timeStamp) ? 1 : 0;
}

// For each module name, including an empty one, runOptionsDialog returns 1, stamps the block and
// leaves dialogResult "unchanged". It also closes the profile from init, so the set fails and the
// file stays as it was.
TEST_F(ExportsTest, RunOptionsDialogWithAModuleNameWithoutTheDialogShowsNothing) {
    const std::string path = profile("quellmark.ini", SMALL_PROFILE);
    // Each name runs in a fresh process, so no module state carries over between names.
    for (const char* moduleName : {"libc.so.6", "libqsetup-elsewhere.so", ""}) {
        SCOPED_TRACE(moduleName);
        const Results results = runInFreshProcess([&](const SetupExports& qsetup) {
            InstallerParameters parameters;
            parameters.set(&SetupParameters::profileName, path);
            parameters.set(&SetupParameters::moduleName, moduleName);
            parameters.set(&SetupParameters::dialogResult, "unchanged");
            Results r{qsetup.init(path.c_str()), qsetup.runOptionsDialog(0, parameters.block())};
            r.push_back(stampedAndUnanswered(parameters.block()));
            // RUNOPTIONSDLG leaves no profile open, the installer's own included.
            r.push_back(qsetup.set("Ups", "PortName", "COM1"));
            return r;
        });
        EXPECT_EQ(results, (Results{1, 1, 1, 0}));
    }
    EXPECT_EQ(readBytes(path), SMALL_PROFILE);
}

TEST_F(ExportsTest, RunOptionsDialogWithoutDisplayOrTerminalShowsNothing) {
    const std::string path = profile("quellmark.ini", SMALL_PROFILE);
    const Results results = runInFreshProcess([&](const SetupExports& qsetup) {
        // A session of its own has no controlling terminal.
        setsid();
        // The display variables are removed only in the child process; the test process keeps its
        // environment.
        for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
            unsetenv(variable);
        }
        InstallerParameters parameters;
        parameters.set(&SetupParameters::profileName, path);
        parameters.set(&SetupParameters::dialogResult, "unchanged");
        // With no terminal and no display, runOptionsDialog returns 1, writes the time stamp and
        // leaves the result "unchanged".
        return Results{qsetup.runOptionsDialog(0, parameters.block()),
                       stampedAndUnanswered(parameters.block())};
    });
    EXPECT_EQ(results, (Results{1, 1}));
}

// With a null block, runOptionsDialog returns 1, the same value as the runs above that show
// nothing.
TEST_F(ExportsTest, RunOptionsDialogWithoutABlockFails) {
    const Results results = runInFreshProcess(
        [](const SetupExports& qsetup) { return Results{qsetup.runOptionsDialog(0, nullptr)}; });
    EXPECT_EQ(results, (Results{1}));
}

}  // namespace
}  // namespace qm::test
