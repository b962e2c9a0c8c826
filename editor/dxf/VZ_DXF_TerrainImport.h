// The terrain's heights from a height layer of an imported drawing: the ground under the face
// mesh (placed at the drawing overlay's X and Z offsets) is refined until its leaves are fine
// enough to carry the drawing's detail, then every vertex over a triangle takes its height. A
// vertex in the mesh's box but between its triangles keeps its own: the drawing says nothing of
// the ground there, and sinking it to 0 would cut pits into the course.
//
// Terrain and mesh borrowed. Main thread only.
#pragma once

#include <functional>

#include "foundation/VZ_AABB.h"

namespace VZR {

class VZ_DXF_FaceMesh;
class VZ_QTNode;

// The widest leaf under the mesh: of the course's box and the mesh's, the one with the smaller
// half-diagonal in x and z (the course's when equal) gives diagonal x 0.00075, at least 1 m.
float DXFTerrainRefinementSize(const VZ_AABB& xCourseBox, const VZ_AABB& xMeshBox);

// Refines the terrain under the placed mesh and imports its heights; fnRefined, when given, runs
// between the two (the caller's progress text). False when the pools ran dry while refining: the
// heights are still taken where the ground has vertices.
bool ImportDXFTerrainHeights(VZ_QTNode& xRoot, const VZ_AABB& xCourseBox, VZ_DXF_FaceMesh& xMesh, float fOffsetX,
                             float fOffsetZ, const std::function<void()>& fnRefined = {});

}  // namespace VZR
