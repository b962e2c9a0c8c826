/*
 * Walks a layout text one line at a time and turns its lines into numbers, a caption and a pixel
 * rectangle. ReadLine moves the one read position; the keyed reads go through ReadKeyed, parse
 * into locals and write the caller's values only once the whole line is accepted. A wrong key or
 * number has still used up its line, so callers must ask for lines in the text's order and cannot
 * retry. ReadCaptionedLayout touches the widget only after the last read has succeeded.
 */
#include "ui/core/VZ_UI_LayoutReader.h"

#include <charconv>
#include <cmath>

#include "platform/VZPlatformText.h"
#include "ui/core/VZ_UI_Item.h"
#include "ui/core/VZ_UI_Screen.h"

namespace VZR {

namespace {

void SkipBlanks(std::string_view& s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
}

// The line still carries its line end, so \r and \n count as blanks here; SkipBlanks leaves them
// alone.
bool OnlyBlanksLeft(std::string_view s)
{
    for (char c : s)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
    return true;
}

bool TakeFloat(std::string_view& s, float& value)
{
    SkipBlanks(s);
    // from_chars takes no leading plus sign.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    // from_chars also parses nan and inf, which must not reach a rectangle; 1e39 overflows a float
    // and comes back as an error.
    if (error != std::errc() || !std::isfinite(value)) return false;
    s.remove_prefix(static_cast<size_t>(end - s.data()));
    return true;
}

}  // namespace

bool VZ_UI_LayoutReader::ReadLine(std::string& line)
{
    if (m_uAt >= m_sText.size()) return false;
    size_t end = m_sText.find('\n', m_uAt);
    end = end == std::string::npos ? m_sText.size() : end + 1;
    // The position stays put, so a line that is too long also stops the reads after it.
    if (end - m_uAt > kMaxLine) return false;
    line.assign(m_sText, m_uAt, end - m_uAt);
    m_uAt = end;
    return true;
}

bool VZ_UI_LayoutReader::SkipLine()
{
    return ReadLine(m_sLine);
}

bool VZ_UI_LayoutReader::ReadCaption(std::u16string& caption)
{
    if (!ReadLine(m_sLine)) return false;
    // Six characters lead and one ends the line: the 14 characters of "\tTXT: Tee Off\n" leave a
    // caption of 14 - 7 = 7.
    caption = m_sLine.size() > 7 ? Platform::ToUtf16(std::string_view(m_sLine).substr(6, m_sLine.size() - 7)) : u"";
    return true;
}

bool VZ_UI_LayoutReader::ReadKeyed(std::string_view key, std::string_view& rest)
{
    if (!ReadLine(m_sLine)) return false;
    std::string_view s = m_sLine;
    SkipBlanks(s);
    if (s.substr(0, key.size()) != key) return false;
    s.remove_prefix(key.size());
    if (s.empty() || s.front() != ':') return false;
    s.remove_prefix(1);
    // A view into m_sLine, good only until the next line is read.
    rest = s;
    return true;
}

bool VZ_UI_LayoutReader::ReadPair(std::string_view key, float& a, float& b)
{
    std::string_view s;
    float first = 0.0f, second = 0.0f;
    if (!ReadKeyed(key, s) || !TakeFloat(s, first)) return false;
    SkipBlanks(s);
    if (s.empty() || s.front() != ',') return false;
    s.remove_prefix(1);
    if (!TakeFloat(s, second) || !OnlyBlanksLeft(s)) return false;
    a = first;
    b = second;
    return true;
}

bool VZ_UI_LayoutReader::ReadFloat(std::string_view key, float& value)
{
    std::string_view s;
    float v = 0.0f;
    if (!ReadKeyed(key, s) || !TakeFloat(s, v) || !OnlyBlanksLeft(s)) return false;
    value = v;
    return true;
}

bool VZ_UI_LayoutReader::ReadInt(std::string_view key, int& value)
{
    std::string_view s;
    if (!ReadKeyed(key, s)) return false;
    SkipBlanks(s);
    int v = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (error != std::errc() || !OnlyBlanksLeft(s.substr(static_cast<size_t>(end - s.data())))) return false;
    value = v;
    return true;
}

bool VZ_UI_LayoutReader::ReadHex(std::string_view key, uint32_t& value)
{
    std::string_view s;
    if (!ReadKeyed(key, s)) return false;
    SkipBlanks(s);
    uint32_t v = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), v, 16);
    // There is no 0x prefix: 0x12 would parse as 0 and leave x12 over, which is refused.
    if (error != std::errc() || !OnlyBlanksLeft(s.substr(static_cast<size_t>(end - s.data())))) return false;
    value = v;
    return true;
}

bool VZ_UI_LayoutPlacement::Read(VZ_UI_LayoutReader& reader, const float origin[2])
{
    float fx = 0.0f, fy = 0.0f, fw = 0.0f, fh = 0.0f;
    int flags = 0;
    if (!reader.ReadPair("OFS", fx, fy) || !reader.ReadPair("DIM", fw, fh) || !reader.ReadInt("FLAGS", flags))
        return false;
    if (fw < 0.0f || fh < 0.0f) return false;
    const float W = UI::ScreenWidth(), H = UI::ScreenHeight();
    // On a screen 1000 pixels wide with origin 10, OFS 0.1 gives 10 + 100 = 110. A null origin
    // counts as (0, 0).
    x = (origin != nullptr ? origin[0] : 0.0f) + fx * W;
    y = (origin != nullptr ? origin[1] : 0.0f) + fy * H;
    w = fw * W;
    h = fh * H;
    style = static_cast<uint32_t>(flags);
    return true;
}

bool VZ_UI_LayoutPlacement::ReadCaptioned(VZ_UI_LayoutReader& reader, const float origin[2], std::u16string& caption)
{
    return reader.SkipLine() && reader.ReadCaption(caption) && Read(reader, origin);
}

void VZ_UI_LayoutPlacement::ApplyTo(VZ_UI_Item& item) const
{
    item.x = x;
    item.y = y;
    item.w = w;
    item.h = h;
    item.style = style;
}

int ReadCaptionedLayout(VZ_UI_Item& item, VZ_UI_LayoutReader& reader, const float origin[2])
{
    std::u16string caption;
    VZ_UI_LayoutPlacement place;
    // The caption may already be filled when the placement fails, so it goes to a local first.
    if (!place.ReadCaptioned(reader, origin, caption)) return 0;
    place.ApplyTo(item);
    item.VSetText(caption.c_str());
    return 1;
}

}  // namespace VZR
