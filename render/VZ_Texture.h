// VZ_Texture: one texture of the texture manager (VZ_TextureManager.h), shared by every user
// that asked for its path and counted by their references.
//
// Owned by the manager, which frees it at a purge once its count is 0; users hold a counted
// pointer and give it back with ReleaseTextureRef. A failed creation still makes an entry
// (texture null, size 0) that callers must tolerate. Main thread.
#pragma once

#include "platform/VZDirectX.h"
#include "render/VZ_DeviceRef.h"

namespace VZR {

class VZ_Texture {
public:
    IDirect3DTexture9* GetTexture() const { return m_pxTexture; }
    const WCHAR* GetPath() const { return m_szPath; }
    UINT GetWidth() const { return m_uWidth; }
    UINT GetHeight() const { return m_uHeight; }
    INT GetKind() const { return m_iKind; }
    DWORD GetAverageColour() const { return m_dwAverageColour; }
    DWORD GetPathKey() const { return m_dwPathKey; }
    DWORD GetFileNameKey() const { return m_dwFileNameKey; }
    INT GetReferenceCount() const { return m_iReferences; }

    // VZ_Rendering::SetTexture of the stage with this entry's texture.
    void Bind(DWORD stage) const;
    // The path without the textures folder and the backslash after it, when it begins with
    // that folder (ignoring case); otherwise the whole path.
    const WCHAR* GetRelativePath() const;
    void ReleaseTexture();
    // 0xFF000000 | the mean red, green and blue of the smallest mip level, for the formats of
    // 8, 5/6 and 4 bits a channel; 0xFF000000 when no pixel could be counted (DXT); 0 without
    // a texture or a lock.
    DWORD ComputeAverageColour() const;

private:
    friend class VZ_TextureManager;
    friend void ReleaseTextureRef(VZ_Texture*& entry);

    TextureRef m_pxTexture;
    WCHAR m_szPath[MAX_PATH] = {};  // upper case; the file name alone in file-name mode
    UINT m_uWidth = 0;
    UINT m_uHeight = 0;
    INT m_iKind = 0;  // load flags; 0 from memory; 8 wrapping an existing texture
    DWORD m_dwAverageColour = 0;
    DWORD m_dwPathKey = 0;      // CRC-32 of the stored path
    DWORD m_dwFileNameKey = 0;  // CRC-32 of the upper-cased file name
    INT m_iReferences = 0;
};

// Lowers the entry's count (never below 0) and clears the caller's pointer; nothing is freed
// until the manager's next purge.
void ReleaseTextureRef(VZ_Texture*& entry);

}  // namespace VZR
