// Conversion from dialog units to a frontend's own units (pixels, or text cells).
//
// Each value is converted on its own and truncated, position and size alike, so two controls
// that touch in the template touch on the screen as well. Header-only: frontends are separate
// modules and use these without linking the window layer.
#pragma once

#include "window/DialogTemplate.h"

namespace qm {

// What a frontend measures once before it shows a dialog. For a graphical frontend the character
// size is the average character width and the line height of its dialog font in pixels; a text
// frontend reports cells of 1 by 1.
struct ScreenMetrics {
    int screenWidth = 0;
    int screenHeight = 0;
    int charWidth = 0;
    int charHeight = 0;
};

// A rectangle in frontend units. Its y is the distance of the lower edge from the bottom of the
// parent (the screen for windows), as in templates.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const PixelRect&) const = default;
};

inline int unitsToPixelsX(int units, const ScreenMetrics& metrics) {
    return units * metrics.charWidth / 4;
}

inline int unitsToPixelsY(int units, const ScreenMetrics& metrics) {
    return units * metrics.charHeight / 8;
}

inline PixelRect unitsToPixels(const UnitRect& rect, const ScreenMetrics& metrics) {
    return PixelRect{unitsToPixelsX(rect.x, metrics), unitsToPixelsY(rect.y, metrics),
                     unitsToPixelsX(rect.width, metrics), unitsToPixelsY(rect.height, metrics)};
}

// The distance of a rectangle's upper edge from the top of a parent of the given height: what
// toolkits that count downward from the top need.
inline int topFromParentTop(const PixelRect& rect, int parentHeight) {
    return parentHeight - (rect.y + rect.height);
}

}  // namespace qm
