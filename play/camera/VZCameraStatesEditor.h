// The course editor's camera states: the surface and height tool cameras (mouse look with the
// middle button or M, flight on the arrows, Q and A accelerating to 150 a second, 450 with
// Shift), the sky orbit about the origin, the walk on the terrain behind the editor's camera
// marker, and a free-flying camera. The editor makes them current.
//
// Keys are DirectInput codes read from the program's keyboard; the mouse movement is the UI
// cursor's captured movement. dt is the unscaled frame time except in the walk. Units: metres,
// radians, seconds. Main thread only.
#pragma once

#include "play/camera/VZCameraStateBase.h"

namespace VZR {

class VZ_Entity;

// The editor's walker as the walk reads it: a marker entity with its view angles. The editor
// sets it before making the walk current.
class IVZ_CameraWalker {
public:
    virtual ~IVZ_CameraWalker() = default;
    virtual VZ_Entity* GetEntity() = 0;
    virtual float GetHeightOffset() const = 0;
    // Rotation as (pitch, yaw, roll) in x, y, z.
    virtual VZ_Vector3 GetRotation() const = 0;
    virtual void SetRotation(const VZ_Vector3& vRotation) = 0;
    // Puts the walker back on the ground after a move.
    virtual void DropToGround() = 0;
};

class VZCameraStateCreateSurfaceHeight : public VZCameraStateBase {
public:
    static constexpr float kMaxSpeed = 150.0f;
    static constexpr float kAcceleration = 300.0f;

    void Init();
    // Mouse look and flight shared by the surface and height cameras.
    void UpdateMovement(float fDt);
    float GetTravelSpeed() const { return m_fTravelSpeed; }

protected:
    DWORD m_bMouseLook = 0;
    float m_fTravelSpeed = 0.0f;
};

class VZCameraStateCreateSurface : public VZCameraStateCreateSurfaceHeight {
public:
    static VZCameraStateCreateSurface& Instance();
    // The entity the camera frames on entry (the application's play layer); may be null.
    void SetFrameEntity(VZ_Entity* pxEntity) { m_pxFrameEntity = pxEntity; }
    void VEnter() override;
    void VUpdate(float fDt) override;

private:
    VZ_Entity* m_pxFrameEntity = nullptr;
};

class VZCameraStateCreateHeight : public VZCameraStateCreateSurfaceHeight {
public:
    static VZCameraStateCreateHeight& Instance();
    void SetFrameEntity(VZ_Entity* pxEntity) { m_pxFrameEntity = pxEntity; }
    void VEnter() override;
    void VUpdate(float fDt) override;

private:
    VZ_Entity* m_pxFrameEntity = nullptr;
};

class VZCameraStateCreateSky : public VZCameraStateBase {
public:
    static constexpr float kMinDistance = 50.0f;
    static constexpr float kMaxDistance = 500.0f;

    static VZCameraStateCreateSky& Instance();
    void VEnter() override;
    void VUpdate(float fDt) override;

    float m_fOrbitDistance = 0.0f;
    float m_fOrbitPolar = 0.0f;
    float m_fOrbitAzimuth = 0.0f;
};

class VZCameraStateCreateHeightFirstPerson : public VZCameraStateBase {
public:
    static constexpr float kEyeHeight = 1.8f;
    static constexpr float kMaxPitch = 1.553343f;  // 89 degrees

    static VZCameraStateCreateHeightFirstPerson& Instance();
    void SetWalker(IVZ_CameraWalker* pxWalker) { m_pxWalker = pxWalker; }
    void VEnter() override;
    void VUpdate(float fDt) override;

private:
    IVZ_CameraWalker* m_pxWalker = nullptr;  // borrowed
};

class VZCameraStateFreeRoaming : public VZCameraStateBase {
public:
    static VZCameraStateFreeRoaming& Instance();
    void VEnter() override;
    void VUpdate(float fDt) override;
};

}  // namespace VZR
