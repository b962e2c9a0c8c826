/*
 * Ties each placed tree to a shared model and keeps its transform, bounds and level of detail.
 * Building from a record looks the model up through the engine, then registers the tree either in
 * one of the model's lists or under its name in the engine's missing-model list; destruction
 * undoes whichever applies. Matrix and box are stored results, so a change of position, rotation,
 * scale or height offset needs an UpdateBounds call afterwards.
 */
#include "scenery/SpeedTreeInstance.h"

#include <algorithm>
#include <cmath>

#include "foundation/VZ_CollisionMesh.h"
#include "foundation/VZ_Random.h"
#include "physics/VZ_RigidBody.h"
#include "platform/VZPlatformText.h"
#include "platform/d3dx/VZD3DXMath.h"
#include "scenery/SpeedTreeEngine.h"
#include "scenery/SpeedTreeObject.h"
#include "scenery/VZ_SpeedTreeBaseBuffer.h"

namespace VZR {

SpeedTreeInstance::SpeedTreeInstance(SpeedTreeEngine* pxEngine, const JXMPlacedSPT& xRecord, int iList, int iKind)
    : m_pxEngine(pxEngine), m_iObjectKind(iKind)
{
    Start(xRecord, iList);
}

SpeedTreeInstance::SpeedTreeInstance(SpeedTreeEngine* pxEngine, const float afPosition[3]) : m_pxEngine(pxEngine)
{
    std::copy(afPosition, afPosition + 3, m_afPosition);
    m_iListNumber = 6;
    m_xID.Generate();
    m_fWindPhase = float(RandomNext()) / 32767.0f * 10.0f;
    UpdateWorldMatrix();
}

SpeedTreeGrassInstance::SpeedTreeGrassInstance(SpeedTreeEngine* pxEngine, const JXMPlacedSPT& xRecord)
    : SpeedTreeInstance(pxEngine, xRecord, 1, kKindGrassTree)
{
}

void SpeedTreeInstance::Start(const JXMPlacedSPT& xRecord, int iList)
{
    const auto& d = xRecord.m_xData;
    std::copy(d.afPosition, d.afPosition + 3, m_afPosition);
    std::copy(d.afScale, d.afScale + 3, m_afScale);
    std::copy(d.afRotation, d.afRotation + 3, m_afRotation);
    m_fHeightOffset = d.fHeightOffset;
    VZ_UniqueID stored;
    stored.FromBytes(d.abUniqueID);
    VZ_UniqueID empty;
    empty.Clear();
    // A record whose ID equals the cleared one gets a fresh ID; any other ID is kept, so a tree
    // keeps its identity when Fill saves it and Start reads it back.
    if (stored != empty) m_xID = stored;
    else m_xID.Generate();
    m_iListNumber = iList;
    m_iListIndex = -1;
    m_pxModel = nullptr;
    m_strName.clear();
    for (int i = 0; i < 260 && d.szName[i]; ++i) m_strName += Platform::WideToUpper(d.szName[i]);
    if (m_pxEngine && !m_strName.empty()) {
        const std::u16string asStored(d.szName);
        // Failed lookups are keyed by the upper-cased name, so spellings that differ only in case
        // share one entry, while the loader gets the name as stored. Remembering a failure spares
        // further trees of that name another load attempt.
        if (!m_pxEngine->IsFailedName(m_strName)) {
            m_pxModel = m_pxEngine->FindOrLoadModel(asStored);
            if (!m_pxModel) m_pxEngine->AddFailedName(m_strName);
        }
        if (m_pxModel) AddToList(iList);
        else m_pxEngine->AddMissingModelInstance(this, m_strName);
    }
    UpdateWorldMatrix();
    UpdateBounds();
    m_fWindPhase = float(RandomNext()) / 32767.0f * 10.0f;
    m_fLod = 1.0f;
    std::fill(m_afAlpha, m_afAlpha + 4, 84.0f);
    std::fill(m_abLevels, m_abLevels + 4, uint8_t(0));
    m_iBillboard = 0;
    m_fBillboardFade = 0.0f;
    m_iLodStamp = 0;
    m_fViewFade = 1.0f;
}

// The engine and the model, where there is one, must still exist here, because Leave reaches into
// their lists.
SpeedTreeInstance::~SpeedTreeInstance()
{
    Leave();
}

void SpeedTreeInstance::Leave()
{
    if (m_pxModel) {
        DetachModel();
    } else if (m_pxEngine && !m_strName.empty()) {
        m_pxEngine->RemoveMissingModelInstance(this, m_strName);
    }
}

// Removal takes constant time: the last entry moves into the freed slot and learns its new index.
// With A, B, C in the list and A leaving, C goes to slot 0 and the count drops to 2. The identity
// check keeps a stale index from removing another tree.
void SpeedTreeInstance::DetachModel()
{
    if (m_pxModel && m_iListIndex >= 0 && (m_iListNumber == 0 || m_iListNumber == 1 || m_iListNumber == 6)) {
        auto& list = m_pxModel->m_axLists[m_iListNumber];
        if (m_iListIndex < list.iCount && list.vItems[size_t(m_iListIndex)] == this) {
            SpeedTreeInstance* last = list.vItems[size_t(list.iCount - 1)];
            list.vItems[size_t(m_iListIndex)] = last;
            last->m_iListIndex = m_iListIndex;
            list.vItems.pop_back();
            --list.iCount;
        }
    }
    m_iListIndex = -1;
    m_pxModel = nullptr;
}

void SpeedTreeInstance::SetName(const std::u16string& strName)
{
    m_strName.clear();
    for (size_t i = 0; i < strName.size() && i < 260; ++i) m_strName += Platform::WideToUpper(strName[i]);
}

void SpeedTreeInstance::SetModel(SpeedTreeObject* pxModel, int iList)
{
    // The old list is left first, while the model and list number still describe it.
    DetachModel();
    m_pxModel = pxModel;
    m_iListNumber = iList;
    if (m_pxModel) AddToList(iList);
    UpdateBounds();
}

void SpeedTreeInstance::AddToList(int n)
{
    if (!m_pxModel || n < 0 || n >= SpeedTreeObject::kNumLists) return;
    auto& list = m_pxModel->m_axLists[n];
    if (n == 0 || n == 1 || n == 6) {
        // The permanent lists keep exactly their valid entries, so removal can swap with the last.
        list.vItems.resize(size_t(list.iCount));
        // The index is taken before Add raises the count, so it names the slot that Add fills.
        // Lists 2 to 5 leave it alone, so a tree can enter them and still keep its place in a
        // permanent list.
        m_iListIndex = list.iCount;
        m_iListNumber = n;
    }
    list.Add(this);
}

void SpeedTreeInstance::UpdateWorldMatrix()
{
    m_afWorldPosition[0] = m_afPosition[0];
    m_afWorldPosition[1] = m_afPosition[1] + m_fHeightOffset;
    m_afWorldPosition[2] = m_afPosition[2];
    // The D3DX call takes yaw, pitch, roll while the array holds pitch, yaw, roll, hence the order
    // 1, 0, 2. The matrix carries neither scale nor translation.
    D3DXMatrixRotationYawPitchRoll(&m_xRotation, m_afRotation[1], m_afRotation[0], m_afRotation[2]);
}

void SpeedTreeInstance::UpdateBounds()
{
    UpdateWorldMatrix();
    if (!m_pxModel) return;
    float lo[3], hi[3];
    for (int i = 0; i < 3; ++i) {
        lo[i] = m_pxModel->m_afMin[i] * m_afScale[i];
        hi[i] = m_pxModel->m_afMax[i] * m_afScale[i];
        // A negative scale turns the range round: -1..3 scaled by -2 gives 2..-6, which is swapped
        // to -6..2.
        if (lo[i] > hi[i]) std::swap(lo[i], hi[i]);
    }
    // The rotated box's eight corners, bounded again and moved to the world position.
    for (int i = 0; i < 3; ++i) {
        m_afBoundsMin[i] = 1e30f;
        m_afBoundsMax[i] = -1e30f;
    }
    for (int c = 0; c < 8; ++c) {
        D3DXVECTOR3 p;
        p.x = (c & 1) ? hi[0] : lo[0];
        p.y = (c & 2) ? hi[1] : lo[1];
        p.z = (c & 4) ? hi[2] : lo[2];
        D3DXVECTOR3 r;
        D3DXVec3TransformCoord(&r, &p, &m_xRotation);
        const float v[3] = {r.x, r.y, r.z};
        for (int i = 0; i < 3; ++i) {
            m_afBoundsMin[i] = std::min(m_afBoundsMin[i], v[i] + m_afWorldPosition[i]);
            m_afBoundsMax[i] = std::max(m_afBoundsMax[i], v[i] + m_afWorldPosition[i]);
        }
    }
}

void SpeedTreeInstance::SetLod(float x)
{
    if (!m_pxModel || !m_pxEngine) return;
    const int k = std::max(
        {m_pxModel->GetNumBranchLodLevels(), m_pxModel->GetNumFrondLodLevels(), m_pxModel->GetNumLeafLodLevels()});
    // A model without levels keeps the value as it is (no division by zero).
    if (k > 0) {
        // The cap lowers the value in proportion: a cap of 2 on a model with 4 levels turns 0.8
        // into 0.4. A cap at or above the level count changes nothing.
        const float s = float(m_pxEngine->GetLodLevelCap()) / float(k);
        if (s < 1.0f) x *= s;
    }
    m_fLod = x;
    if (x <= 0.0f && (m_pxEngine->m_uiPassMask & SpeedTreeEngineBase::kPassBillboards)) {
        m_fBillboardFade = 1.0f;
        m_iBillboard = 1;
        std::fill(m_abLevels, m_abLevels + 4, uint8_t(255));
        return;
    }
    CSpeedTreeRT::SLodValues v{};
    m_pxModel->GetLodValues(x, v);
    // 255 stands for no level, and real levels stop at 254 so that none can be mistaken for it.
    auto level = [](int l) { return l < 0 ? uint8_t(255) : uint8_t(std::min(l, 254)); };
    m_abLevels[0] = level(v.iBranchLevel);
    m_abLevels[1] = level(v.iFrondLevel);
    const int leafLevels = m_pxModel->m_iNumLeafLevels;
    for (int i = 0; i < 2; ++i)
        m_abLevels[2 + i] = v.aiLeafLevels[i] < 0
                                ? uint8_t(255)
                                : uint8_t(std::clamp(v.aiLeafLevels[i], 0, std::max(0, leafLevels - 1)));
    m_afAlpha[0] = v.fBranchAlpha;
    m_afAlpha[1] = v.fFrondAlpha;
    m_afAlpha[2] = v.afLeafAlpha[0];
    m_afAlpha[3] = v.afLeafAlpha[1];
    m_iBillboard = 0;
    m_fBillboardFade = 0.0f;
}

void SpeedTreeInstance::Fill(JXMPlacedSPT& xRecord) const
{
    auto& d = xRecord.m_xData;
    // Without a model the tree's own upper-cased name is written, so a tree whose model was not
    // found still keeps its name in the record.
    xRecord.SetName(m_pxModel ? m_pxModel->m_strName.c_str() : m_strName.c_str());
    std::copy(m_afScale, m_afScale + 3, d.afScale);
    std::copy(m_afPosition, m_afPosition + 3, d.afPosition);
    std::copy(m_afRotation, m_afRotation + 3, d.afRotation);
    d.fHeightOffset = m_fHeightOffset;
    d.iReserved = 1;
    m_xID.ToBytes(d.abUniqueID);
    d.iModelSeed = m_pxModel ? m_pxModel->GetSeed() : 0;
}

} // namespace VZR
