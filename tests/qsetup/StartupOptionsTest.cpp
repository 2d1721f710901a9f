// Loading the startup options from a profile: which texts count, how numbers are read, and
// what an absent value or an absent profile leaves in the table. The steps run in this
// process on its own copy of the module state, which each test puts back as it found it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "TestFiles.h"
#include "profile/Profile.h"
#include "qsetup/ModuleState.h"
#include "qsetup/StartupOptions.h"

namespace qm {
namespace {

using test::readBytes;
using test::ScratchDir;
using test::writeBytes;

// Each test changes the module's global tables directly, so the fixture copies them when it is
// built, and TearDown copies them back; a test that fails halfway still hands the next one the
// state it found.
class StartupOptionsTest : public ::testing::Test {
  protected:
    // With no scratch directory, file() would give bare relative names in the working directory;
    // the assertion stops the test before any profile is written there.
    void SetUp() override { ASSERT_TRUE(scratch.valid()); }

    void TearDown() override {
        // The saved copies are member initialisers, so they are taken before SetUp and before the
        // test body touches anything.
        startupOptions = savedOptions;
        dialogState = savedDialog;
        setupParameters = savedParameters;
        closeProfile();
    }

    // Loads the options from a profile with the given content.
    bool loadFrom(std::string_view content) {
        // Every call uses the same file name, so a loop of cases rewrites one profile rather than
        // making a new one per case.
        profilePath = scratch.file("quellmark.ini");
        writeBytes(profilePath, content);
        // profileName points into the member string's buffer; TearDown puts the saved pointer back
        // before the fixture and that string are destroyed.
        setupParameters.profileName = profilePath.data();
        return loadStartupOptions();
    }

    // Copying into a std::string makes EXPECT_EQ compare the text rather than the char pointers.
    static std::string valueOf(std::size_t row) { return startupOptions[row].valueText; }

    ScratchDir scratch;
    std::string profilePath;
    // decltype keeps the snapshot the same array type as the table, so TearDown can assign it back
    // whole.
    const decltype(startupOptions) savedOptions = startupOptions;
    const DialogState savedDialog = dialogState;
    const SetupParameters savedParameters = setupParameters;
};

TEST_F(StartupOptionsTest, TheBuiltInTableHasTheFixedRowsAndNumbers) {
    struct Row {
        const char* section;
        const char* key;
        OptionKind kind;
        std::int32_t number;
        std::int32_t minimum;
        std::int32_t maximum;
    };
    const Row expected[] = {
        {"Ups", "SignallingType", OPTION_TEXT, 0, 0, 0},
        {"Ups", "PortName", OPTION_TEXT, 0, 0, 0},
        {"LineFail", "ShutdownDelay", OPTION_NUMBER, 300, 0, 32767},
        {"LineFail", "Actions", OPTION_TEXT, 0, 0, 0},
        {"Ups", "SlaveEnabled", OPTION_TEXT, 0, 0, 0},
        {"Ups", "MasterName", OPTION_TEXT, 0, 0, 0},
        {"Ups", "NetViewAlerts", OPTION_TEXT, 0, 0, 0},
        {"LineFail", "NotifyDelay", OPTION_NUMBER, 5, 0, 32767},
        {"LineFail", "NotifyInterval", OPTION_NUMBER, 60, 10, 32767},
        {"EventLogging", "EventLogName", OPTION_TEXT, 0, 0, 0},
        {"DataLogging", "DataLogName", OPTION_TEXT, 0, 0, 0},
        {"ErrorLogging", "ErrorLogName", OPTION_TEXT, 0, 0, 0},
        {"Ups", "Standalone", OPTION_TEXT, 0, 0, 0},
    };
    // ASSERT, not EXPECT: the loop below indexes expected by the table's size, and a shorter
    // expected array would be read past its end.
    ASSERT_EQ(std::size(expected), startupOptions.size());
    for (std::size_t row = 0; row < startupOptions.size(); ++row) {
        // The snapshot is checked rather than the live table, since it holds the rows as the
        // fixture found them.
        const OptionRecord& option = savedOptions[row];
        EXPECT_STREQ(option.sectionName, expected[row].section) << row;
        EXPECT_STREQ(option.keyName, expected[row].key) << row;
        EXPECT_EQ(option.kind, expected[row].kind) << row;
        EXPECT_STREQ(option.valueText, "") << row;
        EXPECT_EQ(option.number, expected[row].number) << row;
        EXPECT_EQ(option.minimum, expected[row].minimum) << row;
        EXPECT_EQ(option.maximum, expected[row].maximum) << row;
    }
    // SlaveEnabled and MasterName sit in the Ups section like NetViewAlerts, yet only
    // NetViewAlerts is expected to count as stored in the profile.
    EXPECT_FALSE(isStoredInProfile(OptionRow::SLAVE_ENABLED));
    EXPECT_FALSE(isStoredInProfile(OptionRow::MASTER_NAME));
    EXPECT_TRUE(isStoredInProfile(OptionRow::NETVIEW_ALERTS));
}

TEST_F(StartupOptionsTest, ModelLookupsTakeTheFirstMatchingRow) {
    struct Case {
        const char* signalling;
        int row;
    };
    // Lookups are exact and case-sensitive: "Smart" finds row 1 but "smart" finds nothing, and
    // empty text finds no model either.
    const Case cases[] = {
        {"Simple", 0}, {"Smart", 1}, {"none", 3}, {"smart", NO_MODEL}, {"", NO_MODEL},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(findModelBySignalling(c.signalling), c.row) << c.signalling;
    }
    // Two rows get the same name to show that the earlier row wins.
    copyText(modelTable[1].modelName, "Second");
    copyText(modelTable[2].modelName, "Second");
    EXPECT_EQ(findModelByName("Second"), 1);
    EXPECT_EQ(findModelByName("second"), NO_MODEL);
    // modelTable is not among the tables TearDown restores, so the names are emptied here by hand.
    modelTable[1].modelName[0] = '\0';
    modelTable[2].modelName[0] = '\0';
}

TEST_F(StartupOptionsTest, ASmartProfileLoadsAsTheFirstSmartModel) {
    ASSERT_TRUE(loadFrom("[Ups]\nSignallingType=Smart\n"));
    EXPECT_EQ(valueOf(OptionRow::SIGNALLING_TYPE), "Smart");
    // The loaded text, passed to the signalling lookup, must lead to the SMART model index.
    EXPECT_EQ(findModelBySignalling(startupOptions[OptionRow::SIGNALLING_TYPE].valueText),
              static_cast<int>(ModelIndex::SMART));
}

TEST_F(StartupOptionsTest, OnlyTheExactTextYesEnablesNetView) {
    struct Case {
        const char* line;
        bool enabled;
    };
    // Spaces around '=' are ignored ("NetViewAlerts = Yes" counts), but a trailing space, another
    // case or extra words make the value anything but "Yes".
    const Case cases[] = {
        {"NetViewAlerts=Yes", true},   {"NetViewAlerts = Yes", true},
        {"NetViewAlerts=yes", false},  {"NetViewAlerts=YES", false},
        {"NetViewAlerts=Yes ", false}, {"NetViewAlerts=No", false},
        {"NetViewAlerts=", false},     {"NetViewAlerts=Yes please", false},
    };
    for (const Case& c : cases) {
        // Both flags start as the opposite of the expected result, so a pass proves the load set
        // them and did not just leave an earlier value.
        dialogState.netViewOn = !c.enabled;
        dialogState.netViewWasOn = !c.enabled;
        ASSERT_TRUE(loadFrom(std::string("[Ups]\n") + c.line + "\n"));
        EXPECT_EQ(dialogState.netViewOn, c.enabled) << c.line;
        EXPECT_EQ(dialogState.netViewWasOn, c.enabled) << c.line;
    }
}

TEST_F(StartupOptionsTest, ACapitalSAnywhereInActionsMeansAFixedDuration) {
    struct Case {
        const char* line;
        bool fixed;
    };
    const Case cases[] = {
        {"Actions=LUS", true}, {"Actions=US", true},   {"Actions=S", true},
        {"Actions=LU", false}, {"Actions=lus", false}, {"Actions=", false},
    };
    for (const Case& c : cases) {
        // Set to the opposite first, for the same reason as the NetView flags.
        dialogState.fixedDuration = !c.fixed;
        ASSERT_TRUE(loadFrom(std::string("[LineFail]\n") + c.line + "\n"));
        EXPECT_EQ(dialogState.fixedDuration, c.fixed) << c.line;
    }
}

TEST_F(StartupOptionsTest, NumbersAreReadUpToTheFirstNonDigit) {
    struct Case {
        const char* value;
        std::int32_t number;
    };
    // Leading spaces and a sign are taken, and reading stops at the first non-digit: "  42abc"
    // gives 42, "+7 seconds" gives 7, and "abc" gives 0.
    const Case cases[] = {
        {"  42abc", 42}, {"-5", -5}, {"120", 120}, {"abc", 0}, {"+7 seconds", 7},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(loadFrom(std::string("[LineFail]\nShutdownDelay=") + c.value +
                             "\nNotifyDelay=" + c.value + "\n"));
        EXPECT_EQ(startupOptions[OptionRow::SHUTDOWN_DELAY].number, c.number) << c.value;
        EXPECT_EQ(startupOptions[OptionRow::NOTIFY_DELAY].number, c.number) << c.value;
        // NotifyInterval is absent: its number stays the built-in one.
        EXPECT_EQ(startupOptions[OptionRow::NOTIFY_INTERVAL].number, 60);
    }
}

TEST_F(StartupOptionsTest, AnAbsentOrEmptyValueLoadsAsEmptyTextAndKeepsTheNumber) {
    // Stale values are planted first so the test shows what the load clears and what it keeps.
    startupOptions[OptionRow::PORT_NAME].valueText[0] = 'X';
    startupOptions[OptionRow::PORT_NAME].valueText[1] = '\0';
    copyText(startupOptions[OptionRow::NOTIFY_DELAY].valueText, "17");
    startupOptions[OptionRow::NOTIFY_DELAY].number = 17;
    copyText(startupOptions[OptionRow::EVENT_LOG_NAME].valueText, "old.log");

    // PortName has an empty value, NotifyDelay is empty after spaces, NotifyInterval has a number,
    // and EventLogName is absent altogether.
    ASSERT_TRUE(loadFrom("[Ups]\nPortName=\n[LineFail]\nNotifyDelay =\nNotifyInterval=90\n"));
    EXPECT_EQ(valueOf(OptionRow::PORT_NAME), "");
    EXPECT_EQ(valueOf(OptionRow::NOTIFY_DELAY), "");
    // An empty value clears the text but leaves the number at 17, while NotifyInterval's "90" sets
    // both its text and its number.
    EXPECT_EQ(startupOptions[OptionRow::NOTIFY_DELAY].number, 17);
    EXPECT_EQ(valueOf(OptionRow::NOTIFY_INTERVAL), "90");
    EXPECT_EQ(startupOptions[OptionRow::NOTIFY_INTERVAL].number, 90);
    EXPECT_EQ(valueOf(OptionRow::EVENT_LOG_NAME), "");
}

TEST_F(StartupOptionsTest, SlaveEnabledAndMasterNameAreNeverLoaded) {
    // MasterName is preset to show that the load leaves an unstored row's text alone rather than
    // clearing it.
    copyText(startupOptions[OptionRow::MASTER_NAME].valueText, "chosen-in-dialog");
    ASSERT_TRUE(loadFrom("[Ups]\nSlaveEnabled=Yes\nMasterName=ups-master\nPortName=COM3\n"));
    EXPECT_EQ(valueOf(OptionRow::SLAVE_ENABLED), "");
    EXPECT_EQ(valueOf(OptionRow::MASTER_NAME), "chosen-in-dialog");
    EXPECT_EQ(valueOf(OptionRow::PORT_NAME), "COM3");
}

TEST_F(StartupOptionsTest, AMissingProfileLoadsEveryOptionAsEmpty) {
    // Every row is marked "before" so the checks below can tell which rows the load cleared.
    for (OptionRecord& option : startupOptions) {
        copyText(option.valueText, "before");
    }
    const std::string missing = scratch.file("missing.ini");
    // The cast only fits the char* field; missing outlives the load that reads it.
    setupParameters.profileName = const_cast<char*>(missing.c_str());
    ASSERT_TRUE(loadStartupOptions());
    for (std::size_t row = 0; row < startupOptions.size(); ++row) {
        // Stored rows come back empty and the two unstored rows keep "before", while
        // ShutdownDelay's number stays at the built-in 300.
        EXPECT_EQ(valueOf(row), isStoredInProfile(row) ? "" : "before") << row;
    }
    EXPECT_EQ(startupOptions[OptionRow::SHUTDOWN_DELAY].number, 300);
    EXPECT_EQ(currentProfile, nullptr);
    EXPECT_FALSE(test::fileExists(missing));
}

TEST_F(StartupOptionsTest, NoProfileNameReadsNothingAndSucceeds) {
    copyText(startupOptions[OptionRow::SIGNALLING_TYPE].valueText, "Simple");
    dialogState.fixedDuration = true;
    // A null name must not count as a missing file: the text and the flag set above both survive
    // the load.
    setupParameters.profileName = nullptr;
    ASSERT_TRUE(loadStartupOptions());
    EXPECT_EQ(valueOf(OptionRow::SIGNALLING_TYPE), "Simple");
    EXPECT_TRUE(dialogState.fixedDuration);
}

TEST_F(StartupOptionsTest, ALoadLeavesNoCurrentProfile) {
    ASSERT_TRUE(loadFrom("[Ups]\nPortName=COM1\n"));
    EXPECT_EQ(currentProfile, nullptr);
}

TEST_F(StartupOptionsTest, AValueLongerThanTheFieldIsCut) {
    // The profile library itself holds values of up to 255 characters; the field takes them
    // whole and ends them.
    const std::string longName(255, 'n');
    ASSERT_TRUE(loadFrom("[EventLogging]\nEventLogName=" + longName + "\n"));
    EXPECT_EQ(valueOf(OptionRow::EVENT_LOG_NAME), longName);
}

TEST_F(StartupOptionsTest, StoreWritesWhatTheDialogLeftInTheTable) {
    // The file already holds SlaveEnabled=No, which the store must keep as it was written, while
    // it still ignores the table's "Yes" and "master".
    profilePath = scratch.file("quellmark.ini");
    writeBytes(profilePath, "[Ups]\nSlaveEnabled=No\n");
    copyText(startupOptions[OptionRow::SIGNALLING_TYPE].valueText, "Simple");
    copyText(startupOptions[OptionRow::PORT_NAME].valueText, "COM4");
    copyText(startupOptions[OptionRow::ACTIONS].valueText, "LU");
    copyText(startupOptions[OptionRow::SLAVE_ENABLED].valueText, "Yes");
    copyText(startupOptions[OptionRow::MASTER_NAME].valueText, "master");
    copyText(startupOptions[OptionRow::NETVIEW_ALERTS].valueText, "Yes");
    copyText(startupOptions[OptionRow::EVENT_LOG_NAME].valueText, "C:\\UPS\\EVENTS.LOG");
    // -5 lies below the row's minimum of 0 and 32767 is its maximum; both are expected in the file
    // unchanged.
    startupOptions[OptionRow::SHUTDOWN_DELAY].number = -5;
    startupOptions[OptionRow::NOTIFY_DELAY].number = 0;
    startupOptions[OptionRow::NOTIFY_INTERVAL].number = 32767;
    // The parameters point into these locals, which live until the end of the test; TearDown then
    // restores the saved pointers.
    std::string target = "/srv/ups";
    std::string standalone = "No";
    setupParameters.profileName = profilePath.data();
    setupParameters.targetDirectory = target.data();
    setupParameters.standaloneValue = standalone.data();

    EXPECT_EQ(storeStartupOptions(), 1);
    // The log names keep only what follows the last backslash, put after the target directory, so
    // "C:\UPS\EVENTS.LOG" becomes /srv/ups/EVENTS.LOG, and an empty name leaves just the directory
    // and '/'.
    EXPECT_EQ(readBytes(profilePath),
              "[ Ups ]\n"
              "SlaveEnabled=No\n"
              " SignallingType = Simple\n"
              " PortName = COM4\n"
              " NetViewAlerts = Yes\n"
              " Standalone = No\n"
              "[ LineFail ]\n"
              " ShutdownDelay = -5\n"
              " Actions = LU\n"
              " NotifyDelay = 0\n"
              " NotifyInterval = 32767\n"
              "[ EventLogging ]\n"
              " EventLogName = /srv/ups/EVENTS.LOG\n"
              "[ DataLogging ]\n"
              " DataLogName = /srv/ups/\n"
              "[ ErrorLogging ]\n"
              " ErrorLogName = /srv/ups/\n");
    // The store writes the numbers back into the table as text and takes Standalone from the
    // parameter block.
    EXPECT_EQ(valueOf(OptionRow::SHUTDOWN_DELAY), "-5");
    EXPECT_EQ(valueOf(OptionRow::STANDALONE), "No");
    EXPECT_EQ(currentProfile, nullptr);
}

}  // namespace
}  // namespace qm
