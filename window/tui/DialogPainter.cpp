/*
 * Paints a whole dialog screen afresh on each call. A Painter is built for each paintDialog call;
 * it clears the canvas to the backdrop and places the frame from the model's window rectangle. It
 * then paints the frame, the controls, an open drop-down list and a message box in that order,
 * each layer overwriting the cells of the ones before it. Every glyph goes through put or
 * putPiece, which drop cells outside clip_. clip_ is the frame's interior while controls are
 * painted and the whole screen for the list and the message box, so controls cannot spill over the
 * border but a list can. The painters record where the terminal cursor should rest, and paint
 * hands that position to the canvas last.
 */
#include "window/tui/DialogPainter.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "window/tui/CellLayout.h"
#include "window/tui/CellText.h"

namespace qm::tui {

namespace {

// The backdrop fills every cell outside the dialog, and the too-small notice is painted on it.
constexpr CellStyle BACKDROP{CellAttribute::NONE, Tone::Backdrop};
constexpr CellStyle PLAIN{CellAttribute::NONE, Tone::Dialog};
// Message lines are broken at this width even on wide screens: long lines are hard to read.
constexpr int MESSAGE_LINE_CELLS = 60;
// The one button of a message box.
constexpr std::string_view MESSAGE_BUTTON = "[> OK <]";

// A rectangle of cells in which rows and columns are counts, so the last row is top + rows - 1; an
// area with zero rows or columns contains no cell.
struct Area {
    int top = 0;
    int left = 0;
    int rows = 0;
    int columns = 0;

    bool contains(int row, int column) const {
        return row >= top && row < top + rows && column >= left && column < left + columns;
    }
};

// Adds attributes to a copy, leaving the shared style constants unchanged.
CellStyle withAttributes(CellStyle style, std::uint8_t attributes) {
    style.attributes |= attributes;
    return style;
}

CellStyle dialogStyle(bool enabled) {
    return CellStyle{enabled ? CellAttribute::NONE : CellAttribute::DIM, Tone::Dialog};
}

// Enabled fields are underlined so their extent shows even when empty; disabled ones are dim
// instead, never underlined.
CellStyle fieldStyle(bool enabled) {
    return CellStyle{enabled ? CellAttribute::UNDERLINE : CellAttribute::DIM, Tone::Field};
}

// Expects lowest <= highest; when lowest is larger, the result is lowest.
int clampInto(int value, int lowest, int highest) {
    return std::max(lowest, std::min(value, highest));
}

// Caps sizes at 1048576 before converting, so a huge count cannot turn negative as an int.
int toInt(std::size_t value) {
    return static_cast<int>(std::min<std::size_t>(value, 1U << 20));
}

// Holds the state of one paint: where the frame landed, the current clip and the cursor position.
class Painter {
  public:
    Painter(const DialogSession& session, const ViewState& view, CellCanvas& canvas)
        : session_(session),
          view_(view),
          canvas_(canvas),
          screen_{0, 0, canvas.rows(), canvas.columns()},
          clip_(screen_) {}

    // Order matters. Controls are painted under the frame's clip, which is widened to the screen
    // before the open list so a list near the frame's edge is drawn whole. The message box comes
    // after both so it covers them.
    void paint() {
        canvas_.clear(BACKDROP);
        // Cleared first; the cursor ends at (-1, -1) unless some painter places it.
        canvas_.placeCursor(-1, -1);
        if (placeFrame()) {
            paintFrame();
            paintControls();
            clip_ = screen_;
            paintOpenList();
        } else {
            paintTooSmall();
        }
        if (view_.message.has_value()) {
            paintMessage(*view_.message);
        }
        canvas_.placeCursor(cursorRow_, cursorColumn_);
    }

  private:
    // Every glyph passes the clip test here, so painters may compute positions past their boxes
    // without checking.
    void put(int row, int column, wchar_t glyph, CellStyle style) {
        if (clip_.contains(row, column)) {
            canvas_.putGlyph(row, column, glyph, style);
        }
    }

    void putPiece(int row, int column, BorderPiece piece, CellStyle style) {
        if (clip_.contains(row, column)) {
            canvas_.putBorder(row, column, piece, style);
        }
    }

    void blanks(int row, int column, int count, CellStyle style) {
        for (int offset = 0; offset < count; ++offset) {
            put(row, column + offset, L' ', style);
        }
    }

    // Markers and the texts of this painter are plain ASCII.
    void writeAscii(int row, int column, std::string_view text, CellStyle style) {
        for (const char character : text) {
            put(row, column++, static_cast<wchar_t>(character), style);
        }
    }

    // Writes up to count glyphs from first and stops at the end of the vector, so a count past the
    // end is harmless.
    void writeGlyphs(int row, int column, const std::vector<Glyph>& glyphs, std::size_t first,
                     std::size_t count, CellStyle style) {
        for (std::size_t index = first; index < first + count && index < glyphs.size(); ++index) {
            put(row, column++, glyphs[index].shown, style);
        }
    }

    // Corners are drawn last, after edge runs that stop one cell short of them. With a single row
    // or column the corners would overwrite each other, so callers check for at least two of each.
    void frameLines(const Area& area, CellStyle style) {
        const int bottom = area.top + area.rows - 1;
        const int right = area.left + area.columns - 1;
        for (int column = area.left + 1; column < right; ++column) {
            putPiece(area.top, column, BorderPiece::Horizontal, style);
            putPiece(bottom, column, BorderPiece::Horizontal, style);
        }
        for (int row = area.top + 1; row < bottom; ++row) {
            putPiece(row, area.left, BorderPiece::Vertical, style);
            putPiece(row, right, BorderPiece::Vertical, style);
        }
        putPiece(area.top, area.left, BorderPiece::TopLeft, style);
        putPiece(area.top, right, BorderPiece::TopRight, style);
        putPiece(bottom, area.left, BorderPiece::BottomLeft, style);
        putPiece(bottom, right, BorderPiece::BottomRight, style);
    }

    // A title in a frame's top line, between blanks, starting at `column`.
    void frameTitle(int row, int column, int room, std::string_view title, CellStyle style) {
        // Needs room for at least one glyph between the two blanks, and a longer title is cut.
        // Example: room 6 and a 10-glyph title give a blank, 4 glyphs and a blank, which is 6
        // cells.
        const std::vector<Glyph> glyphs = splitGlyphs(title);
        if (glyphs.empty() || room < 3) {
            return;
        }
        const std::size_t shown = std::min<std::size_t>(glyphs.size(), room - 2);
        put(row, column, L' ', style);
        writeGlyphs(row, column + 1, glyphs, 0, shown, style);
        put(row, column + 1 + toInt(shown), L' ', style);
    }

    // The frame's place on the screen: where the model puts it, moved onto the screen when it
    // would reach past an edge. False when the screen is smaller than the frame.
    bool placeFrame() {
        // The model's y counts up from the screen's bottom edge to the window's lower edge, so the
        // top row is rows - (y + height). Example: 24 rows, y 2 and height 10 give top 12; y -5
        // would give 19, which is clamped to 14 so the frame's last row stays on screen.
        const PixelRect window = session_.windowRect();
        if (window.height < 1 || window.width < 1 || window.height > screen_.rows ||
            window.width > screen_.columns) {
            return false;
        }
        frame_.rows = window.height;
        frame_.columns = window.width;
        frame_.top =
            clampInto(screen_.rows - (window.y + window.height), 0, screen_.rows - frame_.rows);
        frame_.left = clampInto(window.x, 0, screen_.columns - frame_.columns);
        return true;
    }

    void paintFrame() {
        const DialogTemplate& dialog = session_.dialogTemplate();
        for (int row = 0; row < frame_.rows; ++row) {
            blanks(frame_.top + row, frame_.left, frame_.columns, PLAIN);
        }
        // Either flag draws the same box line with a centred title; a frame without two rows and
        // two columns gets neither.
        const bool bordered =
            (dialog.frameStyle & (FrameStyle::BORDER | FrameStyle::TITLE_BAR)) != 0;
        if (bordered && frame_.rows >= 2 && frame_.columns >= 2) {
            frameLines(frame_, PLAIN);
            const std::vector<Glyph> title = splitGlyphs(dialog.title);
            const int room = frame_.columns - 2;
            // The title takes its glyphs plus two blanks, at most room cells, centred. Example: 30
            // columns and an 8-glyph title give room 28 and shown 10, so the title starts at left
            // + 10.
            const int shown = std::min(toInt(title.size()) + 2, room);
            frameTitle(frame_.top, frame_.left + 1 + (room - shown) / 2, room, dialog.title,
                       withAttributes(PLAIN, CellAttribute::BOLD));
            // Controls are clipped to the inside of the border, so one placed over the edge loses
            // its outer cells instead of overwriting the line.
            clip_ = Area{frame_.top + 1, frame_.left + 1, frame_.rows - 2, frame_.columns - 2};
        } else {
            clip_ = frame_;
        }
    }

    void paintControls() {
        const auto controls = session_.dialogTemplate().controls;
        // Group boxes lie under the controls they frame.
        for (std::size_t index = 0; index < controls.size(); ++index) {
            if (controls[index].controlClass == ControlClass::GroupBox) {
                paintControl(index);
            }
        }
        for (std::size_t index = 0; index < controls.size(); ++index) {
            if (controls[index].controlClass != ControlClass::GroupBox) {
                paintControl(index);
            }
        }
    }

    // controlCells gives the box relative to the frame, given the frame's height; the frame's
    // screen position is added here.
    CellBox screenBox(std::size_t index) const {
        CellBox box = controlCells(session_.dialogTemplate().controls[index], frame_.rows);
        box.top += frame_.top;
        box.left += frame_.left;
        return box;
    }

    // Hidden controls leave no trace; the focus test compares the model's focus index with the
    // template index.
    void paintControl(std::size_t index) {
        const ControlTemplate& control = session_.dialogTemplate().controls[index];
        const ControlState& state = session_.controlState(index);
        if (!state.visible) {
            return;
        }
        const CellBox box = screenBox(index);
        const bool focused = session_.focusIndex() == index;
        switch (control.controlClass) {
            case ControlClass::StaticText:
                paintStaticText(control, state, box);
                break;
            case ControlClass::EntryField:
                paintEditable(index, state, box, box.width, focused);
                break;
            case ControlClass::ComboBox:
                paintComboBox(index, control, state, box, focused);
                break;
            case ControlClass::RadioButton:
                paintChoice(state.checked ? "(*) " : "( ) ", state, box, focused);
                break;
            case ControlClass::CheckBox:
                paintChoice(state.checked ? "[x] " : "[ ] ", state, box, focused);
                break;
            case ControlClass::GroupBox:
                paintGroupBox(state, box);
                break;
            case ControlClass::PushButton:
                paintPushButton(control, state, box, focused);
                break;
        }
    }

    void paintStaticText(const ControlTemplate& control, const ControlState& state,
                         const CellBox& box) {
        // Without WORD_BREAK the text is one line cut at the box width; with it, lines beyond the
        // box height are dropped.
        const std::vector<Glyph> glyphs = splitGlyphs(state.text);
        std::vector<GlyphLine> lines;
        if ((control.style & ControlStyle::WORD_BREAK) != 0) {
            lines = breakLines(glyphs, box.width);
        } else if (!glyphs.empty()) {
            lines.push_back({0, std::min<std::size_t>(glyphs.size(), box.width)});
        }
        // Vertical alignment uses the lines actually shown. Example: height 5 and 2 lines start
        // one row down with VCENTRE and three rows down with BOTTOM.
        const int count = std::min(toInt(lines.size()), box.height);
        int row = box.top;
        if ((control.style & ControlStyle::ALIGN_VCENTRE) != 0) {
            row += (box.height - count) / 2;
        } else if ((control.style & ControlStyle::ALIGN_BOTTOM) != 0) {
            row += box.height - count;
        }
        const CellStyle style = dialogStyle(state.enabled);
        for (int line = 0; line < count; ++line) {
            const GlyphLine& shown = lines[line];
            // Example: width 10 and a 4-glyph line leave 6 spare cells, so CENTRE starts at column
            // 3 and RIGHT at column 6.
            const int spare = box.width - toInt(shown.count);
            int column = box.left;
            if ((control.style & ControlStyle::ALIGN_CENTRE) != 0) {
                column += spare / 2;
            } else if ((control.style & ControlStyle::ALIGN_RIGHT) != 0) {
                column += spare;
            }
            writeGlyphs(row + line, column, glyphs, shown.first, shown.count, style);
        }
    }

    // The text part of an entry field or of a combination box that takes typing.
    void paintEditable(std::size_t index, const ControlState& state, const CellBox& box, int width,
                       bool focused) {
        if (width < 1) {
            return;
        }
        CellStyle style = fieldStyle(state.enabled);
        const std::vector<Glyph> glyphs = splitGlyphs(state.text);
        // An unfocused field, or a focused one the view's edit state does not name, puts the
        // cursor after the text.
        std::size_t cursor = glyphs.size();
        bool selected = false;
        if (focused) {
            style.attributes |= CellAttribute::BOLD;
            if (view_.edit.control == index) {
                cursor = std::min(view_.edit.cursor, glyphs.size());
                selected = view_.edit.wholeTextSelected;
            }
        }
        // The cursor stays in view; the text before it scrolls out to the left.
        const std::size_t cells = static_cast<std::size_t>(width);
        // The field scrolls only while focused, so that the cursor sits in the last cell. Example:
        // width 5 and cursor 7 give first 3, so glyphs 3 to 7 show and the cursor lands in column
        // 4. Unfocused fields always show their start.
        const std::size_t first = focused && cursor >= cells ? cursor - cells + 1 : 0;
        for (int column = 0; column < width; ++column) {
            const std::size_t glyph = first + static_cast<std::size_t>(column);
            // Cells past the text are blanks in the field's style, so the underline marks the
            // whole field; a selection reverses glyphs only.
            if (glyph < glyphs.size()) {
                put(box.top, box.left + column, glyphs[glyph].shown,
                    selected ? withAttributes(style, CellAttribute::REVERSE) : style);
            } else {
                put(box.top, box.left + column, L' ', style);
            }
        }
        if (focused) {
            placeCursor(box.top, box.left + toInt(cursor - first));
        }
    }

    void paintComboBox(std::size_t index, const ControlTemplate& control, const ControlState& state,
                       const CellBox& box, bool focused) {
        // The last cell is kept for the arrow when the box has at least two cells; a one-cell box
        // holds only text.
        const int textWidth = box.width >= 2 ? box.width - 1 : box.width;
        if ((control.style & ControlStyle::TYPING) != 0) {
            paintEditable(index, state, box, textWidth, focused);
        } else {
            // A list without typing has no text cursor: reverse video marks the focus, and the
            // cursor rests at its first cell.
            CellStyle style = fieldStyle(state.enabled);
            if (focused) {
                style.attributes |= CellAttribute::REVERSE;
                placeCursor(box.top, box.left);
            }
            const std::vector<Glyph> glyphs = splitGlyphs(state.text);
            blanks(box.top, box.left, textWidth, style);
            writeGlyphs(box.top, box.left, glyphs, 0,
                        std::min<std::size_t>(glyphs.size(), textWidth), style);
        }
        if (box.width >= 2) {
            CellStyle arrow = dialogStyle(state.enabled);
            if (focused) {
                arrow.attributes |= CellAttribute::REVERSE;
            }
            // The arrow uses the dialog's style, not the field's, so it is never underlined.
            putPiece(box.top, box.left + textWidth, BorderPiece::ArrowDown, arrow);
        }
    }

    void paintChoice(std::string_view mark, const ControlState& state, const CellBox& box,
                     bool focused) {
        CellStyle style = dialogStyle(state.enabled);
        if (focused) {
            style.attributes |= CellAttribute::REVERSE;
            // The cursor rests inside the brackets of the mark.
            placeCursor(box.top, box.left + 1);
        }
        const std::vector<Glyph> glyphs = splitGlyphs(state.text);
        // The mark is cut when the box is narrower than its four cells, and the label gets
        // whatever is left.
        const int markCells = std::min(toInt(mark.size()), box.width);
        writeAscii(box.top, box.left, mark.substr(0, markCells), style);
        const int room = box.width - markCells;
        if (room > 0) {
            writeGlyphs(box.top, box.left + markCells, glyphs, 0,
                        std::min<std::size_t>(glyphs.size(), room), style);
        }
    }

    // Painted before other controls, so those inside it overwrite its interior. A box too small
    // for lines still gets its title if it is at least five cells wide.
    void paintGroupBox(const ControlState& state, const CellBox& box) {
        const CellStyle style = dialogStyle(state.enabled);
        if (box.height >= 2 && box.width >= 2) {
            frameLines(Area{box.top, box.left, box.height, box.width}, style);
        }
        frameTitle(box.top, box.left + 1, box.width - 2, state.text, style);
    }

    void paintPushButton(const ControlTemplate& control, const ControlState& state,
                         const CellBox& box, bool focused) {
        const bool isDefault = (control.style & ControlStyle::DEFAULT_BUTTON) != 0;
        CellStyle style = dialogStyle(state.enabled);
        if (isDefault) {
            style.attributes |= CellAttribute::BOLD;
        }
        if (focused) {
            style.attributes |= CellAttribute::REVERSE;
        }
        const std::vector<Glyph> glyphs = splitGlyphs(state.text);
        const int width = box.width;
        blanks(box.top, box.left, width, style);
        // The brackets take the outer cells when there are two or more. The label is centred in
        // the inner cells, and the default markers appear only if they fit beside it. Example:
        // width 12 and "OK" give inner 10, the label at left + 5 and the markers at left + 1 and
        // left + 10.
        const int inner = width >= 2 ? width - 2 : width;
        const int innerLeft = width >= 2 ? box.left + 1 : box.left;
        if (width >= 2) {
            put(box.top, box.left, L'[', style);
            put(box.top, box.left + width - 1, L']', style);
        }
        const int shown = std::min(toInt(glyphs.size()), inner);
        const int labelColumn = innerLeft + (inner - shown) / 2;
        if (isDefault && inner >= shown + 2) {
            put(box.top, innerLeft, L'>', style);
            put(box.top, innerLeft + inner - 1, L'<', style);
        }
        writeGlyphs(box.top, labelColumn, glyphs, 0, static_cast<std::size_t>(shown), style);
        if (focused) {
            placeCursor(box.top, labelColumn);
        }
    }

    // Drawn after the clip is widened to the screen, so the list may extend past the frame.
    void paintOpenList() {
        if (!view_.openList.has_value()) {
            return;
        }
        const std::size_t index = view_.openList->control;
        const ControlState& state = session_.controlState(index);
        if (!state.visible) {
            return;
        }
        const CellBox entry = screenBox(index);
        // At least three columns: two border cells and one for the item.
        const int width = std::max(entry.width, 3);
        const int itemCount = toInt(state.items.size());
        // An empty list still shows one blank row, and the template's size caps the rows.
        int shown = std::min(std::max(itemCount, 1), listRowsShown(session_, index));
        // Below the entry part where the screen has room, else above it, else as much as fits.
        int top = entry.top + 1;
        // Example: with 24 rows, an entry at row 20 and 5 items, the list would need rows 21 to 27
        // below, so it goes above at rows 13 to 19, its bottom line just over the entry. When
        // neither fits, it stays below with its rows cut to what remains, never fewer than one.
        if (top + shown + 2 > screen_.rows) {
            if (entry.top - shown - 2 >= 0) {
                top = entry.top - shown - 2;
            } else {
                shown = std::max(1, screen_.rows - top - 2);
            }
        }
        const Area area{top, entry.left, shown + 2, width};
        for (int row = 0; row < area.rows; ++row) {
            blanks(area.top + row, area.left, area.columns, PLAIN);
        }
        frameLines(area, PLAIN);
        const int highlighted = toInt(view_.openList->highlighted);
        // The list scrolls just enough to keep the highlighted item on its last row. Example: 6
        // rows and item 8 highlighted give first 3, showing items 3 to 8.
        const int first = highlighted < shown ? 0 : highlighted - shown + 1;
        for (int row = 0; row < shown && first + row < itemCount; ++row) {
            const int item = first + row;
            const CellStyle style =
                item == highlighted ? withAttributes(PLAIN, CellAttribute::REVERSE) : PLAIN;
            const std::vector<Glyph> glyphs = splitGlyphs(state.items[item]);
            blanks(top + 1 + row, area.left + 1, width - 2, style);
            writeGlyphs(top + 1 + row, area.left + 1, glyphs, 0,
                        std::min<std::size_t>(glyphs.size(), width - 2), style);
        }
        // Arrows on the border near the right corner show that more items lie above or below the
        // shown ones.
        if (first > 0) {
            putPiece(top, area.left + width - 2, BorderPiece::ArrowUp, PLAIN);
        }
        if (first + shown < itemCount) {
            putPiece(top + shown + 1, area.left + width - 2, BorderPiece::ArrowDown, PLAIN);
        }
        placeCursor(top + 1 + std::min(highlighted - first, shown - 1), area.left + 1);
    }

    // Painted on the backdrop under the full-screen clip, because placeFrame failed. Lines are
    // broken two cells short of the screen width and the block is centred both ways; lines below
    // the screen are clipped.
    void paintTooSmall() {
        const PixelRect window = session_.windowRect();
        const std::string text = "The dialog \"" + std::string(session_.dialogTemplate().title) +
                                 "\" needs a terminal of " + std::to_string(window.width) + " x " +
                                 std::to_string(window.height) + " characters; this one has " +
                                 std::to_string(screen_.columns) + " x " +
                                 std::to_string(screen_.rows) + ". Please enlarge it.";
        const std::vector<Glyph> glyphs = splitGlyphs(text);
        const int width = std::max(1, screen_.columns - 2);
        const std::vector<GlyphLine> lines = breakLines(glyphs, width);
        const int top = std::max(0, (screen_.rows - toInt(lines.size())) / 2);
        for (std::size_t line = 0; line < lines.size(); ++line) {
            const int column = (screen_.columns - toInt(lines[line].count)) / 2;
            writeGlyphs(top + toInt(line), std::max(0, column), glyphs, lines[line].first,
                        lines[line].count, withAttributes(BACKDROP, CellAttribute::BOLD));
        }
    }

    void paintMessage(const MessageShown& message) {
        // The message box may lie over any part of the screen, including the frame's border and an
        // open list.
        clip_ = screen_;
        // Border and two blanks on either side of the text.
        const int textRoom = std::min(MESSAGE_LINE_CELLS, screen_.columns - 6);
        // Five rows are needed for the title, blank, blank, button and bottom lines; with fewer,
        // or no text room, nothing is drawn and the cursor stays where the dialog put it.
        if (textRoom < 1 || screen_.rows < 5) {
            return;
        }
        const std::vector<Glyph> glyphs = splitGlyphs(message.text);
        const std::vector<GlyphLine> lines = breakLines(glyphs, textRoom);
        int longest = 0;
        for (const GlyphLine& line : lines) {
            longest = std::max(longest, toInt(line.count));
        }
        const int titleCells = toInt(splitGlyphs(message.title).size()) + 2;
        // The content is as wide as the longest line, the title with its blanks or the button,
        // whichever is widest, capped at textRoom. Example: on 80 columns a 40-glyph longest line
        // gives content 40 and a box of 46 columns.
        const int contentWidth =
            std::min(textRoom, std::max({longest, titleCells, toInt(MESSAGE_BUTTON.size())}));
        // Title line, a blank line, the text, a blank line, the button, the bottom line.
        const int textRows = std::min(toInt(lines.size()), screen_.rows - 5);
        const Area box{0, 0, textRows + 5, contentWidth + 6};
        // Centred over the frame when placeFrame succeeded, else over the screen, then clamped
        // onto the screen.
        const Area& over = frame_.rows > 0 ? frame_ : screen_;
        const Area placed{
            clampInto(over.top + (over.rows - box.rows) / 2, 0, screen_.rows - box.rows),
            clampInto(over.left + (over.columns - box.columns) / 2, 0,
                      std::max(0, screen_.columns - box.columns)),
            box.rows, box.columns};
        for (int row = 0; row < placed.rows; ++row) {
            blanks(placed.top + row, placed.left, placed.columns, PLAIN);
        }
        frameLines(placed, PLAIN);
        const int shownTitle = std::min(titleCells, placed.columns - 2);
        frameTitle(placed.top, placed.left + 1 + (placed.columns - 2 - shownTitle) / 2,
                   placed.columns - 2, message.title, withAttributes(PLAIN, CellAttribute::BOLD));
        for (int row = 0; row < textRows; ++row) {
            // Text starts two rows down, after the title line and a blank line, and three columns
            // in, after the border and two blanks.
            writeGlyphs(placed.top + 2 + row, placed.left + 3, glyphs, lines[row].first,
                        lines[row].count, PLAIN);
        }
        const int buttonRow = placed.top + placed.rows - 2;
        const int buttonColumn = placed.left + (placed.columns - toInt(MESSAGE_BUTTON.size())) / 2;
        writeAscii(buttonRow, buttonColumn, MESSAGE_BUTTON,
                   withAttributes(PLAIN, CellAttribute::BOLD | CellAttribute::REVERSE));
        // Set directly rather than through placeCursor, so it overrides any focused control's
        // cursor; cell 3 of the button is the first letter of its label.
        cursorRow_ = buttonRow;
        cursorColumn_ = buttonColumn + 3;
    }

    // Positions outside the current clip are ignored, so a control clipped by the frame does not
    // take the cursor.
    void placeCursor(int row, int column) {
        if (clip_.contains(row, column)) {
            cursorRow_ = row;
            cursorColumn_ = column;
        }
    }

    const DialogSession& session_;
    const ViewState& view_;
    CellCanvas& canvas_;
    const Area screen_;
    // Stays all zero when placeFrame fails; paintMessage tests its rows for that.
    Area frame_;
    // The bounds that put, putPiece and placeCursor respect; paintFrame, paint and paintMessage
    // change it.
    Area clip_;
    // Both stay -1 until a painter places the cursor.
    int cursorRow_ = -1;
    int cursorColumn_ = -1;
};

}  // namespace

// A fresh Painter per call, so the frame, clip and cursor never carry over from the previous
// paint.
void paintDialog(const DialogSession& session, const ViewState& view, CellCanvas& canvas) {
    Painter(session, view, canvas).paint();
}

// The template's drop-down height less the list's two border rows. Example: 8 gives 6, and 2 or
// less gives 1.
int listRowsShown(const DialogSession& session, std::size_t control) {
    const int rows = dropDownRows(session.dialogTemplate().controls[control]) - 2;
    return rows > 1 ? rows : 1;
}

}  // namespace qm::tui
