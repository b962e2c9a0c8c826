// Wide text at the platform boundary: UTF-16 <-> UTF-8 conversion, the wide C-string
// functions the game's code calls, and printf-style formatting of wide format strings.
//
// The formatting follows the Windows meaning of the format strings the game uses: in a wide
// format "%s" takes a wide (char16_t) string and "%S" a narrow one; "%c" a wide character;
// "%I64d", "%I64u", "%lld" and "%ld" are accepted. Floats format exactly as the C library's.
// All functions are thread-safe and allocate no global state.
#pragma once

#include <cstdarg>
#include <string>
#include <string_view>

#include "VZTypes.h"

namespace VZR::Platform {

// UTF-8 of a UTF-16 text; unpaired surrogates become U+FFFD.
std::string ToUtf8(std::u16string_view text);
std::string ToUtf8(const WCHAR* text);
// UTF-16 of a UTF-8 text; malformed bytes become U+FFFD.
std::u16string ToUtf16(std::string_view text);

// Appends the byte, a control character (below 0x20, or 0x7F) as an escape: \t, \n, \r or
// \xNN. Text from outside shown or stored this way cannot forge lines or reach a terminal as
// codes.
void AppendEscapedControl(std::string& out, unsigned char c);

// Formats into a new string. Unknown conversions are copied through literally.
std::u16string FormatWide(const WCHAR* format, ...);
std::u16string FormatWideV(const WCHAR* format, va_list args);
// Formats into buffer (capacity in characters, terminator included). Always terminates when
// capacity > 0. Returns the number of characters written, or -1 when the text was cut.
int FormatWideBuffer(WCHAR* buffer, size_t capacity, const WCHAR* format, ...);
int FormatWideBufferV(WCHAR* buffer, size_t capacity, const WCHAR* format, va_list args);

// Wide C-string helpers over char16_t (the C library's wcs* functions are 32-bit here).
size_t WideLength(const WCHAR* text);
size_t WideLengthBounded(const WCHAR* text, size_t maxCount);
// Copies with truncation; always terminates when capacity > 0. Returns false when cut.
bool WideCopy(WCHAR* dest, size_t capacity, const WCHAR* source);
bool WideAppend(WCHAR* dest, size_t capacity, const WCHAR* source);
int WideCompare(const WCHAR* a, const WCHAR* b);
int WideCompareN(const WCHAR* a, const WCHAR* b, size_t count);
// Case-insensitive over ASCII and Latin-1 letters, as the game's names need.
int WideCompareNoCase(const WCHAR* a, const WCHAR* b);
// strcasecmp of the C locale: ASCII letters only, bytes compared unsigned; null reads as "".
int NarrowCompareNoCase(const char* a, const char* b);
WCHAR WideToUpper(WCHAR c);
WCHAR WideToLower(WCHAR c);
void WideUpperInPlace(WCHAR* text);
void WideLowerInPlace(WCHAR* text);
const WCHAR* WideFind(const WCHAR* haystack, const WCHAR* needle);
const WCHAR* WideFindChar(const WCHAR* text, WCHAR c);
const WCHAR* WideFindLastChar(const WCHAR* text, WCHAR c);

}  // namespace VZR::Platform
