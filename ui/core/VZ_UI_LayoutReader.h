// VZ_UI_LayoutReader: reads a widget's placement from a layout text, line by line: a caption
// line (its text from the seventh character on) and keyed lines such as "\tOFS: 0.1, 0.2",
// "\tDIM: 0.3, 0.05", "\tFLAGS: 16" or "\tCOLOUR: ff202020". The text comes from outside:
// every read answers false on a missing line, a wrong key, a number that does not parse or is
// not finite, or anything left over after it, and the widgets then keep what they had.
//
// Owner: the caller, for one layout read. Main thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace VZR {

class VZ_UI_Item;

class VZ_UI_LayoutReader {
public:
    // Lines longer than this are refused.
    static constexpr size_t kMaxLine = 2048;

    explicit VZ_UI_LayoutReader(std::string text) : m_sText(std::move(text)) {}

    // The next line with its line end ("\n", when there is one); false at the end.
    bool ReadLine(std::string& line);
    bool SkipLine();
    // A caption line: the text from its seventh character on, its last character (the line
    // end) dropped; UTF-8 read as UTF-16. A shorter line gives an empty caption.
    bool ReadCaption(std::u16string& caption);
    // "<whitespace>KEY: a, b" / "KEY: v" / "KEY: n" / "KEY: hex" with nothing after it but
    // whitespace.
    bool ReadPair(std::string_view key, float& a, float& b);
    bool ReadFloat(std::string_view key, float& value);
    bool ReadInt(std::string_view key, int& value);
    bool ReadHex(std::string_view key, uint32_t& value);

private:
    // The line's text after "KEY:", or false when the next line is not that key's.
    bool ReadKeyed(std::string_view key, std::string_view& rest);

    std::string m_sText;
    std::string m_sLine;
    size_t m_uAt = 0;
};

// What every widget's layout gives: its rectangle in pixels (fractions of the screen, the
// position added to the parent's origin) and its style.
struct VZ_UI_LayoutPlacement {
    float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
    uint32_t style = 0;

    // Reads the "OFS", "DIM" and "FLAGS" lines; false (nothing kept) when any is wrong or a
    // size is negative.
    bool Read(VZ_UI_LayoutReader& reader, const float origin[2]);
    // The layout of a captioned widget: a line skipped, the caption line, then the placement.
    bool ReadCaptioned(VZ_UI_LayoutReader& reader, const float origin[2], std::u16string& caption);
    // Moves and sizes the item and sets its style.
    void ApplyTo(VZ_UI_Item& item) const;
};

// The whole layout of a captioned widget (a button or a tick item): placed, styled and given
// the caption. 1, or 0 with the item unchanged.
int ReadCaptionedLayout(VZ_UI_Item& item, VZ_UI_LayoutReader& reader, const float origin[2]);

}  // namespace VZR
