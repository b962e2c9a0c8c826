// VZCameraStateFlyBy: flies the camera along a fly-by path of the course or of a hole, along a
// spline through the path's points at the path's speed (at least 0.5 a second), easing in and
// out, looking along the path, at a fixed point or along the target keys; it loops and counts
// its loops. Without a path it flies a default fly-by over the current hole (8 s at full
// speed). During a fly-by the record key (action 4) records one whole loop to a movie in
// "Flybys" under the data root.
//
// The course's paths (VZ_FlyByPath) carry their points as time-stamped keys with absolute
// heights; the spline runs through them in time order. Owner: one object for the run
// (Instance()); the splines are its own. Main thread only.
#pragma once

#include <memory>

#include "course/VZ_FlyByPath.h"
#include "foundation/VZ_Entity.h"
#include "play/camera/VZCameraStateBase.h"

namespace VZR {

class VZ_Hybrid;

// The fly-by's recording: the dialog, the movie recorder and the game clock's fixed step are the
// application's (above the camera), so the application installs this.
class IVZ_FlyByRecorder {
public:
    virtual ~IVZ_FlyByRecorder() = default;
    // Runs the record dialog modally (title 1001142 "Record Flyby"); on OK writes the typed
    // name and the dialog's size, rate and quality choices and returns true.
    virtual bool RunRecordDialog(WCHAR* szName, int iNameSize, int* piSize, int* piRate, int* piQuality) = 0;
    // Starts recording to the full path; false when it did not start.
    virtual bool StartRecording(const WCHAR* szPath, int iSize, int iRate, int iQuality) = 0;
    // Stops and closes the movie, switches the clock's fixed step off, refreshes the
    // vegetation focus.
    virtual void StopRecording() = 0;
    // The record key (action 4) was released this frame.
    virtual bool RecordKeyReleased() = 0;
};

class VZCameraStateFlyBy : public VZCameraStateBase {
public:
    static constexpr float kMinSpeed = 0.5f;
    static constexpr float kAboveGround = 0.5f;
    static constexpr float kDefaultSeconds = 8.0f;
    static constexpr int kRecordAction = 4;

    static VZCameraStateFlyBy& Instance();
    VZCameraStateFlyBy();
    ~VZCameraStateFlyBy() override;

    // The path to fly (null: the default fly-by), set before every entry.
    void SetSourcePath(const VZ_FlyByPath* pxPath) { m_pxSource = pxPath; }
    void SetRecorder(IVZ_FlyByRecorder* pxRecorder) { m_pxRecorder = pxRecorder; }

    void VEnter() override;
    void VUpdate(float fDt) override;
    void VExit() override;

    int GetLoopCount() const { return m_iLoopCount; }
    bool IsRecording() const { return m_bRecording != 0; }
    float GetDistance() const { return m_fDistance; }
    float GetLength() const { return m_fLength; }
    float GetSpeed() const;
    const VZ_FlyByPath& GetDefaultPath() const { return m_xDefaultPath; }

    // The full movie path "Flybys\<bare name>.WMV" under the data root for a typed name;
    // false (nothing written) when the name reduces to no bare file name.
    static bool MakeRecordingPath(const WCHAR* szTyped, WCHAR* szOut, int iOutSize);

    // Internal steps, public for tests.
    void BuildPositionSpline();
    void BuildTargetSpline();
    void BuildDefaultPath();
    void UpdateLookPoint(const VZ_Vector3& vSplinePoint);
    VZ_Vector3 SampleTargetSpline(float t) const;
    VZ_Vector3 SampleTargetKeys(float t) const;
    void KeepAboveGround(VZ_Vector3& vPoint) const;
    VZ_Vector3 GetHoleTarget() const;
    // A target key's point to look at: raised by the ground outside the editor for a path
    // drawn in the editor.
    VZ_Vector3 KeyTarget(const VZ_Vector3& vKey) const;

private:
    void HandleRecordRequest();
    void StopRecording();
    float GroundOutsideEditor(const VZ_Vector3& p) const;
    // The speed at this distance with the easing (at least 0.5).
    float EasedSpeed() const;

    const VZ_FlyByPath* m_pxSource = nullptr;  // borrowed
    VZ_FlyByPath m_xDefaultPath;
    DWORD m_dwEase = 0;  // bit 0 ease in, bit 1 ease out (of the path being flown)
    float m_fDistance = 0.0f;
    float m_fLength = 0.0f;
    VZ_Entity m_xTarget;
    std::unique_ptr<VZ_Hybrid> m_pxPositionSpline;
    std::unique_ptr<VZ_Hybrid> m_pxTargetSpline;
    std::vector<size_t> m_xKeyPoints;  // each key's control point index on the target spline
    int m_iLoopCount = 0;
    DWORD m_bRecording = 0;
    DWORD m_bRecordingAllowed = 1;
    float m_fScale = 1.0f;
    IVZ_FlyByRecorder* m_pxRecorder = nullptr;  // borrowed
};

}  // namespace VZR
