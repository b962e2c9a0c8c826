/*
 * Draws trees through Direct3D 9 as branches, fronds, leaf cards, leaf meshes and billboards, for
 * the main view, shadow maps, a sun-dimmed pass, editor marking and single previews. The public
 * entry points set the matrix, and some also the light or camera, then go to RenderPasses for a
 * numbered instance list or to RenderInstance for one tree. Geometry draws run inside a technique
 * begun by ForEachGeometryKind, while billboards are written as quads into one shared dynamic
 * vertex buffer. Effect parameters, the library's camera, the pass mask and the marked-tree lists
 * are shared state, so passes that change the camera or mask for their own use put it back.
 * Initialise must run before drawing, and the dynamic buffer has to be released and recreated
 * around a device reset.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "features/VZ_Obj3D.h"
#include "features/VZ_PlacedServices.h"
#include "foundation/VZ_Log.h"
#include "foundation/VZ_Random.h"
#include "platform/d3dx/VZD3DXMath.h"
#include "render/VZ_RenderInstance.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_SceneLighting.h"
#include "render/VZ_SceneView.h"
#include "render/VZ_Texture.h"
#include "scenery/trees/SpeedTreeEngine.h"
#include "scenery/trees/SpeedTreeInstance.h"
#include "scenery/trees/SpeedTreeObject.h"
#include "scenery/trees/SpeedTreeVertexStream.h"
#include "scenery/trees/VZ_SpeedTreeBaseBuffer.h"
#include "scenery/sky/VZ_Sky.h"

namespace VZR {

namespace {

// Four floats of position plus two sets of three texture coordinates make 10 floats, or 40 bytes,
// per vertex. The array v in WriteBillboardQuads must keep this layout.
constexpr DWORD kBillboardFVF = D3DFVF_XYZW | D3DFVF_TEX2 | D3DFVF_TEXCOORDSIZE3(0) | D3DFVF_TEXCOORDSIZE3(1);
constexpr float kDegToRad = 0.017453292f;

// The base vertex is fixed at 0, so the indices and minIndex count from the start of the bound
// vertex buffer. An empty range or a missing device draws nothing, and a failed draw is logged but
// not reported to the caller.
void DrawIndexed(D3DPRIMITIVETYPE type, UINT minIndex, UINT vertices, UINT start, UINT primitives)
{
    IDirect3DDevice9* device = VZ_Rendering::GetDevice();
    if (!device || primitives == 0) return;
    if (FAILED(device->DrawIndexedPrimitive(type, 0, minIndex, vertices, start, primitives)))
        LogMessage(u"ERROR WITH CALL TO DRAWINDEXEDPRIMS\n   %d; %d; %d; %d; %d; %d\n", int(type), 0, int(minIndex),
                   int(vertices), int(start), int(primitives));
}

// Returns null both when the slot has no texture and when the texture has no device object, so
// callers need a single test.
IDirect3DBaseTexture9* TextureOf(const SpeedTreeObject& m, int slot)
{
    VZ_Texture* t = m.GetTexture(slot);
    return t ? t->GetTexture() : nullptr;
}

}  // namespace

// Runs draw once per geometry kind whose bit is in the pass mask, with that kind's current
// technique already begun. The callback may end the technique for a while but has to leave it
// begun, because End follows here.
template <class Draw> void SpeedTreeEngine::ForEachGeometryKind(Draw draw)
{
    // Leaf cards and leaf meshes share one mask bit, so kPassLeaves yields two rounds with
    // different techniques.
    const int kinds[4][2] = {{kPassBranches, SpeedTreeRenderEffect::kKindBranches},
                             {kPassFronds, SpeedTreeRenderEffect::kKindFronds},
                             {kPassLeaves, SpeedTreeRenderEffect::kKindLeafCards},
                             {kPassLeaves, SpeedTreeRenderEffect::kKindLeafMeshes}};
    for (const auto& k : kinds) {
        if (!(m_uiPassMask & uint32_t(k[0]))) continue;
        RenderEffectTechnique& technique = m_xEffect.Current(SpeedTreeRenderEffect::Kind(k[1]));
        // A technique that fails to begin costs just its own kind; the loop goes on with the next
        // one, and End is not called for it.
        if (!technique.Begin(0)) continue;
        draw(k[1]);
        technique.End();
    }
}

// Returns 0 only when the base class fails. Without a device, or when a billboard buffer can't be
// made, it still returns 1, and the drawing code tests for the buffers itself.
int SpeedTreeEngine::Initialise(const SpeedTreeEngineParams& xParams)
{
    if (!SpeedTreeEngineBase::Initialise(xParams)) return 0;
    // The wind's counts are read after the base initialisation, and the same two numbers go to the
    // vertex stream and the effect so that both agree on the array sizes.
    if (m_pxVertexStream) m_pxVertexStream->SetCounts(m_xWind.GetNumLeafAngles(), m_xWind.GetNumWindMatrices());
    if (VZ_Rendering::GetDevice()) {
        m_xEffect.Load(xParams.pszEffectFile, xParams.uiEffectFlags, m_xWind.GetNumWindMatrices(),
                       m_xWind.GetNumLeafAngles());
        BillboardRestoreDeviceObjects();
        // The index pattern doesn't change, so it is built once in the managed pool, which
        // Direct3D restores after a device reset. Each quad takes six 16-bit indices of two bytes.
        if (!m_pxBillboardIndices && SUCCEEDED(VZ_Rendering::GetDevice()->CreateIndexBuffer(
                                         kBillboardQuadsPerDraw * 6 * 2, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16,
                                         D3DPOOL_MANAGED, &m_pxBillboardIndices, nullptr))) {
            void* p = nullptr;
            if (SUCCEEDED(m_pxBillboardIndices->Lock(0, 0, &p, 0))) {
                auto* idx = static_cast<uint16_t*>(p);
                for (UINT q = 0; q < kBillboardQuadsPerDraw; ++q) {
                    const uint16_t v = uint16_t(q * 4);
                    // Two triangles share the diagonal from corner 0 to corner 2. Quad 1 gives 4,
                    // 5, 6 and 4, 6, 7. As the indices are 16 bits wide, kBillboardQuadsPerDraw
                    // can't exceed 16384, whose last vertex is 65535.
                    const uint16_t quad[6] = {v, uint16_t(v + 1), uint16_t(v + 2), v, uint16_t(v + 2), uint16_t(v + 3)};
                    std::memcpy(idx + q * 6, quad, sizeof quad);
                }
                m_pxBillboardIndices->Unlock();
            }
        }
    }
    m_iPlacedCount = 0;
    m_iSelectionCapacity = 1000;
    // This is a reservation to avoid early reallocation, not a limit: the marked lists are filled
    // with push_back and may grow past it.
    m_vSelected.reserve(size_t(m_iSelectionCapacity));
    m_vHighlighted.reserve(size_t(m_iSelectionCapacity));
    return 1;
}

// Does nothing when the buffer already exists, so Initialise and RestoreDeviceObjects can both
// call it without leaking a buffer.
void SpeedTreeEngine::BillboardRestoreDeviceObjects()
{
    IDirect3DDevice9* device = VZ_Rendering::GetDevice();
    if (m_pxBillboardVertices || !device) return;
    // A failure leaves the buffer absent: billboards are then skipped, the rest still draws.
    device->CreateVertexBuffer(kBillboardQuadsPerDraw * 4 * 4 * kBillboardVertexSize,
                               D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, kBillboardFVF, D3DPOOL_DEFAULT,
                               &m_pxBillboardVertices, nullptr);
}

// Only the vertex buffer goes, because it lives in the default pool and Direct3D refuses to reset
// a device while such a resource is held. Clearing the pointer is what lets
// BillboardRestoreDeviceObjects create it again.
void SpeedTreeEngine::InvalidateDeviceObjects()
{
    if (m_pxBillboardVertices) {
        m_pxBillboardVertices->Release();
        m_pxBillboardVertices = nullptr;
    }
}

void SpeedTreeEngine::RestoreDeviceObjects()
{
    BillboardRestoreDeviceObjects();
}

// Runs the base update first, then passes the frame's light, wind matrices and camera angles on to
// the effect. The render calls reuse the light stored here.
void SpeedTreeEngine::Update(float fSeconds, const float* pCameraPosition)
{
    SpeedTreeEngineBase::Update(fSeconds, pCameraPosition);
    const VZ_Vector3& light = GetSceneLightDirection();
    const float dir[3] = {light.x, light.y, light.z};
    // The sun's glare colour, dimmed by the cloud cover in front of the sun.
    const DWORD glare = VZ_Sky::GetGlareColour();
    // The colour is packed with red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7. For
    // example, 0x00FF8000 becomes 1.0, about 0.502 and 0.0.
    const float colour[3] = {float((glare >> 16) & 0xFF) / 255.0f, float((glare >> 8) & 0xFF) / 255.0f,
                             float(glare & 0xFF) / 255.0f};
    SetLight(dir, colour);
    m_xWind.SetEffectWindMatrices(m_xEffect);
    m_xEffect.SetCameraAngles();
}

// The instance lists are emptied before the models go, since the lists drawn here are members of
// the model objects. Released pointers are set to null, so a second call doesn't release the
// buffers twice.
void SpeedTreeEngine::Shutdown()
{
    InvalidateDeviceObjects();
    if (m_pxBillboardIndices) {
        m_pxBillboardIndices->Release();
        m_pxBillboardIndices = nullptr;
    }
    m_xEffect.Release();
    ClearAllInstanceLists();
    ClearMissingModelLists();
    DeleteAllModels();
}

void SpeedTreeEngine::RenderInstanceListPlain(int n)
{
    RenderInstanceList(n, 0);
}

// Draws list n with the scene's light and view matrix. A nonzero iEditor takes positions and
// angles straight from the instances and draws marked trees with their own techniques.
void SpeedTreeEngine::RenderInstanceList(int n, int iEditor)
{
    VZ_Rendering::SetAlphaBlendEnable(FALSE);
    if (VZ_ShadowMapManager* shadows = VZ_ShadowMapManager::Current()) shadows->SetEffectMatrices(nullptr, m_xEffect);
    m_xEffect.Parameter(SpeedTreeRenderEffect::kLightDiffuse)
        .SetFloat3(m_afLightColour[0], m_afLightColour[1], m_afLightColour[2]);
    m_xEffect.Parameter(SpeedTreeRenderEffect::kLightDir).SetFloat3(m_afLightDir[0], m_afLightDir[1], m_afLightDir[2]);
    // With no view matrix set, the effect keeps the one it had from an earlier pass.
    if (m_pxViewProjection) m_xEffect.Parameter(SpeedTreeRenderEffect::kModelViewProj).SetMatrix(m_pxViewProjection);
    RenderPasses(n, iEditor, 1);
}

void SpeedTreeEngine::RenderFromCamera(const D3DXMATRIX& xMatrix, const float* pPosition, const float* pDirection,
                                       float fEpsilon)
{
    RenderShadowList(xMatrix, pPosition, pDirection, fEpsilon, 2, 1);
}

// Draws list 0 unfiltered, so hidden trees and trees without this frame's level-of-detail stamp
// are drawn into the map as well.
void SpeedTreeEngine::RenderForShadowMap(const D3DXMATRIX& xMatrix, const float* pPosition, const float* pDirection,
                                         float fEpsilon)
{
    RenderShadowList(xMatrix, pPosition, pDirection, fEpsilon, 0, 0);
}

// Switches the effect to technique set 4 and the library to the given camera, draws the list, then
// puts both back. The view-projection matrix is not put back, so a later pass has to set its own.
void SpeedTreeEngine::RenderShadowList(const D3DXMATRIX& xMatrix, const float* pPosition, const float* pDirection,
                                       float fEpsilon, int n, int iFiltering)
{
    // The branch kind's variant stands for the whole set: ApplyTechniqueSet at the end puts all
    // kinds back to this one number.
    const int before = m_xEffect.GetCurrentVariant(SpeedTreeRenderEffect::kKindBranches);
    m_xEffect.ApplyTechniqueSet(4);
    m_xEffect.Parameter(SpeedTreeRenderEffect::kShadowEpsilon).SetFloat(fEpsilon);
    m_xEffect.Parameter(SpeedTreeRenderEffect::kModelViewProj).SetMatrix(&xMatrix);
    float savedPos[3], savedDir[3];
    CSpeedTreeRT::GetCamera(savedPos, savedDir);
    CSpeedTreeRT::SetCamera(pPosition, pDirection);
    // Changing the library's camera doesn't by itself reach the effect, so the angles are sent
    // again after each SetCamera, here and when the old camera returns.
    m_xEffect.SetCameraAngles();
    RenderPasses(n, 0, iFiltering);
    CSpeedTreeRT::SetCamera(savedPos, savedDir);
    m_xEffect.SetCameraAngles();
    m_xEffect.ApplyTechniqueSet(before);
}

// Draws list 4 with reduced diffuse light. If the billboard pass is enabled, the list is drawn as
// billboards alone; otherwise the enabled geometry passes draw it.
void SpeedTreeEngine::RenderSunDimmed(const D3DXMATRIX& xMatrix, const float* pPosition, const float* pDirection)
{
    // Scales by the clear part of the sky and then by 0.75: a cloud cover of 0.2 gives 0.8 * 0.75
    // = 0.6, and full cover gives 0. It goes back to 1 at the end so later passes aren't dimmed.
    m_xEffect.Parameter(SpeedTreeRenderEffect::kDiffuseScale).SetFloat((1.0f - GetSceneCloudCover()) * 0.75f);
    m_xEffect.Parameter(SpeedTreeRenderEffect::kModelViewProj).SetMatrix(&xMatrix);
    float savedPos[3], savedDir[3];
    CSpeedTreeRT::GetCamera(savedPos, savedDir);
    CSpeedTreeRT::SetCamera(pPosition, pDirection);
    m_xEffect.SetCameraAngles();
    const uint32_t savedMask = m_uiPassMask, savedRegion = m_uiRegionLod;
    if (m_uiPassMask & kPassBillboards) {
        m_uiPassMask = kPassBillboards;
        m_uiRegionLod = 0;  // the region method's quads are another list's
        // Makes WriteBillboardQuads accept trees whose own billboard flag is off. Without it, near
        // trees would vanish from this pass, as their geometry has just been masked out.
        m_bEveryBillboard = true;
    }
    RenderPasses(4, 0, 1);
    m_uiPassMask = savedMask;
    m_uiRegionLod = savedRegion;
    m_bEveryBillboard = false;
    CSpeedTreeRT::SetCamera(savedPos, savedDir);
    m_xEffect.SetCameraAngles();
    m_xEffect.Parameter(SpeedTreeRenderEffect::kLightDir).SetFloat3(m_afLightDir[0], m_afLightDir[1], m_afLightDir[2]);
    m_xEffect.Parameter(SpeedTreeRenderEffect::kDiffuseScale).SetFloat(1.0f);
}

// Draws one tree outside the instance lists by passing an array of one to the same functions the
// lists use. Filtering is off, so the hidden flag and an old level-of-detail stamp don't stop it.
void SpeedTreeEngine::RenderInstance(SpeedTreeInstance& xInstance)
{
    SpeedTreeObject* model = xInstance.GetTreeModel();
    if (!model) return;
    if (m_pxViewProjection) m_xEffect.Parameter(SpeedTreeRenderEffect::kModelViewProj).SetMatrix(m_pxViewProjection);
    if (VZ_ShadowMapManager* shadows = VZ_ShadowMapManager::Current()) shadows->SetEffectMatrices(nullptr, m_xEffect);
    m_xEffect.Parameter(SpeedTreeRenderEffect::kLightDiffuse)
        .SetFloat3(m_afLightColour[0], m_afLightColour[1], m_afLightColour[2]);
    m_xEffect.Parameter(SpeedTreeRenderEffect::kLightDir).SetFloat3(m_afLightDir[0], m_afLightDir[1], m_afLightDir[2]);
    m_xWind.SetEffectWindMatrices(m_xEffect);
    SpeedTreeInstance* const one[1] = {&xInstance};
    ForEachGeometryKind([&](int kind) { GeometryItems(*model, kind, one, 1, false, false); });
    if (m_uiPassMask & kPassBillboards) {
        SetBillboardParameters();
        // No billboard technique is active at this point, so the unbatched form is used, which
        // begins and ends the technique around its own draw.
        UnbatchedBillboards(*model, one, 1, false, false);
    }
}

// Builds a temporary instance on the stack, gives it the requested pose and level of detail, and
// draws it through RenderInstance. A null model draws nothing.
void SpeedTreeEngine::RenderPreview(const D3DXMATRIX& xMatrix, const float afPosition[3], const float afRotation[3],
                                    const float afScale[3], SpeedTreeObject* pxModel, float fLod)
{
    if (!pxModel) return;
    SpeedTreeInstance preview(this, afPosition);
    preview.SetRotation(VZ_Vector3(afRotation[0], afRotation[1], afRotation[2]));
    preview.SetScaleXYZ(afScale[0], afScale[1], afScale[2]);
    // The model is lent, not joined: the preview is in none of its lists.
    preview.SetModel(pxModel, -1);
    preview.SetLod(fLod);
    // The bounds are worked out last, once rotation, scale and model are all in place.
    preview.UpdateBounds();
    const D3DXMATRIX* saved = m_pxViewProjection;
    // RenderInstance reads the matrix through this member. The pointer refers to the caller's
    // argument, so it must be put back before returning or it could outlive the matrix.
    m_pxViewProjection = &xMatrix;
    RenderInstance(preview);
    m_pxViewProjection = saved;
    // The model belongs to someone else, so it is detached before the temporary instance is
    // destroyed at the end of the scope.
    preview.DetachModel();
}

// Draws the common placeholder model at the place of each tree recorded in m_xMissing, with that
// tree's position, angles, scale and bounds. Without a placeholder model it draws nothing.
void SpeedTreeEngine::RenderMissingModelPlaceholders()
{
    VZ_Model* placeholder = PlacedServices().m_pxPlaceholderModel;
    if (!placeholder) return;
    for (const auto& record : m_xMissing)
        for (int i = 0; i < record.second->iCount; ++i) {
            const SpeedTreeInstance& t = *record.second->vItems[size_t(i)];
            VZ_RenderInstance instance;
            instance.xPosition = t.GetRaisedPosition();
            instance.xAngles = t.GetRotationAngles();
            instance.xScale = t.GetScale();
            // Type 1 is for highlighted trees, 2 for selected ones and 0 for the rest. A tree with
            // both flags gets 1, because the highlight is tested first.
            instance.iRenderType = (t.GetFlags() & SpeedTreeInstance::kFlagHighlighted) ? 1
                                   : (t.GetFlags() & SpeedTreeInstance::kFlagSelected)  ? 2
                                                                                        : 0;
            instance.iRotationDirty = 1;
            VZ_Obj3D::RenderPlacedModel(placeholder, instance, t.GetOwnBounds());
        }
}

void SpeedTreeEngine::DrawShadowInstances(VZ_ShadowMapEffect& /*effect*/, const D3DXMATRIX& lightMatrix,
                                          const VZ_Vector3& cameraPosition, const VZ_Vector3& lightDirection,
                                          float epsilon)
{
    for (const auto& standIn : m_vShadowStandIns) standIn->AddToList(2);
    // Leaf cards face the light in the map, so their shadows have the crown's shape.
    const float pos[3] = {cameraPosition.x, cameraPosition.y, cameraPosition.z};
    const float dir[3] = {lightDirection.x, lightDirection.y, lightDirection.z};
    RenderFromCamera(lightMatrix, pos, dir, epsilon);
}

void SpeedTreeEngine::SetShadowStandIns(const VZ_Vector3* pvAt)
{
    // The list has to be emptied before the vector, which owns the instances; the other way round
    // it would hold pointers to destroyed trees.
    ClearInstanceList(2);  // holds the stand-ins until the next map's query
    m_vShadowStandIns.clear();
    if (!pvAt) return;
    // A stand-in takes a wind phase from the game's random numbers: a scripted run's stay as
    // they were.
    const uint32_t uSeed = GetRandomSeed();
    const float afAt[3] = {pvAt->x, pvAt->y, pvAt->z};
    for (auto& m : m_xModels) {
        if (!m.second) continue;
        for (const float fLod : {1.0f, 0.0f}) {
            auto pxStandIn = std::make_unique<SpeedTreeInstance>(this, afAt);
            // Lent, not joined: the model's own lists never hold it.
            pxStandIn->SetModel(m.second.get(), -1);
            pxStandIn->SetLod(fLod);
            pxStandIn->UpdateBounds();
            m_vShadowStandIns.push_back(std::move(pxStandIn));
        }
    }
    // Puts the generator back to the seed read above, so the number of models has no influence on
    // later random numbers.
    SeedRandom(uSeed);
}

// Decides whether a tree is left out of a pass. Unfiltered passes leave out none. Filtered ones
// drop hidden trees and, outside the editor, those whose stamp differs from the current frame
// counter.
bool SpeedTreeEngine::Skip(const SpeedTreeInstance& t, bool bEditor, bool bFilter) const
{
    if (!bFilter) return false;
    if (t.GetFlags() & SpeedTreeInstance::kFlagHidden) return true;
    return !bEditor && t.m_iLodStamp != m_iFrameCounter;
}

// Sends one tree's placement to the effect. The editor form builds the rotation from the
// instance's angles on the spot, while the normal form uses the world position and matrix stored
// in the instance, which saves that work per tree.
void SpeedTreeEngine::SetInstanceParameters(const SpeedTreeInstance& t, bool bEditor)
{
    if (bEditor) {
        D3DXMATRIX rot;
        const VZ_Vector3& angles = t.GetRotationAngles();
        // D3DX takes yaw, pitch and roll in that order, meaning the angles about y, x and z, so
        // the components are not passed in x, y, z order.
        D3DXMatrixRotationYawPitchRoll(&rot, angles.y, angles.x, angles.z);
        m_xEffect.Parameter(SpeedTreeRenderEffect::kTreePos)
            .SetFloat3(t.GetRaisedPosition().x, t.GetRaisedPosition().y, t.GetRaisedPosition().z);
        m_xEffect.Parameter(SpeedTreeRenderEffect::kTreeRot).SetMatrix(&rot);
    } else {
        m_xEffect.Parameter(SpeedTreeRenderEffect::kTreePos)
            .SetFloat3(t.m_afWorldPosition[0], t.m_afWorldPosition[1], t.m_afWorldPosition[2]);
        m_xEffect.Parameter(SpeedTreeRenderEffect::kTreeRot).SetMatrix(&t.m_xRotation);
    }
    m_xEffect.Parameter(SpeedTreeRenderEffect::kTreeScale).SetFloat3(t.GetScale().x, t.GetScale().y, t.GetScale().z);
    // Trees share the same wind matrices; this per-tree offset keeps them from all swaying in
    // step.
    m_xEffect.Parameter(SpeedTreeRenderEffect::kWindMatrixOffset).SetFloat(t.m_fWindPhase);
}

// The common path for the list passes: geometry kinds first, then billboards, over all loaded
// models. An n outside the lists is ignored.
void SpeedTreeEngine::RenderPasses(int n, int iEditor, int iFiltering)
{
    if (n < 0 || n >= SpeedTreeObject::kNumLists) return;
    // Only list 0 is ever filtered; the other lists are drawn as they were filled, whatever
    // iFiltering says.
    const bool filter = n == 0 && iFiltering != 0;
    const bool editor = iEditor != 0;
    // The editor's marked lists gather every model's marked trees of one pass, so after the
    // passes they hold all of them, not only the last model's.
    auto startMarked = [&] {
        if (!editor) return;
        m_vSelected.clear();
        m_vHighlighted.clear();
    };
    ForEachGeometryKind([&](int kind) {
        startMarked();
        for (auto& m : m_xModels)
            if (m.second) GeometryPass(*m.second, kind, n, editor, filter);
    });
    if (m_uiPassMask & kPassBillboards) {
        m_iBillboardDraws = 0;
        SetBillboardParameters();
        // Marked trees need other techniques than the plain ones, so the editor path doesn't begin
        // one here; UnbatchedBillboards handles that for each group.
        if (editor) {
            startMarked();
            for (auto& m : m_xModels)
                if (m.second)
                    UnbatchedBillboards(*m.second, m.second->m_axLists[n].vItems.data(), m.second->m_axLists[n].iCount,
                                        true, filter);
            return;
        }
        RenderEffectTechnique& technique = m_xEffect.Current(SpeedTreeRenderEffect::kKindBillboards);
        if (!technique.Begin(0)) return;
        // The buffers are the same for all models, so they are bound once for the whole loop.
        // Region quads are drawn from memory and don't need them.
        if (!m_uiRegionLod && m_pxBillboardVertices && m_pxBillboardIndices) {
            VZ_Rendering::SetFVF(kBillboardFVF);
            VZ_Rendering::SetStreamSource(m_pxBillboardVertices, 0, kBillboardVertexSize);
            VZ_Rendering::SetIndices(m_pxBillboardIndices);
        }
        for (auto& m : m_xModels)
            if (m.second && m.second->m_iNumImages > 0) BatchedBillboards(*m.second, n, filter);
        technique.End();
    }
}

void SpeedTreeEngine::GeometryPass(SpeedTreeObject& m, int kind, int n, bool bEditor, bool bFilter)
{
    auto& list = m.m_axLists[n];
    GeometryItems(m, kind, list.vItems.data(), list.iCount, bEditor, bFilter);
}

// Draws the given trees of one model for one kind, with that kind's current technique already
// begun by the caller. In the editor, marked trees are set aside and drawn afterwards with variant
// techniques, and the original technique is begun again before returning.
void SpeedTreeEngine::GeometryItems(SpeedTreeObject& m, int kind, SpeedTreeInstance* const* items, int count,
                                    bool bEditor, bool bFilter)
{
    const bool leafMeshes = kind == SpeedTreeRenderEffect::kKindLeafMeshes;
    const bool leaves = leafMeshes || kind == SpeedTreeRenderEffect::kKindLeafCards;
    VZ_SpeedTreeBaseBuffer* buffer = kind == SpeedTreeRenderEffect::kKindBranches ? m.m_pxBranchBuffer.get()
                                     : kind == SpeedTreeRenderEffect::kKindFronds ? m.m_pxFrondBuffer.get()
                                     : leafMeshes                                 ? nullptr
                                                                                  : m.m_pxLeafCardBuffer.get();
    const bool present = leafMeshes ? m.m_xLeafMeshes.GetVertexBuffer() && m.m_xLeafMeshes.GetIndexBuffer()
                                    : buffer && buffer->m_pxVertices && buffer->m_pxIndices;
    if (count == 0 || !present) return;
    // This model's marked trees are appended after those of the models drawn before it.
    const size_t firstSelected = m_vSelected.size(), firstHighlighted = m_vHighlighted.size();
    const std::vector<SpeedTreeObject::LevelRange>& ranges =
        kind == SpeedTreeRenderEffect::kKindBranches ? m.m_vBranchRanges
        : kind == SpeedTreeRenderEffect::kKindFronds ? m.m_vFrondRanges
        : leafMeshes                                 ? m.m_vLeafMeshRanges
                                                     : m.m_vLeafCardRanges;
    // Branches use material 0, fronds 1, and both leaf kinds share 2.
    const int material = kind == SpeedTreeRenderEffect::kKindBranches ? 0
                         : kind == SpeedTreeRenderEffect::kKindFronds ? 1
                                                                      : 2;
    bool first = true;
    // Runs at the first tree that has something to draw, so a model whose trees are all skipped
    // costs no texture, material or buffer changes. It runs once per call, as effect parameters
    // and bound buffers stay valid when the technique changes for marked trees.
    auto setUpModel = [&] {
        first = false;
        const auto& mat = m.m_axMaterials[material];
        m_xEffect.Parameter(SpeedTreeRenderEffect::kMaterialAmbient)
            .SetFloat3(mat.afColours[1][0], mat.afColours[1][1], mat.afColours[1][2]);
        m_xEffect.Parameter(SpeedTreeRenderEffect::kMaterialDiffuse)
            .SetFloat3(mat.afColours[0][0], mat.afColours[0][1], mat.afColours[0][2]);
        if (kind == SpeedTreeRenderEffect::kKindBranches) {
            if (IDirect3DBaseTexture9* tex = TextureOf(m, 0))
                m_xEffect.Parameter(SpeedTreeRenderEffect::kBranchDiffuseTexture).SetTexture(tex);
            if (IDirect3DBaseTexture9* tex = TextureOf(m, 2))
                m_xEffect.Parameter(SpeedTreeRenderEffect::kBranchNormalTexture).SetTexture(tex);
        } else if (kind == SpeedTreeRenderEffect::kKindFronds) {
            if (IDirect3DBaseTexture9* tex = TextureOf(m, SpeedTreeObject::kSlotFrond))
                m_xEffect.Parameter(SpeedTreeRenderEffect::kFrondDiffuseTexture).SetTexture(tex);
        } else {
            if (IDirect3DBaseTexture9* tex = TextureOf(m, SpeedTreeObject::kSlotLeaf))
                m_xEffect.Parameter(SpeedTreeRenderEffect::kLeafDiffuseTexture).SetTexture(tex);
            m_xEffect.Parameter(SpeedTreeRenderEffect::kLeafAngleScalars)
                .SetFloat2(m.m_afLeafAngleScalars[0], m.m_afLeafAngleScalars[1]);
            float rock[3] = {}, rustle[3] = {};
            m_xWind.GetLeafRockingAngles(rock, 3);
            m_xWind.GetLeafRustlingAngles(rustle, 3);
            float angles[12] = {};
            // The local arrays hold three angles, so a wind with more is cut to three.
            const int angleCount = std::min(3, m_xWind.GetNumLeafAngles());
            for (int a = 0; a < angleCount; ++a) {
                // Each leaf angle takes four floats: rocking, rustling, then two zeros. The wind
                // gives degrees and the effect gets radians, so 90 becomes about 1.571. With two
                // angles, 8 floats are sent.
                angles[a * 4] = rock[a] * kDegToRad;
                angles[a * 4 + 1] = rustle[a] * kDegToRad;
            }
            m_xEffect.Parameter(SpeedTreeRenderEffect::kLeafAngles).SetFloatArray(angles, UINT(angleCount * 4));
        }
        if (leafMeshes) {
            m.m_xLeafMeshes.Bind();
            VZ_Rendering::SetIndices(m.m_xLeafMeshes.GetIndexBuffer());
        } else {
            buffer->Bind();
        }
    };
    // Draws the instance's levels of this kind; false when it has none.
    auto draw = [&](const SpeedTreeInstance& t, bool editorForm) {
        int levels[2] = {-1, -1};
        float alpha[2] = {84.0f, 84.0f};
        if (leaves) {
            // Leaves can show two levels at once, held in slots 2 and 3, each with its own alpha
            // threshold. 255 means no level, and a level beyond the model's count is ignored too.
            for (int l = 0; l < 2; ++l)
                if (t.m_abLevels[2 + l] != 255 && t.m_abLevels[2 + l] < m.m_iNumLeafLevels) {
                    levels[l] = t.m_abLevels[2 + l];
                    alpha[l] = t.m_afAlpha[2 + l];
                }
        } else {
            // Branches and fronds show one level each, from slots 0 and 1, so the second entry
            // stays at -1.
            const int slot = kind == SpeedTreeRenderEffect::kKindBranches ? 0 : 1;
            if (t.m_abLevels[slot] != 255) {
                levels[0] = t.m_abLevels[slot];
                alpha[0] = t.m_afAlpha[slot];
            }
        }
        if (levels[0] < 0 && levels[1] < 0) return;
        if (first) setUpModel();
        SetInstanceParameters(t, editorForm);
        for (int l = 0; l < 2; ++l) {
            if (levels[l] < 0 || size_t(levels[l]) >= ranges.size()) continue;
            const SpeedTreeObject::LevelRange& r = ranges[size_t(levels[l])];
            // The threshold is cut to a whole number, so 84.9 is sent as 84.
            m_xEffect.Parameter(SpeedTreeRenderEffect::kAlphaRef).SetInt(INT(alpha[l]));
            // The technique is already active, so changed parameters reach the device only after
            // this call. Without it the draw would use the values of the tree or level before.
            m_xEffect.CommitChanges();
            // uiCount differs by kind: indices for leaf meshes, triangles for leaf cards, and
            // strip indices for branches and fronds. So 36 mesh indices make 12 triangles and a
            // strip of 10 makes 8. uiMax is inclusive: 100 to 149 is 50 vertices.
            if (leafMeshes) DrawIndexed(D3DPT_TRIANGLELIST, r.uiMin, r.uiMax - r.uiMin + 1, r.uiStart, r.uiCount / 3);
            else if (kind == SpeedTreeRenderEffect::kKindLeafCards)
                DrawIndexed(D3DPT_TRIANGLELIST, r.uiMin, r.uiMax - r.uiMin + 1, r.uiStart, r.uiCount);
            else if (r.uiCount > 2)
                DrawIndexed(D3DPT_TRIANGLESTRIP, r.uiMin, r.uiMax - r.uiMin + 1, r.uiStart, r.uiCount - 2);
        }
    };
    for (int i = 0; i < count; ++i) {
        SpeedTreeInstance& t = *items[i];
        if (Skip(t, bEditor, bFilter)) continue;
        // A tree that is both selected and highlighted goes to the selected list alone, so it
        // isn't drawn twice.
        if (bEditor && (t.GetFlags() & SpeedTreeInstance::kFlagSelected)) {
            m_vSelected.push_back(&t);
            continue;
        }
        if (bEditor && (t.GetFlags() & SpeedTreeInstance::kFlagHighlighted)) {
            m_vHighlighted.push_back(&t);
            continue;
        }
        draw(t, bEditor);
    }
    if (!bEditor || (m_vSelected.size() == firstSelected && m_vHighlighted.size() == firstHighlighted)) return;
    // The editor's marked trees with their own techniques; the current one goes on afterwards.
    RenderEffectTechnique& current = m_xEffect.Current(SpeedTreeRenderEffect::Kind(kind));
    // Techniques of one effect can't be nested, so the active one ends before a variant begins.
    current.End();
    const struct {
        const std::vector<SpeedTreeInstance*>* list;
        // Marks where this model's trees start. Those before it belong to earlier models and can't
        // be drawn with the buffers bound now.
        size_t first;
        int variant;
    } marked[] = {{&m_vSelected, firstSelected, 2}, {&m_vHighlighted, firstHighlighted, 3}};
    for (const auto& group : marked) {
        if (group.list->size() == group.first) continue;
        RenderEffectTechnique& technique = m_xEffect.Variant(SpeedTreeRenderEffect::Kind(kind), group.variant);
        if (!technique.Begin(0)) continue;
        for (size_t i = group.first; i < group.list->size(); ++i) draw(*(*group.list)[i], true);
        technique.End();
    }
    // The caller goes on to the next model and finally calls End, so the technique has to be
    // active again.
    current.Begin(0);
}

// Sets the billboard values shared by all models. They come from the library's current camera, so
// a pass that swaps the camera must do so before this runs.
void SpeedTreeEngine::SetBillboardParameters()
{
    float camPos[3], camDir[3];
    CSpeedTreeRT::GetCamera(camPos, camDir);
    float a[2] = {-m_afLightDir[0], m_afLightDir[2]};
    float c[2] = {-camDir[0], camDir[2]};
    const float la = std::hypot(a[0], a[1]), lc = std::hypot(c[0], c[1]);
    // The cosine of the angle between light and camera direction, seen from above. If either has
    // no horizontal part, as with a camera looking straight down, it is 0, which avoids a division
    // by zero.
    const float d = la > 0 && lc > 0 ? (a[0] * c[0] + a[1] * c[1]) / (la * lc) : 0.0f;
    // Maps the cosine to 0 to 1: the same direction gives 0, a right angle 0.5 and opposite
    // directions 1.
    m_xEffect.Parameter(SpeedTreeRenderEffect::kBillboardLightAdjust).SetFloat(1.0f - (d + 1.0f) / 2.0f);
    // The camera's heading, turned by half a circle and wrapped into 0 up to 2 pi. A direction of
    // (0, 0, 1) gives -pi/2 + pi = pi/2, and (0, 0, -1) gives 3 pi/2.
    float azimuth = std::atan2(-camDir[2], camDir[0]) + 3.14159265f;
    while (azimuth < 0.0f) azimuth += 6.2831853f;
    while (azimuth >= 6.2831853f) azimuth -= 6.2831853f;
    m_xEffect.Parameter(SpeedTreeRenderEffect::kBillboardSpecialAzimuth).SetFloat(azimuth);
    m_xEffect.SetCameraAngles();
    D3DXMATRIX normals, binormals, tangents;
    // The library writes its vectors straight into the matrices from their first element, so they
    // need no copying before being sent.
    CSpeedTreeRT::GetBillboardLightingVectors(&normals._11, &binormals._11, &tangents._11);
    m_xEffect.Parameter(SpeedTreeRenderEffect::kBillboardNormals).SetMatrix(&normals);
    m_xEffect.Parameter(SpeedTreeRenderEffect::kBillboardBinormals).SetMatrix(&binormals);
    m_xEffect.Parameter(SpeedTreeRenderEffect::kBillboardTangents).SetMatrix(&tangents);
}

// Sets one model's billboard textures, image rectangles and material, which must happen before its
// quads are drawn.
void SpeedTreeEngine::BillboardModelParameters(SpeedTreeObject& m)
{
    if (IDirect3DBaseTexture9* tex = TextureOf(m, SpeedTreeObject::kSlotBillboard))
        m_xEffect.Parameter(SpeedTreeRenderEffect::kBillboardDiffuseTexture).SetTexture(tex);
    if (IDirect3DBaseTexture9* tex = TextureOf(m, SpeedTreeObject::kSlotBillboard + 2))
        m_xEffect.Parameter(SpeedTreeRenderEffect::kBillboardNormalTexture).SetTexture(tex);
    float rects[32 * 4] = {};
    // The array has room for 32 images of four floats each. A model with 40 images sends the first
    // 32, and the copy below is capped at the matching 128 floats.
    const int images = std::min(32, m.m_iNumImages);
    std::copy(m.m_vImageRects.begin(), m.m_vImageRects.begin() + std::min<size_t>(m.m_vImageRects.size(), 128), rects);
    m_xEffect.Parameter(SpeedTreeRenderEffect::kBillboardTexureCoords).SetFloatArray(rects, UINT(images * 4));
    m_xEffect.Parameter(SpeedTreeRenderEffect::kBillboardNumImages).SetInt(images);
    const auto& mat = m.m_axMaterials[2];
    m_xEffect.Parameter(SpeedTreeRenderEffect::kMaterialAmbient)
        .SetFloat3(mat.afColours[1][0], mat.afColours[1][1], mat.afColours[1][2]);
    m_xEffect.Parameter(SpeedTreeRenderEffect::kAlphaRef).SetInt(84);
    // In the batched path the technique is already begun, so the new model's values have to be
    // committed before its first draw.
    m_xEffect.CommitChanges();
}

// Draws one model's billboards inside the technique begun by RenderPasses. With region LOD on, the
// model's ready-made quads are drawn, and the list number and filter play no part.
void SpeedTreeEngine::BatchedBillboards(SpeedTreeObject& m, int n, bool bFilter)
{
    BillboardModelParameters(m);
    IDirect3DDevice9* device = VZ_Rendering::GetDevice();
    if (!device) return;
    if (m_uiRegionLod) {
        // The quads the region LOD method built; drawn from memory.
        if (m.m_vBillboardIndices.empty()) return;
        VZ_Rendering::SetFVF(kBillboardFVF);
        // The indices here are 32 bits wide, so a region's quads need not be split to fit the
        // 16-bit limit of the shared index buffer.
        device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, UINT(m.m_vBillboardVertices.size()),
                                       UINT(m.m_vBillboardIndices.size() / 3), m.m_vBillboardIndices.data(),
                                       D3DFMT_INDEX32, m.m_vBillboardVertices.data(), kBillboardVertexSize);
        ++m_iBillboardDraws;
        return;
    }
    auto& list = m.m_axLists[n];
    WriteBillboardQuads(m, list.vItems.data(), list.iCount, bFilter, nullptr);
}

void SpeedTreeEngine::WriteBillboardQuads(SpeedTreeObject& m, SpeedTreeInstance* const* items, int count, bool bFilter,
                                          RenderEffectTechnique* technique)
{
    // Without a technique the batches draw inside the caller's begin and end; with one, each
    // batch begins and ends it (and binds the buffers) itself.
    if (!m_pxBillboardVertices || !m_pxBillboardIndices) return;
    // The pointer itself is the switch: null means that the technique is active and the buffers
    // are bound already.
    const bool ownTechnique = technique != nullptr;
    float* out = nullptr;
    UINT quads = 0;
    auto lock = [&] {
        void* p = nullptr;
        // Discarding gives fresh memory while the device may still be reading the last batch, so
        // filling a new batch doesn't wait for that draw. The old contents are lost, so each batch
        // starts at vertex 0.
        out = SUCCEEDED(m_pxBillboardVertices->Lock(0, 0, &p, D3DLOCK_DISCARD)) ? static_cast<float*>(p) : nullptr;
        return out != nullptr;
    };
    auto flush = [&] {
        // The buffer must be unlocked before it is drawn from, and also when no quad was written,
        // so this comes before the test of the count.
        m_pxBillboardVertices->Unlock();
        out = nullptr;
        if (quads > 0) {
            if (!ownTechnique || technique->Begin(0)) {
                if (ownTechnique) {
                    VZ_Rendering::SetFVF(kBillboardFVF);
                    VZ_Rendering::SetStreamSource(m_pxBillboardVertices, 0, kBillboardVertexSize);
                    VZ_Rendering::SetIndices(m_pxBillboardIndices);
                }
                DrawIndexed(D3DPT_TRIANGLELIST, 0, quads * 4, 0, quads * 2);
                ++m_iBillboardDraws;
                if (ownTechnique) technique->End();
            }
        }
        quads = 0;
    };
    if (!lock()) return;
    for (int i = 0; i < count; ++i) {
        const SpeedTreeInstance& t = *items[i];
        // Takes trees flagged as billboards, or all of them while m_bEveryBillboard is set. The
        // editor argument is false, so with filtering on the frame stamp counts here.
        if (!(t.m_iBillboard || m_bEveryBillboard) || Skip(t, false, bFilter)) continue;
        for (int j = 0; j < 4; ++j) {
            const float* c = m.m_aafCorners[j];
            const VZ_Vector3 raised = t.GetRaisedPosition();
            // The four vertices of a quad repeat the tree's position; the corner number in w and
            // the values from m_aafCorners tell them apart. Widths follow the scale in x, and the
            // y rotation travels with each vertex.
            const float v[10] = {raised.x,
                                 raised.y,
                                 raised.z,
                                 float(j),
                                 c[4] * t.GetScale().x,
                                 c[5] * t.GetScale().x,
                                 t.GetRotationAngles().y,
                                 c[7],
                                 c[8],
                                 c[9]};
            std::memcpy(out + (quads * 4 + UINT(j)) * 10, v, sizeof v);
        }
        // A full buffer is drawn and locked again, so one tree more than the limit makes two
        // draws. If locking fails, the remaining trees are left out and nothing is left locked.
        if (++quads == kBillboardQuadsPerDraw) {
            flush();
            if (!lock()) return;
        }
    }
    // Draws the last, partly filled batch. After an exactly full one there are no quads left, and
    // this just unlocks.
    flush();
}

// Sorts one model's trees into plain, selected and highlighted, then writes each group with its
// own technique. No billboard technique may be active on entry, since each batch begins its own.
void SpeedTreeEngine::UnbatchedBillboards(SpeedTreeObject& m, SpeedTreeInstance* const* items, int count, bool bEditor,
                                          bool bFilter)
{
    if (m.m_iNumImages <= 0) return;
    BillboardModelParameters(m);
    std::vector<SpeedTreeInstance*> plain;
    const size_t firstSelected = m_vSelected.size(), firstHighlighted = m_vHighlighted.size();
    for (int i = 0; i < count; ++i) {
        SpeedTreeInstance* t = items[i];
        // In the editor, skipped trees are dropped before sorting so that they don't enter the
        // marked lists. Otherwise WriteBillboardQuads does the filtering.
        if (bEditor && Skip(*t, true, bFilter)) continue;
        if (bEditor && (t->GetFlags() & SpeedTreeInstance::kFlagSelected)) m_vSelected.push_back(t);
        else if (bEditor && (t->GetFlags() & SpeedTreeInstance::kFlagHighlighted)) m_vHighlighted.push_back(t);
        else plain.push_back(t);
    }
    WriteBillboardQuads(m, plain.data(), int(plain.size()), bFilter,
                        &m_xEffect.Current(SpeedTreeRenderEffect::kKindBillboards));
    // The lists may hold trees of earlier models, so only the part added in this call is drawn.
    // The address is taken after the last push_back, as growth could have moved the storage.
    if (m_vSelected.size() > firstSelected)
        WriteBillboardQuads(m, m_vSelected.data() + firstSelected, int(m_vSelected.size() - firstSelected), bFilter,
                            &m_xEffect.Variant(SpeedTreeRenderEffect::kKindBillboards, 2));
    if (m_vHighlighted.size() > firstHighlighted)
        WriteBillboardQuads(m, m_vHighlighted.data() + firstHighlighted, int(m_vHighlighted.size() - firstHighlighted),
                            bFilter, &m_xEffect.Variant(SpeedTreeRenderEffect::kKindBillboards, 3));
}

}  // namespace VZR
