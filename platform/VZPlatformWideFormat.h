// The pieces of the wide printf interpreter behind FormatWideV: a parser for one "%..." field
// and one formatter per kind of conversion. Format strings follow the Windows
// meanings the game's texts were written for: in a wide format "%s" and "%c" take wide text,
// "%S", "%hs" and "%hc" narrow; "%ls" wide; "%I64d" a 64-bit integer and "%ld" a 32-bit one.
#pragma once

#include <cstdarg>
#include <string>

#include "VZTypes.h"

namespace VZR::Platform {

enum class WideFormatLength { kDefault, kShort, kChar, kLong, kLongLong, kSize, kLongDouble };

// One parsed "%..." field. Width and precision are -1 when absent; a '*' width or
// precision has been read from the arguments already.
struct WideFormatSpec {
    std::string flags;  // any of "-+ #0", in the order written
    int width = -1;
    int precision = -1;
    bool leftAlign = false;  // '-' flag, or a negative '*' width
    WideFormatLength length = WideFormatLength::kDefault;
    bool narrowText = false;  // 'h': %hs / %hc take narrow text
    bool wideText = false;    // 'l': %lS / %lC take wide text
    WCHAR conversion = 0;     // 0 when the format ended inside the field
};

// Parses the field that starts just after a '%' (not "%%"). p is left after the
// conversion character (or at the terminator when there is none). args: '*' values.
WideFormatSpec ParseWideFormatSpec(const WCHAR*& p, va_list* args);

// Each appends one converted argument; false when field.conversion is not theirs.
bool FormatWideText(std::u16string& out, const WideFormatSpec& field, va_list* args);     // s S c C
bool FormatWideInteger(std::u16string& out, const WideFormatSpec& field, va_list* args);  // d i u x X o
bool FormatWideFloat(std::u16string& out, const WideFormatSpec& field, va_list* args);    // f F e E g G a A
bool FormatWidePointer(std::u16string& out, const WideFormatSpec& field, va_list* args);  // p

}  // namespace VZR::Platform
