/*
 * Checks the peg first as a body and then as a drawn model. The TeeTest cases publish a world of
 * 100 units per metre as the global one before any peg is built, then follow placement, launch
 * speed, spin and settling. The model case builds its own archive in a temporary data root and
 * counts model references and calls of the ball test.
 */
#include "physics/VZ_Tee.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "foundation/VZ_PathUtils.h"
#include "foundation/VZ_PellweaveFile.h"
#include "foundation/VZ_Random.h"
#include "platform/VZPlatformText.h"
#include "render/VZ_Model.h"
#include "render/VZ_ModelManager.h"
#include "render/VZ_ModelTestSupport.h"
#include "render/VZ_ModelWriter.h"
#include "physics/VZ_PhysicsTestSupport.h"

namespace VZR {
namespace {
using namespace PhysicsTest;

bool Listed(const std::vector<VZ_RigidBody*>& apxList, const VZ_RigidBody* pxBody)
{
    return std::find(apxList.begin(), apxList.end(), pxBody) != apxList.end();
}

// Google Test makes a new fixture for each test, so each starts with an empty world. The world is
// a member and outlives the pegs declared in the test bodies, whose destructors still call
// RemoveBody on it.
class TeeTest : public ::testing::Test {
protected:
    void SetUp() override { VZ_PhysicsWorld::SetGlobal(&m_xWorld); }
    void TearDown() override { VZ_PhysicsWorld::SetGlobal(nullptr); }
    VZ_PhysicsWorld m_xWorld{kScale};
};

TEST_F(TeeTest, NewPegStandsUprightOutOfTheWorld)
{
    VZ_Tee xTee(nullptr, VZ_Vector3(1, 2, 3), nullptr);
    EXPECT_EQ(xTee.GetWorld(), &m_xWorld);
    EXPECT_EQ(xTee.GetPosition(), VZ_Vector3(1, 2, 3));
    // The entity position stays in metres while the body holds world units, hence the factor of
    // 100.
    EXPECT_EQ(xTee.GetPositionActual(), VZ_Vector3(100, 200, 300));
    EXPECT_TRUE(xTee.GetOrientation().IsIdentity());
    EXPECT_TRUE(m_xWorld.GetBodies().empty());
    const VZ_CapsuleShape* pxShape = static_cast<const VZ_CapsuleShape*>(xTee.GetShape());
    EXPECT_FLOAT_EQ(pxShape->GetSegmentLength(), 10.0f);
    EXPECT_FLOAT_EQ(pxShape->GetRadius(), 1.0f);
    EXPECT_FLOAT_EQ(xTee.GetMass(), 0.02f);
    EXPECT_FALSE(xTee.HasBodyFlag(VZ_BODY_STATIC));
    EXPECT_EQ(xTee.GetRestitutionValue(), 0.01f);
    EXPECT_EQ(xTee.GetFrictionValue(), 10.0f);
    EXPECT_EQ(xTee.GetLinearRestThreshold(), 20.0f);
    EXPECT_EQ(xTee.GetAngularRestThreshold(), 10.0f);
    xTee.PlaceAt(VZ_Vector3(0, 0, 0));  // not in the world: nothing to remove
    EXPECT_TRUE(m_xWorld.GetBodies().empty());
}

TEST_F(TeeTest, StrikeAtSeventyMetresPerSecondSendsThePegAtFive)
{
    VZ_Tee xTee(nullptr, VZ_Vector3(0, 0, 0), nullptr);
    // A fixed seed makes the random part of the spin the same on every run.
    SeedRandom(1234);
    xTee.Knock(VZ_Vector3(70.0f, 0, 0));
    // Half of 70 is 35 m/s, cut to 5 m/s, which is 500 units/s in this world.
    EXPECT_NEAR(xTee.GetLinearVelocity().Length(), 500.0f, 1e-3f);
    EXPECT_NEAR(xTee.GetLinearVelocity().x, 500.0f, 1e-3f);
    const float fSpin = xTee.GetAngularVelocity().Length();
    EXPECT_GT(fSpin, 0.0f);
    // The small allowance covers rounding when a capped spin is normalised and scaled back to 20.
    EXPECT_LE(fSpin, 20.0f + 1e-4f);
    EXPECT_TRUE(Listed(m_xWorld.GetBodies(), &xTee));
    EXPECT_TRUE(Listed(m_xWorld.GetDynamicBodies(), &xTee));
    EXPECT_TRUE(Listed(m_xWorld.GetSphereBodies(), &xTee));  // a capsule is swept too

    xTee.PlaceAt(VZ_Vector3(0, 0, 0));
    EXPECT_FALSE(Listed(m_xWorld.GetBodies(), &xTee));
    EXPECT_EQ(xTee.GetLinearVelocity(), VZ_Vector3(0, 0, 0));

    xTee.Knock(VZ_Vector3(0, 6.0f, 0));  // half the speed below the cap; straight up still spins
    // Half of 6 is 3 m/s, below the cap, so 300 units/s. The fixed part of the lever is parallel
    // to this velocity, so the spin comes from the random offsets alone.
    EXPECT_NEAR(xTee.GetLinearVelocity().y, 300.0f, 1e-3f);
    EXPECT_GT(xTee.GetAngularVelocity().Length(), 0.0f);
    xTee.Knock(VZ_Vector3(0, 6.0f, 0));  // knocked twice: still listed once
    EXPECT_EQ(std::count(m_xWorld.GetBodies().begin(), m_xWorld.GetBodies().end(), &xTee), 1);
}

TEST_F(TeeTest, SpinFollowsTheSpeedUpToItsCap)
{
    VZ_Tee xTee(nullptr, VZ_Vector3(0, 0, 0), nullptr);
    SeedRandom(99);
    // For a launch along x the random offsets reach only the y component of the spin, by at most
    // 0.5 rad/s, so z does not depend on the seed.
    xTee.Knock(VZ_Vector3(0.2f, 0, 0));
    // (a x u) * 1000 with a about (0, 0.025, 0) and u = 0.1 m/s: about 2.5 rad/s about -z.
    EXPECT_NEAR(xTee.GetAngularVelocity().z, -2.5f, 0.1f);
    xTee.PlaceAt(VZ_Vector3(0, 0, 0));
    xTee.Knock(VZ_Vector3(0, 0, 9.0f));
    // The peg leaves at 4.5 m/s, where the fixed lever alone would give 112.5 rad/s, far above the
    // cap.
    EXPECT_NEAR(xTee.GetAngularVelocity().Length(), 20.0f, 1e-4f);
}

TEST_F(TeeTest, KnockedPegTumblesOntoTheGroundAndSettles)
{
    MeshBody xGround = MakeMeshBody(m_xWorld, GroundSquare(20.0f));
    // 0.06 m is half the segment (0.05) plus the radius (0.01), so the upright peg starts with its
    // lower end at height zero.
    VZ_Tee xTee(nullptr, VZ_Vector3(0, 0.06f, 0), nullptr);
    SeedRandom(5);
    xTee.Knock(VZ_Vector3(4.0f, 2.0f, 0.0f));
    int iSteps = 0;
    // Gives the peg at most 600 steps of 0.01 s, 6 seconds, to fall asleep; the check after the
    // loop fails if it is still moving then.
    for (; iSteps < 600 && xTee.GetMotionType() != VZ_MOTION_ASLEEP; ++iSteps) {
        m_xWorld.Update(0.01f, 0);
        // Even lying flat, the peg's centre should be about one radius, 1 unit, above the ground,
        // so a height of zero or less means it went through.
        EXPECT_GT(xTee.GetPositionActual().y, 0.0f) << "fell through at step " << iSteps;
    }
    EXPECT_EQ(xTee.GetMotionType(), VZ_MOTION_ASLEEP);
    EXPECT_GT(xTee.GetPositionMetres().x, 0.05f);
    // The steps above move only the body; Update is what brings the entity position and bounds
    // into line with it.
    xTee.Update();
    EXPECT_EQ(xTee.GetPosition(), xTee.GetRenderPositionMetres());
    EXPECT_LE(xTee.GetOwnBounds().m_vMin.y, xTee.GetPosition().y);
}
}  // namespace
}  // namespace VZR

namespace VZR {
namespace {
// Counts the calls, so the test can tell a peg that never asked from one that was told no.
int g_iBallQueries = 0;
// The pegs below are built with a null ball, so this answers yes for them.
bool IsCurrentBall(const VZ_GolfBall* pxBall)
{
    ++g_iBallQueries;
    return pxBall == nullptr;
}

TEST(TeeModel, EveryPegHoldsTheSharedTeeModel)
{
    // An objects archive with a tee model in a data root of its own.
    const std::filesystem::path xRoot =
        std::filesystem::temp_directory_path() / ("vz_tee_model_" + std::to_string(::getpid()));
    // The process id in the folder name keeps test runs going on at the same time out of each
    // other's files.
    std::filesystem::create_directories(xRoot);
    const std::u16string sRoot = Platform::ToUtf16(xRoot.string());
    const std::u16string sModel = sRoot + u"/TEE.VZO";
    const VZ_MeshSource xCube = ModelTest::Cube();
    ASSERT_TRUE(VZ_ModelWriter::SaveFile(sModel.c_str(), VZ_ModelWriter::WriteObject1({&xCube}, 0)));
    VZ_PellweaveFile xArchive;
    ASSERT_TRUE(xArchive.AddFile(sModel.c_str(), u"TEE.VZO"));
    // The archive name, like the entry name TEE.VZO above, has to match what the peg's constructor
    // asks for.
    xArchive.SetOutputPath((sRoot + u"/Objs.QXV").c_str());
    ASSERT_TRUE(xArchive.Write());
    // Kept as a copy because the data root is a global setting, put back at the end of the test.
    const std::u16string sOldRoot = GetDataRootFolder();
    SetDataRootFolder(sRoot.c_str());

    VZ_PhysicsWorld xWorld{PhysicsTest::kScale};
    VZ_PhysicsWorld::SetGlobal(&xWorld);
    VZ_ModelManager xModels;
    xModels.Initialise(sRoot.c_str(), nullptr, nullptr);
    {
        // The inner scope ends both pegs while the world and the model manager still exist, which
        // their destructors need.
        VZ_Tee xFirst(nullptr, VZ_Vector3(0, 0, 0), nullptr);
        VZ_Tee xSecond(nullptr, VZ_Vector3(1, 0, 0), nullptr);
        ASSERT_NE(xFirst.GetModel(), nullptr);
        EXPECT_EQ(xFirst.GetModel(), xSecond.GetModel());
        // One reference for each peg; the manager's own entry adds none to the count.
        EXPECT_EQ(xFirst.GetModel()->GetReferenceCount(), 2);

        // Without a round nothing is drawn; with one, the peg asks whether its ball is current.
        xFirst.Render(0);
        // IsDrawn stops at the null test pointer, so no query is made.
        EXPECT_EQ(g_iBallQueries, 0);
        VZ_Tee::SetCurrentBallTest(&IsCurrentBall);
        xFirst.Render(0);
        xFirst.RenderCulled(nullptr, 0);
        // One query from each pass: RenderCulled asks about the ball before it looks at its
        // technique.
        EXPECT_EQ(g_iBallQueries, 2);
        // The pointer is static and would otherwise stay installed for later tests.
        VZ_Tee::SetCurrentBallTest(nullptr);
    }
    // Releasing the last reference leaves the model in the manager; only the purge drops it.
    EXPECT_EQ(xModels.GetModelCount(), 1u);
    xModels.PurgeUnreferenced();
    EXPECT_EQ(xModels.GetModelCount(), 0u);
    VZ_PhysicsWorld::SetGlobal(nullptr);
    SetDataRootFolder(sOldRoot.c_str());
    std::filesystem::remove_all(xRoot);
}
}  // namespace
}  // namespace VZR
