// VZ_ParticleSystemManager: every live particle system in one list, stepped each frame and drawn
// through one shared dynamic vertex buffer of 1200 vertices (24 bytes each: position, ARGB
// colour, one texture coordinate pair), filled in blocks of 300: the first block of a cycle is
// locked with discard, later ones without overwrite, and the write position wraps after the
// last. Each system starts a fresh block. One-shot systems are deleted once their last particle
// has died. Systems spawned by placed particle systems stay until their owner removes them.
//
// The buffer follows the device: released on loss, made again on restore. Initialise also
// fills the particle hooks (VZ_ParticleHooks) through which the layers below spawn and remove
// systems. Static values; main thread.
#pragma once

#include <vector>

#include "VZTypes.h"
#include "platform/VZDirectX.h"

namespace VZR {
class VZ_ParticleSystem;
struct VZ_ParticleEmitterDesc;

class VZ_ParticleSystemManager {
public:
    static constexpr UINT kBufferVertices = 1200;
    static constexpr UINT kBlockVertices = 300;
    static constexpr UINT kStride = 24;
    static constexpr DWORD kFVF = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;

    // Forgets the buffer and the list (without deleting), then makes the buffer; fills the hooks.
    static void Initialise();
    static void RestoreDeviceObjects();
    static void InvalidateDeviceObjects();
    // Releases the buffer and deletes every system.
    static void Shutdown();

    // A new system appended to the list; null when it could not be made.
    static VZ_ParticleSystem* Spawn(const VZ_ParticleEmitterDesc& xDesc);
    // Takes the system out of the list and deletes it; a system not in the list is left alone.
    static void Remove(VZ_ParticleSystem* pxSystem);
    // Steps every system by dt (seconds); finished one-shot systems are deleted at once.
    static void Update(float fDt);
    // Draws every system with the scene camera; nothing without the buffer.
    static void Render();

    static const std::vector<VZ_ParticleSystem*>& GetSystems() { return s_apxSystems; }
    static IDirect3DVertexBuffer9* GetVertexBuffer() { return s_pxBuffer; }

private:
    static inline std::vector<VZ_ParticleSystem*> s_apxSystems;
    static inline IDirect3DVertexBuffer9* s_pxBuffer = nullptr;
    static inline bool s_bLost = false;
};

}  // namespace VZR
