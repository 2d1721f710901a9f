// The terminal's keys acting on a dialog's model: tab order, typing with the text limit, list
// choices, clicks, Enter, Escape; and the events the procedure receives from them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tui/FormDialog.h"
#include "tests/tui/LocaleForTest.h"
#include "window/DialogModel.h"
#include "window/tui/DialogKeyboard.h"

namespace qm {
namespace {

using testing::FormProcedure;
using tui::Key;
using tui::KeyKind;
using Events = std::vector<std::string>;

// One message box as the view received it, together with the control that had the focus at that
// moment.
struct ShownMessage {
    std::string title;
    std::string text;
    ControlId focus = CONTROL_ID_NONE;
};

// Stands in for the terminal view: records the message boxes, acknowledged at once.
class RecordingView final : public DialogView {
  public:
    // Holds a reference to the model, which must outlive the view; in the fixture model_ is
    // declared before view_.
    explicit RecordingView(const DialogModel& model) : model_(model) {}
    std::vector<ShownMessage> messages;

    void refresh() noexcept override {}
    void showMessage(std::string_view title, std::string_view text) noexcept override {
        // The focus is read when the message arrives, so a test can see where the focus stood
        // while the box was up.
        messages.push_back({std::string(title), std::string(text), model_.focus()});
    }
    // Returns false at once without waiting for any key.
    bool runUntilDismissed() noexcept override { return false; }
    void destroy() noexcept override {}

  private:
    const DialogModel& model_;
};

// A key of the given kind that carries no text.
Key key(KeyKind kind) {
    return Key{kind, {}};
}

// A Text key with the given bytes; one press may carry several characters, as "12345" below, or
// one character of several bytes.
Key text(const std::string& characters) {
    return Key{KeyKind::Text, characters};
}

class DialogKeyboardTest : public ::testing::Test {
  protected:
    // Members are built in declaration order: procedure_ before model_, which takes it by
    // reference, then view_ and keyboard_, both built from model_. The events of initialisation
    // are cleared so each test sees only those its own keys cause.
    DialogKeyboardTest()
        : model_(testing::FORM_DIALOGS[0], ScreenMetrics{80, 24, 1, 1}, procedure_) {
        model_.attachView(&view_);
        model_.initialise();
        procedure_.events.clear();
    }

    // Returns whether the keyboard accepted the key, as the typing test checks.
    bool press(const Key& pressed) { return keyboard_.press(pressed); }
    // One press per byte, so it suits ASCII text; a character of several bytes is pressed whole
    // through text().
    void type(const std::string& characters) {
        for (const char character : characters) {
            press(text(std::string(1, character)));
        }
    }

    FormProcedure procedure_;
    DialogModel model_;
    RecordingView view_{model_};
    tui::DialogKeyboard keyboard_{model_};
};

TEST_F(DialogKeyboardTest, TabAndShiftTabFollowTheTemplateOrderPastDisabledAndHiddenControls) {
    // The focus starts in the name field, and the forward list wraps from FORM_CHECK back to it;
    // FORM_LOCKED and FORM_HIDDEN are skipped while disabled or hidden.
    ASSERT_EQ(model_.focus(), testing::FORM_NAME);
    const std::vector<ControlId> forward = {
        testing::FORM_KIND, testing::FORM_FIRST,  testing::FORM_SECOND, testing::FORM_REMEMBER,
        testing::FORM_OK,   testing::FORM_CANCEL, testing::FORM_CHECK,  testing::FORM_NAME};
    for (const ControlId expected : forward) {
        press(key(KeyKind::Tab));
        EXPECT_EQ(model_.focus(), expected);
    }
    const std::vector<ControlId> backward = {testing::FORM_CHECK, testing::FORM_CANCEL,
                                             testing::FORM_OK, testing::FORM_REMEMBER};
    for (const ControlId expected : backward) {
        press(key(KeyKind::BackTab));
        EXPECT_EQ(model_.focus(), expected);
    }
    // Controls that become reachable are reached: the hidden field shown, the locked one enabled.
    model_.show(testing::FORM_HIDDEN, true);
    model_.enable(testing::FORM_LOCKED, true);
    // Tab from FORM_REMEMBER now reaches FORM_LOCKED and then FORM_HIDDEN, so both lie between
    // FORM_REMEMBER and FORM_OK in template order.
    press(key(KeyKind::Tab));
    EXPECT_EQ(model_.focus(), testing::FORM_LOCKED);
    press(key(KeyKind::Tab));
    EXPECT_EQ(model_.focus(), testing::FORM_HIDDEN);
    // Moving the focus sends the procedure no events.
    EXPECT_EQ(procedure_.events, Events{});
}

TEST_F(DialogKeyboardTest, ArrowsMoveBetweenButtonsAndFieldsButChooseInLists) {
    ASSERT_TRUE(model_.setFocus(testing::FORM_CANCEL));
    // Arrows move among buttons and fields, but once the focus is on the list FORM_KIND, Down
    // changes its choice instead and the focus stays, as the last two steps show.
    const std::vector<std::pair<KeyKind, ControlId>> steps = {
        {KeyKind::Right, testing::FORM_CHECK}, {KeyKind::Left, testing::FORM_CANCEL},
        {KeyKind::Up, testing::FORM_OK},       {KeyKind::Down, testing::FORM_CANCEL},
        {KeyKind::Down, testing::FORM_CHECK},  {KeyKind::Down, testing::FORM_NAME},
        {KeyKind::Down, testing::FORM_KIND},   {KeyKind::Down, testing::FORM_KIND},
    };
    for (const auto& [pressed, expected] : steps) {
        press(key(pressed));
        EXPECT_EQ(model_.focus(), expected);
    }
    // One Down on the list moved the choice from Beta to the next item, Gamma.
    EXPECT_EQ(model_.text(testing::FORM_KIND), "Gamma");
}

TEST_F(DialogKeyboardTest, TypingEditsTheFocusedFieldUpToItsLimit) {
    struct Step {
        Key pressed;
        std::string text;
        bool accepted;
    };
    // Moves return true though the text stays: Home then Delete turn "Bob" into "ob", Right puts
    // the cursor after "o" so "x" gives "oxb"; after two Lefts the cursor is at the start, where
    // Backspace removes nothing and "12345" goes in front.
    const Step steps[] = {
        {text("B"), "B", true},
        {text("o"), "Bo", true},
        {text("b"), "Bob", true},
        {key(KeyKind::Home), "Bob", true},
        {key(KeyKind::Delete), "ob", true},
        {key(KeyKind::Right), "ob", true},
        {text("x"), "oxb", true},
        {key(KeyKind::End), "oxb", true},
        {key(KeyKind::Backspace), "ox", true},
        {key(KeyKind::Left), "ox", true},
        {key(KeyKind::Left), "ox", true},
        {key(KeyKind::Backspace), "ox", true},
        {text("12345"), "12345ox", true},
        {text("6"), "123456ox", true},
        // Eight characters are the limit: the ninth is refused and the text stays.
        {text("7"), "123456ox", false},
        {key(KeyKind::End), "123456ox", true},
        {key(KeyKind::Delete), "123456ox", true},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(press(step.pressed), step.accepted) << step.text;
        EXPECT_EQ(model_.text(testing::FORM_NAME), step.text);
    }
    // One notification for each change, none for moves and refusals.
    EXPECT_EQ(procedure_.events, Events(8, "control 702 changed"));
}

// Returning to the field with Tab and BackTab selects its text: "Bo" replaces "Anna", and
// Backspace removes all of "Bo".
TEST_F(DialogKeyboardTest, TheFirstCharacterAfterTheFocusArrivesReplacesTheWholeText) {
    type("Anna");
    press(key(KeyKind::Tab));
    press(key(KeyKind::BackTab));
    ASSERT_EQ(model_.focus(), testing::FORM_NAME);
    type("Bo");
    EXPECT_EQ(model_.text(testing::FORM_NAME), "Bo");
    press(key(KeyKind::Tab));
    press(key(KeyKind::BackTab));
    press(key(KeyKind::Backspace));
    EXPECT_EQ(model_.text(testing::FORM_NAME), "");
    // A focus moved by the procedure selects too.
    type("Carl");
    model_.setFocus(testing::FORM_OK);
    model_.setFocus(testing::FORM_NAME);
    // End drops the selection, so "a" is appended to "Carl" instead of replacing it.
    press(key(KeyKind::End));
    type("a");
    EXPECT_EQ(model_.text(testing::FORM_NAME), "Carla");
}

TEST_F(DialogKeyboardTest, TypingTakesCharactersOfSeveralBytesWhole) {
    const testing::LocaleForTest utf8("C.UTF-8");
    ASSERT_TRUE(utf8.isSet());
    type("ab");
    // A two-byte character pressed whole; Left then steps over both bytes, so Backspace removes
    // "b" and leaves "a" followed by it.
    press(text("\xC3\xA9"));
    press(key(KeyKind::Left));
    press(key(KeyKind::Backspace));
    EXPECT_EQ(model_.text(testing::FORM_NAME), "a\xC3\xA9");
    // Delete removes the character's two bytes together, leaving "a".
    press(key(KeyKind::Delete));
    EXPECT_EQ(model_.text(testing::FORM_NAME), "a");
}

TEST_F(DialogKeyboardTest, ClosedListStepsThroughItsItemsWithoutPassingItsEnds) {
    ASSERT_TRUE(model_.setFocus(testing::FORM_KIND));
    struct Step {
        KeyKind pressed;
        const char* shown;
    };
    // Items run Alpha, Beta, Gamma, Delta, Epsilon, starting at Beta; Up at Alpha and Down at
    // Epsilon change nothing, so six of the eight keys change the choice.
    const Step steps[] = {
        {KeyKind::Down, "Gamma"}, {KeyKind::Up, "Beta"},       {KeyKind::Home, "Alpha"},
        {KeyKind::Up, "Alpha"},   {KeyKind::End, "Epsilon"},   {KeyKind::Down, "Epsilon"},
        {KeyKind::Left, "Delta"}, {KeyKind::Right, "Epsilon"},
    };
    for (const Step& step : steps) {
        press(key(step.pressed));
        EXPECT_EQ(model_.text(testing::FORM_KIND), step.shown);
    }
    // No notification where the choice did not change.
    EXPECT_EQ(procedure_.events, Events(6, "control 704 selected"));
}

TEST_F(DialogKeyboardTest, OpenListChoosesWithEnterOrSpaceAndClosesWithEscape) {
    ASSERT_TRUE(model_.setFocus(testing::FORM_KIND));
    struct Step {
        Key pressed;
        bool open;
        std::size_t highlighted;
        const char* shown;
    };
    // Opening highlights the current choice (Beta, index 1), and Down moves only the highlight;
    // Enter takes Delta (index 3) and closes. PageUp goes from 3 to 0 and PageDown back to 3;
    // OpenList on an open list closes it without choosing.
    const Step steps[] = {
        {key(KeyKind::OpenList), true, 1, "Beta"},
        {key(KeyKind::Down), true, 2, "Beta"},
        {key(KeyKind::Down), true, 3, "Beta"},
        {key(KeyKind::Enter), false, 0, "Delta"},
        {text(" "), true, 3, "Delta"},
        {key(KeyKind::Home), true, 0, "Delta"},
        // Escape closes the list only; the dialog stays open.
        {key(KeyKind::Escape), false, 0, "Delta"},
        {key(KeyKind::OpenList), true, 3, "Delta"},
        {key(KeyKind::PageUp), true, 0, "Delta"},
        {key(KeyKind::PageDown), true, 3, "Delta"},
        {key(KeyKind::End), true, 4, "Delta"},
        {key(KeyKind::Up), true, 3, "Delta"},
        {key(KeyKind::OpenList), false, 0, "Delta"},
        {key(KeyKind::OpenList), true, 3, "Delta"},
        {text(" "), false, 0, "Delta"},
    };
    for (const Step& step : steps) {
        press(step.pressed);
        const tui::ViewState& state = keyboard_.state();
        ASSERT_EQ(state.openList.has_value(), step.open) << step.shown;
        if (step.open) {
            EXPECT_EQ(state.openList->highlighted, step.highlighted);
        }
        EXPECT_EQ(model_.text(testing::FORM_KIND), step.shown);
    }
    // Escape on the open list closed only the list, so the dialog is still up.
    EXPECT_FALSE(model_.isDismissed());
    EXPECT_EQ(procedure_.events, Events({"control 704 selected", "control 704 selected"}));
}

TEST_F(DialogKeyboardTest, TabClosesAnOpenListWithoutChoosing) {
    ASSERT_TRUE(model_.setFocus(testing::FORM_KIND));
    press(key(KeyKind::OpenList));
    press(key(KeyKind::Down));
    press(key(KeyKind::Tab));
    // Tab closes the list without taking the highlighted Gamma, keeps Beta, and moves on to the
    // next tab stop, FORM_FIRST.
    EXPECT_FALSE(keyboard_.state().openList.has_value());
    EXPECT_EQ(model_.focus(), testing::FORM_FIRST);
    EXPECT_EQ(model_.text(testing::FORM_KIND), "Beta");
    // A list that the procedure hides while it is open closes with it.
    ASSERT_TRUE(model_.setFocus(testing::FORM_KIND));
    press(key(KeyKind::OpenList));
    model_.show(testing::FORM_KIND, false);
    // Hiding the list through the model leaves the keyboard state with no open list.
    EXPECT_FALSE(keyboard_.state().openList.has_value());
}

TEST_F(DialogKeyboardTest, SpaceClicksRadioButtonsCheckBoxesAndPushButtons) {
    ASSERT_TRUE(model_.setFocus(testing::FORM_SECOND));
    // Space on FORM_SECOND checks it and clears FORM_FIRST, so the two are one radio group.
    press(text(" "));
    EXPECT_FALSE(model_.isChecked(testing::FORM_FIRST));
    EXPECT_TRUE(model_.isChecked(testing::FORM_SECOND));
    press(key(KeyKind::Tab));
    press(text(" "));
    EXPECT_TRUE(model_.isChecked(testing::FORM_REMEMBER));
    press(text(" "));
    EXPECT_FALSE(model_.isChecked(testing::FORM_REMEMBER));
    ASSERT_TRUE(model_.setFocus(testing::FORM_CHECK));
    // The push button sends command 715, which makes the procedure show its message with the empty
    // name and the current kind, Beta.
    press(text(" "));
    EXPECT_EQ(procedure_.events, Events({"control 706 clicked", "control 707 clicked",
                                         "control 707 clicked", "command 715"}));
    ASSERT_EQ(view_.messages.size(), 1U);
    EXPECT_EQ(view_.messages[0].title, "Check");
    EXPECT_EQ(view_.messages[0].text,
              "The name is \"\" and the kind is Beta; nothing is kept until OK is chosen.");
    // The message leaves the dialog open.
    EXPECT_FALSE(model_.isDismissed());
}

TEST_F(DialogKeyboardTest, EnterPressesTheDefaultButtonOrTheFocusedOne) {
    // With the focus in the empty name field, Enter presses the default OK (command 713); the
    // procedure refuses with a message and the dialog stays open.
    press(key(KeyKind::Enter));
    ASSERT_EQ(view_.messages.size(), 1U);
    EXPECT_EQ(view_.messages[0].text, "Name must have a value.");
    // The focus stays in the name field after the refusal.
    EXPECT_EQ(model_.focus(), testing::FORM_NAME);
    EXPECT_FALSE(model_.isDismissed());

    ASSERT_TRUE(model_.setFocus(testing::FORM_CANCEL));
    // With the focus on Cancel, Enter presses Cancel (command 714) instead of the default button,
    // and the dialog ends with FORM_CANCEL as its result.
    press(key(KeyKind::Enter));
    EXPECT_TRUE(model_.isDismissed());
    EXPECT_EQ(model_.result(), testing::FORM_CANCEL);
    EXPECT_EQ(procedure_.events, Events({"command 713", "command 714"}));
}

TEST_F(DialogKeyboardTest, EnterInAFieldWithTextEndsTheDialogThroughOk) {
    type("Bob");
    // With a name typed, Enter goes through OK, which now accepts.
    press(key(KeyKind::Enter));
    EXPECT_TRUE(model_.isDismissed());
    EXPECT_EQ(model_.result(), testing::FORM_OK);
    // Keys after the end change nothing.
    press(text("x"));
    EXPECT_EQ(model_.text(testing::FORM_NAME), "Bob");
}

TEST_F(DialogKeyboardTest, EscapeGoesToTheProcedureWhichMayIgnoreIt) {
    // Both presses reach the procedure as "command 2"; the first is ignored and the dialog stays,
    // the second ends it with COMMAND_CANCEL.
    procedure_.ignoreEscape = true;
    press(key(KeyKind::Escape));
    EXPECT_FALSE(model_.isDismissed());
    procedure_.ignoreEscape = false;
    press(key(KeyKind::Escape));
    EXPECT_TRUE(model_.isDismissed());
    EXPECT_EQ(model_.result(), COMMAND_CANCEL);
    EXPECT_EQ(procedure_.events, Events({"command 2", "command 2"}));
}

TEST(DialogKeyboardMessageTest, EnterEscapeAndSpaceAcknowledgeAMessageBox) {
    // A static check that needs no model: only Enter, Escape and a space acknowledge, while
    // letters, Tab, Resize and OpenList do not.
    const std::pair<Key, bool> cases[] = {
        {key(KeyKind::Enter), true},
        {key(KeyKind::Escape), true},
        {text(" "), true},
        {text("o"), false},
        {key(KeyKind::Tab), false},
        {key(KeyKind::Resize), false},
        {key(KeyKind::OpenList), false},
    };
    for (const auto& [pressed, acknowledges] : cases) {
        EXPECT_EQ(tui::DialogKeyboard::acknowledgesMessage(pressed), acknowledges)
            << static_cast<int>(pressed.kind) << pressed.text;
    }
}

}  // namespace
}  // namespace qm
