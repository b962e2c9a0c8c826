/*
 * Keeps the object name, random flag and scale range of each hot key, and guards access to them.
 * VZ_HotKeyContext forwards to the table it was given and falls back to neutral results while it
 * has none. A new name passes through IsRelativeInsideFolder before it is stored, and an open
 * panel is then told to refresh. Entry numbers are not range-checked, so callers must pass 0 to 9.
 */
#include "courseeditor/hotkeys/VZ_HotKeyTable.h"

#include <algorithm>

#include "courseeditor/hotkeys/VZ_UI_HotKeyAssignments.h"
#include "platform/VZPlatformText.h"

namespace VZR {
VZ_HotKeyTable::VZ_HotKeyTable()
{
    std::fill(std::begin(m_aiRandomised), std::end(m_aiRandomised), 1);
    std::fill(std::begin(m_afMinScale), std::end(m_afMinScale), 0.1f);
    std::fill(std::begin(m_afMaxScale), std::end(m_afMaxScale), 2.0f);
}

bool IsRelativeInsideFolder(const std::u16string& s)
{
    // The longest accepted name has 259 characters, which leaves room for the terminator in the
    // buffer of 260.
    if (s.empty() || s.size() >= VZ_HotKeyTable::kNameCapacity || s.front() == u'\\' || s.front() == u'/') return false;
    if (s.find(u':') != std::u16string::npos) return false;
    size_t uStart = 0;
    // The <= makes a trailing separator fail: for "a\" the second round starts at 2, the length,
    // and finds an empty part.
    while (uStart <= s.size()) {
        size_t uEnd = s.find_first_of(u"\\/", uStart);
        if (uEnd == std::u16string::npos) uEnd = s.size();
        const std::u16string sPart = s.substr(uStart, uEnd - uStart);
        if (sPart.empty() || sPart == u"." || sPart == u"..") return false;
        for (char16_t c : sPart)
            if (c < 0x20) return false;
        uStart = uEnd + 1;
    }
    return true;
}

void VZ_HotKeyContext::SetObjectFile(int i, const std::u16string& sFile)
{
    if (!m_pxTable) return;
    // An empty name clears the key; anything leaving the objects folder is refused.
    if (!sFile.empty() && !IsRelativeInsideFolder(sFile)) return;
    Platform::WideCopy(m_pxTable->m_aszObjectFile[i], VZ_HotKeyTable::kNameCapacity, sFile.c_str());
    if (m_pxPanel) m_pxPanel->RefreshPreviews();
}

const char16_t* VZ_HotKeyContext::GetObjectFile(int i) const
{
    return m_pxTable ? m_pxTable->m_aszObjectFile[i] : nullptr;
}

int VZ_HotKeyContext::IsRandomised(int i) const
{
    return m_pxTable ? m_pxTable->m_aiRandomised[i] : 0;
}

int* VZ_HotKeyContext::GetRandomisedFlag(int i)
{
    return m_pxTable ? &m_pxTable->m_aiRandomised[i] : nullptr;
}

void VZ_HotKeyContext::SetScaleRange(int i, float fMinimum, float fMaximum)
{
    if (!m_pxTable) return;
    m_pxTable->m_afMinScale[i] = fMinimum;
    m_pxTable->m_afMaxScale[i] = fMaximum;
}

float VZ_HotKeyContext::GetMinScale(int i) const
{
    return m_pxTable ? m_pxTable->m_afMinScale[i] : 1.0f;
}
float VZ_HotKeyContext::GetMaxScale(int i) const
{
    return m_pxTable ? m_pxTable->m_afMaxScale[i] : 1.0f;
}
}  // namespace VZR
