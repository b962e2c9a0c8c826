// The cloth's device buffers, drawing and flapping sound.
#include <cstring>

#include "foundation/VZ_Matrix.h"
#include "foundation/VZ_SoundManager.h"
#include "foundation/VZ_SoundWrapper.h"
#include "physics/VZ_Environment.h"
#include "render/VZ_ModelDrawing.h"
#include "render/VZ_ObjectsEffect.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_SceneLighting.h"
#include "render/VZ_SceneView.h"
#include "render/VZ_ShadowMapManager.h"
#include "render/VZ_StandardEffects.h"
#include "render/VZ_Texture.h"
#include "scenery/cloth/VZ_NewCloth.h"
#include "scenery/sky/VZ_TextureStages.h"

namespace VZR {

// Holds both sides: 7 x 7 particles need 98 vertices of 32 bytes, 3136 bytes. Dynamic usage is
// what permits the discarding lock in UploadVertices.
void VZ_NewCloth::CreateVertexBuffer(const WCHAR* label)
{
    m_pxVB = VZ_Rendering::CreateVertexBuffer(2 * m_uNumParticles * sizeof(Vertex),
                                              D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, kFVF, D3DPOOL_DEFAULT, label);
}

// Twelve indices per cell are two sides of two triangles each, so 36 cells take 432 indices. The
// grid never changes its shape, so they are written only once.
void VZ_NewCloth::CreateBuffersD3D()
{
    CreateVertexBuffer(u"VZ_NewCloth::CreateBuffersD3D");
    const UINT cells = (m_uRows - 1) * (m_uColumns - 1);
    m_pxIB =
        VZ_Rendering::CreateIndexBuffer(cells * 12 * sizeof(WORD), D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED);
    if (m_pxIB == nullptr) return;
    void* data = nullptr;
    if (FAILED(m_pxIB->Lock(0, 0, &data, 0)) || data == nullptr) return;
    WORD* out = static_cast<WORD*>(data);
    const WORD cols = static_cast<WORD>(m_uColumns), n = static_cast<WORD>(m_uNumParticles);
    // The front side is written completely before the back side; RenderToShadowMap relies on this
    // when it draws only the first half.
    for (int back = 0; back < 2; ++back)
        for (UINT j = 0; j + 1 < m_uRows; ++j)
            for (UINT k = 0; k + 1 < m_uColumns; ++k) {
                const WORD c = static_cast<WORD>(j * m_uColumns + k);
                const WORD front[6] = {c, WORD(c + 1), WORD(c + cols), WORD(c + 1), WORD(c + cols + 1), WORD(c + cols)};
                // Swaps two corners of each triangle to turn the winding round, and the loop below
                // moves the indices to the back vertices. With 7 x 7 particles, cell 0 gives 0, 1,
                // 7 and 1, 8, 7 in front, and 49, 56, 50 and 50, 56, 57 behind.
                const WORD rear[6] = {c, WORD(c + cols), WORD(c + 1), WORD(c + 1), WORD(c + cols), WORD(c + cols + 1)};
                for (WORD index : back ? rear : front) *out++ = back ? WORD(index + n) : index;
            }
    m_pxIB->Unlock();
}

// Default pool buffers must be gone before a device reset. The flag is set only if there was a
// buffer, so restoring does not create one that never existed. The managed index buffer stays.
void VZ_NewCloth::InvalidateDeviceObjects()
{
    if (m_pxVB == nullptr) return;
    VZ_Rendering::ReleaseVertexBuffer(m_pxVB);
    m_bBufferLost = true;
}

void VZ_NewCloth::RestoreDeviceObjects()
{
    if (!m_bBufferLost || m_pxVB != nullptr) return;
    CreateVertexBuffer(u"VZ_NewCloth::RestoreDeviceObjects");
    // The new buffer has no contents yet; the vertices kept in memory are copied into it by the
    // next draw.
    m_bVerticesDirty = true;
    m_bBufferLost = false;
}

// Copies only after a change, so several draws in one frame share one upload. Without a buffer the
// dirty flag stays set.
void VZ_NewCloth::UploadVertices()
{
    if (!m_bVerticesDirty || m_pxVB == nullptr) return;
    void* data = nullptr;
    // Discarding hands out fresh memory while the device may still read the old, but its contents
    // are undefined, so the whole vertex array has to be written.
    if (SUCCEEDED(m_pxVB->Lock(0, 0, &data, D3DLOCK_DISCARD)) && data != nullptr) {
        std::memcpy(data, m_axVertices.data(), m_axVertices.size() * sizeof(Vertex));
        m_pxVB->Unlock();
    }
    m_bVerticesDirty = false;
}

bool VZ_NewCloth::IsSeen() const
{
    // Outside when every corner lies beyond one and the same side of the view volume.
    const VZ_AABB& box = GetOwnBounds();
    // An empty box has no usable corners and counts as not seen.
    if (box.IsEmptyX()) return false;
    VZ_Vector3 corners[8];
    box.GetCorners(corners);
    const D3DXMATRIX& m = GetSceneCamera().xViewProjection;
    int outside[6] = {};
    for (const VZ_Vector3& c : corners) {
        // The corner as a row vector with w = 1 times the matrix. Staying in clip space without
        // dividing by w keeps the tests below valid for corners behind the camera.
        const D3DXVECTOR4 p(
            c.x * m._11 + c.y * m._21 + c.z * m._31 + m._41, c.x * m._12 + c.y * m._22 + c.z * m._32 + m._42,
            c.x * m._13 + c.y * m._23 + c.z * m._33 + m._43, c.x * m._14 + c.y * m._24 + c.z * m._34 + m._44);
        // The view volume in Direct3D clip space is -w..w for x and y, but 0..w for z.
        outside[0] += p.x < -p.w;
        outside[1] += p.x > p.w;
        outside[2] += p.y < -p.w;
        outside[3] += p.y > p.w;
        outside[4] += p.z < 0.0f;
        outside[5] += p.z > p.w;
    }
    // The test errs towards drawing: a box outside the volume whose corners fail against different
    // sides still counts as seen.
    for (int count : outside)
        if (count == 8) return false;
    return true;
}

void VZ_NewCloth::DrawWithEffect(const D3DXMATRIX& worldViewProjection, bool blend, float alpha)
{
    UploadVertices();
    if (blend) {
        VZ_Rendering::SetBlendMode(1);
    } else {
        VZ_Rendering::SetBlendMode(0);
    }
    SetTextureTimesDiffuseStages();
    // Front and back lie at the same positions with opposite winding, so culling leaves just the
    // one that faces the viewer, with its own normal.
    VZ_Rendering::SetCullMode(D3DCULL_CCW);

    VZ_ObjectsEffect& effect = g_xObjectsEffect;
    effect.Parameter(VZ_ObjectsEffect::kWorldViewProjection).SetMatrix(&worldViewProjection);
    // Needs no change of space, as the vertices are already in world coordinates.
    const VZ_Vector3 light = -GetSceneLightDirection();
    effect.Parameter(VZ_ObjectsEffect::kLightDirInObjectSpace).SetFloat3(light.x, light.y, light.z);
    effect.Parameter(VZ_ObjectsEffect::kLightDiffuse).SetVector(1.0f, 1.0f, 1.0f, 1.0f);
    // Unpacks a colour stored as ARGB bytes into 0..1 values: 0xFF804020 becomes red 0.502, green
    // 0.251, blue 0.125 and alpha 1.
    const DWORD ambient = GetSceneAmbientColour();
    effect.Parameter(VZ_ObjectsEffect::kLightAmbient)
        .SetVector(((ambient >> 16) & 0xFF) / 255.0f, ((ambient >> 8) & 0xFF) / 255.0f, (ambient & 0xFF) / 255.0f,
                   (ambient >> 24) / 255.0f);
    effect.Parameter(VZ_ObjectsEffect::kMaterialAmbientColor).SetVector(1.0f, 1.0f, 1.0f, 0.0f);
    effect.Parameter(VZ_ObjectsEffect::kMaterialDiffuseColor).SetVector(1.0f, 1.0f, 1.0f, 1.0f);
    effect.Parameter(VZ_ObjectsEffect::kAlphaScalar).SetFloat(alpha);
    effect.Parameter(VZ_ObjectsEffect::kObjectTexture).SetTextureOf(m_pxTexture);

    // The cloth's vertices are in world space and carry no bone weights: the object
    // techniques draw them as they are.
    const bool shadows = ModelDrawing::ShadowsActive();
    RenderEffectTechnique& technique =
        shadows ? effect.GetShadowedObjectTechnique(false, false) : effect.GetObjectTechnique(0);
    if (shadows) {
        // The shadow lookup also gets an identity world matrix, because the vertices are not in a
        // model space.
        VZ_Matrix identity;
        VZ_Matrix::Identity(identity);
        ModelDrawing::SetShadowMatrices(identity);
    }
    if (technique.Begin(0)) {
        VZ_Rendering::SetStreamSource(m_pxVB, 0, sizeof(Vertex));
        VZ_Rendering::SetFVF(kFVF);
        VZ_Rendering::SetIndices(m_pxIB);
        DrawIndexedPrims(D3DPT_TRIANGLELIST, 0, 0, 2 * m_uNumParticles, 0, m_uNumTriangles);
        technique.End();
    }
    // Sets the mode back to 0 even when the technique did not begin, so later draws do not inherit
    // the blending.
    if (blend) VZ_Rendering::SetBlendMode(0);
}

void VZ_NewCloth::Render(DWORD flags)
{
    if (m_pxVB == nullptr || m_pxIB == nullptr || !IsSeen()) return;
    DrawWithEffect(GetSceneCamera().xViewProjection, false, 1.0f);
}

void VZ_NewCloth::RenderWithEffect(float alpha)
{
    if (m_pxVB == nullptr || m_pxIB == nullptr || !IsSeen()) return;
    DrawWithEffect(GetSceneCamera().xViewProjection, true, alpha);
}

void VZ_NewCloth::RenderAt(const VZ_Vector3& point)
{
    if (m_pxVB == nullptr || m_pxIB == nullptr || !IsSeen()) return;
    // The vertices already contain the entity's position, so only the difference is added. A cloth
    // at (10, 2, 5) drawn at the origin is moved by (-10, -2, -5).
    const VZ_Vector3 offset = point - GetPosition();
    D3DXMATRIX move, wvp;
    D3DXMatrixTranslation(&move, offset.x, offset.y, offset.z);
    // With row vectors the left matrix acts first: the cloth is moved in the world and then
    // projected.
    D3DXMatrixMultiply(&wvp, &move, &GetSceneCamera().xViewProjection);
    DrawWithEffect(wvp, false, 1.0f);
}

// Draws through texture stages without the objects effect. It sets the world matrix but no view,
// projection or cull mode itself, so those are whatever is in force at the call.
void VZ_NewCloth::SubmitModelFlagged(DWORD flags)
{
    if (m_pxVB == nullptr || m_pxIB == nullptr || !IsSeen()) return;
    UploadVertices();
    VZ_Rendering::SetBlendMode(0);
    VZ_Rendering::SetWorldIdentity();
    VZ_Rendering::SetTexture(0, m_pxTexture != nullptr ? m_pxTexture->GetTexture() : nullptr);
    SetTextureTimesDiffuseStages();
    VZ_Rendering::SetStreamSource(m_pxVB, 0, sizeof(Vertex));
    VZ_Rendering::SetFVF(kFVF);
    VZ_Rendering::SetIndices(m_pxIB);
    DrawIndexedPrims(D3DPT_TRIANGLELIST, 0, 0, 2 * m_uNumParticles, 0, m_uNumTriangles);
}

// There is no visibility test here, since a cloth outside the camera's view can still throw its
// shadow into it. Returns 1 when drawn and 0 when a buffer is missing.
INT VZ_NewCloth::RenderToShadowMap()
{
    if (m_pxVB == nullptr || m_pxIB == nullptr) return 0;
    UploadVertices();
    // Only one layer is drawn, so it must count whichever way it faces the light.
    VZ_Rendering::SetCullMode(D3DCULL_NONE);
    if (VZ_ShadowMapManager* shadows = VZ_ShadowMapManager::Current()) {
        D3DXMATRIX identity;
        D3DXMatrixIdentity(&identity);
        shadows->SetWorldMatrix(&identity, true);
    }
    VZ_Rendering::SetStreamSource(m_pxVB, 0, sizeof(Vertex));
    VZ_Rendering::SetFVF(kFVF);
    VZ_Rendering::SetIndices(m_pxIB);
    // The front faces are enough for a shadow.
    DrawIndexedPrims(D3DPT_TRIANGLELIST, 0, 0, m_uNumParticles, 0, m_uNumTriangles / 2);
    return 1;
}

void VZ_NewCloth::UpdateSound()
{
    VZ_SoundManager* sounds = TGlobal<VZ_SoundManager>::Get();
    if (sounds == nullptr) return;
    const VZ_Vector3 listener = GetSceneCamera().vPosition;
    const bool threeD = sounds->Get3DSound() != 0;
    // The looping voice is started on the first update that has a sound set and is kept from then
    // on; while there is none, each update tries again.
    if (m_pxFlapVoice == nullptr && m_pxFlapSound != nullptr)
        m_pxFlapVoice =
            m_pxFlapSound->Play3D(GetPosition(), listener, 1.0f, threeD ? 1e9f : 8.0f, 0, DSBPLAY_LOOPING, -1);
    if (m_pxFlapVoice == nullptr) return;
    if (threeD) {
        DWORD status = 0;
        // Starts the loop again after UpdateBy has stopped it for a hidden cloth.
        if (SUCCEEDED(m_pxFlapVoice->GetStatus(&status)) && !(status & DSBSTATUS_PLAYING))
            m_pxFlapVoice->Play(0, 0, DSBPLAY_LOOPING);
        // DirectSound volumes are in hundredths of a decibel, 0 being full and -10000 silence. In
        // still air the loop thus runs on unheard instead of being stopped.
        const LONG volume = VZ_Environment::Get().m_fWindSpeed != 0.0f ? 0 : -10000;
        // The stored volume starts at 1, which this code never asks for, so the first pass always
        // sets the volume; after that only a change does.
        if (volume != m_iFlapVolume) {
            sounds->SetBufferVolume(m_pxFlapVoice, volume, false);
            m_iFlapVolume = volume;
        }
    } else {
        // Without 3D sound the loudness has to be worked out from the distance, and again at each
        // update because the listener moves.
        sounds->ApplyDistanceVolume(m_pxFlapVoice, GetPosition(), listener, 1.0f, 8.0f);
    }
}

}  // namespace VZR
