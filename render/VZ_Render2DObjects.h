// VZ_Render2DObjects: textured quads standing in the 3D scene (the camera-facing 2D objects)
// drawn through the objects effect in batches of up to 128 quads per indexed draw, and a second
// list of them drawn into the shadow map being rendered. Technique and texture changes break a
// batch, so callers queue records of one texture together.
//
// Device buffers: a dynamic vertex buffer of 512 vertices (36 bytes: position, normal, diffuse,
// one texture pair) and an index buffer of 128 quads, both in the default pool, made by
// RestoreDeviceObjects (start-up and every reset) and released on device loss and at shutdown.
//
// One global instance (g_xRender2DObjects). Main thread.
#pragma once

#include <vector>

#include "platform/VZDirectX.h"
#include "render/VZ_DeviceRef.h"

namespace VZR {

class RenderEffectTechnique;

struct VZ_Render2DVertex {
    float x, y, z;
    float nx, ny, nz;
    DWORD colour;  // ARGB
    float u, v;
};
static_assert(sizeof(VZ_Render2DVertex) == 36, "2D object vertex layout");

struct VZ_Render2DRecord {
    VZ_Render2DVertex axVertices[4];  // fan order
    RenderEffectTechnique* pxTechnique = nullptr;
    IDirect3DBaseTexture9* pxTexture = nullptr;
};

class VZ_Render2DObjects {
public:
    static constexpr int kBatchQuads = 128;
    static constexpr DWORD kFVF = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1;

    VZ_Render2DObjects();

    // Copy the record into the main or the second list; the 128th record draws the list.
    void AddMain(const VZ_Render2DRecord& record);
    void AddSecond(const VZ_Render2DRecord& record);
    // Draws the main list through the objects effect with the scene camera and light.
    void Render();
    // Draws the second list into the shadow map that the current shadow-map manager is
    // rendering (VZ_ShadowMapManager::Current), which takes the caster matrix and textures.
    void RenderShadows();

    void InvalidateDeviceObjects();
    void RestoreDeviceObjects();

    int GetMainCount() const { return m_iMainCount; }
    int GetSecondCount() const { return m_iSecondCount; }

private:
    void DrawList(std::vector<VZ_Render2DRecord>& list, int& count, bool shadowPass);

    std::vector<VZ_Render2DRecord> m_axMain;
    int m_iMainCount = 0;
    std::vector<VZ_Render2DRecord> m_axSecond;
    int m_iSecondCount = 0;
    VertexBufferRef m_pxVertices;
    IndexBufferRef m_pxIndices;
};

extern VZ_Render2DObjects g_xRender2DObjects;

}  // namespace VZR
