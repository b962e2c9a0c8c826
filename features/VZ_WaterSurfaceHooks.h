// VZ_WaterSurfaceHooks: what the water markers and the course's water mesh need of the
// reflective water surfaces, which live in the scenery above this layer. The scenery fills the
// hooks when its water starts (VZ_NormalMappedWater::InstallHooks); the course's play build
// makes one surface per water level through them, and the surface pass reads each surface's
// mirror and the shared water textures. While a hook is null the caller draws or makes nothing.
// Main thread.
#pragma once

#include "VZTypes.h"
#include "platform/VZDirectX.h"

namespace VZR {
class VZ_Entity;
class VZ_EntityRegistry;

struct VZ_WaterSurfaceHooks {
    static constexpr int kDropTextures = 8;

    // A new surface at the height over the rectangle (x, z corners); owned by the caller.
    VZ_Entity* (*pfnCreate)(VZ_EntityRegistry* pxRegistry, float fHeight, float fMinX, float fMinZ, float fMaxX,
                            float fMaxZ) = nullptr;
    // The surface's mirror texture, null while it has none.
    IDirect3DTexture9* (*pfnMirror)(VZ_Entity* pxSurface) = nullptr;
    // The shared normal map.
    IDirect3DTexture9* (*pfnNormalMap)() = nullptr;
    // The shared rain-drop texture of index 0..7.
    IDirect3DTexture9* (*pfnDrops)(int iIndex) = nullptr;
};

VZ_WaterSurfaceHooks& WaterSurfaceHooks();

}  // namespace VZR
