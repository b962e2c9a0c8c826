/*
 * Converts text between UTF-8 and UTF-16, filters and trims it, counts characters and parses or
 * formats simple values. The stripping functions share CopyWithout and differ only in the test
 * that drops a character. MakeBareFileName adds length and dot checks around that filter, and the
 * Temp conversions wrap the bounded ones with a buffer for each thread. Blank means tab, line feed
 * or space throughout, except in ParseFloat, which skips more kinds of leading space.
 */
#include "foundation/VZ_StringUtils.h"

#include <cstdio>
#include <string>

#include "platform/VZPlatformText.h"

namespace VZR {

namespace {

bool IsBlank(int c)
{
    return c == '\t' || c == '\n' || c == ' ';
}

// Copies input without the characters for which drop is true.
template <typename Char, typename Pred> void CopyWithout(Char* output, const Char* input, Pred drop)
{
    // The write position never passes the read position, so output may be the same buffer as
    // input. A null input still yields an empty text.
    if (!output) return;
    if (input) {
        for (; *input; ++input) {
            if (!drop(*input)) *output++ = *input;
        }
    }
    *output = 0;
}

}  // namespace

bool WideToNarrow(char* output, const WCHAR* input, int outputSize)
{
    if (!output || !input || outputSize <= 0) return false;
    const std::string utf8 = Platform::ToUtf8(input);
    size_t count = utf8.size();
    const bool fits = count < static_cast<size_t>(outputSize);
    if (!fits) {
        // Backs up to the start of a character. With outputSize 8, "abcdef" plus a two-byte
        // character makes 8 bytes: count starts at 7, byte 7 is a continuation byte, so count
        // becomes 6 and the whole character is left out.
        count = static_cast<size_t>(outputSize - 1);
        // Never end inside a multi-byte sequence.
        while (count > 0 && (static_cast<unsigned char>(utf8[count]) & 0xC0) == 0x80) --count;
    }
    utf8.copy(output, count);
    output[count] = 0;
    return fits;
}

bool NarrowToWide(WCHAR* output, const char* input, int outputSize)
{
    if (!output || !input || outputSize <= 0) return false;
    const std::u16string wide = Platform::ToUtf16(input);
    size_t count = wide.size();
    const bool fits = count < static_cast<size_t>(outputSize);
    if (!fits) {
        count = static_cast<size_t>(outputSize - 1);
        if (count > 0 && wide[count - 1] >= 0xD800 && wide[count - 1] <= 0xDBFF) --count;  // keep pairs whole
    }
    wide.copy(output, count);
    output[count] = 0;
    return fits;
}

char* WideToNarrowTemp(const WCHAR* input)
{
    thread_local char buffer[kTempTextSize];
    buffer[0] = 0;
    if (input) WideToNarrow(buffer, input, kTempTextSize);
    return buffer;
}

WCHAR* NarrowToWideTemp(const char* input)
{
    thread_local WCHAR buffer[kTempTextSize];
    buffer[0] = 0;
    if (input) NarrowToWide(buffer, input, kTempTextSize);
    return buffer;
}

void StripWhitespace(char* output, const char* input)
{
    CopyWithout(output, input, [](char c) { return IsBlank(c); });
}

void StripWhitespaceW(WCHAR* output, const WCHAR* input)
{
    CopyWithout(output, input, [](WCHAR c) { return IsBlank(c); });
}

void StripInvalidFileNameChars(WCHAR* output, const WCHAR* input)
{
    CopyWithout(output, input, [](WCHAR c) {
        switch (c) {
        case u'\n':
        case u'\r':
        case u'"':
        case u'*':
        case u'/':
        case u':':
        case u';':
        case u'<':
        case u'>':
        case u'?':
        case u'\\':
        case u'|':
            return true;
        default:
            return false;
        }
    });
}

bool MakeBareFileName(WCHAR* output, const WCHAR* input, int outputSize)
{
    if (!output || outputSize <= 0) return false;
    // This clears the output before the input is read, so the two must be different buffers; in
    // place, the name would look empty and be refused.
    output[0] = 0;
    if (!input) return false;
    size_t length = Platform::WideLengthBounded(input, static_cast<size_t>(outputSize));
    // The length is checked before filtering, which keeps the unbounded copy below within output.
    // A name that is too long is refused even if dropping characters would have made it fit.
    if (length == 0 || length >= static_cast<size_t>(outputSize)) return false;
    StripInvalidFileNameChars(output, input);
    size_t kept = Platform::WideLengthBounded(output, static_cast<size_t>(outputSize));
    bool dots = false;
    // Dots are checked after filtering because a dropped character can bring two together: ".:."
    // becomes "..". Writing i + 1 < kept avoids an unsigned wrap when kept is 0.
    for (size_t i = 0; i + 1 < kept; ++i) dots = dots || (output[i] == u'.' && output[i + 1] == u'.');
    if (kept == 0 || dots || (kept == 1 && output[0] == u'.')) {
        output[0] = 0;
        return false;
    }
    return true;
}

WCHAR* RemoveCharacters(WCHAR* work, const WCHAR* input, const WCHAR* set)
{
    // A null set drops nothing, so the input is copied unchanged.
    CopyWithout(work, input, [set](WCHAR c) { return set && Platform::WideFindChar(set, c) != nullptr; });
    return work;
}

void TrimWhitespace(WCHAR* text, int maxLength)
{
    if (!text || maxLength <= 0) return;
    size_t length = Platform::WideLengthBounded(text, static_cast<size_t>(maxLength));
    if (length == static_cast<size_t>(maxLength)) length = static_cast<size_t>(maxLength - 1);
    size_t first = 0;
    while (first < length && IsBlank(text[first])) ++first;
    while (length > first && IsBlank(text[length - 1])) --length;
    // Moves the kept part to the front. For " ab ", first is 1 and length 3, so two units move and
    // the terminator goes to index 2. For an all-blank text first equals length, and the
    // terminator goes to index 0.
    for (size_t i = first; i < length; ++i) text[i - first] = text[i];
    text[length - first] = 0;
}

void TitleCase(WCHAR* text)
{
    if (!text) return;
    bool upper = true;
    for (; *text; ++text) {
        const WCHAR c = *text;
        *text = upper ? Platform::WideToUpper(c) : Platform::WideToLower(c);
        // Only these three characters start a new word, so a letter after a hyphen or an
        // apostrophe is lower-cased.
        upper = c == u' ' || c == u'(' || c == u'[';
    }
}

int CountChar(const WCHAR* text, WCHAR c)
{
    int count = 0;
    for (; text && *text; ++text) count += *text == c;
    return count;
}

int CountNonWhitespace(const WCHAR* text)
{
    int count = 0;
    for (; text && *text; ++text) count += !IsBlank(*text);
    return count;
}

void TerminateAtNewline(char* text, int maxLength)
{
    // Without a line feed in range the text stays as it is, and no terminator is added.
    for (int i = 0; text && i < maxLength && text[i]; ++i) {
        if (text[i] == '\n') {
            text[i] = 0;
            return;
        }
    }
}

float ParseFloat(const WCHAR* text)
{
    if (!text) return 0.0f;
    while (*text == u' ' || *text == u'\t' || *text == u'\n' || *text == u'\r' || *text == u'\v' || *text == u'\f')
        ++text;
    bool negative = false;
    // Only one sign is consumed: in "--5" the second one stops the digit loop, and the result is a
    // zero.
    if (*text == u'+' || *text == u'-') negative = *text++ == u'-';
    double whole = 0.0;
    for (; *text >= u'0' && *text <= u'9'; ++text) whole = whole * 10.0 + (*text - u'0');
    float fraction = 0.0f;
    if (*text == u'.') {
        float factor = 0.1f;
        for (++text; *text >= u'0' && *text <= u'9'; ++text) {
            fraction += factor * static_cast<float>(*text - u'0');
            factor *= 0.1f;
        }
    }
    const float value = static_cast<float>(whole) + fraction;
    return negative ? -value : value;
}

const char* FormatSystemTime(const SYSTEMTIME& time)
{
    thread_local char buffer[64];
    // The widths are minimums, so 250 milliseconds print as three digits. Seven WORD values of at
    // most five digits and six separators make 41 characters, which fit the buffer.
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d:%02d %02d/%02d/%d", time.wHour, time.wMinute, time.wSecond,
                  time.wMilliseconds, time.wDay, time.wMonth, time.wYear);
    return buffer;
}

}  // namespace VZR
