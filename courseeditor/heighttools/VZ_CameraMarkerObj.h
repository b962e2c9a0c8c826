// VZ_CameraMarkerObj: a placed 3D object drawn with the camera model that stands for a camera on
// the course; in the Height mode the body of the first-person walk. It keeps the camera's
// position and angles from before the walk (CaptureCamera) to give them back afterwards
// (ApplyToCamera). Never part of the course's resources. Owned by whoever made it (the Height
// mode's tools). Main thread.
#pragma once

#include "features/VZ_Obj3D.h"
#include "play/camera/VZCameraStatesEditor.h"

namespace VZR {
class VZ_Camera;
class VZ_QTNode;

class VZ_CameraMarkerObj : public VZ_Obj3D, public IVZ_CameraWalker {
public:
    // At the origin with the model (may be null), scale 10, object kind 3; the terrain (may be
    // null) is the ground the walk stays on.
    VZ_CameraMarkerObj(VZ_EntityRegistry* pxRegistry, VZ_Model* pxModel, VZ_QTNode* pxTerrain);

    // Not drawn while the walk looks through it.
    void Render(DWORD dwFlags) override;
    // The position only; the bounds follow at the next update.
    void Move(const VZ_Vector3& vOffset) override { m_vPosition += vOffset; }
    void CollectResources(VZ_ResourceList*) override {}

    // Turned to look at the point from its position (yaw and pitch; no roll).
    void SetLookAt(const VZ_Vector3& vPoint);
    void CaptureCamera(const VZ_Camera& xCamera);
    void ApplyToCamera(VZ_Camera& xCamera) const;

    // IVZ_CameraWalker
    VZ_Entity* GetEntity() override { return this; }
    float GetHeightOffset() const override { return m_fHeightOffset; }
    using VZ_Obj3D::GetRotation;  // the placed entity's out-parameter form stays reachable
    VZ_Vector3 GetRotation() const override { return m_vRotation; }
    void SetRotation(const VZ_Vector3& vRotation) override { m_vRotation = vRotation; }
    void DropToGround() override;

private:
    VZ_QTNode* m_pxTerrain;
    VZ_Vector3 m_vSavedPosition{};
    VZ_Vector3 m_vSavedAngles{};  // pitch, yaw, roll
};
}  // namespace VZR
