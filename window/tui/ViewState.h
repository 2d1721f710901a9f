// What the terminal view shows beyond the dialog's model: how far the user is in editing the
// focused field, an open drop-down list, and a message box. None of it changes what the dialog
// means; every user action still goes to the model.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace qm::tui {

struct EditState {
    // The control the rest refers to: the focused one when it takes text.
    std::optional<std::size_t> control;
    // In characters from the start of the text.
    std::size_t cursor = 0;
    // Set when the focus arrives: the first character typed replaces the whole text.
    bool wholeTextSelected = false;
};

struct OpenList {
    std::size_t control = 0;
    std::size_t highlighted = 0;
};

struct MessageShown {
    std::string title;
    std::string text;
};

struct ViewState {
    EditState edit;
    std::optional<OpenList> openList;
    std::optional<MessageShown> message;
};

}  // namespace qm::tui
