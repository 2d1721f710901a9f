// The popup window drawn by the Qt frontend on the offscreen platform, in the test's process.
//
// The test plays a host with its own QApplication; a timer started before the window opens does
// the user's part inside the window's modal loop.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <string>

#include "msgpane/PopupDialog.h"
#include "window/RunDialog.h"

namespace qm {
namespace {

class MsgpaneWindowTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char name[] = "msgpane-window-test";
        static char* argv[] = {name, nullptr};
        static QApplication* application = new QApplication(argc, argv);
        ASSERT_EQ(QCoreApplication::instance(), application);
    }

    // Shows the popup with `text` while `user` plays the user once it is up.
    static std::uint32_t show(const std::string& text, const std::function<void(QDialog&)>& user) {
        bool windowSeen = false;
        QTimer userPart;
        userPart.setSingleShot(true);
        QObject::connect(&userPart, &QTimer::timeout, [&] {
            QDialog* window = nullptr;
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (widget->objectName() == "dialog-100" && widget->isVisible()) {
                    window = qobject_cast<QDialog*>(widget);
                }
            }
            if (window == nullptr) {
                ADD_FAILURE() << "no window dialog-100";
                return;
            }
            windowSeen = true;
            window->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(window));
            user(*window);
            if (window->isVisible()) {
                ADD_FAILURE() << "the popup is still open after the user's part";
                window->findChild<QLabel*>("control-101")->setFocus();
                QTest::keyClick(window, Qt::Key_Escape);
            }
        });
        userPart.start(0);
        const std::uint32_t result = showPopup(text);
        EXPECT_TRUE(windowSeen);
        return result;
    }
};

TEST_F(MsgpaneWindowTest, ShowsTheMessageInDialog100WhereTheTemplatePutsIt) {
    const std::uint32_t result = show("Power failure", [](QDialog& window) {
        const QFontMetrics font(QApplication::font());
        const int charWidth = font.averageCharWidth();
        const int charHeight = font.height();
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // Frame: 372 by 156 units at (70, 74) from the screen's lower-left corner.
        const int width = 372 * charWidth / 4;
        const int height = 156 * charHeight / 8;
        EXPECT_EQ(window.geometry(),
                  QRect(70 * charWidth / 4, screen.height() - 74 * charHeight / 8 - height, width,
                        height));
        EXPECT_EQ(window.windowTitle(), "Quellmark Plus");

        // A title bar without the window menu or a close button; modal and above the others.
        const Qt::WindowFlags flags = window.windowFlags();
        EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
        EXPECT_FALSE(flags.testFlag(Qt::WindowSystemMenuHint));
        EXPECT_FALSE(flags.testFlag(Qt::WindowCloseButtonHint));
        EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
        EXPECT_EQ(window.windowModality(), Qt::ApplicationModal);

        const auto* text = window.findChild<QLabel*>("control-101");
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text(), "Power failure");
        // Text 101: 365 by 61 units at (5, 52) in the frame, centred both ways.
        EXPECT_EQ(text->geometry(),
                  QRect(5 * charWidth / 4, height - 52 * charHeight / 8 - 61 * charHeight / 8,
                        365 * charWidth / 4, 61 * charHeight / 8));
        EXPECT_EQ(text->alignment(), Qt::AlignHCenter | Qt::AlignVCenter);
        EXPECT_EQ(window.findChildren<QWidget*>().size(), 1);
        QTest::keyClick(&window, Qt::Key_Escape);
        EXPECT_FALSE(window.isVisible());
    });
    EXPECT_EQ(result, COMMAND_CANCEL);
}

TEST_F(MsgpaneWindowTest, OnlyEscapeOrClosingTheWindowDismissesIt) {
    show("Power failure", [](QDialog& window) {
        QTest::keyClick(&window, Qt::Key_Return);
        QTest::keyClick(&window, Qt::Key_Space);
        QTest::mouseClick(window.findChild<QLabel*>("control-101"), Qt::LeftButton);
        EXPECT_TRUE(window.isVisible());
        QTest::keyClick(&window, Qt::Key_Escape);
        EXPECT_FALSE(window.isVisible());
    });
    show("Power failure", [](QDialog& window) {
        window.close();
        EXPECT_FALSE(window.isVisible());
    });
}

TEST_F(MsgpaneWindowTest, ShowsLongAndMarkedUpMessagesAsTheyAre) {
    // 256 bytes, the longest message there can be.
    std::string longest =
        "Utility power has failed. The server is running on battery and will shut down when the "
        "battery is low. Save your work and log off now; the administrator has been told. This "
        "message repeats until the power is back on line, or until the shutdown begins.";
    longest.resize(256, '!');
    for (const std::string& message : {longest, std::string("<b>bold</b> &amp;")}) {
        show(message, [&](QDialog& window) {
            const auto* text = window.findChild<QLabel*>("control-101");
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(text->text().toStdString(), message);
            EXPECT_EQ(text->textFormat(), Qt::PlainText);
            EXPECT_TRUE(text->wordWrap());
            // Broken into lines, the text fits the control's height.
            EXPECT_LE(text->heightForWidth(text->width()), text->height());
            QTest::keyClick(&window, Qt::Key_Escape);
        });
    }
}

}  // namespace
}  // namespace qm
