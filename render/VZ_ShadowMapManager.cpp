/*
 * Draws the casters of each depth slice of the camera's view into that slice's shadow map and
 * gives the effects what they need to sample it. Render walks the slices: it builds the frustum,
 * gathers receivers, then casters, fits a light matrix round them and draws. Models reach the
 * manager through hooks the constructor installs, and the caster hooks depend on the current slice
 * set by Render. SetEffectTextures and SetEffectMatrices pass on the finished maps and matrices,
 * so they belong after Render. The Invalidate and Restore pair releases and rebuilds the maps
 * round a device reset.
 */
#include "render/VZ_ShadowMapManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "foundation/VZ_Entity.h"
#include "foundation/VZ_EntityQuadTree.h"
#include "foundation/VZ_EntityRegistry.h"
#include "foundation/VZ_GameOptions.h"
#include "foundation/VZ_Geometry.h"
#include "foundation/VZ_Matrix.h"
#include "render/VZ_BaseEffectUsesShadow.h"
#include "render/VZ_ModelDrawing.h"
#include "render/VZ_ObjectsEffect.h"
#include "render/VZ_Render2DObjects.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_SceneView.h"
#include "render/VZ_ShadowMapCount.h"
#include "render/VZ_StandardEffects.h"
#include "render/VZ_Texture.h"

namespace VZR {

namespace {

// The manager the model hooks talk to, not owned here. The latest one constructed takes the place,
// and a destructor clears it only while it still points to the object being destroyed.
VZ_ShadowMapManager* s_pxCurrent = nullptr;

// Start value of the inverted boxes, and the mark for "no exit found" in RayBoxExitDistance.
constexpr float kBig = 1e33f;
// Depth range of the scene-box light, and also what Render stores as a slice's near and far after
// an orthographic pass.
constexpr float kOrthoNear = 0.1f;
constexpr float kOrthoFar = 3000.0f;

// SetRenderState takes a DWORD even for float states, so the bits are copied unchanged; a plain
// cast would turn 2.38e-7 into 0.
DWORD ShadowFloatBits(float value)
{
    DWORD bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

D3DXVECTOR3 D3D(const VZ_Vector3& v)
{
    return D3DXVECTOR3(v.x, v.y, v.z);
}
VZ_Vector3 VZ(const D3DXVECTOR3& v)
{
    return VZ_Vector3(v.x, v.y, v.z);
}

D3DXMATRIX Multiply(const D3DXMATRIX& a, const D3DXMATRIX& b)
{
    D3DXMATRIX out;
    D3DXMatrixMultiply(&out, &a, &b);
    return out;
}

// D3DXVec3TransformCoord divides by w, which the unprojection of the slice corners relies on.
D3DXVECTOR3 TransformCoord(const D3DXVECTOR3& p, const D3DXMATRIX& m)
{
    D3DXVECTOR3 out;
    D3DXVec3TransformCoord(&out, &p, &m);
    return out;
}

// A zero vector comes back unchanged instead of being divided by zero.
D3DXVECTOR3 Normalised(const D3DXVECTOR3& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return length > 0.0f ? D3DXVECTOR3(v.x / length, v.y / length, v.z / length) : v;
}

// Starts inverted, minimum above maximum, so the first Add sets both ends without a special case.
// Since Add touches all three axes together, Empty needs to look at x alone.
struct Box3 {
    D3DXVECTOR3 vMin{kBig, kBig, kBig};
    D3DXVECTOR3 vMax{-kBig, -kBig, -kBig};
    void Add(const D3DXVECTOR3& p)
    {
        vMin.x = std::min(vMin.x, p.x);
        vMin.y = std::min(vMin.y, p.y);
        vMin.z = std::min(vMin.z, p.z);
        vMax.x = std::max(vMax.x, p.x);
        vMax.y = std::max(vMax.y, p.y);
        vMax.z = std::max(vMax.z, p.z);
    }
    bool Empty() const { return vMin.x > vMax.x; }
};

// The clip-cube corner k (x by bit 0, y by bit 1, far by bit 2).
D3DXVECTOR3 ClipCorner(int k)
{
    // Direct3D clip depth runs from 0 to 1, so z is 0 or 1 while x and y are -1 or 1: k = 5
    // (binary 101) is (1, -1, 1), that is right, bottom, far. Corners 0 to 3 are thus the near
    // face, which AlignTrapezoidAxis counts on.
    return D3DXVECTOR3(k & 1 ? 1.0f : -1.0f, k & 2 ? 1.0f : -1.0f, k & 4 ? 1.0f : 0.0f);
}

// The eight corners of a box, numbered as the frustum's.
void BoxCorners(const VZ_AABB& box, VZ_Vector3 out[8])
{
    const VZ_Vector3 c = box.GetCentre(), h = box.GetHalfExtents();
    for (int k = 0; k < 8; ++k)
        out[k] = VZ_Vector3(c.x + (k & 1 ? h.x : -h.x), c.y + (k & 2 ? h.y : -h.y), c.z + (k & 4 ? h.z : -h.z));
}

// The box as inward planes in the frustum's order: near (z min), far, left (x min), right,
// top (y max), bottom.
void BoxPlanes(const VZ_AABB& box, VZ_Plane out[6])
{
    // With lo.z = 5 the first plane is z - 5, positive inside the box. These planes go to
    // BuildLightSweptPlanes beside the corners from BoxCorners, so both must keep the frustum's
    // numbering.
    const VZ_Vector3 lo = box.GetCentre() - box.GetHalfExtents(), hi = box.GetCentre() + box.GetHalfExtents();
    out[0] = VZ_Plane(0, 0, 1, -lo.z);
    out[1] = VZ_Plane(0, 0, -1, hi.z);
    out[2] = VZ_Plane(1, 0, 0, -lo.x);
    out[3] = VZ_Plane(-1, 0, 0, hi.x);
    out[4] = VZ_Plane(0, -1, 0, hi.y);
    out[5] = VZ_Plane(0, 1, 0, -lo.y);
}

// Distance from p along the unit direction d to where the ray leaves the box (0 when p is
// outside or the box is empty).
float RayBoxExitDistance(const D3DXVECTOR3& p, const D3DXVECTOR3& d, const Box3& box, float tolerance)
{
    if (box.Empty()) return 0.0f;
    // The nearest exit over the axes wins. From the origin along (0.6, 0.8, 0), in a box ending at
    // x = 30 and y = 20, the axes give 50 and 25, so the result is 25. An axis along which d
    // hardly moves is skipped, since dividing by it would give a huge or undefined distance.
    float exit = kBig;
    const float pa[3] = {p.x, p.y, p.z}, da[3] = {d.x, d.y, d.z};
    const float lo[3] = {box.vMin.x, box.vMin.y, box.vMin.z}, hi[3] = {box.vMax.x, box.vMax.y, box.vMax.z};
    for (int i = 0; i < 3; ++i) {
        if (da[i] > tolerance) exit = std::min(exit, (hi[i] - pa[i]) / da[i]);
        else if (da[i] < -tolerance) exit = std::min(exit, (lo[i] - pa[i]) / da[i]);
    }
    // exit still holds kBig when no axis qualified, as with a zero direction.
    return exit >= kBig ? 0.0f : std::max(exit, 0.0f);
}

// The model draws' link to the current manager (VZ_ModelDrawing.h): receivers take the
// slices' matrices in the objects effect, casters hand their world matrix, cut-out texture and
// bone palette to the caster pass under way.
const D3DXMATRIX& AsD3DX(const VZ_Matrix& m)
{
    // The cast goes by layout and converts nothing: both types must hold the same sixteen floats
    // in the same order. The assertion checks the size but not the order.
    static_assert(sizeof(VZ_Matrix) == sizeof(D3DXMATRIX));
    return *reinterpret_cast<const D3DXMATRIX*>(&m);
}

void HookReceiverMatrices(const VZ_Matrix& world)
{
    if (VZ_ShadowMapManager* manager = VZ_ShadowMapManager::Current())
        manager->SetEffectMatrices(&AsD3DX(world), g_xObjectsEffect);
}

// Commits at once, because casters set their world matrix while the technique opened in
// DrawCasters is under way, and D3DX passes parameter changes made inside a pass to the device
// only at CommitChanges.
void HookCasterWorld(const VZ_Matrix& world, int)
{
    if (VZ_ShadowMapManager* manager = VZ_ShadowMapManager::Current()) manager->SetWorldMatrix(&AsD3DX(world), true);
}

// A disabled cut-out becomes a null texture, which SetAlphaTexture replaces with the white one, so
// a solid part drawn after a cut-out part does not keep its holes.
void HookCasterAlphaTexture(const VZ_Texture* texture, int enable)
{
    if (VZ_ShadowMapManager* manager = VZ_ShadowMapManager::Current())
        manager->SetAlphaTextureOf(enable != 0 ? texture : nullptr, true);
}

// Nothing is committed here, so the palette takes effect with a later commit, such as the one in
// HookCasterWorld. An influence count of 0 is raised to 1, which keeps the index sent to the
// effect from falling below 0.
void HookCasterPalette(const VZ_Matrix* palette, int bones, int maxInfluences)
{
    VZ_ShadowMapManager* manager = VZ_ShadowMapManager::Current();
    if (manager == nullptr || palette == nullptr || bones <= 0) return;
    manager->SetMatrixPalette(&AsD3DX(palette[0]), static_cast<UINT>(bones),
                              static_cast<UINT>(std::max(maxInfluences, 1)));
}

// Has static storage, so the pointer given to SetShadowHooks stays valid while managers come and
// go.
const ModelDrawing::ShadowHooks kModelHooks = [] {
    ModelDrawing::ShadowHooks hooks;
    hooks.setReceiverMatrices = HookReceiverMatrices;
    hooks.setCasterWorld = HookCasterWorld;
    hooks.setCasterAlphaTexture = HookCasterAlphaTexture;
    hooks.setCasterPalette = HookCasterPalette;
    return hooks;
}();

// Every answer other than VZ_BOX_OUTSIDE counts as seen, so a box that straddles a plane is kept.
bool OutsideFrustum(const SliceFrustum& frustum, const VZ_AABB& box)
{
    return ClassifyBoxFrustum(frustum.axPlanes, box.GetCentre(), box.GetHalfExtents()) == VZ_BOX_OUTSIDE;
}

}  // namespace

// The working state of one slice's caster search, made anew for each slice. The stamp tells which
// entities were already taken, so one found through two lists is drawn once; the two plane lists
// are the volumes a caster is tested against.
struct VZ_ShadowMapManager::ShadowCasterQuery {
    VZ_EntityList* pxCasters = nullptr;
    BYTE uStamp = 0;
    VZ_PlaneList xFrustumSwept;
    VZ_PlaneList xReceiverSwept;
    Box3 xCasterBox;
};

// --- Frustum --------------------------------------------------------------------------------

void BuildSliceFrustum(SliceFrustum& out, const D3DXMATRIX& view, const D3DXMATRIX& projection)
{
    // Clip corners go back through the inverse projection to view space, then through the inverse
    // view to the world. Both matrices must be invertible; a perspective whose near and far are
    // equal is not, so the split distances have to increase.
    D3DXMATRIX inverseProjection, inverseView;
    D3DXMatrixInverse(&inverseProjection, nullptr, &projection);
    D3DXMatrixInverse(&inverseView, nullptr, &view);
    VZ_Vector3 sum(0.0f, 0.0f, 0.0f);
    for (int k = 0; k < 8; ++k) {
        out.avCorners[k] = VZ(TransformCoord(TransformCoord(ClipCorner(k), inverseProjection), inverseView));
        sum += out.avCorners[k];
    }
    // The mean of the eight corners. The radius then reaches to the farthest corner, so the sphere
    // encloses the slice.
    out.vCentre = sum * 0.125f;
    float largest = 0.0f;
    for (const VZ_Vector3& corner : out.avCorners) largest = std::max(largest, (corner - out.vCentre).LengthSquared());
    out.fRadius = std::sqrt(largest);
    // Each row names three corners of one face, in the order near, far, left, right, top, bottom.
    // The order within a row decides which way the normal points, so swapping two corners would
    // flip that plane and turn its culling round.
    static constexpr int kTriples[6][3] = {{0, 1, 2}, {6, 7, 5}, {2, 6, 4}, {7, 3, 5}, {2, 3, 6}, {1, 0, 4}};
    for (int i = 0; i < 6; ++i)
        out.axPlanes[i] = VZ_Plane::FromPoints(out.avCorners[kTriples[i][0]], out.avCorners[kTriples[i][1]],
                                               out.avCorners[kTriples[i][2]]);
}

// --- Options --------------------------------------------------------------------------------

std::vector<float> VZ_ShadowMapManager::SplitDistancesFor(int shadowsOption, int shaderModel)
{
    // A list of n + 1 distances bounds n slices: {0.1, 75, 300} means 0.1 to 75 and 75 to 300. The
    // number of slices has to agree with ShadowMapCountFor for the same arguments, since the
    // effects go by that count while the slices are made from this list.
    if (shaderModel <= 0) return {};
    switch (shadowsOption) {
    case 1:
        return {0.1f, 150.0f};
    case 2:
        return {0.1f, 75.0f, 300.0f};
    case 3:
        return shaderModel == 1 ? std::vector<float>{0.1f, 25.0f, 150.0f}
                                : std::vector<float>{0.1f, 25.0f, 150.0f, 400.0f};
    default:
        return {};
    }
}

int VZ_ShadowMapManager::ShadowMapCountFor(int shadowsOption, int shaderModel)
{
    // Option 3 gives three maps from shader model 2 on and two on shader model 1, matching the
    // four and three distances of SplitDistancesFor.
    if (shaderModel <= 0) return 0;
    switch (shadowsOption) {
    case 1:
        return 1;
    case 2:
        return 2;
    case 3:
        return shaderModel >= 2 ? 3 : 2;
    default:
        return 0;
    }
}

// --- Lifecycle ------------------------------------------------------------------------------

VZ_ShadowMapManager::VZ_ShadowMapManager(const std::vector<float>& splitDistances, int value, int extraDeferred)
    : m_afSplits(splitDistances), m_iValue(value)
{
    // The shadow-map count must be set before a manager is built, as it is read here once. A count
    // or shader level of zero leaves no splits, hence no slices, and Render then draws no maps.
    const int level = RenderEffect::GetShaderModelLevel();
    if (GetShadowMapCount() == 0 || level == 0) m_afSplits.clear();
    // Shader model 1 gets at most two slices: {0.1, 25, 150, 400} is cut to three distances and
    // ends at 150.
    if (level == 1 && m_afSplits.size() > 3) m_afSplits.resize(3);
    // An empty list would otherwise give -1, which the cast to size_t below would turn into an
    // enormous size.
    m_iSliceCount = m_afSplits.size() >= 2 ? static_cast<int>(m_afSplits.size()) - 1 : 0;
    m_axSlices.resize(static_cast<size_t>(m_iSliceCount));
    m_abOrthoFit.assign(static_cast<size_t>(m_iSliceCount), false);
    D3DXMatrixIdentity(&m_xScaleBias);
    // The slices must have been sized first, for CreateMaps fills the ones that exist. It also
    // gives the scale-bias matrix its real values.
    CreateMaps();
    m_xEffect.LoadFromArchive(u"ShadowMap.fx", 0);
    for (ShadowMapSlice& slice : m_axSlices) {
        D3DXMatrixIdentity(&slice.xLightMatrix);
        D3DXMatrixIdentity(&slice.xTextureMatrix);
        slice.xCasters.Presize(64);
    }
    m_xDeferred.Presize(extraDeferred > 0 ? extraDeferred : 0);
    s_pxCurrent = this;
    // Models draw shadowed and cast only while there are maps to draw into and sample.
    ModelDrawing::SetShadowHooks(m_iSliceCount > 0 ? &kModelHooks : nullptr);
}

VZ_ShadowMapManager::~VZ_ShadowMapManager()
{
    // A newer manager may already have taken the place; its hooks must then stay installed when
    // this one goes.
    if (s_pxCurrent == this) {
        s_pxCurrent = nullptr;
        ModelDrawing::SetShadowHooks(nullptr);
    }
    m_xEffect.Release();
    for (ShadowMapSlice& slice : m_axSlices) ReleaseSlice(slice);
}

VZ_ShadowMapManager* VZ_ShadowMapManager::Current()
{
    return s_pxCurrent;
}

void VZ_ShadowMapManager::ReleaseSlice(ShadowMapSlice& slice)
{
    // Surfaces are let go before the textures they belong to.
    slice.pxMapSurface.Reset();
    slice.pxDepthSurface.Reset();
    slice.pxMapTexture.Reset();
    slice.pxDepthTexture.Reset();
}

void VZ_ShadowMapManager::CreateMaps()
{
    // With hardware shadow maps, depth goes into a D24S8 texture beside a colour texture that
    // serves as the render target. Without them, depth is written as colour into an R32F texture
    // and a plain depth surface serves the z test. Each creation is checked on its own, so a slice
    // may end up without a map surface, and Render then draws nothing for it.
    const bool hardware = VZ_Rendering::HardwareShadowMaps();
    for (ShadowMapSlice& slice : m_axSlices) {
        ReleaseSlice(slice);
        if (hardware) {
            slice.pxMapTexture.Reset(CreateTextureChecked(kShadowMapSize, kShadowMapSize, 1, D3DUSAGE_RENDERTARGET,
                                                          D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT));
            slice.pxDepthTexture.Reset(CreateTextureChecked(kShadowMapSize, kShadowMapSize, 1, D3DUSAGE_DEPTHSTENCIL,
                                                            D3DFMT_D24S8, D3DPOOL_DEFAULT));
            if (slice.pxMapTexture != nullptr) slice.pxMapTexture->GetSurfaceLevel(0, slice.pxMapSurface.Out());
            if (slice.pxDepthTexture != nullptr) slice.pxDepthTexture->GetSurfaceLevel(0, slice.pxDepthSurface.Out());
        } else {
            slice.pxMapTexture.Reset(CreateTextureChecked(kShadowMapSize, kShadowMapSize, 1, D3DUSAGE_RENDERTARGET,
                                                          D3DFMT_R32F, D3DPOOL_DEFAULT));
            if (slice.pxMapTexture != nullptr) slice.pxMapTexture->GetSurfaceLevel(0, slice.pxMapSurface.Out());
            slice.pxDepthSurface.Reset(
                CreateDepthStencil(kShadowMapSize, kShadowMapSize, D3DFMT_D24S8, D3DMULTISAMPLE_NONE, 0, FALSE));
        }
    }
    // One opaque white texel takes the place of a missing cut-out texture. It is made once and
    // lives in the managed pool, so unlike the maps it survives a device reset.
    if (m_pxWhite == nullptr && !m_axSlices.empty()) {
        m_pxWhite.Reset(CreateTextureChecked(1, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED));
        D3DLOCKED_RECT locked{};
        if (m_pxWhite != nullptr && SUCCEEDED(m_pxWhite->LockRect(0, &locked, nullptr, 0))) {
            *static_cast<DWORD*>(locked.pBits) = 0xFFFFFFFFu;
            m_pxWhite->UnlockRect(0);
        }
    }
    D3DXMatrixIdentity(&m_xScaleBias);
    // Takes clip space to texture space: x from -1..1 to 0..1, with y flipped because v grows
    // downward. The extra 0.5 / 1024, about 0.00049, is half a texel, which Direct3D 9 needs to
    // line up pixel and texel centres: clip x = -1 lands at 0.00049, the middle of the first
    // texel.
    const float offset = 0.5f + 0.5f / static_cast<float>(kShadowMapSize);
    m_xScaleBias._11 = 0.5f;
    m_xScaleBias._22 = -0.5f;
    m_xScaleBias._41 = offset;
    m_xScaleBias._42 = offset;
}

void VZ_ShadowMapManager::InvalidateDeviceObjects()
{
    // Default-pool resources make a device Reset fail until they are released, so this has to run
    // before it. The flag is raised only when a slice held a map, and RestoreDeviceObjects does
    // nothing without it.
    for (ShadowMapSlice& slice : m_axSlices) {
        if (slice.pxMapTexture == nullptr) continue;
        ReleaseSlice(slice);
        m_bRestoreNeeded = true;
    }
}

void VZ_ShadowMapManager::RestoreDeviceObjects()
{
    if (!m_bRestoreNeeded) return;
    // The new maps have no defined contents, so Render must fill them before they are sampled.
    CreateMaps();
    m_bRestoreNeeded = false;
}

// --- Effect bindings ------------------------------------------------------------------------

void VZ_ShadowMapManager::SetEffectTextures()
{
    // Render leaves its last slice as the current one; this goes back to the first.
    m_iCurrentSlice = 0;
    if (m_iSliceCount == 0) return;
    m_xEffect.Parameter(VZ_ShadowMapEffect::kShadowColor).SetTexture(m_axSlices[0].pxMapTexture);
    // Slots without a slice stay null with depth 0 and are still sent, so none keeps a map from an
    // earlier setup.
    IDirect3DBaseTexture9* maps[3] = {};
    float depths[3] = {};
    for (int i = 0; i < 3 && i < m_iSliceCount; ++i) {
        maps[i] = m_axSlices[static_cast<size_t>(i)].Sampled();
        // The far distances come from the last Render: 25, 150 and 400 in the three-slice setup,
        // or 3000 for a slice drawn with an orthographic camera.
        depths[i] = m_axSlices[static_cast<size_t>(i)].fFar;
    }
    VZ_BaseEffectUsesShadow::SetShadowMapsAll(maps[0], maps[1], maps[2]);
    VZ_BaseEffectUsesShadow::SetMaxShadowZAll(depths[0], depths[1], depths[2]);
}

void VZ_ShadowMapManager::SetEffectMatrices(const D3DXMATRIX* world, VZ_BaseEffectUsesShadow& effect)
{
    static constexpr VZ_BaseEffectUsesShadow::ShadowRecord kRecords[3] = {VZ_BaseEffectUsesShadow::kLightMatrix1,
                                                                          VZ_BaseEffectUsesShadow::kLightMatrix2,
                                                                          VZ_BaseEffectUsesShadow::kLightMatrix3};
    for (int i = 0; i < 3 && i < m_iSliceCount; ++i) {
        const D3DXMATRIX& texture = m_axSlices[static_cast<size_t>(i)].xTextureMatrix;
        // Vectors multiply from the left, so the object goes through its world matrix first and
        // then into the light's texture space. A null world means that the geometry is already in
        // world coordinates.
        const D3DXMATRIX m = world != nullptr ? Multiply(*world, texture) : texture;
        effect.Shadow(kRecords[i]).SetMatrix(&m);
    }
}

void VZ_ShadowMapManager::SetWorldMatrix(const D3DXMATRIX* world, bool commit)
{
    // A manager without slices has no light matrix to combine with, so the call is ignored.
    if (m_iCurrentSlice < 0 || m_iCurrentSlice >= m_iSliceCount) return;
    const D3DXMATRIX& light = m_axSlices[static_cast<size_t>(m_iCurrentSlice)].xLightMatrix;
    const D3DXMATRIX m = world != nullptr ? Multiply(*world, light) : light;
    m_xEffect.Parameter(VZ_ShadowMapEffect::kWorldViewProj).SetMatrix(&m);
    if (commit) m_xEffect.CommitChanges();
}

void VZ_ShadowMapManager::SetAlphaTexture(IDirect3DBaseTexture9* texture, bool commit)
{
    // White has full alpha, so a caster without a cut-out texture is drawn solid.
    m_xEffect.Parameter(VZ_ShadowMapEffect::kAlphaMap).SetTexture(texture != nullptr ? texture : m_pxWhite);
    if (commit) m_xEffect.CommitChanges();
}

void VZ_ShadowMapManager::SetAlphaTextureOf(const VZ_Texture* texture, bool commit)
{
    SetAlphaTexture(texture != nullptr ? texture->GetTexture() : nullptr, commit);
}

void VZ_ShadowMapManager::SetMatrixPalette(const D3DXMATRIX* matrices, UINT matrixCount, UINT boneCount)
{
    // The effect takes the last index and not the count: four influences are sent as 3. A
    // boneCount of 0 would become -1, so callers have to pass at least 1.
    m_xEffect.Parameter(VZ_ShadowMapEffect::kCurMaxBlendsMinusOne).SetInt(static_cast<INT>(boneCount) - 1);
    m_xEffect.Parameter(VZ_ShadowMapEffect::kWorldMatrixArray).SetMatrixArray(matrices, matrixCount);
}

// --- Render targets -------------------------------------------------------------------------

HRESULT VZ_ShadowMapManager::SetRenderTargets(bool begin, ShadowMapSlice& slice)
{
    // Calls come in pairs: the first saves the current target and depth surface and switches to
    // the slice, the second puts them back and drops the saved references. Holding those
    // references past the pair would keep the back buffer in use and make a device reset fail.
    IDirect3DDevice9* device = VZ_Rendering::GetDevice();
    if (device == nullptr) return E_FAIL;
    const bool hardware = VZ_Rendering::HardwareShadowMaps();
    if (begin) {
        device->GetRenderTarget(0, m_pxSavedTarget.Out());
        device->GetDepthStencilSurface(m_pxSavedDepth.Out());
        device->GetViewport(&m_xSavedViewport);
        if (FAILED(device->SetRenderTarget(0, slice.pxMapSurface))) return E_FAIL;
        // A second target left bound would have to match the map's size, so it is taken off.
        device->SetRenderTarget(1, nullptr);
        if (FAILED(device->SetDepthStencilSurface(slice.pxDepthSurface))) return E_FAIL;
        const D3DVIEWPORT9 viewport = {0, 0, kShadowMapSize, kShadowMapSize, 0.0f, 1.0f};
        device->SetViewport(&viewport);
        // Cleared before colour writes go off, so the map is white whatever the clear honours.
        // Cached states go through the cache so it keeps telling the truth.
        VZ_Rendering::SetColourWrite(15);
        // The red of this colour is 1.0, the farthest depth, so a texel of the R32F map that no
        // caster covers holds no nearer surface.
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0x00FFFFFFu, 1.0f, 0);
        if (hardware) VZ_Rendering::SetColourWrite(0);
        VZ_Rendering::SetZEnable(TRUE);
        VZ_Rendering::SetZWrite(TRUE);
        VZ_Rendering::SetZFunc(D3DCMP_LESSEQUAL);
        if (hardware) {
            // 2.3841861e-7 is 2 to the power -22, about four steps of a 24-bit depth buffer; the
            // slope term adds more on steep surfaces. Together they push the stored depth away
            // from the light, so that a lit surface does not shadow itself.
            device->SetRenderState(D3DRS_DEPTHBIAS, ShadowFloatBits(2.3841861e-7f));
            device->SetRenderState(D3DRS_SLOPESCALEDEPTHBIAS, ShadowFloatBits(1.0f));
        }
        // Both faces are drawn, so a thin or one-sided caster blocks light whichever way it faces.
        VZ_Rendering::SetCullMode(D3DCULL_NONE);
        return D3D_OK;
    }
    // The biases must be back at zero before the scene is drawn, or its own depths would be
    // shifted.
    device->SetRenderState(D3DRS_DEPTHBIAS, 0);
    device->SetRenderState(D3DRS_SLOPESCALEDEPTHBIAS, 0);
    device->SetViewport(&m_xSavedViewport);
    VZ_Rendering::SetZFunc(D3DCMP_LESSEQUAL);
    HRESULT result = D3D_OK;
    if (FAILED(device->SetRenderTarget(0, m_pxSavedTarget)) || FAILED(device->SetDepthStencilSurface(m_pxSavedDepth)))
        result = E_FAIL;
    m_pxSavedTarget.Reset();
    m_pxSavedDepth.Reset();
    // The hardware path switched colour writes off; the scene drawn next needs them on.
    VZ_Rendering::SetColourWrite(15);
    return result;
}

// --- Casters --------------------------------------------------------------------------------

BYTE VZ_ShadowMapManager::NextStamp()
{
    // Runs from 1 to 255 and skips 0, the value ClearStamps writes for "not marked". With three
    // slices a frame the numbers repeat after 85 frames, and the step from 255 down to 1 is what
    // tells Render to clear the old marks.
    m_uStamp = m_uStamp >= 255 ? 1 : static_cast<BYTE>(m_uStamp + 1);
    return m_uStamp;
}

void VZ_ShadowMapManager::ClearStamps(const ShadowRenderRequest& request)
{
    // Covers the lists that StampEntity is fed from and the always-cast list. A list added to
    // GatherCasters has to be added here too, or an old mark could equal a new stamp and hide a
    // caster.
    auto clear = [](VZ_Entity* entity) {
        if (entity != nullptr) entity->SetQueryMark(VZ_QUERY_MARK_SHADOW, 0);
    };
    for (const std::vector<VZ_Entity*>* list : {request.pxEntities, request.pxAlwaysCast})
        if (list != nullptr)
            for (VZ_Entity* entity : *list) clear(entity);
    if (request.pxApplicationRegistry != nullptr)
        for (VZ_Entity* entity : request.pxApplicationRegistry->GetEntities()) clear(entity);
    if (request.pxCourseRegistry != nullptr)
        if (VZ_EntityRegistry* moving = request.pxCourseRegistry->GetTypeRegistry(VZ_ENTITY_TYPE_MOVING, false))
            for (VZ_Entity* entity : moving->GetEntities()) clear(entity);
}

void VZ_ShadowMapManager::StampEntity(VZ_Entity* entity, ShadowCasterQuery& query, bool useReceiver)
{
    // The mark is set only on acceptance: an entity refused by the receiver test can still be
    // taken when a later list offers it without that test.
    if (entity == nullptr || entity->IsHidden() || entity->GetQueryMark(VZ_QUERY_MARK_SHADOW) == query.uStamp) return;
    const VZ_AABB box = entity->GetBounds();
    if (box.IsEmptyX()) return;
    const VZ_Vector3 centre = box.GetCentre(), half = box.GetHalfExtents();
    if (ClassifyBoxPlanes(query.xFrustumSwept, centre, half) == VZ_BOX_OUTSIDE) return;
    if (useReceiver && ClassifyBoxPlanes(query.xReceiverSwept, centre, half) == VZ_BOX_OUTSIDE) return;
    entity->SetQueryMark(VZ_QUERY_MARK_SHADOW, query.uStamp);
    query.pxCasters->Add(entity);
}

void VZ_ShadowMapManager::GatherVisible(const ShadowRenderRequest& request, const SliceFrustum& frustum, VZ_AABB& box)
{
    // Adds to the box it is given, which already holds the tree's visible bounds or the scene box.
    // An entity that pokes out of the slice is added whole, so the receivers' box can reach beyond
    // the frustum.
    auto grow = [&](VZ_Entity* entity) {
        if (entity == nullptr || entity->IsHidden()) return;
        const VZ_AABB bounds = entity->GetBounds();
        if (!bounds.IsEmptyX() && !OutsideFrustum(frustum, bounds)) box.AddBox(bounds);
    };
    if (request.pxApplicationRegistry != nullptr)
        for (VZ_Entity* entity : request.pxApplicationRegistry->GetEntities()) grow(entity);
    if (request.pxCourseRegistry != nullptr)
        if (VZ_EntityRegistry* moving = request.pxCourseRegistry->GetTypeRegistry(VZ_ENTITY_TYPE_MOVING, false))
            for (VZ_Entity* entity : moving->GetEntities()) grow(entity);
    // What always casts is received too, so that a slice that sees no ground still draws it.
    if (request.pxAlwaysCast != nullptr)
        for (VZ_Entity* entity : *request.pxAlwaysCast)
            if (entity != nullptr && !entity->IsHidden() && !entity->GetBounds().IsEmptyX())
                box.AddBox(entity->GetBounds());
}

// --- Render ---------------------------------------------------------------------------------

// A slice's casters: inside the slice swept toward the light, and inside the receivers swept.
// Returns whether the quadtree found a farthest point along the light, given in farthest.
bool VZ_ShadowMapManager::GatherCasters(const ShadowRenderRequest& request, ShadowMapSlice& slice,
                                        ShadowCasterQuery& query, const VZ_AABB& receivers, const VZ_Vector3& light,
                                        float drawDistance, VZ_Vector3& farthest)
{
    VZ_Plane boxPlanes[6];
    VZ_Vector3 boxCorners[8];
    // Two volumes are swept along the light. A caster that touches the slice's volume may shadow
    // some part of the slice; one that also touches the receivers' volume may shadow something
    // that is there. Testing both drops casters whose shadows would fall through empty space.
    BoxPlanes(receivers, boxPlanes);
    BoxCorners(receivers, boxCorners);
    BuildLightSweptPlanes(slice.xFrustum.axPlanes, slice.xFrustum.vCentre, slice.xFrustum.avCorners, light,
                          query.xFrustumSwept);
    BuildLightSweptPlanes(boxPlanes, receivers.GetCentre(), boxCorners, light, query.xReceiverSwept);
    bool farthestFound = false;
    farthest = slice.xFrustum.vCentre;
    const VZ_SceneCamera& camera = GetSceneCamera();
    if (request.pxQuadTree != nullptr) {
        VZ_EntityQuadTree::ShadowQuery treeQuery;
        treeQuery.m_pxOutput = &slice.xCasters;
        // The tree gets the same stamp as the loops below, so all sources work from one set of
        // marks.
        treeQuery.m_uMark = query.uStamp;
        treeQuery.m_pxPlanes[0] = &query.xFrustumSwept;
        treeQuery.m_pxPlanes[1] = &query.xReceiverSwept;
        treeQuery.m_vCentre = camera.vPosition;
        treeQuery.m_fRadius = drawDistance;
        treeQuery.m_iUseRadius = request.iQueryValue;
        request.pxQuadTree->QueryShadowCasters(treeQuery);
        // Looks for the point farthest toward the light within the swept slice, measured from the
        // slice's centre; the fit takes it as one more depth point. When no node is found,
        // farthest keeps the centre and the false result tells the caller to leave it out.
        VZ_EntityQuadTree::FarthestQuery far;
        far.m_pxPlanes = &query.xFrustumSwept;
        far.m_vOrigin = slice.xFrustum.vCentre;
        far.m_vDirection = m_vToLight;
        request.pxQuadTree->FindFarthestAlong(&far);
        if (far.m_pxBestNode != nullptr) {
            farthestFound = true;
            farthest = far.m_vBestPoint;
        }
    } else if (request.pxEntities != nullptr) {
        // Used only without a tree. These entities get both volume tests, while the application
        // and moving ones below need to pass only the slice's.
        for (VZ_Entity* entity : *request.pxEntities) StampEntity(entity, query, true);
    }
    if (request.pxApplicationRegistry != nullptr)
        for (VZ_Entity* entity : request.pxApplicationRegistry->GetEntities()) StampEntity(entity, query, false);
    if (request.pxCourseRegistry != nullptr)
        if (VZ_EntityRegistry* moving = request.pxCourseRegistry->GetTypeRegistry(VZ_ENTITY_TYPE_MOVING, false))
            for (VZ_Entity* entity : moving->GetEntities()) StampEntity(entity, query, false);
    if (request.pxAlwaysCast != nullptr)
        for (VZ_Entity* entity : *request.pxAlwaysCast)
            if (entity != nullptr && !entity->IsHidden() &&
                entity->GetQueryMark(VZ_QUERY_MARK_SHADOW) != query.uStamp) {
                // No bounds or volume test is made here, as being on the list is enough. The mark
                // still prevents a second entry for an entity taken above.
                entity->SetQueryMark(VZ_QUERY_MARK_SHADOW, query.uStamp);
                query.pxCasters->Add(entity);
            }
    return farthestFound;
}

// Draws a slice's casters into its map: the alpha-tested ones, then the deferred hierarchies,
// then the trees' shadow instances.
void VZ_ShadowMapManager::DrawCasters(const ShadowRenderRequest& request, ShadowMapSlice& slice,
                                      const VZ_Vector3& light, bool hardware)
{
    const VZ_SceneCamera& camera = GetSceneCamera();
    if (slice.pxMapSurface != nullptr) {
        m_xEffect.Parameter(VZ_ShadowMapEffect::kShadowColor).SetTexture(slice.pxMapTexture);
        m_xEffect.Parameter(VZ_ShadowMapEffect::kShadowMap).SetTexture(slice.Sampled());
        SetRenderTargets(true, slice);
        m_xEffect.Parameter(VZ_ShadowMapEffect::kWorldViewProj).SetMatrix(&slice.xLightMatrix);
        // The R32F path gets its bias as an effect parameter, because the render-state biases are
        // set on the hardware path alone. The trees receive the same number below, or 0 with
        // hardware maps.
        if (!hardware) m_xEffect.Parameter(VZ_ShadowMapEffect::kShadowEpsilon).SetFloat(0.00002f);
        SetAlphaTexture(nullptr, false);

        if (slice.xCasters.Count() > 0) {
            RenderEffectTechnique& technique = m_xEffect.GetAlphaTechnique();
            technique.Begin(0);
            // A non-zero result sends the caster to the hierarchy technique. An effect can have
            // one technique open at a time, so such casters wait in the deferred list until this
            // one has ended.
            for (VZ_Entity* caster : slice.xCasters)
                if (caster->RenderToShadowMap() != 0) m_xDeferred.Add(caster);
            g_xRender2DObjects.RenderShadows();
            technique.End();
        }
        if (m_xDeferred.Count() > 0) {
            RenderEffectTechnique& technique = m_xEffect.GetHierarchyTechnique();
            technique.Begin(0);
            for (VZ_Entity* caster : m_xDeferred) caster->RenderToShadowMapHierarchy();
            technique.End();
        }
        if (request.pxTrees != nullptr)
            request.pxTrees->DrawShadowInstances(m_xEffect, slice.xLightMatrix, camera.vPosition, light,
                                                 hardware ? 0.0f : 0.00002f);
        SetRenderTargets(false, slice);
    }
}

namespace {

// A slice's projection: the camera's own box for an orthographic camera, else the camera's
// opening between the slice's split distances.
D3DXMATRIX SliceProjection(const VZ_SceneCamera& camera, bool ortho, const ShadowMapSlice& slice)
{
    // In an orthographic matrix _11 is 2 / width, so 0.02 gives back 100 units; the slice's split
    // distances play no part there. The perspective takes aspect 1 and a widened angle instead:
    // 0.8 radians at an aspect of 1.6 becomes 1.28 both ways, a square opening.
    D3DXMATRIX projection;
    if (ortho)
        D3DXMatrixOrthoLH(&projection, 2.0f / camera.xProjection._11, 2.0f / camera.xProjection._22, camera.fNearPlane,
                          camera.fFarPlane);
    else
        D3DXMatrixPerspectiveFovLH(&projection, camera.fFieldOfView * camera.fAspectRatio, 1.0f, slice.fNear,
                                   slice.fFar);
    return projection;
}

// What the light fits read of the camera and the slice; the caster points come later.
VZ_ShadowMapManager::FitInput SliceFitInput(const VZ_SceneCamera& camera, const D3DXMATRIX& projection,
                                            const ShadowMapSlice& slice, const VZ_Vector3& toLight)
{
    VZ_ShadowMapManager::FitInput fit;
    fit.xCameraView = camera.xView;
    fit.xSliceProjection = projection;
    fit.vToLight = toLight;
    fit.vCameraForward = camera.vForward;
    fit.fFieldOfView = camera.fFieldOfView;
    fit.fAspectRatio = camera.fAspectRatio;
    fit.fNear = slice.fNear;
    fit.fFar = slice.fFar;
    return fit;
}

// The depth range covers the receivers and every caster between them and the light: the
// corners of the casters' box and the farthest point the quadtree found.
void CasterDepthPoints(const ShadowMapSlice& slice, bool farthestFound, const VZ_Vector3& farthest,
                       std::vector<VZ_Vector3>& points)
{
    // At most nine points result, however many casters there are: eight box corners and the
    // farthest point. The vector is reused from slice to slice, so it is emptied first.
    points.clear();
    VZ_AABB casterBox;
    for (VZ_Entity* caster : slice.xCasters) casterBox.AddBox(caster->GetBounds());
    if (!casterBox.IsEmptyX()) {
        VZ_Vector3 corners[8];
        BoxCorners(casterBox, corners);
        points.assign(corners, corners + 8);
    }
    if (farthestFound) points.push_back(farthest);
}

// The light's box round the whole scene for the orthographic camera.
D3DXMATRIX SceneBoxLight(const VZ_AABB& scene, const VZ_Vector3& toLight)
{
    // The eye stands one radius from the centre: with r = 200 the window is 400 by 400 and the
    // scene lies between 0 and 400 in depth, so the far plane has room for radii up to about 1500.
    // An empty scene takes radius 1, as a window of width 0 has no valid projection.
    const VZ_Vector3 c = scene.GetCentre();
    const float r = scene.IsEmptyX() ? 1.0f : scene.GetRadius();
    const D3DXVECTOR3 eye = D3D(c + toLight * r), at = D3D(c);
    // A light nearly along y cannot use y as its up vector, because the look-at's side vector
    // would shrink toward zero.
    const D3DXVECTOR3 up = std::fabs(toLight.y) > 0.98f ? D3DXVECTOR3(0, 0, 1) : D3DXVECTOR3(0, 1, 0);
    D3DXMATRIX lookAt, projection;
    D3DXMatrixLookAtLH(&lookAt, &eye, &at, &up);
    D3DXMatrixOrthoLH(&projection, 2.0f * r, 2.0f * r, kOrthoNear, kOrthoFar);
    return Multiply(lookAt, projection);
}

}  // namespace

// The slice's light matrix by the trapezoid fit (or its orthographic fallback), noted per slice.
void VZ_ShadowMapManager::FitSliceTrapezoid(int i, const FitInput& fit)
{
    ShadowMapSlice& slice = m_axSlices[static_cast<size_t>(i)];
    bool usedOrtho = false;
    slice.xLightMatrix = FitLightTrapezoid(fit, &usedOrtho);
    m_abOrthoFit[static_cast<size_t>(i)] = usedOrtho;
}

int VZ_ShadowMapManager::Render(const ShadowRenderRequest& request)
{
    // Cloud cover of 0.3 gives 0.7; from 0.9 upward the value stays at 0.1.
    float scalar = 1.0f - GetSceneCloudCover();
    if (scalar <= 0.1f) scalar = 0.1f;
    VZ_BaseEffectUsesShadow::SetShadowScalarAll(scalar);
    const VZ_Vector3 light = GetSceneLightDirection();
    m_vToLight = -light;
    // Done here as well as in the loop, so that an earlier frame's instances go even when there
    // are no slices.
    if (request.pxTrees != nullptr) request.pxTrees->ClearShadowInstances();

    const VZ_SceneCamera& camera = GetSceneCamera();
    const bool ortho = (request.dwFlags & ShadowRenderRequest::kOrthographicCamera) != 0;
    const float drawDistance = GetObjectDrawDistance(GetGameOptions().m_fObjectDrawDistance);
    const bool hardware = VZ_Rendering::HardwareShadowMaps();
    std::vector<VZ_Vector3> casterPoints;

    for (int i = 0; i < m_iSliceCount; ++i) {
        ShadowMapSlice& slice = m_axSlices[static_cast<size_t>(i)];
        // Must come before the drawing, because SetWorldMatrix takes its light matrix from this
        // slice.
        m_iCurrentSlice = i;
        // Read again each frame, since an orthographic pass overwrites both at the end of the
        // loop.
        slice.fNear = m_afSplits[static_cast<size_t>(i)];
        slice.fFar = m_afSplits[static_cast<size_t>(i) + 1];

        const D3DXMATRIX sliceProjection = SliceProjection(camera, ortho, slice);
        BuildSliceFrustum(slice.xFrustum, camera.xView, sliceProjection);
        slice.xCasters.Reset();
        m_xDeferred.Reset();
        const BYTE previous = m_uStamp;
        const BYTE stamp = NextStamp();
        if (stamp < previous) ClearStamps(request);  // wrapped: no old mark may equal a new stamp

        ShadowCasterQuery query;
        query.pxCasters = &slice.xCasters;
        query.uStamp = stamp;

        // Receivers.
        VZ_AABB receivers;
        // With a tree, the receivers start as what it reports inside the slice; without one, the
        // whole scene box is taken, which is looser.
        if (request.pxQuadTree != nullptr) {
            VZ_PlaneList planes;
            for (const VZ_Plane& plane : slice.xFrustum.axPlanes) planes.Append(plane);
            request.pxQuadTree->GetVisibleBounds(&planes, &receivers);
        } else {
            receivers = request.xSceneBox;
        }
        GatherVisible(request, slice.xFrustum, receivers);
        if (request.pxTrees != nullptr) request.pxTrees->ClearShadowInstances();

        FitInput fit = SliceFitInput(camera, sliceProjection, slice, m_vToLight);

        // With nothing to receive a shadow, no casters are gathered. The matrices are still set,
        // since SetEffectMatrices reads them whether or not the slice was drawn, and the begin and
        // end pair runs just for its clear, which wipes the previous frame's shadows from the map.
        if (receivers.IsEmptyX()) {
            FitSliceTrapezoid(i, fit);
            slice.xTextureMatrix = Multiply(slice.xLightMatrix, m_xScaleBias);
            if (slice.pxMapSurface != nullptr && SUCCEEDED(SetRenderTargets(true, slice)))
                SetRenderTargets(false, slice);
            continue;
        }

        VZ_Vector3 farthest;
        const bool farthestFound = GatherCasters(request, slice, query, receivers, light, drawDistance, farthest);
        CasterDepthPoints(slice, farthestFound, farthest, casterPoints);
        // Taken after the last change to the vector, because a later push_back could move its
        // storage while the fit still points there.
        fit.pvCasterPoints = casterPoints.data();
        fit.iCasterPointCount = static_cast<int>(casterPoints.size());

        // An orthographic camera gives every slice the same light box round the scene, so the
        // caster points go unused.
        if (ortho) {
            slice.xLightMatrix = SceneBoxLight(request.xOrthographicBox, m_vToLight);
            m_abOrthoFit[static_cast<size_t>(i)] = true;
        } else {
            FitSliceTrapezoid(i, fit);
        }
        // Casters are drawn with the light matrix and receivers sample with this one, so the two
        // must be updated together.
        slice.xTextureMatrix = Multiply(slice.xLightMatrix, m_xScaleBias);
        m_xEffect.Shadow(VZ_BaseEffectUsesShadow::kShadowDepthMap1).SetTexture(slice.Sampled());

        DrawCasters(request, slice, light, hardware);
        // SetEffectTextures sends fFar as the slice's greatest depth, so an orthographic slice has
        // to report the light box's range and not its split distance. The fit and the frustum have
        // used the split values by now.
        if (ortho) {
            slice.fNear = kOrthoNear;
            slice.fFar = kOrthoFar;
        }
    }
    return 0;
}

// --- Light fits -----------------------------------------------------------------------------

namespace {

// The trapezoid fit's transforms in the order they apply, and the slice's corners as the last
// one left them.
struct TrapezoidFit {
    D3DXMATRIX R;              // view space to the light's frame, the light looking down -z
    D3DXMATRIX O;              // the orthographic box over the slice and the casters
    D3DXMATRIX T1, Rot, S1;    // the trapezoid's axis along +x, scaled to the unit square
    D3DXMATRIX T2;             // the projection centre beyond the near side, x reversed
    D3DXVECTOR3 p[8];          // the slice's corners, near plane first
    float n = 0.0f, f = 0.0f;  // the wedge's near and far distance from the centre
};

// The slice in view space, turned into the light's frame: four corners on the near plane, four
// on the far plane. Returns their box.
Box3 TurnSliceToLight(const VZ_ShadowMapManager::FitInput& in, TrapezoidFit& t)
{
    // Unprojects the clip cube to view space, where the camera sits at the origin.
    D3DXMATRIX inverseProjection;
    D3DXMatrixInverse(&inverseProjection, nullptr, &in.xSliceProjection);
    D3DXVECTOR3 corners[8];
    for (int k = 0; k < 8; ++k) corners[k] = TransformCoord(ClipCorner(k), inverseProjection);

    D3DXVECTOR3 toLight = D3D(in.vToLight), L;
    // The light is a direction, so it must not pick up the view matrix's translation, which
    // TransformNormal leaves out.
    D3DXVec3TransformNormal(&L, &toLight, &in.xCameraView);
    L = Normalised(L);
    // side is square to the light within the view's xy plane, and up is L cross side. A light
    // along the view's z axis would leave side at zero, which the 0.99 test in FitLightTrapezoid
    // keeps away. For a light straight above, L = (0, 1, 0), side is (-1, 0, 0) and up is (0, 0,
    // 1), so view depth runs along the frame's y.
    const D3DXVECTOR3 side = Normalised(D3DXVECTOR3(-L.y, L.x, 0.0f));
    const D3DXVECTOR3 up(L.y * side.z - L.z * side.y, L.z * side.x - L.x * side.z, L.x * side.y - L.y * side.x);
    // The axes fill the columns because vectors multiply from the left. The third is -L, so z
    // grows away from the light and the smallest z is nearest to it.
    D3DXMatrixIdentity(&t.R);
    t.R._11 = side.x;
    t.R._12 = up.x;
    t.R._13 = -L.x;
    t.R._21 = side.y;
    t.R._22 = up.y;
    t.R._23 = -L.y;
    t.R._31 = side.z;
    t.R._32 = up.z;
    t.R._33 = -L.z;

    Box3 box;
    for (int k = 0; k < 8; ++k) box.Add(t.p[k] = TransformCoord(corners[k], t.R));
    return box;
}

// Depth: the slice and the casters between it and the light, kept in front of the light (the
// frame moves back when anything lies at or behind z = 0); the corners end in the box's space.
void FitDepthRange(const VZ_ShadowMapManager::FitInput& in, Box3 box, TrapezoidFit& t)
{
    // Casters widen the depth range only; x and y stay with the slice's corners, so a distant
    // caster costs depth precision but no map area.
    const D3DXMATRIX viewR = Multiply(in.xCameraView, t.R);
    float zmin = box.vMin.z, zmax = box.vMax.z;
    for (int i = 0; i < in.iCasterPointCount; ++i) {
        const D3DXVECTOR3 q = TransformCoord(D3D(in.pvCasterPoints[i]), viewR);
        zmin = std::min(zmin, q.z);
        zmax = std::max(zmax, q.z);
    }
    // With zmin = -20 and zmax = 30 the shift is 21 and the range becomes 1 to 51. The shift goes
    // into the matrix and the corners alike, so that both stay in step.
    if (zmin <= 0.0f) {
        D3DXMATRIX shift;
        D3DXMatrixTranslation(&shift, 0.0f, 0.0f, 1.0f - zmin);
        t.R = Multiply(t.R, shift);
        for (D3DXVECTOR3& q : t.p) q.z += 1.0f - zmin;
        zmax = zmax - zmin + 1.0f;
        zmin = 1.0f;
        box = Box3();
        for (const D3DXVECTOR3& q : t.p) box.Add(q);
    }
    // From here on the corners have x and y in -1..1 and depth in 0..1.
    D3DXMatrixOrthoOffCenterLH(&t.O, box.vMin.x, box.vMax.x, box.vMin.y, box.vMax.y, zmin, zmax);
    for (D3DXVECTOR3& q : t.p) q = TransformCoord(q, t.O);
}

// The trapezoid's axis along +x, near side at +x, scaled so the corners span -1..1. Returns the
// corners' box.
Box3 AlignTrapezoidAxis(TrapezoidFit& t)
{
    // Corners 0 to 3 belong to the near face and 4 to 7 to the far one, so these are the centres
    // of both faces as the light sees them. The line between them is the trapezoid's axis.
    float nx = 0, ny = 0, fx = 0, fy = 0;
    for (int k = 0; k < 4; ++k) {
        nx += t.p[k].x * 0.25f;
        ny += t.p[k].y * 0.25f;
        fx += t.p[k + 4].x * 0.25f;
        fy += t.p[k + 4].y * 0.25f;
    }
    const float mx = (nx + fx) * 0.5f, my = (ny + fy) * 0.5f;
    D3DXMatrixTranslation(&t.T1, -mx, -my, 0.0f);
    float ux = nx - mx, uy = ny - my;
    const float ulen = std::sqrt(ux * ux + uy * uy);
    // The two centres can fall together when the light looks along the slice; +x is then taken,
    // which avoids a division by zero.
    if (ulen > 1e-6f) {
        ux /= ulen;
        uy /= ulen;
    } else {
        ux = 1.0f;
        uy = 0.0f;
    }
    D3DXMatrixIdentity(&t.Rot);
    // Turns the unit axis onto +x: with u = (0, 1), the point (0, 2) becomes (2, 0).
    t.Rot._11 = ux;
    t.Rot._12 = -uy;
    t.Rot._21 = uy;
    t.Rot._22 = ux;
    const D3DXMATRIX P = Multiply(t.T1, t.Rot);
    Box3 b;
    for (D3DXVECTOR3& q : t.p) b.Add(q = TransformCoord(q, P));
    // The larger distance from the centre sets the scale, so one side reaches 1 and the other may
    // fall short. PlaceProjectionCentre therefore works from the returned box and not from a fixed
    // width of 2.
    const float sx = std::max(std::fabs(b.vMin.x), std::fabs(b.vMax.x));
    const float sy = std::max(std::fabs(b.vMin.y), std::fabs(b.vMax.y));
    D3DXMatrixScaling(&t.S1, sx > 0 ? 1.0f / sx : 1.0f, sy > 0 ? 1.0f / sy : 1.0f, 1.0f);
    b = Box3();
    for (D3DXVECTOR3& q : t.p) b.Add(q = TransformCoord(q, t.S1));
    return b;
}

// Projection centre beyond the near side (the 80-percent rule); x turns to point from the
// centre towards the far side.
void PlaceProjectionCentre(const Box3& b, TrapezoidFit& t)
{
    // With lambda = 2 and vMax.x = 1, delta is 1, eta is 0.8 / 1.2 = 0.667 and the centre lies at
    // 1.667. The near side is then 0.667 from the centre and the far side 2.667. The perspective
    // later puts the middle, at 1.667, on 0.8, so the nearer half of the length gets 80 percent of
    // the map's length.
    const float lambda = b.vMax.x - b.vMin.x;
    const float delta = 0.5f * lambda;
    const float eta = 0.4f * delta * lambda / (1.6f * lambda - 2.0f * delta);
    const float centre = b.vMax.x + eta;
    D3DXMatrixIdentity(&t.T2);
    t.T2._11 = -1.0f;
    t.T2._41 = centre;
    t.n = eta;
    t.f = lambda + eta;
    for (D3DXVECTOR3& q : t.p) q = TransformCoord(q, t.T2);
}

// Opening of the wedge from the centre, made symmetric by the shear returned.
D3DXMATRIX ShearToSymmetricWedge(const TrapezoidFit& t, float& opening)
{
    // The slope y / x of each corner, seen from the projection centre, gives the edges of the
    // wedge. With slopes from -0.1 to 0.5, h is -0.2 and the opening 0.3; adding h times x to y
    // turns the edges into -0.3 and 0.3.
    float largest = -1e32f, smallest = 1e32f;
    for (const D3DXVECTOR3& q : t.p) {
        if (std::fabs(q.x) > 1e-20f) {
            const float s = q.y / q.x;
            largest = std::max(largest, s);
            smallest = std::min(smallest, s);
        }
    }
    const float h = -(largest + smallest) * 0.5f;
    opening = (largest - smallest) * 0.5f;
    // Written as a negated test so that NaN is caught too; PerspectiveAlongAxis divides by this
    // value.
    if (!(opening > 1e-6f)) opening = 1e-6f;
    D3DXMATRIX Sh;
    D3DXMatrixIdentity(&Sh);
    Sh._12 = h;
    return Sh;
}

// The perspective along x; depth keeps the orthographic depth's order along each ray and is
// scaled so the whole slice and every caster lie within 0..1.
D3DXMATRIX PerspectiveAlongAxis(const VZ_ShadowMapManager::FitInput& in, const TrapezoidFit& t, float opening)
{
    // The perspective divide turns depth into z / x, so the largest such ratio over corners and
    // casters is scaled to 0.999, just short of the far plane. Points at or behind the projection
    // centre are left out, as their quotient would be meaningless.
    float depthScale = 0.0f;
    for (const D3DXVECTOR3& q : t.p)
        if (q.x > 1e-6f) depthScale = std::max(depthScale, q.z / q.x);
    // Caster points start in world space, so they need every step the corners have already had.
    // The shear can be left out: it changes y, while only x and z are read.
    const D3DXMATRIX toPost =
        Multiply(Multiply(Multiply(in.xCameraView, t.R), t.O), Multiply(Multiply(t.T1, t.Rot), Multiply(t.S1, t.T2)));
    for (int i = 0; i < in.iCasterPointCount; ++i) {
        const D3DXVECTOR3 q = TransformCoord(D3D(in.pvCasterPoints[i]), toPost);
        if (q.x > 1e-6f) depthScale = std::max(depthScale, q.z / q.x);
    }
    depthScale = depthScale > 0.0f ? 0.999f / depthScale : 1.0f;
    D3DXMATRIX Pp;
    std::memset(&Pp, 0, sizeof(Pp));
    // _14 makes w equal to x, so the divide gives f / (f - n) * (1 - n / x): 0 at x = n and 1 at x
    // = f. The slopes y / x, at most the opening in size, end within -1..1.
    Pp._11 = t.f / (t.f - t.n);
    Pp._14 = 1.0f;
    Pp._22 = 1.0f / opening;
    Pp._33 = depthScale;
    Pp._41 = -t.f * t.n / (t.f - t.n);
    return Pp;
}

}  // namespace

D3DXMATRIX VZ_ShadowMapManager::FitLightTrapezoid(const FitInput& in, bool* usedOrtho)
{
    const float d = DotVector3(in.vToLight, in.vCameraForward);
    // At 0.99 the light is within about 8 degrees of the view axis. Near and far faces then lie
    // almost over each other, which leaves no usable trapezoid axis.
    if (std::fabs(d) >= 0.99f) {
        if (usedOrtho != nullptr) *usedOrtho = true;
        return FitLightOrtho(in);
    }
    if (usedOrtho != nullptr) *usedOrtho = false;

    TrapezoidFit t;
    // The inner call finishes first and fills t.R and t.p, which the outer one reads; the next
    // line works the same way. The steps cannot be reordered, since each leaves the corners in the
    // space the next one expects.
    FitDepthRange(in, TurnSliceToLight(in, t), t);
    PlaceProjectionCentre(AlignTrapezoidAxis(t), t);
    float opening = 0.0f;
    const D3DXMATRIX Sh = ShearToSymmetricWedge(t, opening);

    D3DXMATRIX P = Multiply(t.T1, t.Rot);
    P = Multiply(P, t.S1);
    P = Multiply(P, t.T2);
    P = Multiply(P, Sh);
    P = Multiply(P, PerspectiveAlongAxis(in, t, opening));
    D3DXMATRIX X2;
    D3DXMatrixIdentity(&X2);
    // The perspective leaves x in 0..1 where clip space wants -1..1. The -1 is multiplied by w, so
    // after the divide the result is 2x - 1, and 0.8 becomes 0.6.
    X2._11 = 2.0f;
    X2._41 = -1.0f;
    P = Multiply(P, X2);
    return Multiply(Multiply(Multiply(in.xCameraView, t.R), t.O), P);
}

D3DXMATRIX VZ_ShadowMapManager::FitLightOrtho(const FitInput& in)
{
    D3DXVECTOR3 toLight = D3D(in.vToLight), B;
    D3DXVec3TransformNormal(&B, &toLight, &in.xCameraView);
    B = Normalised(B);
    // The box below takes far times the angle as its half width, not the tangent of the half
    // angle. At 1.0 radian and f = 25 that is 25, where the slice's edge lies at 25 * tan(0.5),
    // about 13.7, so the box is roomier than the slice.
    const float c = in.fFieldOfView * in.fAspectRatio;
    const float n = in.fNear, f = in.fFar;
    Box3 H;
    H.Add(D3DXVECTOR3(-f * c, -f * c, n));
    H.Add(D3DXVECTOR3(f * c, f * c, f));
    Box3 I;
    I.Add(H.vMin);
    I.Add(H.vMax);
    for (int i = 0; i < in.iCasterPointCount; ++i) I.Add(TransformCoord(D3D(in.pvCasterPoints[i]), in.xCameraView));
    const D3DXVECTOR3 M(0.0f, 0.0f, (n + f) * 0.5f);
    // The eye goes out twice as far as the ray toward the light needs to leave I, and at least 2
    // units, so eye and target cannot coincide.
    const float t = std::max(1.0f, RayBoxExitDistance(M, B, I, 0.00015f));
    const D3DXVECTOR3 eye(M.x + 2.0f * t * B.x, M.y + 2.0f * t * B.y, M.z + 2.0f * t * B.z);
    const D3DXVECTOR3 up = std::fabs(B.y) > 0.99f ? D3DXVECTOR3(0, 0, 1) : D3DXVECTOR3(0, 1, 0);
    D3DXMATRIX V;
    D3DXMatrixLookAtLH(&V, &eye, &M, &up);
    // All eight corners have to be turned, because the extremes of a turned box need not come from
    // its old minimum and maximum corners.
    Box3 h, i;
    for (int k = 0; k < 8; ++k) {
        h.Add(TransformCoord(
            D3DXVECTOR3(k & 1 ? H.vMax.x : H.vMin.x, k & 2 ? H.vMax.y : H.vMin.y, k & 4 ? H.vMax.z : H.vMin.z), V));
        i.Add(TransformCoord(
            D3DXVECTOR3(k & 1 ? I.vMax.x : I.vMin.x, k & 2 ? I.vMax.y : I.vMin.y, k & 4 ? I.vMax.z : I.vMin.z), V));
    }
    D3DXMATRIX O;
    // The near plane comes from i, which keeps casters between the slice and the light; the far
    // plane comes from h, because what lies beyond the slice cannot shadow it.
    D3DXMatrixOrthoOffCenterLH(&O, h.vMin.x, h.vMax.x, h.vMin.y, h.vMax.y, i.vMin.z, h.vMax.z);
    return Multiply(Multiply(in.xCameraView, V), O);
}

}  // namespace VZR
