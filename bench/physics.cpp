// The physics step where the game spends it: substeps of a ball rolling over the terrain with
// its contacts (broad phase, the terrain fan handler, the solver, the sweep), and the free-flight
// prediction of a full drive through VZ_PhysicsWorld::SimulateAlone.
#include <benchmark/benchmark.h>

#include "foundation/VZ_Maths.h"
#include "physics/VZ_PhysicsTestSupport.h"
#include "golfphysics/VZ_TerrainRigidBody.h"
#include "terrain/VZ_QTTestSupport.h"

namespace {
using namespace VZR;
using namespace VZR::PhysicsTest;

void SplitTo(VZ_QTNode* pxNode, int iLevel)
{
    if (pxNode->m_sLevel >= iLevel || !pxNode->Split()) return;
    for (VZ_QTNode* pxChild : pxNode->m_apxChildren) SplitTo(pxChild, iLevel);
}

// 512 m of gently rolling ground in 16 m leaves.
VZ_QTNode* MakeTerrain()
{
    VZ_QTNode* pxRoot = QTTest::MakeLeafRoot(256.0f, 0.0f);
    SplitTo(pxRoot, 5);
    QTTest::ForEachNode(pxRoot, [](VZ_QTNode* pxNode) {
        for (VZ_QTVertex* pxVertex : pxNode->m_apxVertices) {
            const VZ_Vector3& p = pxVertex->m_vPosition;
            pxVertex->m_vPosition.y = 0.5f * Sine(p.x * 0.05f) + 0.4f * Cosine(p.z * 0.07f);
        }
    });
    pxRoot->RecomputeMinMax();
    return pxRoot;
}

void PlaceRolling(VZ_RigidBody& xBall, VZ_QTNode* pxRoot)
{
    xBall.SetPosition(VZ_Vector3(-100.0f, pxRoot->GetHeight(-100.0f, 0.0f) + kBallRadius, 0.0f));
    xBall.SetLinearVelocity(VZ_Vector3(400.0f, 0.0f, 50.0f));  // 4 m/s
    xBall.SetAngularVelocity(VZ_Vector3(50.0f / (kBallRadius * kScale), 0.0f, -400.0f / (kBallRadius * kScale)));
    xBall.SetMotionType(VZ_MOTION_ACTIVE);
}

void BM_BallRollingOnTerrain(benchmark::State& state)
{
    VZ_QTNode* pxRoot = MakeTerrain();
    {
        VZ_PhysicsWorld xWorld(kScale);
        VZ_TerrainRigidBody xTerrain(nullptr, pxRoot, nullptr, nullptr, &xWorld);
        xTerrain.SetRolling(0.1f);
        xWorld.AddBody(&xTerrain);
        auto pxBall = MakeSphere(xWorld, VZ_Vector3(0, 0, 0), kBallRadius, kBallMass, true);
        PlaceRolling(*pxBall, pxRoot);
        int64_t iContacts = 0;
        for (auto _ : state) {
            xWorld.Update(xWorld.GetStep(), 1);
            iContacts += static_cast<int64_t>(xWorld.GetContacts().size());
            if (pxBall->GetMotionType() == VZ_MOTION_ASLEEP || pxBall->GetPositionMetres().x > 100.0f)
                PlaceRolling(*pxBall, pxRoot);
        }
        state.SetItemsProcessed(state.iterations());  // substeps
        state.counters["contacts_per_substep"] =
            benchmark::Counter(static_cast<double>(iContacts) / static_cast<double>(state.iterations()));
        state.counters["substeps_per_second"] =
            benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    }
    VZ_TerrainSection::FreeTree(pxRoot);
}
BENCHMARK(BM_BallRollingOnTerrain);

// Stops when the ball has come back down through its starting height.
INT UntilLanded(VZ_RigidBody* pxBody)
{
    return pxBody->GetPositionActual().y >= 0.0f || pxBody->GetLinearVelocity().y > 0.0f ? 1 : 0;
}

void BM_SimulateAloneDrive(benchmark::State& state)
{
    VZ_PhysicsWorld xWorld(kScale);
    auto pxBall = MakeSphere(xWorld, VZ_Vector3(0, 0, 0));
    int64_t iSteps = 0;
    for (auto _ : state) {
        // 70 m/s at 12 degrees with backspin: about three seconds in the air.
        pxBall->SetLinearVelocity(VZ_Vector3(70.0f * Cosine(0.2094f), 70.0f * Sine(0.2094f), 0.0f) * kScale);
        pxBall->SetAngularVelocity(VZ_Vector3(0.0f, 0.0f, -300.0f));
        pxBall->SetMotionType(VZ_MOTION_ACTIVE);
        const uint64_t uBefore = pxBall->GetForceStepCount();
        xWorld.SimulateAlone(pxBall.get(), &UntilLanded);
        iSteps += static_cast<int64_t>(pxBall->GetForceStepCount() - uBefore);
    }
    state.counters["substeps_per_drive"] =
        benchmark::Counter(static_cast<double>(iSteps) / static_cast<double>(state.iterations()));
    state.SetItemsProcessed(iSteps);
}
BENCHMARK(BM_SimulateAloneDrive);
}  // namespace
