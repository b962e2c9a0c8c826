// VZ_Camera: the one viewpoint of the program. A world entity (hidden, never updated by a
// registry) holding the view and projection matrices, the frustum and the screen matrix, and
// owning the state machine whose camera states move it every frame: a view changes by making
// another state current (SetState), never by replacing the camera.
//
// Every frame the application calls Update: the debug free-fly (Ctrl+F1, toggled on the
// release of F1) or the current state moves the camera, the view is rebuilt, and the
// program-wide scene view (render/VZ_SceneView.h) that terrain, ball, objects, grass, water
// and rain read is written from it. The frustum tests share VZ_ViewCulling's one test.
//
// Owner: the application (built once at start-up as a VZ_GolfCam, deleted at shut-down); the
// current-camera pointer (SetCurrent/GetCurrent) borrows it. Camera states are borrowed.
// Units: metres, angles in radians, left-handed y up; matrices are D3DX row-vector (p x M).
// Thread: main thread only; the state machine takes its own lock.
#pragma once

#include <vector>

#include "foundation/BaseGameStateMachine.h"
#include "foundation/VZ_Entity.h"
#include "foundation/VZ_Plane.h"
#include "platform/VZDirectX.h"

namespace VZR {

class VZ_Camera : public VZ_Entity {
public:
    static constexpr float kNearPlane = 0.1f;
    static constexpr float kFarPlane = 3000.0f;
    static constexpr float kDefaultFov = 1.0471976f;  // pi / 3
    static constexpr float kMinFov = 0.017453292f;    // 1 degree
    static constexpr float kMaxFov = 1.5707964f;      // 90 degrees

    // Frustum plane order of the view-space and world planes.
    enum FrustumPlane : int { kNear = 0, kFar, kLeft, kRight, kTop, kBottom, kPlaneCount };

    // Entity of size 1 x 1 x 1 at the position (filed in the registry when one is given),
    // hidden and not updated by it; looking straight down; the screen matrix built once.
    VZ_Camera(VZ_EntityRegistry* pxRegistry, const VZ_Vector3& vPosition);
    // Exits the current camera state, then the machine and the entity go.
    ~VZ_Camera() override;

    // The application's current camera (borrowed; null before start-up and after shut-down).
    static VZ_Camera* GetCurrent();
    static void SetCurrent(VZ_Camera* pxCamera);

    // Once per frame: free-fly toggle and flight, else the state machine with the scaled frame
    // time; then UpdateView and the scene view.
    void Update() override;
    // The same with the frame times given (tests and replays); the game clock's otherwise.
    void UpdateWithTimes(float fScaledDt, float fRawDt);

    // Makes the state pending and updates at once, so it is entered and the view rebuilt now.
    void SetState(BaseGameState* pxState);
    BaseGameStateMachine& GetStateMachine() { return m_xStateMachine; }
    // When the top state is one of the editor's surface, sky or height cameras, runs its
    // VEnter again (after a course load); otherwise nothing.
    void RefreshEditorCameraState();

    // Field of view clamped to [1, 90] degrees (radians in and stored).
    void SetFov(float fRadians);
    float GetFov() const { return m_fFov; }
    // Projection with near 0.1 + near offset and far 3000 + far offset; refreshes the
    // view-projection and frustum and hands the projection to the device.
    void SetProjection(float fNearOffset, float fFarOffset);
    void UpdateView();
    // Device view and projection, the tree kit's camera, the screen matrix, the scene view.
    void Apply();

    void GetForward(VZ_Vector3* pvOut) const;
    void GetRight(VZ_Vector3* pvOut) const;
    void GetUp(VZ_Vector3* pvOut) const;
    VZ_Vector3 GetForward() const;
    VZ_Vector3 GetRight() const;
    VZ_Vector3 GetUp() const;

    // Projection (1,1) x back-buffer width / distance to the point.
    virtual float GetScreenScale(const VZ_Vector3& vPoint);
    // Moves the camera back until the entity fills the view; nothing here (the golf camera).
    virtual void FrameObject(VZ_Entity* pxEntity) {}

    // The screen matrix from the device's viewport; the failure code (matrix unchanged)
    // without a device or viewport.
    HRESULT UpdateScreenMatrix();
    // Screen position (pixels, z as transformed). False (output untouched) when w is 0 or not
    // finite: such a point has no screen position.
    bool WorldToScreen(const VZ_Vector3& vPoint, VZ_Vector3* pvOut) const;
    // Picking ray through the back-buffer pixel: origin at the camera, unit direction.
    void ScreenToWorldRay(float fScreenX, float fScreenY, VZ_Vector3* pvOrigin, VZ_Vector3* pvDirection) const;

    void UpdateFrustum(const D3DXMATRIX& xProjection, const D3DXMATRIX& xView);
    // False when the box is empty or lies wholly outside one plane (the given six, else the
    // world planes).
    bool IsBoxVisible(const VZ_Vector3& vMin, const VZ_Vector3& vMax, const VZ_Plane* pxPlanes = nullptr) const;
    bool IsBoxVisible(const VZ_AABB& xBox) const { return IsBoxVisible(xBox.m_vMin, xBox.m_vMax); }
    // 0 outside (at the first plane that has it wholly behind), 1 inside, 2 crossing.
    int ClassifySphere(const VZ_Vector3& vCentre, float fRadius) const;
    bool IsSphereVisible(const VZ_Vector3& vCentre, float fRadius) const
    {
        return ClassifySphere(vCentre, fRadius) != 0;
    }
    // VZ_BOX_OUTSIDE, VZ_BOX_INSIDE or VZ_BOX_CROSSING against the world planes.
    int ClassifyBox(const VZ_Vector3& vMin, const VZ_Vector3& vMax) const;
    void GetFrustumPlanes(std::vector<VZ_Plane>& xOut) const;
    const VZ_Plane* GetWorldPlanes() const { return m_axWorldPlanes; }
    const VZ_Plane* GetViewPlanes() const { return m_axViewPlanes; }
    const VZ_Vector3* GetWorldCorners() const { return m_avWorldCorners; }

    const D3DXMATRIX& GetProjection() const { return m_xProjection; }
    const D3DXMATRIX& GetView() const { return m_xView; }
    const D3DXMATRIX& GetViewProjection() const { return m_xViewProjection; }
    const D3DXMATRIX& GetScreenMatrix() const { return m_xScreenMatrix; }
    // The reflective water writes its mirror's matrices while it renders.
    void SetProjectionMatrix(const D3DXMATRIX& x) { m_xProjection = x; }
    void SetViewProjectionMatrix(const D3DXMATRIX& x) { m_xViewProjection = x; }
    // The editor's preview panes borrow the camera with a view of their own and give it back.
    void SetViewMatrix(const D3DXMATRIX& x) { m_xView = x; }
    float GetAspectRatio() const { return m_fAspectRatio; }

    // What the states write directly.
    float m_fPitch = -1.5707964f;  // radians about x, y, z for a view built from angles
    float m_fYaw = 0.0f;
    float m_fRoll = 0.0f;
    DWORD m_bLookAt = 0;                    // look-at view this frame (cleared by every Update)
    VZ_Entity* m_pxLookAtTarget = nullptr;  // looked-at entity (borrowed); null: orbit mode
    VZ_Vector3 m_vUp{0.0f, 1.0f, 0.0f};
    float m_fOrbitDistance = 0.0f;
    float m_fOrbitPolar = 0.0f;    // radians from +y
    float m_fOrbitAzimuth = 0.0f;  // radians
    DWORD m_bFreeFlyActive = 0;
    DWORD m_bFreeFlyAllowed = 1;

    // The orbit position for the orbit values (x = r sin p cos a, y = r cos p, z = r sin p sin a).
    static VZ_Vector3 OrbitPosition(float fDistance, float fPolar, float fAzimuth);

protected:
    // Saved views copy everything below but the machine (VZ_GolfCam).
    struct ViewFields {
        VZ_Vector3 vPosition;
        float fPitch, fYaw, fRoll;
        D3DXMATRIX xProjection, xView, xViewProjection;
        VZ_Plane axViewPlanes[kPlaneCount];
        VZ_Plane axWorldPlanes[kPlaneCount];
        VZ_Vector3 avWorldCorners[8];
        DWORD bLookAt;
        VZ_Entity* pxLookAtTarget;
        VZ_Vector3 vUp;
        float fFov;
        D3DXMATRIX xScreenMatrix;
        float fOrbitDistance, fOrbitPolar, fOrbitAzimuth;
        DWORD bFreeFlyActive, bFreeFlyAllowed;
        float fAspectRatio;
    };
    void SaveView(ViewFields& xOut) const;
    void RestoreView(const ViewFields& xIn);
    // After the state has placed the camera and before the view is built (the golf camera
    // keeps play views out of water).
    virtual void VAfterStateUpdate() {}

private:
    void ToggleFreeFly();
    void UpdateFreeFly(float fRawDt);
    void RefreshAspectRatio();
    void WriteSceneView() const;

    D3DXMATRIX m_xProjection;
    D3DXMATRIX m_xView;
    D3DXMATRIX m_xViewProjection;
    VZ_Plane m_axViewPlanes[kPlaneCount];
    VZ_Plane m_axWorldPlanes[kPlaneCount];  // normals point into the frustum
    VZ_Vector3 m_avWorldCorners[8];
    BaseGameStateMachine m_xStateMachine;
    float m_fFov = kDefaultFov;  // vertical
    D3DXMATRIX m_xScreenMatrix;
    float m_fAspectRatio = 1.0f;
    bool m_bCursorWasShown = false;  // before free-fly captured the mouse
};

// True when the state is the top of the camera's machine.
bool IsCameraTopState(VZ_Camera* pxCamera, const IGameState* pxState);

}  // namespace VZR
