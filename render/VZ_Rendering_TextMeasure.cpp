// The measuring side of the text module: advances, text widths, word wrapping and in-place
// character replacement.
#include "render/VZ_RenderingText.h"

namespace VZR {

float GetFontLineHeight(int font)
{
    const VZ_Font2* entry = VZ_Rendering::GetFontTable().GetFont(font);
    return entry != nullptr ? entry->m_fLineHeight : 0.0f;
}

namespace VZ_Rendering {

// Newlines, unknown fonts and characters without a glyph all advance by 0, so callers can add up
// results unchecked.
float GetGlyphAdvance(WCHAR c, int font, float scale)
{
    if (c == u'\n') return 0.0f;
    const VZ_Font2* entry = GetFontTable().GetFont(font);
    if (entry == nullptr) return 0.0f;
    const VZ_Glyph* glyph = entry->FindGlyph(c);
    return glyph != nullptr ? static_cast<float>(glyph->dwWidth) * scale : 0.0f;
}

float GetTextWidth(const WCHAR* text, int font, float scale, float spacing)
{
    if (text == nullptr || GetFontTable().GetFont(font) == nullptr) return 0.0f;
    float width = 0.0f;
    for (const WCHAR* p = text; *p != 0; ++p) width += GetGlyphAdvance(*p, font, scale) + spacing;
    // The loop adds spacing after every character, so the last one comes off again, with one unit
    // more: two glyphs of 10 with spacing 2 give 24 - 1 - 2 = 21.
    return width - 1.0f - spacing;
}

// Sums unscaled advances without GetTextWidth's spacing or final trim, and stops at the terminator
// if count runs past it.
float GetTextWidthN(const WCHAR* text, int count, int font)
{
    if (text == nullptr || count <= 0) return 0.0f;
    float width = 0.0f;
    for (int i = 0; i < count && text[i] != 0; ++i) width += GetGlyphAdvance(text[i], font, 1.0f);
    return width;
}

namespace {

size_t LengthOf(const WCHAR* text)
{
    size_t length = 0;
    while (text[length] != 0) ++length;
    return length;
}

// Finds where the line starting at `line` breaks: the last space before the limit, or the first
// newline. Null when the line stays whole (it fits, or has nowhere to break).
WCHAR* FindBreak(WCHAR* line, float maxWidth, int font)
{
    const size_t length = LengthOf(line);
    WCHAR* candidate = nullptr;
    size_t n = 0;
    // Each pass measures the first n characters and looks at line[n], the one after them. With
    // glyphs 10 wide and a limit of 35, "ab cd ef" reaches 40 at n = 4 and breaks at the space at
    // index 2.
    for (;;) {
        ++n;
        const float x = GetTextWidthN(line, static_cast<int>(n), font);
        bool ended = false;
        if (n < length && line[n] == u' ') candidate = &line[n];
        if (n < length && line[n] == u'\n') {
            candidate = &line[n];
            ended = true;
        }
        if (x >= maxWidth || ended) break;
        if (n >= length) return nullptr;
    }
    if (n >= length) return nullptr;
    return candidate;
}

}  // namespace

// Cuts the caller's buffer in place: each break character becomes a terminator and lines receives
// pointers into text, so the buffer must outlive them. Entries already in the vector stay and
// count in the result.
int WrapText(WCHAR* text, std::vector<WCHAR*>& lines, float maxWidth, int font)
{
    if (text == nullptr) return static_cast<int>(lines.size());
    lines.push_back(text);
    for (;;) {
        WCHAR* breakAt = FindBreak(lines.back(), maxWidth, font);
        if (breakAt == nullptr) return static_cast<int>(lines.size());
        *breakAt = 0;
        // A break lies at index 1 or later, so every new line starts further on and the loop ends.
        lines.push_back(breakAt + 1);
    }
}

void ReplaceNewlines(WCHAR* text, int count)
{
    if (text == nullptr) return;
    for (int i = 0; i < count && text[i] != 0; ++i) {
        if (text[i] == u'\n') text[i] = u' ';
    }
}

void ReplaceCharacter(WCHAR* text, WCHAR from, WCHAR to)
{
    if (text == nullptr) return;
    for (WCHAR* p = text; *p != 0; ++p) {
        if (*p == from) *p = to;
    }
}

}  // namespace VZ_Rendering
}  // namespace VZR
