/*
 * Fills, measures and checks fixed-size name arrays; both copies stop one short of the end, so the
 * fill after them leaves a terminator.
 */
#include "features/VZ_StoredName.h"

#include <algorithm>

#include "foundation/VZ_PathUtils.h"

namespace VZR::StoredName {
void Copy(WCHAR (&destination)[kLength], const WCHAR* source)
{
    size_t i = 0;
    for (; source && i + 1 < kLength && source[i]; ++i) destination[i] = source[i];
    std::fill(destination + i, destination + kLength, WCHAR(0));
}

void Copy(WCHAR (&destination)[kLength], const char* source)
{
    size_t i = 0;
    // Going through unsigned char stops sign extension: byte 0xE9 becomes 0x00E9, not 0xFFE9.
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
    return IsRelativeGamePath(name, kLength);
}
}  // namespace VZR::StoredName
