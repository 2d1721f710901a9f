// "qsetup options" run in this process as the tool runs it: libqsetup.so loaded with dlopen, its
// dialog 256 drawn by the Qt frontend on Qt's offscreen platform, and the user played with
// QTest's mouse and key events on the real widgets. The test program is the host application,
// as an installer with a window of its own would be, so its timers run inside the dialog's modal
// loop.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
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
#include <optional>
#include <regex>
#include <sstream>
#include <string>

#include "SetupParametersFixture.h"
#include "TestFiles.h"
#include "qsetup/optdlg.h"
#include "tools/OptionsCommand.h"

namespace qm {
namespace {

using namespace OptionsControl;  // NOLINT(google-build-using-namespace): widgets found by id
using test::readBytes;
using test::ScratchDir;
using test::writeBytes;
using tool::OptionsOutcome;
using tool::OptionsRequest;
using tool::SetupLibrary;
using UserPart = std::function<void(QDialog&)>;

// The profile as the old system left it: backslash log paths and no spaces around "=". After OK,
// the lines the dialog writes come back with spaced keys and sections, while SlaveEnabled stays as
// it was.
constexpr const char* PROFILE =
    "[Ups]\n"
    "SignallingType=Smart\n"
    "PortName=COM2\n"
    "NetViewAlerts=Yes\n"
    "SlaveEnabled=No\n"
    "Standalone=No\n"
    "[LineFail]\n"
    "ShutdownDelay=120\n"
    "Actions=LUS\n"
    "NotifyDelay=7\n"
    "NotifyInterval=90\n"
    "[EventLogging]\n"
    "EventLogName=D:\\UPS\\EVENTS.LOG\n"
    "[DataLogging]\n"
    "DataLogName=D:\\UPS\\DATA.LOG\n"
    "[ErrorLogging]\n"
    "ErrorLogName=D:\\UPS\\ERRORS.LOG\n";

// How often the user's part looks for the window before it gives up, 10 ms apart.
constexpr int WINDOW_LOOKS = 500;

// Each test gets a fresh scratch profile and a request pointing at it. run() starts a timer that
// fires inside the command's modal loop and plays the user against the real widgets.
class OptionsDialogQtTest : public ::testing::Test {
  protected:
    // Both variables are set before the QApplication is created, because the platform plugin is
    // chosen when the application is constructed.
    static void SetUpTestSuite() {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        // Qt's own event loop rather than glib's: with glib's, the leak check at the exit of a
        // sanitizer build crashed on a dynamic thread storage entry it could not read, in some
        // memory layouts only.
        setenv("QT_NO_GLIB", "1", 1);
        // argc and argv are static because QApplication keeps references to them for as long as it
        // lives.
        static int argc = 1;
        static char name[] = "installer";
        static char* argv[] = {name, nullptr};
        // Another suite in the same program may already have created the application, and only one
        // can exist.
        if (QCoreApplication::instance() == nullptr) {
            // Lives as long as the process, as an installer's application does.
            static QApplication* host = new QApplication(argc, argv);
            ASSERT_EQ(QCoreApplication::instance(), host);
        }
        // Loaded once for the process, as an installer keeps it loaded.
        static std::string error;
        // The function-local static loads the library on the first suite only; later suites reuse
        // it. If the load failed, library_ stays null, so every test's SetUp fails.
        static std::optional<SetupLibrary> loaded = SetupLibrary::load(error);
        library_ = loaded.has_value() ? &*loaded : nullptr;
        ASSERT_NE(library_, nullptr) << error;
    }

    void SetUp() override {
        ASSERT_NE(library_, nullptr);
        ASSERT_TRUE(scratch.valid());
        // The profile is rewritten for every test, so what an earlier OK wrote never carries over.
        request.profile = scratch.file("quellmark.ini");
        request.targetDirectory = "/opt/quellmark";
        request.sourceDirectory = "/media/cdrom";
        // This value shows up in the written profile as " Standalone = Yes" after OK.
        request.standaloneValue = "Yes";
        writeBytes(request.profile, PROFILE);
    }

    // Runs the command; `user` plays the user once dialog 256 is on the screen. A user part that
    // leaves the dialog open fails the test, and Cancel then closes it.
    OptionsOutcome run(const UserPart& user) {
        // looks counts retries. With WINDOW_LOOKS at 500 and 10 ms between tries, the user's part
        // gives up after about five seconds.
        int looks = 0;
        QTimer userPart;
        userPart.setSingleShot(true);
        // The timer is started before runOptionsCommand blocks in the dialog's modal loop, so its
        // timeout fires inside that loop while the dialog is up. The reference captures stay valid
        // because run returns only after the loop ends.
        QObject::connect(&userPart, &QTimer::timeout, [&] {
            QDialog* window = findWindow();
            if (window == nullptr && ++looks < WINDOW_LOOKS) {
                userPart.start(10);
                return;
            }
            if (window == nullptr) {
                ADD_FAILURE() << "dialog 256 did not appear";
                return;
            }
            // Key clicks reach the focus widget only while the window is active, so the user's
            // part waits for activation first.
            window->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(window));
            user(*window);
            // Clicking Cancel ends the modal loop, so that runOptionsCommand can return even after
            // a failed user part.
            if (window->isVisible()) {
                ADD_FAILURE() << "dialog 256 is still open after the user's part";
                QTest::mouseClick(control<QPushButton>(*window, CANCEL_BUTTON), Qt::LeftButton);
            }
        });
        // A zero interval fires on the first pass of an event loop, which is the dialog's because
        // none runs before it.
        userPart.start(0);
        std::ostringstream out;
        const OptionsOutcome outcome = tool::runOptionsCommand(*library_, request, out);
        printed = out.str();
        return outcome;
    }

    // The window is matched by object name and visibility, so a hidden window left from an earlier
    // test is skipped. qobject_cast gives null for a widget that is not a QDialog.
    static QDialog* findWindow() {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == "dialog-256" && widget->isVisible()) {
                return qobject_cast<QDialog*>(widget);
            }
        }
        return nullptr;
    }

    template <typename Widget>
    static Widget* control(QDialog& window, ControlId id) {
        // Controls are looked up by the name "control-" followed by the id in decimal. A missing
        // control is reported, but the caller still receives null.
        auto* widget = window.findChild<Widget*>(QStringLiteral("control-%1").arg(id));
        EXPECT_NE(widget, nullptr) << "control " << id;
        return widget;
    }

    // Ctrl+A selects the whole text and Backspace deletes it, so the typed text replaces the old
    // value instead of being appended to it.
    static void typeInto(QDialog& window, ControlId id, const char* text) {
        auto* field = control<QLineEdit>(window, id);
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }

    // Opens the list and clicks the item with the text.
    static void choose(QDialog& window, ControlId id, const char* text) {
        auto* list = control<QComboBox>(window, id);
        const int item = list->findText(text);
        ASSERT_GE(item, 0) << text;
        list->showPopup();
        QAbstractItemView* popup = list->view();
        QTest::mouseClick(popup->viewport(), Qt::LeftButton, {},
                          popup->visualRect(popup->model()->index(item, 0)).center());
        EXPECT_EQ(list->currentText(), text);
    }

    static void click(QDialog& window, ControlId id) {
        QTest::mouseClick(control<QAbstractButton>(window, id), Qt::LeftButton);
    }

    static void press(QDialog& window, Qt::Key key) {
        // Sending the key to the focused field lets Return reach the dialog's default button the
        // way a user's keystroke would.
        QWidget* target = window.focusWidget() != nullptr ? window.focusWidget() : &window;
        QTest::keyClick(target, key);
    }

    struct Message {
        QString title;
        QString text;
    };

    // Clicks OK while the message box that this brings up is answered and read.
    static Message clickOkExpectingMessage(QDialog& window) {
        Message message;
        QTimer answer;
        answer.setSingleShot(true);
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto* box = window.findChild<QMessageBox*>("message-box");
            if (box == nullptr) {
                ADD_FAILURE() << "no message box";
                return;
            }
            message = Message{box->windowTitle(), box->text()};
            box->button(QMessageBox::Ok)->click();
        });
        answer.start(0);
        click(window, OK_BUTTON);
        return message;
    }

    // The printed lines with the time stamp, which the clock decides, checked and taken out.
    std::string printedWithoutTimeStamp() const {
        static const std::regex stamp(
            "timeStamp: [0-2][0-9]:[0-5][0-9] (January|February|March|"
            "April|May|June|July|August|September|October|November|"
            "December) [0-3][0-9] [0-9]{4}\n");
        std::smatch found;
        if (!std::regex_search(printed, found, stamp)) {
            ADD_FAILURE() << "no time stamp in\n" << printed;
            return printed;
        }
        // Joining the prefix and suffix drops exactly the matched line, so the remaining lines can
        // be compared literally.
        return found.prefix().str() + found.suffix().str();
    }

    // Shared by all tests; it points into the static optional filled by SetUpTestSuite.
    static inline const SetupLibrary* library_ = nullptr;
    ScratchDir scratch;
    OptionsRequest request;
    std::string printed;
};

// Cancel reports empty netViewChange and chosenSignalling and leaves the profile byte for byte as
// written in SetUp.
TEST_F(OptionsDialogQtTest, OpensFilledFromTheProfileAndCentredOnTheScreen) {
    const OptionsOutcome outcome = run([](QDialog& window) {
        EXPECT_EQ(window.windowTitle(), "Quellmark startup");
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // A tolerance of one pixel allows for rounding when the screen or window size is odd.
        const QPoint offset = screen.center() - window.geometry().center();
        EXPECT_LE(std::abs(offset.x()), 1);
        EXPECT_LE(std::abs(offset.y()), 1);

        EXPECT_EQ(control<QLineEdit>(window, DIRECTORY_FIELD)->text(), "/opt/quellmark");
        EXPECT_EQ(window.focusWidget(), control<QLineEdit>(window, DIRECTORY_FIELD));
        auto* models = control<QComboBox>(window, MODEL_LIST);
        // Four models appear here, against three when the request's mode is "0".
        EXPECT_EQ(models->count(), 4);
        EXPECT_EQ(models->currentText(), "Velda-UPS");
        auto* ports = control<QComboBox>(window, PORT_LIST);
        EXPECT_EQ(ports->count(), 10);
        EXPECT_EQ(ports->currentText(), "COM2");
        EXPECT_TRUE(ports->isVisible());
        EXPECT_FALSE(control<QLineEdit>(window, MASTER_FIELD)->isVisible());
        EXPECT_EQ(control<QLabel>(window, PORT_OR_MASTER_LABEL)->text(), "Port Name");
        // These three fields come from NotifyDelay, NotifyInterval and ShutdownDelay in
        // [LineFail].
        EXPECT_EQ(control<QLineEdit>(window, DELAY_FIELD)->text(), "7");
        EXPECT_EQ(control<QLineEdit>(window, INTERVAL_FIELD)->text(), "90");
        EXPECT_EQ(control<QLineEdit>(window, DURATION_FIELD)->text(), "120");
        EXPECT_TRUE(control<QRadioButton>(window, FIXED_DURATION_RADIO)->isChecked());
        EXPECT_FALSE(control<QRadioButton>(window, NO_LIMIT_RADIO)->isChecked());
        EXPECT_TRUE(control<QCheckBox>(window, NETVIEW_CHECK)->isChecked());
        EXPECT_EQ(control<QGroupBox>(window, RUN_TIME_GROUP)->title(), "Maximum battery run time");
        EXPECT_TRUE(control<QPushButton>(window, OK_BUTTON)->isDefault());
        click(window, CANCEL_BUTTON);
    });
    EXPECT_EQ(outcome, OptionsOutcome::Closed);
    EXPECT_EQ(printedWithoutTimeStamp(),
              "targetDirectory: /opt/quellmark\n"
              "dialogResult: Cancel\n"
              "netViewChange: \n"
              "chosenSignalling: \n");
    EXPECT_EQ(readBytes(request.profile), PROFILE);
}

TEST_F(OptionsDialogQtTest, TypingChoosingAndOkWriteTheProfile) {
    const OptionsOutcome outcome = run([](QDialog& window) {
        typeInto(window, DIRECTORY_FIELD, "/srv/ups");
        choose(window, MODEL_LIST, "Tessary");
        choose(window, PORT_LIST, "COM4");
        typeInto(window, DELAY_FIELD, "15");
        auto* netView = control<QCheckBox>(window, NETVIEW_CHECK);
        click(window, NETVIEW_CHECK);
        EXPECT_FALSE(netView->isChecked());
        // Every value is valid, so OK closes the dialog without a message box.
        click(window, OK_BUTTON);
        EXPECT_FALSE(window.isVisible());
    });
    EXPECT_EQ(outcome, OptionsOutcome::Closed);
    EXPECT_EQ(printedWithoutTimeStamp(),
              "targetDirectory: /srv/ups\n"
              "dialogResult: Ok\n"
              "netViewChange: Removed\n"
              "chosenSignalling: Smart\n");
    // Only lines the dialog writes take the spaced form; SlaveEnabled keeps its original form.
    // Each log name keeps its file name and moves into /srv/ups.
    EXPECT_EQ(readBytes(request.profile),
              "[ Ups ]\n"
              " SignallingType = Smart\n"
              " PortName = COM4\n"
              " NetViewAlerts = No\n"
              "SlaveEnabled=No\n"
              " Standalone = Yes\n"
              "[ LineFail ]\n"
              " ShutdownDelay = 120\n"
              " Actions = LUS\n"
              " NotifyDelay = 15\n"
              " NotifyInterval = 90\n"
              "[ EventLogging ]\n"
              " EventLogName = /srv/ups/EVENTS.LOG\n"
              "[ DataLogging ]\n"
              " DataLogName = /srv/ups/DATA.LOG\n"
              "[ ErrorLogging ]\n"
              " ErrorLogName = /srv/ups/ERRORS.LOG\n");
}

// An interval of 5 is below 10, so it is rejected and the focus moves to the interval field. Then
// a target that differs from the source only in case is rejected too.
TEST_F(OptionsDialogQtTest, AWrongValueIsReportedInTheMessageBoxAndTheDialogStays) {
    Message message;
    QWidget* focusAfter = nullptr;
    QWidget* intervalField = nullptr;
    const OptionsOutcome outcome = run([&](QDialog& window) {
        typeInto(window, INTERVAL_FIELD, "5");
        message = clickOkExpectingMessage(window);
        EXPECT_TRUE(window.isVisible());
        focusAfter = window.focusWidget();
        intervalField = control<QLineEdit>(window, INTERVAL_FIELD);

        typeInto(window, INTERVAL_FIELD, "60");
        typeInto(window, DIRECTORY_FIELD, "/MEDIA/CDROM");
        const Message directory = clickOkExpectingMessage(window);
        EXPECT_EQ(directory.text, "Target directory MUST be different from source directory.");
        EXPECT_EQ(window.focusWidget(), control<QLineEdit>(window, DIRECTORY_FIELD));
        click(window, CANCEL_BUTTON);
    });
    EXPECT_EQ(outcome, OptionsOutcome::Closed);
    EXPECT_EQ(message.title, "Install Error");
    EXPECT_EQ(message.text, "NotifyInterval must have a value between 10 and 32767.");
    EXPECT_EQ(focusAfter, intervalField);
    // Even after Cancel, the printed lines still carry the NetView and signalling values, while
    // the profile stays as written.
    EXPECT_EQ(printedWithoutTimeStamp(),
              "targetDirectory: /opt/quellmark\n"
              "dialogResult: Cancel\n"
              "netViewChange: No Change\n"
              "chosenSignalling: Smart\n");
    EXPECT_EQ(readBytes(request.profile), PROFILE);
}

// No limit disables the duration field. The slave choice swaps the port list for the master field,
// disables the run-time controls and NetView, and requires a master name before OK is accepted.
TEST_F(OptionsDialogQtTest, TheRadioButtonsAndTheSlaveChoiceChangeWhatCanBeUsed) {
    const OptionsOutcome outcome = run([](QDialog& window) {
        auto* noLimit = control<QRadioButton>(window, NO_LIMIT_RADIO);
        auto* fixed = control<QRadioButton>(window, FIXED_DURATION_RADIO);
        auto* duration = control<QLineEdit>(window, DURATION_FIELD);
        click(window, NO_LIMIT_RADIO);
        EXPECT_TRUE(noLimit->isChecked());
        EXPECT_FALSE(fixed->isChecked());
        EXPECT_FALSE(duration->isEnabled());
        click(window, FIXED_DURATION_RADIO);
        EXPECT_FALSE(noLimit->isChecked());
        EXPECT_TRUE(fixed->isChecked());
        EXPECT_TRUE(duration->isEnabled());

        choose(window, MODEL_LIST, "none: configure as slave");
        EXPECT_EQ(control<QLabel>(window, PORT_OR_MASTER_LABEL)->text(), "Master Server");
        EXPECT_FALSE(control<QComboBox>(window, PORT_LIST)->isVisible());
        auto* master = control<QLineEdit>(window, MASTER_FIELD);
        EXPECT_TRUE(master->isVisible());
        EXPECT_FALSE(noLimit->isEnabled());
        EXPECT_FALSE(fixed->isEnabled());
        EXPECT_FALSE(duration->isEnabled());
        EXPECT_FALSE(control<QCheckBox>(window, NETVIEW_CHECK)->isEnabled());

        const Message empty = clickOkExpectingMessage(window);
        EXPECT_EQ(empty.text, "Master Server must have a value in slave configuration.");
        typeInto(window, MASTER_FIELD, "upshost");
        // Return in the master field acts as OK once the field has a value.
        press(window, Qt::Key_Return);
    });
    EXPECT_EQ(outcome, OptionsOutcome::Closed);
    EXPECT_EQ(printedWithoutTimeStamp(),
              "targetDirectory: /opt/quellmark\n"
              "dialogResult: Ok\n"
              "netViewChange: No Change\n"
              "chosenSignalling: none\n");
    const std::string written = readBytes(request.profile);
    // The slave choice writes the signalling type as none with an empty port.
    EXPECT_NE(written.find(" SignallingType = none\n PortName = \n"), std::string::npos) << written;
    // The slave configuration itself is the installer's to store.
    EXPECT_NE(written.find("\nSlaveEnabled=No\n"), std::string::npos) << written;
}

// Neither Escape nor the frame's close request ends the dialog; only Return, through the default
// OK button, does.
TEST_F(OptionsDialogQtTest, EscapeAndTheFrameCloseLeaveItOpenAndEnterIsOk) {
    const OptionsOutcome outcome = run([](QDialog& window) {
        press(window, Qt::Key_Escape);
        EXPECT_TRUE(window.isVisible());
        window.close();
        EXPECT_TRUE(window.isVisible());
        press(window, Qt::Key_Return);
    });
    EXPECT_EQ(outcome, OptionsOutcome::Closed);
    EXPECT_NE(printed.find("dialogResult: Ok\n"), std::string::npos) << printed;
}

// With a locked directory, the target /opt/quellmark and the source /OPT/QUELLMARK differ only in
// case, yet OK still closes the dialog.
TEST_F(OptionsDialogQtTest, ALockedDirectoryCannotBeEditedAndTheModelListHasTheFocus) {
    request.lockedDirectory = true;
    request.sourceDirectory = "/OPT/QUELLMARK";
    request.mode = "0";
    const OptionsOutcome outcome = run([](QDialog& window) {
        auto* directory = control<QLineEdit>(window, DIRECTORY_FIELD);
        EXPECT_FALSE(directory->isEnabled());
        EXPECT_EQ(window.focusWidget(), control<QComboBox>(window, MODEL_LIST));
        EXPECT_EQ(control<QComboBox>(window, MODEL_LIST)->count(), 3);
        EXPECT_FALSE(control<QCheckBox>(window, NETVIEW_CHECK)->isEnabled());
        click(window, OK_BUTTON);
    });
    EXPECT_EQ(outcome, OptionsOutcome::Closed);
    EXPECT_EQ(printedWithoutTimeStamp(),
              "targetDirectory: /opt/quellmark\n"
              "dialogResult: Ok\n"
              "netViewChange: No Change\n"
              "chosenSignalling: Smart\n");
}

// Only platforms with native window ids (X11) can make the installer's window the transient
// parent; elsewhere the id cannot be wrapped and the dialog runs without one.
TEST_F(OptionsDialogQtTest, TheInstallersWindowOwnsTheDialogWhereThePlatformAllowsIt) {
    // Calling winId gives the widget a native window, whose id is handed to the library as the
    // owner.
    QWidget owner;
    owner.show();
    const WId ownerId = owner.winId();
    const bool wrappable = QWindow::fromWinId(ownerId) != nullptr;
    QWindow* parent = nullptr;
    test::InstallerParameters installer;
    // The entry point is called directly with a parameter block built by the fixture helper, with
    // no command in between.
    installer.set(&SetupParameters::profileName, request.profile);
    installer.set(&SetupParameters::modeDigit, "1");
    installer.set(&SetupParameters::directoryFlag, "1");
    QTimer userPart;
    userPart.setSingleShot(true);
    // Unlike run(), this lookup retries without a limit.
    QObject::connect(&userPart, &QTimer::timeout, [&] {
        QDialog* window = findWindow();
        if (window == nullptr) {
            userPart.start(10);
            return;
        }
        // The transient parent is read while the dialog is still open, before Cancel closes it.
        parent = window->windowHandle()->transientParent();
        click(*window, CANCEL_BUTTON);
    });
    userPart.start(0);
    // After Cancel the entry point returns 0.
    EXPECT_EQ(library_->runOptionsDialog(static_cast<std::uintptr_t>(ownerId), installer.block()),
              0);
    if (wrappable) {
        ASSERT_NE(parent, nullptr);
        EXPECT_EQ(parent->winId(), ownerId);
    } else {
        EXPECT_EQ(parent, nullptr);
    }
}

}  // namespace
}  // namespace qm
