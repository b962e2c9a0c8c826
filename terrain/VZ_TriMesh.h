// VZ_TriMesh: the triangle mesh of one terrain node, holding the painted areas that keep sharp
// outlines, cut exactly into the node's square.
//
// The area cutting adds the triangles of each area line (AddTriangle, or AddTexturedTriangle
// for blend lines, whose corners carry their own texture coordinates); Build then turns them in
// eight fixed steps into the final form: a welded vertex list with no T-junctions, every
// triangle wound the same way seen from above, texture coordinates from each line's texture
// transform, and the triangles grouped into surface groups (one per surface template), blend
// batches and overlay batches in the course's line order. Water-line triangles go to the
// course's water mesh instead. Write stores the result as a "TRIM" record; Read rebuilds the
// drawable arrays (VZ_TriMeshGeometry) that the triangle-mesh renderer draws.
//
// Owner: its terrain node (freed with the node or by FreeTriMeshes). Lines and templates are
// borrowed from the course (VZ_TriMeshCourse). Units: metres, radians. Main thread only.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "VZTypes.h"
#include "foundation/VZ_AABB.h"
#include "foundation/VZ_Vector3.h"
#include "render/VZ_TriMeshGeometry.h"
#include "terrain/VZ_TriMeshCourse.h"

namespace VZR {
class VZ_Entity;
class VZ_FileStream;
class VZ_QTNode;
class VZ_TriMesh_SaveData;

// One corner as the cutting code hands it over.
struct VZ_TriMeshCorner {
    VZ_Vector3 position;
    VZ_Vector3 normal;
    float u = 0.0f;
    float v = 0.0f;
};

// A polygon (x and z) whose inside is cut out of a mesh after reading (the holes' cups).
struct VZ_TriMeshCutPolygon {
    std::vector<VZ_Vector3> xPoints;
    VZ_AABB xBounds;
};

class VZ_TriMesh {
public:
    enum : WORD {
        VERTEX_SNAPPED = 0x01,  // moved onto a node edge
        VERTEX_EXPLICIT_UV = 0x02,
    };
    static constexpr float kNoUV = 1e30f;

    struct Vertex {
        VZ_Vector3 position;
        VZ_Vector3 normal;
        float u = kNoUV;
        float v = kNoUV;
        DWORD uWork = 0;
        WORD wTransform = 0;
        WORD wFlags = 0;
        DWORD uSequence = 0;
    };
    struct Transform {
        float fScale;
        float fAngle;
    };
    // A batch while building and writing: its line (or template) and its indices.
    struct Group {
        VZ_Entity* pxLine = nullptr;
        VZ_TemplateKey pTemplate = nullptr;
        std::vector<DWORD> xIndices;
    };

    // The node's square, SW corner to NE corner.
    VZ_TriMesh(const VZ_Vector3& vSouthWest, const VZ_Vector3& vNorthEast);
    ~VZ_TriMesh();
    VZ_TriMesh(const VZ_TriMesh&) = delete;
    VZ_TriMesh& operator=(const VZ_TriMesh&) = delete;

    // ---- Building ---------------------------------------------------------------------------

    // Reuses an input vertex within 0.0005 in x and z (open interval); new ones have no
    // texture coordinates.
    void AddTriangle(const VZ_TriMeshCorner& a, const VZ_TriMeshCorner& b, const VZ_TriMeshCorner& c,
                     VZ_Entity* pxLine);
    // Three new vertices with their own texture coordinates.
    void AddTexturedTriangle(const VZ_TriMeshCorner& a, const VZ_TriMeshCorner& b, const VZ_TriMeshCorner& c,
                             VZ_Entity* pxLine);
    // Weld, split at inner and edge vertices, snap to the node edges, weld again, orient,
    // texture and sort into batches.
    void Build(VZ_TriMeshCourse& xCourse);

    // ---- Record -----------------------------------------------------------------------------

    // The record and the data behind it; false when a write failed.
    bool Write(VZ_FileStream& xStream, const VZ_QTNode& xNode, VZ_TriMeshCourse& xCourse) const;
    // The data behind a record the caller has read. At most uBytesLeft bytes are read; false on
    // data cut short, a count beyond what is left or an index beyond the vertices (the mesh is
    // then empty). The bytes taken are subtracted from uBytesLeft. Batches whose line or template is unknown are read
    // and skipped. A run of reads can share one scratch, so that each read does not allocate its own buffers.
    // The data is decoded where it lies in the stream's buffer; only a run longer than that
    // buffer is copied out, into the scratch.
    struct ReadScratch {
        struct Turn {
            float s, c, n;  // inverse scale, cosine, sine
        };
        std::vector<Turn> xTurns;
        std::vector<BYTE> xBytes;
    };
    bool Read(VZ_FileStream& xStream, const VZ_TriMesh_SaveData& xRecord, VZ_TriMeshCourse& xCourse, DWORD& uBytesLeft,
              ReadScratch* pxScratch = nullptr);
    // Builds the drawable arrays straight from a built mesh (what Write then Read gives).
    void MakeGeometry(VZ_TriMeshCourse& xCourse);
    // Raises the largest sizes to this mesh's; degenerates the triangles whose centroid lies in
    // one of the polygons.
    void PrepareGeometry(DWORD& uLargestVertexData, DWORD& uLargestIndexData,
                         const std::vector<VZ_TriMeshCutPolygon>* pxPolygons);

    // ---- State ------------------------------------------------------------------------------

    const VZ_AABB& GetNodeBox() const { return m_xNodeBox; }
    DWORD GetTriangleCount() const { return m_uTriangleCount; }
    const std::vector<Vertex>& GetFinalVertices() const { return m_xFinal; }
    const std::vector<Transform>& GetTransforms() const { return m_xTransforms; }
    const std::vector<Group>& GetSurfaceGroups() const { return m_xSurfaceGroups; }
    const std::vector<Group>& GetBlendBatches() const { return m_xBlendGroups; }
    const std::vector<Group>& GetOverlayBatches() const { return m_xOverlayGroups; }
    VZ_TriMeshGeometry& GetGeometry() { return m_xGeometry; }
    const VZ_TriMeshGeometry& GetGeometry() const { return m_xGeometry; }

private:
    struct Triangle {
        DWORD a, b, c;
    };
    template <class Collect, class SplitOne>
    void SplitTriangles(std::vector<DWORD>& xIndices, const Collect& fnCollect, const SplitOne& fnSplit);
    template <class Test>
    void CollectNear(const Triangle& xTri, float fMargin, const Test& fnTest, std::vector<DWORD>& xOut) const;
    using LineGroup = std::pair<VZ_Entity*, std::vector<DWORD>>;
    std::vector<DWORD>& GroupOf(VZ_Entity* pxLine);
    void Weld(std::vector<Vertex>& xIn, std::vector<Vertex>& xOut);
    void SplitInner(std::vector<DWORD>& xIndices);
    void SplitEdges(std::vector<DWORD>& xIndices);
    void Snap();
    void Orient();
    void Texture(VZ_TriMeshCourse& xCourse);
    void SortIntoBatches(VZ_TriMeshCourse& xCourse);
    bool ReadBody(VZ_FileStream& xStream, const VZ_TriMesh_SaveData& xRecord, VZ_TriMeshCourse& xCourse,
                  DWORD& uBytesLeft, ReadScratch& xScratch);

    VZ_AABB m_xNodeBox;
    std::vector<Vertex> m_xInput;
    std::unordered_map<uint64_t, std::vector<DWORD>> m_xReuseCells;  // input vertices by 1 mm cell
    std::vector<LineGroup> m_xLineGroups;                            // in order of first use
    std::vector<Vertex> m_xWelded;
    std::vector<Vertex> m_xFinal;
    std::vector<Transform> m_xTransforms;
    std::vector<Group> m_xSurfaceGroups;
    std::vector<Group> m_xBlendGroups;
    std::vector<Group> m_xOverlayGroups;
    VZ_TriMeshGeometry m_xGeometry;
    DWORD m_uTriangleCount = 0;
    DWORD m_uInputSequence = 0;
};
}  // namespace VZR
