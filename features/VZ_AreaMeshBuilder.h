// Cuts the course's painted areas into the terrain and stores them as triangle meshes, one per
// terrain node of the mesh size, and attaches stored meshes back to their nodes.
//
// Saving: each node of the mesh size clips the area outlines to its square, works out which
// part of each area shows under the areas drawn after it (blend lines and overlays are drawn
// over what lies below and hide nothing), triangulates those parts over the node's leaves,
// builds a VZ_TriMesh from them and writes it at once as a "TRIM" record; the mesh is then
// destroyed, so a save holds one mesh at a time. Loading walks the tree in the same
// depth-first order and attaches each record to the node of its origin and extent.
//
// The areas come from the course in its line order (later areas are drawn on top), each an
// outline polygon of winding 1 with the line entity it came from. Main thread only.
#pragma once

#include <vector>

#include "VZTypes.h"
#include "features/VZ_OutlinePolygon.h"
#include "foundation/VZ_AABB.h"
#include "terrain/VZ_TriMesh.h"

namespace VZR {
class VZ_Entity;
class VZ_FileStream;
class VZ_LoadProgress;
class VZ_QTNode;
class VZ_TriMeshCourse;
class VZ_TriMesh_SaveData;

// One area to cut: its outline and the line that owns it (null for a hole in the areas).
struct VZ_AreaPolygon {
    VZ_Entity* pxOwner = nullptr;
    VZ_OutlinePolygon xPolygon;
};

// Triangles of one owner that show in a node.
struct VZ_AreaPiece {
    VZ_Entity* pxOwner = nullptr;
    VZ_OutlineTriangleSet xTriangles;
};

class VZ_AreaMeshBuilder {
public:
    VZ_AreaMeshBuilder(VZ_TriMeshCourse& xCourse, const VZ_AABB& xCourseBox)
        : m_xCourse(xCourse), m_xCourseBox(xCourseBox)
    {
    }

    // The pieces of the areas that lie in the node's square, in area order; an area other than
    // a blend line or overlay that covers the whole square drops the pieces before it.
    static void ClipToNode(const VZ_QTNode& xNode, const std::vector<VZ_AreaPolygon>& xAreas,
                           std::vector<VZ_AreaPolygon>& xOut);
    // What shows of each area in the node, over all its leaves.
    void CutNode(const VZ_QTNode& xNode, const std::vector<VZ_AreaPolygon>& xAreas,
                 std::vector<VZ_AreaPiece>& xVisible);
    // Builds, writes and frees the meshes of the subtree. False when a write failed.
    bool BuildNodeMesh(VZ_QTNode& xNode, const std::vector<VZ_AreaPolygon>& xAreas, float fMeshSize,
                       VZ_LoadProgress* pxProgress, int iTotal, int& iWritten, VZ_FileStream& xStream);
    // Attaches the stored meshes to their nodes; the caller has read the first record. False
    // on a bad record (the section is then abandoned).
    bool ReadNodeMeshes(VZ_QTNode& xNode, VZ_FileStream& xStream, int& iRemaining, VZ_TriMesh_SaveData& xRecord,
                        DWORD& uBytesLeft, VZ_LoadProgress* pxProgress);

    // Meshes built since the program started (the running count of the progress line).
    static int GetBuiltCount() { return s_iBuilt; }

private:
    void CutLeaf(const VZ_QTNode& xNode, std::vector<VZ_AreaPolygon>& xPieces, std::vector<VZ_AreaPiece>& xVisible);

    VZ_TriMeshCourse& m_xCourse;
    VZ_AABB m_xCourseBox;
    VZ_TriMesh::ReadScratch m_xReadScratch;  // shared by the meshes one builder reads
    static inline int s_iBuilt = 0;
};
}  // namespace VZR
