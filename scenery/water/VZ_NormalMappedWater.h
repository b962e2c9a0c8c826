// VZ_NormalMappedWater: the mirror of one water level. It knows the water's height, holds the
// mirror plane and the reflection matrix through it, and owns a 512 x 512 render target (with
// its own depth surface) into which the mirrored world is drawn once a frame before the main
// scene; the water surfaces of that level sample it. It also holds the water textures shared
// by every surface (the normal map and eight rain-drop frames from "Water.QXV") and the
// oblique projection that keeps what lies under the water out of the mirror.
//
// The course's play build makes one per water level (through VZ_WaterSurfaceHooks), the play
// layer loads and releases the shared textures, and the round's reflection pass calls
// RenderReflection on each. The world drawn into the mirror comes from the application's
// reflected-world render, installed with SetReflectedWorldRender.
//
// Entity type 4. The mirror follows the device: released on loss, made again on restore (only
// when a loss released it). Owner: the course's play build. Thread: main.
#pragma once

#include "VZTypes.h"
#include "foundation/VZ_Entity.h"
#include "platform/VZDirectX.h"
#include "render/VZ_SceneView.h"

namespace VZR {
class VZ_Texture;

class VZ_NormalMappedWater : public VZ_Entity {
public:
    static constexpr UINT kMirrorSize = 512;
    static constexpr int kDropTextures = 8;

    // Draws the world mirrored through the water into the current target: the water, its
    // reflection matrix (to put before the world of every object), its height and its plane.
    using ReflectedWorldRender = void (*)(VZ_NormalMappedWater& xWater, const D3DXMATRIX& xReflection, float fHeight,
                                          const D3DXPLANE& xPlane);
    static void SetReflectedWorldRender(ReflectedWorldRender pfnRender) { s_pfnReflectedWorld = pfnRender; }
    static ReflectedWorldRender GetReflectedWorldRender() { return s_pfnReflectedWorld; }

    VZ_NormalMappedWater(VZ_EntityRegistry* pxRegistry, float fHeight, float fMinX, float fMinZ, float fMaxX,
                         float fMaxZ);
    ~VZ_NormalMappedWater() override;

    void InvalidateDeviceObjects() override;
    void RestoreDeviceObjects() override;
    // Makes the mirror texture, its surface and depth surface, and clears them once. Nothing
    // without a device; a failed texture leaves no mirror.
    virtual void CreateMirrorSurface();

    // Draws the mirrored world into the mirror, then puts the previous target and depth
    // surface back (exactly once, whatever happened in between).
    void RenderReflection();

    // The oblique projection: M with its third column replaced so that the near plane lies on
    // the clip plane (world space); written into the scene camera's projection, and returned.
    static D3DXMATRIX UpdateReflectionMatrices(const D3DXMATRIX& xView, const D3DXMATRIX& xProjection,
                                               const D3DXPLANE& xClipPlane);
    // The camera seen through the mirror at that height: the reflection before its view, the
    // eye as far below the water as it stands above, the view direction turned upwards.
    static VZ_SceneCamera MirroredCamera(const VZ_SceneCamera& xCamera, const D3DXMATRIX& xReflection, float fHeight);

    // The shared textures: "Normal.png" and "Drops1.png" .. "Drops8.png" of the archive, from
    // the texture manager. Returns the last drop texture's entry (null when missing).
    static VZ_Texture* LoadTextures(const WCHAR* szArchivePath);
    static void ReleaseTextures();
    static VZ_Texture* GetNormalMap() { return s_pxNormal; }
    static VZ_Texture* GetDrops(int i) { return i >= 0 && i < kDropTextures ? s_apxDrops[i] : nullptr; }
    // Fills the water-surface hooks the layers below use.
    static void InstallHooks();

    float GetHeight() const { return m_fHeight; }
    IDirect3DTexture9* GetMirrorTexture() const { return m_pxMirror; }
    const D3DXPLANE& GetPlane() const { return m_xPlane; }
    const D3DXMATRIX& GetReflection() const { return m_xReflection; }

private:
    float m_fHeight;
    IDirect3DTexture9* m_pxMirror = nullptr;
    IDirect3DSurface9* m_pxMirrorSurface = nullptr;
    IDirect3DSurface9* m_pxMirrorDepth = nullptr;
    int m_iRestore = 0;
    D3DXPLANE m_xPlane;
    D3DXMATRIX m_xReflection;
    D3DXMATRIX m_xIdentity;
    D3DXVECTOR3 m_vCornerA;  // (minimum x, height, maximum z)
    D3DXVECTOR3 m_vCornerB;  // (maximum x, height, minimum z)

    static inline ReflectedWorldRender s_pfnReflectedWorld = nullptr;
    static inline VZ_Texture* s_pxNormal = nullptr;
    static inline VZ_Texture* s_apxDrops[kDropTextures] = {};
};

}  // namespace VZR
