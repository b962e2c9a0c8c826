// Ear clipping and fan triangulation of outline polygons, and the cutting of area pieces by
// terrain triangles.
#include <algorithm>
#include <vector>

#include "features/VZ_OutlinePolygon.h"

namespace VZR {
namespace {
// Index-linked working ring with each vertex's ear status. A vertex is a candidate when its
// triangle has winding 1 (first pass) or 0 (second pass) and holds no other vertex. The status
// depends only on the vertex's triangle and the other vertices, so after a cut only the two
// neighbours, and the vertices whose triangle held the cut one, are tested again: the ears and
// their order are those of testing every vertex afresh.
class OutlineEarClipper {
public:
    explicit OutlineEarClipper(const std::vector<VZ_OutlineVertex>& xVertices) : m_xVertices(xVertices)
    {
        const size_t n = xVertices.size();
        m_xPrev.resize(n);
        m_xNext.resize(n);
        m_xWinding.resize(n);
        m_xFree.resize(n);
        m_xAlive.assign(n, true);
        for (size_t i = 0; i < n; ++i) {
            m_xPrev[i] = (i + n - 1) % n;
            m_xNext[i] = (i + 1) % n;
        }
        m_uAlive = n;
        for (size_t i = 0; i < n; ++i) Retest(i);
    }

    void Run(VZ_OutlineTriangleSet& xSet)
    {
        while (m_uAlive > 3) {
            size_t v = 0;
            if (!Find(1, v) && !Find(0, v)) return;  // no ear: the rest stays untriangulated
            xSet.AddTriangle(Position(m_xPrev[v]), m_xVertices[v], Position(m_xNext[v]));
            Cut(v);
        }
        size_t a = m_uHead, b = m_xNext[a], c = m_xNext[b];
        xSet.AddTriangle(m_xVertices[a], m_xVertices[b], m_xVertices[c]);
    }

    // The vertices left, in their order.
    std::vector<VZ_OutlineVertex> Remaining() const
    {
        std::vector<VZ_OutlineVertex> xLeft;
        for (size_t i = 0; i < m_xVertices.size(); ++i)
            if (m_xAlive[i]) xLeft.push_back(m_xVertices[i]);
        return xLeft;
    }

private:
    const VZ_OutlineVertex& Position(size_t i) const { return m_xVertices[i]; }
    const VZ_Vector3& P(size_t i) const { return m_xVertices[i].position; }

    // First pass: winding 1 only; second pass: winding 1 or 0.
    bool Find(INT iPass, size_t& v) const
    {
        size_t i = m_uHead;
        for (size_t k = 0; k < m_uAlive; ++k, i = m_xNext[i]) {
            if (m_xFree[i] && (m_xWinding[i] == 1 || (iPass == 0 && m_xWinding[i] == 0))) {
                v = i;
                return true;
            }
        }
        return false;
    }

    bool HoldsPoint(size_t u, size_t v, size_t w, const VZ_Vector3& x) const
    {
        return TriangleWindingXZ(P(v), P(u), x) != 1 && TriangleWindingXZ(P(u), P(w), x) != 1 &&
               TriangleWindingXZ(P(w), P(v), x) != 1;
    }

    void Retest(size_t v)
    {
        const size_t u = m_xPrev[v], w = m_xNext[v];
        m_xWinding[v] = TriangleWindingXZ(P(u), P(v), P(w));
        m_xFree[v] = false;
        if (m_xWinding[v] == 2) return;
        // Only a triangle of winding 1 holds nothing outside its box.
        const bool bBox = m_xWinding[v] == 1;
        const float fMinX = std::min({P(u).x, P(v).x, P(w).x}), fMaxX = std::max({P(u).x, P(v).x, P(w).x});
        const float fMinZ = std::min({P(u).z, P(v).z, P(w).z}), fMaxZ = std::max({P(u).z, P(v).z, P(w).z});
        size_t m = w;
        for (size_t k = 0; k + 3 < m_uAlive; ++k) {
            m = m_xNext[m];
            const VZ_Vector3& x = P(m);
            if (bBox && (x.x < fMinX || x.x > fMaxX || x.z < fMinZ || x.z > fMaxZ)) continue;
            if (HoldsPoint(u, v, w, x)) return;
        }
        m_xFree[v] = true;
    }

    void Cut(size_t v)
    {
        const size_t u = m_xPrev[v], w = m_xNext[v];
        m_xNext[u] = w;
        m_xPrev[w] = u;
        m_xAlive[v] = false;
        if (v == m_uHead) m_uHead = w;
        --m_uAlive;
        Retest(u);
        Retest(w);
        size_t m = m_xNext[w];
        for (size_t k = 0; k + 2 < m_uAlive; ++k, m = m_xNext[m])
            if (!m_xFree[m] && m_xWinding[m] != 2 && HoldsPoint(m_xPrev[m], m, m_xNext[m], P(v))) Retest(m);
    }

    const std::vector<VZ_OutlineVertex>& m_xVertices;
    std::vector<size_t> m_xPrev, m_xNext;
    std::vector<INT> m_xWinding;
    std::vector<bool> m_xFree, m_xAlive;
    size_t m_uHead = 0;
    size_t m_uAlive = 0;
};

// Splits the rest by the line of the edge a -> b: the outer (left) part goes to the front of
// the work list, the inner part becomes the new rest.
std::unique_ptr<VZ_OutlinePolygon> SplitByEdge(std::unique_ptr<VZ_OutlinePolygon> pRest, const VZ_Vector3& a,
                                               const VZ_Vector3& b, VZ_OutlinePolygonList& xWork)
{
    auto pOuter = std::make_unique<VZ_OutlinePolygon>();
    pRest->ClipByPlane(a, VZ_Vector3(b.z - a.z, 0.0f, -(b.x - a.x)), *pOuter);
    if (pOuter->GetVertexCount() >= 3) {
        pOuter->RemoveDuplicates();
        if (pOuter->GetVertexCount() >= 3) xWork.push_front(std::move(pOuter));
    }
    auto pInner = std::make_unique<VZ_OutlinePolygon>();
    pRest->ClipByPlane(a, VZ_Vector3(-(b.z - a.z), 0.0f, b.x - a.x), *pInner);
    pInner->RemoveDuplicates();
    return pInner;
}

// Cuts one triangle out of the work list's polygons. Parts split off are put at the front,
// before the walk's position, so this triangle does not visit them again.
void CutTriangle(VZ_OutlinePolygonList& xWork, const VZ_OutlineTriangle& T, VZ_OutlineTriangleSet* pSet, bool bTakeUV)
{
    const VZ_OutlineVertex* K = T.vertices;
    for (auto it = xWork.begin(); it != xWork.end();) {
        VZ_OutlinePolygon Q;
        (*it)->ClipByTriangle(K[0], K[1], K[2], Q);
        Q.RemoveDuplicates();
        if (Q.GetVertexCount() < 3) {
            ++it;
            continue;
        }
        if (bTakeUV) Q.SetUVFromTriangle(K[0], K[1], K[2]);
        if (pSet) Q.TriangulateFan(*pSet);
        std::unique_ptr<VZ_OutlinePolygon> pRest = std::move(*it);
        it = xWork.erase(it);
        for (int e = 0; e < 3 && pRest->GetVertexCount() > 2; ++e) {
            const VZ_Vector3& a = K[e].position;
            const VZ_Vector3& b = K[(e + 1) % 3].position;
            if (pRest->TouchesSegment(a, b)) pRest = SplitByEdge(std::move(pRest), a, b, xWork);
        }
    }
}
}  // namespace

void VZ_OutlinePolygon::Triangulate(VZ_OutlineTriangleSet& xSet)
{
    if (m_xVertices.size() < 3) return;
    OutlineEarClipper xClipper(m_xVertices);
    xClipper.Run(xSet);
    m_xVertices = xClipper.Remaining();
}

void VZ_OutlinePolygon::TriangulateFan(VZ_OutlineTriangleSet& xSet) const
{
    for (size_t i = 1; i + 1 < m_xVertices.size(); ++i)
        xSet.AddTriangle(m_xVertices[0], m_xVertices[i], m_xVertices[i + 1]);
}

void ClipOutlinePolygons(VZ_OutlinePolygonList& xPieces, const std::vector<VZ_OutlineTriangle>& xTriangles,
                         VZ_OutlineTriangleSet* pSet, bool bTakeUV)
{
    VZ_OutlinePolygonList xDone;
    while (!xPieces.empty()) {
        VZ_OutlinePolygonList xWork;
        xWork.splice(xWork.begin(), xPieces, xPieces.begin());
        for (const VZ_OutlineTriangle& T : xTriangles) CutTriangle(xWork, T, pSet, bTakeUV);
        xDone.splice(xDone.begin(), xWork);
    }
    xPieces.swap(xDone);
}
}  // namespace VZR
