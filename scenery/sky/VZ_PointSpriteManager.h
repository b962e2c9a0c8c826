// VZ_PointSpriteManager: the one vertex buffer that every point sprite draws through (one
// vertex: position and ARGB colour) and the list of live sprites, at most 128. Sprites register
// themselves while they exist; a sprite beyond the limit still draws but is not listed. The
// buffer follows the device: released when it is lost, made again on restore. Static values;
// main thread.
#pragma once

#include "platform/VZDirectX.h"

namespace VZR {

class VZ_PointSprite;

class VZ_PointSpriteManager {
public:
    static constexpr int kMaxSprites = 128;
    static constexpr UINT kStride = 16;
    static constexpr DWORD kFVF = D3DFVF_XYZ | D3DFVF_DIFFUSE;

    // Makes the buffer when there is none; false (logged) when it cannot be made.
    static bool Initialise();
    static void InvalidateDeviceObjects();
    static void RestoreDeviceObjects();
    // Releases the buffer and forgets the list (the sprites themselves belong to their owners).
    static void Shutdown();

    static void Add(VZ_PointSprite* sprite);
    // A sprite not in the list is ignored. The last sprite moves into the removed one's place.
    static void Remove(VZ_PointSprite* sprite);

    static IDirect3DVertexBuffer9* GetVertexBuffer() { return s_pxVertexBuffer; }
    static int GetCount() { return s_iCount; }
    static VZ_PointSprite* GetFirst() { return s_pxFirst; }
    static VZ_PointSprite* GetLast() { return s_pxLast; }

private:
    static inline IDirect3DVertexBuffer9* s_pxVertexBuffer = nullptr;
    static inline int s_iCount = 0;
    static inline VZ_PointSprite* s_pxFirst = nullptr;
    static inline VZ_PointSprite* s_pxLast = nullptr;
};

}  // namespace VZR
