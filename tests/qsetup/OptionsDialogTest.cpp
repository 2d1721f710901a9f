// The startup dialog run as RUNOPTIONSDLG runs it, with the scripted frontend playing the user:
// what the dialog shows for a profile, what each choice changes, what OK refuses with which
// message and focus, and what reaches the option table and the installer's buffers. The steps
// run in this process on its own module state, which each test puts back as it found it; the
// dialog's resources are registered as this program's, so the module name "" finds them.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "SetupParametersFixture.h"
#include "TestFiles.h"
#include "qsetup/ModuleState.h"
#include "qsetup/RunOptionsDialog.h"
#include "qsetup/StartupOptions.h"
#include "qsetup/optdlg.h"
#include "tests/window/ScriptedFrontend.h"

namespace qm {
namespace {

using namespace OptionsControl;  // NOLINT(google-build-using-namespace): scripts read by id
using testing::DialogScript;
using testing::FrontendInstallation;
using testing::ScriptedDialog;
using testing::ScriptedFrontend;
using Items = std::vector<std::string>;
using test::ScratchDir;
using test::writeBytes;

// Profile most tests load. Its numbers differ from the built-in ones the missing-profile test
// expects (5, 60, 300), so a test can tell loaded values from defaults. Actions=LUS opens the
// dialog with the fixed-duration radio chosen, and SignallingType=Smart shows the first model that
// signals Smart.
constexpr const char* STANDARD_PROFILE =
    "[Ups]\n"
    "SignallingType=Smart\n"
    "PortName=COM2\n"
    "NetViewAlerts=Yes\n"
    "[LineFail]\n"
    "ShutdownDelay=120\n"
    "Actions=LUS\n"
    "NotifyDelay=7\n"
    "NotifyInterval=90\n";

// The model list in install mode 1, in the order the dialog shows it. The last entry is the slave
// choice, which install mode 0 leaves out.
const Items ALL_MODELS = {"Corvo-UPS", "Velda-UPS", "Tessary", "none: configure as slave"};
// The ten port names, in the order the port list shows them.
const Items PORTS = {"COM1", "COM2", "COM3", "COM4", "COM5",
                     "COM6", "COM7", "COM8", "COM9", "COM10"};

// 9:05 in the morning of 7 March 2024.
bool morningOfSeventhMarch(std::tm& localTime) {
    // Every field is zeroed first, so fields the test does not set hold no leftover values. tm_mon
    // counts from 0, so 2 is March, and tm_year counts from 1900; formatTimeStamp turns this into
    // "09:05 March 07 2024".
    localTime = std::tm{};
    localTime.tm_hour = 9;
    localTime.tm_min = 5;
    localTime.tm_mday = 7;
    localTime.tm_mon = 2;
    localTime.tm_year = 2024 - 1900;
    return true;
}

// A clock that reports failure without touching the time, so the last test can check what the time
// stamp becomes then.
bool brokenClock(std::tm& /*localTime*/) {
    return false;
}

// Each test drives the dialog against the module's globals: startupOptions, modelTable,
// dialogState, setupParameters and installMode. The saved* members copy them when the fixture is
// built, and TearDown writes them back, so no test sees another's choices.
class OptionsDialogTest : public ::testing::Test {
  protected:
    // The defaults keep OK acceptable unless a test changes them. Directory flag "1" opens the
    // directory field, and mode "1" puts the slave choice in the list. The target differs from the
    // source, so the directory rule does not refuse. The empty module name finds this program's
    // own dialog resources.
    void SetUp() override {
        ASSERT_TRUE(scratch.valid());
        // The profile file lives in the scratch directory; run writes its content before each
        // dialog.
        profilePath = scratch.file("quellmark.ini");
        installer.set(&SetupParameters::directoryFlag, "1");
        installer.set(&SetupParameters::modeDigit, "1");
        installer.set(&SetupParameters::sourceDirectory, "/media/cdrom/ups");
        installer.set(&SetupParameters::targetDirectory, "/opt/quellmark");
        installer.set(&SetupParameters::profileName, profilePath);
        installer.set(&SetupParameters::moduleName, "");
    }

    // closeProfile runs last, so the next test starts with no profile open whatever path the
    // dialog took.
    void TearDown() override {
        startupOptions = savedOptions;
        modelTable = savedModels;
        dialogState = savedDialog;
        setupParameters = savedParameters;
        installMode = savedInstallMode;
        closeProfile();
    }

    // Runs the dialog on a profile with the given content; `script` plays the user.
    std::int32_t run(std::string_view profile, DialogScript script) {
        // The file is rewritten on every call, so each loop case in a test reads only its own
        // profile. The script is installed before runOptionsDialog because it is played while the
        // dialog is shown. The fixed clock makes every time stamp "09:05 March 07 2024".
        writeBytes(profilePath, profile);
        frontend.setScript(std::move(script));
        return runOptionsDialog(0, *installer.block(), morningOfSeventhMarch);
    }

    // Reads an installer buffer back as a string, up to its first NUL.
    std::string output(char* SetupParameters::*field) { return installer.block()->*field; }
    // Reads a row of the option table as the dialog left it; numberOf reads the same row's number.
    static std::string valueOf(std::size_t row) { return startupOptions[row].valueText; }
    static std::int32_t numberOf(std::size_t row) { return startupOptions[row].number; }

    ScratchDir scratch;
    std::string profilePath;
    test::InstallerParameters installer;
    ScriptedFrontend frontend;
    // Declared after frontend, so it is built after it and destroyed before it; it keeps the
    // scripted frontend installed for the whole test.
    FrontendInstallation installed{frontend};

    // Initialised when the fixture is constructed, before SetUp and before any dialog runs, so
    // they hold the state the test found.
    const decltype(startupOptions) savedOptions = startupOptions;
    const decltype(modelTable) savedModels = modelTable;
    const DialogState savedDialog = dialogState;
    const SetupParameters savedParameters = setupParameters;
    const int savedInstallMode = installMode;
};

TEST_F(OptionsDialogTest, OpensFilledFromTheProfileCentredWithTheFocusOnTheDirectory) {
    const std::int32_t result = run(STANDARD_PROFILE, [](ScriptedDialog& dialog) {
        // The dialog comes from resource 256 of this program.
        EXPECT_EQ(dialog.dialogId(), 256);
        EXPECT_EQ(dialog.title(), "Quellmark startup");
        EXPECT_EQ(dialog.text(DIRECTORY_FIELD), "/opt/quellmark");
        EXPECT_TRUE(dialog.isEnabled(DIRECTORY_FIELD));
        EXPECT_EQ(dialog.focus(), DIRECTORY_FIELD);
        EXPECT_EQ(dialog.items(MODEL_LIST), ALL_MODELS);
        EXPECT_EQ(dialog.text(MODEL_LIST), "Velda-UPS");
        // Both drop-down lists accept at most 25 characters of typed text.
        EXPECT_EQ(dialog.textLimit(MODEL_LIST), 25U);
        EXPECT_EQ(dialog.items(PORT_LIST), PORTS);
        EXPECT_EQ(dialog.text(PORT_LIST), "COM2");
        EXPECT_EQ(dialog.textLimit(PORT_LIST), 25U);
        EXPECT_EQ(dialog.text(PORT_OR_MASTER_LABEL), "Port Name");
        EXPECT_TRUE(dialog.isVisible(PORT_LIST));
        EXPECT_FALSE(dialog.isVisible(MASTER_FIELD));
        EXPECT_EQ(dialog.text(DELAY_FIELD), "7");
        EXPECT_EQ(dialog.text(INTERVAL_FIELD), "90");
        EXPECT_EQ(dialog.text(DURATION_FIELD), "120");
        EXPECT_TRUE(dialog.isChecked(FIXED_DURATION_RADIO));
        EXPECT_FALSE(dialog.isChecked(NO_LIMIT_RADIO));
        EXPECT_TRUE(dialog.isEnabled(DURATION_FIELD));
        EXPECT_TRUE(dialog.isEnabled(RUN_TIME_GROUP));
        EXPECT_TRUE(dialog.isEnabled(NETVIEW_CHECK));
        EXPECT_TRUE(dialog.isEnabled(NETVIEW_GROUP));
        EXPECT_TRUE(dialog.isChecked(NETVIEW_CHECK));
        // 279 by 177 units of 2 by 2 pixels on a 1024 by 768 screen.
        EXPECT_EQ(dialog.windowRect(), (PixelRect{233, 207, 558, 354}));
        // Cancel ends the dialog, so runOptionsDialog returns and the result can be checked.
        dialog.click(CANCEL_BUTTON);
    });
    EXPECT_EQ(result, 0);
    // The dialog is shown once per run.
    EXPECT_EQ(frontend.dialogsShown(), 1);
}

TEST_F(OptionsDialogTest, CancelReturnsZeroWithCancelAndHandsNothingBack) {
    // Filled beforehand so the test can show that Cancel writes neither buffer.
    installer.set(&SetupParameters::chosenSignalling, "before");
    installer.set(&SetupParameters::netViewChange, "before");
    const std::int32_t result = run(STANDARD_PROFILE, [](ScriptedDialog& dialog) {
        dialog.type(DIRECTORY_FIELD, "/srv/elsewhere");
        EXPECT_TRUE(dialog.choose(PORT_LIST, "COM4"));
        EXPECT_TRUE(dialog.click(CANCEL_BUTTON));
    });
    EXPECT_EQ(result, 0);
    // Cancel still writes its word into the result buffer and returns 0.
    EXPECT_EQ(output(&SetupParameters::dialogResult), "Cancel");
    EXPECT_EQ(output(&SetupParameters::targetDirectory), "/opt/quellmark");
    EXPECT_EQ(output(&SetupParameters::chosenSignalling), "before");
    EXPECT_EQ(output(&SetupParameters::netViewChange), "before");
    // The time stamp is written even when the user cancels.
    EXPECT_EQ(output(&SetupParameters::timeStamp), "09:05 March 07 2024");
    // The table keeps the loaded COM2, not the COM4 chosen before Cancel.
    EXPECT_EQ(valueOf(OptionRow::PORT_NAME), "COM2");
    // The dialog leaves no profile open: SET fails until the next INIT.
    EXPECT_EQ(writeOption("Ups", "PortName", "COM1"), PROFILE_NO_PROFILE);
}

TEST_F(OptionsDialogTest, OkHandsTheChoicesBackAndFillsTheTable) {
    const std::int32_t result = run(STANDARD_PROFILE, [](ScriptedDialog& dialog) {
        EXPECT_TRUE(dialog.type(DIRECTORY_FIELD, "/srv/quellmark"));
        EXPECT_TRUE(dialog.choose(MODEL_LIST, "Tessary"));
        EXPECT_TRUE(dialog.choose(PORT_LIST, "COM10"));
        // 0 is the lowest delay that OK accepts.
        EXPECT_TRUE(dialog.type(DELAY_FIELD, "0"));
        // 32767 is the highest value OK accepts.
        EXPECT_TRUE(dialog.type(INTERVAL_FIELD, "32767"));
        // Leading zeros are accepted: "00450" is stored as 450.
        EXPECT_TRUE(dialog.type(DURATION_FIELD, "00450"));
        // The check opens ticked because the profile has NetViewAlerts=Yes. Unticking it makes the
        // change "Removed".
        EXPECT_TRUE(dialog.click(NETVIEW_CHECK));
        EXPECT_FALSE(dialog.isChecked(NETVIEW_CHECK));
        EXPECT_TRUE(dialog.click(OK_BUTTON));
        EXPECT_TRUE(dialog.isDismissed());
    });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(frontend.messages().empty());
    EXPECT_EQ(output(&SetupParameters::dialogResult), "Ok");
    EXPECT_EQ(output(&SetupParameters::targetDirectory), "/srv/quellmark");
    // Tessary signals "Smart", so the handed-back type matches the loaded one even though the
    // model changed.
    EXPECT_EQ(output(&SetupParameters::chosenSignalling), "Smart");
    EXPECT_EQ(output(&SetupParameters::netViewChange), "Removed");
    EXPECT_EQ(valueOf(OptionRow::SIGNALLING_TYPE), "Smart");
    EXPECT_EQ(valueOf(OptionRow::PORT_NAME), "COM10");
    // The fixed-duration radio stayed chosen, so Actions keeps its S.
    EXPECT_EQ(valueOf(OptionRow::ACTIONS), "LUS");
    EXPECT_EQ(valueOf(OptionRow::SLAVE_ENABLED), "No");
    EXPECT_EQ(valueOf(OptionRow::MASTER_NAME), "");
    EXPECT_EQ(valueOf(OptionRow::NETVIEW_ALERTS), "No");
    EXPECT_EQ(numberOf(OptionRow::NOTIFY_DELAY), 0);
    EXPECT_EQ(numberOf(OptionRow::NOTIFY_INTERVAL), 32767);
    EXPECT_EQ(numberOf(OptionRow::SHUTDOWN_DELAY), 450);
}

TEST_F(OptionsDialogTest, TheStoredSignallingTypeChoosesTheModelAndTheLayout) {
    struct Case {
        const char* signallingType;
        const char* modelShown;
        bool slaveLayout;
    };
    // The last two cases show that a type no model signals, including "smart" in lower case,
    // chooses no model. The match is therefore case-sensitive.
    const Case cases[] = {
        {"Simple", "Corvo-UPS", false},
        // Two models signal "Smart": the first of them is shown.
        {"Smart", "Velda-UPS", false},
        {"none", "none: configure as slave", true},
        // No model signals these: the port layout, with nothing chosen.
        {"", "", false},
        {"smart", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.signallingType);
        // PortName=COM3 differs from the standard profile, so the port list can be seen keeping
        // its loaded value in both layouts.
        const std::string profile = std::string("[Ups]\nSignallingType=") + c.signallingType +
                                    "\nPortName=COM3\nNetViewAlerts=Yes\n"
                                    "[LineFail]\nActions=LUS\n";
        run(profile, [&](ScriptedDialog& dialog) {
            EXPECT_EQ(dialog.text(MODEL_LIST), c.modelShown);
            EXPECT_EQ(dialog.text(PORT_OR_MASTER_LABEL),
                      c.slaveLayout ? "Master Server" : "Port Name");
            EXPECT_EQ(dialog.isVisible(PORT_LIST), !c.slaveLayout);
            EXPECT_EQ(dialog.isVisible(MASTER_FIELD), c.slaveLayout);
            // The slave layout closes the run-time and NetView controls; the port layout leaves
            // them open.
            EXPECT_EQ(dialog.isEnabled(RUN_TIME_GROUP), !c.slaveLayout);
            EXPECT_EQ(dialog.isEnabled(DURATION_FIELD), !c.slaveLayout);
            EXPECT_EQ(dialog.isEnabled(NETVIEW_GROUP), !c.slaveLayout);
            EXPECT_EQ(dialog.isEnabled(NETVIEW_CHECK), !c.slaveLayout);
            // The master server is never loaded from the profile: empty in a fresh process.
            EXPECT_EQ(dialog.text(MASTER_FIELD), "");
            // The port list keeps the loaded port even while it is hidden.
            EXPECT_EQ(dialog.text(PORT_LIST), "COM3");
            dialog.click(CANCEL_BUTTON);
        });
    }
}

TEST_F(OptionsDialogTest, ChoosingAModelPutsThePortListBackToTheLoadedPort) {
    run(STANDARD_PROFILE, [](ScriptedDialog& dialog) {
        EXPECT_TRUE(dialog.choose(PORT_LIST, "COM5"));
        EXPECT_EQ(dialog.text(PORT_LIST), "COM5");
        EXPECT_TRUE(dialog.choose(MODEL_LIST, "Corvo-UPS"));
        EXPECT_EQ(dialog.text(PORT_LIST), "COM2");
        dialog.click(CANCEL_BUTTON);
    });
}

TEST_F(OptionsDialogTest, TheSlaveChoiceSwapsTheLayoutsBothWays) {
    // Mode 1 is set again here because the slave choice only appears in that mode.
    installer.set(&SetupParameters::modeDigit, "1");
    // With only Actions=LU the profile chooses no model and opens with "No limit".
    run("[LineFail]\nActions=LU\n", [](ScriptedDialog& dialog) {
        EXPECT_TRUE(dialog.choose(MODEL_LIST, "none: configure as slave"));
        EXPECT_EQ(dialog.text(PORT_OR_MASTER_LABEL), "Master Server");
        EXPECT_FALSE(dialog.isVisible(PORT_LIST));
        EXPECT_TRUE(dialog.isVisible(MASTER_FIELD));
        // Choosing the slave entry closes all six run-time and NetView controls.
        for (ControlId closed : {NO_LIMIT_RADIO, FIXED_DURATION_RADIO, RUN_TIME_GROUP,
                                 DURATION_FIELD, NETVIEW_GROUP, NETVIEW_CHECK}) {
            EXPECT_FALSE(dialog.isEnabled(closed)) << closed;
        }
        EXPECT_TRUE(dialog.type(MASTER_FIELD, "UPSHOST"));

        EXPECT_TRUE(dialog.choose(MODEL_LIST, "Corvo-UPS"));
        EXPECT_EQ(dialog.text(PORT_OR_MASTER_LABEL), "Port Name");
        EXPECT_TRUE(dialog.isVisible(PORT_LIST));
        EXPECT_FALSE(dialog.isVisible(MASTER_FIELD));
        // Choosing a real model reopens five of them. The duration field follows the radio, not
        // the model.
        for (ControlId open :
             {NO_LIMIT_RADIO, FIXED_DURATION_RADIO, RUN_TIME_GROUP, NETVIEW_GROUP, NETVIEW_CHECK}) {
            EXPECT_TRUE(dialog.isEnabled(open)) << open;
        }
        // "No limit" is chosen: the duration stays closed.
        EXPECT_FALSE(dialog.isEnabled(DURATION_FIELD));

        // The master server typed before comes back with the slave choice.
        EXPECT_TRUE(dialog.choose(MODEL_LIST, "none: configure as slave"));
        // After switching back to the slave choice the master field reads empty, so the test types
        // the name again before OK.
        EXPECT_EQ(dialog.text(MASTER_FIELD), "");
        EXPECT_TRUE(dialog.type(MASTER_FIELD, "UPSHOST"));
        EXPECT_TRUE(dialog.click(OK_BUTTON));
    });
    EXPECT_EQ(output(&SetupParameters::dialogResult), "Ok");
    EXPECT_EQ(output(&SetupParameters::chosenSignalling), "none");
    EXPECT_EQ(valueOf(OptionRow::SIGNALLING_TYPE), "none");
    EXPECT_EQ(valueOf(OptionRow::SLAVE_ENABLED), "Yes");
    EXPECT_EQ(valueOf(OptionRow::MASTER_NAME), "UPSHOST");
    // In the slave configuration OK stores an empty port name and the typed master server.
    EXPECT_EQ(valueOf(OptionRow::PORT_NAME), "");
    // Actions stays LU because "No limit" was never changed.
    EXPECT_EQ(valueOf(OptionRow::ACTIONS), "LU");
}

TEST_F(OptionsDialogTest, InstallModeZeroLeavesTheSlaveChoiceOutOfTheList) {
    installer.set(&SetupParameters::modeDigit, "0");
    run(STANDARD_PROFILE, [](ScriptedDialog& dialog) {
        // Mode 0 shows only the three models, without the slave entry.
        EXPECT_EQ(dialog.items(MODEL_LIST), (Items{"Corvo-UPS", "Velda-UPS", "Tessary"}));
        dialog.click(CANCEL_BUTTON);
    });
}

TEST_F(OptionsDialogTest, AnEmptyMasterServerIsReportedAloneAndTheFocusStays) {
    // The target equals the source, which OK would refuse too: only the master server is
    // reported.
    installer.set(&SetupParameters::targetDirectory, "/MEDIA/CDROM/UPS");
    // SignallingType=none opens the slave layout with an empty master field. The target differs
    // from the source only in case, which the directory rule counts as equal.
    run("[Ups]\nSignallingType=none\nPortName=COM2\n", [](ScriptedDialog& dialog) {
        EXPECT_TRUE(dialog.click(OK_BUTTON));
        EXPECT_FALSE(dialog.isDismissed());
        ASSERT_EQ(dialog.messages().size(), 1U);
        EXPECT_EQ(dialog.lastMessage().title, "Install Error");
        EXPECT_EQ(dialog.lastMessage().text,
                  "Master Server must have a value in slave configuration.");
        // After this refusal the focus stays on OK rather than moving to the master field.
        EXPECT_EQ(dialog.focus(), OK_BUTTON);
        dialog.click(CANCEL_BUTTON);
    });
    EXPECT_EQ(output(&SetupParameters::dialogResult), "Cancel");
    // Nothing was handed back before the master check refused. In the refused-interval test below,
    // by contrast, the signalling type is handed back.
    EXPECT_EQ(output(&SetupParameters::chosenSignalling), "");
    // What the refused OK had already taken over stays in the table.
    EXPECT_EQ(valueOf(OptionRow::SLAVE_ENABLED), "Yes");
    EXPECT_EQ(valueOf(OptionRow::PORT_NAME), "COM2");
}

TEST_F(OptionsDialogTest, TheTargetMustDifferFromTheSourceUnlessTheDirectoryIsLocked) {
    struct Case {
        const char* directoryFlag;
        bool refused;
    };
    // Flags "1" and "" both leave the directory open and the rule active. Only "0" locks the
    // field, and then the rule is skipped even though source and target match.
    for (const Case& c : {Case{"1", true}, Case{"", true}, Case{"0", false}}) {
        SCOPED_TRACE(c.directoryFlag);
        installer.set(&SetupParameters::sourceDirectory, "C:\\UPS");
        // The target differs from the source only in letter case, so the rule compares them
        // without regard to case.
        installer.set(&SetupParameters::targetDirectory, "c:\\ups");
        installer.set(&SetupParameters::directoryFlag, c.directoryFlag);
        // Cleared so that the "Ok" checked below can only come from this run.
        installer.set(&SetupParameters::dialogResult, "");
        // The frontend's message list grows across runs, so each case checks how much it grew.
        const std::size_t messagesBefore = frontend.messages().size();
        run(STANDARD_PROFILE, [&](ScriptedDialog& dialog) {
            EXPECT_EQ(dialog.isEnabled(DIRECTORY_FIELD), c.refused);
            // Enter acts as OK.
            dialog.pressEnter();
            if (c.refused) {
                EXPECT_FALSE(dialog.isDismissed());
                EXPECT_EQ(dialog.lastMessage().text,
                          "Target directory MUST be different from source directory.");
                // A refusal under the directory rule puts the focus on the directory field.
                EXPECT_EQ(dialog.focus(), DIRECTORY_FIELD);
                EXPECT_TRUE(dialog.type(DIRECTORY_FIELD, "c:\\ups\\new"));
                dialog.pressEnter();
            }
            EXPECT_TRUE(dialog.isDismissed());
        });
        // A refused case shows exactly one message, and an accepted one shows none.
        EXPECT_EQ(frontend.messages().size(), messagesBefore + (c.refused ? 1 : 0));
        EXPECT_EQ(output(&SetupParameters::dialogResult), "Ok");
        EXPECT_EQ(output(&SetupParameters::targetDirectory),
                  c.refused ? "c:\\ups\\new" : "c:\\ups");
    }
}

TEST_F(OptionsDialogTest, ALockedDirectoryOpensWithTheFocusOnTheModelList) {
    // Flag "0" locks the directory field.
    installer.set(&SetupParameters::directoryFlag, "0");
    run(STANDARD_PROFILE, [](ScriptedDialog& dialog) {
        EXPECT_FALSE(dialog.isEnabled(DIRECTORY_FIELD));
        // With the directory locked, the first focus goes to the model list.
        EXPECT_EQ(dialog.focus(), MODEL_LIST);
        // Typing into a disabled control fails.
        EXPECT_FALSE(dialog.type(DIRECTORY_FIELD, "/elsewhere"));
        dialog.click(CANCEL_BUTTON);
    });
}

TEST_F(OptionsDialogTest, ANumberThatIsRefusedNamesItsKeyAndGetsTheFocus) {
    struct Case {
        ControlId field;
        const char* text;
        const char* message;
    };
    // Text that is not plain digits, including a sign, a leading space or an exponent, gets the
    // "must be a NUMBER" message. Empty text gets "must have a value". Digits out of range get
    // "must have a value between". "99999999999" is still reported as out of range. The interval's
    // lowest allowed value is 10.
    const Case cases[] = {
        {DELAY_FIELD, "-1", "NotifyDelay must be a NUMBER between 0 and 32767."},
        {DELAY_FIELD, "", "NotifyDelay must have a value."},
        {DELAY_FIELD, " 5", "NotifyDelay must be a NUMBER between 0 and 32767."},
        {DELAY_FIELD, "+5", "NotifyDelay must be a NUMBER between 0 and 32767."},
        {DELAY_FIELD, "32768", "NotifyDelay must have a value between 0 and 32767."},
        {INTERVAL_FIELD, "5", "NotifyInterval must have a value between 10 and 32767."},
        {INTERVAL_FIELD, "99999999999", "NotifyInterval must have a value between 10 and 32767."},
        {INTERVAL_FIELD, "1e3", "NotifyInterval must be a NUMBER between 10 and 32767."},
        {DURATION_FIELD, "", "ShutdownDelay must have a value."},
        {DURATION_FIELD, "40000", "ShutdownDelay must have a value between 0 and 32767."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        SCOPED_TRACE(c.text);
        // Each case opens a new dialog, so only one field is wrong at a time.
        run(STANDARD_PROFILE, [&](ScriptedDialog& dialog) {
            EXPECT_TRUE(dialog.type(c.field, c.text));
            dialog.click(OK_BUTTON);
            EXPECT_FALSE(dialog.isDismissed());
            EXPECT_EQ(dialog.lastMessage().title, "Install Error");
            EXPECT_EQ(dialog.lastMessage().text, c.message);
            // The refused field gets the focus.
            EXPECT_EQ(dialog.focus(), c.field);
            dialog.click(CANCEL_BUTTON);
        });
    }
}

TEST_F(OptionsDialogTest, TwoWrongFieldsGiveOneMessageTheLastInOrder) {
    run(STANDARD_PROFILE, [](ScriptedDialog& dialog) {
        // Both fields are wrong, yet only one message appears; it names the delay, and the focus
        // goes there.
        dialog.type(INTERVAL_FIELD, "5");
        dialog.type(DELAY_FIELD, "x");
        dialog.click(OK_BUTTON);
        ASSERT_EQ(dialog.messages().size(), 1U);
        EXPECT_EQ(dialog.lastMessage().text, "NotifyDelay must be a NUMBER between 0 and 32767.");
        EXPECT_EQ(dialog.focus(), DELAY_FIELD);
        dialog.click(CANCEL_BUTTON);
    });
}

TEST_F(OptionsDialogTest, WithNoLimitAnyDurationTextIsStoredUnchecked) {
    struct Case {
        const char* text;
        std::int32_t stored;
    };
    // With "No limit" the duration is never refused. The digits it begins with are stored: "42abc"
    // gives 42, "-7" gives -7, while "abc" and the empty text give 0.
    for (const Case& c : {Case{"abc", 0}, Case{"42abc", 42}, Case{"-7", -7}, Case{"", 0}}) {
        SCOPED_TRACE(c.text);
        run(STANDARD_PROFILE, [&](ScriptedDialog& dialog) {
            dialog.type(DURATION_FIELD, c.text);
            EXPECT_TRUE(dialog.click(NO_LIMIT_RADIO));
            EXPECT_TRUE(dialog.isChecked(NO_LIMIT_RADIO));
            EXPECT_FALSE(dialog.isChecked(FIXED_DURATION_RADIO));
            EXPECT_FALSE(dialog.isEnabled(DURATION_FIELD));
            EXPECT_TRUE(dialog.click(OK_BUTTON));
            EXPECT_TRUE(dialog.isDismissed());
        });
        EXPECT_EQ(numberOf(OptionRow::SHUTDOWN_DELAY), c.stored);
        // Choosing "No limit" drops the S from Actions, leaving LU.
        EXPECT_EQ(valueOf(OptionRow::ACTIONS), "LU");
    }
    // None of the four runs showed a message.
    EXPECT_TRUE(frontend.messages().empty());
}

TEST_F(OptionsDialogTest, TheRadioButtonsAreSetByTheDialogAndOpenTheDuration) {
    // Actions without S opens with "No limit" even though the profile stores a delay of 60.
    run("[LineFail]\nActions=LU\nShutdownDelay=60\n", [](ScriptedDialog& dialog) {
        EXPECT_TRUE(dialog.isChecked(NO_LIMIT_RADIO));
        EXPECT_FALSE(dialog.isChecked(FIXED_DURATION_RADIO));
        EXPECT_FALSE(dialog.isEnabled(DURATION_FIELD));
        EXPECT_TRUE(dialog.click(FIXED_DURATION_RADIO));
        EXPECT_FALSE(dialog.isChecked(NO_LIMIT_RADIO));
        EXPECT_TRUE(dialog.isChecked(FIXED_DURATION_RADIO));
        // Choosing the fixed duration opens the field, which shows the loaded 60.
        EXPECT_TRUE(dialog.isEnabled(DURATION_FIELD));
        // Clicking the chosen one again keeps it chosen.
        EXPECT_TRUE(dialog.click(FIXED_DURATION_RADIO));
        EXPECT_TRUE(dialog.isChecked(FIXED_DURATION_RADIO));
        EXPECT_TRUE(dialog.click(OK_BUTTON));
    });
    // OK with the fixed duration puts the S back into Actions and stores 60.
    EXPECT_EQ(valueOf(OptionRow::ACTIONS), "LUS");
    EXPECT_EQ(numberOf(OptionRow::SHUTDOWN_DELAY), 60);
}

TEST_F(OptionsDialogTest, TheNetViewChangeComparesWithTheLoadedState) {
    struct Case {
        const char* stored;
        int clicks;
        const char* change;
        const char* row;
    };
    // The change compares the final tick with the loaded one. Ticking twice returns to "No
    // Change". A lower-case "yes" loads unticked, so with no clicks the row becomes "No" while the
    // change stays "No Change".
    const Case cases[] = {
        {"Yes", 0, "No Change", "Yes"}, {"Yes", 1, "Removed", "No"}, {"Yes", 2, "No Change", "Yes"},
        {"yes", 0, "No Change", "No"},  {"No", 1, "Added", "Yes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + " clicked " + std::to_string(c.clicks));
        run(std::string("[Ups]\nSignallingType=Simple\nNetViewAlerts=") + c.stored + "\n",
            [&](ScriptedDialog& dialog) {
                for (int i = 0; i < c.clicks; ++i) {
                    EXPECT_TRUE(dialog.click(NETVIEW_CHECK));
                }
                EXPECT_EQ(dialog.isChecked(NETVIEW_CHECK), std::string(c.row) == "Yes");
                dialog.click(OK_BUTTON);
            });
        EXPECT_EQ(output(&SetupParameters::netViewChange), c.change);
        EXPECT_EQ(valueOf(OptionRow::NETVIEW_ALERTS), c.row);
    }
}

TEST_F(OptionsDialogTest, OutsideInstallModeOneNetViewIsClosedAndKeptAsLoaded) {
    // Any mode other than 1 closes the NetView controls; "9" shows the digit is not range-checked
    // here.
    for (const char* mode : {"0", "2", "9"}) {
        SCOPED_TRACE(mode);
        installer.set(&SetupParameters::modeDigit, mode);
        run(STANDARD_PROFILE, [](ScriptedDialog& dialog) {
            EXPECT_FALSE(dialog.isEnabled(NETVIEW_CHECK));
            EXPECT_FALSE(dialog.isEnabled(NETVIEW_GROUP));
            // Clicking a disabled check fails, so the tick and the change stay as loaded.
            EXPECT_FALSE(dialog.click(NETVIEW_CHECK));
            EXPECT_TRUE(dialog.click(OK_BUTTON));
        });
        // installMode is taken from the first digit of the mode buffer, for example "9" gives 9.
        EXPECT_EQ(installMode, mode[0] - '0');
        EXPECT_EQ(output(&SetupParameters::netViewChange), "No Change");
        EXPECT_EQ(valueOf(OptionRow::NETVIEW_ALERTS), "Yes");
    }
}

TEST_F(OptionsDialogTest, EscapeLeavesTheDialogOpenAndEnterIsOk) {
    const std::int32_t result = run(STANDARD_PROFILE, [](ScriptedDialog& dialog) {
        // Escape does not close this dialog.
        dialog.pressEscape();
        EXPECT_FALSE(dialog.isDismissed());
        // Enter works as OK wherever the focus is, including a number field.
        dialog.moveFocusTo(INTERVAL_FIELD);
        dialog.pressEnter();
        EXPECT_TRUE(dialog.isDismissed());
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(output(&SetupParameters::dialogResult), "Ok");
}

TEST_F(OptionsDialogTest, ARefusedOkLeavesWhatItTookOverWhenTheUserCancels) {
    installer.set(&SetupParameters::targetDirectory, "/opt/quellmark");
    run(STANDARD_PROFILE, [](ScriptedDialog& dialog) {
        // Every choice is changed before OK is refused at the interval.
        dialog.type(DIRECTORY_FIELD, "/srv/other");
        dialog.choose(MODEL_LIST, "Corvo-UPS");
        dialog.choose(PORT_LIST, "COM4");
        dialog.click(NO_LIMIT_RADIO);
        dialog.click(NETVIEW_CHECK);
        dialog.type(DELAY_FIELD, "12");
        dialog.type(INTERVAL_FIELD, "5");
        dialog.click(OK_BUTTON);
        EXPECT_EQ(dialog.lastMessage().text,
                  "NotifyInterval must have a value between 10 and 32767.");
        dialog.click(CANCEL_BUTTON);
    });
    EXPECT_EQ(output(&SetupParameters::dialogResult), "Cancel");
    // The typed directory was not handed back.
    EXPECT_EQ(output(&SetupParameters::targetDirectory), "/opt/quellmark");
    // Corvo-UPS signals "Simple", and that type was handed back before the refusal, as were the
    // NetView change, the port, Actions and the NetView row.
    EXPECT_EQ(output(&SetupParameters::chosenSignalling), "Simple");
    EXPECT_EQ(output(&SetupParameters::netViewChange), "Removed");
    EXPECT_EQ(valueOf(OptionRow::SIGNALLING_TYPE), "Simple");
    EXPECT_EQ(valueOf(OptionRow::PORT_NAME), "COM4");
    EXPECT_EQ(valueOf(OptionRow::ACTIONS), "LU");
    EXPECT_EQ(valueOf(OptionRow::NETVIEW_ALERTS), "No");
    // The valid delay of 12 was stored before the interval was refused.
    EXPECT_EQ(numberOf(OptionRow::NOTIFY_DELAY), 12);
    // The refused interval keeps its loaded 90. The shutdown delay keeps its loaded 120, even
    // though "No limit" would otherwise store the field's text unchecked.
    EXPECT_EQ(numberOf(OptionRow::NOTIFY_INTERVAL), 90);
    EXPECT_EQ(numberOf(OptionRow::SHUTDOWN_DELAY), 120);
}

TEST_F(OptionsDialogTest, ThePortConfirmedByOkIsTheOneTheNextModelChoiceRestores) {
    run(STANDARD_PROFILE, [](ScriptedDialog& dialog) {
        dialog.choose(PORT_LIST, "COM6");
        // An interval of 1 makes OK refuse, after the port has already been confirmed.
        dialog.type(INTERVAL_FIELD, "1");
        dialog.click(OK_BUTTON);
        dialog.choose(PORT_LIST, "COM8");
        dialog.choose(MODEL_LIST, "Velda-UPS");
        // The model choice restores COM6, the port the refused OK confirmed, rather than the
        // loaded COM2 or the current COM8.
        EXPECT_EQ(dialog.text(PORT_LIST), "COM6");
        dialog.click(CANCEL_BUTTON);
    });
}

TEST_F(OptionsDialogTest, AModuleWithoutDialog256ShowsNothingAndStillStampsTheTime) {
    // Neither module provides dialog 256 to this program: the C library has none, and the second
    // name is not loaded.
    for (const char* moduleName : {"libc.so.6", "libqsetup-not-loaded.so"}) {
        SCOPED_TRACE(moduleName);
        installer.set(&SetupParameters::moduleName, moduleName);
        installer.set(&SetupParameters::dialogResult, "unchanged");
        installer.set(&SetupParameters::timeStamp, "");
        // The empty script is never played, because no dialog is shown and the run returns 1.
        EXPECT_EQ(run(STANDARD_PROFILE, {}), 1);
        EXPECT_EQ(frontend.dialogsShown(), 0);
        // Without a dialog the result buffer is left as it was, but the time is still stamped.
        EXPECT_EQ(output(&SetupParameters::dialogResult), "unchanged");
        EXPECT_EQ(output(&SetupParameters::timeStamp), "09:05 March 07 2024");
        // This path also leaves no profile open.
        EXPECT_EQ(writeOption("Ups", "PortName", "COM1"), PROFILE_NO_PROFILE);
    }
}

TEST_F(OptionsDialogTest, WithoutAFrontendTheDialogCannotBeCreated) {
    // With the frontend unavailable the dialog cannot be created, so the run returns 1 but the
    // time is still stamped.
    frontend.setAvailable(false);
    EXPECT_EQ(run(STANDARD_PROFILE, {}), 1);
    EXPECT_EQ(frontend.dialogsShown(), 0);
    EXPECT_EQ(output(&SetupParameters::dialogResult), "");
    EXPECT_EQ(output(&SetupParameters::timeStamp), "09:05 March 07 2024");
}

TEST_F(OptionsDialogTest, AMissingProfileOpensTheDialogWithTheBuiltInNumbers) {
    // Points the profile name at a file that does not exist.
    installer.set(&SetupParameters::profileName, scratch.file("missing.ini"));
    frontend.setScript([](ScriptedDialog& dialog) {
        EXPECT_EQ(dialog.text(DELAY_FIELD), "5");
        EXPECT_EQ(dialog.text(INTERVAL_FIELD), "60");
        EXPECT_EQ(dialog.text(DURATION_FIELD), "300");
        EXPECT_EQ(dialog.text(MODEL_LIST), "");
        EXPECT_EQ(dialog.text(PORT_LIST), "");
        EXPECT_TRUE(dialog.isChecked(NO_LIMIT_RADIO));
        EXPECT_FALSE(dialog.isChecked(NETVIEW_CHECK));
        dialog.click(OK_BUTTON);
    });
    // Calls runOptionsDialog directly rather than run, because run would write, and so create, the
    // profile file.
    EXPECT_EQ(runOptionsDialog(0, *installer.block(), morningOfSeventhMarch), 0);
    EXPECT_EQ(output(&SetupParameters::dialogResult), "Ok");
    // No model was chosen: the signalling type is not handed back.
    EXPECT_EQ(output(&SetupParameters::chosenSignalling), "");
    EXPECT_EQ(output(&SetupParameters::netViewChange), "No Change");
}

TEST(TimeStampTest, IsHourMinuteMonthDayAndYearWithLeadingZeros) {
    struct Case {
        int hour, minute, day, month, year;
        const char* expected;
    };
    // tm_mon counts from 0, so 0 is January, 8 September and 11 December. Each field is padded to
    // two digits, so hour 0 gives "00" and day 1 gives "01".
    const Case cases[] = {
        {9, 5, 7, 2, 2024, "09:05 March 07 2024"},
        {0, 0, 1, 0, 1999, "00:00 January 01 1999"},
        {23, 59, 31, 11, 2100, "23:59 December 31 2100"},
        {12, 30, 15, 8, 2031, "12:30 September 15 2031"},
    };
    for (const Case& c : cases) {
        std::tm localTime{};
        localTime.tm_hour = c.hour;
        localTime.tm_min = c.minute;
        localTime.tm_mday = c.day;
        localTime.tm_mon = c.month;
        // tm_year counts from 1900, so 2100 is stored as 200 and is still printed in full.
        localTime.tm_year = c.year - 1900;
        EXPECT_EQ(formatTimeStamp(localTime), c.expected);
    }
}

// The installer may run in any locale: the month is named in English all the same. The
// machine's locales are not relied upon; a German one is compiled for the test.
TEST(TimeStampTest, NamesTheMonthInEnglishInAGermanLocale) {
    ScratchDir scratch;
    ASSERT_TRUE(scratch.valid());
    // localedef compiles the locale into the scratch directory; its output is discarded.
    const std::string command =
        "localedef -i de_DE -f UTF-8 '" + scratch.file("de_DE.UTF-8") + "' >/dev/null 2>&1";
    // Without a working localedef the test is skipped rather than failed.
    if (std::system(command.c_str()) != 0) {
        GTEST_SKIP() << "localedef cannot compile a German locale here";
    }
    // LOCPATH makes the C library look for locales in the scratch directory, which
    // scratch.file("") names.
    ASSERT_EQ(setenv("LOCPATH", scratch.file("").c_str(), 1), 0);
    // The result is kept instead of asserted at once, so the locale and LOCPATH are put back
    // before any assertion can end the test early.
    const bool german = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    std::tm localTime{};
    morningOfSeventhMarch(localTime);
    char local[64] = {};
    // strftime with %B gives the locale's own month name, which shows the German locale really
    // took effect.
    const std::size_t localLength = std::strftime(local, sizeof local, "%B", &localTime);
    const std::string stamp = formatTimeStamp(localTime);
    // Restores the C locale and drops LOCPATH before any assertion, so later tests are unaffected.
    static_cast<void>(std::setlocale(LC_ALL, "C"));
    unsetenv("LOCPATH");
    ASSERT_TRUE(german);
    // These bytes are the locale's month name, not the English one.
    EXPECT_EQ(std::string(local, localLength), "M\xC3\xA4rz");
    // The stamp still names the month in English.
    EXPECT_EQ(stamp, "09:05 March 07 2024");
}

TEST_F(OptionsDialogTest, AClockThatFailsLeavesAnEmptyTimeStamp) {
    // The old stamp shows that a failed clock clears the buffer rather than leaving it as it was.
    installer.set(&SetupParameters::timeStamp, "old");
    // A module without dialog 256 makes the run end without showing anything.
    installer.set(&SetupParameters::moduleName, "libc.so.6");
    // The profile is written by hand because run would use the working clock.
    writeBytes(profilePath, STANDARD_PROFILE);
    EXPECT_EQ(runOptionsDialog(0, *installer.block(), brokenClock), 1);
    EXPECT_EQ(output(&SetupParameters::timeStamp), "");
}

}  // namespace
}  // namespace qm
