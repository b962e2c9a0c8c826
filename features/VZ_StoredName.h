// VZ_StoredName: the fixed 260-character UTF-16 names that placed-object and line records
// carry (model paths, texture names). Copies always end in a zero character; names read from
// a course file are checked to stay under the folder they are looked up in.
//
// Thread: any.
#pragma once

#include <cstddef>

#include "VZTypes.h"

namespace VZR::StoredName {
constexpr size_t kLength = 260;

// Copies at most kLength - 1 characters of source (null counts as empty) and zero-fills the
// rest of the destination.
void Copy(WCHAR (&destination)[kLength], const WCHAR* source);
void Copy(WCHAR (&destination)[kLength], const char* source);

// Length of a stored name up to its first zero, kLength when it has none.
size_t Length(const WCHAR (&name)[kLength]);

// True for a name that stays inside the folder it is looked up in: not empty, zero-terminated
// within kLength, no leading separator, no drive or stream colon, no "." or ".." component and
// no control character. Backslash and slash both separate components.
bool IsBareRelative(const WCHAR (&name)[kLength]);
}  // namespace VZR::StoredName
