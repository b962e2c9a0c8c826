/*
 * Builds a render quadtree that mirrors the terrain quadtree only as deeply as the view needs,
 * then turns its visible leaves into triangle fans for a vertex sink. A root is reset, one of the
 * two updates sets visibility and splits nodes, and WriteRing or WriteAll walks the result.
 * Splitting also splits coarser neighbours where the terrain allows it, and keeps the neighbour
 * links that BuildFan needs to close cracks. Child nodes come from shared banks; resetting those
 * makes earlier nodes available for reuse, so trees built from them must be rebuilt first.
 */
#include "terrain/VZ_RenderQTNode.h"

#include <cmath>

#include "foundation/VZ_Geometry.h"
#include "terrain/VZ_QTNode.h"

namespace VZR {
namespace {
const VZ_Vector3& TerrainCorner(const VZ_RenderQTNode& xNode, int iSlot)
{
    return xNode.m_pxTerrain->Corner(iSlot);
}

bool OutsideXZ(const VZ_RenderQTNode& xNode, const VZ_AABB& xBox)
{
    const VZ_Vector3& vSW = TerrainCorner(xNode, VZ_QT_SW);
    const VZ_Vector3& vNE = TerrainCorner(xNode, VZ_QT_NE);
    // Strict comparisons: a node that merely touches the box is not outside it.
    return vNE.x < xBox.m_vMin.x || vSW.x > xBox.m_vMax.x || vNE.z < xBox.m_vMin.z || vSW.z > xBox.m_vMax.z;
}

bool InsideXZ(const VZ_RenderQTNode& xNode, const VZ_AABB& xBox, float fMargin)
{
    const VZ_Vector3& vSW = TerrainCorner(xNode, VZ_QT_SW);
    const VZ_Vector3& vNE = TerrainCorner(xNode, VZ_QT_NE);
    // Touching the edge counts as inside here, and fMargin widens the box on all four sides.
    return vSW.x >= xBox.m_vMin.x - fMargin && vNE.x <= xBox.m_vMax.x + fMargin && vSW.z >= xBox.m_vMin.z - fMargin &&
           vNE.z <= xBox.m_vMax.z + fMargin;
}

bool StrictlyInsideXZ(const VZ_RenderQTNode& xNode, const VZ_AABB& xBox)
{
    const VZ_Vector3& vSW = TerrainCorner(xNode, VZ_QT_SW);
    const VZ_Vector3& vNE = TerrainCorner(xNode, VZ_QT_NE);
    // Unlike InsideXZ, a node that touches the box's edge fails this test.
    return vSW.x > xBox.m_vMin.x && vNE.x < xBox.m_vMax.x && vSW.z > xBox.m_vMin.z && vNE.z < xBox.m_vMax.z;
}

// The frustum class of the node's box (centre at the middle of its height range).
int ClassifyNode(const VZ_RenderQTNode& xNode, const VZ_Plane axPlanes[6])
{
    const VZ_QTNode& xTerrain = *xNode.m_pxTerrain;
    const VZ_Vector3& vCentre = xTerrain.Corner(VZ_QT_CENTRE);
    const VZ_Vector3& vNE = xTerrain.Corner(VZ_QT_NE);
    const int iRange = xTerrain.m_sMaxHeight - xTerrain.m_sMinHeight;
    const VZ_Vector3 vBoxCentre(vCentre.x, static_cast<float>(xTerrain.m_sMinHeight + iRange / 2), vCentre.z);
    const VZ_Vector3 vHalf(vNE.x - vCentre.x, static_cast<float>(iRange) * 0.5f, vNE.z - vCentre.z);
    return ClassifyBoxFrustum(axPlanes, vBoxCentre, vHalf);
}

float VariancePriority(const VZ_RenderQTNode& xNode, float fDistanceSquared)
{
    // Callers compare the result with the squared threshold, which amounts to scaled variance over
    // distance without a square root. Variance 0.01 gives f = 40.96; at a squared distance of 99
    // the priority is about 16.8, which passes a threshold of 4 (squared 16), while at 199 it is
    // about 8.4 and fails. The added 1 keeps the division finite with the viewpoint on the centre.
    const float f = xNode.m_pxTerrain->m_fVariance * 4096.0f;
    return f * f / (fDistanceSquared + 1.0f);
}
}  // namespace

void VZ_RenderQTNode::ResetAsRoot(const VZ_QTNode* pxTerrainRoot)
{
    *this = VZ_RenderQTNode();
    // The whole node has just been overwritten with defaults, so old child and neighbour links are
    // dropped. The former children stay in their bank until it is reset.
    m_pxTerrain = pxTerrainRoot;
    m_iLevel = 0;
    m_iFlags = FLAG_VISIBLE;
}

bool VZ_RenderQTNode::Contains(float x, float z) const
{
    const VZ_Vector3& vSW = TerrainCorner(*this, VZ_QT_SW);
    const VZ_Vector3& vNE = TerrainCorner(*this, VZ_QT_NE);
    // Edges are included, so a point on a shared edge lies in both nodes. FindLeaf relies on this
    // when it descends.
    return x >= vSW.x && x <= vNE.x && z >= vSW.z && z <= vNE.z;
}

int VZ_RenderQTNode::ChildQuadrant(float x, float z) const
{
    const VZ_Vector3& vCentre = TerrainCorner(*this, VZ_QT_CENTRE);
    // Children run 0 NW, 1 NE, 2 SE, 3 SW. A point on a centre line goes west or south, so the
    // centre itself gives 3. The point is not checked against the node's bounds.
    if (x > vCentre.x) return z > vCentre.z ? 1 : 2;
    return z > vCentre.z ? 0 : 3;
}

bool VZ_RenderQTNode::Split(const VZ_AABB& xAreaBox)
{
    // True if the node already has children, false if the terrain stops here: the render tree
    // cannot become finer than the terrain tree.
    if (HasChildren() || !m_pxTerrain->HasChildren()) return HasChildren();
    // A node split outside the area box is hidden, and its new children inherit that below. This
    // can undo a flag that an update has just set.
    if (OutsideXZ(*this, xAreaBox)) m_iFlags &= ~FLAG_VISIBLE;
    const int iNewLevel = m_iLevel + 1;
    for (int iSide = 0; iSide < 4; ++iSide) {
        VZ_RenderQTNode* pxNeighbour = m_apxNeighbours[iSide];
        // Leaves may differ by one level across a side. Splitting a level 5 node makes level 6
        // children, so a level 4 neighbour must split first, and that call may in turn split its
        // own neighbours. If the neighbour's terrain ends, the coarse link stays and this split
        // goes ahead.
        if (!pxNeighbour || iNewLevel - pxNeighbour->m_iLevel <= 1) continue;
        if (!pxNeighbour->Split(xAreaBox)) continue;
        // The neighbour's child across this side now stands at this node's level.
        const VZ_Vector3& vCentre = TerrainCorner(*this, VZ_QT_CENTRE);
        const float fHalf = TerrainCorner(*this, VZ_QT_NE).x - vCentre.x;
        static constexpr float kDirX[4] = {0, 1, 0, -1};
        static constexpr float kDirZ[4] = {1, 0, -1, 0};
        // The probe lies half a half-width beyond the side, in the middle of the equal-sized cell
        // there. With centre (0, 0) and half-width 8, the eastern probe is (12, 0); in a neighbour
        // covering x 8 to 40 and z -24 to 8 it selects child 0.
        const float x = vCentre.x + kDirX[iSide] * fHalf * 1.5f, z = vCentre.z + kDirZ[iSide] * fHalf * 1.5f;
        VZ_RenderQTNode* pxChild = pxNeighbour->m_apxChildren[pxNeighbour->ChildQuadrant(x, z)];
        // A neighbour that was more than one level coarser still has a coarser child here; then
        // the old link is kept.
        if (pxChild->m_iLevel == m_iLevel) {
            m_apxNeighbours[iSide] = pxChild;
            pxChild->m_apxNeighbours[(iSide + 2) % 4] = this;
        }
    }
    VZ_RenderQTNode* apxNew[4];
    for (int i = 0; i < 4; ++i) {
        // All four nodes are obtained before one is attached, so a failed allocation leaves this
        // node a leaf and not partly split.
        apxNew[i] = RenderQTBanks().Allocate();
        if (!apxNew[i]) return false;
    }
    for (int i = 0; i < 4; ++i) {
        // Levels must be set before the linking below, because LinkNeighbour compares them.
        apxNew[i]->m_iLevel = iNewLevel;
        apxNew[i]->m_pxTerrain = m_pxTerrain->m_apxChildren[i];
        apxNew[i]->m_iFlags = m_iFlags & FLAG_VISIBLE;
        m_apxChildren[i] = apxNew[i];
    }
    VZ_RenderQTNode** c = m_apxChildren;
    VZ_RenderQTNode** n = m_apxNeighbours;
    // Sides between siblings are linked directly. The outer sides start from this node's own
    // neighbours and go down to a touching child where there is one.
    c[0]->LinkNeighbour(0, VZ_QT_NORTH, n[VZ_QT_NORTH]);
    c[0]->m_apxNeighbours[VZ_QT_EAST] = c[1];
    c[0]->m_apxNeighbours[VZ_QT_SOUTH] = c[3];
    c[0]->LinkNeighbour(0, VZ_QT_WEST, n[VZ_QT_WEST]);
    c[1]->LinkNeighbour(1, VZ_QT_NORTH, n[VZ_QT_NORTH]);
    c[1]->LinkNeighbour(1, VZ_QT_EAST, n[VZ_QT_EAST]);
    c[1]->m_apxNeighbours[VZ_QT_SOUTH] = c[2];
    c[1]->m_apxNeighbours[VZ_QT_WEST] = c[0];
    c[2]->m_apxNeighbours[VZ_QT_NORTH] = c[1];
    c[2]->LinkNeighbour(2, VZ_QT_EAST, n[VZ_QT_EAST]);
    c[2]->LinkNeighbour(2, VZ_QT_SOUTH, n[VZ_QT_SOUTH]);
    c[2]->m_apxNeighbours[VZ_QT_WEST] = c[3];
    c[3]->m_apxNeighbours[VZ_QT_NORTH] = c[0];
    c[3]->m_apxNeighbours[VZ_QT_EAST] = c[2];
    c[3]->LinkNeighbour(3, VZ_QT_SOUTH, n[VZ_QT_SOUTH]);
    c[3]->LinkNeighbour(3, VZ_QT_WEST, n[VZ_QT_WEST]);
    return true;
}

void VZ_RenderQTNode::LinkNeighbour(int iQuadrant, int iSide, VZ_RenderQTNode* p)
{
    // The parent's neighbour is the fallback: it remains the link when it is a leaf or coarser
    // than the parent, and null remains at the terrain's edge.
    m_apxNeighbours[iSide] = p;
    if (!p || !p->HasChildren() || p->m_iLevel != m_iLevel - 1) return;
    // The child of p that touches this child across the side, by quadrant and side.
    static constexpr int kTouching[4][4] = {
        {3, -1, -1, 1},  // quadrant 0: N -> 3, W -> 1
        {2, 0, -1, -1},  // quadrant 1: N -> 2, E -> 0
        {-1, 3, 1, -1},  // quadrant 2: E -> 3, S -> 1
        {-1, -1, 0, 2},  // quadrant 3: S -> 0, W -> 2
    };
    // For the NE child, quadrant 1, facing east, the table gives child 0, the neighbour's NW one.
    // The -1 entries are sides shared with siblings, which Split links itself.
    const int iChild = kTouching[iQuadrant][iSide];
    if (iChild < 0) return;
    VZ_RenderQTNode* pxChild = p->m_apxChildren[iChild];
    m_apxNeighbours[iSide] = pxChild;
    // The link is made mutual, so a neighbour refined earlier stops pointing at the parent and
    // sees this node.
    if (pxChild->m_iLevel == m_iLevel) pxChild->m_apxNeighbours[(iSide + 2) % 4] = this;
}

// The frustum step of both updates: a node wholly inside sets the flag for its subtree; one
// wholly outside is culled unless the camera stands over it.
bool VZ_RenderQTNode::CulledByFrustum(const VZ_RenderQTView& xView, bool& bInsideFrustum) const
{
    if (bInsideFrustum) return false;
    const int iClass = ClassifyNode(*this, xView.axFrustum);
    // The flag belongs to the caller's by-value parameter, so it reaches that node's subtree but
    // not its siblings.
    if (iClass == VZ_BOX_INSIDE) bInsideFrustum = true;
    return iClass == VZ_BOX_OUTSIDE && !Contains(xView.vViewpoint.x, xView.vViewpoint.z);
}

void VZ_RenderQTNode::Update(const VZ_RenderQTView& xView, bool bInsideFrustum, bool bInsideDistance)
{
    // Cleared first, so each early return leaves the node hidden. Its children may keep old flags,
    // but the writers stop at a hidden parent.
    m_iFlags &= ~FLAG_VISIBLE;
    const VZ_Vector3& vCentre = TerrainCorner(*this, VZ_QT_CENTRE);
    const VZ_Vector3& vNE = TerrainCorner(*this, VZ_QT_NE);
    if (CulledByFrustum(xView, bInsideFrustum)) return;
    if (!bInsideDistance && m_iLevel < 10) {
        const float dx = vNE.x - vCentre.x, dz = vNE.z - vCentre.z;
        const float r = std::sqrt(dx * dx + dz * dz);
        const float hx = xView.vViewpoint.x - vCentre.x, hy = xView.vViewpoint.y, hz = xView.vViewpoint.z - vCentre.z;
        const float h = std::sqrt(hx * hx + hy * hy + hz * hz);
        // With the centre 1000 away and a radius of 100, a view distance under 900 hides the node,
        // and one over 1100 lets the whole subtree skip this test. In between, the children are
        // tested again.
        if (xView.fViewDistance < h - r) return;
        if (xView.fViewDistance > h + r) bInsideDistance = true;
    }
    // Set before Split on purpose, because Split clears the flag of a node outside the area box
    // and setting it later would bring that node back.
    m_iFlags |= FLAG_VISIBLE;
    if (!m_pxTerrain->HasChildren()) return;
    const float d2 = (xView.vViewpoint - vCentre).LengthSquared();
    const float s2 = (vNE - vCentre).LengthSquared();
    // One reason is enough: the viewpoint is near compared with the node's size, within the fixed
    // near distance, or the ground is uneven for its distance. A flat node of half-width 8 has s2
    // = 128, so the first test passes up to a distance of 16.
    const bool bSplit = d2 <= 2.0f * s2 || d2 <= xView.fNearSplitDistance * xView.fNearSplitDistance ||
                        VariancePriority(*this, d2) > xView.fDetailThreshold * xView.fDetailThreshold;
    // Children made earlier by a neighbour's split survive a negative answer here. The node is
    // then still drawn through them, with the flags they already have.
    if (!bSplit || !Split(xView.xAreaBox)) return;
    for (VZ_RenderQTNode* pxChild : m_apxChildren) pxChild->Update(xView, bInsideFrustum, bInsideDistance);
}

void VZ_RenderQTNode::UpdateAroundMeshes(const VZ_RenderQTView& xView, bool bInsideFrustum, bool bInsideDistance)
{
    m_iFlags &= ~FLAG_VISIBLE;
    // Ground wholly inside the focus box is left out, so the node stays hidden and its subtree is
    // not visited.
    if (InsideXZ(*this, xView.xFocusBox, 0.0f)) return;
    const VZ_Vector3& vCentre = TerrainCorner(*this, VZ_QT_CENTRE);
    const VZ_Vector3& vNE = TerrainCorner(*this, VZ_QT_NE);
    if (CulledByFrustum(xView, bInsideFrustum)) return;
    if (!bInsideDistance && m_iLevel < 10) {
        const float m = xView.fViewDistance * xView.fViewDistance;
        const float hx = xView.vViewpoint.x - vCentre.x, hy = xView.vViewpoint.y, hz = xView.vViewpoint.z - vCentre.z;
        const float o = hx * hx + hy * hy + hz * hz;
        const float dx = vNE.x - vCentre.x, dz = vNE.z - vCentre.z;
        const float t = dx * dx + dz * dz;
        if (m < o - t) return;
        if (!(o + t < m) && xView.fViewDistance < std::sqrt(o) - std::sqrt(t)) return;
    }
    const float d2 = (xView.vViewpoint - vCentre).LengthSquared();
    m_iFlags |= FLAG_VISIBLE;
    // Clear of the focus box, only unevenness for the distance calls for a split; the two nearness
    // rules of Update do not apply.
    if (!InsideXZ(*this, xView.xFocusBox, 0.001f) && OutsideXZ(*this, xView.xFocusBox)) {
        if (m_pxTerrain->HasChildren() &&
            VariancePriority(*this, d2) > xView.fDetailThreshold * xView.fDetailThreshold && Split(xView.xAreaBox)) {
            for (VZ_RenderQTNode* pxChild : m_apxChildren)
                pxChild->UpdateAroundMeshes(xView, bInsideFrustum, bInsideFrustum);
        }
        return;
    }
    // A node crossing the focus box's border is split regardless of distance, down to the
    // terrain's own leaves, so detail there does not change with the view.
    if (m_pxTerrain->HasChildren()) {
        if (Split(xView.xAreaBox)) {
            for (VZ_RenderQTNode* pxChild : m_apxChildren)
                pxChild->UpdateAroundMeshes(xView, bInsideFrustum, bInsideFrustum);
        }
        return;
    }
    // A leaf along the focus box: its neighbours become as fine as the mesh border.
    for (int iPass = 0; iPass < 2; ++iPass) {
        for (VZ_RenderQTNode* pxNeighbour : m_apxNeighbours) {
            if (pxNeighbour && pxNeighbour->m_iLevel <= m_iLevel) pxNeighbour->Split(xView.xAreaBox);
        }
    }
}

int VZ_RenderQTNode::BuildFan(const VZ_AABB& xCourse, VZ_TriMeshVertex axOut[24]) const
{
    // For each side, the neighbour's child and the corner of it that lie at the middle of the
    // shared edge. To the north that is the SE corner of child 3, the neighbour's SW child.
    static constexpr int kNeighbourChild[4] = {3, 0, 0, 2};
    static constexpr int kNeighbourSlot[4] = {VZ_QT_SE, VZ_QT_SW, VZ_QT_NE, VZ_QT_NE};
    static constexpr int kStart[4] = {VZ_QT_NW, VZ_QT_NE, VZ_QT_SE, VZ_QT_SW};
    const VZ_QTVertex* apxRim[9];
    int n = 0;
    for (int iSide = 0; iSide < 4; ++iSide) {
        apxRim[n++] = m_pxTerrain->m_apxVertices[kStart[iSide]];
        const VZ_RenderQTNode* pxNeighbour = m_apxNeighbours[iSide];
        // The edge midpoint joins the rim only where the neighbour across it is split. Without it,
        // this node's straight edge would leave a crack against the two shorter edges on the other
        // side.
        if (pxNeighbour && pxNeighbour->m_iLevel == m_iLevel && pxNeighbour->HasChildren())
            apxRim[n++] =
                pxNeighbour->m_apxChildren[kNeighbourChild[iSide]]->m_pxTerrain->m_apxVertices[kNeighbourSlot[iSide]];
    }
    // The first corner is repeated to close the fan. Four corners, up to four midpoints and this
    // one fill the nine slots, giving 4 to 8 triangles, or 12 to 24 vertices.
    apxRim[n++] = m_pxTerrain->m_apxVertices[VZ_QT_NW];
    // The course box must have width and depth above 0, since both are divisors.
    const float fInvWidth = 1.0f / (xCourse.m_vMax.x - xCourse.m_vMin.x);
    const float fInvDepth = 1.0f / (xCourse.m_vMax.z - xCourse.m_vMin.z);
    // Texture coordinates span the course box, u from west to east and v from north to south. In a
    // box from -100 to 100, a point at x = 50, z = 50 gets u = 0.75 and v = 0.25.
    auto Vertex = [&](const VZ_QTVertex* pxVertex) {
        const VZ_Vector3& p = pxVertex->m_vPosition;
        const VZ_Vector3& q = pxVertex->m_vNormal;
        return VZ_TriMeshVertex{p.x,
                                p.y,
                                p.z,
                                q.x,
                                q.y,
                                q.z,
                                (p.x - xCourse.m_vMin.x) * fInvWidth,
                                1.0f - (p.z - xCourse.m_vMin.z) * fInvDepth};
    };
    const VZ_TriMeshVertex xCentre = Vertex(m_pxTerrain->m_apxVertices[VZ_QT_CENTRE]);
    int iOut = 0;
    VZ_TriMeshVertex xPrevious = Vertex(apxRim[0]);
    for (int k = 1; k < n; ++k) {
        const VZ_TriMeshVertex xNext = Vertex(apxRim[k]);
        axOut[iOut++] = xCentre;
        axOut[iOut++] = xPrevious;
        axOut[iOut++] = xNext;
        xPrevious = xNext;
    }
    return iOut;
}

void VZ_RenderQTNode::WriteRing(int iRing, bool bInside, const VZ_RenderQTRings& xRings, const VZ_AABB& xCourse,
                                VZ_TerrainVertexSink& xSink)
{
    if (!IsVisible()) return;
    // A draped node is handed over whole, before the frustum and ring tests and without visiting
    // its children.
    if (m_pxTerrain->m_wFlags & VZ_QTN_DRAPED_BATCH) {
        xSink.AppendDraped(m_pxTerrain);
        return;
    }
    if (xRings.pxFrustum) {
        const VZ_QTNode& xTerrain = *m_pxTerrain;
        VZ_Vector3 vCentre = xTerrain.Corner(VZ_QT_CENTRE);
        vCentre.y = (static_cast<float>(xTerrain.m_sMinHeight) + static_cast<float>(xTerrain.m_sMaxHeight)) * 0.5f;
        const VZ_Vector3& vNE = xTerrain.Corner(VZ_QT_NE);
        // The sphere reaches the top corner of the node's box. Half-widths 3 and 4 with heights 0
        // to 24 give a centre at 12 and a radius of 13, so the node is skipped when its centre
        // lies more than 13 behind one plane.
        const float fRadius =
            VZ_Vector3(vNE.x - vCentre.x, static_cast<float>(xTerrain.m_sMaxHeight) - vCentre.y, vNE.z - vCentre.z)
                .Length();
        for (int i = 0; i < 6; ++i) {
            if (xRings.pxFrustum[i].Value(vCentre) < -fRadius) return;
        }
    }
    // Once a node lies wholly within the ring, bInside spares its subtree the box tests; the
    // frustum test above still runs for each node.
    if (!bInside) {
        // The ring after the last level has no outer box and takes whatever the finer rings leave.
        const bool bWorldRing = iRing >= xRings.iLevelCount;
        if (!bWorldRing && OutsideXZ(*this, xRings.pxAreaBoxes[iRing])) return;
        // Ground strictly inside the next finer ring's safe box is left to that ring. A leaf
        // crossing the border is written whole, so neighbouring rings may overlap there.
        if (iRing > 0 && StrictlyInsideXZ(*this, xRings.pxSafeBoxes[iRing - 1])) return;
        const bool bOutsideFiner = iRing == 0 || OutsideXZ(*this, xRings.pxSafeBoxes[iRing - 1]);
        bInside = (bWorldRing || InsideXZ(*this, xRings.pxAreaBoxes[iRing], 0.0f)) && bOutsideFiner;
    }
    if (HasChildren()) {
        for (VZ_RenderQTNode* pxChild : m_apxChildren) pxChild->WriteRing(iRing, bInside, xRings, xCourse, xSink);
        return;
    }
    VZ_TriMeshVertex axFan[24];
    // Arguments are evaluated before the call, so the fan is filled by the time Append runs. The
    // same holds in WriteAll.
    xSink.Append(axFan, BuildFan(xCourse, axFan));
}

void VZ_RenderQTNode::WriteAll(const VZ_AABB& xCourse, VZ_TerrainVertexSink& xSink)
{
    // Unlike WriteRing, this makes no frustum, ring or draped test; the visible flag alone
    // decides.
    if (!IsVisible()) return;
    if (HasChildren()) {
        for (VZ_RenderQTNode* pxChild : m_apxChildren) pxChild->WriteAll(xCourse, xSink);
        return;
    }
    VZ_TriMeshVertex axFan[24];
    xSink.Append(axFan, BuildFan(xCourse, axFan));
}

VZ_RenderQTNode* VZ_RenderQTNode::FindLeaf(float x, float z)
{
    VZ_RenderQTNode* pxNode = this;
    // Gives null for a point outside the tree. On a shared edge the leaf to the west or south is
    // chosen, as in ChildQuadrant.
    while (pxNode->Contains(x, z)) {
        if (!pxNode->HasChildren()) return pxNode;
        pxNode = pxNode->m_apxChildren[pxNode->ChildQuadrant(x, z)];
    }
    return nullptr;
}

bool VZ_RenderQTNode::Pick(const VZ_Vector3& vOrigin, const VZ_Vector3& vDirection, float fStartX, float fStartZ,
                           float fEndX, float fEndZ, VZ_Vector3& vHit)
{
    float dx = fEndX - fStartX, dz = fEndZ - fStartZ;
    const float fLength = std::sqrt(dx * dx + dz * dz);
    // With start and end at one place the direction stays 0, and only the leaf under the start is
    // tested.
    if (fLength > 0.0f) {
        dx /= fLength;
        dz /= fLength;
    }
    float x = fStartX, z = fStartZ, fTravelled = 0.0f;
    while (VZ_RenderQTNode* pxLeaf = FindLeaf(x, z)) {
        const VZ_QTNode& t = *pxLeaf->m_pxTerrain;
        const VZ_Vector3& c = t.Corner(VZ_QT_CENTRE);
        // The leaf's surface is taken as four triangles from its edges to its centre, without the
        // edge midpoints that BuildFan may add.
        const int aiPairs[4][2] = {
            {VZ_QT_NW, VZ_QT_NE}, {VZ_QT_NE, VZ_QT_SE}, {VZ_QT_SE, VZ_QT_SW}, {VZ_QT_SW, VZ_QT_NW}};
        for (const auto& aiPair : aiPairs) {
            float fT = 0.0f;
            // Hits behind the origin are refused. The walk goes from start to end, so the first
            // leaf with a hit decides; vHit is not written on a miss.
            if (IntersectRayTriangle(vOrigin, vDirection, t.Corner(aiPair[0]), t.Corner(aiPair[1]), c, fT) &&
                fT >= 0.0f) {
                vHit = vOrigin + vDirection * fT;
                return true;
            }
        }
        if (fLength == 0.0f) return false;
        // Leave the leaf's square along the 2D direction.
        const VZ_Vector3& vSW = t.Corner(VZ_QT_SW);
        const VZ_Vector3& vNE = t.Corner(VZ_QT_NE);
        // Distance to the nearer edge ahead. From (2, 4) in a leaf spanning 0 to 8, direction
        // (0.6, 0.8) needs 10 to reach the east edge and 5 to reach the north one, so it leaves at
        // 5.
        float fExit = 1e30f;
        if (dx > 0.0f) fExit = std::fmin(fExit, (vNE.x - x) / dx);
        else if (dx < 0.0f) fExit = std::fmin(fExit, (vSW.x - x) / dx);
        if (dz > 0.0f) fExit = std::fmin(fExit, (vNE.z - z) / dz);
        else if (dz < 0.0f) fExit = std::fmin(fExit, (vSW.z - z) / dz);
        // The small extra step carries the point over the edge. Exactly on it, FindLeaf could
        // return the same leaf again and the walk would stop advancing.
        fExit += 0.001f;
        fTravelled += fExit;
        if (fTravelled > fLength + 0.001f) return false;
        x += dx * fExit;
        z += dz * fExit;
    }
    return false;
}

int VZ_RenderQTNode::CountVisibleLeaves() const
{
    // A hidden node hides its whole subtree, whatever flags its children still have.
    if (!IsVisible()) return 0;
    if (!HasChildren()) return 1;
    int n = 0;
    for (const VZ_RenderQTNode* pxChild : m_apxChildren) n += pxChild->CountVisibleLeaves();
    return n;
}

VZ_RenderQTNode* VZ_RenderQTBankManager::Allocate()
{
    for (Bank& xBank : m_xBanks) {
        if (xBank.iUsed < kBankSize) {
            // Slots are reused after Reset, so links from an earlier tree must be wiped before the
            // node is handed out.
            VZ_RenderQTNode* pxNode = &xBank.xNodes[xBank.iUsed++];
            *pxNode = VZ_RenderQTNode();
            pxNode->m_iFlags = VZ_RenderQTNode::FLAG_VISIBLE;
            return pxNode;
        }
    }
    // Nodes handed out stay where they are: a bank's array never moves once made.
    m_xBanks.insert(m_xBanks.begin(), Bank());
    m_xBanks.front().xNodes.resize(kBankSize);
    // Slot 0 is handed out right away. The new bank stands first, so the search above finds its
    // free slots at once.
    m_xBanks.front().iUsed = 1;
    VZ_RenderQTNode* pxNode = &m_xBanks.front().xNodes[0];
    pxNode->m_iFlags = VZ_RenderQTNode::FLAG_VISIBLE;
    return pxNode;
}

void VZ_RenderQTBankManager::Reset()
{
    // Keeps the memory and only makes the slots available again. Pointers handed out earlier will
    // be overwritten by later allocations, so no old tree may be walked after this.
    for (Bank& xBank : m_xBanks) xBank.iUsed = 0;
}

VZ_RenderQTBankManager& RenderQTBanks()
{
    static VZ_RenderQTBankManager s_xBanks;
    return s_xBanks;
}
}  // namespace VZR
