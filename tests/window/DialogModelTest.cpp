// The dialog model as procedures and frontends meet it: run through the layer with the scripted
// frontend, which plays the user.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/window/SamplerDialog.h"
#include "tests/window/ScriptedFrontend.h"
#include "window/RunDialog.h"

namespace qm {
namespace {

using namespace testing;  // NOLINT(google-build-using-namespace): the sampler's control names
using Events = std::vector<std::string>;

class DialogModelTest : public ::testing::Test {
  protected:
    // installed_ is built from frontend_, which is declared before it and so already exists; while
    // installed_ lives, the scripted frontend is the active one that runDialog works with.
    DialogModelTest() : installed_(frontend_) {}

    // Each test registers the sampler resources anew and keeps the module handle that runDialog
    // needs to find the SAMPLER template.
    void SetUp() override { module_ = registerModuleResources(SAMPLER_RESOURCES); }

    // The script must be set before runDialog, which does not return until the dialog is
    // dismissed; the result is what it was dismissed with, such as a command id, a value given to
    // dismiss, or DIALOG_ERROR.
    std::uint32_t run(const DialogScript& script) {
        frontend_.setScript(script);
        return runDialog(0, module_, SAMPLER, procedure_);
    }

    ScriptedFrontend frontend_;
    FrontendInstallation installed_;
    ModuleRef module_;
    // Records every notification as text such as "init", "control 902 changed" or "command 2";
    // tests set its onInitialise, onControl and onCommand hooks before run, and its events keep
    // growing over several runs in one test.
    RecordingProcedure procedure_;
};

TEST_F(DialogModelTest, ControlsStartAsTheTemplateDescribesThem) {
    run([](ScriptedDialog& dialog) {
        EXPECT_EQ(dialog.dialogId(), SAMPLER);
        EXPECT_EQ(dialog.title(), "Sampler");
        EXPECT_EQ(dialog.text(NAME_LABEL), "Name");
        EXPECT_EQ(dialog.text(LOCKED_FIELD), "locked");
        EXPECT_EQ(dialog.text(OK_BUTTON), "OK");
        EXPECT_TRUE(dialog.isVisible(NAME_FIELD));
        EXPECT_TRUE(dialog.isEnabled(NAME_FIELD));
        EXPECT_FALSE(dialog.isEnabled(LOCKED_FIELD));
        EXPECT_FALSE(dialog.isVisible(HIDDEN_FIELD));
        EXPECT_FALSE(dialog.isChecked(AUTO_CHECK));
        EXPECT_TRUE(dialog.items(KIND_LIST).empty());
        // Entry fields and lists start with a limit of 255 characters; a label reports 0 and, as
        // TextsKeepTheirControlsLimit shows, keeps a text of any length.
        EXPECT_EQ(dialog.textLimit(NAME_FIELD), 255U);
        EXPECT_EQ(dialog.textLimit(KIND_LIST), 255U);
        EXPECT_EQ(dialog.textLimit(NAME_LABEL), 0U);
        // 2 by 2 pixels a unit: the frame at (10, 20) units, 200 by 120 units.
        EXPECT_EQ(dialog.windowRect(), (PixelRect{20, 40, 400, 240}));
        // Escape raises the cancel command, which dismisses by default, so runDialog returns.
        dialog.pressEscape();
    });
}

TEST_F(DialogModelTest, TheFirstTabStopThatCanTakeItGetsTheFocus) {
    run([](ScriptedDialog& dialog) {
        EXPECT_EQ(dialog.focus(), NAME_FIELD);
        dialog.pressEscape();
    });
    // The initial focus is chosen after onInitialise, so disabling NAME_FIELD there passes it on
    // to KIND_LIST, the next tab stop.
    procedure_.onInitialise = [](Dialog& dialog) { dialog.enable(NAME_FIELD, false); };
    run([](ScriptedDialog& dialog) {
        EXPECT_EQ(dialog.focus(), KIND_LIST);
        dialog.pressEscape();
    });
}

TEST_F(DialogModelTest, FocusPlacedByTheProcedureStays) {
    procedure_.onInitialise = [](Dialog& dialog) {
        // Disabled, hidden and label controls and an unknown id are all refused, and each refusal
        // leaves the focus where the first call put it.
        EXPECT_TRUE(dialog.setFocus(CANCEL_BUTTON));
        EXPECT_FALSE(dialog.setFocus(LOCKED_FIELD));
        EXPECT_FALSE(dialog.setFocus(HIDDEN_FIELD));
        EXPECT_FALSE(dialog.setFocus(NAME_LABEL));
        EXPECT_FALSE(dialog.setFocus(4321));
        EXPECT_EQ(dialog.focus(), CANCEL_BUTTON);
    };
    run([](ScriptedDialog& dialog) {
        EXPECT_EQ(dialog.focus(), CANCEL_BUTTON);
        dialog.pressEscape();
    });
}

TEST_F(DialogModelTest, TextsKeepTheirControlsLimit) {
    const std::string long300(300, 'w');
    procedure_.onInitialise = [&](Dialog& dialog) {
        // NAME_LABEL has no limit and keeps all 300 characters, while NAME_FIELD cuts them to its
        // 255.
        EXPECT_TRUE(dialog.setText(NAME_LABEL, long300));
        EXPECT_TRUE(dialog.setText(NAME_FIELD, long300));
        EXPECT_TRUE(dialog.setText(LOCKED_FIELD, "abcdefghij"));
        // Lowering the limit below the held text cuts that text: "abcdefghij" becomes "abcd".
        EXPECT_TRUE(dialog.setTextLimit(LOCKED_FIELD, 4));
        EXPECT_TRUE(dialog.setTextLimit(KIND_LIST, 5));
        // A list's text need not be one of its items; the limit of 5 cuts it to "not i".
        EXPECT_TRUE(dialog.setText(KIND_LIST, "not in the list"));
        // A label takes no limit, and an unknown id takes no text.
        EXPECT_FALSE(dialog.setTextLimit(NAME_LABEL, 4));
        EXPECT_FALSE(dialog.setText(4321, "x"));
    };
    run([](ScriptedDialog& dialog) {
        EXPECT_EQ(dialog.text(NAME_LABEL).size(), 300U);
        EXPECT_EQ(dialog.text(NAME_FIELD), std::string(255, 'w'));
        EXPECT_EQ(dialog.text(LOCKED_FIELD), "abcd");
        EXPECT_EQ(dialog.text(KIND_LIST), "not i");
        // Typing replaces the field's whole text rather than adding to it.
        EXPECT_TRUE(dialog.type(NAME_FIELD, "typed"));
        EXPECT_EQ(dialog.text(NAME_FIELD), "typed");
        EXPECT_TRUE(dialog.click(CANCEL_BUTTON));
    });
}

TEST_F(DialogModelTest, QueryTextFillsTheBufferItIsGiven) {
    struct Case {
        std::size_t size;
        std::size_t length;
        const char* text;
    };
    // Each size is the whole buffer including the terminator, and the length is the characters
    // copied: for "abcdef", size 7 takes all 6 plus the terminator, size 6 only "abcde", and size
    // 1 just the terminator.
    static constexpr Case CASES[] = {
        {64, 6, "abcdef"}, {7, 6, "abcdef"}, {6, 5, "abcde"}, {2, 1, "a"}, {1, 0, ""},
    };
    procedure_.onInitialise = [](Dialog& dialog) {
        dialog.setText(NAME_FIELD, "abcdef");
        for (const Case& test : CASES) {
            char buffer[80];
            // Filling with 'x' makes any written byte show; the byte at index size must stay 'x'.
            std::memset(buffer, 'x', sizeof buffer);
            EXPECT_EQ(dialog.queryText(NAME_FIELD, buffer, test.size), test.length) << test.size;
            EXPECT_STREQ(buffer, test.text) << test.size;
            EXPECT_EQ(buffer[test.size], 'x') << "written past the buffer of " << test.size;
        }
        // A size of 0 writes nothing, not even a terminator.
        char untouched = 'x';
        EXPECT_EQ(dialog.queryText(NAME_FIELD, &untouched, 0), 0U);
        EXPECT_EQ(untouched, 'x');
        char buffer[8] = "xxxxxxx";
        // An unknown control yields 0 and writes an empty string.
        EXPECT_EQ(dialog.queryText(4321, buffer, sizeof buffer), 0U);
        EXPECT_STREQ(buffer, "");
        EXPECT_EQ(dialog.text(4321), "");
        // Dismissing during initialisation ends the dialog before it is shown, so run needs no
        // script.
        dialog.dismiss(7);
    };
    EXPECT_EQ(run(nullptr), 7U);
}

TEST_F(DialogModelTest, TypingNotifiesOnlyRealChangesAndStopsAtTheLimit) {
    procedure_.onInitialise = [](Dialog& dialog) { dialog.setTextLimit(NAME_FIELD, 3); };
    run([](ScriptedDialog& dialog) {
        EXPECT_TRUE(dialog.type(NAME_FIELD, "12"));
        // "12345" is cut to the limit of 3, giving "123", which differs from "12" and so notifies.
        EXPECT_TRUE(dialog.type(NAME_FIELD, "12345"));
        EXPECT_EQ(dialog.text(NAME_FIELD), "123");
        // "1234" is cut to "123" again; the typing reports success but, the text being unchanged,
        // raises no notification.
        EXPECT_TRUE(dialog.type(NAME_FIELD, "1234"));
        // A disabled field, a hidden field, a label and a list that takes no typing all refuse
        // typed text.
        EXPECT_FALSE(dialog.type(LOCKED_FIELD, "no"));
        EXPECT_FALSE(dialog.type(HIDDEN_FIELD, "no"));
        EXPECT_FALSE(dialog.type(NAME_LABEL, "no"));
        EXPECT_FALSE(dialog.type(KIND_LIST, "no"));
        EXPECT_EQ(dialog.text(LOCKED_FIELD), "locked");
        dialog.pressEscape();
    });
    // Three typings but two changes: the third left the text as it was.
    EXPECT_EQ(procedure_.events,
              (Events{"init", "control 902 changed", "control 902 changed", "command 2"}));
}

TEST_F(DialogModelTest, ChoosingAnItemShowsItAndNotifiesEveryTime) {
    procedure_.onInitialise = [](Dialog& dialog) {
        dialog.insertItem(KIND_LIST, "First");
        dialog.insertItem(KIND_LIST, "Second");
        // Only lists take items.
        EXPECT_FALSE(dialog.insertItem(NAME_FIELD, "no list"));
        EXPECT_EQ(dialog.itemCount(KIND_LIST), 2U);
        dialog.setText(KIND_LIST, "Second");
    };
    run([](ScriptedDialog& dialog) {
        EXPECT_EQ(dialog.items(KIND_LIST), (std::vector<std::string>{"First", "Second"}));
        EXPECT_TRUE(dialog.choose(KIND_LIST, "First"));
        EXPECT_EQ(dialog.text(KIND_LIST), "First");
        EXPECT_EQ(dialog.focus(), KIND_LIST);
        // Choosing the item already shown still notifies, which gives the second "selected" event
        // below.
        EXPECT_TRUE(dialog.chooseIndex(KIND_LIST, 0));
        // An unknown text and index 2, past the two items, are refused without a notification.
        EXPECT_FALSE(dialog.choose(KIND_LIST, "Third"));
        EXPECT_FALSE(dialog.chooseIndex(KIND_LIST, 2));
        dialog.pressEscape();
    });
    EXPECT_EQ(procedure_.events,
              (Events{"init", "control 903 selected", "control 903 selected", "command 2"}));
}

TEST_F(DialogModelTest, AListThatTakesTypingIsEditedLikeAField) {
    procedure_.onInitialise = [](Dialog& dialog) {
        dialog.insertItem(TYPED_LIST, "COM1");
        dialog.setTextLimit(TYPED_LIST, 5);
    };
    // The script is set here and runDialog called directly because run always opens SAMPLER, and
    // this test needs TYPING_SAMPLER.
    frontend_.setScript([](ScriptedDialog& dialog) {
        // The typing is clipped to the limit of 5 and raises "changed"; choosing an item
        // afterwards raises "selected".
        EXPECT_TRUE(dialog.type(TYPED_LIST, "COM12345"));
        EXPECT_EQ(dialog.text(TYPED_LIST), "COM12");
        EXPECT_TRUE(dialog.choose(TYPED_LIST, "COM1"));
        EXPECT_EQ(dialog.text(TYPED_LIST), "COM1");
        dialog.pressEscape();
    });
    EXPECT_EQ(runDialog(0, module_, TYPING_SAMPLER, procedure_), COMMAND_CANCEL);
    EXPECT_EQ(procedure_.events,
              (Events{"init", "control 931 changed", "control 931 selected", "command 2"}));
}

TEST_F(DialogModelTest, OnlyAutomaticButtonsChangeTheirOwnCheckState) {
    procedure_.onInitialise = [](Dialog& dialog) {
        dialog.setChecked(MANUAL_RADIO, true);
        EXPECT_FALSE(dialog.setChecked(NAME_FIELD, true));
    };
    run([](ScriptedDialog& dialog) {
        // PROCEDURE_CHECK leaves its state to the procedure: the click notifies, but the box stays
        // unchecked.
        EXPECT_TRUE(dialog.click(PROCEDURE_CHECK));
        EXPECT_FALSE(dialog.isChecked(PROCEDURE_CHECK));
        // AUTO_CHECK flips on each click.
        EXPECT_TRUE(dialog.click(AUTO_CHECK));
        EXPECT_TRUE(dialog.isChecked(AUTO_CHECK));
        EXPECT_TRUE(dialog.click(AUTO_CHECK));
        EXPECT_FALSE(dialog.isChecked(AUTO_CHECK));

        // An automatic radio button clears the others of its own group only.
        EXPECT_TRUE(dialog.click(AUTO_RADIO_B));
        EXPECT_TRUE(dialog.click(AUTO_RADIO_A));
        EXPECT_TRUE(dialog.isChecked(AUTO_RADIO_A));
        EXPECT_FALSE(dialog.isChecked(AUTO_RADIO_B));
        // MANUAL_RADIO, checked by the procedure, is untouched by the automatic radios.
        EXPECT_TRUE(dialog.isChecked(MANUAL_RADIO));
        // A click also moves the focus to the clicked control.
        EXPECT_EQ(dialog.focus(), AUTO_RADIO_A);
        dialog.pressEscape();
    });
    // One event per click in click order: 908 is PROCEDURE_CHECK, 907 AUTO_CHECK, 906 AUTO_RADIO_B
    // and 905 AUTO_RADIO_A.
    EXPECT_EQ(procedure_.events,
              (Events{"init", "control 908 clicked", "control 907 clicked", "control 907 clicked",
                      "control 906 clicked", "control 905 clicked", "command 2"}));
}

TEST_F(DialogModelTest, TheProcedureSetsTheCheckStateOfItsOwnButtons) {
    procedure_.onControl = [](Dialog& dialog, ControlId control) {
        if (control == PROCEDURE_CHECK) {
            // setChecked from the procedure raises no notification, so this toggle does not call
            // onControl again.
            dialog.setChecked(PROCEDURE_CHECK, !dialog.isChecked(PROCEDURE_CHECK));
        }
    };
    run([](ScriptedDialog& dialog) {
        dialog.click(PROCEDURE_CHECK);
        EXPECT_TRUE(dialog.isChecked(PROCEDURE_CHECK));
        dialog.click(PROCEDURE_CHECK);
        EXPECT_FALSE(dialog.isChecked(PROCEDURE_CHECK));
        dialog.pressEscape();
    });
}

TEST_F(DialogModelTest, CommandsPassedOnDismissWithTheirIdAndHandledOnesDoNot) {
    // Every command but CANCEL_BUTTON's is handled, and a handled command leaves the dialog open.
    procedure_.onCommand = [](Dialog&, CommandId command) {
        return command == CANCEL_BUTTON ? CommandOutcome::PassToDefault : CommandOutcome::Handled;
    };
    const std::uint32_t result = run([](ScriptedDialog& dialog) {
        EXPECT_TRUE(dialog.click(OK_BUTTON));
        // Escape raises command 2, which this procedure handles, so the dialog stays.
        dialog.pressEscape();
        EXPECT_FALSE(dialog.isDismissed());
        // CANCEL_BUTTON's command passes to the default, which dismisses with its id, 913.
        EXPECT_TRUE(dialog.click(CANCEL_BUTTON));
        EXPECT_TRUE(dialog.isDismissed());
        // Nothing reaches a dismissed dialog.
        EXPECT_FALSE(dialog.click(OK_BUTTON));
        EXPECT_FALSE(dialog.type(NAME_FIELD, "late"));
        dialog.pressEnter();
        dialog.pressEscape();
    });
    EXPECT_EQ(result, CANCEL_BUTTON);
    // The events stop at 913: the clicks and keys after dismissal reached nothing.
    EXPECT_EQ(procedure_.events, (Events{"init", "command 912", "command 2", "command 913"}));
}

TEST_F(DialogModelTest, EscapeRaisesTheCancelCommandWhichDismissesByDefault) {
    EXPECT_EQ(run([](ScriptedDialog& dialog) { dialog.pressEscape(); }), COMMAND_CANCEL);
    EXPECT_EQ(procedure_.events, (Events{"init", "command 2"}));
}

TEST_F(DialogModelTest, EnterPressesTheFocusedPushButtonOrElseTheDefaultOne) {
    // Only the cancel command passes to the default, so the button commands that Enter raises
    // leave the dialog open for the next step.
    procedure_.onCommand = [](Dialog&, CommandId command) {
        return command == COMMAND_CANCEL ? CommandOutcome::PassToDefault : CommandOutcome::Handled;
    };
    run([](ScriptedDialog& dialog) {
        dialog.pressEnter();  // focus in the name field: the default button
        EXPECT_TRUE(dialog.moveFocusTo(CANCEL_BUTTON));
        // With the focus on a push button, Enter raises that button's command, 913, instead of the
        // default button's.
        dialog.pressEnter();
        EXPECT_TRUE(dialog.moveFocusTo(NAME_FIELD));
        dialog.pressEnter();
        // Disabled fields and group boxes cannot take the focus, and the refusals leave it in the
        // name field.
        EXPECT_FALSE(dialog.moveFocusTo(LOCKED_FIELD));
        EXPECT_FALSE(dialog.moveFocusTo(OPTIONS_GROUP));
        EXPECT_EQ(dialog.focus(), NAME_FIELD);
        dialog.pressEscape();
    });
    EXPECT_EQ(procedure_.events,
              (Events{"init", "command 912", "command 913", "command 912", "command 2"}));
}

TEST_F(DialogModelTest, EnterDoesNothingWhileTheDefaultButtonIsDisabled) {
    procedure_.onInitialise = [](Dialog& dialog) { dialog.enable(OK_BUTTON, false); };
    run([](ScriptedDialog& dialog) {
        // With OK disabled, Enter raises no command, so only Escape's command 2 is recorded.
        dialog.pressEnter();
        EXPECT_FALSE(dialog.isDismissed());
        EXPECT_FALSE(dialog.click(OK_BUTTON));
        dialog.pressEscape();
    });
    EXPECT_EQ(procedure_.events, (Events{"init", "command 2"}));
}

// The model raises notifications for the user's actions only, so a procedure that changes
// controls while it handles one is not called again by its own changes.
TEST_F(DialogModelTest, ChangesByTheProgramRaiseNoNotifications) {
    procedure_.onControl = [](Dialog& dialog, ControlId control) {
        if (control == NAME_FIELD) {
            // These changes by the program raise nothing, so only the typing's "changed" is
            // recorded.
            dialog.setText(NAME_FIELD, "replaced");
            dialog.setChecked(AUTO_CHECK, true);
            dialog.setText(KIND_LIST, "x");
        }
    };
    run([](ScriptedDialog& dialog) {
        dialog.type(NAME_FIELD, "typed");
        EXPECT_EQ(dialog.text(NAME_FIELD), "replaced");
        EXPECT_TRUE(dialog.isChecked(AUTO_CHECK));
        dialog.pressEscape();
    });
    EXPECT_EQ(procedure_.events, (Events{"init", "control 902 changed", "command 2"}));
}

TEST_F(DialogModelTest, HidingOrDisablingTheFocusedControlMovesTheFocusOn) {
    procedure_.onInitialise = [](Dialog& dialog) {
        dialog.setFocus(KIND_LIST);
        // Disabling the focused list moves the focus to the next tab stop, MANUAL_RADIO, and
        // hiding that one moves it on to AUTO_RADIO_A.
        dialog.enable(KIND_LIST, false);
        EXPECT_EQ(dialog.focus(), MANUAL_RADIO);
        dialog.show(MANUAL_RADIO, false);
        EXPECT_EQ(dialog.focus(), AUTO_RADIO_A);
        // Past the last tab stop it goes round to the first.
        dialog.setFocus(CANCEL_BUTTON);
        dialog.show(CANCEL_BUTTON, false);
        EXPECT_EQ(dialog.focus(), NAME_FIELD);
        // Hiding another control leaves it where it is.
        dialog.show(AUTO_CHECK, false);
        EXPECT_EQ(dialog.focus(), NAME_FIELD);
    };
    run([](ScriptedDialog& dialog) {
        // A focus settled during initialisation is the one the shown dialog starts with.
        EXPECT_EQ(dialog.focus(), NAME_FIELD);
        dialog.pressEscape();
    });
}

TEST_F(DialogModelTest, EachUserActionIsDrawnOnceWithAllItsChanges) {
    procedure_.onControl = [](Dialog& dialog, ControlId) {
        dialog.setText(NAME_LABEL, "one");
        dialog.enable(LOCKED_FIELD, true);
        dialog.show(HIDDEN_FIELD, true);
        dialog.setChecked(PROCEDURE_CHECK, true);
        dialog.setFocus(CANCEL_BUTTON);
    };
    // The script captures the fixture to read the frontend's refresh count around one click.
    run([this](ScriptedDialog& dialog) {
        const int before = frontend_.refreshCount();
        dialog.click(MANUAL_RADIO);
        // Five changes by the procedure during one click cause a single refresh.
        EXPECT_EQ(frontend_.refreshCount(), before + 1);
        EXPECT_EQ(dialog.text(NAME_LABEL), "one");
        EXPECT_TRUE(dialog.isEnabled(LOCKED_FIELD));
        EXPECT_TRUE(dialog.isVisible(HIDDEN_FIELD));
        EXPECT_TRUE(dialog.isChecked(PROCEDURE_CHECK));
        EXPECT_EQ(dialog.focus(), CANCEL_BUTTON);
        dialog.pressEscape();
    });
}

TEST_F(DialogModelTest, MessageBoxesGoToTheFrontendWithTitleTextAndFocus) {
    procedure_.onCommand = [](Dialog& dialog, CommandId command) {
        if (command != OK_BUTTON) {
            return CommandOutcome::PassToDefault;
        }
        dialog.setFocus(LOCKED_FIELD);  // refused: disabled
        // The message records the focus at the moment it is shown: OK_BUTTON, which the click gave
        // the focus, since the move to LOCKED_FIELD was refused.
        dialog.showMessage("Install Error", "Something is wrong.");
        dialog.setFocus(NAME_FIELD);
        return CommandOutcome::Handled;
    };
    run([](ScriptedDialog& dialog) {
        dialog.click(OK_BUTTON);
        ASSERT_EQ(dialog.messages().size(), 1U);
        const ShownMessage shown = dialog.lastMessage();
        EXPECT_EQ(shown.dialog, SAMPLER);
        EXPECT_EQ(shown.title, "Install Error");
        EXPECT_EQ(shown.text, "Something is wrong.");
        EXPECT_EQ(shown.focus, OK_BUTTON);
        // The focus set after the message is kept, and the handled command leaves the dialog open.
        EXPECT_EQ(dialog.focus(), NAME_FIELD);
        EXPECT_FALSE(dialog.isDismissed());
        // CANCEL_BUTTON's command passes to the default and ends the dialog.
        dialog.click(CANCEL_BUTTON);
    });
}

TEST_F(DialogModelTest, TheProcedureCanCentreTheWindowOnTheScreen) {
    procedure_.onInitialise = [](Dialog& dialog) {
        EXPECT_EQ(dialog.screenWidth(), 1024);
        EXPECT_EQ(dialog.screenHeight(), 768);
        const PixelRect window = dialog.windowRect();
        // The scripted frontend reports a 1024 by 768 screen and a 400 by 240 window, so the
        // corner goes to ((1024 − 400) / 2, (768 − 240) / 2) = (312, 264).
        dialog.moveWindow((dialog.screenWidth() - window.width) / 2,
                          (dialog.screenHeight() - window.height) / 2);
    };
    run([](ScriptedDialog& dialog) {
        EXPECT_EQ(dialog.windowRect(), (PixelRect{312, 264, 400, 240}));
        dialog.pressEscape();
    });
}

TEST_F(DialogModelTest, ADialogDismissedWhileItStartsIsNeverShown) {
    procedure_.onInitialise = [](Dialog& dialog) {
        EXPECT_EQ(dialog.dialogId(), SAMPLER);
        // Only the first dismissal counts: the result is 42, and 43 is ignored.
        dialog.dismiss(42);
        dialog.dismiss(43);
    };
    EXPECT_EQ(run(nullptr), 42U);
    EXPECT_EQ(frontend_.dialogsShown(), 0);
}

TEST_F(DialogModelTest, WithoutAUsableFrontendTheDialogCannotBeCreated) {
    // With the frontend unavailable, runDialog returns DIALOG_ERROR without calling the procedure,
    // not even for "init", and shows nothing.
    frontend_.setAvailable(false);
    EXPECT_EQ(run([](ScriptedDialog& dialog) { dialog.pressEscape(); }), DIALOG_ERROR);
    EXPECT_TRUE(procedure_.events.empty());
    EXPECT_EQ(frontend_.dialogsShown(), 0);
}

}  // namespace
}  // namespace qm
