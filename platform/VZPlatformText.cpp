/*
 * Converts text between UTF-16 and UTF-8, formats wide printf-style strings and supplies the
 * C-string helpers for 16-bit characters. Both converters go through whole code points: they
 * decode one, replace what is malformed with U+FFFD, and hand it to the matching Append function.
 * The formatting entry points all end in FormatWideV, which walks the format and leaves each field
 * to the parser and formatters of VZPlatformWideFormat. The copy and compare helpers accept null
 * pointers, and the ones that write take the capacity with the terminator included.
 */
#include "platform/VZPlatformText.h"

#include "platform/VZPlatformWideFormat.h"

#include <cstdio>
#include <cstring>

namespace VZR::Platform {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Picks the length by the size of cp and fills it six bits at a time from the top. U+20AC takes
// three bytes: E2 82 AC. The callers have already replaced surrogates and values above 0x10FFFF.
void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Above 0xFFFF the value less 0x10000 splits into two halves of ten bits. U+1F600 leaves 0xF600,
// whose halves 0x3D and 0x200 give D83D DE00.
void AppendUtf16(std::u16string& out, char32_t cp)
{
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
    } else {
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
}

}  // namespace

std::string ToUtf8(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF) {
            // A high surrogate counts only with a low one right after it, and the pair uses up two
            // units. If the next unit is something else, it stays in place and is converted on its
            // own turn.
            if (i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
                c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
                ++i;
            } else {
                c = kReplacement;
            }
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            c = kReplacement;
        }
        AppendUtf8(out, c);
    }
    return out;
}

std::string ToUtf8(const WCHAR* text)
{
    return text ? ToUtf8(std::u16string_view(text)) : std::string();
}

void AppendEscapedControl(std::string& out, unsigned char c)
{
    static const char kHex[] = "0123456789ABCDEF";
    switch (c) {
    case '\t':
        out += "\\t";
        return;
    case '\n':
        out += "\\n";
        return;
    case '\r':
        out += "\\r";
        return;
    default:
        break;
    }
    // Bytes from 0x80 up pass unchanged, so UTF-8 sequences fed in byte by byte survive. Escape,
    // 0x1B, becomes \x1B.
    if (c < 0x20 || c == 0x7F) {
        out += "\\x";
        out.push_back(kHex[c >> 4]);
        out.push_back(kHex[c & 15]);
    } else {
        out.push_back(static_cast<char>(c));
    }
}

std::u16string ToUtf16(std::string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t cp = 0;
        if (b < 0x80) {
            cp = b;
        } else if ((b & 0xE0) == 0xC0) {
            cp = b & 0x1F;
            extra = 1;
        } else if ((b & 0xF0) == 0xE0) {
            cp = b & 0x0F;
            extra = 2;
        } else if ((b & 0xF8) == 0xF0) {
            // This mask also lets through F5 to F7, whose values exceed 0x10FFFF and are refused
            // by the range test below.
            cp = b & 0x07;
            extra = 3;
        } else {
            AppendUtf16(out, kReplacement);
            ++i;
            continue;
        }
        // When the lead byte asks for more bytes than remain, one U+FFFD stands for all that is
        // left and the conversion ends. This also keeps the loop below inside the text.
        if (i + static_cast<size_t>(extra) >= text.size()) {
            AppendUtf16(out, kReplacement);
            break;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char cb = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((cb & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cb & 0x3F);
        }
        if (!ok || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            AppendUtf16(out, kReplacement);
            // Only the lead byte is skipped, so the bytes after it are read afresh: E2 41 42 gives
            // U+FFFD, then A and B.
            ++i;
            continue;
        }
        AppendUtf16(out, cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

std::u16string FormatWideV(const WCHAR* format, va_list args)
{
    std::u16string out;
    if (!format) return out;
    va_list ap;
    // The formatters advance the list through a pointer, so they work on a copy and the caller's
    // list stays where it was.
    va_copy(ap, args);
    for (const WCHAR* p = format; *p;) {
        if (*p != u'%') {
            out.push_back(*p++);
            continue;
        }
        const WCHAR* conversionStart = p++;
        if (*p == u'%') {
            out.push_back(u'%');
            ++p;
            continue;
        }
        const WideFormatSpec field = ParseWideFormatSpec(p, &ap);
        // A field without a conversion ends the output: the characters from the percent sign up to
        // p are copied and the loop stops.
        if (field.conversion == 0) {
            out.append(conversionStart, p);
            break;
        }
        // The formatters are tried in turn, and the first to return true keeps the later ones from
        // being called.
        if (!FormatWideText(out, field, &ap) && !FormatWideInteger(out, field, &ap) &&
            !FormatWideFloat(out, field, &ap) && !FormatWidePointer(out, field, &ap)) {
            // Unknown conversion: copy it through so the text shows what was asked.
            out.append(conversionStart, p);
        }
    }
    va_end(ap);
    return out;
}

std::u16string FormatWide(const WCHAR* format, ...)
{
    va_list args;
    va_start(args, format);
    std::u16string out = FormatWideV(format, args);
    va_end(args);
    return out;
}

int FormatWideBufferV(WCHAR* buffer, size_t capacity, const WCHAR* format, va_list args)
{
    if (!buffer || capacity == 0) return -1;
    const std::u16string text = FormatWideV(format, args);
    // One place is kept for the terminator. With capacity 4, "abc" fits and returns 3, while
    // "Hello" leaves "Hel" and returns -1.
    const size_t n = text.size() < capacity ? text.size() : capacity - 1;
    std::memcpy(buffer, text.data(), n * sizeof(WCHAR));
    buffer[n] = 0;
    return n == text.size() ? static_cast<int>(n) : -1;
}

int FormatWideBuffer(WCHAR* buffer, size_t capacity, const WCHAR* format, ...)
{
    va_list args;
    va_start(args, format);
    const int n = FormatWideBufferV(buffer, capacity, format, args);
    va_end(args);
    return n;
}

size_t WideLength(const WCHAR* text)
{
    if (!text) return 0;
    size_t n = 0;
    while (text[n]) ++n;
    return n;
}

// The loop tests the limit before it reads, so text needs no terminator within maxCount
// characters.
size_t WideLengthBounded(const WCHAR* text, size_t maxCount)
{
    if (!text) return 0;
    size_t n = 0;
    while (n < maxCount && text[n]) ++n;
    return n;
}

bool WideCopy(WCHAR* dest, size_t capacity, const WCHAR* source)
{
    if (!dest || capacity == 0) return false;
    // Emptying dest first makes the append start at 0. It also means that source must not be dest
    // itself, since its text would be gone.
    dest[0] = 0;
    return WideAppend(dest, capacity, source);
}

bool WideAppend(WCHAR* dest, size_t capacity, const WCHAR* source)
{
    if (!dest || capacity == 0) return false;
    size_t at = WideLengthBounded(dest, capacity);
    // No terminator was found within the capacity, so there is no end to append at; dest is closed
    // at its last place and reported as cut.
    if (at >= capacity) {
        dest[capacity - 1] = 0;
        return false;
    }
    if (!source) return true;
    while (*source && at + 1 < capacity) dest[at++] = *source++;
    dest[at] = 0;
    // Characters still left in source mean a cut. With capacity 6, "abc" plus "def" gives "abcde"
    // and false.
    return *source == 0;
}

// Testing only a for its end is enough: where b ends first, its 0 differs from the character in a
// and stops the loop. The result is the difference of two code units, so only its sign and zero
// matter.
int WideCompare(const WCHAR* a, const WCHAR* b)
{
    if (!a) a = u"";
    if (!b) b = u"";
    while (*a && *a == *b) {
        ++a;
        ++b;
    }
    return static_cast<int>(*a) - static_cast<int>(*b);
}

int WideCompareN(const WCHAR* a, const WCHAR* b, size_t count)
{
    if (!a) a = u"";
    if (!b) b = u"";
    for (size_t i = 0; i < count; ++i) {
        // A shared terminator also ends the comparison, with 0, so nothing past the end of either
        // string is read.
        if (a[i] != b[i] || !a[i]) return static_cast<int>(a[i]) - static_cast<int>(b[i]);
    }
    return 0;
}

WCHAR WideToUpper(WCHAR c)
{
    // Latin-1 letters lie 32 apart like ASCII ones. 0xF7 is the division sign in the middle of
    // that range and has no capital.
    if ((c >= u'a' && c <= u'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) return static_cast<WCHAR>(c - 32);
    // The capital of 0xFF lies outside Latin-1, so no fixed distance reaches it.
    if (c == 0xFF) return 0x178;
    if (c >= 0x430 && c <= 0x44F) return static_cast<WCHAR>(c - 32);  // Cyrillic
    // This second Cyrillic block lies 80 from its capitals: 0x451 becomes 0x401.
    if (c >= 0x450 && c <= 0x45F) return static_cast<WCHAR>(c - 80);
    return c;
}

WCHAR WideToLower(WCHAR c)
{
    // 0xD7 is the multiplication sign, left alone here as 0xF7 is in WideToUpper.
    if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return static_cast<WCHAR>(c + 32);
    if (c == 0x178) return 0xFF;
    if (c >= 0x410 && c <= 0x42F) return static_cast<WCHAR>(c + 32);
    if (c >= 0x400 && c <= 0x40F) return static_cast<WCHAR>(c + 80);
    return c;
}

int WideCompareNoCase(const WCHAR* a, const WCHAR* b)
{
    if (!a) a = u"";
    if (!b) b = u"";
    while (*a && WideToLower(*a) == WideToLower(*b)) {
        ++a;
        ++b;
    }
    // The order is that of the lower-case forms, so "_" (0x5F) sorts before "A", which counts as
    // 0x61.
    return static_cast<int>(WideToLower(*a)) - static_cast<int>(WideToLower(*b));
}

int NarrowCompareNoCase(const char* a, const char* b)
{
    if (!a) a = "";
    if (!b) b = "";
    const auto lower = [](char c) {
        // Without the unsigned step, bytes from 0x80 up could be negative and sort before ASCII.
        const int u = static_cast<unsigned char>(c);
        return u >= 'A' && u <= 'Z' ? u + ('a' - 'A') : u;
    };
    while (*a && lower(*a) == lower(*b)) {
        ++a;
        ++b;
    }
    return lower(*a) - lower(*b);
}

void WideUpperInPlace(WCHAR* text)
{
    // Each character maps to exactly one character, so the length never changes and the text can
    // be rewritten in place.
    for (; text && *text; ++text) *text = WideToUpper(*text);
}

void WideLowerInPlace(WCHAR* text)
{
    for (; text && *text; ++text) *text = WideToLower(*text);
}

const WCHAR* WideFind(const WCHAR* haystack, const WCHAR* needle)
{
    if (!haystack || !needle) return nullptr;
    // An empty needle matches at the start, even in an empty haystack, which the loop below would
    // miss.
    if (!*needle) return haystack;
    const size_t n = WideLength(needle);
    for (; *haystack; ++haystack) {
        // Near the end of haystack the comparison stops at the terminator, so a needle longer than
        // the rest is a plain mismatch.
        if (WideCompareN(haystack, needle, n) == 0) return haystack;
    }
    return nullptr;
}

const WCHAR* WideFindChar(const WCHAR* text, WCHAR c)
{
    if (!text) return nullptr;
    for (;; ++text) {
        // The match is tested before the end, so a search for 0 returns the terminator's position
        // instead of null.
        if (*text == c) return text;
        if (!*text) return nullptr;
    }
}

const WCHAR* WideFindLastChar(const WCHAR* text, WCHAR c)
{
    if (!text) return nullptr;
    const WCHAR* found = nullptr;
    for (;; ++text) {
        // The same order holds here: a search for 0 finds the terminator before the loop returns.
        if (*text == c) found = text;
        if (!*text) return found;
    }
}

}  // namespace VZR::Platform
