// The keyboard of a dialog in a terminal: what each key does to the dialog's model.
//
//   Tab, Shift-Tab        the next or previous tab stop in template order that can take the focus
//   Up, Down              in a drop-down list: the previous or next item (open or closed list);
//                         elsewhere like Shift-Tab and Tab; Left and Right do the same on buttons
//   F4, Alt-Down, Space   open a drop-down list; Enter or Space chooses the highlighted item,
//                         Escape or F4 closes it without a choice
//   Space                 clicks the focused push button, check box or radio button
//   Enter                 the model's Enter: the focused push button or the default one
//   Escape                the model's cancel, which the dialog's procedure may ignore
//   characters            typed into the focused entry field, up to its text limit; the first
//                         one after the focus arrives replaces the whole text
//   Left, Right, Home, End, Backspace, Delete   edit the focused field
//
// Every change goes to the model as the user action it is; the model decides what it means.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "window/Frontend.h"
#include "window/tui/ViewState.h"

namespace qm::tui {

enum class KeyKind : std::uint8_t {
    // A character, its bytes in the locale's encoding in Key::text.
    Text,
    Tab,
    BackTab,
    Enter,
    Escape,
    Up,
    Down,
    Left,
    Right,
    Home,
    End,
    PageUp,
    PageDown,
    Backspace,
    Delete,
    OpenList,
    // The terminal changed its size.
    Resize,
    // The terminal is gone: nothing more will be read from it.
    Lost,
    Other,
};

struct Key {
    KeyKind kind = KeyKind::Other;
    std::string text;
};

class DialogKeyboard {
  public:
    explicit DialogKeyboard(DialogSession& session) : session_(session) {}

    // The view's state, brought in line with the model first: a focus the procedure moved, a
    // text it replaced, a list whose control it hid.
    const ViewState& state();

    // Acts on the key. False when the key was refused: a character past the field's text limit.
    bool press(const Key& key);

    void showMessage(std::string title, std::string text);
    void closeMessage() { view_.message.reset(); }
    // The keys that acknowledge a message box: Enter, Escape and Space.
    static bool acknowledgesMessage(const Key& key);

  private:
    void synchronise();
    bool focusedIs(ControlClass controlClass) const;
    bool focusedTakesTyping() const;
    bool canTabTo(std::size_t index) const;
    void moveFocus(int direction);
    void stepChoice(int step);
    // Chooses the item unless the list shows it already.
    void chooseItem(std::size_t item);
    void openList();
    void pressInOpenList(const Key& key);
    bool edit(const Key& key);
    void moveCursor(const Key& key);

    DialogSession& session_;
    ViewState view_;
};

}  // namespace qm::tui
