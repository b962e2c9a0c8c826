/*
 * Ties a placed tree to a shared model: a record is read into the entity, its model is found or
 * loaded through the engine, and the instance enters one of the model's lists or the engine's
 * missing-model list. Start and Fill are the two directions of the record. A list slot and
 * m_iListIndex refer to each other, so joining goes through AddToList and leaving through
 * DetachModel. The world matrix and bounds are derived from position, height offset, rotation,
 * scale and model, and have to be recomputed when these change. SetLod turns one detail value into
 * levels, alphas and billboard state.
 */
#include "scenery/trees/SpeedTreeInstance.h"

#include <algorithm>
#include <cmath>

#include "features/VZ_PlacedServices.h"
#include "foundation/VZ_CollisionMesh.h"
#include "foundation/VZ_Language.h"
#include "foundation/VZ_Random.h"
#include "foundation/VZ_ResourceList.h"
#include "physics/VZ_RigidBody.h"
#include "platform/VZPlatformText.h"
#include "platform/d3dx/VZD3DXMath.h"
#include "render/VZ_Model.h"
#include "scenery/trees/SpeedTreeEngine.h"
#include "scenery/trees/SpeedTreeObject.h"
#include "scenery/trees/VZ_SpeedTreeBaseBuffer.h"

namespace VZR {

namespace {
constexpr int kTextGrassObject = 347;  // "Grass Obj" of the editor's table
}  // namespace

SpeedTreeInstance::SpeedTreeInstance(SpeedTreeEngine* pxEngine, VZ_EntityRegistry* pxRegistry,
                                     const JXMPlacedSPT& xRecord, int iList, int iKind)
    : VZ_PlacedEntity(pxRegistry, VZ_Vector3(xRecord.m_xData.afPosition[0], xRecord.m_xData.afPosition[1],
                                             xRecord.m_xData.afPosition[2])),
      m_pxEngine(pxEngine)
{
    m_iKind = iKind;
    Start(xRecord, iList);
}

SpeedTreeInstance::SpeedTreeInstance(SpeedTreeEngine* pxEngine, const float afPosition[3])
    : VZ_PlacedEntity(nullptr, VZ_Vector3(afPosition[0], afPosition[1], afPosition[2])), m_pxEngine(pxEngine)
{
    m_iKind = kKindTree;
    // The index stays -1 here, so DetachModel has nothing to take out until SetModel files the
    // instance.
    m_iListNumber = 6;
    m_fWindPhase = float(RandomNext()) / 32767.0f * 10.0f;
    UpdateWorldMatrix();
}

SpeedTreeGrassInstance::SpeedTreeGrassInstance(SpeedTreeEngine* pxEngine, VZ_EntityRegistry* pxRegistry,
                                               const JXMPlacedSPT& xRecord)
    : SpeedTreeInstance(pxEngine, pxRegistry, xRecord, 1, kKindGrassTree)
{
}

// Meant for a fresh instance: the model and list index are overwritten without leaving any list.
// It runs inside the constructor, so virtual calls made from here reach this class's versions even
// for a grass tree.
void SpeedTreeInstance::Start(const JXMPlacedSPT& xRecord, int iList)
{
    const auto& d = xRecord.m_xData;
    m_vScale = VZ_Vector3(d.afScale[0], d.afScale[1], d.afScale[2]);
    m_vRotation = VZ_Vector3(d.afRotation[0], d.afRotation[1], d.afRotation[2]);
    m_fHeightOffset = d.fHeightOffset;
    // The record's identifier, unless empty, replaces the fresh one the entity got.
    VZ_UniqueID stored;
    stored.FromBytes(d.abUniqueID);
    VZ_UniqueID empty;
    empty.Clear();
    if (stored != empty) m_xID = stored;
    m_iListNumber = iList;
    m_iListIndex = -1;
    m_pxModel = nullptr;
    m_strName.clear();
    // The upper-cased name is the key for the failed-name and missing-model lists, so spellings
    // that differ only in case share an entry. The load itself gets the name as stored.
    for (int i = 0; i < 260 && d.szName[i]; ++i) m_strName += Platform::WideToUpper(d.szName[i]);
    if (m_pxEngine && !m_strName.empty()) {
        const std::u16string asStored(d.szName);
        // A name recorded as failed is not loaded again, so many trees of one missing model cost
        // one attempt.
        if (!m_pxEngine->IsFailedName(m_strName)) {
            m_pxModel = m_pxEngine->FindOrLoadModel(asStored);
            if (!m_pxModel) m_pxEngine->AddFailedName(m_strName);
        }
        // Leave repeats this choice by testing the same members: a model means a model list, a
        // name without a model means the missing-model list.
        if (m_pxModel) AddToList(iList);
        else m_pxEngine->AddMissingModelInstance(this, m_strName);
    }
    UpdateWorldMatrix();
    // Has to follow the model lookup, because the box is taken from the model.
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

SpeedTreeInstance::~SpeedTreeInstance()
{
    // The lists hold plain pointers to this instance, so it must be out of them before its memory
    // goes. The model and engine must still exist at this point.
    Leave();
}

void SpeedTreeInstance::Leave()
{
    if (m_pxModel) {
        DetachModel();
    } else if (m_pxEngine && !m_strName.empty()) {
        // The entry is looked up by name, so m_strName must still be the one the instance was
        // filed under.
        m_pxEngine->RemoveMissingModelInstance(this, m_strName);
    }
}

void SpeedTreeInstance::DetachModel()
{
    if (m_pxModel && m_iListIndex >= 0 && (m_iListNumber == 0 || m_iListNumber == 1 || m_iListNumber == 6)) {
        auto& list = m_pxModel->m_axLists[m_iListNumber];
        // Removal in constant time: the last entry moves into the freed slot and learns its new
        // index. With five entries and index 1, entry 4 goes to slot 1 and the count becomes 4. If
        // this is itself the last entry, it is copied onto itself and then popped.
        if (m_iListIndex < list.iCount && list.vItems[size_t(m_iListIndex)] == this) {
            SpeedTreeInstance* last = list.vItems[size_t(list.iCount - 1)];
            list.vItems[size_t(m_iListIndex)] = last;
            last->m_iListIndex = m_iListIndex;
            // Drops the right element only while the vector's size equals iCount, which AddToList
            // ensures by its resize.
            list.vItems.pop_back();
            --list.iCount;
        }
    }
    m_iListIndex = -1;
    m_pxModel = nullptr;
}

// Changes the key only: no model is looked up and no list entry is moved.
void SpeedTreeInstance::SetName(const std::u16string& strName)
{
    m_strName.clear();
    for (size_t i = 0; i < strName.size() && i < 260; ++i) m_strName += Platform::WideToUpper(strName[i]);
}

void SpeedTreeInstance::SetModel(SpeedTreeObject* pxModel, int iList)
{
    // Comes first because it finds the old slot through the old model and list number, both
    // replaced below.
    DetachModel();
    m_pxModel = pxModel;
    m_iListNumber = iList;
    if (m_pxModel) AddToList(iList);
    UpdateBounds();
}

void SpeedTreeInstance::AddToList(int n)
{
    // A negative n ends here, which is how SetModel attaches a model without list membership.
    // Lists other than 0, 1 and 6 receive the pointer but leave no index behind, so DetachModel
    // cannot remove it from them.
    if (!m_pxModel || n < 0 || n >= SpeedTreeObject::kNumLists) return;
    auto& list = m_pxModel->m_axLists[n];
    if (n == 0 || n == 1 || n == 6) {
        // The permanent lists keep exactly their valid entries, so removal can swap with the last.
        list.vItems.resize(size_t(list.iCount));
        // Read before Add, while the count still names the slot the new entry will take.
        m_iListIndex = list.iCount;
        m_iListNumber = n;
    }
    list.Add(this);
}

void SpeedTreeInstance::UpdateWorldMatrix()
{
    m_afWorldPosition[0] = m_vPosition.x;
    // The offset goes into the world position only; m_vPosition stays untouched, so Fill can store
    // the two separately.
    m_afWorldPosition[1] = m_vPosition.y + m_fHeightOffset;
    m_afWorldPosition[2] = m_vPosition.z;
    // Holds rotation without scale, which lets HitsRay invert it by transposing. Roll about z is
    // applied first, then pitch about x, then yaw about y.
    D3DXMatrixRotationYawPitchRoll(&m_xRotation, m_vRotation.y, m_vRotation.x, m_vRotation.z);
}

void SpeedTreeInstance::UpdateBounds()
{
    UpdateWorldMatrix();
    float modelMin[3], modelMax[3];
    if (m_pxModel) {
        std::copy(m_pxModel->m_afMin, m_pxModel->m_afMin + 3, modelMin);
        std::copy(m_pxModel->m_afMax, m_pxModel->m_afMax + 3, modelMax);
    } else if (const VZ_Model* placeholder = PlacedServices().m_pxPlaceholderModel) {
        // Only the editor installs the placeholder: a tree without its model is then sized as it.
        if (placeholder->m_xBounds.IsEmptyX()) return;
        const VZ_AABB& b = placeholder->m_xBounds;
        const float lo[3] = {b.m_vMin.x, b.m_vMin.y, b.m_vMin.z}, hi[3] = {b.m_vMax.x, b.m_vMax.y, b.m_vMax.z};
        std::copy(lo, lo + 3, modelMin);
        std::copy(hi, hi + 3, modelMax);
    } else {
        // With neither box available the previous bounds stay, though the world matrix has been
        // refreshed.
        return;
    }
    const float scale[3] = {m_vScale.x, m_vScale.y, m_vScale.z};
    float lo[3], hi[3];
    for (int i = 0; i < 3; ++i) {
        lo[i] = modelMin[i] * scale[i];
        hi[i] = modelMax[i] * scale[i];
        // A negative scale mirrors the box: -1 to 3 scaled by -2 gives 2 and -6, swapped to -6 and
        // 2.
        if (lo[i] > hi[i]) std::swap(lo[i], hi[i]);
    }
    // The rotated box's eight corners, bounded again and moved to the world position.
    VZ_AABB box;
    // Each bit of c picks the low or high side of one axis; c = 5 takes high x, low y, high z.
    for (int c = 0; c < 8; ++c) {
        D3DXVECTOR3 p;
        p.x = (c & 1) ? hi[0] : lo[0];
        p.y = (c & 2) ? hi[1] : lo[1];
        p.z = (c & 4) ? hi[2] : lo[2];
        D3DXVECTOR3 r;
        D3DXVec3TransformCoord(&r, &p, &m_xRotation);
        box.AddPoint(VZ_Vector3(r.x + m_afWorldPosition[0], r.y + m_afWorldPosition[1], r.z + m_afWorldPosition[2]));
    }
    m_xBounds = box;
}

void SpeedTreeInstance::SetLod(float x)
{
    if (!m_pxModel || !m_pxEngine) return;
    const int k = std::max(
        {m_pxModel->GetNumBranchLodLevels(), m_pxModel->GetNumFrondLodLevels(), m_pxModel->GetNumLeafLodLevels()});
    // A model without levels keeps the value as it is (no division by zero).
    if (k > 0) {
        // The engine's cap shrinks the value when the model has more levels than allowed: a cap of
        // 2 with 4 levels turns 0.8 into 0.4. A cap at or above the level count changes nothing.
        const float s = float(m_pxEngine->GetLodLevelCap()) / float(k);
        if (s < 1.0f) x *= s;
    }
    m_fLod = x;
    // Without the billboard pass a value of zero or less still goes through the model's levels
    // below. In the billboard case m_afAlpha keeps its earlier values.
    if (x <= 0.0f && (m_pxEngine->m_uiPassMask & SpeedTreeEngineBase::kPassBillboards)) {
        m_fBillboardFade = 1.0f;
        m_iBillboard = 1;
        std::fill(m_abLevels, m_abLevels + 4, uint8_t(255));
        return;
    }
    CSpeedTreeRT::SLodValues v{};
    m_pxModel->GetLodValues(x, v);
    // 255 is reserved for "no level", so real levels stop at 254: -1 becomes 255, 3 stays 3, 300
    // becomes 254.
    auto level = [](int l) { return l < 0 ? uint8_t(255) : uint8_t(std::min(l, 254)); };
    m_abLevels[0] = level(v.iBranchLevel);
    m_abLevels[1] = level(v.iFrondLevel);
    const int leafLevels = m_pxModel->m_iNumLeafLevels;
    // Slots 2 and 3 hold the two leaf levels, limited to the model's last one: with 4 levels, 6
    // becomes 3.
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
    // Without a model the upper-cased key is written instead, so a tree whose model failed to load
    // keeps its name when saved.
    xRecord.SetName(m_pxModel ? m_pxModel->m_strName.c_str() : m_strName.c_str());
    const float scale[3] = {m_vScale.x, m_vScale.y, m_vScale.z};
    const float position[3] = {m_vPosition.x, m_vPosition.y, m_vPosition.z};
    const float rotation[3] = {m_vRotation.x, m_vRotation.y, m_vRotation.z};
    std::copy(scale, scale + 3, d.afScale);
    std::copy(position, position + 3, d.afPosition);
    std::copy(rotation, rotation + 3, d.afRotation);
    d.fHeightOffset = m_fHeightOffset;
    d.iReserved = 1;
    m_xID.ToBytes(d.abUniqueID);
    d.iModelSeed = m_pxModel ? m_pxModel->GetSeed() : 0;
}

INT SpeedTreeInstance::Save(VZ_FileStream* pxStream)
{
    if (!pxStream) return 0;
    JXMPlacedSPT record;
    Fill(record);
    return record.Write(pxStream) ? 1 : 0;
}

namespace {

// The part of a stored name after its last separator.
std::u16string FilePart(const std::u16string& name)
{
    // Either slash counts, and a name without one is returned whole.
    const size_t cut = name.find_last_of(u"\\/");
    return cut == std::u16string::npos ? name : name.substr(cut + 1);
}

}  // namespace

const WCHAR* SpeedTreeInstance::GetDescription()
{
    // The returned pointer refers to this member, so it holds only until the next call on this
    // instance or its destruction.
    m_strDescription = m_pxModel ? FilePart(m_pxModel->m_strName) : std::u16string();
    return m_strDescription.c_str();
}

const WCHAR* SpeedTreeGrassInstance::GetDescription()
{
    m_strDescription.clear();
    if (!m_pxModel) return m_strDescription.c_str();
    const WCHAR* text = GetUIString(kTextGrassObject);
    // The literal stands in when the language table returns null.
    m_strDescription = FilePart(m_pxModel->m_strName) + u" (" + (text ? text : u"Grass Obj") + u")";
    return m_strDescription.c_str();
}

void SpeedTreeInstance::CollectResources(VZ_ResourceList* pxList)
{
    if (!pxList || !m_pxModel || !m_pxEngine) return;
    const std::u16string path = m_pxEngine->m_strObjectsFolder + u"\\" + m_pxModel->m_strName;
    pxList->AddTreeFile(path.c_str(), 0, m_pxModel->GetSeed());
}

}  // namespace VZR
