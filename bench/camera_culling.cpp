// The camera's frustum tests over 10,000 objects: VZ_Camera::ClassifySphere and
// VZ_Camera::IsBoxVisible beside a bare loop of the same six plane tests (the floor). The
// ratio shows what the camera adds to the plane arithmetic itself.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/VZBenchPairing.h"
#include "foundation/VZ_Random.h"
#include "play/camera/VZ_Camera.h"

namespace {
using namespace VZR;

constexpr int kObjects = 10000;

struct Object {
    VZ_Vector3 vCentre;
    float fRadius;
    VZ_Vector3 vMin, vMax;
};

// Objects scattered over a course-sized square round a camera looking along it.
std::vector<Object> MakeObjects()
{
    SeedRandom(4321);
    std::vector<Object> x(kObjects);
    for (Object& o : x) {
        o.vCentre = VZ_Vector3(RandomFloat(-800, 800), RandomFloat(0, 30), RandomFloat(-800, 800));
        o.fRadius = RandomFloat(0.5f, 12.0f);
        const VZ_Vector3 h(o.fRadius, o.fRadius, o.fRadius);
        o.vMin = o.vCentre - h;
        o.vMax = o.vCentre + h;
    }
    return x;
}

struct Scene {
    Scene() : xCamera(nullptr, VZ_Vector3(0.0f, 20.0f, -400.0f)), xObjects(MakeObjects())
    {
        xCamera.m_fPitch = 0.1f;
        xCamera.m_fYaw = 0.2f;
        xCamera.UpdateView();
    }
    VZ_Camera xCamera;
    std::vector<Object> xObjects;
};

// The floor: the six plane values of each sphere, nothing else.
int BareSpheres(const VZ_Plane* p, const std::vector<Object>& xObjects)
{
    int n = 0;
    for (const Object& o : xObjects) {
        int iIn = 1;
        for (int i = 0; i < 6; ++i) iIn &= p[i].Value(o.vCentre) >= -o.fRadius ? 1 : 0;
        n += iIn;
    }
    return n;
}

// The floor of the box test: the six plane values of each box's farthest corner.
int BareBoxes(const VZ_Plane* p, const std::vector<Object>& xObjects)
{
    int n = 0;
    for (const Object& o : xObjects) {
        int iIn = 1;
        for (int i = 0; i < 6; ++i) {
            const VZ_Vector3 c(p[i].a >= 0 ? o.vMax.x : o.vMin.x, p[i].b >= 0 ? o.vMax.y : o.vMin.y,
                               p[i].c >= 0 ? o.vMax.z : o.vMin.z);
            iIn &= p[i].Value(c) >= 0.0f ? 1 : 0;
        }
        n += iIn;
    }
    return n;
}

// The camera's test against its floor over every object, paired run by run.
template <class Test, class Floor>
void RunPaired(benchmark::State& state, const char* pszName, Test&& test, Floor&& floor)
{
    Scene s;
    Bench::Pairing xPairing(kObjects);
    for (auto _ : state) {
        xPairing.Run(
            [&] {
                int n = 0;
                for (const Object& o : s.xObjects) n += test(s.xCamera, o) ? 1 : 0;
                benchmark::DoNotOptimize(n);
            },
            [&] { benchmark::DoNotOptimize(floor(s.xCamera.GetWorldPlanes(), s.xObjects)); });
    }
    xPairing.Report(state, pszName, "bare_planes");
}

void BM_ClassifySphere(benchmark::State& state)
{
    RunPaired(
        state, "classify_sphere",
        [](const VZ_Camera& c, const Object& o) { return c.ClassifySphere(o.vCentre, o.fRadius) != 0; }, BareSpheres);
}
BENCHMARK(BM_ClassifySphere);

void BM_IsBoxVisible(benchmark::State& state)
{
    RunPaired(
        state, "is_box_visible", [](const VZ_Camera& c, const Object& o) { return c.IsBoxVisible(o.vMin, o.vMax); },
        BareBoxes);
}
BENCHMARK(BM_IsBoxVisible);
}  // namespace
