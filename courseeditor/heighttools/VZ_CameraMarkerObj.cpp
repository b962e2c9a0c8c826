/*
 * Keeps two poses apart: the marker's own position and rotation, which the walk reads and changes,
 * and the camera pose stored by CaptureCamera. ApplyToCamera writes back whatever was last stored,
 * so a capture must come before it. While the walk is the camera's top state, Render draws
 * nothing.
 */
#include "courseeditor/heighttools/VZ_CameraMarkerObj.h"

#include <cmath>

#include "play/camera/VZ_Camera.h"
#include "terrain/VZ_QTNode.h"

namespace VZR {
VZ_CameraMarkerObj::VZ_CameraMarkerObj(VZ_EntityRegistry* pxRegistry, VZ_Model* pxModel, VZ_QTNode* pxTerrain)
    : VZ_Obj3D(pxRegistry, VZ_Vector3(0, 0, 0), pxModel, u"Camera"), m_pxTerrain(pxTerrain)
{
    SetScaleXYZ(10.0f, 10.0f, 10.0f);
    m_fHeightOffset = 0.0f;
    SetKind(PLACED_CAMERA_MARKER);
    UpdateBounds();
}

void VZ_CameraMarkerObj::Render(DWORD dwFlags)
{
    const VZ_Camera* pxCamera = VZ_Camera::GetCurrent();
    if (pxCamera && const_cast<VZ_Camera*>(pxCamera)->GetStateMachine().GetTopState() ==
                        &VZCameraStateCreateHeightFirstPerson::Instance())
        return;
    if (GetModel()) VZ_Obj3D::Render(dwFlags);
}

// A point at the marker's own position gives no direction, so the old rotation stays. An offset of
// (0, -10, 10) gives fFlat 10, a pitch of atan2(10, 10), 45 degrees down, and yaw 0.
void VZ_CameraMarkerObj::SetLookAt(const VZ_Vector3& vPoint)
{
    const VZ_Vector3 d = vPoint - m_vPosition;
    const float fFlat = std::sqrt(d.x * d.x + d.z * d.z);
    if (fFlat == 0.0f && d.y == 0.0f) return;
    // Yaw about y from +z, then pitch about x (positive looks down).
    m_vRotation = VZ_Vector3(std::atan2(-d.y, fFlat), std::atan2(d.x, d.z), 0.0f);
}

void VZ_CameraMarkerObj::CaptureCamera(const VZ_Camera& xCamera)
{
    m_vSavedPosition = xCamera.GetPosition();
    m_vSavedAngles = VZ_Vector3(xCamera.m_fPitch, xCamera.m_fYaw, xCamera.m_fRoll);
}

void VZ_CameraMarkerObj::ApplyToCamera(VZ_Camera& xCamera) const
{
    xCamera.SetPosition(m_vSavedPosition);
    xCamera.m_fPitch = m_vSavedAngles.x;
    xCamera.m_fYaw = m_vSavedAngles.y;
    xCamera.m_fRoll = m_vSavedAngles.z;
}

void VZ_CameraMarkerObj::DropToGround()
{
    if (m_pxTerrain) m_vPosition.y = m_pxTerrain->GetHeight(m_vPosition.x, m_vPosition.z);
}
}  // namespace VZR
