#include "play/camera/VZ_GolfCam.h"

#include <cmath>

#include "course/VZ_Course2.h"
#include "features/VZ_WaterMarker.h"

namespace VZR {

VZ_GolfCam::VZ_GolfCam(VZ_EntityRegistry* pxRegistry, const VZ_Vector3& vPosition) : VZ_Camera(pxRegistry, vPosition) {}

VZ_GolfCam::~VZ_GolfCam()
{
    // The machine's states may look at the embedded target: leave the state first.
    GetStateMachine().ExitTopState();
    if (GetCurrent() == this) SetCurrent(nullptr);
}

VZ_GolfCam* VZ_GolfCam::GetCurrentGolfCam()
{
    return dynamic_cast<VZ_GolfCam*>(GetCurrent());
}

void VZ_GolfCam::PushView()
{
    ViewFields x;
    SaveView(x);
    m_xSavedViews.push_front(x);
}

void VZ_GolfCam::PopView()
{
    if (m_xSavedViews.empty()) return;
    RestoreView(m_xSavedViews.front());
    m_xSavedViews.pop_front();
}

void VZ_GolfCam::FrameObject(VZ_Entity* pxEntity)
{
    if (pxEntity == nullptr) return;
    UpdateView();
    const VZ_AABB xBox = pxEntity->GetBounds();
    if (xBox.IsEmptyX()) return;  // nothing to frame
    const float r = (xBox.m_vMax - xBox.m_vMin).Length() * 0.5f;
    const VZ_Vector3 c = (xBox.m_vMin + xBox.m_vMax) * 0.5f;
    const VZ_Vector3 f = GetForward();
    float h = GetFov() * 0.5f;
    if (h == kMaxFov) h -= kMinFov;  // a half-angle of 90 degrees has no tangent
    const float d = r / std::tan(h);
    SetPosition(c - f * d);
}

void VZ_GolfCam::VAfterStateUpdate()
{
    // Only a round's views: the editor's cameras may look at a pond's bed.
    if (m_xPlayInput.pxBall == nullptr || m_xPlayInput.bInEditor) return;
    const VZ_Vector3 p = GetPosition();
    VZ_WaterMarker* pxMarker = nullptr;
    if (!VZ_CameraPlayInput::IsInWater(p, &pxMarker)) return;
    // Over a water line the surface's level is that of the water body under it.
    if (pxMarker == nullptr && m_xPlayInput.pxCourse != nullptr) pxMarker = m_xPlayInput.pxCourse->FindWaterMarkerAt(p);
    if (pxMarker == nullptr) return;
    const float fFloor = pxMarker->m_fLevel + kWaterClearance;
    if (p.y < fFloor) SetPosition(VZ_Vector3(p.x, fFloor, p.z));
}

void VZ_GolfCam::LookAt(const VZ_Vector3& vPoint)
{
    m_xTarget.SetPosition(vPoint);
    LookAtEntity(&m_xTarget);
}

void VZ_GolfCam::LookAtEntity(VZ_Entity* pxEntity)
{
    m_bLookAt = 1;
    m_pxLookAtTarget = pxEntity;
}

}  // namespace VZR
