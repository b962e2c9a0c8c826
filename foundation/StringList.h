// A list of wide strings with a count and a context value, as the file lists and requesters of
// the user interface pass them around.
//
// Owned by its holder; not thread-safe.
#pragma once

#include <string>
#include <vector>

#include "VZTypes.h"

namespace VZR {

struct StringList {
    static constexpr size_t kMaxLength = 260;  // characters kept of an appended string

    // The context value, a count of 0 and no strings; the first string, when given, is
    // appended.
    StringList(const WCHAR* szFirst, INT_PTR iContext);

    INT_PTR m_iContext;
    INT m_iCount;
    std::vector<std::u16string> m_asStrings;
};

// Appends a copy of at most 260 characters of the string (null appends nothing).
void StringList_Append(StringList* pxList, const WCHAR* szText);

}  // namespace VZR
