// The drive frames' tree stand: the scenery tree engine behind a narrow face (see the header).
#include "golfphysics/VZ_DriveTreeStand.h"

#include <cstring>
#include <string>
#include <vector>

#include "course/VZ_CourseRecords.h"
#include "platform/VZPlatformText.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_SceneView.h"
#include "render/VZ_ShadowMapManager.h"
#include "scenery/trees/JXMPlacedSPT.h"
#include "scenery/trees/SpeedTreeInstance.h"
#include "scenery/trees/SpeedTreeObject.h"
#include "scenery/trees/SpeedTreeVertexStreamV1.h"
#include "scenery/trees/Zorvik2SpeedTreeEngine.h"

namespace VZR {

// Lets the shadow maps draw the stand: list 2 holds every planted tree.
struct StandShadowHook : VZ_ShadowTreeHook {
    // Borrowed from the stand. ShadowCasters sets it before it hands the hook out, so a draw
    // through the hook has an engine to call.
    Zorvik2SpeedTreeEngine* pxEngine = nullptr;
    // Does nothing, so list 2 keeps what ShadowCasters put there until ShadowCasters is called
    // again.
    void ClearShadowInstances() override {}
    void DrawShadowInstances(VZ_ShadowMapEffect& xEffect, const D3DXMATRIX& xLightMatrix, const VZ_Vector3& vCamera,
                             const VZ_Vector3& vLight, float fEpsilon) override
    {
        pxEngine->DrawShadowInstances(xEffect, xLightMatrix, vCamera, vLight, fEpsilon);
    }
};

struct DriveTreeStand::Impl {
    // Declared before xInstances: members are destroyed in reverse order, so instances built with
    // this engine's address go before the engine does.
    Zorvik2SpeedTreeEngine xEngine;
    StandShadowHook xShadowHook;
    SpeedTreeVertexStreamV1 xStream;
    std::vector<std::unique_ptr<SpeedTreeInstance>> xInstances;
    // Set only when the engine's own Initialise reported 1; Release calls Shutdown only while it
    // is set.
    bool bStarted = false;
};

DriveTreeStand::DriveTreeStand() : m_pxImpl(std::make_unique<Impl>()) {}

// Defined here, where Impl is complete, because unique_ptr must see the whole type to delete it.
DriveTreeStand::~DriveTreeStand()
{
    Release();
}

bool DriveTreeStand::Initialise(const char* pszObjectsFolder)
{
    m_pxImpl->xEngine.m_strObjectsFolder = Platform::ToUtf16(pszObjectsFolder);
    SpeedTreeEngineParams xParams;
    xParams.pxVertexStream = &m_pxImpl->xStream;
    m_pxImpl->bStarted = m_pxImpl->xEngine.Initialise(xParams) == 1;
    return m_pxImpl->bStarted;
}

void DriveTreeStand::Plant(Kind eKind, float x, float y, float z, float fYaw, float fScale)
{
    // Indexed by Kind, so the order must match the enum: kOak (0) picks OAK and kBush (3) picks
    // BUSH. A new kind needs its name at the same index.
    static const char16_t* const apszNames[] = {u"Trees\\OAK.VZM", u"Trees\\PINE.VZM", u"Trees\\BIRCH.VZM",
                                                u"Trees\\BUSH.VZM"};
    PlantNamed(apszNames[eKind], x, y, z, fYaw, fScale);
}

void DriveTreeStand::PlantNamed(const char16_t* pszName, float x, float y, float z, float fYaw, float fScale)
{
    JXMPlacedSPT xRecord;
    xRecord.SetName(pszName);
    xRecord.m_xData.afPosition[0] = x;
    xRecord.m_xData.afPosition[1] = y;
    xRecord.m_xData.afPosition[2] = z;
    // Only the yaw, at index 1, is set; the other two angles and the height offset keep the
    // record's defaults.
    xRecord.m_xData.afRotation[1] = fYaw;
    xRecord.m_xData.afScale[0] = xRecord.m_xData.afScale[1] = xRecord.m_xData.afScale[2] = fScale;
    // The vector owns the instance and serves Count and Draw's empty test. The drawing itself
    // walks the engine's model lists, not this vector.
    m_pxImpl->xInstances.push_back(std::make_unique<SpeedTreeInstance>(&m_pxImpl->xEngine, xRecord, 0));
}

void DriveTreeStand::PlantCourse(const std::vector<PlacedTreePayload>& xTrees)
{
    for (const PlacedTreePayload& xTree : xTrees) {
        JXMPlacedSPT xRecord;
        xRecord.SetName(xTree.acModel);
        // The sizes are those of the payload's arrays, so the record's arrays must be at least as
        // large. All of the rotation is taken here, not just the yaw.
        std::memcpy(xRecord.m_xData.afPosition, xTree.afPosition, sizeof(xTree.afPosition));
        std::memcpy(xRecord.m_xData.afRotation, xTree.afRotation, sizeof(xTree.afRotation));
        std::memcpy(xRecord.m_xData.afScale, xTree.afScale, sizeof(xTree.afScale));
        xRecord.m_xData.fHeightOffset = xTree.fHeightOffset;
        m_pxImpl->xInstances.push_back(std::make_unique<SpeedTreeInstance>(&m_pxImpl->xEngine, xRecord, 0));
    }
}

size_t DriveTreeStand::Count() const
{
    return m_pxImpl->xInstances.size();
}

void DriveTreeStand::Draw(const VZ_SceneCamera& xCamera)
{
    if (m_pxImpl->xInstances.empty()) return;
    Zorvik2SpeedTreeEngine& xEngine = m_pxImpl->xEngine;
    const float afPos[3] = {xCamera.vPosition.x, xCamera.vPosition.y, xCamera.vPosition.z};
    const float afDir[3] = {xCamera.vForward.x, xCamera.vForward.y, xCamera.vForward.z};
    CSpeedTreeRT::SetCamera(afPos, afDir);
    // The engine is given the address of the caller's matrix, so the camera must stay alive until
    // the render call below returns. Each Draw sets it anew.
    xEngine.m_pxViewProjection = &xCamera.xViewProjection;
    // A fixed step instead of measured time, so the advance per drawn frame does not vary with the
    // speed of the machine.
    xEngine.Update(0.016f, afPos);
    // Every planted tree is drawn: list 3 is refilled here rather than by a visibility query.
    for (const auto& xModel : xEngine.GetModels()) {
        // Emptied before refilling from list 0; otherwise a second Draw would add the same trees
        // again.
        xModel.second->m_axLists[3].Clear();
        for (int i = 0; i < xModel.second->m_axLists[0].iCount; ++i)
            xModel.second->m_axLists[0].vItems[static_cast<size_t>(i)]->AddToList(3);
    }
    // Runs after the refill because it works on list 3, the list rendered below.
    xEngine.ComputeLods(afPos, 3, xCamera.fFieldOfView);
    xEngine.GetEffect().SelectTechniqueSet(1);
    VZ_Rendering::SetCullMode(D3DCULL_NONE);
    xEngine.RenderInstanceListPlain(3);
}

VZ_ShadowTreeHook* DriveTreeStand::ShadowCasters()
{
    Zorvik2SpeedTreeEngine& xEngine = m_pxImpl->xEngine;
    for (const auto& xModel : xEngine.GetModels()) {
        // List 2 is separate from Draw's list 3, so filling one leaves the other alone. Trees
        // planted after this call are not added here until the next one.
        xModel.second->m_axLists[2].Clear();
        for (int i = 0; i < xModel.second->m_axLists[0].iCount; ++i)
            xModel.second->m_axLists[0].vItems[static_cast<size_t>(i)]->AddToList(2);
    }
    m_pxImpl->xShadowHook.pxEngine = &xEngine;
    // Still owned by the stand: the pointer is valid only as long as the stand lives.
    return &m_pxImpl->xShadowHook;
}

void DriveTreeStand::Release()
{
    if (!m_pxImpl) return;
    // The instances were built with the engine's address, so they go before it is shut down.
    m_pxImpl->xInstances.clear();
    if (m_pxImpl->bStarted) m_pxImpl->xEngine.Shutdown();
    // Makes a second Release skip Shutdown, as when the destructor follows an explicit call.
    m_pxImpl->bStarted = false;
}

}  // namespace VZR
