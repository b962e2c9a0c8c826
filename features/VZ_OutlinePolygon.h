// Working polygon of the area cutting: a closed ring of vertices (position, normal, texture
// coordinates) in the x-z plane, with the line entity it came from.
//
// The terrain's mesh builder, the course, the hole's cup and the blend line cut areas against
// terrain triangles with it: clipping by planes, triangles and convex polygons, ear-clipping and
// fan triangulation. Every test works in x and z (metres); only the plane clipping uses full
// 3D planes. A clipping figure (triangle, convex polygon) must have winding 1, and so must a
// polygon given to Triangulate (callers reverse polygons of winding 2 first).
//
// Owner: whoever creates it; the owner line is borrowed. Main thread only.
#pragma once

#include <list>
#include <memory>
#include <vector>

#include "VZTypes.h"
#include "features/VZ_OutlineClipPlane.h"
#include "features/VZ_OutlineTriangle.h"
#include "features/VZ_OutlineTriangleSet.h"
#include "features/VZ_OutlineVertex.h"

namespace VZR {
class VZ_Line;
class VZ_SimpleLine;

class VZ_OutlinePolygon {
public:
    std::vector<VZ_OutlineVertex> m_xVertices;  // ring order; the last connects to the first
    VZ_Line* m_pxOwnerLine = nullptr;           // not owned
    DWORD m_uMarking = 0;                       // set and read by the terrain's mesh builder

    size_t GetVertexCount() const { return m_xVertices.size(); }

    // --- Building and copying -----------------------------------------------------------------
    // A vertex at the position with a zero normal, zero texture coordinates and no flags.
    void AddVertex(const VZ_Vector3& vPosition);
    // One vertex per drawn point of the line, in ring order; the line becomes the owner.
    void AddFromLine(VZ_Line* pxLine);
    // One vertex per ring node, in ring order, at (x * 0.001, 0, z * 0.001).
    void AddFromIntegers(const VZ_SimpleLine& xRing);
    // Vertices, owner line and marking word of the other polygon.
    void CopyFrom(const VZ_OutlinePolygon& xOther);
    void Reverse();

    // --- Measures and tests -------------------------------------------------------------------
    float GetArea() const;
    // 0 for fewer than three vertices or |S| < 0.0001 with S = sum x * (z next - z previous);
    // 1 for S < 0, 2 for S > 0.
    INT GetWinding() const;
    // Crossing count toward +x, each edge half-open in z.
    bool ContainsPoint(const VZ_Vector3& vPoint) const;
    // Either end lies inside, or the segment meets an edge (SegmentsIntersectXZ).
    bool TouchesSegment(const VZ_Vector3& a, const VZ_Vector3& b) const;
    // Drops vertices that repeat their predecessor in x and z (squared distance below 1e-8).
    void RemoveDuplicates();

    // --- Clipping (results are appended to the output) -----------------------------------------
    // Keeps the part where normal . (position - point) <= 0. Rewrites bit 0 of every vertex.
    void ClipByPlane(const VZ_Vector3& vPoint, const VZ_Vector3& vNormal, VZ_OutlinePolygon& xOut);
    // The intersection of the inner sides of all planes; nothing when a plane leaves nothing.
    void ClipByPlanes(const std::vector<VZ_OutlineClipPlane>& xPlanes, VZ_OutlinePolygon& xOut);
    // The part inside a triangle of winding 1.
    void ClipByTriangle(const VZ_OutlineVertex& k0, const VZ_OutlineVertex& k1, const VZ_OutlineVertex& k2,
                        VZ_OutlinePolygon& xOut);
    // The part inside a convex polygon of winding 1.
    void ClipAgainst(const VZ_OutlinePolygon& xConvex, VZ_OutlinePolygon& xOut);
    // Texture coordinates of every vertex from its least-squares position over the triangle,
    // the coefficients clamped so that the point stays on the triangle.
    void SetUVFromTriangle(const VZ_OutlineVertex& a, const VZ_OutlineVertex& b, const VZ_OutlineVertex& c);

    // --- Triangulation --------------------------------------------------------------------------
    // Ear clipping; erases the cut vertices, leaving the last three (or the rest when no ear is
    // left).
    void Triangulate(VZ_OutlineTriangleSet& xSet);
    // Triangles (first, i, i + 1).
    void TriangulateFan(VZ_OutlineTriangleSet& xSet) const;
    // When the owner line is a blend line, its band triangles near the box with their own
    // texture coordinates; nothing otherwise.
    void SetBlendUV(const VZ_AABB& xBox, VZ_OutlineTriangleSet& xSet) const;
};

// Lists of polygons owned through the list.
using VZ_OutlinePolygonList = std::list<std::unique_ptr<VZ_OutlinePolygon>>;

// 2 when (b.x - a.x)(c.z - a.z) - (b.z - a.z)(c.x - a.x) > 0, 1 when < 0, 0 when 0.
INT TriangleWindingXZ(const VZ_Vector3& a, const VZ_Vector3& b, const VZ_Vector3& c);

// Whether segments P0-P1 and Q0-Q1 meet in x and z, the ends extended by 1 %; collinear
// segments meet when their projections overlap.
bool SegmentsIntersectXZ(const VZ_Vector3& p0, const VZ_Vector3& p1, const VZ_Vector3& q0, const VZ_Vector3& q1);

// Deletes every polygon of the list and empties it.
void FreeOutlinePolygonLists(VZ_OutlinePolygonList& xList);

// Cuts the pieces by the triangles: afterwards the pieces hold the parts that no triangle
// covers, and the set (when given) the covered parts as fan triangles, with the covering
// triangle's texture coordinates when bTakeUV is set.
void ClipOutlinePolygons(VZ_OutlinePolygonList& xPieces, const std::vector<VZ_OutlineTriangle>& xTriangles,
                         VZ_OutlineTriangleSet* pSet, bool bTakeUV);
}  // namespace VZR
