// Throughput of the geometry kernels that sit in the inner loops of picking, the ball's
// collision and the renderer: ray against triangle, box classification and 4x4 products.
#include <benchmark/benchmark.h>

#include <vector>

#include "foundation/VZ_Geometry.h"
#include "foundation/VZ_Matrix.h"
#include "foundation/VZ_Random.h"

namespace {
using namespace VZR;

struct Triangle {
    VZ_Vector3 a, b, c;
};

// The fixed seed gives each benchmark that calls this the same set. Corner a lies in a slab 100
// wide and 4 high; b steps 0.5 to 3 along x and c the same along z, so the two edges are never
// parallel and no triangle has zero area.
std::vector<Triangle> MakeTriangles(int iCount)
{
    SeedRandom(1234);
    std::vector<Triangle> axTriangles(iCount);
    for (Triangle& t : axTriangles) {
        const VZ_Vector3 o(RandomFloat(-50, 50), RandomFloat(-2, 2), RandomFloat(-50, 50));
        t.a = o;
        t.b = o + VZ_Vector3(RandomFloat(0.5f, 3), RandomFloat(-0.5f, 0.5f), 0);
        t.c = o + VZ_Vector3(0, RandomFloat(-0.5f, 0.5f), RandomFloat(0.5f, 3));
    }
    return axTriangles;
}

void BM_RayTriangle(benchmark::State& state)
{
    const std::vector<Triangle> axTriangles = MakeTriangles(4096);
    const VZ_Vector3 vOrigin(0, 30, 0);
    // The direction is not of unit length. From y = 30 the ray needs t = 30 to reach y = 0, at x =
    // 1.5 and z = 0.9, so only triangles near that point can be hit and the rest take the miss
    // paths.
    const VZ_Vector3 vDir(0.05f, -1, 0.03f);
    int iHits = 0;
    for (auto _ : state) {
        for (const Triangle& t : axTriangles) {
            float fT;
            iHits += IntersectRayTriangle(vOrigin, vDir, t.a, t.b, t.c, fT) ? 1 : 0;
        }
        // Keeps the count alive; without a use of iHits the compiler could drop the whole loop
        // over the triangles.
        benchmark::DoNotOptimize(iHits);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(axTriangles.size()));
}
BENCHMARK(BM_RayTriangle);

void BM_MatrixMultiply(benchmark::State& state)
{
    VZ_Matrix a, b, c;
    VZ_Matrix::RotationYawPitchRoll(a, 0.3f, 0.2f, 0.1f);
    VZ_Matrix::Translation(b, 1, 2, 3);
    for (auto _ : state) {
        VZ_Matrix::Multiply(c, a, b);
        benchmark::DoNotOptimize(c);
        // The second product writes back into a, so each iteration depends on the one before and
        // neither multiply can be moved out of the loop. The output is a different matrix from
        // both inputs in each call.
        VZ_Matrix::Multiply(a, c, b);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_MatrixMultiply);

void BM_MatrixInverse(benchmark::State& state)
{
    VZ_Matrix a, r;
    VZ_Matrix::RotationYawPitchRoll(a, 0.3f, 0.2f, 0.1f);
    // A non-zero entry in the last row makes the input more than a pure rotation.
    a.m[3][0] = 5;
    for (auto _ : state) {
        benchmark::DoNotOptimize(VZ_Matrix::Inverse(r, nullptr, a));
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_MatrixInverse);

void BM_ClassifyBoxFrustum(benchmark::State& state)
{
    VZ_AABB xFrustumBox(VZ_Vector3(-20, -20, -20), VZ_Vector3(20, 20, 20));
    VZ_Plane axPlanes[6];
    // The planes bound a cube of 40 a side around the origin, while the centres reach 50 in x and
    // z. With a half size of 1, a box at x = 30 spans 29 to 31 and lies outside, and one at x =
    // 19.5 spans 18.5 to 20.5 and straddles a plane.
    xFrustumBox.GetPlanes(axPlanes);
    const std::vector<Triangle> axTriangles = MakeTriangles(4096);
    const VZ_Vector3 vHalf(1, 1, 1);
    int iInside = 0;
    for (auto _ : state) {
        for (const Triangle& t : axTriangles) iInside += ClassifyBoxFrustum(axPlanes, t.a, vHalf);
        benchmark::DoNotOptimize(iInside);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(axTriangles.size()));
}
BENCHMARK(BM_ClassifyBoxFrustum);

void BM_SineCosine(benchmark::State& state)
{
    float fAngle = 0.1f, fSum = 0;
    for (auto _ : state) {
        fSum += Sine(fAngle) + Cosine(fAngle);
        // The changing angle keeps the two calls from being folded into one constant result.
        fAngle += 0.001f;
        benchmark::DoNotOptimize(fSum);
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_SineCosine);
}  // namespace
