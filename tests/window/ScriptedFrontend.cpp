/*
 * Implements the scripted test frontend. createView gives the dialog layer a View, and the View's
 * runUntilDismissed counts the dialog and runs the test's script against a ScriptedDialog that
 * wraps the same DialogSession. ScriptedDialog reads control state from the session by template
 * index, and it turns the script's clicks, typing and choices into the session's user actions.
 * Every View reaches back into its ScriptedFrontend, so the counters and the message list add up
 * over all dialogs of a test. A run counts as failed when there is no script or when the script
 * leaves the session undismissed.
 */
#include "tests/window/ScriptedFrontend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <new>

namespace qm::testing {

// When the id is missing, this records a test failure and returns controls.size() as the not-found
// value. The readers below check index < size and fall back to an empty, false or zero result. The
// actions pass the value on to the session unchanged.
std::size_t ScriptedDialog::indexOf(ControlId id) const {
    const auto controls = session_.dialogTemplate().controls;
    const auto found =
        std::find_if(controls.begin(), controls.end(),
                     [id](const ControlTemplate& control) { return control.id == id; });
    if (found == controls.end()) {
        ADD_FAILURE() << "dialog " << dialogId() << " has no control " << id;
        return controls.size();
    }
    // This is the position in the template's controls, the same index the session takes for
    // controlState.
    return static_cast<std::size_t>(found - controls.begin());
}

std::string ScriptedDialog::text(ControlId id) const {
    const std::size_t index = indexOf(id);
    return index < session_.dialogTemplate().controls.size() ? session_.controlState(index).text
                                                             : std::string();
}

bool ScriptedDialog::isEnabled(ControlId id) const {
    const std::size_t index = indexOf(id);
    return index < session_.dialogTemplate().controls.size() &&
           session_.controlState(index).enabled;
}

bool ScriptedDialog::isVisible(ControlId id) const {
    const std::size_t index = indexOf(id);
    return index < session_.dialogTemplate().controls.size() &&
           session_.controlState(index).visible;
}

bool ScriptedDialog::isChecked(ControlId id) const {
    const std::size_t index = indexOf(id);
    return index < session_.dialogTemplate().controls.size() &&
           session_.controlState(index).checked;
}

std::vector<std::string> ScriptedDialog::items(ControlId id) const {
    const std::size_t index = indexOf(id);
    return index < session_.dialogTemplate().controls.size() ? session_.controlState(index).items
                                                             : std::vector<std::string>();
}

std::size_t ScriptedDialog::textLimit(ControlId id) const {
    const std::size_t index = indexOf(id);
    return index < session_.dialogTemplate().controls.size()
               ? session_.controlState(index).textLimit
               : 0;
}

// focusIndex is empty when no control has the focus, and that gives CONTROL_ID_NONE.
ControlId ScriptedDialog::focus() const {
    const auto index = session_.focusIndex();
    return index ? session_.dialogTemplate().controls[*index].id : CONTROL_ID_NONE;
}

ShownMessage ScriptedDialog::lastMessage() const {
    if (messages_.empty()) {
        ADD_FAILURE() << "no message box was shown";
        // Returns a default ShownMessage: dialog 0, an empty title and text, and focus
        // CONTROL_ID_NONE.
        return {};
    }
    return messages_.back();
}

bool ScriptedDialog::type(ControlId id, std::string_view text) {
    return session_.userEdits(indexOf(id), text);
}

bool ScriptedDialog::choose(ControlId id, std::string_view item) {
    // An unknown id yields an empty list here, so the function returns false before indexOf is
    // called a second time. With items "a" and "b", choosing "b" passes index 1; when texts
    // repeat, the first match wins.
    const std::vector<std::string> list = items(id);
    const auto found = std::find(list.begin(), list.end(), item);
    if (found == list.end()) {
        return false;
    }
    return session_.userChooses(indexOf(id), static_cast<std::size_t>(found - list.begin()));
}

bool ScriptedDialog::chooseIndex(ControlId id, std::size_t item) {
    return session_.userChooses(indexOf(id), item);
}

bool ScriptedDialog::click(ControlId id) {
    return session_.userClicks(indexOf(id));
}

bool ScriptedDialog::moveFocusTo(ControlId id) {
    return session_.userFocuses(indexOf(id));
}

// The scripted window: records what it is asked to draw and show, and runs the script as its
// modal loop.
class ScriptedFrontend::View final : public DialogView {
  public:
    View(ScriptedFrontend& frontend, DialogSession& session)
        : frontend_(frontend), session_(session) {}
    View(const View&) = delete;
    View& operator=(const View&) = delete;
    ~View() override = default;

    // The count is kept on the frontend, not on the view, so refreshCount sums over every dialog.
    void refresh() noexcept override { ++frontend_.refreshCount_; }

    void showMessage(std::string_view title, std::string_view text) noexcept override {
        // Records which control had the focus at the moment the box was shown.
        const auto focus = session_.focusIndex();
        frontend_.messages_.push_back(
            ShownMessage{session_.dialogTemplate().id, std::string(title), std::string(text),
                         focus ? session_.dialogTemplate().controls[*focus].id : CONTROL_ID_NONE});
    }

    bool runUntilDismissed() noexcept override {
        // The counter goes up before the script check, so a dialog shown without a script still
        // counts.
        ++frontend_.dialogsShown_;
        if (!frontend_.script_) {
            ADD_FAILURE() << "dialog " << session_.dialogTemplate().id
                          << " was shown, but the test gave no script";
            return false;
        }
        // The ScriptedDialog appends to the frontend's own message list, so lastMessage also sees
        // boxes shown by earlier dialogs.
        ScriptedDialog dialog(session_, frontend_.messages_);
        frontend_.script_(dialog);
        if (!session_.isDismissed()) {
            ADD_FAILURE() << "dialog " << session_.dialogTemplate().id
                          << " is still open at the end of the script";
            return false;
        }
        return true;
    }

    // createView made this view with new, so the view frees itself here.
    void destroy() noexcept override { delete this; }

  private:
    ScriptedFrontend& frontend_;
    DialogSession& session_;
};

bool ScriptedFrontend::measureScreen(ScreenMetrics& metrics) noexcept {
    // After setAvailable(false) this fails, and that stops the layer from creating dialogs.
    if (!available_) {
        return false;
    }
    metrics = metrics_;
    return true;
}

DialogView* ScriptedFrontend::createView(DialogSession& session,
                                         std::uintptr_t /*ownerWindow*/) noexcept {
    // The nothrow new keeps this noexcept: if allocation fails, the layer receives nullptr instead
    // of an exception.
    return new (std::nothrow) View(*this, session);
}

}  // namespace qm::testing
