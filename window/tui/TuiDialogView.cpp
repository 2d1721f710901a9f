/*
 * Shows a dialog in the terminal: the terminal is taken over on first need, the whole screen is
 * repainted from the session and keyboard state before each key is read, and keys are read until a
 * message is acknowledged or the dialog is dismissed. The public methods catch every exception and
 * stop the terminal session, so the terminal is given back.
 */
#include "window/tui/TuiDialogView.h"

#include <string>

#include "window/tui/DialogPainter.h"

namespace qm::tui {

bool TuiDialogView::ensureShown() {
    // Starts the session only once; later calls reuse the active one.
    return terminal_.isActive() || terminal_.start();
}

void TuiDialogView::paint() {
    paintDialog(session_, keyboard_.state(), terminal_.canvas());
    terminal_.show();
}

void TuiDialogView::refresh() noexcept {
    try {
        // Before the dialog is shown there is nothing on the screen to bring up to date.
        if (terminal_.isActive()) {
            paint();
        }
    } catch (...) {
        terminal_.stop();
    }
}

void TuiDialogView::showMessage(std::string_view title, std::string_view text) noexcept {
    try {
        if (!ensureShown()) {
            return;
        }
        keyboard_.showMessage(std::string(title), std::string(text));
        for (;;) {
            paint();
            const Key key = terminal_.readKey();
            // Lost input ends the message box as if acknowledged, so the loop cannot spin forever.
            if (key.kind == KeyKind::Lost || DialogKeyboard::acknowledgesMessage(key)) {
                break;
            }
        }
        keyboard_.closeMessage();
        paint();
    } catch (...) {
        terminal_.stop();
    }
}

bool TuiDialogView::runUntilDismissed() noexcept {
    try {
        // An already dismissed dialog succeeds without taking over the terminal.
        if (session_.isDismissed()) {
            return true;
        }
        if (!ensureShown()) {
            return false;
        }
        while (!session_.isDismissed()) {
            paint();
            const Key key = terminal_.readKey();
            if (key.kind == KeyKind::Lost) {
                terminal_.stop();
                return false;
            }
            // A key the keyboard rules reject only beeps.
            if (!keyboard_.press(key)) {
                terminal_.beep();
            }
        }
        return true;
    } catch (...) {
        terminal_.stop();
        return false;
    }
}

void TuiDialogView::destroy() noexcept {
    terminal_.stop();
    // The view must not be touched after this call.
    delete this;
}

}  // namespace qm::tui
