// State setters and getters of VZGLDevice: they store Direct3D's values and mark what the next
// draw must send to GL.
#include <cstring>

#include "platform/d3d9/VZGLDevice.h"
#include "platform/d3d9/VZGLIndexBuffer.h"
#include "platform/d3d9/VZGLSurface.h"
#include "platform/d3d9/VZGLTexture.h"
#include "platform/d3d9/VZGLVertexBuffer.h"

namespace VZR::Platform {

// --- Render states --------------------------------------------------------------------------

void VZGLDevice::MarkRenderStateDirty(D3DRENDERSTATETYPE state)
{
    // Sorts each state by the part of the draw setup it touches. A state listed in the wrong group
    // would be stored but leave the draw working with old values.
    switch (state) {
    // These share their flag with the scissor rectangle and the depth-stencil surface, whose
    // changes set kDirtyRaster as well.
    case D3DRS_ZENABLE:
    case D3DRS_FILLMODE:
    case D3DRS_ZWRITEENABLE:
    case D3DRS_SRCBLEND:
    case D3DRS_DESTBLEND:
    case D3DRS_CULLMODE:
    case D3DRS_ZFUNC:
    case D3DRS_ALPHABLENDENABLE:
    case D3DRS_STENCILENABLE:
    case D3DRS_STENCILFAIL:
    case D3DRS_STENCILZFAIL:
    case D3DRS_STENCILPASS:
    case D3DRS_STENCILFUNC:
    case D3DRS_STENCILREF:
    case D3DRS_STENCILMASK:
    case D3DRS_STENCILWRITEMASK:
    case D3DRS_MULTISAMPLEANTIALIAS:
    case D3DRS_COLORWRITEENABLE:
    case D3DRS_BLENDOP:
    case D3DRS_SCISSORTESTENABLE:
    case D3DRS_SLOPESCALEDEPTHBIAS:
    case D3DRS_DEPTHBIAS:
        m_dirty |= kDirtyRaster;
        break;
    // These are modes and switches, and they share kDirtyKey with the vertex format, the texture
    // stage operations and a change in the kind of a bound texture.
    case D3DRS_SHADEMODE:
    case D3DRS_ALPHATESTENABLE:
    case D3DRS_ALPHAFUNC:
    case D3DRS_FOGENABLE:
    case D3DRS_SPECULARENABLE:
    case D3DRS_FOGTABLEMODE:
    case D3DRS_RANGEFOGENABLE:
    case D3DRS_LIGHTING:
    case D3DRS_FOGVERTEXMODE:
    case D3DRS_COLORVERTEX:
    case D3DRS_VERTEXBLEND:
    case D3DRS_POINTSPRITEENABLE:
    case D3DRS_POINTSCALEENABLE:
        m_dirty |= kDirtyKey;
        break;
    // These are plain values, kept apart from the modes that use them: changing D3DRS_ALPHAREF
    // from 128 to 64 sets kDirtyParams alone, while changing D3DRS_ALPHAFUNC sets kDirtyKey.
    case D3DRS_ALPHAREF:
    case D3DRS_FOGCOLOR:
    case D3DRS_FOGSTART:
    case D3DRS_FOGEND:
    case D3DRS_FOGDENSITY:
    case D3DRS_TEXTUREFACTOR:
    case D3DRS_AMBIENT:
    case D3DRS_POINTSIZE:
    case D3DRS_POINTSIZE_MIN:
    case D3DRS_POINTSCALE_A:
    case D3DRS_POINTSCALE_B:
    case D3DRS_POINTSCALE_C:
    case D3DRS_POINTSIZE_MAX:
        m_dirty |= kDirtyParams;
        break;
    default:
        break;  // states without effect here (dither, clipping, last pixel, ...)
    }
}

HRESULT VZGLDevice::SetRenderState(D3DRENDERSTATETYPE State, DWORD Value)
{
    // State indexes the array directly, so this bound must come before the first access.
    if (State >= kRenderStateCount) return D3DERR_INVALIDCALL;
    // Writing the value already held leaves the dirty flags alone, so repeated calls cause no
    // extra work at the next draw.
    if (m_state.renderStates[State] == Value) return D3D_OK;
    // The value is kept even for states that mark nothing, so GetRenderState returns what was set.
    m_state.renderStates[State] = Value;
    MarkRenderStateDirty(State);
    return D3D_OK;
}

HRESULT VZGLDevice::GetRenderState(D3DRENDERSTATETYPE State, DWORD* pValue)
{
    if (pValue == nullptr || State >= kRenderStateCount) return D3DERR_INVALIDCALL;
    *pValue = m_state.renderStates[State];
    return D3D_OK;
}

// --- Texture stages and samplers ---------------------------------------------------------------

HRESULT VZGLDevice::SetTexture(DWORD Stage, IDirect3DBaseTexture9* pTexture)
{
    VZGLTexture* texture = nullptr;
    if (pTexture != nullptr) {
        texture = dynamic_cast<VZGLTexture*>(pTexture);
        // Refuses a foreign implementation, a texture of another device and one whose Name() is 0.
        // This runs before the stage is looked at, so a bad texture fails on the ignored stages
        // too.
        if (texture == nullptr || texture->Device() != this || texture->Name() == 0) return D3DERR_INVALIDCALL;
    }
    // Stages from kMaxStages to 15 report success but store nothing, and GetTexture answers null
    // for them. From 16 on the call fails.
    if (Stage >= kMaxStages) return Stage < 16 ? D3D_OK : D3DERR_INVALIDCALL;  // samplers the pipeline never reads
    if (m_textures[Stage] == texture) return D3D_OK;
    // Must be worked out before Rebind, because it compares with the old texture. If just one of
    // the two is null, the first test is already true and the rest is skipped, so
    // m_textures[Stage] is not null where it is read.
    const bool kindChanged = (m_textures[Stage] == nullptr) != (texture == nullptr) ||
                             (texture != nullptr && (m_textures[Stage]->IsDepth() != texture->IsDepth() ||
                                                     m_textures[Stage]->IsRenderTarget() != texture->IsRenderTarget()));
    Rebind(m_textures[Stage], texture);
    // One bit for each stage: a change on stage 2 sets 1 << 2 = 4 and leaves the other stages'
    // bits as they were.
    m_stageDirty |= 1u << Stage;
    // Swapping one ordinary colour texture for another changes just the stage bit. Going between
    // null and a texture, or between differing depth or render target kinds, also dirties the key.
    if (kindChanged) m_dirty |= kDirtyKey;
    return D3D_OK;
}

HRESULT VZGLDevice::GetTexture(DWORD Stage, IDirect3DBaseTexture9** ppTexture)
{
    if (ppTexture == nullptr || Stage >= 16) return D3DERR_INVALIDCALL;
    *ppTexture = Stage < kMaxStages ? m_textures[Stage] : nullptr;
    // By COM rules a returned interface carries a reference that the caller must release.
    if (*ppTexture != nullptr) (*ppTexture)->AddRef();
    return D3D_OK;
}

HRESULT VZGLDevice::SetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD Value)
{
    if (Stage >= kMaxStages || Type >= kStageStateCount) return D3DERR_INVALIDCALL;
    DWORD& slot = m_state.stageStates[Stage][Type];
    if (slot == Value) return D3D_OK;
    slot = Value;
    // The stage constant is a mere value and goes with the parameters; the other stage states go
    // with the key.
    m_dirty |= Type == D3DTSS_CONSTANT ? kDirtyParams : kDirtyKey;
    return D3D_OK;
}

HRESULT VZGLDevice::GetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD* pValue)
{
    if (pValue == nullptr || Stage >= kMaxStages || Type >= kStageStateCount) return D3DERR_INVALIDCALL;
    *pValue = m_state.stageStates[Stage][Type];
    return D3D_OK;
}

HRESULT VZGLDevice::SetSamplerState(DWORD Sampler, D3DSAMPLERSTATETYPE Type, DWORD Value)
{
    if (Type >= kSamplerStateCount || Sampler >= 16) return D3DERR_INVALIDCALL;
    // Accepted and dropped, to match SetTexture, which ignores these stages as well.
    if (Sampler >= kMaxStages) return D3D_OK;
    DWORD& slot = m_state.samplerStates[Sampler][Type];
    if (slot == Value) return D3D_OK;
    slot = Value;
    // A new sampler value sets the stage's bit in both masks, whereas SetTexture sets it in
    // m_stageDirty alone.
    m_stageDirty |= 1u << Sampler;
    m_samplerDirty |= 1u << Sampler;
    return D3D_OK;
}

HRESULT VZGLDevice::GetSamplerState(DWORD Sampler, D3DSAMPLERSTATETYPE Type, DWORD* pValue)
{
    if (pValue == nullptr || Sampler >= kMaxStages || Type >= kSamplerStateCount) return D3DERR_INVALIDCALL;
    *pValue = m_state.samplerStates[Sampler][Type];
    return D3D_OK;
}

// --- Transforms, viewport, scissor ------------------------------------------------------------

HRESULT VZGLDevice::SetTransform(D3DTRANSFORMSTATETYPE State, const D3DMATRIX* pMatrix)
{
    if (pMatrix == nullptr) return D3DERR_INVALIDCALL;
    // Finds the stored matrix first, so that the comparison and the copy below are written once
    // for all kinds. D3DTS_TEXTURE0 + 2 selects textureMatrix[2], and state 258 selects world[2],
    // since world matrices are numbered from 256.
    D3DMATRIX* slot = nullptr;
    if (State == D3DTS_VIEW) slot = &m_state.view;
    else if (State == D3DTS_PROJECTION) slot = &m_state.projection;
    else if (State >= D3DTS_TEXTURE0 && State <= D3DTS_TEXTURE7) slot = &m_state.textureMatrix[State - D3DTS_TEXTURE0];
    else if (State >= 256 && State < 260) slot = &m_state.world[State - 256];
    else if (State >= 260 && State < 512) return D3D_OK;  // world matrices beyond the four the pipeline blends
    else return D3DERR_INVALIDCALL;
    // Compares bytes, not numbers: 0.0 and -0.0 count as different, which costs no more than a
    // needless update.
    if (std::memcmp(slot, pMatrix, sizeof(D3DMATRIX)) == 0) return D3D_OK;
    *slot = *pMatrix;
    m_dirty |= kDirtyMatrices;
    return D3D_OK;
}

HRESULT VZGLDevice::GetTransform(D3DTRANSFORMSTATETYPE State, D3DMATRIX* pMatrix)
{
    if (pMatrix == nullptr) return D3DERR_INVALIDCALL;
    // Mirrors the ranges of SetTransform. States 260 to 511 were accepted there without being
    // stored, so they read back as identity.
    if (State == D3DTS_VIEW) *pMatrix = m_state.view;
    else if (State == D3DTS_PROJECTION) *pMatrix = m_state.projection;
    else if (State >= D3DTS_TEXTURE0 && State <= D3DTS_TEXTURE7)
        *pMatrix = m_state.textureMatrix[State - D3DTS_TEXTURE0];
    else if (State >= 256 && State < 260) *pMatrix = m_state.world[State - 256];
    else if (State >= 260 && State < 512) SetIdentity(*pMatrix);
    else return D3DERR_INVALIDCALL;
    return D3D_OK;
}

HRESULT VZGLDevice::SetViewport(const D3DVIEWPORT9* pViewport)
{
    if (pViewport == nullptr) return D3DERR_INVALIDCALL;
    // Needs a first render target to be bound; SetRenderTarget keeps this true by refusing null
    // for index 0.
    const D3DSURFACE_DESC& target = m_renderTargets[0]->Desc();
    // In the test below X and Y are compared first because the sizes are unsigned and target.Width
    // - v.X would wrap for a larger X. With a target 800 wide, X = 700 and Width = 200 fails,
    // since only 100 pixels remain.
    const D3DVIEWPORT9& v = *pViewport;
    // The viewport must lie inside the first render target, with depths inside 0..1.
    if (v.Width == 0 || v.Height == 0 || v.X > target.Width || v.Y > target.Height || v.Width > target.Width - v.X ||
        v.Height > target.Height - v.Y)
        return D3DERR_INVALIDCALL;
    // Written as a negated range so that NaN is refused too: each comparison with NaN is false.
    if (!(v.MinZ >= 0.0f && v.MinZ <= 1.0f && v.MaxZ >= 0.0f && v.MaxZ <= 1.0f)) return D3DERR_INVALIDCALL;
    m_state.viewport = v;
    // The viewport also feeds the parameters, so both flags are set, as in SetRenderTarget for the
    // first target.
    m_dirty |= kDirtyViewport | kDirtyParams;
    return D3D_OK;
}

HRESULT VZGLDevice::GetViewport(D3DVIEWPORT9* pViewport)
{
    if (pViewport == nullptr) return D3DERR_INVALIDCALL;
    *pViewport = m_state.viewport;
    return D3D_OK;
}

HRESULT VZGLDevice::SetScissorRect(const RECT* pRect)
{
    // An empty rectangle is allowed, an inverted one is not. The rectangle is not compared with
    // the render target's size.
    if (pRect == nullptr || pRect->right < pRect->left || pRect->bottom < pRect->top) return D3DERR_INVALIDCALL;
    m_state.scissor = *pRect;
    m_dirty |= kDirtyRaster;
    return D3D_OK;
}

HRESULT VZGLDevice::GetScissorRect(RECT* pRect)
{
    if (pRect == nullptr) return D3DERR_INVALIDCALL;
    *pRect = m_state.scissor;
    return D3D_OK;
}

// --- Vertex source ----------------------------------------------------------------------------

HRESULT VZGLDevice::SetFVF(DWORD FVF)
{
    if (FVF == m_state.fvf) return D3D_OK;
    m_state.fvf = FVF;
    // m_layout is derived from the FVF and must change together with it. The result is D3D_OK
    // whatever the decoding finds; the layout's valid field carries the verdict.
    m_layout = DecodeFVF(FVF);
    m_dirty |= kDirtyKey;
    return D3D_OK;
}

HRESULT VZGLDevice::GetFVF(DWORD* pFVF)
{
    if (pFVF == nullptr) return D3DERR_INVALIDCALL;
    *pFVF = m_state.fvf;
    return D3D_OK;
}

HRESULT VZGLDevice::SetStreamSource(UINT StreamNumber, IDirect3DVertexBuffer9* pStreamData, UINT OffsetInBytes,
                                    UINT Stride)
{
    if (StreamNumber != 0) return D3DERR_INVALIDCALL;  // one stream, as the caps say
    VZGLVertexBuffer* buffer = nullptr;
    if (pStreamData != nullptr) {
        buffer = dynamic_cast<VZGLVertexBuffer*>(pStreamData);
        if (buffer == nullptr || buffer->Device() != this) return D3DERR_INVALIDCALL;
    }
    // Null unbinds the buffer, yet offset and stride are still taken over. No dirty flag is set
    // for the vertex source here.
    Rebind(m_stream, buffer);
    m_streamOffset = OffsetInBytes;
    m_streamStride = Stride;
    return D3D_OK;
}

HRESULT VZGLDevice::GetStreamSource(UINT StreamNumber, IDirect3DVertexBuffer9** ppStreamData, UINT* pOffsetInBytes,
                                    UINT* pStride)
{
    if (StreamNumber != 0 || ppStreamData == nullptr || pOffsetInBytes == nullptr || pStride == nullptr)
        return D3DERR_INVALIDCALL;
    *ppStreamData = m_stream;
    // The caller gets its own reference, while the device keeps the one it holds.
    if (m_stream != nullptr) m_stream->AddRef();
    *pOffsetInBytes = m_streamOffset;
    *pStride = m_streamStride;
    return D3D_OK;
}

HRESULT VZGLDevice::SetIndices(IDirect3DIndexBuffer9* pIndexData)
{
    VZGLIndexBuffer* buffer = nullptr;
    if (pIndexData != nullptr) {
        buffer = dynamic_cast<VZGLIndexBuffer*>(pIndexData);
        // As for vertex buffers, an index buffer of another implementation or device is refused
        // before the current binding is touched.
        if (buffer == nullptr || buffer->Device() != this) return D3DERR_INVALIDCALL;
    }
    Rebind(m_indices, buffer);
    return D3D_OK;
}

HRESULT VZGLDevice::GetIndices(IDirect3DIndexBuffer9** ppIndexData)
{
    if (ppIndexData == nullptr) return D3DERR_INVALIDCALL;
    *ppIndexData = m_indices;
    // With nothing bound the call still succeeds and hands out null, so no reference is taken.
    if (m_indices != nullptr) m_indices->AddRef();
    return D3D_OK;
}

}  // namespace VZR::Platform
