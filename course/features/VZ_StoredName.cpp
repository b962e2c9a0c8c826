/*
 * Fills fixed-size name buffers from wide or narrow text and tells whether a stored name is a
 * plain relative path.
 */
#include "course/features/VZ_StoredName.h"

#include <algorithm>

namespace VZR::StoredName {
void Copy(WCHAR (&destination)[kLength], const WCHAR* source)
{
    size_t i = 0;
    for (; source && i + 1 < kLength && source[i]; ++i) destination[i] = source[i];
    // Clears the whole rest, so the name is terminated and no older text remains; a null source
    // gives an empty name.
    std::fill(destination + i, destination + kLength, WCHAR(0));
}

void Copy(WCHAR (&destination)[kLength], const char* source)
{
    size_t i = 0;
    // Without the cast a signed char would turn 0xE9 into 0xFFE9.
    for (; source && i + 1 < kLength && source[i]; ++i) destination[i] = static_cast<unsigned char>(source[i]);
    std::fill(destination + i, destination + kLength, WCHAR(0));
}

size_t Length(const WCHAR (&name)[kLength])
{
    size_t i = 0;
    while (i < kLength && name[i]) ++i;
    return i;
}

bool IsBareRelative(const WCHAR (&name)[kLength])
{
    const size_t n = Length(name);
    // A length of kLength means that there is no terminator.
    if (n == 0 || n == kLength) return false;
    size_t start = 0;
    for (size_t i = 0; i <= n; ++i) {
        const WCHAR c = i < n ? name[i] : WCHAR(0);
        if (c != 0 && (c < 0x20 || c == u':')) return false;
        if (c == 0 || c == u'\\' || c == u'/') {
            const size_t len = i - start;
            // Thus "/a" and "a/" fail, while "a//b" passes.
            if (len == 0 && (start == 0 || c == 0)) return false; // leading or trailing separator
            const bool dots =
                (len == 1 && name[start] == u'.') || (len == 2 && name[start] == u'.' && name[start + 1] == u'.');
            if (dots) return false;
            start = i + 1;
        }
    }
    return true;
}
} // namespace VZR::StoredName
