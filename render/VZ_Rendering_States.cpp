// The state cache of the rendering module: every setter compares before it calls the device.
#include <cstring>

#include "foundation/VZ_Matrix.h"
#include "foundation/VZ_Vector3.h"
#include "render/VZ_RenderingState.h"

namespace VZR {

namespace {

// Compares the values and not the bits: 0x00000000 and 0x80000000 are 0.0 and -0.0 and count as
// equal. A NaN never equals itself, so setting one reaches the device every time.
bool SameFloat(DWORD a, DWORD b)
{
    float fa, fb;
    std::memcpy(&fa, &a, sizeof(fa));
    std::memcpy(&fb, &b, sizeof(fb));
    return fa == fb;
}

void IdentityMatrix(D3DMATRIX& out)
{
    VZ_Matrix identity;
    VZ_Matrix::Identity(identity);
    // The raw bytes are copied, so VZ_Matrix must keep its sixteen floats in the same order as
    // D3DMATRIX.
    std::memcpy(&out, &identity, sizeof(out));
}

// Device states are DWORDs, so a float travels as its bit pattern: 1.0f becomes 0x3F800000, not 1.
DWORD FloatBits(float value)
{
    DWORD bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

// The initial cache: every state 0 except these.
void SetInitialRenderStates(DWORD (&states)[kCachedRenderStateCount])
{
    std::memset(states, 0, sizeof(states));
    const struct {
        D3DRENDERSTATETYPE state;
        DWORD value;
    } kInitial[] = {
        {D3DRS_CULLMODE, D3DCULL_CCW},
        {D3DRS_COLORWRITEENABLE, 0xF},
        {D3DRS_SHADEMODE, D3DSHADE_GOURAUD},
        {D3DRS_ZFUNC, D3DCMP_LESSEQUAL},
        {D3DRS_STENCILFUNC, D3DCMP_ALWAYS},
        {D3DRS_STENCILFAIL, D3DSTENCILOP_KEEP},
        {D3DRS_STENCILZFAIL, D3DSTENCILOP_KEEP},
        {D3DRS_STENCILPASS, D3DSTENCILOP_KEEP},
        {D3DRS_STENCILMASK, 0xFFFFFFFF},
        {D3DRS_STENCILWRITEMASK, 0xFFFFFFFF},
        {D3DRS_COLORVERTEX, TRUE},
        {D3DRS_CLIPPING, TRUE},
        {D3DRS_FILLMODE, D3DFILL_SOLID},
        {D3DRS_SRCBLEND, D3DBLEND_ONE},
        {D3DRS_DESTBLEND, D3DBLEND_ZERO},
        {D3DRS_BLENDOP, D3DBLENDOP_ADD},
    };
    // Every state listed above must also be in kCachedRenderStates. For one that is not, the index
    // would be -1 and the write would land before the array.
    for (const auto& entry : kInitial) states[CachedRenderStateIndex(entry.state)] = entry.value;
}

}  // namespace

VZ_RenderingState& RenderingState()
{
    // The initialiser runs once, on the first call. It reaches CachedRenderStateIndex through
    // SetInitialRenderStates, so that function must not call RenderingState itself, or the
    // initialisation would re-enter.
    static VZ_RenderingState* state = [] {
        auto* s = new VZ_RenderingState();  // lives until exit: static effects may draw late
        SetInitialRenderStates(s->adwRenderStates);
        for (D3DMATRIX& m : s->axTransforms) IdentityMatrix(m);
        return s;
    }();
    return *state;
}

VZ_DeviceSource& DeviceSource()
{
    static VZ_FrameworkDeviceSource framework;
    VZ_RenderingState& s = RenderingState();
    // The choice is made on each call, so setting pxSource takes effect at once and clearing it
    // brings the framework source back.
    return s.pxSource != nullptr ? *s.pxSource : framework;
}

// Maps a render state to its slot in adwRenderStates, or to -1 if it is not cached. The table is
// the inverse of kCachedRenderStates, built on first use, so a lookup needs no search.
int CachedRenderStateIndex(D3DRENDERSTATETYPE state)
{
    static const auto table = [] {
        struct Table {
            signed char index[256];
        } t;
        std::memset(t.index, -1, sizeof(t.index));
        // Slots are stored as signed char, with -1 for none, so the cached list may hold at most
        // 128 states.
        for (int i = 0; i < kCachedRenderStateCount; ++i) t.index[kCachedRenderStates[i]] = static_cast<signed char>(i);
        return t;
    }();
    // The bound keeps a state of 256 or above from reading past the table; it counts as uncached.
    return state < 256 ? table.index[state] : -1;
}

// Tells SetRenderState which cached states hold float bits and so are compared with SameFloat. A
// float state added to the cache belongs in this list too.
bool IsFloatCachedState(D3DRENDERSTATETYPE state)
{
    switch (state) {
    case D3DRS_POINTSIZE:
    case D3DRS_POINTSIZE_MIN:
    case D3DRS_POINTSIZE_MAX:
    case D3DRS_POINTSCALE_A:
    case D3DRS_POINTSCALE_B:
    case D3DRS_POINTSCALE_C:
    case D3DRS_FOGSTART:
    case D3DRS_FOGEND:
        return true;
    default:
        return false;
    }
}

namespace VZ_Rendering {

// --- Render states -----------------------------------------------------------------------------

DWORD SetRenderState(D3DRENDERSTATETYPE state, DWORD value)
{
    VZ_RenderingState& s = RenderingState();
    if (s.pxDevice == nullptr) return value;
    const int index = CachedRenderStateIndex(state);
    if (index < 0) {
        s.pxDevice->SetRenderState(state, value);
        return value;
    }
    DWORD& cached = s.adwRenderStates[index];
    const DWORD previous = cached;
    const bool same = IsFloatCachedState(state) ? SameFloat(previous, value) : previous == value;
    // The device is called only on a change. This holds only while the cache matches the device,
    // so a cached state set on the device elsewhere would make a later call here be skipped
    // wrongly.
    if (!same) {
        cached = value;
        s.pxDevice->SetRenderState(state, value);
    }
    return previous;
}

DWORD SetRenderStateFloat(D3DRENDERSTATETYPE state, float value)
{
    return SetRenderState(state, FloatBits(value));
}

DWORD GetCachedRenderState(D3DRENDERSTATETYPE state)
{
    const int index = CachedRenderStateIndex(state);
    // An uncached state reads as 0, which cannot be told from a cached state whose value is 0.
    return index < 0 ? 0 : RenderingState().adwRenderStates[index];
}

DWORD SetCullMode(DWORD mode)
{
    return SetRenderState(D3DRS_CULLMODE, mode);
}
DWORD SetZEnable(DWORD enable)
{
    return SetRenderState(D3DRS_ZENABLE, enable);
}
DWORD SetZWrite(DWORD enable)
{
    return SetRenderState(D3DRS_ZWRITEENABLE, enable);
}
DWORD SetZFunc(DWORD func)
{
    return SetRenderState(D3DRS_ZFUNC, func);
}
DWORD SetAlphaTest(DWORD enable)
{
    return SetRenderState(D3DRS_ALPHATESTENABLE, enable);
}
DWORD SetAlphaRef(DWORD ref)
{
    return SetRenderState(D3DRS_ALPHAREF, ref);
}
DWORD SetAlphaFunc(DWORD func)
{
    return SetRenderState(D3DRS_ALPHAFUNC, func);
}
DWORD SetFillMode(DWORD mode)
{
    return SetRenderState(D3DRS_FILLMODE, mode);
}
DWORD SetScissorTest(DWORD enable)
{
    return SetRenderState(D3DRS_SCISSORTESTENABLE, enable);
}
void SetAlphaBlendEnable(DWORD enable)
{
    SetRenderState(D3DRS_ALPHABLENDENABLE, enable);
}
void SetSrcBlend(DWORD blend)
{
    SetRenderState(D3DRS_SRCBLEND, blend);
}
void SetDestBlend(DWORD blend)
{
    SetRenderState(D3DRS_DESTBLEND, blend);
}
void SetColourWrite(DWORD mask)
{
    SetRenderState(D3DRS_COLORWRITEENABLE, mask);
}
void SetTextureFactor(DWORD colour)
{
    SetRenderState(D3DRS_TEXTUREFACTOR, colour);
}
void SetStencilEnable(DWORD enable)
{
    SetRenderState(D3DRS_STENCILENABLE, enable);
}
void SetStencilFunc(DWORD func)
{
    SetRenderState(D3DRS_STENCILFUNC, func);
}
void SetStencilRef(DWORD ref)
{
    SetRenderState(D3DRS_STENCILREF, ref);
}
void SetStencilMask(DWORD mask)
{
    SetRenderState(D3DRS_STENCILMASK, mask);
}
void SetStencilWriteMask(DWORD mask)
{
    SetRenderState(D3DRS_STENCILWRITEMASK, mask);
}
void SetStencilFail(DWORD op)
{
    SetRenderState(D3DRS_STENCILFAIL, op);
}
void SetStencilZFail(DWORD op)
{
    SetRenderState(D3DRS_STENCILZFAIL, op);
}
void SetStencilPass(DWORD op)
{
    SetRenderState(D3DRS_STENCILPASS, op);
}
void SetPointSize(float size)
{
    SetRenderStateFloat(D3DRS_POINTSIZE, size);
}

void SetPointSizeRange(float minimum, float maximum)
{
    if (RenderingState().pxDevice == nullptr) return;
    SetRenderStateFloat(D3DRS_POINTSIZE_MIN, minimum);
    const float limit = RenderingState().fMaxPointSize;
    // The upper size is capped at fMaxPointSize: with a limit of 64, a maximum of 100 is sent as
    // 64 and one of 32 stays 32.
    SetRenderStateFloat(D3DRS_POINTSIZE_MAX, maximum < limit ? maximum : limit);
}

void SetPointScale(float a, float b, float c)
{
    SetRenderStateFloat(D3DRS_POINTSCALE_A, a);
    SetRenderStateFloat(D3DRS_POINTSCALE_B, b);
    SetRenderStateFloat(D3DRS_POINTSCALE_C, c);
}

// Chooses blend factors by number. Preset 0 switches blending off and leaves the factors alone,
// and numbers outside 0 to 7 change nothing. Preset 1 is ordinary alpha blending, and preset 2
// adds the source weighted by its alpha. Preset 7 multiplies what is already there by the source
// colour.
void SetBlendMode(int preset)
{
    struct Preset {
        DWORD src, dest;  // 0: unchanged
    };
    static const Preset kPresets[8] = {
        {0, 0},
        {D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA},
        {D3DBLEND_SRCALPHA, D3DBLEND_ONE},
        {D3DBLEND_ZERO, D3DBLEND_ONE},
        {D3DBLEND_ZERO, D3DBLEND_ZERO},
        {D3DBLEND_ONE, D3DBLEND_ONE},
        {D3DBLEND_ONE, D3DBLEND_ONE},
        {D3DBLEND_ZERO, D3DBLEND_SRCCOLOR},
    };
    if (preset < 0 || preset > 7) return;
    SetAlphaBlendEnable(preset == 0 ? FALSE : TRUE);
    if (preset == 0) return;
    SetSrcBlend(kPresets[preset].src);
    SetDestBlend(kPresets[preset].dest);
}

// --- Vertex source, textures and stages ----------------------------------------------------------

void SetFVF(DWORD fvf)
{
    VZ_RenderingState& s = RenderingState();
    // An fvf equal to the cached one never reaches the device. After ForgetFVF the cached value is
    // 0, so any format other than 0 goes through.
    if (s.pxDevice == nullptr || s.dwFVF == fvf) return;
    s.dwFVF = fvf;
    s.pxDevice->SetFVF(fvf);
}

void ForgetFVF()
{
    RenderingState().dwFVF = 0;
}

void SetIndices(IDirect3DIndexBuffer9* indices)
{
    VZ_RenderingState& s = RenderingState();
    // Compares addresses only. That is why a released buffer must be forgotten: a new one at the
    // same address would look already bound.
    if (s.pxDevice == nullptr || s.pxIndices == indices) return;
    s.pxIndices = indices;
    s.pxDevice->SetIndices(indices);
}

void SetStreamSource(IDirect3DVertexBuffer9* buffer, UINT offset, UINT stride)
{
    VZ_RenderingState& s = RenderingState();
    if (s.pxDevice == nullptr) return;
    // Buffer, offset and stride must all match for the call to be skipped, since the same buffer
    // may be read with another stride or from another place. Only stream 0 is cached and set.
    if (s.pxStream == buffer && s.iStreamOffset == static_cast<INT>(offset) &&
        s.iStreamStride == static_cast<INT>(stride))
        return;
    s.pxStream = buffer;
    s.iStreamOffset = static_cast<INT>(offset);
    s.iStreamStride = static_cast<INT>(stride);
    s.pxDevice->SetStreamSource(0, buffer, offset, stride);
}

void ForgetStreamAndIndices()
{
    VZ_RenderingState& s = RenderingState();
    s.pxIndices = nullptr;
    s.pxStream = nullptr;
    // With -1 in offset and stride no ordinary call matches the cache, so even a null buffer with
    // offset 0 and stride 0 reaches the device next time.
    s.iStreamOffset = -1;
    s.iStreamStride = -1;
}

void SetTexture(DWORD stage, IDirect3DBaseTexture9* texture)
{
    VZ_RenderingState& s = RenderingState();
    if (s.pxDevice == nullptr) return;
    // Stages beyond uStageCount have no cache entry, so their textures go straight to the device
    // on every call.
    if (stage < s.uStageCount) {
        if (s.axStages[stage].pxTexture == texture) return;
        s.axStages[stage].pxTexture = texture;
    }
    s.pxDevice->SetTexture(stage, texture);
}

void SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value)
{
    VZ_RenderingState& s = RenderingState();
    // Unlike SetTexture, a stage beyond uStageCount is dropped here and never reaches the device.
    if (s.pxDevice == nullptr || stage >= s.uStageCount) return;
    // Types too large for the cache array are sent uncached each time.
    if (type < VZ_StageCache::kStageStateCount) {
        DWORD& cached = s.axStages[stage].adwStageStates[type];
        if (cached == value) return;
        cached = value;
    }
    s.pxDevice->SetTextureStageState(stage, type, value);
}

namespace {

// Here index is a slot of the stage cache and not a D3D sampler type; SamplerType translates it
// for the device call. Stages beyond uStageCount are sent without caching.
void SetCachedSampler(DWORD stage, int index, DWORD value)
{
    VZ_RenderingState& s = RenderingState();
    if (s.pxDevice == nullptr) return;
    if (stage < s.uStageCount) {
        DWORD& cached = s.axStages[stage].adwSamplerStates[index];
        if (cached == value) return;
        cached = value;
    }
    s.pxDevice->SetSamplerState(stage, VZ_StageCache::SamplerType(index), value);
}

}  // namespace

void SetSamplerAddressU(DWORD stage, DWORD mode)
{
    SetCachedSampler(stage, VZ_StageCache::kAddressU, mode);
}

void SetSamplerAddressV(DWORD stage, DWORD mode)
{
    SetCachedSampler(stage, VZ_StageCache::kAddressV, mode);
}

// --- Transforms ----------------------------------------------------------------------------------

void SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix)
{
    VZ_RenderingState& s = RenderingState();
    if (s.pxDevice == nullptr || matrix == nullptr) return;
    // View (2) and projection (3) fall inside the four cached slots. World and texture matrices
    // have higher numbers and are sent on every call.
    if (state <= 3) {
        // Word by word: a matrix whose bits are unchanged never reaches the device.
        if (std::memcmp(&s.axTransforms[state], matrix, sizeof(D3DMATRIX)) == 0) return;
        s.axTransforms[state] = *matrix;
    }
    s.pxDevice->SetTransform(state, matrix);
}

void SetWorldIdentity()
{
    VZ_RenderingState& s = RenderingState();
    if (s.pxDevice == nullptr) return;
    D3DMATRIX identity;
    IdentityMatrix(identity);
    // Goes past SetTransform, which does not cache the world matrix anyway, so no cache entry goes
    // stale.
    s.pxDevice->SetTransform(D3DTS_WORLD, &identity);
}

void SetWorldTransform(const VZ_Vector3& position, const VZ_Vector3& angles, const VZ_Vector3& scale)
{
    VZ_RenderingState& s = RenderingState();
    if (s.pxDevice == nullptr) return;
    VZ_Matrix scaling, rotation, translation;
    VZ_Matrix::Scaling(scaling, scale.x, scale.y, scale.z);
    VZ_Matrix::RotationYawPitchRoll(rotation, angles.y, angles.x, angles.z);
    VZ_Matrix::Translation(translation, position.x, position.y, position.z);
    // Direct3D multiplies row vectors from the left, so the leftmost matrix acts first. With scale
    // 2, no rotation and position x = 10, a point at x = 1 lands at 12; translating first would
    // give 22.
    const VZ_Matrix product = scaling * rotation * translation;
    D3DMATRIX world;
    std::memcpy(&world, &product, sizeof(world));
    s.pxDevice->SetTransform(D3DTS_WORLD, &world);
}

// --- Whole cache -----------------------------------------------------------------------------------

void ApplyStateCache()
{
    VZ_RenderingState& s = RenderingState();
    if (s.pxDevice == nullptr) return;
    static const DWORD kStageTypes[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 22, 23, 24, 26, 27, 28, 32};
    for (UINT stage = 0; stage < s.uStageCount; ++stage) {
        VZ_StageCache& cache = s.axStages[stage];
        cache.pxTexture = nullptr;  // the device has none after a reset; the next set goes through
        // Each number serves both as the type sent to the device and as the index into
        // adwStageStates. The list has gaps, so the loop follows it instead of counting from 1 to
        // 32.
        for (DWORD type : kStageTypes)
            s.pxDevice->SetTextureStageState(stage, static_cast<D3DTEXTURESTAGESTATETYPE>(type),
                                             cache.adwStageStates[type]);
        for (int i = 0; i < VZ_StageCache::kSamplerCount; ++i)
            s.pxDevice->SetSamplerState(stage, VZ_StageCache::SamplerType(i), cache.adwSamplerStates[i]);
    }
    for (int i = 0; i < kCachedRenderStateCount; ++i)
        s.pxDevice->SetRenderState(kCachedRenderStates[i], s.adwRenderStates[i]);
    ForgetStreamAndIndices();
    // A reset device has no vertex format either; the next SetFVF must reach it.
    ForgetFVF();
    // A reset device has identity matrices, so only the cache needs changing. The view and
    // projection must be set again afterwards.
    for (D3DMATRIX& m : s.axTransforms) IdentityMatrix(m);
}

// Puts the device into the starting state for drawing. Render states go through the comparing
// setters, so the cache must already agree with the device, as it does after ApplyStateCache.
void SetDefaultStates()
{
    VZ_RenderingState& s = RenderingState();
    if (s.pxDevice == nullptr) return;
    SetCullMode(D3DCULL_NONE);
    SetRenderState(D3DRS_LIGHTING, FALSE);
    SetZEnable(TRUE);
    SetZWrite(TRUE);
    SetZFunc(D3DCMP_LESSEQUAL);
    // Linear filtering is used only where the device reports it. Magnification and minification
    // fall back to point sampling, and mip filtering goes from linear to point to none.
    const DWORD filters = s.xCaps.TextureFilterCaps;
    const DWORD mag = (filters & D3DPTFILTERCAPS_MAGFLINEAR) ? D3DTEXF_LINEAR : D3DTEXF_POINT;
    const DWORD min = (filters & D3DPTFILTERCAPS_MINFLINEAR) ? D3DTEXF_LINEAR : D3DTEXF_POINT;
    const DWORD mip = (filters & D3DPTFILTERCAPS_MIPFLINEAR)  ? D3DTEXF_LINEAR
                      : (filters & D3DPTFILTERCAPS_MIPFPOINT) ? D3DTEXF_POINT
                                                              : D3DTEXF_NONE;
    for (UINT stage = 0; stage < s.uStageCount; ++stage) {
        // Set on the device directly, and written into the cache so the two agree.
        s.pxDevice->SetSamplerState(stage, D3DSAMP_MAGFILTER, mag);
        s.pxDevice->SetSamplerState(stage, D3DSAMP_MINFILTER, min);
        s.pxDevice->SetSamplerState(stage, D3DSAMP_MIPFILTER, mip);
        s.axStages[stage].adwSamplerStates[VZ_StageCache::kMagFilter] = mag;
        s.axStages[stage].adwSamplerStates[VZ_StageCache::kMinFilter] = min;
        s.axStages[stage].adwSamplerStates[VZ_StageCache::kMipFilter] = mip;
        // Unbinds the texture through the cache, so the device is called only for stages where a
        // texture is recorded.
        SetTexture(stage, nullptr);
    }
    SetAlphaTest(TRUE);
    SetAlphaRef(0);
    // With a reference of 0 and GREATER, pixels of alpha 0 are rejected, depth write included,
    // while an alpha of 1 out of 255 still draws.
    SetAlphaFunc(D3DCMP_GREATER);
}

}  // namespace VZ_Rendering
}  // namespace VZR
