// The drawable arrays of one course triangle mesh, as the triangle-mesh renderer lends them a
// slot: packed vertices (position, normal, one texture pair: 32 bytes, format 274), 32-bit
// indices, and the three batch lists that name their index ranges.
//
// The terrain's VZ_TriMesh fills it when it reads its record; the renderer copies the arrays
// into a slot's device buffers and keeps a two-way link (slot index here, user pointer in the
// slot) that both sides clear when it breaks. Destroying the geometry detaches it from its
// slot. Textures are borrowed from the surface templates and lines. Main thread only.
#pragma once

#include <vector>

#include "VZTypes.h"

namespace VZR {
class VZ_Texture;
class VZ_TriMeshRenderer;

struct VZ_TriMeshVertex {
    float x, y, z;
    float nx, ny, nz;
    float u, v;
};
static_assert(sizeof(VZ_TriMeshVertex) == 32, "position, normal, one texture pair");

// A surface group or an overlay batch: one texture over a range of the index data.
struct VZ_TriMeshBatch {
    VZ_Texture* pxTexture = nullptr;
    DWORD uStartIndex = 0;
    DWORD uIndexCount = 0;
};

// A blend batch: the template's texture, the blend line's mask texture and the 2 x 2 texture
// rotation-and-scale of the line it blends from.
struct VZ_TriMeshBlendBatch {
    VZ_Texture* pxFirst = nullptr;
    VZ_Texture* pxSecond = nullptr;
    float afRotScale[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    DWORD uStartIndex = 0;
    DWORD uIndexCount = 0;
};

class VZ_TriMeshGeometry {
public:
    VZ_TriMeshGeometry() = default;
    VZ_TriMeshGeometry(const VZ_TriMeshGeometry&) = delete;
    VZ_TriMeshGeometry& operator=(const VZ_TriMeshGeometry&) = delete;
    ~VZ_TriMeshGeometry();

    DWORD GetVertexCount() const { return static_cast<DWORD>(m_xVertices.size()); }
    DWORD GetVertexDataSize() const { return GetVertexCount() * sizeof(VZ_TriMeshVertex); }
    DWORD GetIndexDataSize() const { return static_cast<DWORD>(m_xIndices.size() * sizeof(DWORD)); }
    // Drops the arrays and batches (and the slot link).
    void Clear();

    std::vector<VZ_TriMeshVertex> m_xVertices;
    std::vector<DWORD> m_xIndices;
    // The indices as read, kept by the first cup cut-out so that the next one starts from them.
    std::vector<DWORD> m_xUncutIndices;
    std::vector<VZ_TriMeshBatch> m_xSurfaces;
    std::vector<VZ_TriMeshBlendBatch> m_xBlends;
    std::vector<VZ_TriMeshBatch> m_xOverlays;

    // Renderer link: the slot lent to this mesh (-1 when none) and the renderer's frame
    // counter at its last draw.
    VZ_TriMeshRenderer* m_pxRenderer = nullptr;
    int m_iSlot = -1;
    DWORD m_uLastDraw = 0;
};
}  // namespace VZR
