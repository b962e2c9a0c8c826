// What VZ_QTNode::GetHeightAlong keeps between the queries of one path (a rolling ball, a line
// of samples): the leaf of the last query, its square as the root's descent assigns points, and
// the triangle of its fan the last point fell in with everything of its plane that does not
// depend on the point (edges, determinant, the ray's origin and the products of heights). A
// query that stays in the triangle costs the square test, the triangle choice and the rest of
// the plane, computed as VZ_QTNode::LeafHeight does, operation for operation, so the bits are
// the same.
//
// Owner: the caller, one per path. Valid until the tree is next split, merged or freed or its
// heights change (a rolling ball's ground stays still); the caller then calls Reset. Units:
// metres. Main thread only.
#pragma once

namespace VZR {
class VZ_QTNode;

struct VZ_QTHeightPath {
    const VZ_QTNode* pxLeaf = nullptr;  // null: the next query starts from the root
    float fWest = 0.0f, fEast = 0.0f, fSouth = 0.0f, fNorth = 0.0f;
    // What x and z must exceed to lie in the square: the low edge, or the float below it when
    // that edge is the root's (the root's descent keeps its own low edges). The empty square
    // of a new path holds nothing.
    float fAboveX = 0.0f, fAboveZ = 0.0f;
    bool bFlat = false;  // the triangle is degenerate seen from above
    int iTriangle = -1;  // fan triangle 0..7 of the last query, -1 none yet
    float fCentreX = 0.0f, fCentreZ = 0.0f;
    float fE1X = 0.0f, fE1Z = 0.0f, fE2X = 0.0f, fE2Z = 0.0f;  // rim points less the centre
    float fDeterminant = 0.0f;
    // What the triangle's heights decide, as the plane computation makes it: the edges' y,
    // the ray's origin above the highest corner (or that corner, flat) and the two products of
    // the cross product that involve only heights.
    float fE1Y = 0.0f, fE2Y = 0.0f, fTop = 0.0f, fOriginY = 0.0f;
    float fFromYE1Z = 0.0f, fFromYE1X = 0.0f;

    void Reset() { *this = VZ_QTHeightPath(); }

    // True when the root's descent sends (x, z) to the leaf: above the low edges (on them only
    // at the root's own), up to and including the high edges. False for NaN and a new path.
    bool Holds(float x, float z) const { return (x > fAboveX) & (x <= fEast) & (z > fAboveZ) & (z <= fNorth); }

    // True when (x, z) lies within the given number of the leaf's widths of its square.
    bool Near(float x, float z, float fWidths) const
    {
        const float fMargin = (fEast - fWest) * fWidths;
        return x >= fWest - fMargin && x <= fEast + fMargin && z >= fSouth - fMargin && z <= fNorth + fMargin;
    }

    // The triangle of a leaf's fan holding the point (dx, dz) from the centre, 0 to 7: the
    // quarter by the signs (dx <= 0 west, dz >= 0 north), then the diagonal.
    static int Triangle(float dx, float dz)
    {
        if (dx <= 0.0f) {
            if (dz >= 0.0f) return -dx < dz ? 0 : 1;
            return -dx < -dz ? 2 : 3;
        }
        if (dz >= 0.0f) return dz > dx ? 4 : 5;
        return -dz > dx ? 6 : 7;
    }

    // The kept triangle's plane under (x, z): a downward ray from above the highest corner, or
    // that corner for a flat triangle.
    float Height(float x, float z) const
    {
        if (bFlat) return fTop;
        const float fFromX = x - fCentreX;
        const float fFromZ = z - fCentreZ;
        const float fQX = fFromYE1Z - fFromZ * fE1Y;
        const float fQY = fFromZ * fE1X - fFromX * fE1Z;
        const float fQZ = fFromX * fE1Y - fFromYE1X;
        const float t = (fE2X * fQX + fE2Y * fQY + fE2Z * fQZ) / fDeterminant;
        return fOriginY - t;
    }
};
}  // namespace VZR
