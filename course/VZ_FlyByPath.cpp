/*
 * Keeps lists of camera paths, stores them in course files and works out the camera position at a
 * given time. Read rebuilds a path from what Write stored, resolves its key entity through the
 * registry and adds it to the list only when complete. Sample, KeyAtTime and the neighbour lookups
 * rely on the keys being in time order, which AddKey maintains; code that fills m_xKeys directly
 * must keep that order itself.
 */
#include "course/VZ_FlyByPath.h"

#include <algorithm>

#include "course/VZ_CourseFormat.h"
#include "course/VZ_CourseRecords.h"
#include "foundation/VZ_Entity.h"
#include "foundation/VZ_EntityRegistry.h"
#include "foundation/VZ_FileContainer.h"
#include "foundation/VZ_FileStream.h"
#include "features/VZ_Line.h"
#include "render/VZ_Obj2D.h"

namespace VZR {
VZ_FlyByPath* VZ_FlyByPath::Create(VZ_FlyByList& xList, VZ_Entity* pxKey)
{
    xList.push_back(std::make_unique<VZ_FlyByPath>());
    xList.back()->m_pxKey = pxKey;
    // The pointer stays valid while the list grows, since only the unique_ptrs move, not the
    // paths. It dies when the path is removed from the list.
    return xList.back().get();
}

VZ_FlyByPath* VZ_FlyByPath::FindByKey(const VZ_FlyByList& xList, const VZ_Entity* pxKey)
{
    for (const auto& pxPath : xList)
        if (pxPath->m_pxKey == pxKey) return pxPath.get();
    return nullptr;
}

VZ_FlyByPath* VZ_FlyByPath::PickRandom(const VZ_FlyByList& xList, INT r)
{
    if (xList.empty()) return nullptr;
    // Scales r to just under the list size, so the top value still picks the last path: with 3
    // paths, r = 32767 gives 2.99 and index 2, and r = 16384 gives about 1.5 and index 1. The
    // clamps below catch an r outside 0..32767.
    const double f = (static_cast<double>(r) / 32767.0) * (static_cast<double>(xList.size()) - 0.01);
    size_t i = f < 0.0 ? 0 : static_cast<size_t>(f);
    if (i >= xList.size()) i = xList.size() - 1;
    return xList[i].get();
}

void VZ_FlyByPath::Remove(VZ_FlyByList& xList, const VZ_FlyByPath* pxPath)
{
    auto it = std::find_if(xList.begin(), xList.end(), [&](const auto& p) { return p.get() == pxPath; });
    if (it != xList.end()) xList.erase(it);
}

INT VZ_FlyByPath::Write(VZ_FileStream* pxStream, const VZ_FlyByList& xList)
{
    INT n = 0;
    for (const auto& pxPath : xList) {
        const DWORD dwStart = WriteSectionStart(pxStream, CourseSection::kFlyBy);
        VZ_FlyByData_SaveData xRecord;
        if (pxPath->m_pxKey) xRecord.m_xData.xKeyID = pxPath->m_pxKey->GetID();
        xRecord.m_xData.fDuration = pxPath->m_fDuration;
        xRecord.m_xData.iLookAtMode = pxPath->m_iLookAtMode;
        xRecord.m_xData.afLookAt[0] = pxPath->m_vLookAt.x;
        xRecord.m_xData.afLookAt[1] = pxPath->m_vLookAt.y;
        xRecord.m_xData.afLookAt[2] = pxPath->m_vLookAt.z;
        // Must equal the number of key records written below, because Read loops by this count.
        xRecord.m_xData.iKeyCount = static_cast<INT>(pxPath->m_xKeys.size());
        xRecord.m_xData.iExtra = pxPath->m_iExtra;
        xRecord.Write(pxStream);
        for (const VZ_FlyByKey& xKey : pxPath->m_xKeys) {
            VZ_FlyByTargetData_SaveData xTarget;
            xTarget.m_xData = {xKey.fTime, {xKey.vPosition.x, xKey.vPosition.y, xKey.vPosition.z}};
            xTarget.Write(pxStream);
        }
        WriteSectionEnd(pxStream, dwStart, CourseSection::kFlyBy);
        ++n;
    }
    return n;
}

INT VZ_FlyByPath::Read(VZ_FlyByList& xList, VZ_FileStream* pxStream, VZ_EntityRegistry* pxRegistry, DWORD dwEnd)
{
    VZ_FlyByData_SaveData xRecord;
    if (!xRecord.Read(pxStream)) return 0;
    const VZ_UniqueID& xKeyID = xRecord.m_xData.xKeyID;
    // A path that cannot be keyed is not an error: 1 is returned and its key records stay unread,
    // so the stream is then short of the section's end.
    if (xKeyID.IsNull()) return 1;
    VZ_Entity* pxKey = pxRegistry ? VZ_EntityRegistry::FindByID(pxRegistry, xKeyID) : nullptr;
    if (!IsKeyEntity(pxKey)) return 1;
    const INT iCount = xRecord.m_xData.iKeyCount;
    // Each key is a 32-byte record: a count the section cannot hold is damage.
    const DWORD dwPos = pxStream->Tell();
    // The product is formed in 64 bits because a count of 134217728 times 32 would wrap to 0 in 32
    // bits and pass. Testing dwEnd < dwPos first keeps the unsigned subtraction from wrapping.
    if (iCount < 0 || dwEnd < dwPos || static_cast<uint64_t>(iCount) * 32u > dwEnd - dwPos) return 0;

    auto pxPath = std::make_unique<VZ_FlyByPath>();
    pxPath->m_pxKey = pxKey;
    pxPath->m_fDuration = xRecord.m_xData.fDuration;
    pxPath->m_iLookAtMode = xRecord.m_xData.iLookAtMode;
    pxPath->m_vLookAt = {xRecord.m_xData.afLookAt[0], xRecord.m_xData.afLookAt[1], xRecord.m_xData.afLookAt[2]};
    pxPath->m_iExtra = xRecord.m_xData.iExtra;
    for (INT i = 0; i < iCount; ++i) {
        VZ_FlyByTargetData_SaveData xTarget;
        // Leaving here frees the half-built path, and the list is unchanged.
        if (!xTarget.Read(pxStream)) return 0;
        // Going through AddKey sorts keys that were stored out of order; the position it copies
        // from the previous key is overwritten at once.
        const size_t k = pxPath->AddKey(xTarget.m_xData.fTime);
        pxPath->m_xKeys[k].vPosition = {xTarget.m_xData.afPosition[0], xTarget.m_xData.afPosition[1],
                                        xTarget.m_xData.afPosition[2]};
    }
    xList.push_back(std::move(pxPath));
    return 1;
}

bool VZ_FlyByPath::IsKeyEntity(const VZ_Entity* pxKey)
{
    // Read passes the registry's result straight in, so null must be accepted here.
    if (!pxKey) return false;
    // A 2-D marker (older courses), or a fly-by line drawn in the editor that the path follows.
    if (pxKey->GetType() == kKeyEntityType) return dynamic_cast<const VZ_Obj2D*>(pxKey) != nullptr;
    const auto* pxLine = dynamic_cast<const VZ_Line*>(pxKey);
    return pxLine && pxLine->m_iRole == LINE_ROLE_RAISED_POINTS;
}

void VZ_FlyByPath::CopyFrom(const VZ_FlyByPath& xOther)
{
    m_fDuration = xOther.m_fDuration;
    m_iLookAtMode = xOther.m_iLookAtMode;
    m_vLookAt = xOther.m_vLookAt;
    // Keys are appended to those already here, without sorting, so the time order holds only if
    // this path starts empty. The key entity stays this path's own, and iWord restarts at 0.
    for (const VZ_FlyByKey& xKey : xOther.m_xKeys) m_xKeys.push_back({xKey.fTime, xKey.vPosition, 0});
}

size_t VZ_FlyByPath::AddKey(float fTime)
{
    // Stops at the first strictly later key, so a new key goes after those of equal time: adding
    // 0.5 to 0.2, 0.5, 0.8 returns index 2.
    size_t i = 0;
    while (i < m_xKeys.size() && !(m_xKeys[i].fTime > fTime)) ++i;
    VZ_FlyByKey xKey;
    xKey.fTime = fTime;
    if (i > 0) xKey.vPosition = m_xKeys[i - 1].vPosition;
    m_xKeys.insert(m_xKeys.begin() + static_cast<std::ptrdiff_t>(i), xKey);
    return i;
}

void VZ_FlyByPath::RemoveKey(size_t uIndex)
{
    if (uIndex < m_xKeys.size()) m_xKeys.erase(m_xKeys.begin() + static_cast<std::ptrdiff_t>(uIndex));
}

const VZ_FlyByKey* VZ_FlyByPath::NextKey(const VZ_FlyByKey* pxKey) const
{
    if (m_xKeys.empty()) return nullptr;
    // Keys are matched by address, not by time, so a pointer taken before AddKey or RemoveKey
    // changed the vector must not be used here.
    for (size_t i = 0; i + 1 < m_xKeys.size(); ++i)
        if (&m_xKeys[i] == pxKey) return &m_xKeys[i + 1];
    return &m_xKeys.front();
}

const VZ_FlyByKey* VZ_FlyByPath::PrevKey(const VZ_FlyByKey* pxKey) const
{
    if (m_xKeys.empty()) return nullptr;
    for (size_t i = 1; i < m_xKeys.size(); ++i)
        if (&m_xKeys[i] == pxKey) return &m_xKeys[i - 1];
    return &m_xKeys.back();
}

namespace {
VZ_Vector3 Lerp(const VZ_Vector3& a, const VZ_Vector3& b, float f)
{
    return {a.x + f * (b.x - a.x), a.y + f * (b.y - a.y), a.z + f * (b.z - a.z)};
}
float Clamp01(float f)
{
    return f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f);
}
}  // namespace

VZ_Vector3 VZ_FlyByPath::Sample(float t, bool bLoop) const
{
    if (m_xKeys.empty()) return {0.0f, 0.0f, 0.0f};
    if (m_xKeys.size() == 1) return m_xKeys[0].vPosition;
    const VZ_FlyByKey& F = m_xKeys.front();
    const VZ_FlyByKey& E = m_xKeys.back();
    if (bLoop) {
        // C is the length of the gap from the last key over the wrap at 1 to the first. With keys
        // from 0.2 to 0.8 it is 0.4: t = 0.9 lies 0.25 into the gap and t = 0.1 lies 0.75 into it.
        // A gap of 0.0001 or less is not divided by; the last position is used.
        const float C = 1.0f - E.fTime + F.fTime;
        if (t < F.fTime)
            return C <= 0.0001f ? E.vPosition : Lerp(E.vPosition, F.vPosition, Clamp01((t + 1.0f - E.fTime) / C));
        if (t > E.fTime) return C > 0.0001f ? Lerp(E.vPosition, F.vPosition, Clamp01((t - E.fTime) / C)) : E.vPosition;
    }
    // L becomes the last key before t and N the first at or after it. Outside the keys both settle
    // on the same end key, so without looping the camera rests there.
    const VZ_FlyByKey* L = &F;
    for (const VZ_FlyByKey& k : m_xKeys)
        if (k.fTime < t) L = &k;
    const VZ_FlyByKey* N = &E;
    for (const VZ_FlyByKey& k : m_xKeys)
        if (k.fTime >= t) {
            N = &k;
            break;
        }
    if (N->fTime - L->fTime > 0.0001f)
        return Lerp(L->vPosition, N->vPosition, Clamp01((t - L->fTime) / (N->fTime - L->fTime)));
    return L->vPosition;
}

void VZ_FlyByPath::KeyAtTime(float t, const VZ_FlyByKey** ppxKey, const VZ_FlyByKey** ppxNext) const
{
    *ppxKey = nullptr;
    *ppxNext = nullptr;
    if (m_xKeys.empty()) return;
    size_t k = 0;
    for (size_t i = 0; i < m_xKeys.size(); ++i)
        if (m_xKeys[i].fTime < t) k = i;
    *ppxKey = &m_xKeys[k];
    bool bSomeAtOrAfter = false;
    for (const VZ_FlyByKey& x : m_xKeys) bSomeAtOrAfter = bSomeAtOrAfter || x.fTime >= t;
    // After the last key there is no next one, even though k may be valid; callers must expect
    // null in *ppxNext.
    if (bSomeAtOrAfter && k + 1 < m_xKeys.size()) *ppxNext = &m_xKeys[k + 1];
}
}  // namespace VZR
