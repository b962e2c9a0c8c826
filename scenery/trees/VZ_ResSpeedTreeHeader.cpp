#include "scenery/trees/VZ_ResSpeedTreeHeader.h"

#include "foundation/VZ_FileStream.h"
#include "platform/VZPlatformText.h"
#include "scenery/trees/JXMPlacedSPT.h"

namespace VZR {
namespace {
// Publishing names a tree file under the data root's objects folder as the resource list does
// (":SYSTEM:\Objects\Trees\OAK.VZM"); the placed trees ask for the name below the objects
// folder ("Trees\OAK.VZM"), which is the name the tree is registered under.
void ToObjectsName(WCHAR* name, size_t capacity)
{
    static constexpr char16_t kPrefix[] = u":SYSTEM:\\OBJECTS\\";
    constexpr size_t kLength = sizeof(kPrefix) / sizeof(kPrefix[0]) - 1;
    for (size_t i = 0; i < kLength; ++i)
        if (Platform::WideToUpper(name[i]) != kPrefix[i]) return;
    size_t n = 0;
    for (; kLength + n < capacity && name[kLength + n]; ++n) name[n] = name[kLength + n];
    for (; n < capacity; ++n) name[n] = 0;
}
}  // namespace

VZ_ResSpeedTreeHeader::VZ_ResSpeedTreeHeader() : VZ_SaveData(kSize, "RSPT", kVersion), m_xData{}
{
    m_xData.dwDataOffset = kSize;
}

bool VZ_ResSpeedTreeHeader::ReadWithData(VZ_FileStream* stream, DWORD dwAvailable)
{
    m_vData.clear();
    if (dwAvailable < DWORD(kSize) || !Read(stream)) return false;
    m_xData.acName[259] = 0;
    ToObjectsName(m_xData.acName, 260);
    if (m_xData.dwDataOffset != DWORD(kSize) || !JXMPlacedSPT::IsSafeTreeName(m_xData.acName)) return false;
    const DWORD size = m_xData.dwDataSize;
    if (size > dwAvailable - DWORD(kSize) || size > kMaxDataSize) return false;
    m_vData.resize(size);
    if (size > 0 && stream->Read(m_vData.data(), size) != size) {
        m_vData.clear();
        return false;
    }
    return true;
}

bool VZ_ResSpeedTreeHeader::WriteWithData(VZ_FileStream* stream)
{
    m_xData.dwDataOffset = kSize;
    m_xData.dwDataSize = DWORD(m_vData.size());
    if (!Write(stream)) return false;
    return m_vData.empty() || stream->Write(m_vData.data(), DWORD(m_vData.size())) == m_vData.size();
}

}  // namespace VZR
