// Draws the startup dialog with the Qt frontend on Qt's offscreen platform, filled from a
// profile, and saves a picture of it as PNG; then closes it with Cancel.
//
// Usage: qsetup_dialog_screenshot PICTURE.png PROFILE
// The dialog runs in this process, from the library's own template and strings, as
// RUNOPTIONSDLG runs it for the installer.
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QPixmap>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "qsetup/ModuleState.h"
#include "qsetup/RunOptionsDialog.h"
#include "qsetup/optdlg.h"

namespace {

// A fixed time, so that the picture does not depend on when it was made.
bool pictureTime(std::tm& localTime) {
    localTime = std::tm{};
    localTime.tm_hour = 9;
    localTime.tm_min = 5;
    localTime.tm_mday = 7;
    localTime.tm_mon = 2;
    localTime.tm_year = 124;
    return true;
}

QDialog* findDialog() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == "dialog-256" && widget->isVisible()) {
            return qobject_cast<QDialog*>(widget);
        }
    }
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        static_cast<void>(
            std::fprintf(stderr, "usage: qsetup_dialog_screenshot PICTURE.png PROFILE\n"));
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);

    std::string picture = argv[1];
    std::string profile = argv[2];
    std::string flag = "1";
    std::string mode = "1";
    std::string source = "/media/cdrom";
    std::string target = "/opt/quellmark";
    std::string module;
    char dialogResult[256] = {};
    char netViewChange[256] = {};
    char timeStamp[256] = {};
    char chosenSignalling[256] = {};
    char spare[256] = {};
    std::string standalone = "Yes";
    SetupParameters parameters{flag.data(),   mode.data(),    source.data(),    target.data(),
                               spare,         profile.data(), module.data(),    dialogResult,
                               netViewChange, timeStamp,      chosenSignalling, standalone.data()};

    bool saved = false;
    int looks = 0;
    QTimer grabber;
    grabber.setSingleShot(true);
    QObject::connect(&grabber, &QTimer::timeout, [&] {
        QDialog* dialog = findDialog();
        if (dialog == nullptr) {
            if (++looks < 500) {
                grabber.start(10);
            }
            return;
        }
        saved = dialog->grab().save(QString::fromStdString(picture), "PNG");
        auto* cancel = dialog->findChild<QAbstractButton*>(
            QStringLiteral("control-%1").arg(qm::OptionsControl::CANCEL_BUTTON));
        if (cancel != nullptr) {
            cancel->click();
        }
    });
    grabber.start(0);
    // The program itself holds the dialog: an empty module name finds it.
    const std::int32_t result = qm::runOptionsDialog(0, parameters, pictureTime);
    if (result != 0 || !saved) {
        static_cast<void>(std::fprintf(stderr,
                                       "qsetup_dialog_screenshot: the dialog could not be %s\n",
                                       result != 0 ? "shown" : "saved as a picture"));
        return 1;
    }
    return 0;
}
