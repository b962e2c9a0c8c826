// VZ_Rain: falling rain round the camera. The nested rain cones are centred on the camera and
// drawn four times with the rain effect: twice with the streak texture, their axis leaning
// with the wind and the camera's own motion (smoothed from frame to frame), and twice with the
// noise texture as mist that leans only with the motion. Nothing is drawn at intensity 0.
//
// One global instance (TGlobal), a member of the application, which initialises it from the
// rain archive at start-up and releases it at shutdown; the round's weather drives it from its
// render pass. The camera history (last position, averaged speed, smoothed axis, last motion)
// is program-wide and persists across rounds. Main thread. Distances in metres, times in
// seconds.
#pragma once

#include "VZTypes.h"
#include "foundation/TGlobal.h"
#include "foundation/VZ_Vector3.h"
#include "platform/VZDirectX.h"

namespace VZR {

class VZ_Model;
class VZ_Texture;
struct VZ_SceneCamera;

class VZ_Rain : public TGlobal<VZ_Rain> {
public:
    static constexpr int kLayerCount = 4;  // two streak layers, then two mist layers

    // What one draw of the cones needs: the cone's world placement and the effect's values.
    struct Layer {
        D3DXMATRIX xWorld;
        float afDiffuse[4];
        float fScaleUV;
        float fOffsetUV;
        bool bMist;
    };

    // The camera history kept between frames.
    struct History {
        VZ_Vector3 vLastPosition{0.0f, 0.0f, 0.0f};
        float fAveragedSpeed = 0.0f;
        VZ_Vector3 vAxis{0.0f, 1.0f, 0.0f};
        VZ_Vector3 vMotion{0.0f, 0.0f, 0.0f};  // the lean the camera's motion gave last
    };

    VZ_Rain() = default;
    ~VZ_Rain();
    VZ_Rain(const VZ_Rain&) = delete;
    VZ_Rain& operator=(const VZ_Rain&) = delete;

    // Takes "Rain.png", "Noise.png" and "Rain Cones.VZO" from the archive through the texture
    // and model managers. False when any of them is missing (the rain then draws nothing).
    bool Initialise(const WCHAR* archivePath);
    // Gives back one reference of each resource and forgets them.
    void Release();
    bool IsReady() const;

    // Draws the rain for the scene camera with the game clock's frame time and running time;
    // intensity 0..1, wind the weather's wind vector.
    void Update(float intensity, const VZ_Vector3& wind);
    void Render(float intensity, const VZ_Vector3& wind, const VZ_SceneCamera& camera, float frameTime, float time);

    // One frame's camera-motion step and the four layers for it; advances the history. A
    // frame time that is not positive measures no motion: the last frame's lean carries on.
    static void ComputeLayers(float intensity, const VZ_Vector3& wind, const VZ_SceneCamera& camera, float frameTime,
                              float time, Layer out[kLayerCount]);
    // The rotation rows that turn the cone's y axis onto the unit axis.
    static void AxisBasis(const VZ_Vector3& axis, VZ_Vector3& right, VZ_Vector3& forward);

    static const History& GetHistory() { return s_xHistory; }
    static void ResetHistory() { s_xHistory = History{}; }

    VZ_Texture* GetStreakTexture() const { return m_pxStreaks; }
    VZ_Texture* GetNoiseTexture() const { return m_pxNoise; }
    VZ_Model* GetModel() const { return m_pxModel; }

private:
    VZ_Texture* m_pxStreaks = nullptr;
    VZ_Texture* m_pxNoise = nullptr;
    VZ_Model* m_pxModel = nullptr;

    static History s_xHistory;
};

}  // namespace VZR
