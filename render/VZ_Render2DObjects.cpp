/*
 * Queues quads for the scene and for a shadow map, and draws both lists through one shared dynamic
 * vertex buffer. AddMain and AddSecond copy records into separate lists; Render and RenderShadows
 * pass them to DrawList, which fills the locked buffer and draws whenever the technique, the
 * texture or the capacity forces it. RestoreDeviceObjects has to make the buffers before anything
 * can be drawn; until then the lists hold their records.
 */
#include "render/VZ_Render2DObjects.h"

#include <cstring>

#include "render/RenderEffectTechnique.h"
#include "render/VZ_ObjectsEffect.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_SceneLighting.h"
#include "render/VZ_SceneView.h"
#include "render/VZ_ShadowMapManager.h"
#include "render/VZ_StandardEffects.h"

namespace VZR {

VZ_Render2DObjects g_xRender2DObjects;

namespace {

constexpr UINT kStride = sizeof(VZ_Render2DVertex);
constexpr UINT kVertexBytes = 0x4800;  // 512 vertices
constexpr UINT kIndexCount = 6 * VZ_Render2DObjects::kBatchQuads;
static_assert(kVertexBytes == 4 * VZ_Render2DObjects::kBatchQuads * kStride, "one batch fills the buffer");

// Draws the n pending quads and locks the buffer again for the next batch.
void DrawPending(IDirect3DVertexBuffer9* vertices, BYTE*& bytes, int& pending)
{
    // The buffer has to be unlocked before the draw reads it. Three pending quads give 12 vertices
    // and 6 triangles.
    vertices->Unlock();
    bytes = nullptr;
    DrawIndexedPrims(D3DPT_TRIANGLELIST, 0, 0, 4 * static_cast<UINT>(pending), 0, 2 * static_cast<UINT>(pending));
    pending = 0;
    void* locked = nullptr;
    // Discard hands back fresh memory, so the batch just submitted keeps its vertices while the
    // next one is written from offset 0. If the lock fails, bytes stays null and DrawList stops.
    if (SUCCEEDED(vertices->Lock(0, 0, &locked, D3DLOCK_DISCARD))) bytes = static_cast<BYTE*>(locked);
}

}  // namespace

VZ_Render2DObjects::VZ_Render2DObjects()
{
    m_axMain.reserve(kBatchQuads);
    m_axSecond.reserve(kBatchQuads);
}

void VZ_Render2DObjects::AddMain(const VZ_Render2DRecord& record)
{
    // The add that finds the list full draws it: the 129th record first sends off the 128 before
    // it. An add can therefore issue draws and change render states, so the scene camera and light
    // must already be set.
    if (m_iMainCount >= kBatchQuads) DrawList(m_axMain, m_iMainCount, false);
    if (m_iMainCount >= kBatchQuads) return;  // could not draw (no buffer): the list stays full
    // The vector keeps its size after a draw, as only the count returns to 0; later records
    // overwrite the old slots.
    if (static_cast<int>(m_axMain.size()) <= m_iMainCount) m_axMain.resize(m_iMainCount + 1);
    m_axMain[m_iMainCount++] = record;
}

void VZ_Render2DObjects::AddSecond(const VZ_Render2DRecord& record)
{
    // As in AddMain, but the overflow goes into the shadow map, so the current manager must be
    // rendering one by then.
    if (m_iSecondCount >= kBatchQuads) DrawList(m_axSecond, m_iSecondCount, true);
    if (m_iSecondCount >= kBatchQuads) return;
    if (static_cast<int>(m_axSecond.size()) <= m_iSecondCount) m_axSecond.resize(m_iSecondCount + 1);
    m_axSecond[m_iSecondCount++] = record;
}

void VZ_Render2DObjects::Render()
{
    DrawList(m_axMain, m_iMainCount, false);
}

void VZ_Render2DObjects::RenderShadows()
{
    DrawList(m_axSecond, m_iSecondCount, true);
}

void VZ_Render2DObjects::DrawList(std::vector<VZ_Render2DRecord>& list, int& count, bool shadowPass)
{
    if (count == 0 || m_pxVertices == nullptr || m_pxIndices == nullptr) return;
    VZ_ShadowMapManager* shadows = VZ_ShadowMapManager::Current();
    if (shadowPass) {
        VZ_Rendering::SetCullMode(D3DCULL_NONE);
        if (shadows != nullptr) shadows->SetWorldMatrix(nullptr, true);
    } else {
        VZ_Rendering::SetAlphaTest(TRUE);
        VZ_Rendering::SetBlendMode(0);
        // Pixels with an alpha of 128 or less are cut out; 129 is the lowest that passes.
        VZ_Rendering::SetAlphaRef(128);
        VZ_Rendering::SetAlphaFunc(D3DCMP_GREATER);
        VZ_Rendering::SetCullMode(D3DCULL_NONE);
    }
    VZ_Rendering::SetStreamSource(m_pxVertices, 0, kStride);
    VZ_Rendering::SetIndices(m_pxIndices);
    VZ_Rendering::SetFVF(kFVF);

    VZ_ObjectsEffect& effect = g_xObjectsEffect;
    if (!shadowPass) {
        const VZ_SceneCamera& camera = GetSceneCamera();
        // The vertices are already in world space, so the view-projection matrix is the whole
        // transform.
        effect.Parameter(VZ_ObjectsEffect::kWorldViewProjection).SetMatrix(&camera.xViewProjection);
        const VZ_Vector3& light = GetSceneLightDirection();
        effect.Parameter(VZ_ObjectsEffect::kLightDirInObjectSpace).SetFloat3(-light.x, -light.y, -light.z);
        effect.SetFrameParameters();
        effect.Parameter(VZ_ObjectsEffect::kAlphaScalar).SetFloat(1.0f);
    }

    void* locked = nullptr;
    if (FAILED(m_pxVertices->Lock(0, 0, &locked, D3DLOCK_DISCARD))) return;  // the list stays queued
    BYTE* bytes = static_cast<BYTE*>(locked);
    RenderEffectTechnique* technique = nullptr;
    IDirect3DBaseTexture9* texture = nullptr;
    // Makes the first record set its texture even when that is null, which would otherwise compare
    // equal to the initial value.
    bool textureSet = false;
    int pending = 0;
    for (int i = 0; i < count; ++i) {
        const VZ_Render2DRecord& record = list[i];
        if (!shadowPass && record.pxTechnique != technique) {
            // The pending quads belong to the old technique, so they are drawn before it ends.
            if (pending > 0) DrawPending(m_pxVertices, bytes, pending);
            if (technique != nullptr) technique->End();
            technique = record.pxTechnique;
            if (technique != nullptr) technique->Begin(0);
        }
        if (!textureSet || record.pxTexture != texture) {
            // With six records of one texture and then four of another, the seventh draws 24
            // vertices here and the last four quads are drawn after the loop.
            if (pending > 0) DrawPending(m_pxVertices, bytes, pending);
            texture = record.pxTexture;
            textureSet = true;
            if (!shadowPass) {
                effect.Parameter(VZ_ObjectsEffect::kObjectTexture).SetTexture(texture);
                // The technique has already begun, so the new texture needs the commit to take
                // effect.
                effect.CommitChanges();
            } else if (shadows != nullptr) {
                shadows->SetAlphaTexture(texture, true);
            }
        }
        if (bytes == nullptr) break;  // a relock failed
        std::memcpy(bytes + static_cast<size_t>(pending) * 4 * kStride, record.axVertices, 4 * kStride);
        if (++pending == kBatchQuads) DrawPending(m_pxVertices, bytes, pending);
    }
    // A list of 128 matching records was already drawn inside the loop; that leaves an empty lock
    // to release and nothing pending.
    if (bytes != nullptr) m_pxVertices->Unlock();
    if (pending > 0)
        DrawIndexedPrims(D3DPT_TRIANGLELIST, 0, 0, 4 * static_cast<UINT>(pending), 0, 2 * static_cast<UINT>(pending));
    if (!shadowPass && technique != nullptr) technique->End();
    VZ_Rendering::SetAlphaRef(0);
    VZ_Rendering::SetAlphaFunc(D3DCMP_GREATER);
    count = 0;
}

void VZ_Render2DObjects::InvalidateDeviceObjects()
{
    // Default-pool resources must be released before the device can be reset. Queued records
    // survive, as DrawList returns early without buffers.
    m_pxVertices.Reset();
    m_pxIndices.Reset();
}

void VZ_Render2DObjects::RestoreDeviceObjects()
{
    InvalidateDeviceObjects();
    m_pxVertices.Reset(VZ_Rendering::CreateVertexBuffer(kVertexBytes, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, kFVF,
                                                        D3DPOOL_DEFAULT, u"VZ_Render2DObjects::RestoreDeviceObjects"));
    m_pxIndices.Reset(VZ_Rendering::CreateIndexBuffer(kIndexCount * sizeof(WORD), D3DUSAGE_WRITEONLY, D3DFMT_INDEX16,
                                                      D3DPOOL_DEFAULT));
    void* locked = nullptr;
    if (m_pxIndices != nullptr && SUCCEEDED(m_pxIndices->Lock(0, 0, &locked, 0))) {
        WORD* index = static_cast<WORD*>(locked);
        for (int quad = 0; quad < kBatchQuads; ++quad) {
            // Splits the fan into two triangles: quad 2 starts at vertex 8 and gets 8, 9, 10 and
            // 8, 10, 11. Batches start at vertex 0, so one fill serves them all.
            const WORD base = static_cast<WORD>(4 * quad);
            const WORD pattern[6] = {base, static_cast<WORD>(base + 1), static_cast<WORD>(base + 2),
                                     base, static_cast<WORD>(base + 2), static_cast<WORD>(base + 3)};
            std::memcpy(index + 6 * quad, pattern, sizeof(pattern));
        }
        m_pxIndices->Unlock();
    }
}

}  // namespace VZR
