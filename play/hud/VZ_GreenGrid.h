// VZ_GreenGrid: a square lattice of line strips laid over the terrain and coloured by each
// point's height against the centre's, so that the slope of a green (or of the ground ahead)
// can be read: green level, through yellow to red above, through cyan to blue below. Rows run
// along the grid's direction; vertex k = row x n + column.
//
// The vertex buffer is dynamic (released at a device loss, Recreate builds both again); the
// index buffer holds the rows' strips, then the columns'. Owned by the HUD; main thread.
#pragma once

#include <cstdint>

#include "foundation/VZ_Vector3.h"
#include "platform/VZDirectX.h"

namespace VZR {

class VZ_GreenGrid {
public:
    struct Vertex {
        float x, y, z;
        DWORD colour;
    };
    static constexpr DWORD kFVF = D3DFVF_XYZ | D3DFVF_DIFFUSE;

    VZ_GreenGrid() = default;
    ~VZ_GreenGrid() { Release(); }
    VZ_GreenGrid(const VZ_GreenGrid&) = delete;
    VZ_GreenGrid& operator=(const VZ_GreenGrid&) = delete;

    // n x n points, cell metres apart.
    void Init(float cell, uint32_t n);
    // Rebuilt with the same size when marked lost.
    void Recreate();
    // The dynamic buffer goes with the device; the grid is marked lost.
    void Invalidate();
    void Release();
    // Fills the vertices about the centre along the horizontal direction; nothing when both
    // equal the last placement's.
    void Place(const VZ_Vector3& direction, const VZ_Vector3& centre);
    void Render() const;

    // The colour of a point d metres above (below when negative) the centre.
    static DWORD HeightColour(float d);
    // The 2n^2 indices: the rows, then the columns.
    static void FillIndices(uint16_t* out, uint32_t n);

    uint32_t GetSize() const { return m_uSize; }
    float GetCell() const { return m_fCell; }
    bool IsLost() const { return m_bLost; }
    bool IsBuilt() const { return m_pxVertices != nullptr && m_pxIndices != nullptr; }
    // How many times the vertices were filled (a placement that changed nothing adds none).
    int GetFillCount() const { return m_iFills; }
    IDirect3DVertexBuffer9* GetVertexBuffer() const { return m_pxVertices; }

private:
    IDirect3DVertexBuffer9* m_pxVertices = nullptr;
    IDirect3DIndexBuffer9* m_pxIndices = nullptr;
    uint32_t m_uSize = 0;
    float m_fCell = 0.0f;
    VZ_Vector3 m_vLastCentre{1e30f, 1e30f, 1e30f};
    VZ_Vector3 m_vLastDirection{1e30f, 1e30f, 1e30f};
    bool m_bLost = false;
    int m_iFills = 0;
};

}  // namespace VZR
