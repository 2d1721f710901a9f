// The Qt frontend module, loaded by the layer as in production, on Qt's offscreen platform.
//
// Each test runs the sampler dialog through runDialog; the user's part runs inside the dialog's
// modal loop (started by a timer that the procedure's initialisation sets) and works on the real
// widgets with QTest's mouse and key events.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "tests/window/SamplerDialog.h"
#include "window/RunDialog.h"

namespace qm {
namespace {

using namespace testing;  // NOLINT(google-build-using-namespace): the sampler's control names
using Events = std::vector<std::string>;
using UserPart = std::function<void(QDialog&)>;

// Each test builds its own procedure and runs the sampler through runDialog on the offscreen
// platform; module_ is registered once for the whole suite.
class QtFrontendTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // The platform must be chosen before any QApplication exists, so it is set in the
        // environment before the first dialog runs.
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        module_ = registerModuleResources(SAMPLER_RESOURCES);
    }

    // Runs the sampler; `user` plays the user once the window is up. A user part that leaves the
    // window open fails the test, and the window is then closed from the procedure's side.
    std::uint32_t run(const UserPart& user, std::uintptr_t owner = 0, DialogId dialogId = SAMPLER) {
        // Set by the wrapped onInitialise before it starts the timer, so it is known when the
        // timer fires; the timer uses it to end the dialog from the procedure's side.
        Dialog* opened = nullptr;
        // The timer lives on this stack frame, and runDialog does not return until the dialog is
        // dismissed, so it outlives the modal loop in which it fires.
        QTimer userPart;
        userPart.setSingleShot(true);
        QObject::connect(&userPart, &QTimer::timeout, [&] {
            QDialog* window = findWindow(dialogId);
            if (window == nullptr) {
                ADD_FAILURE() << "no window dialog-" << dialogId;
            } else {
                // As on a desktop, the new modal window has the keyboard.
                window->activateWindow();
                // Waiting until the window is active makes the key events of press reach the
                // focused widget.
                EXPECT_TRUE(QTest::qWaitForWindowActive(window));
                user(*window);
            }
            // When the window is missing or still visible, dismissing from the procedure's side
            // ends the modal loop, so runDialog returns instead of hanging.
            if (window == nullptr || window->isVisible()) {
                ADD_FAILURE() << "the window is still open after the user's part";
                opened->dismiss(0xDEAD);
            }
        });
        // The test's own onInitialise is kept and called first, so its changes are in place before
        // the user's part starts.
        auto initialise = procedure_.onInitialise;
        procedure_.onInitialise = [&](Dialog& dialog) {
            if (initialise) {
                initialise(dialog);
            }
            opened = &dialog;
            // Fires once the window's modal loop runs.
            userPart.start(0);
        };
        // runDialog blocks in the dialog's modal loop; the zero-interval timer fires inside that
        // loop, once the window is up.
        return runDialog(owner, module_, dialogId, procedure_);
    }

    static QDialog* findWindow(DialogId dialogId) {
        // Only a visible top-level widget named "dialog-" with the id counts; qobject_cast gives
        // null if it is not a QDialog.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == QStringLiteral("dialog-%1").arg(dialogId) &&
                widget->isVisible()) {
                return qobject_cast<QDialog*>(widget);
            }
        }
        return nullptr;
    }

    template <typename Widget>
    static Widget* control(QDialog& window, ControlId id) {
        // Controls are found by the object name "control-" with the id; a missing one records a
        // failure that names the id.
        auto* widget = window.findChild<Widget*>(QStringLiteral("control-%1").arg(id));
        EXPECT_NE(widget, nullptr) << "control " << id;
        return widget;
    }

    // Keys go where the user's keyboard sends them: to the widget with the focus.
    static void press(QDialog& window, Qt::Key key) {
        // With no focused widget, the key goes to the window itself.
        QWidget* target = window.focusWidget() != nullptr ? window.focusWidget() : &window;
        QTest::keyClick(target, key);
    }

    static inline ModuleRef module_;
    RecordingProcedure procedure_;
};

// The frontend's dialog units, measured here the same way: from the application font.
struct Units {
    int charWidth = 0;
    int charHeight = 0;
    // A horizontal unit is a quarter of the average character width and a vertical one an eighth
    // of the font height, rounded down after multiplying: with characters 7 by 16 pixels, x(200) =
    // 1400 / 4 = 350 and y(20) = 320 / 8 = 40.
    int x(int units) const { return units * charWidth / 4; }
    int y(int units) const { return units * charHeight / 8; }
};

Units applicationUnits() {
    const QFontMetrics metrics(QApplication::font());
    return Units{metrics.averageCharWidth(), metrics.height()};
}

TEST_F(QtFrontendTest, DrawsTheTemplateInDialogUnitsCountedUpFromTheBottom) {
    run([](QDialog& window) {
        const Units unit = applicationUnits();
        ASSERT_GT(unit.charWidth, 0);
        // The frame's 120 units high, in pixels.
        const int height = unit.y(120);
        const QRect screen = QGuiApplication::primaryScreen()->geometry();

        EXPECT_EQ(window.windowTitle(), "Sampler");
        // Frame (10, 20) from the screen's lower-left corner, 200 by 120 units.
        EXPECT_EQ(window.geometry(),
                  QRect(unit.x(10), screen.height() - unit.y(20) - height, unit.x(200), height));
        // Equal minimum and maximum sizes keep the window from being resized.
        EXPECT_EQ(window.minimumSize(), window.maximumSize());
        EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowSystemMenuHint));
        EXPECT_TRUE(window.isModal());

        struct Placement {
            ControlId id;
            int x, y, width, height;
        };
        // Template rectangles as x, y, width and height in units, with y measured from the
        // window's bottom up to the control's lower edge.
        const Placement exact[] = {
            {NAME_LABEL, 8, 100, 40, 8}, {MANUAL_RADIO, 8, 70, 60, 10},
            {AUTO_CHECK, 8, 55, 80, 10}, {OPTIONS_GROUP, 4, 50, 192, 35},
            {OK_BUTTON, 40, 6, 50, 14},  {CANCEL_BUTTON, 110, 6, 50, 14},
        };
        for (const Placement& place : exact) {
            QWidget* widget = control<QWidget>(window, place.id);
            // The top edge in window pixels is the window height less the control's bottom offset
            // and height: for NAME_LABEL with a 16-pixel font, 240 − 200 − 16 = 24.
            EXPECT_EQ(widget->geometry(),
                      QRect(unit.x(place.x), height - unit.y(place.y) - unit.y(place.height),
                            unit.x(place.width), unit.y(place.height)))
                << "control " << place.id;
        }
        // The list's rectangle (50, 40, 80, 50) includes its drop-down part: the closed box
        // sits at the top.
        const QComboBox* list = control<QComboBox>(window, KIND_LIST);
        // The closed box's top stays at the rectangle's top, 40 + 50 = 90 units above the bottom,
        // while its height is less than the 50 units.
        EXPECT_EQ(list->geometry().topLeft(), QPoint(unit.x(50), height - unit.y(90)));
        EXPECT_EQ(list->width(), unit.x(80));
        EXPECT_LT(list->height(), unit.y(50));
        // An entry field keeps its place and width and centres its line on the template's.
        const QLineEdit* field = control<QLineEdit>(window, NAME_FIELD);
        EXPECT_EQ(field->x(), unit.x(50));
        EXPECT_EQ(field->width(), unit.x(80));
        // The line's centre is the template rectangle's middle, half of its 8 units below its top;
        // one pixel of rounding is allowed.
        EXPECT_LE(std::abs(field->geometry().center().y() - (height - unit.y(100) - unit.y(8) / 2)),
                  1);
        EXPECT_TRUE(field->hasFrame());

        EXPECT_EQ(control<QLabel>(window, NAME_LABEL)->text(), "Name");
        EXPECT_TRUE(control<QLabel>(window, NAME_LABEL)->alignment().testFlag(Qt::AlignRight));
        EXPECT_EQ(control<QGroupBox>(window, OPTIONS_GROUP)->title(), "Options");
        EXPECT_EQ(control<QPushButton>(window, CANCEL_BUTTON)->text(), "Cancel");
        EXPECT_TRUE(control<QPushButton>(window, OK_BUTTON)->isDefault());
        EXPECT_FALSE(control<QPushButton>(window, CANCEL_BUTTON)->isDefault());
        EXPECT_FALSE(control<QLineEdit>(window, LOCKED_FIELD)->isEnabled());
        EXPECT_EQ(control<QLineEdit>(window, LOCKED_FIELD)->text(), "locked");
        EXPECT_FALSE(control<QLineEdit>(window, HIDDEN_FIELD)->isVisible());
        EXPECT_TRUE(control<QLineEdit>(window, NAME_FIELD)->isVisible());
        // The name field, the first tab stop that can take it, starts with the focus.
        EXPECT_EQ(window.focusWidget(), field);
        press(window, Qt::Key_Escape);
    });
    // After the run an application object exists, and it is a QApplication, not only a
    // QCoreApplication.
    EXPECT_NE(qobject_cast<QApplication*>(QCoreApplication::instance()), nullptr);
}

TEST_F(QtFrontendTest, TheTabKeyFollowsTheTemplatesTabStops) {
    run([](QDialog& window) {
        QStringList visited;
        // Ten presses over the nine reachable stops, so the last entry shows the wrap back to the
        // first.
        for (int step = 0; step < 10; ++step) {
            // Recorded before the key, so the first entry is the initial focus.
            visited.append(window.focusWidget()->objectName());
            press(window, Qt::Key_Tab);
        }
        // The disabled and hidden fields and the labels are passed over; after the last stop
        // the first comes again.
        EXPECT_EQ(visited, (QStringList{"control-902", "control-903", "control-904", "control-905",
                                        "control-906", "control-907", "control-908", "control-912",
                                        "control-913", "control-902"}));
        press(window, Qt::Key_Escape);
    });
}

TEST_F(QtFrontendTest, TypingAndChoosingReachTheProcedureAndItsAnswerIsShown) {
    procedure_.onInitialise = [](Dialog& dialog) {
        dialog.insertItem(KIND_LIST, "First");
        dialog.insertItem(KIND_LIST, "Second");
        dialog.insertItem(KIND_LIST, "Third");
        dialog.setText(KIND_LIST, "Second");
        // The model's limit reaches the widget as its maximum length.
        dialog.setTextLimit(NAME_FIELD, 4);
    };
    procedure_.onControl = [](Dialog& dialog, ControlId id) {
        if (id == KIND_LIST) {
            dialog.setText(NAME_LABEL, "Chose " + dialog.text(KIND_LIST));
            dialog.enable(LOCKED_FIELD, true);
        }
    };
    std::string typed;
    run([&](QDialog& window) {
        auto* field = control<QLineEdit>(window, NAME_FIELD);
        EXPECT_EQ(field->maxLength(), 4);
        // Only the first four of the six keys are taken, each raising one "changed"; the two
        // refused ones raise none.
        QTest::keyClicks(field, "abcdef");
        typed = field->text().toStdString();

        auto* list = control<QComboBox>(window, KIND_LIST);
        EXPECT_EQ(list->count(), 3);
        EXPECT_EQ(list->currentText(), "Second");
        // The popup is opened and its third row, "Third", clicked in the viewport; the selection
        // reaches the procedure, whose changes to the label and the locked field show at once.
        list->showPopup();
        QAbstractItemView* popup = list->view();
        QTest::mouseClick(popup->viewport(), Qt::LeftButton, {},
                          popup->visualRect(popup->model()->index(2, 0)).center());
        EXPECT_EQ(list->currentText(), "Third");
        EXPECT_EQ(control<QLabel>(window, NAME_LABEL)->text(), "Chose Third");
        EXPECT_TRUE(control<QLineEdit>(window, LOCKED_FIELD)->isEnabled());
        press(window, Qt::Key_Escape);
    });
    // Read after runDialog returns, since the window is gone by then.
    EXPECT_EQ(typed, "abcd");
    EXPECT_EQ(procedure_.events,
              (Events{"init", "control 902 changed", "control 902 changed", "control 902 changed",
                      "control 902 changed", "control 903 selected", "command 2"}));
}

TEST_F(QtFrontendTest, AListShowsATextItDoesNotHold) {
    procedure_.onInitialise = [](Dialog& dialog) {
        dialog.insertItem(KIND_LIST, "COM1");
        dialog.setText(KIND_LIST, "COM11");
    };
    run([](QDialog& window) {
        auto* list = control<QComboBox>(window, KIND_LIST);
        // A text that is not among the items selects no item and is shown as the placeholder text.
        EXPECT_EQ(list->currentIndex(), -1);
        EXPECT_EQ(list->placeholderText(), "COM11");
        press(window, Qt::Key_Escape);
    });
}

TEST_F(QtFrontendTest, AListThatTakesTypingAndATextThatBreaksItsLines) {
    procedure_.onInitialise = [](Dialog& dialog) {
        dialog.insertItem(TYPED_LIST, "COM1");
        dialog.setTextLimit(TYPED_LIST, 5);
        dialog.setText(WRAPPED_TEXT, "A text of several words");
    };
    run(
        [](QDialog& window) {
            auto* list = control<QComboBox>(window, TYPED_LIST);
            ASSERT_TRUE(list->isEditable());
            // Five of the eight keys fit the limit of 5, each raising one "changed" for 931.
            QTest::keyClicks(list->lineEdit(), "COM12345");
            EXPECT_EQ(list->currentText(), "COM12");
            auto* text = control<QLabel>(window, WRAPPED_TEXT);
            EXPECT_TRUE(text->wordWrap());
            EXPECT_EQ(text->alignment(), Qt::AlignLeft | Qt::AlignBottom);
            press(window, Qt::Key_Escape);
        },
        0, TYPING_SAMPLER);
    EXPECT_EQ(procedure_.events,
              (Events{"init", "control 931 changed", "control 931 changed", "control 931 changed",
                      "control 931 changed", "control 931 changed", "command 2"}));
}

TEST_F(QtFrontendTest, CheckStatesAreTheModelsNotTheClicks) {
    procedure_.onInitialise = [](Dialog& dialog) { dialog.setChecked(MANUAL_RADIO, true); };
    int procedureChecks = 0;
    procedure_.onControl = [&](Dialog& dialog, ControlId id) {
        // The procedure sets the box only on the second click, so the first click leaves it
        // unchecked although the widget would toggle by itself.
        if (id == PROCEDURE_CHECK && ++procedureChecks == 2) {
            dialog.setChecked(PROCEDURE_CHECK, true);
        }
    };
    run([](QDialog& window) {
        auto* procedureCheck = control<QCheckBox>(window, PROCEDURE_CHECK);
        QTest::mouseClick(procedureCheck, Qt::LeftButton);
        EXPECT_FALSE(procedureCheck->isChecked());
        QTest::mouseClick(procedureCheck, Qt::LeftButton);
        EXPECT_TRUE(procedureCheck->isChecked());

        auto* automatic = control<QCheckBox>(window, AUTO_CHECK);
        QTest::mouseClick(automatic, Qt::LeftButton);
        EXPECT_TRUE(automatic->isChecked());

        auto* manual = control<QRadioButton>(window, MANUAL_RADIO);
        auto* radioA = control<QRadioButton>(window, AUTO_RADIO_A);
        auto* radioB = control<QRadioButton>(window, AUTO_RADIO_B);
        EXPECT_TRUE(manual->isChecked());
        // Clicking B then A leaves A checked and B clear, while MANUAL_RADIO, checked by the
        // procedure, stays as it was.
        QTest::mouseClick(radioB, Qt::LeftButton);
        QTest::mouseClick(radioA, Qt::LeftButton);
        EXPECT_TRUE(radioA->isChecked());
        EXPECT_FALSE(radioB->isChecked());
        EXPECT_TRUE(manual->isChecked());
        // The space bar clicks too.
        press(window, Qt::Key_Space);
        EXPECT_TRUE(radioA->isChecked());
        // Clicking the already checked MANUAL_RADIO raises 904 and leaves it checked.
        QTest::mouseClick(manual, Qt::LeftButton);
        EXPECT_TRUE(manual->isChecked());
        press(window, Qt::Key_Escape);
    });
    EXPECT_EQ(procedure_.events,
              (Events{"init", "control 908 clicked", "control 908 clicked", "control 907 clicked",
                      "control 906 clicked", "control 905 clicked", "control 905 clicked",
                      "control 904 clicked", "command 2"}));
}

TEST_F(QtFrontendTest, EscapeEnterAndCloseGoToTheProcedureAsCommands) {
    // Every command is handled, so nothing dismisses by default; only CANCEL_BUTTON ends the
    // dialog, with 77.
    procedure_.onCommand = [](Dialog& dialog, CommandId command) {
        if (command == CANCEL_BUTTON) {
            dialog.dismiss(77);
        }
        return CommandOutcome::Handled;
    };
    const std::uint32_t result = run([](QDialog& window) {
        // Escape raises the cancel command 2, which is handled and so has no effect.
        press(window, Qt::Key_Escape);
        EXPECT_TRUE(window.isVisible());
        // Closing the window also raises command 2, and the window stays.
        window.close();
        EXPECT_TRUE(window.isVisible());
        press(window, Qt::Key_Return);  // in the name field: the default button
        // The keypad's Enter acts like Return.
        press(window, Qt::Key_Enter);
        QTest::mouseClick(control<QPushButton>(window, OK_BUTTON), Qt::LeftButton);
        EXPECT_TRUE(window.isVisible());
        control<QPushButton>(window, CANCEL_BUTTON)->setFocus();
        // With the focus on CANCEL_BUTTON, Return raises 913, and the procedure dismisses.
        press(window, Qt::Key_Return);
        EXPECT_FALSE(window.isVisible());
    });
    EXPECT_EQ(result, 77U);
    EXPECT_EQ(procedure_.events, (Events{"init", "command 2", "command 2", "command 912",
                                         "command 912", "command 912", "command 913"}));
}

TEST_F(QtFrontendTest, MessageBoxesShowTheirTextPlainWithTheErrorIcon) {
    procedure_.onCommand = [](Dialog& dialog, CommandId command) {
        if (command != OK_BUTTON) {
            return CommandOutcome::PassToDefault;
        }
        // The text holds markup that a plain-text box must show as it stands.
        dialog.showMessage("Install Error", "Interval <b>5</b> is too small.");
        dialog.setFocus(NAME_FIELD);
        return CommandOutcome::Handled;
    };
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QList<QAbstractButton*> buttons;
    Qt::TextFormat format = Qt::AutoText;
    run([&](QDialog& window) {
        // The message box runs its own modal loop inside the click below; this timer fires in that
        // loop, reads the box and presses Ok so the click can return.
        QTimer answer;
        answer.setSingleShot(true);
        QObject::connect(&answer, &QTimer::timeout, [&] {
            // The box is a child of the dialog, named "message-box".
            auto* box = window.findChild<QMessageBox*>("message-box");
            ASSERT_NE(box, nullptr);
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            format = box->textFormat();
            buttons = box->buttons();
            box->button(QMessageBox::Ok)->click();
        });
        answer.start(0);
        // Blocks until the timer has answered the box.
        QTest::mouseClick(control<QPushButton>(window, OK_BUTTON), Qt::LeftButton);
        EXPECT_TRUE(window.isVisible());
        // The focus set after the message is honoured.
        EXPECT_EQ(window.focusWidget(), control<QLineEdit>(window, NAME_FIELD));
        press(window, Qt::Key_Escape);
    });
    EXPECT_EQ(title, "Install Error");
    EXPECT_EQ(text, "Interval <b>5</b> is too small.");
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_EQ(buttons.size(), 1);
}

TEST_F(QtFrontendTest, TheWindowGoesWhereTheProcedurePutsIt) {
    procedure_.onInitialise = [](Dialog& dialog) {
        const PixelRect window = dialog.windowRect();
        dialog.moveWindow((dialog.screenWidth() - window.width) / 2,
                          (dialog.screenHeight() - window.height) / 2);
    };
    run([](QDialog& window) {
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // Halving the sizes in whole pixels may put the centre one pixel off.
        const QPoint offset = screen.center() - window.geometry().center();
        EXPECT_LE(std::abs(offset.x()), 1);
        EXPECT_LE(std::abs(offset.y()), 1);
        press(window, Qt::Key_Escape);
    });
}

// Only platforms with native window ids (X11) can make the owner the transient parent; on the
// others the id cannot be wrapped, and the dialog still runs, without a parent.
TEST_F(QtFrontendTest, AnOwnerWindowIdIsUsedWhereThePlatformCanWrapIt) {
    // The owner belongs to a host with an application of its own, which the frontend then uses.
    if (QCoreApplication::instance() == nullptr) {
        // argc and argv are static because QApplication keeps references to them for its whole
        // life; the host application is made once and kept.
        static int argc = 1;
        static char name[] = "host";
        static char* argv[] = {name, nullptr};
        static QApplication* host = new QApplication(argc, argv);
        ASSERT_EQ(QCoreApplication::instance(), host);
    }
    // The owner is shown so that it has a native window whose id can be passed.
    QWidget owner;
    owner.show();
    const WId ownerId = owner.winId();
    // Whether the platform can wrap a foreign id decides what the test expects, so it is asked
    // beforehand.
    const bool wrappable = QWindow::fromWinId(ownerId) != nullptr;
    QWindow* parent = nullptr;
    const std::uint32_t result = run(
        [&](QDialog& window) {
            // The parent is read while the window is still up.
            parent = window.windowHandle()->transientParent();
            press(window, Qt::Key_Escape);
        },
        static_cast<std::uintptr_t>(ownerId));
    EXPECT_EQ(result, COMMAND_CANCEL);
    if (wrappable) {
        ASSERT_NE(parent, nullptr);
        EXPECT_EQ(parent->winId(), ownerId);
    } else {
        EXPECT_EQ(parent, nullptr);
    }
}

}  // namespace
}  // namespace qm
