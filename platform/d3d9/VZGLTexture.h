// Platform-internal: IDirect3DTexture9 over a GL texture with its mip levels.
//
// A texture of the SYSTEMMEM or SCRATCH pool lives in memory only. Every other texture has a
// GL texture; unless it is a render target or a depth texture it also keeps every level in
// memory, which is what LockRect hands out and what Unlock uploads (so MANAGED textures keep
// their pixels through a device reset, and D3DX can read any texture back). Locks follow
// Direct3D's rules: DEFAULT-pool textures lock only when DYNAMIC; render targets and depth
// textures never. A texture with D3DUSAGE_AUTOGENMIPMAP that keeps its pixels in memory has one
// level as Direct3D reports it; GL holds the whole chain, made again from level 0 whenever level
// 0 is written. Created by the device; main thread.
#pragma once

#include <epoxy/gl.h>

#include <memory>
#include <vector>

#include "platform/d3d9/IDirect3DTexture9.h"
#include "platform/d3d9/VZGLFormat.h"
#include "platform/d3d9/VZGLResource.h"

namespace VZR::Platform {

class VZGLSurface;

class VZGLTexture final : public VZGLResource<IDirect3DTexture9> {
public:
    // The texture with one reference for the caller, or null with the failure code.
    static VZGLTexture* Create(VZGLDevice* device, UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                               D3DPOOL pool, HRESULT& result);
    // Levels of a full mip chain, down to 1 x 1.
    static UINT FullChainLength(UINT width, UINT height);

    HRESULT GetDevice(IDirect3DDevice9** ppDevice) override;
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_TEXTURE; }
    DWORD GetLevelCount() override { return static_cast<DWORD>(m_levels.size()); }
    HRESULT GetLevelDesc(UINT Level, D3DSURFACE_DESC* pDesc) override;
    HRESULT GetSurfaceLevel(UINT Level, IDirect3DSurface9** ppSurfaceLevel) override;
    HRESULT LockRect(UINT Level, D3DLOCKED_RECT* pLockedRect, const RECT* pRect, DWORD Flags) override;
    HRESULT UnlockRect(UINT Level) override;

    GLuint Name() const { return m_name; }
    UINT LevelCount() const { return static_cast<UINT>(m_levels.size()); }
    // Levels the sampler sees: the generated chain of an automatic-mipmap texture.
    UINT SampledLevelCount() const { return m_sampledLevels; }
    bool IsDepth() const { return m_format->depth; }
    bool IsRenderTarget() const { return (m_usage & D3DUSAGE_RENDERTARGET) != 0; }
    bool HasMemory() const { return m_hasMemory; }
    bool MayLock() const;
    const VZFormatInfo& Format() const { return *m_format; }
    // Both sides of level 0 powers of two (a driver samples such a texture with other code).
    bool IsPowerOfTwo() const
    {
        const UINT w = m_levels.empty() ? 0 : m_levels[0].width, h = m_levels.empty() ? 0 : m_levels[0].height;
        return w != 0 && h != 0 && (w & (w - 1)) == 0 && (h & (h - 1)) == 0;
    }
    VZGLSurface* Level(UINT level) const { return m_levels[level].surface.get(); }

    // Memory copy of a level (null without one) and its pitch.
    BYTE* LevelBytes(UINT level) { return m_hasMemory ? m_levels[level].bytes.data() : nullptr; }
    UINT LevelPitch(UINT level) const { return m_levels[level].pitch; }
    // Sends a rectangle of a level's memory copy to GL.
    void Upload(UINT level, const RECT& rect);

private:
    struct LevelData {
        UINT width = 0;
        UINT height = 0;
        UINT pitch = 0;
        std::vector<BYTE> bytes;
        std::unique_ptr<VZGLSurface, void (*)(VZGLSurface*)> surface{nullptr, nullptr};
        bool locked = false;
        bool lockReadOnly = false;
        RECT lockRect{};
    };

    VZGLTexture(VZGLDevice* device, D3DPOOL pool) : VZGLResource(device, pool, false) {}
    ~VZGLTexture() override;
    HRESULT Allocate(UINT width, UINT height, UINT levels);
    bool CreateGLTexture();

    const VZFormatInfo* m_format = nullptr;
    DWORD m_usage = 0;
    bool m_hasMemory = false;
    GLuint m_name = 0;
    std::vector<LevelData> m_levels;
    UINT m_sampledLevels = 1;
    bool m_generateMips = false;
};

}  // namespace VZR::Platform
