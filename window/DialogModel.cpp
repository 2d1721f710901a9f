/*
 * Holds the live state of one dialog built from an immutable template: one ControlState per
 * template control, the focused index, the window rectangle and the dismissal result. The
 * procedure changes this state through the Dialog methods, which address controls by id. A
 * frontend reports user actions through the DialogSession methods, which address controls by
 * template index and first check that the control and the dialog accept input. User actions run
 * inside deliver, which counts nesting in eventDepth_. While an event runs, every changed() call,
 * the procedure's included, only sets pendingChanges_, and the view is refreshed once when the
 * outermost event returns.
 */
#include "window/DialogModel.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace qm {

// Each control starts enabled unless the template sets DISABLED, and visible only if it sets
// VISIBLE. The window rectangle is converted from dialog units once here; later moves change only
// window_.
DialogModel::DialogModel(const DialogTemplate& dialogTemplate, const ScreenMetrics& metrics,
                         DialogProcedure& procedure)
    : dialogTemplate_(dialogTemplate),
      metrics_(metrics),
      procedure_(procedure),
      window_(unitsToPixels(dialogTemplate.rect, metrics)) {
    controls_.reserve(dialogTemplate.controls.size());
    for (std::size_t index = 0; index < dialogTemplate.controls.size(); ++index) {
        const ControlTemplate& control = dialogTemplate.controls[index];
        ControlState state;
        state.enabled = (control.style & ControlStyle::DISABLED) == 0;
        state.visible = (control.style & ControlStyle::VISIBLE) != 0;
        controls_.push_back(std::move(state));
        // The limit is set before storeText, so an over-long template text in an entry field or
        // combination box is cut on entry. Other classes keep a limit of 0, which storeText
        // ignores for them.
        if (takesText(index)) {
            controls_[index].textLimit = DEFAULT_TEXT_LIMIT;
        }
        storeText(index, control.text);
    }
}

// The procedure runs inside deliver, so whatever it changes is drawn once. When it neither placed
// the focus nor dismissed the dialog, the first tab stop that can take the focus gets it, else any
// control that can. With none, focus_ stays empty.
void DialogModel::initialise() {
    deliver([this] { procedure_.initialise(*this); });
    if (!focus_.has_value() && !dismissed_) {
        focus_ = firstFocusable(0, true);
        if (!focus_.has_value()) {
            focus_ = firstFocusable(0, false);
        }
        changed();
    }
}

void DialogModel::changed() {
    pendingChanges_ = true;
    if (eventDepth_ == 0) {
        drawPendingChanges();
    }
}

// The flag is cleared even with no view attached, so changes made before attachView are not drawn
// until the next change.
void DialogModel::drawPendingChanges() {
    if (!pendingChanges_) {
        return;
    }
    pendingChanges_ = false;
    if (view_ != nullptr) {
        view_->refresh();
    }
}

// Nested deliveries, such as a procedure action that leads to another event, draw only when the
// outermost one returns.
template <typename Event>
void DialogModel::deliver(Event&& event) {
    ++eventDepth_;
    std::forward<Event>(event)();
    --eventDepth_;
    if (eventDepth_ == 0) {
        drawPendingChanges();
    }
}

// PassToDefault dismisses with the command id as the result. For example, Escape on a procedure
// that keeps the default command handler ends the dialog with COMMAND_CANCEL as its result.
void DialogModel::runCommand(CommandId command) {
    if (procedure_.command(*this, command) == CommandOutcome::PassToDefault) {
        dismiss(command);
    }
}

// Linear search in template order. When several controls share an id the first one is found, so
// CONTROL_ID_NONE matches the first unnamed control.
std::optional<std::size_t> DialogModel::indexOf(ControlId id) const {
    const auto controls = dialogTemplate_.controls;
    const auto found =
        std::find_if(controls.begin(), controls.end(),
                     [id](const ControlTemplate& control) { return control.id == id; });
    if (found == controls.end()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(found - controls.begin());
}

bool DialogModel::takesText(std::size_t index) const {
    const ControlClass kind = controlTemplate(index).controlClass;
    return kind == ControlClass::EntryField || kind == ControlClass::ComboBox;
}

// Checks the index range itself, unlike canTakeFocus and takesText, so frontend-supplied indices
// can be passed straight in; the control class is left to each caller.
bool DialogModel::takesUserInput(std::size_t index) const {
    return !dismissed_ && index < controls_.size() && controls_[index].enabled &&
           controls_[index].visible;
}

// Static text and group boxes can never hold the focus; TAB_STOP is not required. The index must
// already be in range.
bool DialogModel::canTakeFocus(std::size_t index) const {
    const ControlClass kind = controlTemplate(index).controlClass;
    return kind != ControlClass::StaticText && kind != ControlClass::GroupBox &&
           controls_[index].enabled && controls_[index].visible;
}

// Truncation counts bytes and applies only to text-taking controls. With a limit of 3, "abcd" is
// stored as "abc".
void DialogModel::storeText(std::size_t index, std::string_view text) {
    ControlState& state = controls_[index];
    if (takesText(index) && text.size() > state.textLimit) {
        text = text.substr(0, state.textLimit);
    }
    state.text.assign(text);
}

// Scans every control once, starting at start and wrapping past the end, so start may equal the
// count. With 5 controls and start 5 the scan visits 0, 1, 2, 3, 4. With no controls the loop
// never runs, so there is no modulo by zero.
std::optional<std::size_t> DialogModel::firstFocusable(std::size_t start, bool tabStopsOnly) const {
    const std::size_t count = controls_.size();
    for (std::size_t step = 0; step < count; ++step) {
        const std::size_t index = (start + step) % count;
        if (canTakeFocus(index) && (!tabStopsOnly || hasStyle(index, ControlStyle::TAB_STOP))) {
            return index;
        }
    }
    return std::nullopt;
}

// The search begins after the lost control: with 4 controls and focus lost on 2 it tries 3, 0, 1,
// 2. The lost control comes last and fails canTakeFocus. If nothing qualifies, focus_ becomes
// empty.
void DialogModel::moveFocusIfLost() {
    if (!focus_.has_value() || canTakeFocus(*focus_)) {
        return;
    }
    const std::size_t lost = *focus_;
    focus_ = firstFocusable(lost + 1, true);
    if (!focus_.has_value()) {
        focus_ = firstFocusable(lost + 1, false);
    }
}

// With GROUP set on controls 2 and 5, a click on 3 scans members 2, 3 and 4 only. Each radio
// button among them is unchecked except 3, and other classes are left alone.
void DialogModel::checkRadioInGroup(std::size_t index) {
    // A group runs from a control with the group style up to the next one.
    std::size_t first = index;
    while (first > 0 && !hasStyle(first, ControlStyle::GROUP)) {
        --first;
    }
    for (std::size_t member = first; member < controls_.size(); ++member) {
        if (member != first && hasStyle(member, ControlStyle::GROUP)) {
            break;
        }
        if (controlTemplate(member).controlClass == ControlClass::RadioButton) {
            controls_[member].checked = member == index;
        }
    }
}

bool DialogModel::setText(ControlId id, std::string_view text) {
    const auto index = indexOf(id);
    if (!index) {
        return false;
    }
    // The text is cut to the control's limit, and the procedure gets no Changed notification for
    // its own change.
    storeText(*index, text);
    changed();
    return true;
}

// Returns the bytes copied, not counting the terminator, and writes at most size bytes. Text
// "hello" with size 4 gives "hel" and 3. An unknown id yields an empty string and 0.
std::size_t DialogModel::queryText(ControlId id, char* buffer, std::size_t size) const {
    if (buffer == nullptr || size == 0) {
        return 0;
    }
    const auto index = indexOf(id);
    const std::string_view text = index ? std::string_view(controls_[*index].text) : "";
    const std::size_t length = std::min(text.size(), size - 1);
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    return length;
}

std::string DialogModel::text(ControlId id) const {
    const auto index = indexOf(id);
    return index ? controls_[*index].text : std::string();
}

bool DialogModel::setTextLimit(ControlId id, std::size_t limit) {
    const auto index = indexOf(id);
    if (!index || !takesText(*index)) {
        return false;
    }
    // The new limit applies to the current text at once, and a lower limit drops the cut bytes for
    // good. The copy keeps the view handed to storeText from pointing into the string that
    // storeText reassigns.
    controls_[*index].textLimit = limit;
    storeText(*index, std::string(controls_[*index].text));
    changed();
    return true;
}

bool DialogModel::enable(ControlId id, bool enabled) {
    const auto index = indexOf(id);
    if (!index) {
        return false;
    }
    controls_[*index].enabled = enabled;
    // The focus leaves a control that has just become unable to take it before anything is drawn.
    // Enabling or showing a control never moves the focus onto it.
    moveFocusIfLost();
    changed();
    return true;
}

bool DialogModel::isEnabled(ControlId id) const {
    const auto index = indexOf(id);
    return index && controls_[*index].enabled;
}

bool DialogModel::show(ControlId id, bool visible) {
    const auto index = indexOf(id);
    if (!index) {
        return false;
    }
    controls_[*index].visible = visible;
    moveFocusIfLost();
    changed();
    return true;
}

bool DialogModel::isVisible(ControlId id) const {
    const auto index = indexOf(id);
    return index && controls_[*index].visible;
}

bool DialogModel::setChecked(ControlId id, bool checked) {
    const auto index = indexOf(id);
    if (!index) {
        return false;
    }
    const ControlClass kind = controlTemplate(*index).controlClass;
    if (kind != ControlClass::CheckBox && kind != ControlClass::RadioButton) {
        return false;
    }
    // Sets only this control; unlike an automatic radio click, it leaves the rest of the group as
    // it was.
    controls_[*index].checked = checked;
    changed();
    return true;
}

bool DialogModel::isChecked(ControlId id) const {
    const auto index = indexOf(id);
    return index && controls_[*index].checked;
}

bool DialogModel::insertItem(ControlId id, std::string_view text) {
    const auto index = indexOf(id);
    if (!index || controlTemplate(*index).controlClass != ControlClass::ComboBox) {
        return false;
    }
    // Appends at the end; duplicate items are kept.
    controls_[*index].items.emplace_back(text);
    changed();
    return true;
}

std::size_t DialogModel::itemCount(ControlId id) const {
    const auto index = indexOf(id);
    return index ? controls_[*index].items.size() : 0;
}

bool DialogModel::setFocus(ControlId id) {
    const auto index = indexOf(id);
    // TAB_STOP is not needed, but hidden, disabled, static and group controls are refused.
    if (!index || !canTakeFocus(*index)) {
        return false;
    }
    focus_ = *index;
    changed();
    return true;
}

ControlId DialogModel::focus() const {
    // A focused control whose template id is CONTROL_ID_NONE reports the same value as no focus.
    return focus_ ? controlTemplate(*focus_).id : CONTROL_ID_NONE;
}

void DialogModel::dismiss(std::uint32_t result) {
    // Only the first dismissal counts; later calls keep its result.
    if (dismissed_) {
        return;
    }
    dismissed_ = true;
    result_ = result;
    changed();
}

void DialogModel::showMessage(std::string_view title, std::string_view text) {
    // The box appears over the dialog as the procedure has left it so far.
    drawPendingChanges();
    if (view_ != nullptr) {
        view_->showMessage(title, text);
    }
}

void DialogModel::moveWindow(int x, int y) {
    window_.x = x;
    window_.y = y;
    changed();
}

// Only entry fields, and combination boxes with TYPING, accept edits. The comparison is made after
// truncation: with limit 3 and text "abc", an edit to "abcd" stores "abc" again and sends no
// Changed notification. The focus still moves to the control.
bool DialogModel::userEdits(std::size_t index, std::string_view text) noexcept {
    if (!takesUserInput(index)) {
        return false;
    }
    const ControlTemplate& control = controlTemplate(index);
    const bool editable =
        control.controlClass == ControlClass::EntryField ||
        (control.controlClass == ControlClass::ComboBox && hasStyle(index, ControlStyle::TYPING));
    if (!editable) {
        return false;
    }
    deliver([&] {
        focus_ = index;
        const std::string before = controls_[index].text;
        storeText(index, text);
        changed();
        if (controls_[index].text != before) {
            procedure_.controlNotified(*this, control.id, Notification::Changed);
        }
    });
    return true;
}

// TYPING is not required. Selected is sent even when the chosen item equals the current text, and
// the item is cut to the text limit like any other text.
bool DialogModel::userChooses(std::size_t index, std::size_t item) noexcept {
    if (!takesUserInput(index) || controlTemplate(index).controlClass != ControlClass::ComboBox ||
        item >= controls_[index].items.size()) {
        return false;
    }
    deliver([&] {
        focus_ = index;
        storeText(index, std::string(controls_[index].items[item]));
        changed();
        procedure_.controlNotified(*this, controlTemplate(index).id, Notification::Selected);
    });
    return true;
}

// Push buttons raise a command named by their own id. Check boxes and radio buttons send Clicked
// whether or not AUTO_CHECK changed their state. Any other class returns false with nothing
// changed.
bool DialogModel::userClicks(std::size_t index) noexcept {
    if (!takesUserInput(index)) {
        return false;
    }
    const ControlTemplate& control = controlTemplate(index);
    switch (control.controlClass) {
        case ControlClass::PushButton:
            deliver([&] {
                focus_ = index;
                changed();
                runCommand(control.id);
            });
            return true;
        case ControlClass::CheckBox:
        case ControlClass::RadioButton:
            deliver([&] {
                focus_ = index;
                if (hasStyle(index, ControlStyle::AUTO_CHECK)) {
                    if (control.controlClass == ControlClass::CheckBox) {
                        controls_[index].checked = !controls_[index].checked;
                    } else {
                        checkRadioInGroup(index);
                    }
                }
                changed();
                procedure_.controlNotified(*this, control.id, Notification::Clicked);
            });
            return true;
        default:
            return false;
    }
}

// Runs outside deliver, so changed() draws at once. No procedure call is made, and nothing is
// redrawn when the focus is already here.
bool DialogModel::userFocuses(std::size_t index) noexcept {
    if (dismissed_ || index >= controls_.size() || !canTakeFocus(index)) {
        return false;
    }
    if (focus_ != index) {
        focus_ = index;
        changed();
    }
    return true;
}

void DialogModel::userCancels() noexcept {
    if (!dismissed_) {
        deliver([this] { runCommand(COMMAND_CANCEL); });
    }
}

// The target is the focused push button, or else the first DEFAULT_BUTTON push button in template
// order. Only that target is checked for input, so a hidden or disabled default button makes Enter
// do nothing rather than trying another button.
void DialogModel::userPressesEnter() noexcept {
    if (dismissed_) {
        return;
    }
    auto isPushButton = [this](std::size_t index) {
        return controlTemplate(index).controlClass == ControlClass::PushButton;
    };
    std::optional<std::size_t> target;
    if (focus_.has_value() && isPushButton(*focus_)) {
        target = focus_;
    } else {
        for (std::size_t index = 0; index < controls_.size(); ++index) {
            if (isPushButton(index) && hasStyle(index, ControlStyle::DEFAULT_BUTTON)) {
                target = index;
                break;
            }
        }
    }
    if (target.has_value() && takesUserInput(*target)) {
        const CommandId command = controlTemplate(*target).id;
        deliver([this, command] { runCommand(command); });
    }
}

}  // namespace qm
