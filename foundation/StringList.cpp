/*
 * Fills the list through StringList_Append, which takes the count from the vector after each
 * addition; strings put straight into the vector would leave the count stale.
 */
#include "foundation/StringList.h"

#include "platform/VZPlatformText.h"

namespace VZR {

StringList::StringList(const WCHAR* szFirst, INT_PTR iContext) : m_iContext(iContext), m_iCount(0)
{
    if (szFirst) StringList_Append(this, szFirst);
}

void StringList_Append(StringList* pxList, const WCHAR* szText)
{
    if (!pxList || !szText) return;
    pxList->m_asStrings.emplace_back(szText, Platform::WideLengthBounded(szText, StringList::kMaxLength));
    pxList->m_iCount = static_cast<INT>(pxList->m_asStrings.size());
}

}  // namespace VZR
