/*
 * Keeps the live particle systems in a static list and turns their particles into two-triangle
 * quads for Direct3D 9. Spawn allocates and lists a system, Update steps the list and frees spent
 * one-shots, and Render walks it in spawn order, writing corners into a shared vertex buffer
 * through BlockWriter. Initialise has to run first, as it makes the buffer and installs the hooks
 * that lead to Spawn and Remove. The list owns its systems, so a pointer from Spawn goes stale
 * after Remove, Shutdown or the end of a one-shot.
 */
#include "scenery/particles/VZ_ParticleSystemManager.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "features/VZ_ParticleHooks.h"
#include "foundation/VZ_Log.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_SceneView.h"
#include "render/VZ_Texture.h"
#include "scenery/particles/VZ_ParticleSystem.h"
#include "scenery/sky/VZ_TextureStages.h"

namespace VZR {

namespace {
// Must match kFVF in order and size: 12 bytes of position, 4 of colour and 8 of texture
// coordinates make the 24 of kStride, which also sets the lock offsets.
struct ParticleVertex {
    float x, y, z;
    DWORD dwColour;
    float u, v;
};
static_assert(sizeof(ParticleVertex) == VZ_ParticleSystemManager::kStride);

// Rounds to nearest, so 0.5 gives 127.5 + 0.5 = 128. The clamping keeps a channel from spilling
// into its neighbour when Render shifts the four together, and the negated test sends NaN to 0 as
// well.
DWORD ColourByte(float f)
{
    if (f >= 1.0f) return 255;
    if (!(f > 0.0f)) return 0;
    return static_cast<DWORD>(f * 255.0f + 0.5f);
}

void* SpawnHook(const VZ_ParticleEmitterDesc& xDesc, bool bOneShot)
{
    VZ_ParticleSystem* pxSystem = VZ_ParticleSystemManager::Spawn(xDesc);
    if (pxSystem) pxSystem->m_bOneShot = bOneShot ? 1 : 0;
    return pxSystem;
}

void RemoveHook(void* pxSystem)
{
    VZ_ParticleSystemManager::Remove(static_cast<VZ_ParticleSystem*>(pxSystem));
}

// The projection of the scene camera with its near plane moved by fOffset.
D3DXMATRIX ProjectionWithNearOffset(float fOffset)
{
    const VZ_SceneCamera& cam = GetSceneCamera();
    // A perspective matrix would not fit an orthographic camera, so that one ignores the offset.
    // Otherwise a positive offset lowers the depth of a point without moving it on screen: with
    // near 1 and far 100, distance 2 has depth 0.51, and an offset of 0.5 makes it 0.25.
    if (fOffset == 0.0f || cam.bOrthographic) return cam.xProjection;
    D3DXMATRIX m;
    D3DXMatrixPerspectiveFovLH(&m, cam.fFieldOfView, cam.fAspectRatio, cam.fNearPlane + fOffset, cam.fFarPlane);
    return m;
}

// The write position through the shared buffer while one pass draws.
struct BlockWriter {
    IDirect3DVertexBuffer9* pxBuffer;
    UINT uStart = 0;  // first vertex of the current block
    UINT uCount = 0;  // vertices written into it
    ParticleVertex* pxOut = nullptr;

    bool Lock()
    {
        void* pv = nullptr;
        // Discard gives fresh memory while the GPU may still read the previous cycle. The later
        // blocks promise to leave vertices already drawn alone, which holds because uStart only
        // moves forward until it wraps to 0.
        const DWORD dwFlags = uStart == 0 ? D3DLOCK_DISCARD : D3DLOCK_NOOVERWRITE;
        if (FAILED(pxBuffer->Lock(uStart * VZ_ParticleSystemManager::kStride,
                                  VZ_ParticleSystemManager::kBlockVertices * VZ_ParticleSystemManager::kStride, &pv,
                                  dwFlags)) ||
            !pv)
            return false;
        pxOut = static_cast<ParticleVertex*>(pv);
        uCount = 0;
        return true;
    }
    // Unlocks, draws what the block holds and moves to the next block.
    void Flush()
    {
        // The buffer has to be unlocked before drawing from it. An empty block then returns
        // without moving uStart, so the next Lock reuses it.
        pxBuffer->Unlock();
        pxOut = nullptr;
        if (uCount == 0) return;
        const UINT uTriangles = uCount / 3;
        IDirect3DDevice9* pxDevice = VZ_Rendering::GetDevice();
        if (pxDevice && FAILED(pxDevice->DrawPrimitive(D3DPT_TRIANGLELIST, uStart, uTriangles)))
            LogMessage(u"ERROR WITH CALL TO DRAWPRIMITIVE\n   %d; %d; %d\n", static_cast<int>(D3DPT_TRIANGLELIST),
                       static_cast<int>(uStart), static_cast<int>(uTriangles));
        // Moves a whole block however few vertices were used. A system of 60 particles makes 360
        // vertices, 300 drawn from 0 and 60 from 300, and the next system starts at 600.
        uStart += VZ_ParticleSystemManager::kBlockVertices;
        if (uStart >= VZ_ParticleSystemManager::kBufferVertices) uStart = 0;
        uCount = 0;
    }
    void Put(const VZ_Vector3& p, DWORD c, float u, float v) { pxOut[uCount++] = {p.x, p.y, p.z, c, u, v}; }
};
}  // namespace

void VZ_ParticleSystemManager::Initialise()
{
    s_pxBuffer = nullptr;
    s_apxSystems.clear();
    // RestoreDeviceObjects does nothing unless this is set, so it comes before the call.
    s_bLost = true;
    RestoreDeviceObjects();
    ParticleHooks().pfnSpawn = &SpawnHook;
    ParticleHooks().pfnRemove = &RemoveHook;
}

void VZ_ParticleSystemManager::RestoreDeviceObjects()
{
    if (!s_bLost) return;
    if (!s_pxBuffer)
        s_pxBuffer =
            VZ_Rendering::CreateVertexBuffer(kBufferVertices * kStride, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, kFVF,
                                             D3DPOOL_DEFAULT, u"VZ_ParticleSystemManager::RestoreDeviceObjects");
    s_bLost = false;
}

// Default-pool buffers must be released before a device reset. The flag makes a second call do
// nothing until RestoreDeviceObjects has run.
void VZ_ParticleSystemManager::InvalidateDeviceObjects()
{
    if (s_bLost) return;
    VZ_Rendering::ReleaseVertexBuffer(s_pxBuffer);
    s_bLost = true;
}

void VZ_ParticleSystemManager::Shutdown()
{
    InvalidateDeviceObjects();
    s_bLost = false;
    for (VZ_ParticleSystem* pxSystem : s_apxSystems) delete pxSystem;
    s_apxSystems.clear();
}

VZ_ParticleSystem* VZ_ParticleSystemManager::Spawn(const VZ_ParticleEmitterDesc& xDesc)
{
    auto* pxSystem = new (std::nothrow) VZ_ParticleSystem(xDesc);
    // Only systems that were really allocated are listed, so Update and Render use the entries
    // without a null test.
    if (pxSystem) s_apxSystems.push_back(pxSystem);
    return pxSystem;
}

void VZ_ParticleSystemManager::Remove(VZ_ParticleSystem* pxSystem)
{
    auto it = std::find(s_apxSystems.begin(), s_apxSystems.end(), pxSystem);
    if (it == s_apxSystems.end()) return;
    s_apxSystems.erase(it);
    delete pxSystem;
}

void VZ_ParticleSystemManager::Update(float fDt)
{
    // The index advances only when nothing was erased. If the second of three systems ends, the
    // third slides to index 1 and is stepped there in the same call.
    for (size_t i = 0; i < s_apxSystems.size();) {
        VZ_ParticleSystem* pxSystem = s_apxSystems[i];
        pxSystem->Update(fDt);
        // Tested after the step, so a one-shot that starts out empty gets one step to emit in
        // before it can be deleted.
        if (pxSystem->m_bOneShot && pxSystem->IsEmpty()) {
            s_apxSystems.erase(s_apxSystems.begin() + static_cast<std::ptrdiff_t>(i));
            delete pxSystem;
            continue;
        }
        ++i;
    }
}

void VZ_ParticleSystemManager::Render()
{
    if (!s_pxBuffer) return;
    const VZ_SceneCamera& cam = GetSceneCamera();
    // The columns of the view rotation are the camera's axes in world space, so quads spanned by
    // these two face the screen.
    const VZ_Vector3 vRight(cam.xView._11, cam.xView._21, cam.xView._31);
    const VZ_Vector3 vUp(cam.xView._12, cam.xView._22, cam.xView._32);

    D3DXMATRIX xIdentity;
    D3DXMatrixIdentity(&xIdentity);
    VZ_Rendering::SetTransform(D3DTS_WORLD, &xIdentity);
    VZ_Rendering::SetTransform(D3DTS_VIEW, &cam.xView);
    D3DXMATRIX xProjection = ProjectionWithNearOffset(0.0f);
    VZ_Rendering::SetTransform(D3DTS_PROJECTION, &xProjection);
    VZ_Rendering::SetStreamSource(s_pxBuffer, 0, kStride);
    VZ_Rendering::SetFVF(kFVF);
    // The alpha test is put back after the pass: the draws after it find it as in frames
    // without particles (and as the draws behind the loading screen did), or each of them
    // needs a program of its own.
    const DWORD dwAlphaTest = VZ_Rendering::SetAlphaTest(TRUE);
    VZ_Rendering::SetAlphaRef(1);
    const DWORD dwAlphaFunc = VZ_Rendering::SetAlphaFunc(D3DCMP_GREATEREQUAL);
    SetTextureTimesDiffuseStages();
    VZ_Rendering::SetZWrite(FALSE);

    BlockWriter w{s_pxBuffer};
    float fLastOffset = 0.0f;
    bool bFailed = false;
    for (VZ_ParticleSystem* pxSystem : s_apxSystems) {
        const VZ_ParticleSystemTemplate& t = pxSystem->GetTemplate();
        const VZ_Texture* pxTexture = t.GetTexture();
        IDirect3DTexture9* pxD3DTexture = pxTexture ? pxTexture->GetTexture() : nullptr;
        VZ_Rendering::SetTexture(0, pxD3DTexture);
        // Without a texture the particle is its vertex colour (a null texture samples black).
        VZ_Rendering::SetTextureStageState(0, D3DTSS_COLOROP, pxD3DTexture ? D3DTOP_MODULATE : D3DTOP_SELECTARG2);
        VZ_Rendering::SetTextureStageState(0, D3DTSS_ALPHAOP, pxD3DTexture ? D3DTOP_MODULATE : D3DTOP_SELECTARG2);
        VZ_Rendering::SetBlendMode(pxSystem->GetBlendMode());
        const float fOffset = t.GetParams().NearOffset;
        if (fOffset != fLastOffset) {
            xProjection = ProjectionWithNearOffset(fOffset);
            VZ_Rendering::SetTransform(D3DTS_PROJECTION, &xProjection);
            fLastOffset = fOffset;
        }
        // Texture, blend mode and projection apply to a whole draw, so systems cannot share a
        // block. A failed lock ends the pass, but the states below are still put back.
        if (!w.Lock()) {
            bFailed = true;
            break;
        }
        const bool bFlat = pxSystem->IsHorizontal();
        const VZ_Vector3 vA = bFlat ? VZ_Vector3(1.0f, 0.0f, 0.0f) : vRight;
        const VZ_Vector3 vB = bFlat ? VZ_Vector3(0.0f, 0.0f, 1.0f) : vUp;
        for (const VZ_Particle& p : pxSystem->GetParticles()) {
            const DWORD c =
                ColourByte(p.fAlpha) << 24 | ColourByte(p.fRed) << 16 | ColourByte(p.fGreen) << 8 | ColourByte(p.fBlue);
            const VZ_Vector3 a = vA * (p.fSize * 0.5f), b = vB * (p.fSize * 0.5f);
            const VZ_Vector3& C = p.vPosition;
            // Both triangles share the diagonal from C - a - b to C + a + b. Texture v runs
            // downwards, so the +b corners take v = 0.
            w.Put(C - a - b, c, 0, 1);
            w.Put(C - a + b, c, 0, 0);
            w.Put(C + a + b, c, 1, 0);
            w.Put(C - a - b, c, 0, 1);
            w.Put(C + a + b, c, 1, 0);
            w.Put(C + a - b, c, 1, 1);
            // Equality is enough: at 6 vertices a particle, 300 / 6 = 50 particles fill a block
            // exactly. If the fiftieth was also the last, the newly locked block stays empty and
            // the closing Flush only unlocks it.
            if (w.uCount == kBlockVertices) {
                w.Flush();
                if (!w.Lock()) {
                    bFailed = true;
                    break;
                }
            }
        }
        if (bFailed) break;
        w.Flush();
    }
    VZ_Rendering::SetZWrite(TRUE);
    VZ_Rendering::SetBlendMode(0);
    VZ_Rendering::SetAlphaTest(dwAlphaTest);
    VZ_Rendering::SetAlphaFunc(dwAlphaFunc);
    VZ_Rendering::SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    VZ_Rendering::SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    if (fLastOffset != 0.0f) {
        xProjection = ProjectionWithNearOffset(0.0f);
        VZ_Rendering::SetTransform(D3DTS_PROJECTION, &xProjection);
    }
}

}  // namespace VZR
