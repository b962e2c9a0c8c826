// What VZ_QTNode::GetHeightAlong keeps between the queries of one path (a rolling ball, a line
// of samples): the leaf of the last query, its square as the root's descent assigns points, and
// the triangle of its fan the last point fell in. Of that triangle it keeps what x and z alone
// decide (edges across the ground, the plane's determinant) and points at the three heights,
// which are read live, so height edits need nothing. A query that stays in the triangle costs
// the square test, the triangle choice and the plane, computed as VZ_QTNode::LeafHeight does,
// operation for operation, so the bits are the same.
//
// Owner: the caller, one per path. Valid until the tree is next split, merged or freed; the
// caller then calls Reset. Units: metres. Main thread only.
#pragma once

namespace VZR {
class VZ_QTNode;

struct VZ_QTHeightPath {
    const VZ_QTNode* pxLeaf = nullptr; // null: the next query starts from the root
    float fWest = 0.0f, fEast = 0.0f, fSouth = 0.0f, fNorth = 0.0f;
    bool bWestClosed = false;  // the west edge is the root's, so it belongs to the leaf
    bool bSouthClosed = false; // likewise the south edge
    bool bFlat = false;        // the triangle is degenerate seen from above
    int iTriangle = -1;        // fan triangle 0..7 of the last query, -1 none yet
    float fCentreX = 0.0f, fCentreZ = 0.0f;
    float fE1X = 0.0f, fE1Z = 0.0f, fE2X = 0.0f, fE2Z = 0.0f; // rim points less the centre
    float fDeterminant = 0.0f;
    // The heights: the centre's, and each rim point's (the second null) or the two corner
    // heights whose mean it is.
    const float* pfCentreY = nullptr;
    const float* apfRimY[2][2] = {};

    void Reset() { *this = VZ_QTHeightPath(); }

    // True when the root's descent sends (x, z) to the leaf: above the low edges (on them only
    // at the root's own), up to and including the high edges. False for NaN.
    bool Holds(float x, float z) const
    {
        return (bWestClosed ? x >= fWest : x > fWest) && x <= fEast && (bSouthClosed ? z >= fSouth : z > fSouth) &&
               z <= fNorth;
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

    float RimY(int k) const { return apfRimY[k][1] ? (*apfRimY[k][0] + *apfRimY[k][1]) * 0.5f : *apfRimY[k][0]; }

    // The kept triangle's plane under (x, z): a downward ray from above the highest corner, or
    // that corner for a flat triangle.
    float Height(float x, float z) const
    {
        const float fCentreY = *pfCentreY;
        const float fY1 = RimY(0);
        const float fY2 = RimY(1);
        const float fE1Y = fY1 - fCentreY;
        const float fE2Y = fY2 - fCentreY;
        float fTop = fCentreY;
        if (fY1 > fTop) fTop = fY1;
        if (fY2 > fTop) fTop = fY2;
        if (bFlat) return fTop;
        const float fOriginY = fTop + 1.0f;
        const float fFromX = x - fCentreX;
        const float fFromY = fOriginY - fCentreY;
        const float fFromZ = z - fCentreZ;
        const float fQX = fFromY * fE1Z - fFromZ * fE1Y;
        const float fQY = fFromZ * fE1X - fFromX * fE1Z;
        const float fQZ = fFromX * fE1Y - fFromY * fE1X;
        const float t = (fE2X * fQX + fE2Y * fQY + fE2Z * fQZ) / fDeterminant;
        return fOriginY - t;
    }
};
} // namespace VZR
