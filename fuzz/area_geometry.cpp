// Outlines as fuzzed bytes through every area operation: exact rings (intersection, hole
// cutting, hole processing, ear clipping, box clipping) and outline polygons (ear clipping and
// cutting by triangles). Every operation must end without a fault whatever the shapes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "features/VZ_OutlinePolygon.h"
#include "features/VZ_SimpleLine.h"
#include "features/VZ_TriangleList.h"

using namespace VZR;

namespace {

constexpr size_t MAX_POINTS = 16;

// Reads up to MAX_POINTS points: a count byte, a scale byte, then a pair of 16-bit values
// per point, multiplied by the scale so that tiny and huge outlines both occur.
std::vector<VZ_RingPoint> ReadShape(const uint8_t*& pData, size_t& uSize)
{
    std::vector<VZ_RingPoint> xPoints;
    if (uSize < 2) return xPoints;
    const size_t uCount = pData[0] % (MAX_POINTS + 1);
    const int iShift = pData[1] % 17;
    pData += 2;
    uSize -= 2;
    for (size_t i = 0; i < uCount && uSize >= 4; ++i) {
        int16_t x, z;
        std::memcpy(&x, pData, 2);
        std::memcpy(&z, pData + 2, 2);
        xPoints.push_back({static_cast<INT>(static_cast<int64_t>(x) * (int64_t(1) << iShift) / 2),
                           static_cast<INT>(static_cast<int64_t>(z) * (int64_t(1) << iShift) / 2)});
        pData += 4;
        uSize -= 4;
    }
    return xPoints;
}

void Fill(VZ_SimpleLine& xRing, const std::vector<VZ_RingPoint>& xPoints)
{
    for (const VZ_RingPoint& p : xPoints) xRing.AddPoint(p);
}

VZ_Vector3 Metres(const VZ_RingPoint& p)
{
    return VZ_Vector3(RingToMetres(p.x), 0.0f, RingToMetres(p.z));
}

void RingOperations(const std::vector<VZ_RingPoint>& A, const std::vector<VZ_RingPoint>& B,
                    const std::vector<VZ_RingPoint>& C)
{
    VZ_SimpleLine a, b, c;
    Fill(a, A);
    Fill(b, B);
    Fill(c, C);
    VZ_SimpleLine xIntersection(a);
    xIntersection.Intersect(b);
    VZ_SimpleLine xClipped(a);
    xClipped.Clip(b);
    VZ_SimpleLine xHoles(a);
    xHoles.AddHole(b);
    xHoles.AddHole(c);
    VZ_SimpleLine::ProcessHoles(xHoles);
    VZ_SimpleLine xBoxed;
    a.ClipToBox(xBoxed, c);
    VZ_TriangleList xList;
    VZ_SimpleLine::Triangulate(xBoxed, xList, 0);
    VZ_SimpleLine::Triangulate(a, xList, 1);
}

void OutlineOperations(const std::vector<VZ_RingPoint>& A, const std::vector<VZ_RingPoint>& B)
{
    VZ_OutlinePolygon xPolygon;
    for (const VZ_RingPoint& p : A) xPolygon.AddVertex(Metres(p));
    VZ_OutlinePolygonList xPieces;
    xPieces.push_back(std::make_unique<VZ_OutlinePolygon>());
    xPieces.back()->CopyFrom(xPolygon);
    std::vector<VZ_OutlineTriangle> xTriangles;
    for (size_t i = 0; i + 2 < B.size(); i += 3) {
        VZ_OutlineTriangle t{};
        for (int k = 0; k < 3; ++k) t.vertices[k].position = Metres(B[i + k]);
        xTriangles.push_back(t);
    }
    VZ_OutlineTriangleSet xSet;
    ClipOutlinePolygons(xPieces, xTriangles, &xSet, true);
    xPolygon.Triangulate(xSet);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    const std::vector<VZ_RingPoint> A = ReadShape(pData, uSize);
    const std::vector<VZ_RingPoint> B = ReadShape(pData, uSize);
    const std::vector<VZ_RingPoint> C = ReadShape(pData, uSize);
    RingOperations(A, B, C);
    OutlineOperations(A, B);
    return 0;
}
