// VZ_GolfCam: the one camera of play, a VZ_Camera with an embedded look-at entity that the play
// states move to the point they look at, a stack of saved views for the code that borrows the
// camera (preview pages, the editor's fly-by preview, course loading, the mini map, the world
// passes), and the play input the round fills each frame (VZ_CameraPlayInput.h).
//
// Owner: the application (start-up at (0, 600, 0), deleted at shut-down). Units: metres,
// radians. Main thread only.
#pragma once

#include <list>

#include "play/camera/VZ_Camera.h"
#include "play/camera/VZ_CameraPlayInput.h"

namespace VZR {

// The golf camera's look-at point: a plain entity.
class VZ_GolfCamTarget : public VZ_Entity {
public:
    VZ_GolfCamTarget() = default;
};

class VZ_GolfCam : public VZ_Camera {
public:
    VZ_GolfCam(VZ_EntityRegistry* pxRegistry, const VZ_Vector3& vPosition);
    // Clears the current-camera pointer when it is this camera.
    ~VZ_GolfCam() override;

    // Copies the current view to the front of the saved views.
    void PushView();
    // Restores and removes the front saved view; an empty stack changes nothing.
    void PopView();
    size_t GetSavedViewCount() const { return m_xSavedViews.size(); }

    // Moves the camera back along its view until the entity's bounding sphere fills the field
    // of view; a null entity does nothing.
    void FrameObject(VZ_Entity* pxEntity) override;

    VZ_GolfCamTarget& GetTarget() { return m_xTarget; }
    // Look at P: the look-at flag set, the embedded target moved to P and looked at.
    void LookAt(const VZ_Vector3& vPoint);
    // Look at an entity (the ball, a state's own target) where it stands.
    void LookAtEntity(VZ_Entity* pxEntity);

    VZ_CameraPlayInput& GetPlayInput() { return m_xPlayInput; }
    const VZ_CameraPlayInput& GetPlayInput() const { return m_xPlayInput; }

    // The current camera as the golf camera; null when there is none or it is another kind.
    static VZ_GolfCam* GetCurrentGolfCam();

    // The lowest a play view may stand at (x, z): above a water body's surface by a clearance,
    // so that no view of a round looks from under the water; none outside water.
    static constexpr float kWaterClearance = 0.3f;

protected:
    void VAfterStateUpdate() override;

private:
    VZ_GolfCamTarget m_xTarget;
    std::list<ViewFields> m_xSavedViews;  // most recent first
    VZ_CameraPlayInput m_xPlayInput;
};

}  // namespace VZR
