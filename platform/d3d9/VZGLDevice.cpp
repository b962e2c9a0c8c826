/*
 * Runs the life of a Direct3D 9 device on top of an OpenGL context: creation, reset, presentation,
 * cursor and occlusion queries. Create validates the parameters, then Initialise sets the fixed GL
 * state, makes the helper objects and the swap surfaces, and ResetState binds those surfaces.
 * Present copies the back buffer into a front texture and, given a window, draws that texture
 * there. Reset repeats the surface part, provided no DEFAULT-pool references are left; when it
 * fails, m_lost blocks Present until a later Reset succeeds.
 */
#include "platform/d3d9/VZGLDevice.h"

#include <cstring>
#include <vector>

#include "platform/d3d9/VZGLContext.h"
#include "platform/d3d9/VZGLDirect3D.h"
#include "platform/d3d9/VZGLIndexBuffer.h"
#include "platform/d3d9/VZGLQuery.h"
#include "platform/d3d9/VZGLSurface.h"
#include "platform/d3d9/VZGLTexture.h"
#include "platform/d3d9/VZGLVertexBuffer.h"

namespace VZR::Platform {

void DeviceAddPublicRef(VZGLDevice* device, D3DPOOL pool)
{
    device->AddPublicRef(pool);
}

void DeviceReleasePublicRef(VZGLDevice* device, D3DPOOL pool)
{
    device->ReleasePublicRef(pool);
}

// --- Creation and life ---------------------------------------------------------------------

VZGLDevice::VZGLDevice(VZGLDirect3D* d3d, const D3DPRESENT_PARAMETERS& parameters)
    : m_d3d(d3d), m_context(&d3d->Context()), m_caps(&d3d->Capabilities()), m_parameters(parameters)
{
    // m_context and m_caps were taken from the Direct3D object, so this reference has to last as
    // long as the device. The destructor gives it back as its last step.
    m_d3d->AddRef();
}

// Hands out a device only when it is complete; on failure neither output is written.
HRESULT VZGLDevice::Create(VZGLDirect3D* d3d, D3DPRESENT_PARAMETERS& parameters, IDirect3DDevice9** device)
{
    VZGLDevice* created = new VZGLDevice(d3d, parameters);
    HRESULT result = created->ValidatePresentParameters(created->m_parameters);
    if (SUCCEEDED(result)) result = created->Initialise();
    if (FAILED(result)) {
        // Drops the only reference, which deletes the half-made device. The destructor therefore
        // has to cope with helpers and surfaces that were not created.
        created->Release();
        return result;
    }
    // Returns the completed parameters to the caller: a BackBufferCount of 0, for example, comes
    // back as 1.
    parameters = created->m_parameters;
    *device = created;
    return D3D_OK;
}

// The order matters: GL calls need the current context, and ResetState uses the pipeline, the
// targets and the swap surfaces, so it comes after all of them.
HRESULT VZGLDevice::Initialise()
{
    if (!m_context->MakeCurrent()) return D3DERR_NOTAVAILABLE;
    // Every surface holds its rows top first in GL as in memory: the vertex shaders turn clip
    // space over themselves (GL's own upper-left origin would turn the rasteriser's rule for
    // pixels on an edge over with it, and Direct3D's top-left rule would be lost). Clip depth
    // runs from 0 as in Direct3D; without clip control the shaders map it too.
    if (m_caps->clipControl) glClipControl(GL_LOWER_LEFT, GL_ZERO_TO_ONE);
    glProvokingVertex(GL_FIRST_VERTEX_CONVENTION);  // flat shading takes the first vertex
    glEnable(GL_PROGRAM_POINT_SIZE);
    // Sprite coordinates start at the top left: GL's lower left, with rows top first.
    glPointParameteri(GL_POINT_SPRITE_COORD_ORIGIN, GL_LOWER_LEFT);
    // GL starts with dithering on, which could alter the colours written to targets of low
    // precision.
    glDisable(GL_DITHER);
    m_pipeline = std::make_unique<VZGLPipeline>();
    m_targets = std::make_unique<VZGLTargets>();
    // The cache must know about clip control, because without it the vertex shaders map the depth
    // range themselves.
    m_programs = std::make_unique<VZGLProgramCache>(m_caps->clipControl);
    if (!m_pipeline->Initialise(m_caps->anisotropy) || !m_targets->Initialise()) return D3DERR_NOTAVAILABLE;
    const HRESULT result = CreateSwapSurfaces();
    if (FAILED(result)) return result;
    ResetState();
    m_context->SetSwapInterval(m_parameters.PresentationInterval == D3DPRESENT_INTERVAL_IMMEDIATE ? 0 : 1);
    return D3D_OK;
}

VZGLDevice::~VZGLDevice()
{
    // Deleting GL objects needs their context, so this whole block is skipped when it cannot be
    // made current.
    if (m_context->MakeCurrent()) {
        if (m_activeQuery != nullptr) EndOcclusionQuery(m_activeQuery);
        // Bindings go before the surfaces are destroyed, since the render target and depth slots
        // may still refer to them.
        UnbindAll();
        DestroySwapSurfaces();
        m_programs.reset();
        m_targets.reset();
        m_pipeline.reset();
    }
    // Must come before Release, which may delete the Direct3D object.
    m_d3d->DeviceDestroyed();
    m_d3d->Release();
}

ULONG VZGLDevice::AddRef()
{
    return ++m_refs;
}

ULONG VZGLDevice::Release()
{
    // The count is copied to a local because the member is gone after delete.
    const ULONG left = --m_refs;
    if (left == 0) delete this;
    return left;
}

// A public reference to a resource also keeps the device alive. Those of DEFAULT-pool objects are
// counted separately as well, and Reset refuses to go on while that count is above 0.
void VZGLDevice::AddPublicRef(D3DPOOL pool)
{
    ++m_refs;
    if (pool == D3DPOOL_DEFAULT) ++m_defaultPoolRefs;
}

void VZGLDevice::ReleasePublicRef(D3DPOOL pool)
{
    // The count is lowered before Release, because Release may delete the device and the member
    // with it.
    if (pool == D3DPOOL_DEFAULT && m_defaultPoolRefs > 0) --m_defaultPoolRefs;
    Release();
}

HRESULT VZGLDevice::HandOut(IDirect3DDevice9** device)
{
    if (device == nullptr) return D3DERR_INVALIDCALL;
    AddRef();
    *device = this;
    return D3D_OK;
}

void VZGLDevice::MakeCurrent()
{
    m_context->MakeCurrent();
}

void VZGLDevice::BindScratchTexture(GLuint texture)
{
    // The full name is needed: a plain call would find this member function again and recurse
    // without end.
    VZR::Platform::BindScratchTexture(texture);
}

UINT VZGLDevice::MaxTextureSize() const
{
    return static_cast<UINT>(m_caps->maxTextureSize);
}

bool VZGLDevice::IsRenderTargetFormat(D3DFORMAT format) const
{
    return m_caps->IsRenderTargetFormat(format);
}

bool VZGLDevice::HasCompressedTextures() const
{
    return m_caps->compressedTextures;
}

// --- Swap surfaces and reset ----------------------------------------------------------------

HRESULT VZGLDevice::ValidatePresentParameters(D3DPRESENT_PARAMETERS& pp) const
{
    // Replaces zeros by defaults in the caller's record, then checks the result. A width or height
    // of 0 takes the drawable size of the window; headless that is 0 x 0, so the size must be
    // given or the call fails.
    int drawableWidth = 0, drawableHeight = 0;
    m_context->GetDrawableSize(drawableWidth, drawableHeight);
    if (pp.BackBufferWidth == 0) pp.BackBufferWidth = drawableWidth > 0 ? static_cast<UINT>(drawableWidth) : 0;
    if (pp.BackBufferHeight == 0) pp.BackBufferHeight = drawableHeight > 0 ? static_cast<UINT>(drawableHeight) : 0;
    if (pp.BackBufferWidth == 0 || pp.BackBufferHeight == 0) return D3DERR_INVALIDCALL;
    if (pp.BackBufferWidth > MaxTextureSize() || pp.BackBufferHeight > MaxTextureSize()) return D3DERR_INVALIDCALL;
    if (pp.BackBufferFormat == D3DFMT_UNKNOWN) {
        // Only a windowed device may leave its format open; a full-screen one has to name it.
        if (!pp.Windowed) return D3DERR_INVALIDCALL;
        pp.BackBufferFormat = D3DFMT_X8R8G8B8;
    }
    // R32F can be rendered to, so IsRenderTargetFormat accepts it, but it is not allowed as a back
    // buffer.
    if (!IsRenderTargetFormat(pp.BackBufferFormat) || pp.BackBufferFormat == D3DFMT_R32F) return D3DERR_INVALIDCALL;
    if (pp.BackBufferCount == 0) pp.BackBufferCount = 1;
    if (pp.BackBufferCount > 3) return D3DERR_INVALIDCALL;
    if (pp.SwapEffect < D3DSWAPEFFECT_DISCARD || pp.SwapEffect > D3DSWAPEFFECT_COPY) return D3DERR_INVALIDCALL;
    if (pp.MultiSampleType != D3DMULTISAMPLE_NONE &&
        !m_d3d->SupportsMultiSample(pp.BackBufferFormat, pp.MultiSampleType))
        return D3DERR_INVALIDCALL;
    // Direct3D allows multisampling only with the DISCARD swap effect.
    if (pp.MultiSampleType != D3DMULTISAMPLE_NONE && pp.SwapEffect != D3DSWAPEFFECT_DISCARD) return D3DERR_INVALIDCALL;
    if (pp.EnableAutoDepthStencil) {
        const VZFormatInfo* depth = FindFormatInfo(pp.AutoDepthStencilFormat);
        if (depth == nullptr || !depth->depth) return D3DERR_INVALIDCALL;
    }
    return D3D_OK;
}

HRESULT VZGLDevice::CreateSwapSurfaces()
{
    const D3DPRESENT_PARAMETERS& pp = m_parameters;
    // NONMASKABLE names no sample count, so it is given four samples here; the other types pass
    // unchanged.
    const D3DMULTISAMPLE_TYPE samples =
        pp.MultiSampleType == D3DMULTISAMPLE_NONMASKABLE ? D3DMULTISAMPLE_4_SAMPLES : pp.MultiSampleType;
    const D3DSURFACE_DESC back = {
        pp.BackBufferFormat,   D3DRTYPE_SURFACE,   D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT, samples,
        pp.MultiSampleQuality, pp.BackBufferWidth, pp.BackBufferHeight};
    const bool lockable = (pp.Flags & D3DPRESENTFLAG_LOCKABLE_BACKBUFFER) != 0;
    m_backBuffer = VZGLSurface::CreateRenderbuffer(this, back, lockable, true);
    // A failure returns with earlier surfaces still in their members; DestroySwapSurfaces removes
    // them later, from the destructor or the next Reset.
    if (m_backBuffer == nullptr) return D3DERR_OUTOFVIDEOMEMORY;
    if (pp.EnableAutoDepthStencil) {
        // Copying the back buffer's description gives the depth surface the same size and sample
        // count, which the two need to be used together.
        D3DSURFACE_DESC depth = back;
        depth.Format = pp.AutoDepthStencilFormat;
        depth.Usage = D3DUSAGE_DEPTHSTENCIL;
        m_autoDepth = VZGLSurface::CreateRenderbuffer(this, depth, false, true);
        if (m_autoDepth == nullptr) return D3DERR_OUTOFVIDEOMEMORY;
    }
    glGenTextures(1, &m_frontTexture);
    BindScratchTexture(m_frontTexture);
    // The null pointer leaves the contents undefined, hence the upload of zeros further down. The
    // texture is RGBA8 whatever format the back buffer has.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(pp.BackBufferWidth),
                 static_cast<GLsizei>(pp.BackBufferHeight), 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    BindScratchTexture(0);
    m_frontWidth = pp.BackBufferWidth;
    m_frontHeight = pp.BackBufferHeight;
    // The front image starts black, as a screen does.
    std::vector<BYTE> black(static_cast<size_t>(m_frontWidth) * m_frontHeight * 4, 0);
    BindScratchTexture(m_frontTexture);
    // Describes rows without gaps: alignment 1 adds no padding, and a row length of 0 means the
    // width of the image. Values left from another upload would make GL read outside the vector.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, static_cast<GLsizei>(m_frontWidth), static_cast<GLsizei>(m_frontHeight),
                    GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, black.data());
    BindScratchTexture(0);
    return D3D_OK;
}

void VZGLDevice::DestroySwapSurfaces()
{
    if (m_backBuffer != nullptr) VZGLSurface::Destroy(m_backBuffer);
    if (m_autoDepth != nullptr) VZGLSurface::Destroy(m_autoDepth);
    // Clearing the members lets this run again without harm, for example in the destructor after a
    // Reset that failed.
    m_backBuffer = m_autoDepth = nullptr;
    if (m_frontTexture != 0) glDeleteTextures(1, &m_frontTexture);
    m_frontTexture = 0;
}

// Puts an object into a binding slot and moves the binding references along. The new object is
// referenced and stored before the old one is let go, so the slot does not point at an object that
// BindUnref may have ended. Null empties the slot; the same object again changes nothing.
template <class T> void VZGLDevice::Rebind(T*& slot, T* object)
{
    if (slot == object) return;
    if (object != nullptr) object->BindRef();
    T* old = slot;
    slot = object;
    if (old != nullptr) old->BindUnref();
}

// The body of the template is in this source file, so other files can link only to the types
// listed here. A slot of a new type needs its own line.
template void VZGLDevice::Rebind<VZGLTexture>(VZGLTexture*&, VZGLTexture*);
template void VZGLDevice::Rebind<VZGLSurface>(VZGLSurface*&, VZGLSurface*);
template void VZGLDevice::Rebind<VZGLVertexBuffer>(VZGLVertexBuffer*&, VZGLVertexBuffer*);
template void VZGLDevice::Rebind<VZGLIndexBuffer>(VZGLIndexBuffer*&, VZGLIndexBuffer*);

void VZGLDevice::UnbindAll()
{
    // The cast is needed because T is deduced from both arguments, and a bare nullptr gives no
    // pointer type to deduce from.
    for (VZGLTexture*& texture : m_textures) Rebind(texture, static_cast<VZGLTexture*>(nullptr));
    Rebind(m_stream, static_cast<VZGLVertexBuffer*>(nullptr));
    Rebind(m_indices, static_cast<VZGLIndexBuffer*>(nullptr));
    for (VZGLSurface*& target : m_renderTargets) Rebind(target, static_cast<VZGLSurface*>(nullptr));
    Rebind(m_depthStencil, static_cast<VZGLSurface*>(nullptr));
}

// Returns the device to Direct3D's defaults after the swap surfaces were made. The cached GL state
// and the framebuffer binding are forgotten and everything is marked dirty, so the next draw sets
// it all anew instead of trusting values from before.
void VZGLDevice::ResetState()
{
    m_state.SetDefaults(m_parameters.EnableAutoDepthStencil != 0, m_parameters.BackBufferWidth,
                        m_parameters.BackBufferHeight);
    m_layout = DecodeFVF(0);
    m_streamOffset = m_streamStride = 0;
    Rebind(m_renderTargets[0], m_backBuffer);
    // Without an automatic depth surface m_autoDepth is null, which leaves the depth slot empty.
    Rebind(m_depthStencil, m_autoDepth);
    m_pipeline->Invalidate();
    m_targets->ForgetBinding();
    m_dirty = kDirtyAll;
    // Sets all eight bits, one for each texture stage.
    m_stageDirty = m_samplerDirty = 0xFF;
    m_keyValid = false;
    m_inScene = false;
}

// m_lost is set only by a Reset that fails, so the answer is DEVICENOTRESET until another Reset
// succeeds.
HRESULT VZGLDevice::TestCooperativeLevel()
{
    return m_lost ? D3DERR_DEVICENOTRESET : D3D_OK;
}

HRESULT VZGLDevice::Reset(D3DPRESENT_PARAMETERS* pPresentationParameters)
{
    if (pPresentationParameters == nullptr) return D3DERR_INVALIDCALL;
    MakeCurrent();
    // Works on a copy, so the caller's record stays as it was if the reset fails; the completed
    // values are written back at the end.
    D3DPRESENT_PARAMETERS parameters = *pPresentationParameters;
    if (FAILED(ValidatePresentParameters(parameters))) {
        m_lost = true;
        return D3DERR_INVALIDCALL;
    }
    // A running query is ended first, so that it does not span the change of surfaces.
    if (m_activeQuery != nullptr) EndOcclusionQuery(m_activeQuery);
    UnbindAll();
    // Every DEFAULT-pool object (and every reference to the back buffer or depth surface)
    // must be gone: their owners recreate them after the reset.
    if (m_defaultPoolRefs > 0) {
        m_lost = true;
        return D3DERR_INVALIDCALL;
    }
    // The old surfaces go before the new ones are made, so the memory never has to hold both sets.
    // If creation then fails there is nothing to draw into, and the device counts as lost.
    DestroySwapSurfaces();
    m_parameters = parameters;
    const HRESULT result = CreateSwapSurfaces();
    if (FAILED(result)) {
        m_lost = true;
        return result;
    }
    ResetState();
    m_context->SetSwapInterval(m_parameters.PresentationInterval == D3DPRESENT_INTERVAL_IMMEDIATE ? 0 : 1);
    *pPresentationParameters = m_parameters;
    m_lost = false;
    return D3D_OK;
}

// --- Presentation ---------------------------------------------------------------------------

void VZGLDevice::BeginCopy()
{
    // The application's scissor rectangle and write masks would also cut the copy, leaving parts
    // or channels of the image out, so both are opened fully first.
    m_pipeline->SetScissor(false, RECT{});
    m_pipeline->SetWriteMasks(true, true, 0xFFFFFFFF);
}

// Does not put the old scissor and masks back itself; the dirty bit has them set again from the
// recorded state before they are next needed.
void VZGLDevice::EndCopy()
{
    m_dirty |= kDirtyRaster;
}

// Shows the whole frame: the rectangles, the other window and the dirty region are not used. The
// copy to the front texture is made headless too; only drawing it to the window depends on there
// being one.
HRESULT VZGLDevice::Present(const RECT* pSourceRect, const RECT* pDestRect, HWND hDestWindowOverride,
                            const RGNDATA* pDirtyRegion)
{
    if (m_lost) return D3DERR_DEVICELOST;
    // Presenting between BeginScene and EndScene is an error in Direct3D.
    if (m_inScene) return D3DERR_INVALIDCALL;
    MakeCurrent();
    BeginCopy();
    const bool copied = m_targets->CopyToTexture(*m_backBuffer, m_frontTexture, m_frontWidth, m_frontHeight);
    if (copied && m_context->HasWindow()) {
        int width = 0, height = 0;
        // Asked for at each Present, because the window can have another size than the back
        // buffer, for example after it was resized.
        m_context->GetDrawableSize(width, height);
        m_targets->PresentTexture(m_frontTexture, m_frontWidth, m_frontHeight, width, height);
        m_context->SwapWindow();
    }
    EndCopy();
    return copied ? D3D_OK : D3DERR_DRIVERINTERNALERROR;
}

HRESULT VZGLDevice::GetBackBuffer(UINT iSwapChain, UINT iBackBuffer, D3DBACKBUFFER_TYPE Type,
                                  IDirect3DSurface9** ppBackBuffer)
{
    if (ppBackBuffer == nullptr) return D3DERR_INVALIDCALL;
    *ppBackBuffer = nullptr;
    // There is one real back buffer: with a BackBufferCount of 3, indices 0, 1 and 2 all give the
    // same surface, and 3 is refused.
    if (iSwapChain != 0 || iBackBuffer >= m_parameters.BackBufferCount) return D3DERR_INVALIDCALL;
    m_backBuffer->AddRef();
    *ppBackBuffer = m_backBuffer;
    return D3D_OK;
}

// --- Device information -----------------------------------------------------------------------

UINT VZGLDevice::GetAvailableTextureMem()
{
    MakeCurrent();
    if (epoxy_has_gl_extension("GL_NVX_gpu_memory_info")) {
        // The extension reports kilobytes while Direct3D wants bytes, hence the factor of 1024
        // below.
        GLint kilobytes = 0;
        glGetIntegerv(0x9049 /* GPU_MEMORY_INFO_CURRENT_AVAILABLE_VIDMEM_NVX */, &kilobytes);
        return static_cast<UINT>(kilobytes) * 1024u;
    }
    if (epoxy_has_gl_extension("GL_ATI_meminfo")) {
        // The query writes four values, so the array must have room for them; the first is the
        // total free memory.
        GLint info[4] = {};
        glGetIntegerv(0x87FC /* TEXTURE_FREE_MEMORY_ATI */, info);
        return static_cast<UINT>(info[0]) * 1024u;
    }
    return 512u << 20;  // GL gives no figure: a fixed estimate
}

HRESULT VZGLDevice::GetDirect3D(IDirect3D9** ppD3D9)
{
    if (ppD3D9 == nullptr) return D3DERR_INVALIDCALL;
    // The caller receives a reference of its own and has to release it.
    m_d3d->AddRef();
    *ppD3D9 = m_d3d;
    return D3D_OK;
}

HRESULT VZGLDevice::GetDeviceCaps(D3DCAPS9* pCaps)
{
    if (pCaps == nullptr) return D3DERR_INVALIDCALL;
    *pCaps = m_caps->MakeCaps();
    return D3D_OK;
}

HRESULT VZGLDevice::GetDisplayMode(UINT iSwapChain, D3DDISPLAYMODE* pMode)
{
    if (pMode == nullptr || iSwapChain != 0) return D3DERR_INVALIDCALL;
    *pMode = m_context->GetCurrentMode();
    return D3D_OK;
}

// --- Cursor -------------------------------------------------------------------------------------

HRESULT VZGLDevice::SetCursorProperties(UINT XHotSpot, UINT YHotSpot, IDirect3DSurface9* pCursorBitmap)
{
    VZGLSurface* surface = AsSurface(pCursorBitmap);
    if (surface == nullptr) return D3DERR_INVALIDCALL;
    const D3DSURFACE_DESC& desc = surface->Desc();
    // SetCursorImage takes exactly 32 x 32 pixels of A8R8G8B8, and the hot spot must lie on the
    // image, so 0 to 31 both ways.
    if (desc.Format != D3DFMT_A8R8G8B8 || desc.Width != 32 || desc.Height != 32 || XHotSpot >= 32 || YHotSpot >= 32)
        return D3DERR_INVALIDCALL;
    uint32_t pixels[32 * 32];
    if (!surface->ReadPixels(surface->FullRect(), reinterpret_cast<BYTE*>(pixels), 32 * 4, sizeof(pixels)))
        return D3DERR_INVALIDCALL;
    m_context->SetCursorImage(pixels, static_cast<int>(XHotSpot), static_cast<int>(YHotSpot));
    return D3D_OK;
}

BOOL VZGLDevice::ShowCursor(BOOL bShow)
{
    return m_context->ShowCursor(bShow != FALSE) ? TRUE : FALSE;
}

// --- Occlusion queries ------------------------------------------------------------------------

bool VZGLDevice::BeginOcclusionQuery(VZGLQuery* query, GLuint name)
{
    MakeCurrent();
    // GL allows one active SAMPLES_PASSED query at a time. Another query still running is ended
    // through its own Issue rather than by glEndQuery here, so that the query object takes part in
    // its own ending.
    if (m_activeQuery != nullptr && m_activeQuery != query) m_activeQuery->Issue(D3DISSUE_END);
    glBeginQuery(GL_SAMPLES_PASSED, name);
    m_activeQuery = query;
    return true;
}

void VZGLDevice::EndOcclusionQuery(VZGLQuery* query)
{
    // Ignores a query that is not the active one; glEndQuery would otherwise stop the count of a
    // different query.
    if (m_activeQuery != query) return;
    MakeCurrent();
    glEndQuery(GL_SAMPLES_PASSED);
    m_activeQuery = nullptr;
}

}  // namespace VZR::Platform

namespace VZR::Platform {

namespace {

// Gives null for a null pointer and for a device of another class, which the functions below turn
// into a result of false.
VZGLDevice* StandInDevice(IDirect3DDevice9* device)
{
    return dynamic_cast<VZGLDevice*>(device);
}

}  // namespace

// Copies the pipeline's counters out; when the answer is false, the caller's record is left
// untouched.
bool GetDeviceStateCounters(IDirect3DDevice9* device, VZDeviceStateCounters& counters)
{
    VZGLDevice* standIn = StandInDevice(device);
    if (standIn == nullptr) return false;
    counters = standIn->Pipeline().Counters();
    return true;
}

bool ResetDeviceStateCounters(IDirect3DDevice9* device)
{
    VZGLDevice* standIn = StandInDevice(device);
    if (standIn == nullptr) return false;
    standIn->Pipeline().ResetCounters();
    return true;
}

bool SetDeviceStateCacheBypass(IDirect3DDevice9* device, bool bypass)
{
    VZGLDevice* standIn = StandInDevice(device);
    if (standIn == nullptr) return false;
    standIn->Pipeline().SetCacheBypass(bypass);
    return true;
}

}  // namespace VZR::Platform
