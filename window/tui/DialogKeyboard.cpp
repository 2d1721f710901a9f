/*
 * Turns key presses on a terminal dialog into calls on the session, keeping only what the session
 * has no place for: the edit cursor and whole-text selection of the focused typing control, the
 * open drop-down list, and a pending message. The session owns focus, texts and choices;
 * synchronise reads them back before and after each key, so the view state follows changes the
 * session or the procedure made in between. While a list is open, every key goes to it; otherwise
 * press dispatches on the focused control's class. Edits are built as whole new texts from glyph
 * byte offsets and handed to userEdits.
 */
#include "window/tui/DialogKeyboard.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "window/tui/CellText.h"
#include "window/tui/DialogPainter.h"

namespace qm::tui {

namespace {

// Returns items.size() when the text matches no item; with duplicate items, the first match
// counts.
std::size_t findItem(const ControlState& state) {
    const auto found = std::find(state.items.begin(), state.items.end(), state.text);
    return static_cast<std::size_t>(found - state.items.begin());
}

// The byte offset of character `glyph` of the text, its end for the position past the last one.
std::size_t byteOffset(const std::string& text, const std::vector<Glyph>& glyphs,
                       std::size_t glyph) {
    // Converts a glyph index to a byte offset; an index at or past the end maps to the text's
    // size.
    return glyph < glyphs.size() ? glyphs[glyph].offset : text.size();
}

}  // namespace

// Synchronises first so that a painter never sees an edit cursor or open list left over from an
// earlier focus.
const ViewState& DialogKeyboard::state() {
    synchronise();
    return view_;
}

void DialogKeyboard::showMessage(std::string title, std::string text) {
    view_.message = MessageShown{std::move(title), std::move(text)};
}

// Enter, Escape or a space dismiss a shown message.
bool DialogKeyboard::acknowledgesMessage(const Key& key) {
    return key.kind == KeyKind::Enter || key.kind == KeyKind::Escape ||
           (key.kind == KeyKind::Text && key.text == " ");
}

// Focus arriving on a typing control starts with the cursor at the end and the whole text
// selected; on the same control the cursor is only clamped, e.g. cursor 7 with a text now 4 glyphs
// long becomes 4.
void DialogKeyboard::synchronise() {
    const std::optional<std::size_t> focus = session_.focusIndex();
    if (!focusedTakesTyping()) {
        view_.edit = EditState{};
    } else {
        const std::size_t length = splitGlyphs(session_.controlState(*focus).text).size();
        if (view_.edit.control != focus) {
            view_.edit = EditState{focus, length, true};
        } else {
            view_.edit.cursor = std::min(view_.edit.cursor, length);
        }
    }
    // The list closes when focus leaves it, its control is hidden or disabled, or the dialog is
    // dismissed; otherwise its highlight is clamped to the last item, or 0 when the list is empty.
    if (view_.openList.has_value()) {
        const ControlState& list = session_.controlState(view_.openList->control);
        if (view_.openList->control != focus || !list.visible || !list.enabled ||
            session_.isDismissed()) {
            view_.openList.reset();
        } else if (view_.openList->highlighted >= list.items.size()) {
            view_.openList->highlighted = list.items.empty() ? 0 : list.items.size() - 1;
        }
    }
}

bool DialogKeyboard::focusedIs(ControlClass controlClass) const {
    const std::optional<std::size_t> focus = session_.focusIndex();
    return focus.has_value() &&
           session_.dialogTemplate().controls[*focus].controlClass == controlClass;
}

bool DialogKeyboard::focusedTakesTyping() const {
    if (focusedIs(ControlClass::EntryField)) {
        return true;
    }
    // focusedIs has already confirmed there is a focus, so focusIndex is dereferenced here.
    return focusedIs(ControlClass::ComboBox) &&
           (session_.dialogTemplate().controls[*session_.focusIndex()].style &
            ControlStyle::TYPING) != 0;
}

bool DialogKeyboard::canTabTo(std::size_t index) const {
    const ControlTemplate& control = session_.dialogTemplate().controls[index];
    const ControlState& state = session_.controlState(index);
    return state.visible && state.enabled && (control.style & ControlStyle::TAB_STOP) != 0 &&
           control.controlClass != ControlClass::StaticText &&
           control.controlClass != ControlClass::GroupBox;
}

// Wraps around the controls. With 5 controls, focus 4 and direction 1 the first candidate is ((4 +
// 1) % 5 + 5) % 5 = 0; from 0 going back it is 4. Without a focus the start is chosen so the first
// candidate is control 0 forward or the last one backward. The loop runs count steps, so the
// focused control is tried last and, as the only tab stop, keeps focus without a session call.
void DialogKeyboard::moveFocus(int direction) {
    const auto count = static_cast<long long>(session_.dialogTemplate().controls.size());
    if (count == 0) {
        return;
    }
    const std::optional<std::size_t> focus = session_.focusIndex();
    const long long start =
        focus.has_value() ? static_cast<long long>(*focus) : (direction > 0 ? count - 1 : 0);
    for (long long step = 1; step <= count; ++step) {
        const auto index =
            static_cast<std::size_t>(((start + direction * step) % count + count) % count);
        if (canTabTo(index)) {
            if (index != focus) {
                session_.userFocuses(index);
            }
            return;
        }
    }
}

// Example: 3 items, text equal to item 2, step +1 gives min(2, 3) = 2, so stepping stops at the
// ends rather than wrapping.
void DialogKeyboard::stepChoice(int step) {
    const std::size_t index = *session_.focusIndex();
    const ControlState& state = session_.controlState(index);
    if (state.items.empty()) {
        return;
    }
    const std::size_t current = findItem(state);
    const std::size_t last = state.items.size() - 1;
    // While the text is none of the items, either step chooses the first one.
    std::size_t target = 0;
    if (current <= last) {
        target = step < 0 ? (current > 0 ? current - 1 : 0) : std::min(last, current + 1);
    }
    chooseItem(target);
}

// No session call when the item is already the chosen one, so repeated keys at a list end raise no
// change.
void DialogKeyboard::chooseItem(std::size_t item) {
    const std::size_t index = *session_.focusIndex();
    if (findItem(session_.controlState(index)) != item) {
        session_.userChooses(index, item);
    }
}

// Highlights the current item, or the first when the text matches none.
void DialogKeyboard::openList() {
    const std::size_t index = *session_.focusIndex();
    const ControlState& state = session_.controlState(index);
    const std::size_t current = findItem(state);
    view_.openList = OpenList{index, current < state.items.size() ? current : 0};
}

// A page is the number of list rows shown: with 10 items, highlight 2 and 4 rows, PageDown gives 6
// and PageUp gives 0.
void DialogKeyboard::pressInOpenList(const Key& key) {
    OpenList& list = *view_.openList;
    const std::size_t count = session_.controlState(list.control).items.size();
    const std::size_t last = count == 0 ? 0 : count - 1;
    const auto page = static_cast<std::size_t>(listRowsShown(session_, list.control));
    switch (key.kind) {
        case KeyKind::Up:
            list.highlighted = list.highlighted > 0 ? list.highlighted - 1 : 0;
            break;
        case KeyKind::Down:
            list.highlighted = std::min(last, list.highlighted + 1);
            break;
        case KeyKind::PageUp:
            list.highlighted = list.highlighted > page ? list.highlighted - page : 0;
            break;
        case KeyKind::PageDown:
            list.highlighted = std::min(last, list.highlighted + page);
            break;
        case KeyKind::Home:
            list.highlighted = 0;
            break;
        case KeyKind::End:
            list.highlighted = last;
            break;
        // Any text other than a space is ignored while the list is open.
        case KeyKind::Text:
            if (key.text != " ") {
                break;
            }
            [[fallthrough]];
        case KeyKind::Enter: {
            // The list is copied before reset because reset destroys the object `list` refers to.
            const OpenList chosen = list;
            view_.openList.reset();
            if (count > 0) {
                session_.userChooses(chosen.control, chosen.highlighted);
            }
            break;
        }
        case KeyKind::Escape:
        // The open-list key closes a list that is open.
        case KeyKind::OpenList:
            view_.openList.reset();
            break;
        case KeyKind::Tab:
        case KeyKind::BackTab:
            view_.openList.reset();
            moveFocus(key.kind == KeyKind::Tab ? 1 : -1);
            break;
        default:
            break;
    }
}

// Returns false only when an edit is refused for its length; a dismissed dialog swallows every
// key.
bool DialogKeyboard::press(const Key& key) {
    synchronise();
    if (session_.isDismissed()) {
        return true;
    }
    // An open list takes every key, so arrows move its highlight instead of focus.
    if (view_.openList.has_value()) {
        pressInOpenList(key);
        synchronise();
        return true;
    }
    // Both are read before the switch, since the key may move focus and the dispatch must follow
    // the control the key was pressed on.
    const bool typing = focusedTakesTyping();
    const bool list = focusedIs(ControlClass::ComboBox);
    bool accepted = true;
    switch (key.kind) {
        case KeyKind::Tab:
        case KeyKind::BackTab:
            moveFocus(key.kind == KeyKind::Tab ? 1 : -1);
            break;
        case KeyKind::Enter:
            session_.userPressesEnter();
            break;
        case KeyKind::Escape:
            session_.userCancels();
            break;
        case KeyKind::OpenList:
            if (list) {
                openList();
            }
            break;
        // Up and Down step a combination box's choice even when it takes typing; elsewhere they
        // move focus like Tab.
        case KeyKind::Up:
        case KeyKind::Down:
            if (list) {
                stepChoice(key.kind == KeyKind::Up ? -1 : 1);
            } else {
                moveFocus(key.kind == KeyKind::Up ? -1 : 1);
            }
            break;
        case KeyKind::Left:
        case KeyKind::Right:
            if (typing) {
                moveCursor(key);
            } else if (list) {
                stepChoice(key.kind == KeyKind::Left ? -1 : 1);
            } else {
                moveFocus(key.kind == KeyKind::Left ? -1 : 1);
            }
            break;
        case KeyKind::Home:
        case KeyKind::End:
            if (typing) {
                moveCursor(key);
            } else if (list) {
                const std::size_t count =
                    session_.controlState(*session_.focusIndex()).items.size();
                if (count > 0) {
                    chooseItem(key.kind == KeyKind::Home ? 0 : count - 1);
                }
            }
            break;
        case KeyKind::Backspace:
        case KeyKind::Delete:
            if (typing) {
                accepted = edit(key);
            }
            break;
        case KeyKind::Text:
            if (typing) {
                accepted = edit(key);
            } else if (key.text == " " && list) {
                openList();
            } else if (key.text == " " && session_.focusIndex().has_value()) {
                session_.userClicks(*session_.focusIndex());
            }
            break;
        default:
            break;
    }
    // Synchronises again so the view reflects whatever the session's handling of the key changed.
    synchronise();
    return accepted;
}

// While the whole text is selected, Left collapses the selection to the start and Right to the
// end; any key here clears the selection. End is handled by the default branch.
void DialogKeyboard::moveCursor(const Key& key) {
    const std::size_t length =
        splitGlyphs(session_.controlState(*session_.focusIndex()).text).size();
    EditState& edit = view_.edit;
    const bool selected = edit.wholeTextSelected;
    edit.wholeTextSelected = false;
    switch (key.kind) {
        case KeyKind::Left:
            edit.cursor = selected ? 0 : (edit.cursor > 0 ? edit.cursor - 1 : 0);
            break;
        case KeyKind::Right:
            edit.cursor = selected ? length : std::min(length, edit.cursor + 1);
            break;
        case KeyKind::Home:
            edit.cursor = 0;
            break;
        default:
            edit.cursor = length;
            break;
    }
}

// The cursor counts glyphs, so it is converted to byte offsets to split the text. With the whole
// text selected both halves start empty: typing replaces the text and Backspace or Delete clears
// it.
bool DialogKeyboard::edit(const Key& key) {
    const std::size_t index = *session_.focusIndex();
    const ControlState& state = session_.controlState(index);
    const std::string text = state.text;
    const std::vector<Glyph> glyphs = splitGlyphs(text);
    const std::size_t cursor = std::min(view_.edit.cursor, glyphs.size());
    const bool replacing = view_.edit.wholeTextSelected;
    std::string before =
        replacing ? std::string() : text.substr(0, byteOffset(text, glyphs, cursor));
    std::string after = replacing ? std::string() : text.substr(byteOffset(text, glyphs, cursor));
    switch (key.kind) {
        case KeyKind::Text:
            // The limit counts bytes: with a limit of 10, 6 bytes before, 3 after and a two-byte
            // character typed, 11 exceeds 10 and the key is refused.
            if (before.size() + key.text.size() + after.size() > state.textLimit) {
                return false;
            }
            before += key.text;
            break;
        case KeyKind::Backspace:
            if (!replacing) {
                if (cursor == 0) {
                    return true;
                }
                // Cuts the bytes of the glyph just before the cursor, however many bytes it has.
                before.resize(glyphs[cursor - 1].offset);
            }
            break;
        default:
            if (!replacing) {
                if (cursor == glyphs.size()) {
                    return true;
                }
                // Drops the bytes of the glyph at the cursor.
                after = text.substr(glyphs[cursor].offset + glyphs[cursor].length);
            }
            break;
    }
    const std::string edited = before + after;
    view_.edit.wholeTextSelected = false;
    // The cursor lands right after the inserted text or at the point of deletion, counted in
    // glyphs of the new prefix.
    view_.edit.cursor = splitGlyphs(before).size();
    session_.userEdits(index, edited);
    return true;
}

}  // namespace qm::tui
