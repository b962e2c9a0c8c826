#include "platform/VZPlatformText.h"

#include <cstdio>
#include <cstring>

namespace VZR::Platform {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

void AppendUtf8(std::string& out, char32_t cp) {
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

void AppendUtf16(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
    } else {
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
}

// Pads and appends one converted field.
void AppendField(std::u16string& out, std::u16string_view field, int width, bool leftAlign) {
    const int pad = width > static_cast<int>(field.size()) ? width - static_cast<int>(field.size()) : 0;
    if (!leftAlign) out.append(static_cast<size_t>(pad), u' ');
    out.append(field);
    if (leftAlign) out.append(static_cast<size_t>(pad), u' ');
}

}  // namespace

std::string ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF) {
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

std::string ToUtf8(const WCHAR* text) {
    return text ? ToUtf8(std::u16string_view(text)) : std::string();
}

void AppendEscapedControl(std::string& out, unsigned char c) {
    static const char kHex[] = "0123456789ABCDEF";
    switch (c) {
    case '\t': out += "\\t"; return;
    case '\n': out += "\\n"; return;
    case '\r': out += "\\r"; return;
    default: break;
    }
    if (c < 0x20 || c == 0x7F) {
        out += "\\x";
        out.push_back(kHex[c >> 4]);
        out.push_back(kHex[c & 15]);
    } else {
        out.push_back(static_cast<char>(c));
    }
}

std::u16string ToUtf16(std::string_view text) {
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
            cp = b & 0x07;
            extra = 3;
        } else {
            AppendUtf16(out, kReplacement);
            ++i;
            continue;
        }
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
            ++i;
            continue;
        }
        AppendUtf16(out, cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

std::u16string FormatWideV(const WCHAR* format, va_list args) {
    std::u16string out;
    if (!format) return out;
    va_list ap;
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
        std::string flags;
        while (*p && std::strchr("-+ #0", static_cast<char>(*p)) && *p < 0x80) flags.push_back(static_cast<char>(*p++));
        const bool leftAlign = flags.find('-') != std::string::npos;
        int width = -1;
        if (*p == u'*') {
            width = va_arg(ap, int);
            ++p;
        } else if (*p >= u'0' && *p <= u'9') {
            width = 0;
            while (*p >= u'0' && *p <= u'9') width = width * 10 + (*p++ - u'0');
        }
        bool leftFromWidth = false;
        if (width < -1) {
            leftFromWidth = true;
            width = -width;
        }
        int precision = -1;
        if (*p == u'.') {
            ++p;
            precision = 0;
            if (*p == u'*') {
                precision = va_arg(ap, int);
                ++p;
            } else {
                while (*p >= u'0' && *p <= u'9') precision = precision * 10 + (*p++ - u'0');
            }
        }
        // Length modifiers: h hh l ll L z j t I64 I32 I.
        enum { kDefault, kShort, kChar, kLong, kLongLong, kSize, kLongDouble } len = kDefault;
        bool narrowText = false, wideText = false;
        if (*p == u'h') {
            ++p;
            len = kShort;
            narrowText = true;
            if (*p == u'h') {
                ++p;
                len = kChar;
            }
        } else if (*p == u'l') {
            ++p;
            len = kLong;
            wideText = true;
            if (*p == u'l') {
                ++p;
                len = kLongLong;
            }
        } else if (*p == u'L') {
            ++p;
            len = kLongDouble;
        } else if (*p == u'z' || *p == u'j' || *p == u't') {
            ++p;
            len = kSize;
        } else if (*p == u'I') {
            if (p[1] == u'6' && p[2] == u'4') {
                p += 3;
                len = kLongLong;
            } else if (p[1] == u'3' && p[2] == u'2') {
                p += 3;
                len = kDefault;
            } else {
                ++p;
                len = kSize;
            }
        }
        const WCHAR conv = *p;
        if (!conv) {
            out.append(conversionStart, p);
            break;
        }
        ++p;
        const bool left = leftAlign || leftFromWidth;
        switch (conv) {
            case u's':
            case u'S': {
                const bool wide = (conv == u's') ? !narrowText : wideText;
                std::u16string text;
                if (wide) {
                    const WCHAR* s = va_arg(ap, const WCHAR*);
                    if (!s) s = u"(null)";
                    text = precision >= 0 ? std::u16string(s, WideLengthBounded(s, static_cast<size_t>(precision)))
                                          : std::u16string(s);
                } else {
                    const char* s = va_arg(ap, const char*);
                    if (!s) s = "(null)";
                    text = ToUtf16(s);
                    if (precision >= 0 && text.size() > static_cast<size_t>(precision)) text.resize(static_cast<size_t>(precision));
                }
                AppendField(out, text, width, left);
                break;
            }
            case u'c':
            case u'C': {
                const int c = va_arg(ap, int);
                const bool wide = (conv == u'c') ? !narrowText : wideText;
                std::u16string text;
                if (wide) {
                    text.push_back(static_cast<char16_t>(c));
                } else {
                    text.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
                }
                AppendField(out, text, width, left);
                break;
            }
            case u'd':
            case u'i':
            case u'u':
            case u'x':
            case u'X':
            case u'o':
            case u'f':
            case u'F':
            case u'e':
            case u'E':
            case u'g':
            case u'G':
            case u'a':
            case u'A':
            case u'p': {
                std::string conversion = "%" + flags;
                if (width >= 0) conversion += std::to_string(width);
                if (leftFromWidth && !leftAlign) conversion.insert(1, "-");
                if (precision >= 0) conversion += "." + std::to_string(precision);
                char buf[512];
                const bool isInt = conv == u'd' || conv == u'i' || conv == u'u' || conv == u'x' || conv == u'X' || conv == u'o';
                const bool isSigned = conv == u'd' || conv == u'i';
                if (isInt) {
                    conversion += "ll";
                    conversion.push_back(static_cast<char>(conv));
                    long long sv = 0;
                    unsigned long long uv = 0;
                    switch (len) {
                        case kLongLong:
                            if (isSigned) sv = va_arg(ap, long long); else uv = va_arg(ap, unsigned long long);
                            break;
                        case kSize:
                            if (isSigned) sv = static_cast<long long>(va_arg(ap, ptrdiff_t)); else uv = va_arg(ap, size_t);
                            break;
                        case kLong:
                            // Windows' long is 32 bits: the game's "%ld" passes LONG/DWORD values.
                            if (isSigned) sv = va_arg(ap, int); else uv = va_arg(ap, unsigned int);
                            break;
                        case kShort:
                            if (isSigned) sv = static_cast<short>(va_arg(ap, int)); else uv = static_cast<unsigned short>(va_arg(ap, unsigned int));
                            break;
                        case kChar:
                            if (isSigned) sv = static_cast<signed char>(va_arg(ap, int)); else uv = static_cast<unsigned char>(va_arg(ap, unsigned int));
                            break;
                        default:
                            if (isSigned) sv = va_arg(ap, int); else uv = va_arg(ap, unsigned int);
                            break;
                    }
                    if (isSigned) std::snprintf(buf, sizeof buf, conversion.c_str(), sv);
                    else std::snprintf(buf, sizeof buf, conversion.c_str(), uv);
                } else if (conv == u'p') {
                    conversion.push_back('p');
                    std::snprintf(buf, sizeof buf, conversion.c_str(), va_arg(ap, void*));
                } else {
                    if (len == kLongDouble) {
                        conversion += "L";
                        conversion.push_back(static_cast<char>(conv));
                        std::snprintf(buf, sizeof buf, conversion.c_str(), va_arg(ap, long double));
                    } else {
                        conversion.push_back(static_cast<char>(conv));
                        std::snprintf(buf, sizeof buf, conversion.c_str(), va_arg(ap, double));
                    }
                }
                for (const char* b = buf; *b; ++b) out.push_back(static_cast<char16_t>(static_cast<unsigned char>(*b)));
                break;
            }
            default:
                // Unknown conversion: copy it through so the text shows what was asked.
                out.append(conversionStart, p);
                break;
        }
    }
    va_end(ap);
    return out;
}

std::u16string FormatWide(const WCHAR* format, ...) {
    va_list args;
    va_start(args, format);
    std::u16string out = FormatWideV(format, args);
    va_end(args);
    return out;
}

int FormatWideBufferV(WCHAR* buffer, size_t capacity, const WCHAR* format, va_list args) {
    if (!buffer || capacity == 0) return -1;
    const std::u16string text = FormatWideV(format, args);
    const size_t n = text.size() < capacity ? text.size() : capacity - 1;
    std::memcpy(buffer, text.data(), n * sizeof(WCHAR));
    buffer[n] = 0;
    return n == text.size() ? static_cast<int>(n) : -1;
}

int FormatWideBuffer(WCHAR* buffer, size_t capacity, const WCHAR* format, ...) {
    va_list args;
    va_start(args, format);
    const int n = FormatWideBufferV(buffer, capacity, format, args);
    va_end(args);
    return n;
}

size_t WideLength(const WCHAR* text) {
    if (!text) return 0;
    size_t n = 0;
    while (text[n]) ++n;
    return n;
}

size_t WideLengthBounded(const WCHAR* text, size_t maxCount) {
    if (!text) return 0;
    size_t n = 0;
    while (n < maxCount && text[n]) ++n;
    return n;
}

bool WideCopy(WCHAR* dest, size_t capacity, const WCHAR* source) {
    if (!dest || capacity == 0) return false;
    dest[0] = 0;
    return WideAppend(dest, capacity, source);
}

bool WideAppend(WCHAR* dest, size_t capacity, const WCHAR* source) {
    if (!dest || capacity == 0) return false;
    size_t at = WideLengthBounded(dest, capacity);
    if (at >= capacity) {
        dest[capacity - 1] = 0;
        return false;
    }
    if (!source) return true;
    while (*source && at + 1 < capacity) dest[at++] = *source++;
    dest[at] = 0;
    return *source == 0;
}

int WideCompare(const WCHAR* a, const WCHAR* b) {
    if (!a) a = u"";
    if (!b) b = u"";
    while (*a && *a == *b) {
        ++a;
        ++b;
    }
    return static_cast<int>(*a) - static_cast<int>(*b);
}

int WideCompareN(const WCHAR* a, const WCHAR* b, size_t count) {
    if (!a) a = u"";
    if (!b) b = u"";
    for (size_t i = 0; i < count; ++i) {
        if (a[i] != b[i] || !a[i]) return static_cast<int>(a[i]) - static_cast<int>(b[i]);
    }
    return 0;
}

WCHAR WideToUpper(WCHAR c) {
    if ((c >= u'a' && c <= u'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) return static_cast<WCHAR>(c - 32);
    if (c == 0xFF) return 0x178;
    if (c >= 0x430 && c <= 0x44F) return static_cast<WCHAR>(c - 32);  // Cyrillic
    if (c >= 0x450 && c <= 0x45F) return static_cast<WCHAR>(c - 80);
    return c;
}

WCHAR WideToLower(WCHAR c) {
    if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return static_cast<WCHAR>(c + 32);
    if (c == 0x178) return 0xFF;
    if (c >= 0x410 && c <= 0x42F) return static_cast<WCHAR>(c + 32);
    if (c >= 0x400 && c <= 0x40F) return static_cast<WCHAR>(c + 80);
    return c;
}

int WideCompareNoCase(const WCHAR* a, const WCHAR* b) {
    if (!a) a = u"";
    if (!b) b = u"";
    while (*a && WideToLower(*a) == WideToLower(*b)) {
        ++a;
        ++b;
    }
    return static_cast<int>(WideToLower(*a)) - static_cast<int>(WideToLower(*b));
}

void WideUpperInPlace(WCHAR* text) {
    for (; text && *text; ++text) *text = WideToUpper(*text);
}

void WideLowerInPlace(WCHAR* text) {
    for (; text && *text; ++text) *text = WideToLower(*text);
}

const WCHAR* WideFind(const WCHAR* haystack, const WCHAR* needle) {
    if (!haystack || !needle) return nullptr;
    if (!*needle) return haystack;
    const size_t n = WideLength(needle);
    for (; *haystack; ++haystack) {
        if (WideCompareN(haystack, needle, n) == 0) return haystack;
    }
    return nullptr;
}

const WCHAR* WideFindChar(const WCHAR* text, WCHAR c) {
    if (!text) return nullptr;
    for (;; ++text) {
        if (*text == c) return text;
        if (!*text) return nullptr;
    }
}

const WCHAR* WideFindLastChar(const WCHAR* text, WCHAR c) {
    if (!text) return nullptr;
    const WCHAR* found = nullptr;
    for (;; ++text) {
        if (*text == c) found = text;
        if (!*text) return found;
    }
}

}  // namespace VZR::Platform
