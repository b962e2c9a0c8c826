/*
 * Interprets one printf field at a time and appends the result to a UTF-16 string.
 * ParseWideFormatSpec turns the characters after '%' into a WideFormatSpec, and the formatters
 * then test its conversion character. A formatter that does not own the conversion returns false
 * before reading an argument, so the next can be tried with the same list. Text is converted and
 * padded here, while numbers and pointers go through the C library's snprintf. The argument list
 * is passed by pointer, so each value read moves the caller's position too.
 */
#include "platform/VZPlatformWideFormat.h"

#include <climits>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "platform/VZPlatformText.h"

namespace VZR::Platform {

namespace {

// Pads and appends one converted field.
void AppendField(std::u16string& out, std::u16string_view field, int width, bool leftAlign)
{
    // A field already as wide as the width gets no padding and is never cut; an absent width of -1
    // also ends up here as no padding.
    const int pad = width > static_cast<int>(field.size()) ? width - static_cast<int>(field.size()) : 0;
    if (!leftAlign) out.append(static_cast<size_t>(pad), u' ');
    out.append(field);
    if (leftAlign) out.append(static_cast<size_t>(pad), u' ');
}

// A width or precision written in the format, capped so a huge one cannot overflow.
int ReadNumber(const WCHAR*& p)
{
    constexpr int kLargest = 100000;
    int value = 0;
    // Digits past the cap are still consumed, so the conversion character is found after them. The
    // value is below 100000 before each multiplication, so it stays under 1000000 and cannot
    // overflow an int.
    for (; *p >= u'0' && *p <= u'9'; ++p) value = value >= kLargest ? kLargest : value * 10 + (*p - u'0');
    return value > kLargest ? kLargest : value;
}

// Moves p past the length prefix, if there is one, and records in field whether 'h' or 'l' was
// seen, since these also choose narrow or wide text.
WideFormatLength ReadLength(const WCHAR*& p, WideFormatSpec& field)
{
    switch (*p) {
    case u'h':
        ++p;
        field.narrowText = true;
        if (*p == u'h') {
            ++p;
            return WideFormatLength::kChar;
        }
        return WideFormatLength::kShort;
    case u'l':
        ++p;
        field.wideText = true;
        if (*p == u'l') {
            ++p;
            return WideFormatLength::kLongLong;
        }
        return WideFormatLength::kLong;
    case u'L':
        ++p;
        return WideFormatLength::kLongDouble;
    case u'z':
    case u'j':
    case u't':
        ++p;
        return WideFormatLength::kSize;
    case u'I':
        // p[2] is read only when p[1] matched, so the test never looks beyond the terminator of a
        // format that ends in "I".
        if (p[1] == u'6' && p[2] == u'4') {
            p += 3;
            return WideFormatLength::kLongLong;
        }
        if (p[1] == u'3' && p[2] == u'2') {
            p += 3;
            return WideFormatLength::kDefault;
        }
        ++p;
        return WideFormatLength::kSize;
    default:
        return WideFormatLength::kDefault;
    }
}

// The C library's own conversion for what it formats the same way on every platform.
std::string NarrowConversion(const WideFormatSpec& field, const char* lengthAndConversion)
{
    std::string conversion = "%" + field.flags;
    // A negative '*' width sets leftAlign without adding a '-' flag, so the flag is added here: a
    // width of -5 becomes "%-5".
    if (field.leftAlign && field.flags.find('-') == std::string::npos) conversion += "-";
    if (field.width >= 0) conversion += std::to_string(field.width);
    if (field.precision >= 0) conversion += "." + std::to_string(field.precision);
    return conversion + lengthAndConversion;
}

void AppendNarrow(std::u16string& out, const char* text)
{
    // Going through unsigned char keeps bytes from 0x80 up from being sign-extended: 0xE9 becomes
    // U+00E9, not U+FFE9.
    for (const char* b = text; *b; ++b) out.push_back(static_cast<char16_t>(static_cast<unsigned char>(*b)));
}

}  // namespace

// The parts are read in the order printf fixes: flags, width, precision, length, conversion. '*'
// values must be taken here, because they come before the converted value in the argument list.
WideFormatSpec ParseWideFormatSpec(const WCHAR*& p, va_list* args)
{
    WideFormatSpec field;
    // strchr also finds the terminator, so zero is tested first. The 0x80 limit keeps a wide
    // character from being narrowed into a flag, as U+012D would become '-'.
    while (*p && *p < 0x80 && std::strchr("-+ #0", static_cast<char>(*p)))
        field.flags.push_back(static_cast<char>(*p++));
    field.leftAlign = field.flags.find('-') != std::string::npos;
    if (*p == u'*') {
        field.width = va_arg(*args, int);
        ++p;
        if (field.width < 0) {
            // A negative '*' width means left alignment, as in C.
            field.leftAlign = true;
            // INT_MIN has no positive counterpart in an int, so negating it would overflow; it
            // counts as width 0.
            field.width = field.width == INT_MIN ? 0 : -field.width;
        }
    } else if (*p >= u'0' && *p <= u'9') {
        field.width = ReadNumber(p);
    }
    if (*p == u'.') {
        ++p;
        if (*p == u'*') {
            field.precision = va_arg(*args, int);
            ++p;
            if (field.precision < 0) field.precision = -1;
        } else {
            // A '.' without digits reads as precision 0, which differs from -1 for no precision:
            // "%.s" gives no text.
            field.precision = ReadNumber(p);
        }
    }
    field.length = ReadLength(p, field);
    field.conversion = *p;
    // At the end of the format p stays on the terminator, so a caller's loop can still see it.
    if (*p) ++p;
    return field;
}

bool FormatWideText(std::u16string& out, const WideFormatSpec& field, va_list* args)
{
    const WCHAR c = field.conversion;
    if (c != u's' && c != u'S' && c != u'c' && c != u'C') return false;
    // Lower case follows the format's own width (wide) unless 'h' says narrow; upper case is
    // the other width unless 'l' says wide.
    const bool lower = c == u's' || c == u'c';
    // So "%s" is wide and "%hs" narrow, while "%S" is narrow and "%lS" wide.
    const bool wide = lower ? !field.narrowText : field.wideText;
    std::u16string text;
    if (c == u'c' || c == u'C') {
        // Characters are promoted to int when passed through "...", so int is the type to read for
        // both widths.
        const int value = va_arg(*args, int);
        text.push_back(wide ? static_cast<char16_t>(value) : static_cast<char16_t>(static_cast<unsigned char>(value)));
    } else if (wide) {
        const WCHAR* s = va_arg(*args, const WCHAR*);
        if (!s) s = u"(null)";
        text = field.precision >= 0 ? std::u16string(s, WideLengthBounded(s, static_cast<size_t>(field.precision)))
                                    : std::u16string(s);
    } else {
        const char* s = va_arg(*args, const char*);
        if (!s) s = "(null)";
        text = ToUtf16(s);
        // Precision is applied after conversion, so it counts UTF-16 units and not the bytes of
        // the narrow text.
        if (field.precision >= 0 && text.size() > static_cast<size_t>(field.precision))
            text.resize(static_cast<size_t>(field.precision));
    }
    AppendField(out, text, field.width, field.leftAlign);
    return true;
}

bool FormatWideInteger(std::u16string& out, const WideFormatSpec& field, va_list* args)
{
    const WCHAR c = field.conversion;
    if (c != u'd' && c != u'i' && c != u'u' && c != u'x' && c != u'X' && c != u'o') return false;
    const bool isSigned = c == u'd' || c == u'i';
    long long sv = 0;
    unsigned long long uv = 0;
    switch (field.length) {
    case WideFormatLength::kLongLong:
        if (isSigned) sv = va_arg(*args, long long);
        else uv = va_arg(*args, unsigned long long);
        break;
    case WideFormatLength::kSize:
        if (isSigned) sv = static_cast<long long>(va_arg(*args, ptrdiff_t));
        else uv = va_arg(*args, size_t);
        break;
    case WideFormatLength::kShort:
        // Short values arrive promoted to int and are cut back to their own size: 70000 prints as
        // 4464.
        if (isSigned) sv = static_cast<short>(va_arg(*args, int));
        else uv = static_cast<unsigned short>(va_arg(*args, unsigned int));
        break;
    case WideFormatLength::kChar:
        if (isSigned) sv = static_cast<signed char>(va_arg(*args, int));
        else uv = static_cast<unsigned char>(va_arg(*args, unsigned int));
        break;
    default:
        // Windows' long is 32 bits: the game's "%ld" passes LONG/DWORD values.
        if (isSigned) sv = va_arg(*args, int);
        else uv = va_arg(*args, unsigned int);
        break;
    }
    // Values were widened to 64 bits above, so "ll" fits whatever length the format gave: "%3d" is
    // passed on as "%3lld".
    const char conversion[] = {'l', 'l', static_cast<char>(c), '\0'};
    char buffer[512];
    if (isSigned) std::snprintf(buffer, sizeof buffer, NarrowConversion(field, conversion).c_str(), sv);
    else std::snprintf(buffer, sizeof buffer, NarrowConversion(field, conversion).c_str(), uv);
    AppendNarrow(out, buffer);
    return true;
}

bool FormatWideFloat(std::u16string& out, const WideFormatSpec& field, va_list* args)
{
    const WCHAR c = field.conversion;
    // The range test comes before narrowing, and zero is refused separately because strchr would
    // match it with the list's own terminator.
    if (c >= 0x80 || !std::strchr("fFeEgGaA", static_cast<char>(c)) || c == 0) return false;
    char buffer[512];
    if (field.length == WideFormatLength::kLongDouble) {
        const char conversion[] = {'L', static_cast<char>(c), '\0'};
        std::snprintf(buffer, sizeof buffer, NarrowConversion(field, conversion).c_str(), va_arg(*args, long double));
    } else {
        const char conversion[] = {static_cast<char>(c), '\0'};
        // A float argument is promoted to double, so this branch serves both.
        std::snprintf(buffer, sizeof buffer, NarrowConversion(field, conversion).c_str(), va_arg(*args, double));
    }
    AppendNarrow(out, buffer);
    return true;
}

bool FormatWidePointer(std::u16string& out, const WideFormatSpec& field, va_list* args)
{
    if (field.conversion != u'p') return false;
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, NarrowConversion(field, "p").c_str(), va_arg(*args, void*));
    AppendNarrow(out, buffer);
    return true;
}

}  // namespace VZR::Platform
