/*
 * Keeps one model per name in a map, and holds the light, wind and clock that go with the trees.
 * Both finders look in the map first, then have the subclass create an object and load it, and
 * file it only once the load succeeds. The map owns the models, so the raw pointers handed out
 * last until a purge or a delete. Each Update passes the current time and wind to the tree kit and
 * moves the clock on afterwards. Of a model's instance lists, 0, 1 and 6 decide whether a purge
 * may free it.
 */
#include "scenery/trees/SpeedTreeEngineBase.h"

#include <algorithm>
#include <cmath>

#include "foundation/VZ_Checksum.h"
#include "foundation/VZ_FileUtils.h"
#include "platform/VZPlatformFiles.h"
#include "platform/VZPlatformText.h"
#include "platform/treekit/CSpeedTreeRT.h"
#include "scenery/trees/SpeedTreeInstance.h"
#include "scenery/trees/SpeedTreeModelHold.h"
#include "scenery/trees/SpeedTreeObject.h"
#include "scenery/trees/VZ_ResSpeedTreeHeader.h"
#include "scenery/trees/VZ_SpeedTreeBaseBuffer.h"

namespace VZR {

// Defined here, where SpeedTreeObject is complete: the header only declares it, and the map's
// unique_ptrs need the full type to delete it.
SpeedTreeEngineBase::~SpeedTreeEngineBase() = default;

// Paths that agree in their first 260 units get the same key, and so the same model. Each unit
// goes in low byte first whatever the machine's byte order: "ab" is summed as 41 00 42 00 (hex).
uint32_t SpeedTreeEngineBase::KeyOf(const std::u16string& strPath)
{
    std::u16string upper = strPath.substr(0, 260);
    for (auto& c : upper) c = Platform::WideToUpper(c);
    std::vector<uint8_t> bytes;
    bytes.reserve(upper.size() * 2);
    for (char16_t c : upper) {
        bytes.push_back(uint8_t(c & 0xff));
        bytes.push_back(uint8_t(c >> 8));
    }
    return ComputeCRC32(bytes.data(), bytes.size());
}

int SpeedTreeEngineBase::Initialise(const SpeedTreeEngineParams& xParams)
{
    // Fails before the pass mask, the stream, the LOD distances and the clock are touched, so
    // these keep their old values.
    if (xParams.pszWindSettings && !m_xWind.LoadSettings(xParams.pszWindSettings)) return 0;
    CSpeedTreeRT::SetKeepSharedGeometry(true);
    CSpeedTreeRT::SetDropToBillboard(xParams.ucBillboards != 0);
    if (xParams.ucBillboards) m_uiPassMask |= kPassBillboards;
    else m_uiPassMask &= ~uint32_t(kPassBillboards);
    CSpeedTreeRT::SetNumWindMatrices(m_xWind.GetNumWindMatrices());
    m_pxVertexStream = xParams.pxVertexStream;
    m_fLodNear = xParams.fLodNear;
    m_fLodFar = xParams.fLodFar;
    const float light[3] = {0, 0, 1}, colour[3] = {1, 1, 1}, wind[3] = {0, 0, 1};
    SetLight(light, colour);
    SetWind(wind, 1.0f);
    m_iFrameCounter = 0;
    m_xWind.SetGusts(0.5f, 0.3f, 4.0f);
    m_fTime = 0.0f;
    return 1;
}

void SpeedTreeEngineBase::Update(float fSeconds, const float* /*pCameraPosition*/)
{
    CSpeedTreeRT::SetTime(m_fTime);
    const float s = std::clamp(m_fWindStrength, 0.0f, 1.0f);
    m_xWind.SetMaxBendAngle(25.0f);
    m_xWind.SetExponents(2.5f, 3.0f);
    m_xWind.SetResponseAndLimit(0.4f, 0.01f);
    // Low angle, high angle, low speed, high speed.
    m_xWind.SetBranchOscillationX(0.5f, 7.0f, 0.5f, 1.0f);
    m_xWind.SetBranchOscillationY(0.5f, 15.0f, 0.3f, 0.8f);
    m_xWind.SetLeafRocking(1.0f, 5.0f, 1.5f, 10.0f);
    m_xWind.SetLeafRustling(1.0f, 10.0f, 7.0f, 15.0f);
    // Only the gusts use the strength clamped to 0..1; the call below gets it as it was set. At 0
    // the three values are 0.2, 0.1 and 5.0, at 1 they are 0.75, 0.75 and 2.5.
    m_xWind.SetGusts(0.2f + 0.55f * s, 0.1f + 0.65f * s, 5.0f - 2.5f * s);
    m_xWind.SetStrengthAndDirection(m_fWindStrength, m_afWindDir[0], m_afWindDir[1], m_afWindDir[2]);
    m_xWind.Advance(m_fTime, true, false, 0.0f, 0.0f, 1.0f);
    ++m_iFrameCounter;
    // Added last, so the step counts from the next frame: the first Update after Initialise runs
    // at time 0 whatever fSeconds is.
    m_fTime += fSeconds;
}

void SpeedTreeEngineBase::Shutdown()
{
    DeleteAllModels();
}

// Stores the opposite of the given direction at unit length: (0, 3, 4) becomes (0, -0.6, -0.8). A
// zero direction is divided by 1 instead of 0 and stays zero.
void SpeedTreeEngineBase::SetLight(const float* pDirection, const float* pColour)
{
    float len =
        std::sqrt(pDirection[0] * pDirection[0] + pDirection[1] * pDirection[1] + pDirection[2] * pDirection[2]);
    if (!(len > 0.0f)) len = 1.0f;
    for (int i = 0; i < 3; ++i) {
        m_afLightDir[i] = -pDirection[i] / len;
        m_afLightColour[i] = pColour[i];
    }
}

void SpeedTreeEngineBase::SetWind(const float* pDirection, float fStrength)
{
    const float len =
        std::sqrt(pDirection[0] * pDirection[0] + pDirection[1] * pDirection[1] + pDirection[2] * pDirection[2]);
    // Without a usable length the wind falls back to +z, so the stored direction is never a zero
    // vector.
    for (int i = 0; i < 3; ++i) m_afWindDir[i] = len > 0.0f ? pDirection[i] / len : (i == 2 ? 1.0f : 0.0f);
    m_fWindStrength = fStrength;
}

bool SpeedTreeEngineBase::LoadFile(SpeedTreeObject* pxModel, const std::u16string& strPath)
{
    return pxModel->LoadFromFile(Platform::ToNativePath(strPath.c_str()));
}

bool SpeedTreeEngineBase::LoadPackedMemory(SpeedTreeObject* pxModel, const uint8_t* pData, size_t uiSize,
                                           const std::function<void()>&)
{
    return pxModel->LoadFromMemory(pData, unsigned(uiSize));
}

SpeedTreeObject* SpeedTreeEngineBase::FindModel(const std::u16string& strPath)
{
    const uint32_t key = KeyOf(strPath);
    auto it = m_xModels.find(key);
    if (it != m_xModels.end()) return it->second.get();
    // Reached only for a name not in the map, so a cached model is returned even if its file has
    // gone. Failures aren't recorded here: the next call for the same path tries the disk again.
    if (!FileExists(strPath.c_str())) return nullptr;
    std::unique_ptr<SpeedTreeObject> model(CreateTreeObject());
    if (!model || !LoadFile(model.get(), strPath)) return nullptr;
    SpeedTreeObject* p = model.get();
    m_xModels[key] = std::move(model);
    return p;
}

SpeedTreeObject* SpeedTreeEngineBase::FindOrLoadModel(const std::u16string& strName)
{
    SpeedTreeObject* model = FindModel(strName);
    // Set on a cached model too, so the name takes the letter case of the latest request.
    if (model) model->m_strName = strName.substr(0, 259);
    return model;
}

SpeedTreeObject* SpeedTreeEngineBase::LoadModelFromResource(const VZ_ResSpeedTreeHeader& xRecord,
                                                            const std::function<void()>& fnBetween)
{
    std::u16string name(xRecord.m_xData.acName);
    const uint32_t key = KeyOf(name);
    auto it = m_xModels.find(key);
    // A record whose name is already in the map gets that model back; its data isn't read and
    // fnBetween isn't called.
    if (it != m_xModels.end()) return it->second.get();
    std::unique_ptr<SpeedTreeObject> model(CreateTreeObject());
    if (!model || xRecord.m_vData.empty() ||
        !LoadPackedMemory(model.get(), xRecord.m_vData.data(), xRecord.m_vData.size(), fnBetween))
        return nullptr;
    model->m_strName = name;
    SpeedTreeObject* p = model.get();
    m_xModels[key] = std::move(model);
    return p;
}

void SpeedTreeEngineBase::PurgeUnusedModels()
{
    for (auto it = m_xModels.begin(); it != m_xModels.end();) {
        const auto& l = it->second->m_axLists;
        // A model shown by a chooser or a panel has no instance, yet is in use.
        if (l[0].iCount == 0 && l[1].iCount == 0 && l[6].iCount == 0 && !SpeedTreeModelHold::IsHeld(it->second.get()))
            it = m_xModels.erase(it);
        else ++it;
    }
}

void SpeedTreeEngineBase::DeleteAllModels()
{
    m_xModels.clear();
}

// Lists 0 and 1 hold the placed trees and grass trees and are refused, as is a number out of
// range.
void SpeedTreeEngineBase::ClearInstanceList(int n)
{
    if (n <= 1 || n >= SpeedTreeObject::kNumLists) return;
    for (auto& m : m_xModels) m.second->m_axLists[n].Clear();
}

void SpeedTreeEngineBase::ResetFrameLists()
{
    for (auto& m : m_xModels) {
        auto& l = m.second->m_axLists;
        // Only makes room, so that filling lists 2 to 4 up to the size of list 0, and list 5 up to
        // that of list 1, needs no reallocation. The contents stay.
        for (int n = 2; n <= 4; ++n) l[n].vItems.reserve(size_t(l[0].iCount));
        l[5].vItems.reserve(size_t(l[1].iCount));
    }
}

void SpeedTreeEngineBase::ClearAllLists()
{
    for (auto& m : m_xModels) {
        for (int n = 2; n < SpeedTreeObject::kNumLists; ++n) {
            // Items and count must change together: the loops over a list run to iCount and index
            // vItems with it.
            m.second->m_axLists[n].vItems.clear();
            m.second->m_axLists[n].iCount = 0;
        }
        m.second->m_vBillboardVertices.clear();
        m.second->m_vBillboardIndices.clear();
    }
}

}  // namespace VZR
