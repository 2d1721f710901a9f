// The open dialog as its dialog procedure sees it: controls addressed by id, the window, and the
// message box.
//
// Every change made here goes into the dialog's model and is drawn by whichever frontend shows
// the dialog; changes made by the program raise no notifications, only the user's actions do.
// Operations on an id that no control of the template has do nothing and return false (reads
// give an empty or false answer). When several controls share an id, the first in template order
// answers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "window/DialogTemplate.h"
#include "window/DialogUnits.h"

namespace qm {

// How many characters an entry field or combination box takes until its procedure sets a limit.
inline constexpr std::size_t DEFAULT_TEXT_LIMIT = 255;

class Dialog {
  public:
    virtual DialogId dialogId() const = 0;

    // Replaces the control's text. Entry fields and combination boxes keep at most their text
    // limit and drop the rest; a combination box takes any text, whether its list holds it or not.
    virtual bool setText(ControlId id, std::string_view text) = 0;
    // Copies the text into buffer, at most size - 1 characters and a terminating NUL, and returns
    // the number of characters copied (0 and nothing written when size is 0).
    virtual std::size_t queryText(ControlId id, char* buffer, std::size_t size) const = 0;
    virtual std::string text(ControlId id) const = 0;
    // Only for entry fields and combination boxes; a text already longer is cut to the limit.
    virtual bool setTextLimit(ControlId id, std::size_t limit) = 0;

    virtual bool enable(ControlId id, bool enabled) = 0;
    virtual bool isEnabled(ControlId id) const = 0;
    virtual bool show(ControlId id, bool visible) = 0;
    virtual bool isVisible(ControlId id) const = 0;

    // Check boxes and radio buttons only.
    virtual bool setChecked(ControlId id, bool checked) = 0;
    virtual bool isChecked(ControlId id) const = 0;

    // Appends an item to a combination box's list.
    virtual bool insertItem(ControlId id, std::string_view text) = 0;
    virtual std::size_t itemCount(ControlId id) const = 0;

    // Fails for controls that cannot hold the focus: static texts, group boxes, and controls that
    // are hidden or disabled.
    virtual bool setFocus(ControlId id) = 0;
    // The control with the focus, CONTROL_ID_NONE when none has it.
    virtual ControlId focus() const = 0;

    // Ends the dialog: the frontend closes it once the current event has been handled, and the
    // run that showed it returns the value.
    virtual void dismiss(std::uint32_t result) = 0;

    // A modal message box owned by this dialog, with the error icon and one OK button; returns
    // when the user has acknowledged it.
    virtual void showMessage(std::string_view title, std::string_view text) = 0;

    // The screen and the dialog's frame in the frontend's units, y counted from the bottom.
    virtual int screenWidth() const = 0;
    virtual int screenHeight() const = 0;
    virtual PixelRect windowRect() const = 0;
    // Moves the frame's lower-left corner to (x, y), keeps its size, and puts it on top.
    virtual void moveWindow(int x, int y) = 0;

    virtual ~Dialog() = default;
};

}  // namespace qm
