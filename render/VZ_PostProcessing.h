// VZ_PostProcessing: after the 3D scene of a frame is drawn, an optional bloom glow and then the
// brightness and contrast adjustment of the whole picture. The back buffer is copied into
// screen-sized render targets, full-screen passes of "PostProcess.fx" run between two ping-pong
// targets (an image at scale s fills the top-left s x s part of a target), and the result is
// copied back. It also keeps a depth-of-field vertex buffer up to date from six parameters.
//
// The round initialises it when it begins and releases it when it ends; the application's
// device handlers release and restore its device objects (nothing while not initialised).
// One global instance (g_xPostProcessing). Main thread.
#pragma once

#include "platform/VZDirectX.h"
#include "render/VZ_PostProcessingEffect.h"
#include "render/VZ_DeviceRef.h"

namespace VZR {

class VZ_PostProcessing {
public:
    // The sun's height factor e (1 overhead, 0 at the horizon) from the light direction's y,
    // and "BloomScale" = course bloom scale - 0.2 e - (0.2 for weather types 1 and 3, 0.175
    // for type 2, else 0).
    static float ComputeBloomScale(float lightDirectionY, float courseBloomScale, int weatherType);

    void Load();
    // Loads the effect, makes the targets, the filter offsets and the vertex buffers.
    void Initialise();
    void Release();
    void CreateRenderTargets();
    void ReleaseRenderTargets();
    void CreateQuadVB();
    void SetFilterOffsets();
    void RestoreDeviceObjects();
    void InvalidateDeviceObjects() { ReleaseRenderTargets(); }

    // The round's values that the bloom reads (the course's bloom scale, the weather type).
    void SetRoundValues(float courseBloomScale, int weatherType);
    // The bloom sequence: nine filter steps from the back buffer and back.
    void Render();
    void AdjustBrightnessContrast(float contrast, float brightness);
    void SetBloomScale();

    void SetDepthOfField(float nearStart, float nearEnd, float farStart, float farEnd, float nearStrength,
                         float farStrength);
    void SetDefaultDepthOfField();
    // The six depth-of-field values in use (near start, near end, far start, far end, near and
    // far strength).
    const float* GetDepthOfField() const { return m_afDoF; }

    // The full-screen quad reading the top-left extent x extent of the source into the top-left
    // scale x scale of the target.
    void DrawQuad(float extent, float scale);

    bool IsInitialised() const { return m_bInitialised; }
    int GetCurrent() const { return m_iCurrent; }
    VZ_PostProcessingEffect& GetEffect() { return m_xEffect; }
    IDirect3DTexture9* GetTarget(int i) const { return m_apxTargets[i]; }
    // How often the quad and the depth-of-field buffers were refilled.
    int GetQuadFillCount() const { return m_iQuadFills; }
    int GetDepthOfFieldFillCount() const { return m_iDoFFills; }
    float GetLastBloomScale() const { return m_fLastBloomScale; }

private:
    struct Vertex {
        float x, y, z, rhw;
        float u0, v0, u1, v1;
    };
    static constexpr DWORD kFVF = D3DFVF_XYZRHW | D3DFVF_TEX2;

    void FilterStep(int technique, float factor, float& scale);
    void CopyBackBufferToTarget2();
    void CopyToBackBuffer(IDirect3DSurface9* backBuffer);
    void AddDepthOfFieldQuad(Vertex*& out, float distance, float weight);

    bool m_bInitialised = false;
    VZ_PostProcessingEffect m_xEffect;
    TextureRef m_apxTargets[3];
    SurfaceRef m_apxSurfaces[3];
    VertexBufferRef m_pxQuadVB;
    int m_iCurrent = 0;
    VertexBufferRef m_pDoFVB;
    float m_fQuadExtent = 0.0f;
    float m_fQuadScale = 0.0f;
    float m_afDoF[6] = {0.1f, 0.4f, 200.0f, 700.0f, 1.0f, 0.6f};
    float m_fCourseBloomScale = 0.8f;
    int m_iWeatherType = 0;
    float m_fLastBloomScale = 0.0f;
    int m_iQuadFills = 0;
    int m_iDoFFills = 0;
};

extern VZ_PostProcessing g_xPostProcessing;

}  // namespace VZR
