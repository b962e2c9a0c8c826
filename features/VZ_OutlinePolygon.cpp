// Building, measuring and clipping outline polygons.
#include "features/VZ_OutlinePolygon.h"

#include <algorithm>

#include "features/VZ_BlendLine.h"
#include "features/VZ_SimpleLine.h"

namespace VZR {
namespace {
constexpr float DUPLICATE_DISTANCE_SQUARED = 9.999999e-9f;
// Relative, not a length: it is compared with the squared sine of an angle, so directions within
// about 0.0001 rad count as parallel.
constexpr float SEGMENT_PARALLEL_EPSILON = 9.999999e-9f;

// Interpolation of a and b at t: position and normal (normalised again), and texture
// coordinates when either end has them.
VZ_OutlineVertex Interpolate(const VZ_OutlineVertex& a, const VZ_OutlineVertex& b, float t)
{
    // The flags start empty, so a new vertex does not inherit the inside bit that ClipByPlane left
    // on its ends.
    VZ_OutlineVertex x{};
    x.position = a.position + (b.position - a.position) * t;
    x.normal = a.normal + (b.normal - a.normal) * t;
    x.normal.Normalise();
    // An end without coordinates takes part with its stored u and v, which AddVertex leaves at
    // zero.
    if ((a.flags | b.flags) & OUTLINE_VERTEX_HAS_UV) {
        x.u = a.u + (b.u - a.u) * t;
        x.v = a.v + (b.v - a.v) * t;
        x.flags = OUTLINE_VERTEX_HAS_UV;
    }
    return x;
}

float OutlineClamp01(float f)
{
    return f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f);
}

// The plane of the edge a -> b whose inner side is the right-hand side seen from above.
VZ_OutlineClipPlane EdgePlane(const VZ_Vector3& a, const VZ_Vector3& b)
{
    // The zero y makes the plane vertical, so heights have no influence. For the edge (0, 0) ->
    // (0, 1) in (x, z) the normal is (-1, 0, 0), and points with x > 0 are inside. The normal is
    // not of unit length; the clipping needs only its sign and a ratio.
    return {a, VZ_Vector3(-(b.z - a.z), 0.0f, b.x - a.x)};
}
}  // namespace

void VZ_OutlinePolygon::AddVertex(const VZ_Vector3& vPosition)
{
    VZ_OutlineVertex xVertex{};
    xVertex.position = vPosition;
    m_xVertices.push_back(xVertex);
}

void VZ_OutlinePolygon::AddFromIntegers(const VZ_SimpleLine& xRing)
{
    const VZ_SimpleLineNode* n = xRing.GetHead();
    // The node count ends the walk, not a null pointer, and with an empty ring the head is never
    // read.
    for (UINT i = 0; i < xRing.GetCount(); ++i, n = n->next)
        AddVertex(VZ_Vector3(RingToMetres(n->x), 0.0f, RingToMetres(n->z)));
}

void VZ_OutlinePolygon::CopyFrom(const VZ_OutlinePolygon& xOther)
{
    m_xVertices = xOther.m_xVertices;
    m_pxOwnerLine = xOther.m_pxOwnerLine;
    m_uMarking = xOther.m_uMarking;
}

void VZ_OutlinePolygon::Reverse()
{
    // Swaps windings 1 and 2, which turns a ring of winding 2 into one that clipping and
    // Triangulate accept.
    std::reverse(m_xVertices.begin(), m_xVertices.end());
}

namespace {
// Shoelace sum whose sign gives the direction of the ring. The unit square (0,0), (0,1), (1,1),
// (1,0) sums to 0 + 0 - 1 - 1 = -2, so winding 1 and area 1. Adding n before subtracting 1 keeps
// the unsigned index from wrapping at i = 0; an empty ring skips the loop and gives 0.
float TwiceSignedArea(const std::vector<VZ_OutlineVertex>& xVertices)
{
    const size_t n = xVertices.size();
    float fSum = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        const VZ_Vector3& vPrev = xVertices[(i + n - 1) % n].position;
        const VZ_Vector3& vNext = xVertices[(i + 1) % n].position;
        fSum += xVertices[i].position.x * (vNext.z - vPrev.z);
    }
    return fSum;
}
}  // namespace

float VZ_OutlinePolygon::GetArea() const
{
    const float fArea = TwiceSignedArea(m_xVertices) * 0.5f;
    return fArea < 0.0f ? -fArea : fArea;
}

INT VZ_OutlinePolygon::GetWinding() const
{
    if (m_xVertices.size() < 3) return 0;
    const float fSum = TwiceSignedArea(m_xVertices);
    // The limit applies to twice the area, so slivers below 0.00005 square metres have no winding.
    if ((fSum < 0.0f ? -fSum : fSum) < 0.0001f) return 0;
    return fSum < 0.0f ? 1 : 2;
}

bool VZ_OutlinePolygon::ContainsPoint(const VZ_Vector3& P) const
{
    bool bInside = false;
    const size_t n = m_xVertices.size();
    for (size_t i = 0; i < n; ++i) {
        const VZ_Vector3& A = m_xVertices[(i + n - 1) % n].position;
        const VZ_Vector3& B = m_xVertices[i].position;
        // Both branches ask whether the edge lies to the right of P at the height P.z, multiplied
        // out by A.z - B.z to avoid a division. That factor is negative in the second branch, so
        // its comparison is turned round. An edge with equal z at both ends satisfies neither
        // branch.
        if (A.z > P.z) {
            if (P.z >= B.z && (A.z - B.z) * (P.x - B.x) < (P.z - B.z) * (A.x - B.x)) bInside = !bInside;
        } else if (P.z < B.z && (A.z - B.z) * (P.x - B.x) > (P.z - B.z) * (A.x - B.x)) {
            bInside = !bInside;
        }
    }
    return bInside;
}

bool VZ_OutlinePolygon::TouchesSegment(const VZ_Vector3& a, const VZ_Vector3& b) const
{
    // Needed for a segment that lies wholly inside and so crosses no edge.
    if (ContainsPoint(a) || ContainsPoint(b)) return true;
    const size_t n = m_xVertices.size();
    for (size_t i = 0; i < n; ++i)
        if (SegmentsIntersectXZ(a, b, m_xVertices[(i + n - 1) % n].position, m_xVertices[i].position)) return true;
    return false;
}

void VZ_OutlinePolygon::RemoveDuplicates()
{
    size_t i = 0;
    while (i < m_xVertices.size() && m_xVertices.size() >= 2) {
        const size_t s = (i + 1) % m_xVertices.size();
        const float dx = m_xVertices[s].position.x - m_xVertices[i].position.x;
        const float dz = m_xVertices[s].position.z - m_xVertices[i].position.z;
        // After an erase i stays where it is, because the next successor may be a repeat as well.
        // When i is the last vertex, s wraps to 0 and the first vertex goes instead. Three equal
        // points shrink to one, where the loop stops.
        if (dx * dx + dz * dz < DUPLICATE_DISTANCE_SQUARED) {
            m_xVertices.erase(m_xVertices.begin() + static_cast<std::ptrdiff_t>(s));
            if (s < i) --i;  // the first vertex went: the current one moved down
            continue;
        }
        ++i;
    }
}

void VZ_OutlinePolygon::ClipByPlane(const VZ_Vector3& p, const VZ_Vector3& n, VZ_OutlinePolygon& xOut)
{
    // The sides are settled for all vertices before any edge is cut, so the two edges that share a
    // vertex agree about it. The output must be another polygon: appending to this one would
    // invalidate A and B below.
    for (VZ_OutlineVertex& xVertex : m_xVertices) {
        const bool bInside = DotVector3(n, xVertex.position - p) <= 0.0f;
        xVertex.flags = bInside ? (xVertex.flags | OUTLINE_VERTEX_INSIDE) : (xVertex.flags & ~OUTLINE_VERTEX_INSIDE);
    }
    const size_t uCount = m_xVertices.size();
    for (size_t i = 0; i < uCount; ++i) {
        const VZ_OutlineVertex& A = m_xVertices[i];
        const VZ_OutlineVertex& B = m_xVertices[(i + 1) % uCount];
        const bool bA = (A.flags & OUTLINE_VERTEX_INSIDE) != 0, bB = (B.flags & OUTLINE_VERTEX_INSIDE) != 0;
        // Only the start of an edge is copied; its end follows as the start of the next edge, so
        // no kept vertex appears twice.
        if (bA) xOut.m_xVertices.push_back(A);
        if (bA == bB) continue;
        // The crossing lies at t = n . (p - A) / n . (B - A). For the edge (0, 1) -> (1, 1) and
        // the plane x = 0.5 this is 0.5 / 1.
        const float fDenominator = DotVector3(n, B.position - A.position);
        // Rounding can make the ends' sides disagree with a zero step; the inner end then serves.
        if (fDenominator == 0.0f) xOut.m_xVertices.push_back(B);
        else
            xOut.m_xVertices.push_back(Interpolate(A, B, OutlineClamp01(DotVector3(n, p - A.position) / fDenominator)));
    }
}

void VZ_OutlinePolygon::ClipByPlanes(const std::vector<VZ_OutlineClipPlane>& xPlanes, VZ_OutlinePolygon& xOut)
{
    if (xPlanes.empty()) {
        xOut.m_xVertices.insert(xOut.m_xVertices.end(), m_xVertices.begin(), m_xVertices.end());
        return;
    }
    // The two scratch polygons take turns, so that a plane never reads the list it writes. The
    // last plane writes straight into the output.
    VZ_OutlinePolygon axScratch[2];
    VZ_OutlinePolygon* pSource = this;
    for (size_t i = 0; i < xPlanes.size(); ++i) {
        const bool bLast = i + 1 == xPlanes.size();
        VZ_OutlinePolygon& xTarget = bLast ? xOut : axScratch[i % 2];
        // The output may already hold vertices from earlier calls, so an empty result shows only
        // as a size that did not grow.
        const size_t uBefore = bLast ? xOut.m_xVertices.size() : 0;
        if (!bLast) xTarget.m_xVertices.clear();
        pSource->ClipByPlane(xPlanes[i].point, xPlanes[i].normal, xTarget);
        if (xTarget.m_xVertices.size() == uBefore) return;
        pSource = &xTarget;
    }
}

void VZ_OutlinePolygon::ClipByTriangle(const VZ_OutlineVertex& k0, const VZ_OutlineVertex& k1,
                                       const VZ_OutlineVertex& k2, VZ_OutlinePolygon& xOut)
{
    // A list of its own per call, so that clipping is re-entrant.
    const std::vector<VZ_OutlineClipPlane> xPlanes{
        EdgePlane(k0.position, k1.position), EdgePlane(k1.position, k2.position), EdgePlane(k2.position, k0.position)};
    ClipByPlanes(xPlanes, xOut);
}

void VZ_OutlinePolygon::ClipAgainst(const VZ_OutlinePolygon& xConvex, VZ_OutlinePolygon& xOut)
{
    // Without vertices the convex polygon gives no planes, and ClipByPlanes then passes the whole
    // ring through.
    std::vector<VZ_OutlineClipPlane> xPlanes;
    const size_t n = xConvex.m_xVertices.size();
    for (size_t i = 0; i < n; ++i)
        xPlanes.push_back(EdgePlane(xConvex.m_xVertices[i].position, xConvex.m_xVertices[(i + 1) % n].position));
    ClipByPlanes(xPlanes, xOut);
}

void VZ_OutlinePolygon::SetUVFromTriangle(const VZ_OutlineVertex& A, const VZ_OutlineVertex& B,
                                          const VZ_OutlineVertex& C)
{
    // Solves d = m * e2 + t * e1 by least squares, so m weighs C and t weighs B. With A (0, 0), B
    // (1, 0) and C (0, 1) the point (2, 2) gives m = t = 2; both clamp to 1, t then drops to 0,
    // and the point takes the coordinates of C.
    const VZ_Vector3 e1 = B.position - A.position, e2 = C.position - A.position;
    const float g = DotVector3(e1, e1), c = DotVector3(e2, e2), h = DotVector3(e1, e2);
    // A degenerate triangle gives every vertex the coordinates of A instead of NaN.
    const float fDeterminant = c * g - h * h;
    const float k = fDeterminant != 0.0f ? 1.0f / fDeterminant : 0.0f;
    for (VZ_OutlineVertex& P : m_xVertices) {
        const VZ_Vector3 d = P.position - A.position;
        const float f = DotVector3(e2, d), a = DotVector3(e1, d);
        float m = OutlineClamp01((f * g - h * a) * k);
        float t = OutlineClamp01((c * a - h * f) * k);
        if (m + t > 1.0f) t = 1.0f - m;
        P.u = A.u + m * (C.u - A.u) + t * (B.u - A.u);
        P.v = A.v + m * (C.v - A.v) + t * (B.v - A.v);
        P.flags |= OUTLINE_VERTEX_HAS_UV;
    }
}

INT TriangleWindingXZ(const VZ_Vector3& a, const VZ_Vector3& b, const VZ_Vector3& c)
{
    // Unlike GetWinding this has no tolerance: only an exact zero counts as collinear.
    const float w = (b.x - a.x) * (c.z - a.z) - (b.z - a.z) * (c.x - a.x);
    return w > 0.0f ? 2 : (w < 0.0f ? 1 : 0);
}

bool SegmentsIntersectXZ(const VZ_Vector3& p0, const VZ_Vector3& p1, const VZ_Vector3& q0, const VZ_Vector3& q1)
{
    const float dPx = p1.x - p0.x, dPz = p1.z - p0.z;
    const float dQx = q1.x - q0.x, dQz = q1.z - q0.z;
    const float wx = q0.x - p0.x, wz = q0.z - p0.z;
    // The cross product of the two directions, zero when they are parallel. Below, s is the
    // position along P and u the position along Q, as fractions of their lengths.
    const float h = dPx * dQz - dPz * dQx;
    const float l = dPz * wx - dPx * wz;
    const float fLengthP = dPx * dPx + dPz * dPz;
    const float fLengthQ = dQx * dQx + dQz * dQz;
    // The strict comparison also guarantees that h is not zero before the divisions, even for
    // segments of zero length.
    if (fLengthQ * fLengthP * SEGMENT_PARALLEL_EPSILON < h * h) {
        const float s = (dQz * wx - dQx * wz) / h;
        const float u = l / h;
        return s >= -0.01f && s <= 1.01f && u >= -0.01f && u <= 1.01f;
    }
    // A zero-length P has no direction to project on.
    if (fLengthP == 0.0f || l * l > SEGMENT_PARALLEL_EPSILON * fLengthP * (wx * wx + wz * wz)) return false;
    // The ends of Q as fractions along P. The strict comparisons below mean that collinear
    // segments sharing just an end point do not meet.
    const float m0 = (dPx * wx + dPz * wz) / fLengthP;
    const float m1 = m0 + (dPx * dQx + dPz * dQz) / fLengthP;
    return std::min(m0, m1) < 1.0f && std::max(m0, m1) > 0.0f;
}

void FreeOutlinePolygonLists(VZ_OutlinePolygonList& xList)
{
    xList.clear();
}

void VZ_OutlinePolygon::SetBlendUV(const VZ_AABB& xBox, VZ_OutlineTriangleSet& xSet) const
{
    if (m_pxOwnerLine && m_pxOwnerLine->GetType() == VZ_ENTITY_TYPE_BLEND_LINE)
        static_cast<const VZ_BlendLine*>(m_pxOwnerLine)->CollectBandTriangles(xBox, xSet);
}
}  // namespace VZR
