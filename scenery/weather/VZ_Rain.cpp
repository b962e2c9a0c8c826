/*
 * Draws rain by placing one cone mesh round the camera four times: two streak layers, then two
 * mist layers. Update passes the scene camera and clock to Render, which has ComputeLayers turn
 * wind, camera motion and time into Layer records, then draws the mesh once for each.
 * ComputeLayers also advances the shared camera history, so it should run once a frame: a second
 * call at the same position measures no movement and halves the averaged speed. Render does
 * nothing until Initialise has obtained both textures and the model.
 */
#include "scenery/weather/VZ_Rain.h"

#include <algorithm>
#include <cmath>

#include "foundation/VZ_GameClock.h"
#include "render/GeometryBuffer.h"
#include "render/VZ_Model.h"
#include "render/VZ_ModelManager.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_SceneView.h"
#include "render/VZ_StandardEffects.h"
#include "render/VZ_Texture.h"
#include "render/VZ_TextureManager.h"

namespace VZR {

namespace {

constexpr float kSixtyDegrees = 1.0471976f;  // the field of view the streaks' scale was set for
// Caps the length of the motion vector. Level travel at the cap tilts the upright mist by
// atan(0.9), about 42 degrees.
constexpr float kMaxLean = 0.9f;

VZ_Vector3 Normalised(VZ_Vector3 v)
{
    v.Normalise();
    return v;
}

// Scale (width, 4, width), the rotation whose rows are right, axis, forward, then the camera.
D3DXMATRIX ConeWorld(const VZ_Vector3& axis, float width, const VZ_Vector3& position)
{
    VZ_Vector3 right, forward;
    VZ_Rain::AxisBasis(axis, right, forward);
    // Points multiply the matrix from the left, so each row is where one mesh axis lands: mesh
    // point (0, 1, 0) goes to position + axis * 4.
    const VZ_Vector3 rows[3] = {right * width, axis * 4.0f, forward * width};
    D3DXMATRIX world;
    for (int r = 0; r < 3; ++r) {
        world.m[r][0] = rows[r].x;
        world.m[r][1] = rows[r].y;
        world.m[r][2] = rows[r].z;
        world.m[r][3] = 0.0f;
    }
    world.m[3][0] = position.x;
    world.m[3][1] = position.y;
    world.m[3][2] = position.z;
    world.m[3][3] = 1.0f;
    return world;
}

// A texture object without a device texture counts as missing and its reference is given back.
// Returning null then relies on ReleaseTextureRef clearing the variable.
VZ_Texture* LoadTexture(VZ_TextureManager* textures, const WCHAR* archive, const WCHAR* name)
{
    if (textures == nullptr) return nullptr;
    VZ_Texture* texture = textures->GetFromArchive(archive, name, 0);
    if (texture != nullptr && texture->GetTexture() == nullptr) ReleaseTextureRef(texture);
    return texture;
}

}  // namespace

// After a reset the last position is the origin, so the first timed frame measures the camera's
// whole distance from there as motion.
VZ_Rain::History VZ_Rain::s_xHistory;

VZ_Rain::~VZ_Rain()
{
    Release();
}

bool VZ_Rain::Initialise(const WCHAR* archivePath)
{
    // Gives back what an earlier call took, so initialising again does not leak references. A
    // partial load keeps what it got until the next Release.
    Release();
    if (archivePath == nullptr) return false;
    VZ_TextureManager* textures = TGlobal<VZ_TextureManager>::Get();
    m_pxStreaks = LoadTexture(textures, archivePath, u"Rain.png");
    m_pxNoise = LoadTexture(textures, archivePath, u"Noise.png");
    if (VZ_ModelManager* models = TGlobal<VZ_ModelManager>::Get())
        m_pxModel = models->GetFromArchive(archivePath, u"Rain Cones.VZO", VZ_ModelManager::kNoCollision);
    return IsReady();
}

void VZ_Rain::Release()
{
    if (m_pxModel != nullptr) m_pxModel->ReleaseReference();
    m_pxModel = nullptr;
    if (m_pxStreaks != nullptr) ReleaseTextureRef(m_pxStreaks);
    if (m_pxNoise != nullptr) ReleaseTextureRef(m_pxNoise);
}

bool VZ_Rain::IsReady() const
{
    return m_pxStreaks != nullptr && m_pxNoise != nullptr && m_pxModel != nullptr && !m_pxModel->m_apxMeshes.empty() &&
           m_pxModel->m_apxMeshes[0]->GetIndexCount() > 0;
}

// Expects a unit axis. An upright (0, 1, 0) gives forward (0, 0, 1) and right (1, 0, 0), which
// leaves the cone unturned.
void VZ_Rain::AxisBasis(const VZ_Vector3& axis, VZ_Vector3& right, VZ_Vector3& forward)
{
    // forward = (0, -z, y) and right = axis x forward. Both are made unit length, so a cone
    // leaning across x keeps its girth; an axis along x itself takes forward = +z.
    forward = VZ_Vector3{0.0f, -axis.z, axis.y};
    if (forward.Normalise() < 1e-4f) forward = VZ_Vector3{0.0f, 0.0f, 1.0f};
    right = Normalised(CrossVector3(axis, forward));
}

void VZ_Rain::ComputeLayers(float intensity, const VZ_Vector3& wind, const VZ_SceneCamera& camera, float frameTime,
                            float time, Layer out[kLayerCount])
{
    History& h = s_xHistory;
    // A frame that took no time measures no speed (it would divide by nothing and leave the
    // averaged speed and the axis undefined for the rest of the run): the last lean carries on.
    if (frameTime > 0.0f) {
        VZ_Vector3 moved = camera.vPosition - h.vLastPosition;
        // Moving 0.1 m in 0.02 s gives 0.5, a tenth of the speed in metres per second. The length
        // has to be read before Normalise changes the vector below.
        const float speed = moved.Length() * 0.1f / frameTime;
        h.fAveragedSpeed = (speed + h.fAveragedSpeed) * 0.5f;
        h.vLastPosition = camera.vPosition;
        moved.Normalise();
        const float s = std::min(h.fAveragedSpeed, kMaxLean);
        // The absolute y makes rising and falling lean alike, and keeps the sum with the upright
        // vector from ever cancelling out.
        h.vMotion = VZ_Vector3{moved.x * s, std::fabs(moved.y) * s, moved.z * s};
    }
    const VZ_Vector3 motion = h.vMotion;
    const float zoom = camera.fFieldOfView / kSixtyDegrees;

    for (int i = 0; i < 2; ++i) {
        const VZ_Vector3 lean = Normalised(motion + VZ_Vector3{-wind.x, 1.0f - wind.y, -wind.z});
        // This runs for both streak layers, so the axis moves twice a frame and the second layer
        // sits closer to the new lean. It also runs on frames without time.
        VZ_Vector3 smoothed = (h.vAxis + lean) * 0.5f;
        // Opposite axes cancel: the new lean is taken as it is.
        h.vAxis = smoothed.Normalise() > 1e-6f ? smoothed : lean;
        Layer& layer = out[i];
        layer.xWorld = ConeWorld(h.vAxis, static_cast<float>(i + 1), camera.vPosition);
        layer.afDiffuse[0] = layer.afDiffuse[1] = layer.afDiffuse[2] = 0.6f;
        layer.afDiffuse[3] = intensity;
        // Half the field of view halves zoom and doubles the repeats, 8 to 16, offsetting the
        // lens's magnification of the streaks.
        layer.fScaleUV = (i == 0 ? 8.0f : 16.0f) / zoom;
        layer.fOffsetUV = 0.5f * time / static_cast<float>(i + 1);
        layer.bMist = false;
    }
    const VZ_Vector3 upright = Normalised(motion + VZ_Vector3{0.0f, 1.0f, 0.0f});
    for (int i = 0; i < 2; ++i) {
        Layer& layer = out[2 + i];
        layer.xWorld = ConeWorld(upright, static_cast<float>(i + 1), camera.vPosition);
        layer.afDiffuse[0] = layer.afDiffuse[1] = layer.afDiffuse[2] = 0.6f;
        // Powers make mist fade sooner than streaks: intensity 0.5 gives 0.125 and 0.25 against
        // the streaks' 0.5.
        layer.afDiffuse[3] = i == 0 ? intensity * intensity * intensity : intensity * intensity;
        layer.fScaleUV = i == 0 ? 2.0f : 4.0f;
        layer.fOffsetUV = 0.5f * time / static_cast<float>(i + 1);
        layer.bMist = true;
    }
}

void VZ_Rain::Update(float intensity, const VZ_Vector3& wind)
{
    Render(intensity, wind, GetSceneCamera(), VZ_GameClock::GetFrameTime(), VZ_GameClock::GetTotalTime());
}

void VZ_Rain::Render(float intensity, const VZ_Vector3& wind, const VZ_SceneCamera& camera, float frameTime, float time)
{
    // The negated test also rejects NaN. Returning here leaves the history alone, so the first
    // rainy frame after a dry spell measures all the movement since.
    if (!IsReady() || !(intensity > 0.0f)) return;
    Layer layers[kLayerCount];
    ComputeLayers(intensity, wind, camera, frameTime, time, layers);

    // Each setter returns the previous state, kept for restoring after the loop. Greater than 0
    // drops fully transparent pixels.
    const DWORD alphaTest = VZ_Rendering::SetAlphaTest(TRUE);
    const DWORD alphaRef = VZ_Rendering::SetAlphaRef(0);
    const DWORD alphaFunc = VZ_Rendering::SetAlphaFunc(D3DCMP_GREATER);
    GeometryBuffer& cones = *m_pxModel->m_apxMeshes[0];
    for (const Layer& layer : layers) {
        g_xRainEffect.Parameter(VZ_RainEffect::kRain).SetTextureOf(layer.bMist ? m_pxNoise : m_pxStreaks);
        D3DXMATRIX wvp;
        D3DXMatrixMultiply(&wvp, &layer.xWorld, &camera.xViewProjection);
        g_xRainEffect.Parameter(VZ_RainEffect::kWorldViewProjection).SetMatrix(&wvp);
        g_xRainEffect.Parameter(VZ_RainEffect::kDiffuse).SetFloat4(layer.afDiffuse);
        g_xRainEffect.Parameter(VZ_RainEffect::kScaleUV).SetFloat2(layer.fScaleUV, layer.fScaleUV);
        // The streaks fall: the texture runs down the cones.
        g_xRainEffect.Parameter(VZ_RainEffect::kOffsetUV).SetFloat2(0.0f, layer.fOffsetUV);
        RenderEffectTechnique& technique = g_xRainEffect.Technique(VZ_RainEffect::kRenderRain);
        if (technique.Begin(0)) {
            cones.Draw(GeometryBuffer::kTriangles, 0, -1, true);
            technique.End();
        }
    }
    VZ_Rendering::SetAlphaTest(alphaTest);
    VZ_Rendering::SetAlphaRef(alphaRef);
    VZ_Rendering::SetAlphaFunc(alphaFunc);
}

}  // namespace VZR
