// Terrain quadtree: the vertex normals, from heights sampled round each vertex.
#include <vector>

#include "foundation/VZ_GameClock.h"
#include "terrain/VZ_QTNode.h"
#include "terrain/VZ_QTNodeDetail.h"

namespace VZR {
using QTDetail::AllChildren;

namespace {
// The normal of the ground at the vertex position from eight heights sampled round it, s to
// each side: the eight triangles to the neighbouring samples, normalised and summed.
template <class HeightAt> VZ_Vector3 NormalFromSamples(const VZ_Vector3& vP, float fWidth, HeightAt&& fnHeight)
{
    const float s = fWidth < 0.01f ? fWidth * 0.5f : 0.01f;
    static constexpr float kOffsets[8][2] = {{0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}};
    VZ_Vector3 avSamples[8];
    for (int k = 0; k < 8; ++k) {
        const float x = vP.x + kOffsets[k][0] * s;
        const float z = vP.z + kOffsets[k][1] * s;
        avSamples[k] = VZ_Vector3(x, fnHeight(x, z), z);
    }
    VZ_Vector3 vSum(0.0f, 0.0f, 0.0f);
    for (int k = 0; k < 8; ++k) {
        VZ_Vector3 vNormal;
        VZ_Vector3::Cross(vNormal, avSamples[k] - vP, avSamples[(k + 1) & 7] - vP);
        vNormal.Normalise();
        vSum += vNormal;
    }
    vSum.Normalise();
    return vSum;
}
}  // namespace

// GetHeightNear for the forced pass, with the same bits. It keeps the last leaf it used with
// the points of its fan read so far (each edge midpoint is a chain of loads through the
// neighbour and its child), rather than reading two at every sample. A point strictly inside the
// kept leaf's square takes that leaf without a walk: whichever node the walk starts from, the
// node it stops in holds the point, and the descent's centre comparisons can only lead to the
// one leaf that has it inside. A point on the square's edge, or outside it, walks as
// GetHeightNear does: which side's leaf an edge point gets depends on where the walk starts.
// Valid while the tree and its heights stay as they are: one pass.
class VZ_QTNode::NormalSampler {
public:
    float Height(const VZ_QTNode* pxFrom, float x, float z)
    {
        if (!(x > m_fWest && x < m_fEast && z > m_fSouth && z < m_fNorth)) {
            const VZ_QTNode* pxLeaf = pxFrom->NearLeaf(x, z);
            if (!pxLeaf) return 0.0f;
            if (pxLeaf != m_pxLeaf) Keep(pxLeaf);
        }
        const int iTriangle = VZ_QTHeightPath::Triangle(x - m_avRim[kCentre].x, z - m_avRim[kCentre].z);
        const int* aiRim = QTDetail::kLeafTriangleRim[iTriangle];
        return QTDetail::PlaneHeight(m_avRim[kCentre], Rim(aiRim[0]), Rim(aiRim[1]), x, z);
    }

private:
    // The kept leaf's rim as LeafHeight takes it: corners 0 to 3, then the edge midpoints by
    // direction, each read when a sample first needs it; then the centre.
    static constexpr int kCentre = 8;

    const VZ_Vector3& Rim(int iRim)
    {
        const int i = iRim >= QTDetail::kRimMidpoint ? iRim - QTDetail::kRimMidpoint + 4 : iRim;
        if (!(m_uRead & (1u << i))) {
            m_avRim[i] = i < 4 ? m_pxLeaf->Corner(i) : m_pxLeaf->EdgeMidpoint(i - 4);
            m_uRead |= 1u << i;
        }
        return m_avRim[i];
    }

    void Keep(const VZ_QTNode* pxLeaf)
    {
        m_pxLeaf = pxLeaf;
        m_uRead = 0;
        m_avRim[kCentre] = pxLeaf->Corner(VZ_QT_CENTRE);
        m_fWest = pxLeaf->Corner(VZ_QT_SW).x;
        m_fSouth = pxLeaf->Corner(VZ_QT_SW).z;
        m_fEast = pxLeaf->Corner(VZ_QT_NE).x;
        m_fNorth = pxLeaf->Corner(VZ_QT_NE).z;
    }

    const VZ_QTNode* m_pxLeaf = nullptr;
    // Empty until a leaf is kept: no point is inside.
    float m_fWest = 0.0f, m_fEast = 0.0f, m_fSouth = 0.0f, m_fNorth = 0.0f;
    VZ_Vector3 m_avRim[9];
    unsigned m_uRead = 0;  // bit i: m_avRim[i] read from the kept leaf
};

void VZ_QTNode::ForcedNormals(const VZ_AABB& xBox, INT iFrame)
{
    // Every visit would compute: a vertex shared by many nodes is computed once, by the node
    // whose computation would have come last (the walk below is the reverse of the one that
    // follows), so the normals keep their bits.
    NormalSampler xSampler;
    std::vector<VZ_QTVertex*> xDone;
    RefreshNormalsOnce(xBox, xSampler, iFrame, xDone);
    for (VZ_QTVertex* pxVertex : xDone) pxVertex->m_wFlags &= static_cast<WORD>(~VZ_QTV_NORMAL_DONE);
}

void VZ_QTNode::RefreshAllNormals(INT iFrame)
{
    ForcedNormals(VZ_AABB(VZ_Vector3(-1e30f, -1e30f, -1e30f), VZ_Vector3(1e30f, 1e30f, 1e30f)), iFrame);
}

void VZ_QTNode::RefreshNormals(const VZ_AABB& xBox, bool bForce)
{
    if (bForce) {
        ForcedNormals(xBox, static_cast<INT>(VZ_GameClock::GetFrameCount()));
        return;
    }
    if (!OverlapsXZ(xBox)) return;
    if (AllChildren(this)) {
        for (VZ_QTNode* pxChild : m_apxChildren) pxChild->RefreshNormals(xBox, bForce);
    }
    const INT iFrame = static_cast<INT>(VZ_GameClock::GetFrameCount());
    for (int iSlot = 0; iSlot < 5; ++iSlot) {
        if (m_apxVertices[iSlot]->m_iNormalStamp != iFrame) ComputeVertexNormal(iSlot);
    }
}

void VZ_QTNode::RefreshNormalsOnce(const VZ_AABB& xBox, NormalSampler& xSampler, INT iFrame,
                                   std::vector<VZ_QTVertex*>& xDone)
{
    if (!OverlapsXZ(xBox)) return;
    for (int iSlot = 4; iSlot >= 0; --iSlot) {
        VZ_QTVertex* pxVertex = m_apxVertices[iSlot];
        if (pxVertex->m_wFlags & VZ_QTV_NORMAL_DONE) continue;
        pxVertex->m_vNormal = NormalFromSamples(pxVertex->m_vPosition, GetWidth(),
                                                [&](float x, float z) { return xSampler.Height(this, x, z); });
        pxVertex->m_iNormalStamp = iFrame;
        pxVertex->m_wFlags |= VZ_QTV_NORMAL_DONE;
        xDone.push_back(pxVertex);
    }
    if (AllChildren(this)) {
        for (int i = 3; i >= 0; --i) m_apxChildren[i]->RefreshNormalsOnce(xBox, xSampler, iFrame, xDone);
    }
}

void VZ_QTNode::ComputeVertexNormal(int iSlot)
{
    VZ_QTVertex* pxVertex = m_apxVertices[iSlot];
    pxVertex->m_vNormal =
        NormalFromSamples(pxVertex->m_vPosition, GetWidth(), [&](float x, float z) { return GetHeightNear(x, z); });
    pxVertex->m_iNormalStamp = static_cast<INT>(VZ_GameClock::GetFrameCount());
}
}  // namespace VZR
