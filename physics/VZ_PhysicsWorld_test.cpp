#include "physics/VZ_PhysicsWorld.h"

#include <gtest/gtest.h>

#include <functional>

#include "foundation/VZ_EntityQuadTree.h"
#include "physics/VZ_BoxShape.h"
#include "physics/VZ_PhysicsTestSupport.h"
#include "physics/VZ_SubstepListener.h"

namespace VZR {
namespace {
using namespace PhysicsTest;

// Counts the world's calls around its substeps.
struct CountingMover : VZ_SubstepListener {
    void StepPath(float fDt) override { ++m_iSteps; }
    void StepModel(float fFraction) override { m_fLastFraction = fFraction; }
    int m_iSteps = 0;
    float m_fLastFraction = -1.0f;
};

TEST(PhysicsWorldTest, FrameTimeBecomesFixedSubstepsAndTheExcessIsDropped)
{
    VZ_PhysicsWorld xWorld(kScale);
    CountingMover xMover;
    xWorld.AddMovingEntity(&xMover);
    EXPECT_EQ(xWorld.GetGravity(), VZ_Vector3(0, -1000.0f, 0));

    xWorld.Update(0.035f, 0);
    EXPECT_EQ(xMover.m_iSteps, 3);
    EXPECT_NEAR(xWorld.GetAccumulator(), 0.005f, 1e-6f);
    EXPECT_NEAR(xWorld.GetInterpolationFactor(), 0.5f, 1e-4f);
    EXPECT_EQ(xMover.m_fLastFraction, xWorld.GetInterpolationFactor());

    VZ_PhysicsWorld xLimited(kScale);
    xLimited.Update(0.105f, 0);  // 10 substeps due, 4 run, 0.06 s dropped
    EXPECT_EQ(xLimited.GetLastSubstepCount(), 4);
    EXPECT_NEAR(xLimited.GetAccumulator(), 0.005f, 1e-6f);
    xLimited.Update(0.0f, 0);
    EXPECT_EQ(xLimited.GetLastSubstepCount(), 0);

    VZ_PhysicsWorld xFast(kScale);
    xFast.Update(0.105f, 8);
    EXPECT_EQ(xFast.GetLastSubstepCount(), 8);
    EXPECT_NEAR(xFast.GetAccumulator(), 0.005f, 1e-6f);

    // A frame time that is negative or not finite adds nothing.
    xFast.Update(-1.0f, 0);
    xFast.Update(std::numeric_limits<float>::quiet_NaN(), 0);
    xFast.Update(std::numeric_limits<float>::infinity(), 0);
    EXPECT_EQ(xFast.GetLastSubstepCount(), 0);
    EXPECT_NEAR(xFast.GetAccumulator(), 0.005f, 1e-6f);
}

TEST(PhysicsWorldTest, BodiesFallAndInterpolateBetweenTheirLastStates)
{
    VZ_PhysicsWorld xWorld(kScale);
    auto pxBall = MakeSphere(xWorld, VZ_Vector3(0, 10, 0));
    xWorld.Update(0.015f, 0);
    // One substep: v = -10 m/s * 0.01 s, then position moved by v * dt.
    EXPECT_FLOAT_EQ(pxBall->GetLinearVelocity().y, -10.0f);
    EXPECT_FLOAT_EQ(pxBall->GetPositionActual().y, 999.9f);
    EXPECT_FLOAT_EQ(pxBall->GetPositionMetres().y, 9.999f);
    EXPECT_NEAR(pxBall->GetRenderPosition().y, 999.95f, 1e-3f);
    EXPECT_EQ(pxBall->GetForceStepCount(), 1u);
}

TEST(PhysicsWorldTest, DisabledBodiesAreNeitherMovedNorPaired)
{
    VZ_PhysicsWorld xWorld(kScale);
    auto pxA = MakeSphere(xWorld, VZ_Vector3(0, 1, 0));
    auto pxB = MakeSphere(xWorld, VZ_Vector3(0, 1.01f, 0));
    pxA->SetBodyFlags(VZ_BODY_DISABLED);
    xWorld.UpdateDynamicBounds();
    xWorld.FindPairs();
    for (const auto& xPair : xWorld.GetPairs()) {
        EXPECT_NE(xPair.m_pxFirst, pxA.get());
        EXPECT_NE(xPair.m_pxSecond, pxA.get());
    }
    const VZ_Vector3 vRender = pxA->GetRenderPosition();
    xWorld.Update(0.05f, 0);
    EXPECT_EQ(pxA->GetPositionActual(), VZ_Vector3(0, 100, 0));
    EXPECT_EQ(pxA->GetRenderPosition(), vRender);
    EXPECT_LT(pxB->GetPositionActual().y, 101.0f);
}

TEST(PhysicsWorldTest, BoxesThatOnlyTouchFormAPair)
{
    VZ_PhysicsWorld xWorld(1.0f);
    VZ_RigidBody xA(nullptr, "A"), xB(nullptr, "B");
    for (VZ_RigidBody* pxBody : {&xA, &xB}) {
        pxBody->SetShape(new VZ_BoxShape(VZ_Vector3(1, 1, 1)));
        pxBody->SetMass(1.0f, 0);
    }
    xA.SetPositionActual(VZ_Vector3(0, 0, 0), 1);
    xB.SetPositionActual(VZ_Vector3(2, 0, 0), 1);
    xWorld.AddBody(&xA);
    xWorld.AddBody(&xB);
    xWorld.FindPairs();
    ASSERT_EQ(xWorld.GetPairs().Count(), 2);  // (A, B) and (B, A): no filtering of duplicates
    EXPECT_EQ(xWorld.GetPairs()[0].m_pxFirst, &xA);
    EXPECT_EQ(xWorld.GetPairs()[1].m_pxFirst, &xB);
}

TEST(PhysicsWorldTest, DynamicListIsDecidedWhenTheBodyIsAdded)
{
    VZ_PhysicsWorld xWorld(kScale);
    VZ_RigidBody xBody(nullptr, "Late");
    xBody.SetShape(new VZ_SphereShape(1.0f));
    xWorld.AddBody(&xBody);  // static now
    xBody.SetMass(1.0f, 0);
    EXPECT_TRUE(xWorld.GetDynamicBodies().empty());
    EXPECT_EQ(xWorld.GetBodies().size(), 1u);
    EXPECT_EQ(xBody.GetWorld(), &xWorld);
    xWorld.AddSphereBody(&xBody);
    MeshBody xMesh = MakeMeshBody(xWorld, GroundSquare(1.0f));
    xWorld.AddSphereBody(xMesh.m_pxBody.get());  // not a sphere: ignored
    EXPECT_EQ(xWorld.GetSphereBodies().size(), 1u);
    EXPECT_EQ(xWorld.RemoveBody(&xBody), 1);
    EXPECT_TRUE(xWorld.GetSphereBodies().empty());
    EXPECT_EQ(xWorld.RemoveBody(&xBody), 0);
    EXPECT_EQ(xWorld.RemoveBody(nullptr), 0);
}

TEST(PhysicsWorldTest, RemovingABodyDeletesItsContactsWhereverTheyAre)
{
    VZ_PhysicsWorld xWorld(kScale);
    auto pxA = MakeSphere(xWorld, VZ_Vector3(0, 0, 0));
    auto pxB = MakeSphere(xWorld, VZ_Vector3(1, 0, 0));
    auto pxC = MakeSphere(xWorld, VZ_Vector3(2, 0, 0));
    xWorld.GetContact(pxA.get(), pxB.get());
    xWorld.GetContact(pxC.get(), pxA.get());
    xWorld.GetContact(pxB.get(), pxC.get());
    EXPECT_EQ(xWorld.GetContact(pxA.get(), pxB.get()), &xWorld.GetContacts().front());  // found, not made
    EXPECT_EQ(xWorld.GetContacts().size(), 3u);
    xWorld.RemoveBody(pxA.get());
    ASSERT_EQ(xWorld.GetContacts().size(), 1u);
    EXPECT_EQ(xWorld.GetContacts().front().GetBodyA(), pxB.get());
    xWorld.DropEmptyContacts();
    EXPECT_TRUE(xWorld.GetContacts().empty());
}

TEST(PhysicsWorldTest, SpatialIndexLeavesAlwaysTestedBodiesToTheWorld)
{
    VZ_PhysicsWorld xWorld(kScale);
    auto pxBall = MakeSphere(xWorld, VZ_Vector3(0, 0.02f, 0));
    MeshBody xGround = MakeMeshBody(xWorld, GroundSquare(5.0f));
    // Without an index every listed body is a candidate.
    xWorld.UpdateDynamicBounds();
    xWorld.FindPairs();
    ASSERT_EQ(xWorld.GetPairs().Count(), 1);
    EXPECT_EQ(xWorld.GetPairs()[0].m_pxSecond, xGround.m_pxBody.get());
}

// The world walks the object tree itself for its box queries: it must find what the tree's own
// marked query finds, in the same order (the pairs' order decides the contacts' and so the
// bits), an entity filed in several leaves once, entities that are not bodies never, and go on
// doing so past the 255 queries after which the tree's marks wrap.
TEST(PhysicsWorldTest, SpatialIndexPairsAreTheTreesOwnBoxQueryInItsOrder)
{
    VZ_PhysicsWorld xWorld(1.0f);
    VZ_EntityQuadTree* pxRoot = AllocSpatialNode();
    ASSERT_NE(pxRoot, nullptr);
    pxRoot->SetSquare(-32, -32, 32, 32);
    struct Box {
        VZ_Vector3 vCentre;
        float fHalf;
    };
    // Wide over four leaves at the origin; two small ones beside the ball; one far off.
    const Box axBoxes[] = {{{0, 0, 0}, 6.0f}, {{3, 0, -3}, 1.0f}, {{-3, 0, 3}, 1.0f}, {{25, 0, 25}, 1.0f}};
    std::vector<std::unique_ptr<VZ_RigidBody>> apxBodies;
    for (const Box& b : axBoxes) {
        auto pxBody = std::make_unique<VZ_RigidBody>(nullptr, "Box");
        pxBody->SetShape(new VZ_BoxShape(VZ_Vector3(b.fHalf, b.fHalf, b.fHalf)));
        pxBody->SetMass(0.0f, 0);
        pxBody->SetPositionActual(b.vCentre, 1);
        pxBody->UpdateWorldBounds();
        pxBody->SetBounds(pxBody->GetWorldBox());
        pxRoot->AddMain(pxBody.get());
        apxBodies.push_back(std::move(pxBody));
    }
    VZ_Entity xNotABody(nullptr, VZ_Vector3(1, 0, 1), 1.0f, 1.0f, 1.0f);
    pxRoot->AddMain(&xNotABody);
    pxRoot->Subdivide(8);
    pxRoot->RecalculateBounds();

    auto pxBall = MakeSphere(xWorld, VZ_Vector3(0, 0, 0), 3.5f, 1.0f);
    xWorld.SetSpatialIndex(pxRoot);
    VZ_EntityList xOwn;
    for (int iQuery = 0; iQuery < 300; ++iQuery) {
        xWorld.UpdateDynamicBounds();
        xWorld.FindPairs();
        xOwn.Reset();
        pxRoot->QueryBox(pxBall->GetWorldBox(), &xOwn, static_cast<BYTE>(iQuery + 1));
        std::vector<VZ_Entity*> apxExpected;
        for (VZ_Entity* pxEntity : xOwn)
            if (pxEntity->GetRigidBody(0)->GetWorldBox().Overlaps(pxBall->GetWorldBox()))
                apxExpected.push_back(pxEntity);
        ASSERT_EQ(apxExpected.size(), 3u) << iQuery;
        ASSERT_EQ(xWorld.GetPairs().Count(), 3) << iQuery;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(xWorld.GetPairs()[i].m_pxFirst, pxBall.get());
            EXPECT_EQ(xWorld.GetPairs()[i].m_pxSecond, apxExpected[static_cast<size_t>(i)]) << iQuery;
        }
    }
    xWorld.SetSpatialIndex(nullptr);
    FreeSpatialNode(pxRoot);
}

// The world's walk starts below the root when a recent query from near the same place shows
// where the box lies and where the walk would stop. Wherever the ball goes (inside one square,
// across the edges of several, above everything, outside the tree, back to an earlier place)
// and after the tree is split again from the same node pool, it must find what the tree's own
// query from the root finds, in its order.
TEST(PhysicsWorldTest, SpatialIndexPairsHoldWhereverTheBallGoesAndAfterTheTreeIsSplitAgain)
{
    VZ_PhysicsWorld xWorld(1.0f);
    VZ_EntityQuadTree* pxRoot = AllocSpatialNode();
    ASSERT_NE(pxRoot, nullptr);
    std::vector<std::unique_ptr<VZ_RigidBody>> apxBodies;
    const auto AddBox = [&](const VZ_Vector3& vCentre, float fHalf) {
        auto pxBody = std::make_unique<VZ_RigidBody>(nullptr, "Box");
        pxBody->SetShape(new VZ_BoxShape(VZ_Vector3(fHalf, fHalf, fHalf)));
        pxBody->SetMass(0.0f, 0);
        pxBody->SetPositionActual(vCentre, 1);
        pxBody->UpdateWorldBounds();
        pxBody->SetBounds(pxBody->GetWorldBox());
        apxBodies.push_back(std::move(pxBody));
    };
    // A grid of boxes of two sizes, each at its own height.
    for (int ix = -3; ix <= 3; ++ix)
        for (int iz = -3; iz <= 3; ++iz)
            AddBox(VZ_Vector3(ix * 8.0f + 1.0f, static_cast<float>((ix * 7 + iz * 3 + 50) % 5), iz * 8.0f - 1.0f),
                   (ix + iz) % 2 == 0 ? 0.5f : 2.0f);
    // One that ends on the line x = 16, an edge of squares at every split below.
    AddBox(VZ_Vector3(15.5f, 2.0f, 3.0f), 0.5f);
    const auto Build = [&](float fLeaf) {
        pxRoot->FreeNode();
        pxRoot->SetSquare(-32, -32, 32, 32);
        for (const auto& pxBody : apxBodies) pxRoot->AddMain(pxBody.get());
        pxRoot->Subdivide(fLeaf);
        pxRoot->RecalculateBounds();
    };

    auto pxBall = MakeSphere(xWorld, VZ_Vector3(0, 0, 0), 0.75f, 1.0f);
    xWorld.SetSpatialIndex(pxRoot);
    struct Place {
        const char* m_szWhat;
        VZ_Vector3 m_vAt;
    };
    const Place axPlaces[] = {
        {"in a box, inside one square", {1.0f, 0.0f, -1.0f}},
        {"on the corner of four squares", {0.0f, 1.0f, 0.0f}},
        {"touching a box across a square's edge", {16.75f, 2.0f, 3.0f}},
        {"between boxes", {5.0f, 2.0f, 3.0f}},
        {"above everything", {9.0f, 40.0f, -1.0f}},
        {"just above a box", {9.0f, 6.5f, 7.0f}},
        {"in a box again", {1.0f, 0.0f, -1.0f}},
        {"far corner", {-23.0f, 1.0f, 23.0f}},
        {"over the tree's edge", {31.5f, 1.0f, 0.0f}},
        {"outside the tree", {40.0f, 0.0f, 0.0f}},
        {"above everything again", {9.0f, 40.0f, -1.0f}},
        {"in a box, inside one square again", {1.0f, 0.0f, -1.0f}},
    };
    // Rebuilt, split further in place and cut back to the root: the world's kept paths down the
    // tree must notice each change of its shape.
    struct Shape {
        const char* m_szWhat;
        std::function<void()> m_fnMake;
    } const axShapes[] = {
        {"leaves of 2", [&] { Build(2.0f); }},
        {"leaves of 8", [&] { Build(8.0f); }},
        {"leaves of 8 split to 1 in place",
         [&] {
             pxRoot->Subdivide(1.0f);
             pxRoot->RecalculateBounds();
         }},
        {"leaves of 1", [&] { Build(1.0f); }},
        {"the root alone",
         [&] {
             pxRoot->FreeNode();
             for (const auto& pxBody : apxBodies) pxRoot->AddMain(pxBody.get());
             pxRoot->RecalculateBounds();
         }},
        {"leaves of 2 again", [&] { Build(2.0f); }},
    };
    VZ_EntityList xOwn;
    int iQuery = 0;
    for (const Shape& xShape : axShapes) {
        xShape.m_fnMake();
        for (int iRound = 0; iRound < 2; ++iRound)
            for (const Place& xPlace : axPlaces) {
                pxBall->SetPositionActual(xPlace.m_vAt, 1);
                xWorld.UpdateDynamicBounds();
                xWorld.FindPairs();
                xOwn.Reset();
                pxRoot->QueryBox(pxBall->GetWorldBox(), &xOwn, static_cast<BYTE>(++iQuery % 250 + 1));
                std::vector<VZ_Entity*> apxExpected;
                for (VZ_Entity* pxEntity : xOwn)
                    if (pxEntity->GetRigidBody(0)->GetWorldBox().Overlaps(pxBall->GetWorldBox()))
                        apxExpected.push_back(pxEntity);
                ASSERT_EQ(xWorld.GetPairs().Count(), static_cast<int>(apxExpected.size()))
                    << xPlace.m_szWhat << ", " << xShape.m_szWhat;
                for (size_t i = 0; i < apxExpected.size(); ++i)
                    EXPECT_EQ(xWorld.GetPairs()[static_cast<int>(i)].m_pxSecond, apxExpected[i])
                        << xPlace.m_szWhat << ", " << xShape.m_szWhat;
            }
    }
    xWorld.SetSpatialIndex(nullptr);
    FreeSpatialNode(pxRoot);
}
}  // namespace
}  // namespace VZR
