/*
 * Collects the triangles of a height layer and answers the height at a point (x, z), either by
 * trying triangles in index order or through a quadtree over the mesh's box. AddTriangles fills
 * the list and the box; BuildQuadTree then lays out the nodes and hands triangle indices down to
 * the leaves. The tree is a snapshot: triangles added later are not found through it until it is
 * built again. Both ways of searching give the lowest matching index, so they agree where
 * triangles overlap.
 */
#include "editor/dxf/VZ_DXF_FaceMesh.h"

#include <cmath>
#include <utility>

#include "foundation/VZ_Geometry.h"
#include "foundation/VZ_Vector2.h"

namespace VZR {

namespace {

// The triangle's box with (x, z) overlapping the node's box; touching counts.
bool OverlapsXZ(const VZ_AABB& triangle, const VZ_AABB& node)
{
    // Touching has to count because a point on a border between leaves is looked up in only one of
    // them, which must then list the triangles on both sides.
    return !(triangle.m_vMin.x > node.m_vMax.x || triangle.m_vMin.z > node.m_vMax.z ||
             triangle.m_vMax.x < node.m_vMin.x || triangle.m_vMax.z < node.m_vMin.z);
}

}  // namespace

float TrianglePlaneHeight(float x, float z, const VZ_Vector3& corner, const VZ_Vector3& normal)
{
    VZ_Vector3 n = normal;
    if (n.y < 0.0f) n = -n;
    // Solves the plane equation for y. With corner (1, 2, 3) and normal (-0.5, 1, 0), the point
    // (2, 3) gives 2 + (-0.5 * -1) / 1 = 2.5. The normal need not have unit length, as only ratios
    // enter.
    return corner.y + (n.x * (corner.x - x) + n.z * (corner.z - z)) / n.y;
}

VZ_DXF_FaceMesh::VZ_DXF_FaceMesh()
{
    m_xTriangles.reserve(256);
}

VZ_DXF_FaceMesh::~VZ_DXF_FaceMesh()
{
    FreeQuadTree();
}

void VZ_DXF_FaceMesh::AddTriangles(const std::vector<VZ_Vector3>& points)
{
    for (size_t i = 0; i + 2 < points.size(); i += 3) {
        const VZ_Vector3& p = points[i];
        VZ_Vector3 q = points[i + 1];
        VZ_Vector3 r = points[i + 2];
        const VZ_Vector3 e1 = q - p;
        const VZ_Vector3 e2 = r - p;
        // A positive value means clockwise: p (0, 0), q (0, 1), r (1, 0) in (x, z) gives 1, so q
        // and r change places. A vertical triangle gives 0 and stays as it is.
        if (e1.z * e2.x - e1.x * e2.z > 0.0f) std::swap(q, r);
        // Squared lengths, so 1e-6 is 1 mm. Skipping before the box grows keeps dropped triples
        // out of the extent.
        if (e1.LengthSquared() < 1e-6f || e2.LengthSquared() < 1e-6f) continue;
        m_xBox.AddPoint(p);
        m_xBox.AddPoint(q);
        m_xBox.AddPoint(r);
        m_xTriangles.push_back(p);
        m_xTriangles.push_back(q);
        m_xTriangles.push_back(r);
    }
}

VZ_DXF_QuadNode* VZ_DXF_FaceMesh::AllocateNode()
{
    if (m_iNextFreeNode >= static_cast<int>(m_xNodes.size())) return nullptr;
    // Pointers into the node array stay valid because BuildQuadTree sizes it once, before the
    // first node is taken.
    return &m_xNodes[static_cast<size_t>(m_iNextFreeNode++)];
}

void VZ_DXF_FaceMesh::BuildQuadTree()
{
    FreeQuadTree();
    m_xNodes.resize(kNodeCount);
    m_iNextFreeNode = 1;
    m_xNodes[0].SetBox(m_xBox.m_vMin, m_xBox.m_vMax);
    // The nodes need their boxes and children before triangles can be handed down, so this comes
    // before Distribute.
    Subdivide(0, 0);

    const size_t count = GetTriangleCount();
    m_xTriangleBoxes.resize(count);
    std::vector<DWORD> all(count);
    for (size_t k = 0; k < count; ++k) {
        VZ_AABB& box = m_xTriangleBoxes[k];
        for (int c = 0; c < 3; ++c) box.AddPoint(m_xTriangles[3 * k + static_cast<size_t>(c)]);
        all[k] = static_cast<DWORD>(k);
    }
    Distribute(0, all);
}

void VZ_DXF_FaceMesh::Subdivide(int node, int level)
{
    int children[4];
    for (int c = 0; c < 4; ++c) {
        VZ_DXF_QuadNode* child = AllocateNode();
        // Children are linked only once all four exist, so a node that cannot get them stays a
        // leaf.
        if (!child) return;
        children[c] = static_cast<int>(child - m_xNodes.data());
    }
    VZ_DXF_QuadNode& n = m_xNodes[static_cast<size_t>(node)];
    const VZ_Vector3 lo = n.m_xBox.m_vMin, hi = n.m_xBox.m_vMax, mid = n.m_vCentre;
    // Children run low x/high z, high x/high z, high x/low z, low x/low z. FindLeaf relies on
    // ChildIndexFor using this same numbering. Height is not divided.
    m_xNodes[static_cast<size_t>(children[0])].SetBox({lo.x, lo.y, mid.z}, {mid.x, hi.y, hi.z});
    m_xNodes[static_cast<size_t>(children[1])].SetBox({mid.x, lo.y, mid.z}, {hi.x, hi.y, hi.z});
    m_xNodes[static_cast<size_t>(children[2])].SetBox({mid.x, lo.y, lo.z}, {hi.x, hi.y, mid.z});
    m_xNodes[static_cast<size_t>(children[3])].SetBox({lo.x, lo.y, lo.z}, {mid.x, hi.y, mid.z});
    for (int c = 0; c < 4; ++c) n.m_aiChildren[c] = children[c];
    // The root is level 0, so the children made at level 6 are level 7, the leaves: 4^7 = 16384.
    if (level + 1 >= kTreeLevels - 1) return;
    for (int c = 0; c < 4; ++c) Subdivide(children[c], level + 1);
}

// Inner nodes pass their candidates down and keep nothing: only leaves answer queries.
void VZ_DXF_FaceMesh::Distribute(int node, std::vector<DWORD>& candidates)
{
    VZ_DXF_QuadNode& n = m_xNodes[static_cast<size_t>(node)];
    if (candidates.empty()) return;
    if (n.IsLeaf()) {
        n.m_xTriangles = std::move(candidates);
        return;
    }
    for (int c = 0; c < 4; ++c) {
        const int childIndex = n.m_aiChildren[c];
        const VZ_AABB& childBox = m_xNodes[static_cast<size_t>(childIndex)].m_xBox;
        std::vector<DWORD> inChild;
        // Going through the candidates in order keeps each leaf's indices ascending. A triangle
        // across a border enters several children.
        for (DWORD k : candidates)
            if (OverlapsXZ(m_xTriangleBoxes[k], childBox)) inChild.push_back(k);
        Distribute(childIndex, inChild);
    }
}

void VZ_DXF_FaceMesh::FreeQuadTree()
{
    // Swapping with an empty vector gives the memory back, which clear() would not do.
    std::vector<VZ_DXF_QuadNode>().swap(m_xNodes);
    std::vector<VZ_AABB>().swap(m_xTriangleBoxes);
    m_iNextFreeNode = 0;
}

const VZ_DXF_QuadNode* VZ_DXF_FaceMesh::FindLeaf(float x, float z) const
{
    if (m_xNodes.empty()) return nullptr;
    const VZ_DXF_QuadNode* node = &m_xNodes[0];
    while (node->m_xBox.ContainsPoint2D(x, z)) {
        if (node->IsLeaf()) return node;
        node = &m_xNodes[static_cast<size_t>(node->m_aiChildren[node->ChildIndexFor(x, z)])];
    }
    return nullptr;
}

bool VZ_DXF_FaceMesh::TriangleHeight(size_t k, float x, float z, float& height) const
{
    const VZ_Vector3& p = m_xTriangles[3 * k];
    const VZ_Vector3& q = m_xTriangles[3 * k + 1];
    const VZ_Vector3& r = m_xTriangles[3 * k + 2];
    if (!PointInTriangle2D({x, z}, {p.x, p.z}, {q.x, q.z}, {r.x, r.z})) return false;
    VZ_Vector3 n;
    VZ_Vector3::Cross(n, q - p, r - p);
    n.Normalise();
    // A normal that could not be brought to unit length, or one lying flat, has no usable height;
    // the second test also keeps n.y from being a zero divisor.
    if (n.LengthSquared() <= 0.9f || std::fabs(n.y) <= 1e-7f) return false;
    height = TrianglePlaneHeight(x, z, p, n);
    return true;
}

float VZ_DXF_FaceMesh::GetHeight(float x, float z) const
{
    float height = 0.0f;
    // A 0 here may be a real height or a miss; FindHeight tells them apart.
    return FindHeight(x, z, height) ? height : 0.0f;
}

bool VZ_DXF_FaceMesh::FindHeight(float x, float z, float& height) const
{
    if (m_xTriangles.empty()) return false;
    if (HasQuadTree()) {
        const VZ_DXF_QuadNode* leaf = FindLeaf(x, z);
        if (!leaf) return false;
        for (DWORD k : leaf->m_xTriangles)
            if (TriangleHeight(k, x, z, height)) return true;
        return false;
    }
    for (size_t k = 0; k < GetTriangleCount(); ++k)
        if (TriangleHeight(k, x, z, height)) return true;
    return false;
}

}  // namespace VZR
