// Views that show the course rather than a shot: the tee slide show of network play (each
// hole's tee looking at its pin, 5 s a view), the course overhead (a 10 s glide to straight
// above the course's centre), and the establishing view of the ball at rest (a 3 s glide to a
// view of the ball and the pin, easing the field of view and the depth of field).
// Main thread only.
#pragma once

#include <memory>

#include "foundation/VZ_Entity.h"
#include "play/camera/VZCameraStateBase.h"

namespace VZR {

class VZ_Hybrid;
struct VZ_CameraPlayInput;

class VZCameraStateTeeSlideShow : public VZCameraStateBase {
public:
    static constexpr float kViewTime = 5.0f;
    static VZCameraStateTeeSlideShow& Instance();
    void VEnter() override;
    void VUpdate(float fDt) override;
    int GetHoleShown() const { return m_iHoleShown; }
    const VZ_Vector3& GetCameraPoint() const { return m_vCameraPoint; }
    const VZ_Vector3& GetLookPoint() const { return m_vLookPoint; }

private:
    void ChooseView(int iFrom);

    int m_iHoleShown = 0;
    float m_fViewTime = 0.0f;
    VZ_Vector3 m_vCameraPoint{0.0f, 0.0f, 0.0f};
    VZ_Vector3 m_vLookPoint{0.0f, 0.0f, 0.0f};
};

class VZCameraStateCourseOverhead : public VZCameraStateBase {
public:
    static VZCameraStateCourseOverhead& Instance();
    VZCameraStateCourseOverhead();
    ~VZCameraStateCourseOverhead() override;
    void VEnter() override;
    void VUpdate(float fDt) override;
    void VExit() override;
    const VZ_Vector3& GetEndPoint() const { return m_vEndPoint; }
    float GetTravelled() const { return m_fTravelled; }
    float GetPathLength() const { return m_fPathLength; }

private:
    float m_fTravelSpeed = 0.0f;
    DWORD m_dwEase = 3;  // bit 0 ease in, bit 1 ease out
    VZ_Vector3 m_vFinalLook{0.0f, 0.0f, 0.0f};
    VZ_Vector3 m_vEndPoint{0.0f, 0.0f, 0.0f};
    float m_fElapsed = 0.0f;
    float m_fTravelled = 0.0f;
    float m_fPathLength = 0.0f;
    VZ_Entity m_xTarget;
    std::unique_ptr<VZ_Hybrid> m_pxPath;
    std::unique_ptr<VZ_Hybrid> m_pxLook;
};

class VZCameraStateEstablishBallPos : public VZCameraStateBase {
public:
    static constexpr float kDuration = 3.0f;
    static constexpr float kGolferClearance = 2.0f;  // metres across the ground from the golfer
    static constexpr float kGolferEyeHeight = 1.5f;  // above the ground, once moved clear
    static VZCameraStateEstablishBallPos& Instance();
    VZCameraStateEstablishBallPos();
    ~VZCameraStateEstablishBallPos() override;
    void VEnter() override;
    void VUpdate(float fDt) override;
    void VExit() override;
    float GetElapsed() const { return m_fElapsed; }
    const VZ_Vector3& GetDestination() const { return m_vDestination; }
    const VZ_Vector3& GetLookPoint() const { return m_vLookPoint; }
    const float* GetDepthOfField() const { return m_afLastDoF; }

private:
    void KeepClearOfGolfer(const VZ_CameraPlayInput& xInput, VZ_Vector3& p);

    VZ_Vector3 m_vStart{0.0f, 0.0f, 0.0f};
    VZ_Vector3 m_vDestination{0.0f, 0.0f, 0.0f};
    float m_fElapsed = 0.0f;
    VZ_Vector3 m_vAimPoint{0.0f, 0.0f, 0.0f};
    VZ_Vector3 m_vLookPoint{0.0f, 0.0f, 0.0f};
    std::unique_ptr<VZ_Hybrid> m_pxPath;
    float m_fFov = 0.0f;
    float m_fFovSpeed = 0.0f;
    float m_afEntryDoF[6] = {0.1f, 0.4f, 200.0f, 700.0f, 1.0f, 0.6f};
    float m_afLastDoF[6] = {0.1f, 0.4f, 200.0f, 700.0f, 1.0f, 0.6f};  // as last handed on
};

}  // namespace VZR
