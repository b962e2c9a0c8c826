// Ear clipping and half-plane clipping of the exact rings.
#include <algorithm>
#include <vector>

#include "features/VZ_SimpleLine.h"
#include "features/VZ_SimpleLineGeometry.h"
#include "features/VZ_TriangleList.h"

namespace VZR {
namespace {
// Working copy of a ring for ear clipping: nodes in ring order with index links and each
// node's ear status. An ear's status depends only on its triangle and on the other nodes, so
// after cutting an ear only its two neighbours, and the nodes whose triangle held the cut node,
// need a new test. This gives the same ears, in the same order, as testing every node afresh.
class EarClipper {
public:
    explicit EarClipper(VZ_SimpleLine& xRing) : m_xRing(xRing)
    {
        const UINT n = xRing.GetCount();
        m_xNodes.reserve(n);
        VZ_SimpleLineNode* p = xRing.GetHead();
        for (UINT i = 0; i < n; ++i, p = p->next) m_xNodes.push_back(p);
        m_xPrev.resize(n);
        m_xNext.resize(n);
        m_xEar.resize(n);
        for (UINT i = 0; i < n; ++i) {
            m_xPrev[i] = (i + n - 1) % n;
            m_xNext[i] = (i + 1) % n;
        }
        m_uAlive = n;
        for (UINT i = 0; i < n; ++i) m_xEar[i] = TestEar(i);
    }

    // Cuts ears until three nodes are left; false when no ear is left before that.
    bool Run(VZ_TriangleList& xList, bool bTakeFirstEar)
    {
        while (m_uAlive > 3) {
            const int iEar = ChooseEar(bTakeFirstEar);
            if (iEar < 0) return false;
            const UINT c = static_cast<UINT>(iEar);
            AddGroundTriangle(xList, *m_xNodes[m_xPrev[c]], *m_xNodes[c], *m_xNodes[m_xNext[c]]);
            Cut(c);
        }
        return true;
    }

private:
    const VZ_SimpleLineNode& Node(UINT i) const { return *m_xNodes[i]; }

    bool TestEar(UINT c) const
    {
        const UINT p = m_xPrev[c], n = m_xNext[c];
        if (TriangleWinding(Node(p), Node(c), Node(n)) != 1) return false;
        // A triangle of winding 1 holds nothing outside its box.
        const INT iMinX = std::min({Node(p).x, Node(c).x, Node(n).x}),
                  iMaxX = std::max({Node(p).x, Node(c).x, Node(n).x});
        const INT iMinZ = std::min({Node(p).z, Node(c).z, Node(n).z}),
                  iMaxZ = std::max({Node(p).z, Node(c).z, Node(n).z});
        UINT m = n;
        for (UINT k = 0; k + 3 < m_uAlive; ++k) {
            m = m_xNext[m];
            const VZ_SimpleLineNode& xM = Node(m);
            if (xM.x < iMinX || xM.x > iMaxX || xM.z < iMinZ || xM.z > iMaxZ) continue;
            if (Holds(p, c, n, m)) return false;
        }
        return true;
    }

    int ChooseEar(bool bTakeFirstEar) const
    {
        int iBest = -1;
        unsigned __int128 uBest = 0;
        UINT c = m_uHead;
        for (UINT k = 0; k < m_uAlive; ++k, c = m_xNext[c]) {
            if (!m_xEar[c]) continue;
            if (bTakeFirstEar) return static_cast<int>(c);
            const unsigned __int128 uDiagonal = RingSquaredDistanceExact(Node(m_xPrev[c]), Node(m_xNext[c]));
            if (iBest < 0 || uDiagonal < uBest) {
                iBest = static_cast<int>(c);
                uBest = uDiagonal;
            }
        }
        return iBest;
    }

    void Cut(UINT c)
    {
        const UINT p = m_xPrev[c], n = m_xNext[c];
        const VZ_RingPoint xCut = Node(c);
        m_xNext[p] = n;
        m_xPrev[n] = p;
        if (c == m_uHead) m_uHead = n;
        --m_uAlive;
        m_xRing.RemoveNode(m_xNodes[c]);
        m_xNodes[c] = nullptr;
        m_xEar[p] = TestEar(p);
        m_xEar[n] = TestEar(n);
        // Nodes that the cut node blocked may have become ears.
        UINT m = m_xNext[n];
        for (UINT k = 0; k + 2 < m_uAlive; ++k, m = m_xNext[m]) {
            if (m_xEar[m]) continue;
            const UINT mp = m_xPrev[m], mn = m_xNext[m];
            if (TriangleWinding(Node(mp), Node(m), Node(mn)) == 1 && HoldsPoint(mp, m, mn, xCut))
                m_xEar[m] = TestEar(m);
        }
    }

    // Point m lies inside or on the triangle (p, c, n) of winding 1.
    bool HoldsPoint(UINT p, UINT c, UINT n, const VZ_RingPoint& m) const
    {
        return TriangleWinding(Node(c), Node(p), m) != 1 && TriangleWinding(Node(p), Node(n), m) != 1 &&
               TriangleWinding(Node(n), Node(c), m) != 1;
    }

    bool Holds(UINT p, UINT c, UINT n, UINT m) const { return HoldsPoint(p, c, n, Node(m)); }

    VZ_SimpleLine& m_xRing;
    std::vector<VZ_SimpleLineNode*> m_xNodes;
    std::vector<UINT> m_xPrev, m_xNext;
    std::vector<bool> m_xEar;
    UINT m_uHead = 0;
    UINT m_uAlive = 0;
};
}  // namespace

void VZ_SimpleLine::Triangulate(VZ_SimpleLine& xRing, VZ_TriangleList& xList, INT iTakeFirstEar)
{
    if (xRing.GetCount() < 3) return;
    if (xRing.GetCount() > 3) {
        EarClipper xClipper(xRing);
        if (!xClipper.Run(xList, iTakeFirstEar != 0)) return;
    }
    const VZ_SimpleLineNode* h = xRing.GetHead();
    AddGroundTriangle(xList, *h, *h->next, *h->prev);
}

namespace {
// Exact crossing of the line x = c by the edge p -> q (p.x != q.x): z truncated toward zero.
INT CrossingZ(const VZ_RingPoint& p, const VZ_RingPoint& q, INT c)
{
    const __int128 n = static_cast<__int128>(static_cast<int64_t>(c) - p.x) * (static_cast<int64_t>(q.z) - p.z);
    return static_cast<INT>(p.z + n / (static_cast<int64_t>(q.x) - p.x));
}

// Clips on x; bSwap makes the same walk on z (x and z exchanged).
void ClipHalfPlane(VZ_SimpleLine& xDestination, const VZ_SimpleLine& xSource, INT c, INT iSide, bool bSwap)
{
    xDestination.Clear();
    const VZ_SimpleLineNode* p = xSource.GetHead();
    auto Swap = [bSwap](const VZ_RingPoint& a) { return bSwap ? VZ_RingPoint{a.z, a.x} : a; };
    auto Keeps = [c, iSide](const VZ_RingPoint& a) { return (static_cast<int64_t>(a.x) - c) * iSide >= 0; };
    for (UINT i = 0; i < xSource.GetCount(); ++i, p = p->next) {
        const VZ_RingPoint P = Swap(*p), Q = Swap(*p->next);
        if (Keeps(P)) xDestination.AddPoint(*p);
        if (Keeps(Q) != Keeps(P)) xDestination.AddPoint(Swap(VZ_RingPoint{c, CrossingZ(P, Q, c)}));
    }
}
}  // namespace

void VZ_SimpleLine::ClipHalfPlaneX(VZ_SimpleLine& xDestination, const VZ_SimpleLine& xSource, INT c, INT iSide)
{
    ClipHalfPlane(xDestination, xSource, c, iSide, false);
}

void VZ_SimpleLine::ClipHalfPlaneZ(VZ_SimpleLine& xDestination, const VZ_SimpleLine& xSource, INT c, INT iSide)
{
    ClipHalfPlane(xDestination, xSource, c, iSide, true);
}

void VZ_SimpleLine::ClipToBox(VZ_SimpleLine& xDestination, const VZ_SimpleLine& xBox) const
{
    if (!xBox.GetHead()) {
        xDestination.Clear();
        return;
    }
    INT iMinX = xBox.GetHead()->x, iMaxX = iMinX, iMinZ = xBox.GetHead()->z, iMaxZ = iMinZ;
    const VZ_SimpleLineNode* n = xBox.GetHead();
    for (UINT i = 0; i < xBox.GetCount(); ++i, n = n->next) {
        iMinX = std::min(iMinX, n->x);
        iMaxX = std::max(iMaxX, n->x);
        iMinZ = std::min(iMinZ, n->z);
        iMaxZ = std::max(iMaxZ, n->z);
    }
    VZ_SimpleLine xTemporary;
    ClipHalfPlaneZ(xTemporary, *this, iMaxZ, -1);
    ClipHalfPlaneX(xDestination, xTemporary, iMaxX, -1);
    ClipHalfPlaneZ(xTemporary, xDestination, iMinZ, +1);
    ClipHalfPlaneX(xDestination, xTemporary, iMinX, +1);
}
}  // namespace VZR
