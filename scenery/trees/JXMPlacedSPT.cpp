/*
 * Fills, reads and checks the record of one placed tree. Read relies on the base class for the
 * chunk itself, then makes the payload usable; the name's fitness for a file look-up is a separate
 * question that callers put to IsSafeTreeName.
 */
#include "scenery/trees/JXMPlacedSPT.h"

#include <cmath>
#include <cstring>

#include "foundation/VZ_UniqueID.h"

namespace VZR {

JXMPlacedSPT::JXMPlacedSPT() : VZ_SaveData(kSize, "PSPT", kVersion), m_xData{}
{
    m_xData.afScale[0] = m_xData.afScale[1] = m_xData.afScale[2] = 1.0f;
    m_xData.iReserved = 1;
    VZ_UniqueID empty;
    empty.Clear();
    empty.ToBytes(m_xData.abUniqueID);
    m_xData.iModelSeed = 1;
}

bool JXMPlacedSPT::Read(VZ_FileStream* stream)
{
    if (!VZ_SaveData::Read(stream)) return false;
    m_xData.szName[kNameLength - 1] = 0;
    // A tree with a non-finite place, turn or size could never be drawn or hit; such a record
    // is refused rather than placed.
    const float* fields[] = {m_xData.afScale, m_xData.afPosition, m_xData.afRotation};
    for (const float* f : fields)
        for (int i = 0; i < 3; ++i)
            if (!std::isfinite(f[i])) return false;
    return std::isfinite(m_xData.fHeightOffset);
}

void JXMPlacedSPT::SetName(const WCHAR* pName)
{
    // Clearing first leaves no tail of a longer old name and supplies the terminator: at most 259
    // units are copied, and null gives an empty name.
    std::memset(m_xData.szName, 0, sizeof m_xData.szName);
    for (int i = 0; pName && pName[i] && i < kNameLength - 1; ++i) m_xData.szName[i] = pName[i];
}

bool JXMPlacedSPT::IsSafeTreeName(const WCHAR* pName)
{
    if (!pName || !pName[0]) return false;
    if (pName[0] == u'\\' || pName[0] == u'/') return false;
    int start = 0;
    for (int i = 0;; ++i) {
        const WCHAR c = pName[i];
        if (c == u':' || (c != 0 && c < 32)) return false;
        if (c == 0 || c == u'\\' || c == u'/') {
            const int len = i - start;
            // A trailing separator is caught below instead, where the last part has length 0.
            if (len == 0 && c != 0) return false;  // doubled separator
            if (len == 2 && pName[start] == u'.' && pName[start + 1] == u'.') return false;
            if (len == 1 && pName[start] == u'.') return false;
            if (c == 0) return len > 0;
            start = i + 1;
        }
        // Bounds the walk: a non-zero unit at index 260 refuses the name.
        if (i >= kNameLength) return false;
    }
}

}  // namespace VZR
