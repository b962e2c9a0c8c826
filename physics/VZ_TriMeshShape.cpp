/*
 * Builds a tree of boxes over a mesh's triangles and uses it to answer box queries. The mesh
 * itself is never reordered: each node covers a contiguous run of the index array, PartitionNode
 * rearranges that run, and the two children take its front and back parts. Node boxes are in the
 * mesh's own frame, and GetWorldBounds carries only the root box into the world. The tree is built
 * once, so the mesh must stay alive and unchanged while the shape is queried.
 */
#include "physics/VZ_TriMeshShape.h"

#include <utility>

#include "foundation/VZ_AABB.h"
#include "foundation/VZ_CollisionMesh.h"

namespace VZR {
VZ_TriMeshShape::VZ_TriMeshShape(const VZ_CollisionMesh* pxMesh) : m_pxMesh(pxMesh)
{
    m_iType = VZ_SHAPE_TRIMESH;
    Build();
}

// Zero on the whole diagonal, whatever the mass, so no torque can turn the body.
void VZ_TriMeshShape::GetInverseInertia(float fMass, VZ_Matrix& xOut) const
{
    DiagonalInverseInertia(0.0f, 0.0f, 0.0f, xOut);
}

float VZ_TriMeshShape::Centroid(int iTriangle, int iAxis) const
{
    const VZ_CollisionTriangle& t = m_pxMesh->GetTriangle(iTriangle);
    return (t.m_avCorner[0][iAxis] + t.m_avCorner[1][iAxis] + t.m_avCorner[2][iAxis]) * 0.33333334f;
}

void VZ_TriMeshShape::Build()
{
    const int n = m_pxMesh != nullptr ? m_pxMesh->GetCount() : 0;
    // A null or empty mesh leaves m_axNodes empty, which is what the bounds and box queries test
    // for.
    if (n == 0) return;
    m_aiIndices.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) m_aiIndices[static_cast<size_t>(i)] = i;
    // With one triangle per leaf, n leaves need n - 1 inner nodes: 4 triangles make 7 nodes. The
    // array gets its full size here, so it never grows while the tree is being built.
    m_axNodes.assign(static_cast<size_t>(2 * n - 1), Node{{0, 0, 0}, {0, 0, 0}, 0, 0, -1, -1});
    m_axNodes[0].m_iCount = n;
    m_iNodesUsed = 1;

    // Depth first, left before right: the same node order as a recursive build.
    std::vector<int> aiStack{0};
    while (!aiStack.empty()) {
        const int iNode = aiStack.back();
        aiStack.pop_back();
        ComputeNodeBox(m_axNodes[static_cast<size_t>(iNode)]);
        const Node xNode = m_axNodes[static_cast<size_t>(iNode)];
        // A single triangle stays a leaf and keeps the child numbers of -1 it was assigned.
        if (xNode.m_iCount <= 1) continue;
        // k is between 1 and the count minus 1, so neither child is empty and every split makes
        // smaller nodes; the loop must therefore end.
        const int k = PartitionNode(xNode);
        const int iLeft = m_iNodesUsed++;
        const int iRight = m_iNodesUsed++;
        m_axNodes[static_cast<size_t>(iLeft)].m_iFirst = xNode.m_iFirst;
        m_axNodes[static_cast<size_t>(iLeft)].m_iCount = k;
        m_axNodes[static_cast<size_t>(iRight)].m_iFirst = xNode.m_iFirst + k;
        m_axNodes[static_cast<size_t>(iRight)].m_iCount = xNode.m_iCount - k;
        m_axNodes[static_cast<size_t>(iNode)].m_iLeft = iLeft;
        m_axNodes[static_cast<size_t>(iNode)].m_iRight = iRight;
        // Pushed first so that it is popped only after the whole left subtree is done.
        aiStack.push_back(iRight);
        aiStack.push_back(iLeft);
    }
    m_vLocalMin = m_axNodes[0].m_vMin;
    m_vLocalMax = m_axNodes[0].m_vMax;
}

// Boxes whole corners, while the split goes by centroids, so the boxes of two siblings can
// overlap. The box has to start out empty, or the origin would be drawn into it.
void VZ_TriMeshShape::ComputeNodeBox(Node& xNode) const
{
    VZ_AABB xBox;
    for (int i = 0; i < xNode.m_iCount; ++i) {
        const VZ_CollisionTriangle& t = m_pxMesh->GetTriangle(m_aiIndices[static_cast<size_t>(xNode.m_iFirst + i)]);
        for (const VZ_Vector3& v : t.m_avCorner) xBox.AddPoint(v);
    }
    xNode.m_vMin = xBox.m_vMin;
    xNode.m_vMax = xBox.m_vMax;
}

// Needs at least two triangles, since the variance divides by the count minus one; Build does not
// call it for fewer.
int VZ_TriMeshShape::PartitionNode(const Node& xNode)
{
    int* piIndex = m_aiIndices.data() + xNode.m_iFirst;
    const int iCount = xNode.m_iCount;
    const float fCount = static_cast<float>(iCount);

    float afMean[3];
    float afVariance[3];
    for (int iAxis = 0; iAxis < 3; ++iAxis) {
        float fSum = 0.0f;
        for (int i = 0; i < iCount; ++i) fSum += Centroid(piIndex[i], iAxis);
        afMean[iAxis] = fSum / fCount;
        float fSquares = 0.0f;
        for (int i = 0; i < iCount; ++i) {
            const float d = Centroid(piIndex[i], iAxis) - afMean[iAxis];
            fSquares += d * d;
        }
        afVariance[iAxis] = fSquares / (fCount - 1.0f);
    }
    const float fLargerXY = afVariance[0] > afVariance[1] ? afVariance[0] : afVariance[1];
    // The comparisons are strict, so ties fall back to the lower axis: equal variances on all
    // three choose x.
    int iAxis = 0;
    if (afVariance[2] > fLargerXY) iAxis = 2;
    else if (afVariance[1] > afVariance[0]) iAxis = 1;

    float fCornerSum = 0.0f;
    for (int i = 0; i < iCount; ++i) {
        const VZ_CollisionTriangle& t = m_pxMesh->GetTriangle(piIndex[i]);
        fCornerSum += t.m_avCorner[0][iAxis];
        fCornerSum += t.m_avCorner[1][iAxis];
        fCornerSum += t.m_avCorner[2][iAxis];
    }
    // The mean of all corners, which apart from rounding is also the mean of the centroids.
    const float fSplit = fCornerSum / (3.0f * fCount);

    int k = 0;
    // Entries before k lie above the split, those from k up to i do not. Centroids 1, 5, 2, 8
    // split at 4 and end as 5, 8, 2, 1 with k = 2, so the higher side becomes the left child.
    for (int i = 0; i < iCount; ++i) {
        if (Centroid(piIndex[i], iAxis) > fSplit) {
            std::swap(piIndex[i], piIndex[k]);
            ++k;
        }
    }
    // When all centroids coincide none lies above the split and k would be 0. Halving the run
    // instead still makes progress: three such triangles go 1 left and 2 right.
    if (k == 0 || k == iCount) k = iCount / 2;
    return k;
}

void VZ_TriMeshShape::GetWorldBounds(const VZ_Vector3& vPosition, const VZ_Matrix& R, VZ_Vector3& vMin,
                                     VZ_Vector3& vMax) const
{
    if (m_axNodes.empty()) return;  // no tree: the bounds stay unset
    const Node& xRoot = m_axNodes[0];
    const VZ_Vector3 c = (xRoot.m_vMin + xRoot.m_vMax) * 0.5f;
    const VZ_Vector3 h = (xRoot.m_vMax - xRoot.m_vMin) * 0.5f;
    VZ_Vector3 vRotatedCentre;
    VZ_Vector3::TransformNormal(vRotatedCentre, c, R);
    for (int i = 0; i < 3; ++i) {
        // Local direction of world axis i is column i of R; pick the box corner farthest along
        // it (and against it) and take its rotated i component.
        float fFar = 0.0f;
        float fNear = 0.0f;
        for (int j = 0; j < 3; ++j) {
            const float d = R.m[j][i];
            // Each term is the half extent times the absolute value of d, so fFar is the box's
            // reach along the axis and fNear its negative. Half extents of 1 turned 45 degrees
            // about y reach 0.707 + 0.707 = 1.414 along x.
            fFar += (d >= 0.0f ? h[j] : -h[j]) * d;
            fNear += (-d >= 0.0f ? h[j] : -h[j]) * d;
        }
        vMax[i] = vPosition[i] + vRotatedCentre[i] + fFar;
        vMin[i] = vPosition[i] + vRotatedCentre[i] + fNear;
    }
}

void VZ_TriMeshShape::QueryBox(const VZ_Vector3& vMin, const VZ_Vector3& vMax, TriangleCallback pfnCallback,
                               void* pUser) const
{
    if (m_axNodes.empty()) return;
    // Right children wait on the stack while the left subtree is walked.
    std::vector<int>& aiStack = m_aiQueryStack;
    // Clearing keeps the capacity from earlier queries. The stack belongs to the shape, so a
    // nested query on the same shape would wipe the walk in progress.
    aiStack.clear();
    aiStack.push_back(0);
    while (!aiStack.empty()) {
        const Node& xNode = m_axNodes[static_cast<size_t>(aiStack.back())];
        aiStack.pop_back();
        // Only boxes are compared, here and in leaves, so a reported triangle may still miss the
        // query box; the callback has to do any exact test.
        if (!AABBsOverlap(xNode.m_vMin, xNode.m_vMax, vMin, vMax)) continue;
        if (xNode.m_iLeft < 0) {
            for (int i = 0; i < xNode.m_iCount; ++i)
                pfnCallback(m_aiIndices[static_cast<size_t>(xNode.m_iFirst + i)], pUser);
            continue;
        }
        aiStack.push_back(xNode.m_iRight);
        aiStack.push_back(xNode.m_iLeft);
    }
}
}  // namespace VZR
