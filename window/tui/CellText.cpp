#include "window/tui/CellText.h"

#include <cwchar>
#include <cwctype>

namespace qm::tui {

namespace {

bool isBlank(const Glyph& glyph) {
    return glyph.shown == L' ';
}

}  // namespace

std::vector<Glyph> splitGlyphs(std::string_view text) {
    std::vector<Glyph> glyphs;
    glyphs.reserve(text.size());
    std::mbstate_t state{};
    std::size_t offset = 0;
    while (offset < text.size()) {
        wchar_t character = 0;
        const std::size_t length =
            std::mbrtowc(&character, text.data() + offset, text.size() - offset, &state);
        Glyph glyph;
        glyph.offset = offset;
        if (length == static_cast<std::size_t>(-1) || length == static_cast<std::size_t>(-2) ||
            length == 0) {
            // An invalid or cut-off sequence, or a NUL: one byte, shown as "?", and the decoder
            // starts afresh with the next byte.
            state = std::mbstate_t{};
            glyph.length = 1;
        } else {
            glyph.length = length;
            if (std::iswprint(static_cast<wint_t>(character)) != 0 && ::wcwidth(character) == 1) {
                glyph.shown = character;
            }
        }
        glyphs.push_back(glyph);
        offset += glyph.length;
    }
    return glyphs;
}

std::vector<GlyphLine> breakLines(const std::vector<Glyph>& glyphs, int width) {
    const std::size_t lineWidth = width < 1 ? 1 : static_cast<std::size_t>(width);
    const std::size_t total = glyphs.size();
    std::vector<GlyphLine> lines;
    std::size_t position = 0;
    while (position < total) {
        if (total - position <= lineWidth) {
            lines.push_back({position, total - position});
            break;
        }
        // The last blank that ends a line of at most lineWidth cells; the one right after a full
        // line counts too.
        std::size_t end = position + lineWidth;
        while (end > position && !isBlank(glyphs[end])) {
            --end;
        }
        if (end == position) {
            // A word longer than a line: it is cut where the line ends.
            lines.push_back({position, lineWidth});
            position += lineWidth;
            continue;
        }
        std::size_t next = end;
        while (end > position && isBlank(glyphs[end - 1])) {
            --end;
        }
        lines.push_back({position, end - position});
        while (next < total && isBlank(glyphs[next])) {
            ++next;
        }
        position = next;
    }
    return lines;
}

std::string glyphBytes(std::string_view text, const std::vector<Glyph>& glyphs, std::size_t first,
                       std::size_t count) {
    if (count == 0 || first >= glyphs.size()) {
        return {};
    }
    const std::size_t last = first + count < glyphs.size() ? first + count : glyphs.size();
    const std::size_t begin = glyphs[first].offset;
    const std::size_t end = glyphs[last - 1].offset + glyphs[last - 1].length;
    return std::string(text.substr(begin, end - begin));
}

}  // namespace qm::tui
