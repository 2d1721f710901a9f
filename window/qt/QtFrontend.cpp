// The Qt 6 Widgets frontend module: its entry point and the application it runs dialogs in.
#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <cstdint>
#include <new>

#include "window/Frontend.h"
#include "window/qt/DisplayProbe.h"
#include "window/qt/QtDialogView.h"

namespace qm {

namespace {

// Uses the host's QApplication when it has one, on its thread; creates one otherwise. A created
// application stays for the life of the process, as the module does.
bool ensureApplication() {
    if (QCoreApplication* existing = QCoreApplication::instance()) {
        return qobject_cast<QApplication*>(existing) != nullptr &&
               existing->thread() == QThread::currentThread();
    }
    if (!displayReachable()) {
        return false;
    }
    static int argc = 1;
    static char programName[] = "quellmark";
    static char* argv[] = {programName, nullptr};
    static QApplication* created = nullptr;
    created = new QApplication(argc, argv);
    // The host decides when it ends, not the closing of our dialogs.
    created->setQuitOnLastWindowClosed(false);
    return true;
}

class QtFrontend final : public Frontend {
  public:
    bool measureScreen(ScreenMetrics& metrics) noexcept override {
        if (!ensureApplication()) {
            return false;
        }
        const QScreen* screen = QGuiApplication::primaryScreen();
        if (screen == nullptr) {
            return false;
        }
        const QRect area = screen->geometry();
        const QFontMetrics font(QApplication::font());
        metrics =
            ScreenMetrics{area.width(), area.height(), font.averageCharWidth(), font.height()};
        return metrics.charWidth > 0 && metrics.charHeight > 0;
    }

    DialogView* createView(DialogSession& session, std::uintptr_t ownerWindow) noexcept override {
        if (!ensureApplication()) {
            return nullptr;
        }
        return new (std::nothrow) QtDialogView(session, ownerWindow);
    }
};

}  // namespace

}  // namespace qm

extern "C" __attribute__((visibility("default"))) qm::Frontend* qm_frontend_entry(
    std::uint32_t interfaceVersion) {
    if (interfaceVersion != qm::FRONTEND_INTERFACE_VERSION) {
        return nullptr;
    }
    static qm::QtFrontend frontend;
    return &frontend;
}
