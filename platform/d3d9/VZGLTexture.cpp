/*
 * Creates mipmapped textures, lends out their memory for locking and sends changed pixels to GL.
 * Create checks the request, settles the level count and has Allocate build the memory copies, the
 * GL texture and one surface per level, in that order. From then on LockRect points the caller
 * into a level's memory copy, and UnlockRect passes the locked rectangle to Upload unless the lock
 * was read-only. The level array and its buffers keep their size until destruction, because locked
 * pointers and level surfaces refer to them.
 */
#include "platform/d3d9/VZGLTexture.h"

#include <algorithm>

#include "platform/d3d9/VZGLDevice.h"
#include "platform/d3d9/VZGLSurface.h"

namespace VZR::Platform {

namespace {

// Accepts or refuses a request before anything is allocated. The order matters: a null format is
// turned away first because later tests read it, and the SCRATCH pool leaves early, so the tests
// after it apply to the other three pools.
HRESULT ValidateTexture(const VZGLDevice& device, UINT width, UINT height, DWORD usage, const VZFormatInfo* format,
                        D3DPOOL pool)
{
    if (width == 0 || height == 0 || format == nullptr) return D3DERR_INVALIDCALL;
    if (width > device.MaxTextureSize() || height > device.MaxTextureSize()) return D3DERR_INVALIDCALL;
    if (pool > D3DPOOL_SCRATCH) return D3DERR_INVALIDCALL;
    const bool renderTarget = (usage & D3DUSAGE_RENDERTARGET) != 0;
    const bool depth = (usage & D3DUSAGE_DEPTHSTENCIL) != 0;
    // Scratch textures get no GL texture, so what the device can sample or render to does not
    // matter; only target usages are refused.
    if (pool == D3DPOOL_SCRATCH) return (renderTarget || depth) ? D3DERR_INVALIDCALL : D3D_OK;
    // Depth usage and depth format must come together; either without the other fails.
    if (!format->texture || depth != format->depth) return D3DERR_INVALIDCALL;
    if ((renderTarget || depth) && pool != D3DPOOL_DEFAULT) return D3DERR_INVALIDCALL;
    if (renderTarget && (depth || !device.IsRenderTargetFormat(format->format))) return D3DERR_INVALIDCALL;
    if ((usage & D3DUSAGE_DYNAMIC) != 0 && pool == D3DPOOL_MANAGED) return D3DERR_INVALIDCALL;
    // Only level 0 must be made of whole 4 x 4 blocks. Smaller levels may be less than a block, as
    // the 2 x 2 level of an 8 x 8 texture is.
    if (format->blockBytes != 0 && (width % 4 != 0 || height % 4 != 0)) return D3DERR_INVALIDCALL;
    // A SYSTEMMEM texture never reaches GL, so it may hold block formats the driver lacks.
    if (format->blockBytes != 0 && !device.HasCompressedTextures() && pool != D3DPOOL_SYSTEMMEM)
        return D3DERR_INVALIDCALL;
    return D3D_OK;
}

}  // namespace

// Each side is halved, rounding down and stopping at 1, until both are 1. For 8 x 2 the levels are
// 8 x 2, 4 x 1, 2 x 1 and 1 x 1, which gives 4.
UINT VZGLTexture::FullChainLength(UINT width, UINT height)
{
    UINT levels = 1;
    while (width > 1 || height > 1) {
        width = std::max(1u, width / 2);
        height = std::max(1u, height / 2);
        ++levels;
    }
    return levels;
}

VZGLTexture* VZGLTexture::Create(VZGLDevice* device, UINT width, UINT height, UINT levels, DWORD usage,
                                 D3DFORMAT format, D3DPOOL pool, HRESULT& result)
{
    const VZFormatInfo* info = FindFormatInfo(format);
    result = ValidateTexture(*device, width, height, usage, info, pool);
    if (FAILED(result)) return nullptr;
    const UINT chain = FullChainLength(width, height);
    const bool autoMips = (usage & D3DUSAGE_AUTOGENMIPMAP) != 0;
    // Automatic mipmaps are made by GL, so the memory-only pools cannot have them, and the caller
    // may ask for 0 or 1 levels only.
    if (autoMips && (levels > 1 || pool == D3DPOOL_SYSTEMMEM || pool == D3DPOOL_SCRATCH)) {
        result = D3DERR_INVALIDCALL;
        return nullptr;
    }
    // Must come before the next test, which would turn a request for 0 levels into the full chain.
    if (autoMips) levels = 1;
    if (levels == 0) levels = chain;
    if (levels > chain) {
        result = D3DERR_INVALIDCALL;
        return nullptr;
    }
    VZGLTexture* texture = new VZGLTexture(device, pool);
    texture->m_format = info;
    texture->m_usage = usage;
    // Generated on write: only textures whose level 0 is written from memory (not render
    // targets, depth or block formats).
    texture->m_generateMips =
        autoMips && (usage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL)) == 0 && info->blockBytes == 0;
    // For a 256 x 256 texture with generated levels, m_levels has 1 entry while the sampler sees 9
    // levels.
    texture->m_sampledLevels = texture->m_generateMips ? chain : levels;
    result = texture->Allocate(width, height, levels);
    if (FAILED(result)) {
        // The destructor copes with a half-built texture: m_name is still 0 if GL refused it or
        // was never asked.
        delete texture;
        return nullptr;
    }
    texture->AdoptCreation();
    return texture;
}

// Sizes and memory come first, since CreateGLTexture reads them; the surfaces come last, once the
// GL texture exists. On failure it returns the code and leaves the cleaning up to Create.
HRESULT VZGLTexture::Allocate(UINT width, UINT height, UINT levels)
{
    const bool onGpu = Pool() == D3DPOOL_DEFAULT || Pool() == D3DPOOL_MANAGED;
    m_hasMemory = (m_usage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL)) == 0;
    try {
        m_levels.resize(levels);
        for (UINT level = 0; level < levels; ++level) {
            LevelData& data = m_levels[level];
            // The shorter side would shift to 0 before the longer one reaches 1: level 7 of 256 x
            // 64 is 2 x 1.
            data.width = std::max(1u, width >> level);
            data.height = std::max(1u, height >> level);
            data.pitch = FormatRowPitch(*m_format, data.width);
            // Zero filling gives the first upload defined contents.
            if (m_hasMemory) data.bytes.assign(FormatImageSize(*m_format, data.width, data.height), 0);
        }
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    if (onGpu && !CreateGLTexture()) return D3DERR_OUTOFVIDEOMEMORY;
    for (UINT level = 0; level < levels; ++level) {
        const LevelData& data = m_levels[level];
        const D3DSURFACE_DESC desc = {m_format->format, D3DRTYPE_SURFACE, m_usage, Pool(), D3DMULTISAMPLE_NONE, 0,
                                      data.width,       data.height};
        // The level owns its surface. The destructor of VZGLSurface is private, so the pointer
        // deletes through Destroy.
        m_levels[level].surface = {VZGLSurface::CreateLevel(Device(), this, level, desc), &VZGLSurface::Destroy};
    }
    return D3D_OK;
}

bool VZGLTexture::CreateGLTexture()
{
    VZGLDevice* device = Device();
    device->MakeCurrent();
    // Old errors are dropped so that the check at the end concerns this texture only.
    while (glGetError() != GL_NO_ERROR) {}
    glGenTextures(1, &m_name);
    device->BindScratchTexture(m_name);
    const GLint lastLevel = static_cast<GLint>(m_sampledLevels) - 1;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    // GL expects levels up to 1000 by default and would treat a shorter chain as incomplete. Three
    // levels give a last level of 2.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, lastLevel);
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, m_format->swizzle);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    for (size_t level = 0; level < m_levels.size(); ++level) {
        const LevelData& data = m_levels[level];
        // Render targets and depth textures pass null, which reserves storage with undefined
        // contents.
        const void* pixels = m_hasMemory ? data.bytes.data() : nullptr;
        if (m_format->blockBytes != 0) {
            glCompressedTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), m_format->internalFormat,
                                   static_cast<GLsizei>(data.width), static_cast<GLsizei>(data.height), 0,
                                   static_cast<GLsizei>(data.bytes.size()), pixels);
        } else {
            glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), static_cast<GLint>(m_format->internalFormat),
                         static_cast<GLsizei>(data.width), static_cast<GLsizei>(data.height), 0,
                         m_format->transferFormat, m_format->transferType, pixels);
        }
    }
    // The generated levels below the one Direct3D sees.
    for (UINT level = static_cast<UINT>(m_levels.size()); level < m_sampledLevels; ++level) {
        // Sizes are derived from level 0 because m_levels has no entries for these levels.
        glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), static_cast<GLint>(m_format->internalFormat),
                     static_cast<GLsizei>(std::max(1u, m_levels[0].width >> level)),
                     static_cast<GLsizei>(std::max(1u, m_levels[0].height >> level)), 0, m_format->transferFormat,
                     m_format->transferType, nullptr);
    }
    if (m_generateMips) glGenerateMipmap(GL_TEXTURE_2D);
    device->BindScratchTexture(0);
    if (glGetError() == GL_NO_ERROR) return true;
    glDeleteTextures(1, &m_name);
    // A zero name keeps the destructor from deleting the texture a second time.
    m_name = 0;
    return false;
}

VZGLTexture::~VZGLTexture()
{
    VZGLDevice* device = Device();
    device->MakeCurrent();
    // The level surfaces go first, while the texture they belong to and its GL name still exist.
    m_levels.clear();
    if (m_name != 0) {
        // GL may give a deleted name to the next texture, so the pipeline has to drop it before
        // that can happen.
        device->Pipeline().ForgetTexture(m_name);
        glDeleteTextures(1, &m_name);
    }
}

HRESULT VZGLTexture::GetDevice(IDirect3DDevice9** ppDevice)
{
    return Device()->HandOut(ppDevice);
}

HRESULT VZGLTexture::GetLevelDesc(UINT Level, D3DSURFACE_DESC* pDesc)
{
    if (Level >= m_levels.size() || pDesc == nullptr) return D3DERR_INVALIDCALL;
    return m_levels[Level].surface->GetDesc(pDesc);
}

HRESULT VZGLTexture::GetSurfaceLevel(UINT Level, IDirect3DSurface9** ppSurfaceLevel)
{
    if (ppSurfaceLevel == nullptr) return D3DERR_INVALIDCALL;
    *ppSurfaceLevel = nullptr;
    if (Level >= m_levels.size()) return D3DERR_INVALIDCALL;
    // A level surface has no count of its own. The caller's reference is taken on the texture and
    // given back when the surface is released.
    AddRef();
    *ppSurfaceLevel = m_levels[Level].surface.get();
    return D3D_OK;
}

bool VZGLTexture::MayLock() const
{
    if (!m_hasMemory) return false;
    return Pool() != D3DPOOL_DEFAULT || (m_usage & D3DUSAGE_DYNAMIC) != 0;
}

// Hands out a pointer into the level's memory copy, not into GL. A level takes one lock at a time,
// and the rectangle is kept for UnlockRect. Of the flags, only D3DLOCK_READONLY has an effect
// here.
HRESULT VZGLTexture::LockRect(UINT Level, D3DLOCKED_RECT* pLockedRect, const RECT* pRect, DWORD Flags)
{
    if (pLockedRect == nullptr || Level >= m_levels.size() || !MayLock()) return D3DERR_INVALIDCALL;
    LevelData& data = m_levels[Level];
    if (data.locked) return D3DERR_INVALIDCALL;
    VZGLSurface* surface = data.surface.get();
    const RECT rect = pRect != nullptr ? *pRect : surface->FullRect();
    if (!surface->IsValidRect(rect)) return D3DERR_INVALIDCALL;
    const bool blocks = m_format->blockBytes != 0;
    // Block formats are addressed in rows and columns of 4 x 4 blocks. With 8-byte blocks, left 8
    // and top 4 give row 1 and column 16; with 4-byte pixels, left 10 and top 3 give row 3 and
    // column 40.
    const UINT row = blocks ? static_cast<UINT>(rect.top) / 4 : static_cast<UINT>(rect.top);
    const UINT column = blocks ? static_cast<UINT>(rect.left) / 4 * m_format->blockBytes
                               : static_cast<UINT>(rect.left) * m_format->bytesPerPixel;
    pLockedRect->Pitch = static_cast<INT>(data.pitch);
    pLockedRect->pBits = data.bytes.data() + static_cast<size_t>(row) * data.pitch + column;
    data.locked = true;
    data.lockReadOnly = (Flags & D3DLOCK_READONLY) != 0;
    data.lockRect = rect;
    return D3D_OK;
}

HRESULT VZGLTexture::UnlockRect(UINT Level)
{
    if (Level >= m_levels.size() || !m_levels[Level].locked) return D3DERR_INVALIDCALL;
    LevelData& data = m_levels[Level];
    data.locked = false;
    if (!data.lockReadOnly) Upload(Level, data.lockRect);
    return D3D_OK;
}

void VZGLTexture::Upload(UINT level, const RECT& rect)
{
    // Memory-only textures have no GL name and return here, which lets UnlockRect call this for
    // any pool. The rectangle is not checked against the level, so the caller must keep it inside.
    if (m_name == 0 || !m_hasMemory || rect.right <= rect.left || rect.bottom <= rect.top) return;
    VZGLDevice* device = Device();
    device->MakeCurrent();
    const LevelData& data = m_levels[level];
    device->BindScratchTexture(m_name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (m_format->blockBytes != 0) {
        // Whole levels: GL takes compressed blocks only on block edges or the full level.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glCompressedTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), 0, 0, static_cast<GLsizei>(data.width),
                                  static_cast<GLsizei>(data.height), m_format->internalFormat,
                                  static_cast<GLsizei>(data.bytes.size()), data.bytes.data());
    } else {
        const UINT bpp = m_format->bytesPerPixel;
        // The row length is that of the whole level, so GL steps from one row of the rectangle to
        // the next across the pixels outside it. A pitch of 1024 at 4 bytes per pixel gives 256.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, static_cast<GLint>(data.pitch / bpp));
        const BYTE* first =
            data.bytes.data() + static_cast<size_t>(rect.top) * data.pitch + static_cast<size_t>(rect.left) * bpp;
        glTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), rect.left, rect.top, rect.right - rect.left,
                        rect.bottom - rect.top, m_format->transferFormat, m_format->transferType, first);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    }
    // Works on the bound texture, so it has to run before the binding is cleared.
    if (m_generateMips && level == 0) glGenerateMipmap(GL_TEXTURE_2D);
    device->BindScratchTexture(0);
}

}  // namespace VZR::Platform
