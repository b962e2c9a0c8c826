// VZ_WaterManager: the one holder of the water mesh that follows the terrain under water lines.
// While the terrain builds its meshes it hands every triangle inside a water line's area here
// with the line's colour; equal vertices merge into one indexed mesh, which is drawn from a
// GeometryBuffer and stored in published and play-by-mail course files as the water-mesh
// section (a WTRM record, the 28-byte vertices, the 32-bit indices), so that a loaded course
// takes the finished mesh without rebuilding it.
//
// Vertex merging keeps first-seen order (the stored bytes depend on it) through a hash, so a
// publish stays linear in the number of triangles.
//
// Owner: the application (one instance, TGlobal; no virtual operations, so the global is
// recorded from a fully typed object). Thread: main.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "VZTypes.h"
#include "foundation/TGlobal.h"

namespace VZR {
class GeometryBuffer;
class VZ_FileStream;

struct WaterVertex {
    float afPosition[3];
    float afNormal[3];
    DWORD dwColour;  // ARGB of the water line
};
static_assert(sizeof(WaterVertex) == 28, "stored water vertex is 28 bytes");

class VZ_WaterManager final : public TGlobal<VZ_WaterManager> {
public:
    VZ_WaterManager();
    ~VZ_WaterManager();

    void Clear();
    void ReleaseMesh();
    // Makes the mesh's device buffers (after a load).
    void FinishMesh();
    // Each corner: position then normal, six floats.
    void AddTriangle(DWORD dwColour, const float* pfA, const float* pfB, const float* pfC);
    DWORD FindOrAddVertex(const float* pfVertex, DWORD dwColour);
    void BuildMesh();
    // The water-mesh section; 0 and nothing written for an empty manager.
    INT Write(VZ_FileStream* pxStream);
    // The section's body (the header has been read); dwEnd bounds it. 0 on damage, no mesh.
    INT Read(VZ_FileStream* pxStream, DWORD dwEnd);

    const std::vector<WaterVertex>& GetVertices() const { return m_xVertices; }
    const std::vector<DWORD>& GetIndices() const { return m_xIndices; }
    GeometryBuffer* GetMesh() const { return m_pxMesh.get(); }
    // Draws the water mesh with the water effect's "NewTech3D": rippled by the wind, lit by
    // the sun, a little behind the ground it lies on. Nothing without a mesh.
    void DrawWaterSurfaces();
    // Vertices and indices of the mesh as read or built.
    UINT GetMeshVertexCount() const { return m_uMeshVertices; }
    UINT GetMeshIndexCount() const { return m_uMeshIndices; }

private:
    struct Key {
        DWORD adwBits[7];
        bool operator==(const Key& o) const;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    void AddToMesh(const WaterVertex& xVertex);

    std::unique_ptr<GeometryBuffer> m_pxMesh;
    std::vector<WaterVertex> m_xVertices;
    std::vector<DWORD> m_xIndices;
    std::unordered_map<Key, DWORD, KeyHash> m_xLookup;
    UINT m_uMeshVertices = 0;
    UINT m_uMeshIndices = 0;
};
}  // namespace VZR
