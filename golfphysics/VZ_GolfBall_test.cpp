// The golf ball on a small painted course: its lie, the impact scalars, water, the tee, the
// rest prediction leaving the world untouched, repeatable shots and its saved state.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <memory>
#include <tinyxml.h>
#include <utility>
#include <vector>

#include "course/VZ_Cup.h"
#include "course/VZ_Hole.h"
#include "features/VZ_Obj3D.h"
#include "features/VZ_ParticleEmitterDesc.h"
#include "features/VZ_ParticleHooks.h"
#include "features/VZ_ParticleSystemTemplate.h"
#include "features/VZ_PlacedEntity.h"
#include "foundation/VZ_HookRecords.h"
#include "foundation/VZ_Random.h"
#include "physics/VZ_ContactPoint.h"
#include "physics/VZ_Environment.h"
#include "physics/VZ_Tee.h"
#include "golfphysics/VZ_Clubs.h"
#include "golfphysics/VZ_GolfBallTestSupport.h"
#include "render/VZ_Model.h"
#include "render/VZ_SceneView.h"

namespace VZR {
namespace {
using namespace GolfBallTest;

// Plays a ball on small courses and checks it in two ways: against numbers worked out by hand, and
// by comparing raw bits of bodies and worlds, where one changed bit fails the test. Where a test
// has a Course it is built before the ball, so the ball is destroyed first. Metres and world units
// are mixed: placements and strikes take metres, while the body's own setters take values
// multiplied by the world scale. Wind, scene camera, particle hook and random seed are shared by
// the whole process, so a test that changes one must not leave it to the next.
VZ_Matrix Identity()
{
    VZ_Matrix x;
    return VZ_Matrix::Identity(x);
}

// Every bit of a body's simulated state.
void AppendBits(std::vector<uint32_t>& auOut, const void* p, size_t uBytes)
{
    const size_t uStart = auOut.size();
    // The size is rounded up to whole words, so 6 bytes take (6 + 3) / 4 = 2 words. The new words
    // start as zero, which keeps the unused tail bytes equal from one snapshot to the next.
    auOut.resize(uStart + (uBytes + 3) / 4, 0u);
    std::memcpy(auOut.data() + uStart, p, uBytes);
}

void AppendBody(std::vector<uint32_t>& auOut, const VZ_RigidBody& x)
{
    // Bytes are compared rather than floats: 0.0 and -0.0 count as different, and a NaN equals
    // itself when its bits match. The previous-step values are included because a difference there
    // may show in the motion only some steps later.
    for (const VZ_Vector3* pv :
         {&x.GetPositionActual(), &x.GetPositionMetres(), &x.GetRenderPosition(), &x.GetRenderPositionMetres(),
          &x.GetLinearVelocity(), &x.GetAngularVelocity(), &x.GetPreviousPosition(), &x.GetPreviousLinearVelocity(),
          &x.GetPreviousAngularVelocity(), &x.GetForce(), &x.GetTorque()})
        AppendBits(auOut, pv, sizeof(VZ_Vector3));
    AppendBits(auOut, &x.GetOrientation(), sizeof(VZ_Matrix));
    AppendBits(auOut, &x.GetPreviousOrientation(), sizeof(VZ_Matrix));
    AppendBits(auOut, &x.GetWorldBox(), sizeof(VZ_AABB));
    const INT iMotion = x.GetMotionType();
    AppendBits(auOut, &iMotion, sizeof iMotion);
    const float fSettle = x.GetSettleTimer();
    AppendBits(auOut, &fSettle, sizeof fSettle);
    const uint64_t uSteps = x.GetForceStepCount();
    AppendBits(auOut, &uSteps, sizeof uSteps);
    const auto& xHistory = x.GetContactHistory();
    // The other body by whether there is one, never by its address: two runs allocate their
    // bodies at different addresses.
    for (int i = 0; i < xHistory.Count(); ++i) {
        const VZ_ContactHistoryEntry& xEntry = xHistory[i];
        const INT iHasOther = xEntry.m_pxOther != nullptr;
        AppendBits(auOut, &iHasOther, sizeof iHasOther);
        // Copies from m_vLocalA to the end of the entry, which leaves out the pointer tested
        // above. A pointer added after m_vLocalA would bring an address into the bits and make two
        // equal runs differ.
        AppendBits(auOut, &xEntry.m_vLocalA,
                   sizeof(VZ_ContactHistoryEntry) - offsetof(VZ_ContactHistoryEntry, m_vLocalA));
    }
}

std::vector<uint32_t> WorldBits(VZ_PhysicsWorld& xWorld)
{
    std::vector<uint32_t> au;
    for (const VZ_RigidBody* pxBody : xWorld.GetBodies()) AppendBody(au, *pxBody);
    for (const VZ_Contact& xContact : xWorld.GetContacts()) {
        // Contacts go in whole, unlike the history entries above. The tests use this only for
        // snapshots of one world before and after a call, never between two runs.
        AppendBits(au, &xContact, sizeof(VZ_Contact));
    }
    const size_t uContacts = xWorld.GetContacts().size();
    AppendBits(au, &uContacts, sizeof uContacts);
    return au;
}

// A driver's full-power launch along +z with back spin: the ball speed of the club table, the
// launch loft above the horizontal.
void DriverLaunch(int iClub, VZ_Vector3* pvVelocity, VZ_Vector3* pvSpin)
{
    // Any club index works here, not only the driver. The speed is split by the loft into y and z,
    // and the spin is put about -x: for a ball moving along +z that is back spin, whose cross
    // product with the velocity points up.
    const VZ_ClubData* pxClub = VZ_Clubs::Get(iClub);
    const float fSpeed = VZ_Clubs::BallSpeed(iClub, 1.0f);
    *pvVelocity = VZ_Vector3(0.0f, fSpeed * Sine(pxClub->LaunchLoft), fSpeed * Cosine(pxClub->LaunchLoft));
    *pvSpin = VZ_Vector3(-pxClub->Spin, 0.0f, 0.0f);
}

// The environment is one object for the whole process, so wind set by one test would bend the
// flights of the next. Resetting it before and after each test makes their order unimportant.
class GolfBallTest : public ::testing::Test {
protected:
    void SetUp() override { VZ_Environment::Get().SetDefaults(); }
    void TearDown() override { VZ_Environment::Get().SetDefaults(); }
};

// --- Lie ----------------------------------------------------------------------------------------

TEST_F(GolfBallTest, LieTableFollowsTheSurfaceUnderABallAtRest)
{
    Course xCourse(2.0f);
    VZ_GolfBall xBall(nullptr, 256, 0);
    // The expected answers are for a ball at rest. Hazard ground counts as out of bounds as well,
    // while the bunker is neither hazard nor out and still refuses a drop.
    struct Row {
        float x, z;
        INT iFeature;
        bool bFairway, bHazard, bOut, bDrop, bWater;
    } axRows[] = {
        {0, 0, SurfaceFeatureFairway, true, false, false, true, false},
        {75, 10, SurfaceFeatureGreen, false, false, false, true, false},
        {-75, 0, SurfaceFeatureBunker, false, false, false, false, false},
        {-10, 40, SurfaceFeatureHazard, false, true, true, false, false},
        {30, 40, SurfaceFeatureHazard, false, true, true, false, true},  // the water line
        {0, 110, SurfaceFeatureOutOfBounds, false, false, true, false, false},
        {0, -60, SurfaceFeatureOther, false, false, false, true, false},
    };
    for (const Row& r : axRows) {
        SCOPED_TRACE(testing::Message() << r.x << ", " << r.z);
        xBall.Place(VZ_GolfBall::PLACE_ON_GROUND, VZ_Vector3(r.x, 0, r.z), Identity(), false);
        // The height passed in is 0, yet the ball ends up on ground at 2: this mode takes its
        // height from the terrain. The centre sits a radius less one millimetre above it, 2 +
        // 0.021335 - 0.001 = 2.020335.
        EXPECT_FLOAT_EQ(xBall.GetPos().y, 2.0f + VZ_GolfBall::kRadius - 0.001f);
        ASSERT_NE(xBall.GetSurface(), nullptr);
        SurfaceProperties xProps;
        const VZ_GolfTemplate* pxTemplate = xBall.GetSurfaceProperties(&xProps);
        ASSERT_NE(pxTemplate, nullptr);
        EXPECT_EQ(pxTemplate->GetFeature(), r.iFeature);
        EXPECT_EQ(xBall.IsOnFairway(), r.bFairway);
        EXPECT_EQ(xBall.IsInHazard(), r.bHazard);
        EXPECT_EQ(xBall.IsOutOfBounds(), r.bOut);
        EXPECT_EQ(VZ_GolfBall::IsValidDropPoint(xBall.GetPos()), r.bDrop);
        EXPECT_EQ(VZ_GolfBall::IsInWater(xBall.GetPos(), nullptr), r.bWater);

        // Rolling through, the same ball is neither in the hazard nor out.
        xBall.SetMotionTypeDirect(VZ_MOTION_ACTIVE);
        EXPECT_FALSE(xBall.IsInHazard());
        EXPECT_EQ(xBall.IsOutOfBounds(), false);
        // In the air it has no surface at all.
        xBall.ClearContactCount();
        EXPECT_EQ(xBall.GetSurface(), nullptr);
        EXPECT_FALSE(xBall.IsOnFairway());
        xBall.SetMotionTypeDirect(VZ_MOTION_ASLEEP);
        // Asleep again but still without a contact: being out needs a surface under the ball as
        // well as rest.
        EXPECT_FALSE(xBall.IsOutOfBounds());
    }

    // Without a surface the properties are the fixed defaults.
    SurfaceProperties xNone;
    // The last pass of the loop cleared the contacts, so the ball has no surface here.
    EXPECT_EQ(xBall.GetSurfaceProperties(&xNone), nullptr);
    EXPECT_EQ(xNone.CoR, 0.35f);
    EXPECT_EQ(xNone.Softness, 0.1f);

    // Distances to the pin at (75, 0): nothing within 0.038665 of it.
    xBall.Place(VZ_GolfBall::PLACE_ON_GROUND, VZ_Vector3(75.03f, 0, 0), Identity(), false);
    // The ball is 0.03 m from the pin, inside the reach of 0.038665, so the distance stops at 0
    // instead of going negative.
    EXPECT_EQ(xBall.DistanceToPin(), 0.0f);
    xBall.Place(VZ_GolfBall::PLACE_ON_GROUND, VZ_Vector3(78.0f, 0, 4.0f), Identity(), false);
    // Offsets of 3 and 4 metres make a straight distance of 5, from which the reach is taken off.
    EXPECT_NEAR(xBall.DistanceToPin(), 5.0f - VZ_GolfBall::kPinReach, 1e-5f);
    EXPECT_FALSE(xBall.IsWithinGimmieDistance());  // gimme off never concedes

    // The height above the pin is the cup's, standing on the ground, above the ground under the
    // ball, whatever height the pin record keeps; without a cup there is none.
    VZ_Hole* pxHole = xCourse.m_xCourse.GetCurrentHole();
    pxHole->m_xPins[0].vPosition.y = 5.0f;
    EXPECT_EQ(xBall.HeightAbovePin(), 0.0f);
    VZ_Cup xCup(nullptr, VZ_Vector3(75.0f, 0.0f, 0.0f), xCourse.m_pxTerrain);
    pxHole->m_xPins[0].pxCup = &xCup;
    EXPECT_NEAR(xBall.HeightAbovePin(), 0.001f, 1e-5f);
    // The cup is declared after the course and dies before it, so the pointer is cleared to keep
    // the course from holding a dead object.
    pxHole->m_xPins[0].pxCup = nullptr;
}

// --- Drops -------------------------------------------------------------------------------------

TEST_F(GolfBallTest, ABallInWaterGoesBackToTheLastValidDropPoint)
{
    Course xCourse(1.0f);
    VZ_GolfBall xBall(nullptr, 256, 0);
    xBall.Place(VZ_GolfBall::PLACE_ON_GROUND, VZ_Vector3(25.0f, 0, 10.0f), Identity(), false);
    xBall.Update();
    // The drop point keeps x and z with a height of 0, although the ground of this course is 1 m
    // high.
    EXPECT_EQ(xBall.GetLastDropPoint(), VZ_Vector3(25.0f, 0.0f, 10.0f));

    // Rolling on through the hazard and into the water: no drop point is taken there.
    for (const VZ_Vector3& p : {VZ_Vector3(-10, 0, 40), VZ_Vector3(30, 0, 40)}) {
        xBall.Place(VZ_GolfBall::PLACE_ON_GROUND, p, Identity(), false);
        // A placed ball is at rest, so the motion has to be set again after every placement to
        // make this a rolling frame.
        xBall.SetMotionTypeDirect(VZ_MOTION_ACTIVE);
        xBall.Update();
        EXPECT_EQ(xBall.GetLastDropPoint(), VZ_Vector3(25.0f, 0.0f, 10.0f));
    }
    xBall.SetMotionTypeDirect(VZ_MOTION_ASLEEP);
    // The ball still lies over the water from the last pass of the loop. This call both marks it
    // as in the water and moves it back.
    xBall.CheckWater();
    EXPECT_EQ(xBall.BallInWater, 1);
    EXPECT_EQ(xBall.GetPos(), VZ_Vector3(25.0f, 0.0f, 10.0f));
    // The water entry holds the point the ball was returned to, not the place at (30, 40) where
    // the water was met.
    EXPECT_EQ(xBall.GetWaterEntry(), VZ_Vector3(25.0f, 0.0f, 10.0f));
}

TEST_F(GolfBallTest, ARollingBallsDropPointIsTheNewestValidFrameWhenItReachesTheWater)
{
    Course xCourse(1.0f);
    VZ_GolfBall xBall(nullptr, 256, 0);
    xBall.Place(VZ_GolfBall::PLACE_ON_GROUND, VZ_Vector3(25.0f, 0, 10.0f), Identity(), false);
    xBall.Update();
    // Frames of a moving ball, none asked about until the water: fairway, green, then a bunker
    // and a hazard, which are no drop points. The green's is the point, not the first frame's.
    for (const VZ_Vector3& p : {VZ_Vector3(5, 0, 5), VZ_Vector3(5, 0, 5), VZ_Vector3(70, 0, 0), VZ_Vector3(-70, 0, 0),
                                VZ_Vector3(-10, 0, 40), VZ_Vector3(30, 0, 40)}) {
        xBall.Place(VZ_GolfBall::PLACE_ON_GROUND, p, Identity(), false);
        xBall.SetMotionTypeDirect(VZ_MOTION_ACTIVE);
        xBall.Update();
    }
    // The ball is still active here, so the return does not wait for rest. Counted back from the
    // newest frame, the water, the hazard and the bunker are refused, and the green at (70, 0)
    // wins over the fairway at (5, 5) and the first point at (25, 10).
    xBall.CheckWater();
    EXPECT_EQ(xBall.BallInWater, 1);
    EXPECT_EQ(xBall.GetWaterEntry(), VZ_Vector3(70.0f, 0.0f, 0.0f));
    EXPECT_EQ(xBall.GetLastDropPoint(), VZ_Vector3(70.0f, 0.0f, 0.0f));
}

// A ball that fell below the lowest ground is stopped there, and the log says so once, not on
// every later frame while it is the current ball.
TEST_F(GolfBallTest, ABallBelowTheGroundStopsAndIsReportedOnce)
{
    Course xCourse(1.0f);
    VZ_GolfBall xBall(nullptr, 256, 0);
    xBall.Place(VZ_GolfBall::PLACE_ON_GROUND, VZ_Vector3(25.0f, 0, 10.0f), Identity(), false);
    const float s = VZ_PhysicsWorld::GetGlobal()->GetScale();
    // The setter takes world units, hence the factor s. The ball is put 20 m below zero while the
    // ground is at 1, and it is still falling.
    xBall.SetPositionActual(VZ_Vector3(25.0f, -20.0f, 10.0f) * s, 1);
    xBall.SetLinearVelocity(VZ_Vector3(0.0f, -5.0f * s, 0.0f));
    xBall.SetMotionTypeDirect(VZ_MOTION_ACTIVE);
    // Capturing starts only after the ball is set up, so the text holds what the five updates
    // wrote and nothing earlier.
    testing::internal::CaptureStderr();
    for (int i = 0; i < 5; ++i) xBall.Update();
    const std::string sLog = testing::internal::GetCapturedStderr();
    EXPECT_EQ(xBall.GetMotionType(), VZ_MOTION_ASLEEP);
    size_t uLines = 0;
    // Each search starts one character past the last hit, so every occurrence is counted once. A
    // report on each of the five frames would give 20 instead of 4.
    for (size_t at = sLog.find("LAST SHOT FAILED"); at != std::string::npos; at = sLog.find("LAST SHOT FAILED", at + 1))
        ++uLines;
    EXPECT_EQ(uLines, 4u) << "one report of four lines";
}

TEST_F(GolfBallTest, ASteepLieIsAValidDropPointButNotAValidDropLie)
{
    // The slopes are tangents, rise over run. The limit for a lie is 20 degrees, so the two rows
    // stand on either side of it, while the drop point test ignores the slope.
    for (const auto& c : {std::pair{0.4663077f, false}, std::pair{0.2679492f, true}})  // 25 and 15 degrees
    {
        Course xCourse(0.0f, false, c.first);
        EXPECT_TRUE(VZ_GolfBall::IsValidDropPoint(VZ_Vector3(10, 0, 0)));
        EXPECT_EQ(VZ_GolfBall::IsValidDropLie(VZ_Vector3(10, 0, 0)), c.second) << c.first;
    }
    // The lie compares the ground normal's height with the least one within 20 degrees: the same
    // answer as the angle's arc cosine on both sides of the edge.
    const float fEdge = 0x1.e11f64p-1f;
    // fEdge is about 0.9396926, the cosine of 20 degrees (0.34906587 radians). It is the lowest
    // float that passes; the next one below it already gives an angle over the limit, so comparing
    // normal heights and comparing angles agree to the last bit.
    EXPECT_FALSE(SafeAcos(fEdge) > 0.34906587f);
    EXPECT_TRUE(SafeAcos(std::nextafter(fEdge, 0.0f)) > 0.34906587f);
}

// --- Holing -------------------------------------------------------------------------------------

TEST_F(GolfBallTest, OnlyABallAtRestTouchingTheCupIsHoled)
{
    Course xCourse(0.0f);
    VZ_GolfBall xBall(nullptr, 256, 0);
    VZ_PlacedEntity xCup(nullptr, VZ_Vector3(75, 0, 0));
    xCup.SetKind(PLACED_CUP);
    VZ_RigidBody xCupBody(nullptr, "Cup");
    // The cup body is given an owner of kind PLACED_CUP and the rim body has none. That difference
    // is what lets a contact with the cup be told from any other contact.
    xCupBody.SetOwner(&xCup);
    VZ_RigidBody xRimBody(nullptr, "Rim");
    VZ_ContactPoint xPoint{};
    xPoint.m_vNormal = VZ_Vector3(0, 1, 0);
    // Only the first row meets every condition. Each of the others fails in one: no contact with
    // the cup, still rolling, settling but not yet asleep even at 0.01 m, and resting 0.2 m from
    // the pin.
    struct Row {
        float fDistance;  // from the pin
        bool bTouchCup;
        INT iMotion;
        INT iHoled;
    } axRows[] = {
        {0.05f, true, VZ_MOTION_ASLEEP, 1},   {0.05f, false, VZ_MOTION_ASLEEP, 0},  // resting on the rim
        {0.05f, true, VZ_MOTION_ACTIVE, 0},                                         // still moving
        {0.01f, true, VZ_MOTION_SETTLING, 0}, {0.2f, true, VZ_MOTION_ASLEEP, 0},
    };
    for (const Row& r : axRows) {
        xBall.Place(5, VZ_Vector3(75.0f + r.fDistance, -0.05f, 0.0f), Identity(), false);
        // Contacts left by the placement are cleared so that the one recorded next stands alone.
        // The motion type must be set before Update, which judges the holing from both.
        xBall.ClearContactCount();
        xBall.RecordContact(r.bTouchCup ? &xCupBody : &xRimBody, xPoint, 0.0f, 1);
        xBall.SetMotionTypeDirect(r.iMotion);
        xBall.Update();
        EXPECT_EQ(xBall.BallInCup, r.iHoled) << r.fDistance << " " << r.bTouchCup << " " << r.iMotion;
    }
}

// --- Impacts ------------------------------------------------------------------------------------

TEST_F(GolfBallTest, ImpactScalarsBlendBySpeedAndAngle)
{
    Course xCourse;
    VZ_GolfBall xBall(nullptr, 256, 0);
    const float s = kScale;
    const VZ_Vector3 n(0, 1, 0);
    // Row two moves at 5 m/s, half of 10, so half of the 0.2 loss applies: 1 - 0.5 * 0.2 = 0.9.
    // Row three is past 10 m/s and takes the whole loss. Row four has the same speed as row two,
    // since 4 and 3 make 5, but keeps 0.964: the difference comes from the angle alone.
    struct Row {
        VZ_Vector3 v;  // m/s
        float a, b, c;
        float e;  // the velocity factor
    } axRows[] = {
        {{3, -20, 0}, 0.8f, 0.5f, 0.0f, 0.8f},   // no compression: the scalar at any speed
        {{0, -5, 0}, 0.8f, 0.5f, 1.0f, 0.9f},    // head-on at half of 10 m/s
        {{0, -20, 0}, 0.8f, 0.5f, 1.0f, 0.8f},   // head-on above 10 m/s
        {{4, -3, 0}, 0.8f, 0.5f, 1.0f, 0.964f},  // glancing slow impact keeps more
        {{4, -3, 0}, 0.8f, 0.5f, 0.5f, 0.952f},
    };
    for (const Row& r : axRows) {
        xBall.SetLinearVelocity(r.v * s);
        xBall.SetAngularVelocity(VZ_Vector3(0, 0, 200));
        // The last argument is the speed along the normal in world units. With the normal pointing
        // up it is just the y part, negative into the ground.
        xBall.ApplyImpactScalars(n, r.a, r.b, r.c, r.v.y * s);
        EXPECT_NEAR(xBall.GetLinearVelocity().x, r.v.x * s * r.e, 1e-3f);
        EXPECT_NEAR(xBall.GetLinearVelocity().y, r.v.y * s * r.e, 1e-3f);
        // The spin factor is not blended: 200 becomes 100 in every row, whatever the speed, angle
        // or compression.
        EXPECT_FLOAT_EQ(xBall.GetAngularVelocity().z, 200 * r.b);
    }

    // Spin grab: 10000 rpm or more takes the whole softness of the sliding part, half that spin half.
    const float fFullSpin = 10000.0f * 6.2831854820251465f / 60.0f;
    for (float fShare : {1.0f, 0.5f}) {
        xBall.SetLinearVelocity(VZ_Vector3(4, -3, 0) * s);
        xBall.SetAngularVelocity(VZ_Vector3(fFullSpin * fShare, 0, 0));
        xBall.ApplySpinGrab(n, 0.4f, -3 * s);
        // With the normal along y the sliding part is the 4 m/s along x. Full spin removes 40
        // percent and leaves 2.4 m/s, half that spin leaves 3.2, and the part along the normal
        // stays as it was.
        EXPECT_NEAR(xBall.GetLinearVelocity().x, (4 - 4 * 0.4f * fShare) * s, 1e-2f);
        EXPECT_FLOAT_EQ(xBall.GetLinearVelocity().y, -3 * s);
    }
}

TEST_F(GolfBallTest, OnlyAnImpactFasterThanOneMetrePerSecondTakesTheSurfaceScalars)
{
    Course xCourse;
    VZ_GolfBall xBall(nullptr, 256, 0);
    xBall.Place(VZ_GolfBall::PLACE_ON_GROUND, VZ_Vector3(0, 0, 0), Identity(), false);
    VZ_ContactPoint xPoint{};
    xPoint.m_vNormal = VZ_Vector3(0, 1, 0);  // from the ground towards the ball (ball is body A)
    const float s = kScale;
    // One ball runs through all rows, so the landings are running totals. A contact while moving
    // away is no landing; 0.9 m/s into the ground counts as one but leaves the velocity alone; 1.1
    // m/s counts and also changes it.
    struct Row {
        float fSpeed;  // m/s along the normal, negative into the ground
        bool bChanged;
        INT iLandings;
    } axRows[] = {{0.5f, false, 0}, {-0.9f, false, 1}, {-1.1f, true, 2}};
    for (const Row& r : axRows) {
        const VZ_Vector3 v(2.0f * s, r.fSpeed * s, 0.0f);
        xBall.SetLinearVelocity(v);
        xBall.OnCollision(xCourse.m_pxTerrainBody.get(), xPoint, 1);
        EXPECT_EQ(xBall.GetLinearVelocity() != v, r.bChanged) << r.fSpeed;
        EXPECT_EQ(xBall.GetLandingCount(), r.iLandings) << r.fSpeed;
    }
}

TEST_F(GolfBallTest, APlacedObjectTakesTheImpactValuesOfItsModel)
{
    Course xCourse;
    VZ_Model xModel;
    VZ_Obj3D xObject(nullptr, VZ_Vector3(0, 0, 0), &xModel, u"Hut.VQ2");
    VZ_RigidBody xWall(nullptr, "Obj3D");
    xWall.SetOwner(&xObject);
    VZ_ContactPoint xPoint{};
    xPoint.m_vNormal = VZ_Vector3(-1, 0, 0);  // the wall faces the ball coming along +x
    const float s = kScale;
    const float kNaN = std::numeric_limits<float>::quiet_NaN();
    // In row one 20 m/s becomes 12 and a spin of 100 becomes 25. In row three only the softness is
    // NaN, yet the valid 0.5 factors are dropped too: the values of a model are used together or
    // not at all.
    struct Row {
        float fSoftness, fCollision, fCompression, fAngular;
        float fLinear, fSpin;  // the factors the ball keeps
    } axRows[] = {
        {0.0f, 0.6f, 0.0f, 0.25f, 0.6f, 0.25f},  // a soft wall: the scalars at any speed
        {0.0f, 1.0f, 1.0f, 0.0f, 1.0f, 0.0f},    // the block's defaults: speed kept, spin lost
        {kNaN, 0.5f, 0.0f, 0.5f, 1.0f, 1.0f},    // a value from a bad file changes nothing
    };
    for (const Row& r : axRows) {
        // The object keeps pointing at this one model, so writing new values here is enough to
        // change the wall. The ball is new in each row and carries nothing over.
        xModel.m_afPhysics[VZ_Model::kPhysicsSoftness] = r.fSoftness;
        xModel.m_afPhysics[VZ_Model::kPhysicsCollisionScalar] = r.fCollision;
        xModel.m_afPhysics[VZ_Model::kPhysicsCompressionScalar] = r.fCompression;
        xModel.m_afPhysics[VZ_Model::kPhysicsAngularCollisionScalar] = r.fAngular;
        VZ_GolfBall xBall(nullptr, 256, 0);
        xBall.Place(VZ_GolfBall::PLACE_ON_GROUND, VZ_Vector3(0, 0, 0), Identity(), false);
        xBall.SetLinearVelocity(VZ_Vector3(20, 0, 0) * s);
        xBall.SetAngularVelocity(VZ_Vector3(0, 0, 100));
        xBall.OnCollision(&xWall, xPoint, 1);
        EXPECT_NEAR(xBall.GetLinearVelocity().x, 20 * s * r.fLinear, 1e-2f) << r.fCollision;
        EXPECT_FLOAT_EQ(xBall.GetAngularVelocity().z, 100 * r.fSpin) << r.fAngular;
    }
}

// --- Water --------------------------------------------------------------------------------------

TEST_F(GolfBallTest, WaterIsEnteredOnceAndAPredictionLeavesNoTrace)
{
    Course xCourse(1.0f);
    VZ_GolfBall xBall(nullptr, 256, 0);
    xBall.Place(5, VZ_Vector3(30.0f, 1.5f, 40.0f), Identity(), false);
    // Starting the shot runs a rest prediction with this same ball, which falls into the water on
    // the way. The two checks below show that the flag and the entry point it set have been
    // undone.
    xBall.BeginShot(xBall.GetPositionActual(), Identity(), VZ_Vector3(0, -4, 1) * kScale, VZ_Vector3(0, 0, 0));
    EXPECT_EQ(xBall.BallInWater, 0) << "the prediction clears what it set";
    EXPECT_EQ(xBall.GetWaterEntry(), VZ_Vector3(0, 0, 0));

    VZ_Vector3 vEntry{};
    // Sixty frames make one second. From 4 m/s downwards gravity would bring a free fall to about
    // 14 m/s, against the limit of 6 checked at the end.
    for (int i = 0; i < 60; ++i) {
        xCourse.m_xWorld.Update(1.0f / 60.0f, 0);
        xBall.Update();
        // Keeps the entry of the first frame that reports water. A zero vector can mean "not yet"
        // because the real entry lies near x = 30.
        if (xBall.BallInWater != 0 && vEntry == VZ_Vector3(0, 0, 0)) vEntry = xBall.GetWaterEntry();
    }
    ASSERT_EQ(xBall.BallInWater, 1);
    EXPECT_NEAR(vEntry.x, 30.0f, 0.1f);
    EXPECT_EQ(xBall.GetWaterEntry(), vEntry) << "later contacts with the water change nothing";
    EXPECT_GE(xBall.GetLandingCount(), 1);
    // A second entry at another point must be ignored, since the ball is already in the water.
    xBall.EnterWater(VZ_Vector3(1, 2, 3), true);
    EXPECT_EQ(xBall.GetWaterEntry(), vEntry);
    // The water's drag holds the sinking ball well below free fall (14 m/s after a second).
    EXPECT_GT(xBall.GetLinearVelocity().y, -6.0f * kScale);
}

// What the particle hooks were asked to start.
struct Spawned {
    // Copied by value: the template belongs to the function that spawns it and is gone once that
    // returns, so the pointer inside the recorded descriptor must not be followed later.
    ParticleSystemParams xParams;
    VZ_ParticleEmitterDesc xDesc;
    bool bOneShot;
};
std::vector<Spawned>& SpawnLog()
{
    // One log serves the whole test program, because the hook is a plain function and can carry no
    // state of its own. A test clears it before counting.
    static std::vector<Spawned> s_axLog;
    return s_axLog;
}
void* RecordSpawn(const VZ_ParticleEmitterDesc& xDesc, bool bOneShot)
{
    SpawnLog().push_back({xDesc.pxTemplate->GetParams(), xDesc, bOneShot});
    // The code that spawns one-shot effects drops the result, so null does no harm.
    return nullptr;
}

TEST_F(GolfBallTest, WaterAndSandThrowOneShotParticles)
{
    Course xCourse(1.0f);
    VZ_GolfBall xBall(nullptr, 256, 0);
    SpawnLog().clear();
    // Held until the end of the test, so every spawn below reaches the log. While the hook is
    // null, nothing is spawned at all.
    const VZ_ScopedHook xSpawnBack(ParticleHooks().pfnSpawn, RecordSpawn);

    // A water body's entry: ring and spray; the spray's speed follows the ball's.
    xBall.SetLinearVelocity(VZ_Vector3(0, -10, 0) * kScale);
    xBall.EnterWater(VZ_Vector3(30, 0.5f, 40), true);
    ASSERT_EQ(SpawnLog().size(), 2u);
    // This reference and the one to the spray point into the vector. The next spawn may move its
    // elements, so both are used up before the sand is thrown.
    const Spawned& xRing = SpawnLog()[0];
    EXPECT_TRUE(xRing.bOneShot);
    EXPECT_EQ(xRing.xParams.MaxParticles, 20);
    EXPECT_EQ(xRing.xParams.OriginType, 1);
    EXPECT_FLOAT_EQ(xRing.xDesc.vPosition.y, 0.51f);
    const Spawned& xSpray = SpawnLog()[1];
    EXPECT_EQ(xSpray.xParams.MaxParticles, 400);
    EXPECT_EQ(xSpray.xParams.OriginKind, 2);
    // The velocity set above is 10 m/s once the world scale is divided out, and the upper speed of
    // the spray is 0.3 of it.
    EXPECT_FLOAT_EQ(xSpray.xParams.InitSpeed[1], 3.0f);
    EXPECT_FLOAT_EQ(xSpray.xParams.MinHeight, 0.49f);
    EXPECT_NEAR(xSpray.xDesc.vBoxMax.x - xSpray.xDesc.vBoxMin.x, 2 * 0.0320025f, 1e-5f);

    // Once in the water, nothing more; in a prediction, no effects at all.
    xBall.EnterWater(VZ_Vector3(31, 0.5f, 40), true);
    EXPECT_EQ(SpawnLog().size(), 2u);

    // Sand out of a bunker without a texture: the fixed sand colour, thrown along the strike.
    xBall.Place(VZ_GolfBall::PLACE_ON_GROUND, VZ_Vector3(-75, 0, 0), Identity(), false);
    // The strike has length 10, so its direction is (0, 0.8, 0.6) and the lowest sand speed is
    // half of 10. The velocity is in metres per second, without the world scale.
    xBall.SandSplash(VZ_Vector3(0, 8, 6));
    ASSERT_EQ(SpawnLog().size(), 3u);
    const Spawned& xSand = SpawnLog()[2];
    EXPECT_EQ(xSand.xParams.MaxParticles, 200);
    EXPECT_FLOAT_EQ(xSand.xParams.ParticleColourRed[0], 190.0f / 255.0f);
    EXPECT_FLOAT_EQ(xSand.xParams.InitSpeed[0], 5.0f);
    EXPECT_FLOAT_EQ(xSand.xParams.InitDirectionY[1], 0.8f + 0.15f);
    EXPECT_FLOAT_EQ(xSand.xDesc.vPosition.y, xBall.GetPos().y - VZ_GolfBall::kRadius);
}

// --- Tee ----------------------------------------------------------------------------------------

TEST_F(GolfBallTest, TeeHeightFollowsTheRoundAndTheHole)
{
    Course xCourse(2.5f);
    VZ_GolfBall xBall(nullptr, 256, 0);
    const float h = 2.5f;
    // A peg needs the round's flag, a tee placement and a hole that is no putting range; each row
    // without one lacks a single condition. On a peg the centre is 0.046335 m above the ground,
    // 0.025 more than a radius. Only PLACE_ON_TEE_AT_HEIGHT uses the height of 2.6 passed in.
    struct Row {
        DWORD dwFlags;
        INT iMode;
        INT iPractice;
        float fY;  // centre
        bool bPeg;
    } axRows[] = {
        {VZ_ROUND_TEE_PEGS, VZ_GolfBall::PLACE_ON_TEE, 0, h + 0.046335f, true},
        {0, VZ_GolfBall::PLACE_ON_TEE, 0, h + VZ_GolfBall::kRadius - 0.001f, false},
        {VZ_ROUND_TEE_PEGS, VZ_GolfBall::PLACE_ON_GROUND, 0, h + VZ_GolfBall::kRadius - 0.001f, false},
        {VZ_ROUND_TEE_PEGS, VZ_GolfBall::PLACE_ON_TEE_AT_HEIGHT, 0, 2.6f, true},
        {VZ_ROUND_TEE_PEGS, VZ_GolfBall::PLACE_ON_TEE, 3, h + VZ_GolfBall::kRadius - 0.001f, false},  // putting range
    };
    for (const Row& r : axRows) {
        xCourse.m_xRound.m_dwFlags = r.dwFlags;
        xCourse.m_xCourse.GetCurrentHole()->m_iPracticeKind = r.iPractice;
        // The same ball is placed again in every row, so the rows without a peg also show that the
        // peg of an earlier row has been given up.
        xBall.Place(r.iMode, VZ_Vector3(-30.0f, 2.6f, 5.0f), Identity(), false);
        EXPECT_NEAR(xBall.GetPos().y, r.fY, 1e-5f) << r.iMode;
        EXPECT_NEAR(xBall.GetPositionMetres().y, r.fY, 1e-5f);
        EXPECT_EQ(xBall.IsOnTee(), r.bPeg);
        ASSERT_EQ(xBall.GetTee() != nullptr, r.bPeg);
        if (r.bPeg) {
            // The peg stands on the ground even in the row where the ball is held at 2.6.
            EXPECT_EQ(xBall.GetTee()->GetPositionMetres(), VZ_Vector3(-30.0f, h, 5.0f));
        }
    }
}

TEST_F(GolfBallTest, ATeeShotLeavesThePegUpwardsAndKnocksIt)
{
    Course xCourse(0.0f);
    xCourse.m_xRound.m_dwFlags = VZ_ROUND_TEE_PEGS;
    VZ_GolfBall xBall(nullptr, 256, 0);
    xBall.Place(VZ_GolfBall::PLACE_ON_TEE, VZ_Vector3(-40, 0, 0), Identity(), false);
    // A slow, flat strike: the ball must not be driven down through its peg into the ground.
    xBall.StrikeBall(VZ_Vector3(0, 0, 2.0f), VZ_Vector3(0, 0, 0), false);
    EXPECT_TRUE(xBall.WasStruckFromTee());
    xCourse.m_xWorld.Update(0.01f, 0);
    // After a single step of 0.01 s the centre must be more than a radius up, so the ball has not
    // been pressed into the ground at 0.
    EXPECT_GT(xBall.GetPositionMetres().y, VZ_GolfBall::kRadius);
    EXPECT_GE(xBall.GetLinearVelocity().y, 0.0f);
    ASSERT_NE(xBall.GetTee(), nullptr);
    EXPECT_NE(xBall.GetTee()->GetLinearVelocity(), VZ_Vector3(0, 0, 0));
}

// --- Predictions --------------------------------------------------------------------------------

TEST_F(GolfBallTest, PredictRollLeavesTheWorldBitForBit)
{
    Course xCourse(0.0f, true);
    xCourse.m_xRound.m_dwFlags = VZ_ROUND_TEE_PEGS;
    VZ_GolfBall xBall(nullptr, 256, 0);
    xBall.Place(VZ_GolfBall::PLACE_ON_TEE, VZ_Vector3(-40, 0, 0), Identity(), false);
    VZ_Vector3 v, w;
    // A sand wedge: its 105 m stay on this small course.
    DriverLaunch(CLUB_SAND_WEDGE, &v, &w);
    xBall.StrikeBall(v, w, false);
    const VZ_Vector3 vPredicted = xBall.GetPredictedRest();
    EXPECT_GT(vPredicted.z, 60.0f);

    // The counts add up: the prediction is repeated after 0, 1 and 201 frames, so it is tried
    // right after the strike, one frame later and well into the shot.
    for (int iFrame : {0, 1, 200}) {
        for (int i = 0; i < iFrame; ++i) {
            xCourse.m_xWorld.Update(1.0f / 60.0f, 0);
            xBall.Update();
        }
        const std::vector<uint32_t> auBefore = WorldBits(xCourse.m_xWorld);
        // The random state belongs to the ball and is not among the body bits, so it needs its own
        // comparison. A prediction that used up numbers would change the rest of the real shot.
        const uint32_t uRandom = xBall.GetRandomState();
        VZ_Vector3 vRest;
        xBall.PredictRoll(&vRest, nullptr);
        EXPECT_EQ(WorldBits(xCourse.m_xWorld), auBefore) << "after frame " << iFrame;
        EXPECT_EQ(xBall.GetRandomState(), uRandom);
    }
}

TEST_F(GolfBallTest, CarryOfALaunchOverFlatGround)
{
    Course xCourse;
    VZ_GolfBall xBall(nullptr, 256, 0);
    // Spin comes first and velocity second here, the reverse of StrikeBall. A ball sent straight
    // up comes down where it started, so its carry is 0.
    EXPECT_EQ(xBall.PredictCarry(VZ_Vector3(0, 0, 0), VZ_Vector3(0, 30, 0)), 0.0f);

    // Fills the carries read in the loop below, so it has to run before the first comparison.
    VZ_Clubs::InitCarryTables();
    for (int iClub : {CLUB_DRIVER, CLUB_7_IRON, CLUB_SAND_WEDGE}) {
        VZ_Vector3 v, w;
        DriverLaunch(iClub, &v, &w);
        const std::vector<uint32_t> auBefore = WorldBits(xCourse.m_xWorld);
        const float fCarry = xBall.PredictCarry(w, v);
        // The last step of the table is compared with a launch at power 1.0. The tolerance is 5
        // percent: for a table carry of 100 m the flight may differ by 5 m.
        const float fTable = VZ_Clubs::Get(iClub)->Carries[kCarrySteps - 1];
        std::printf("club %d: world flight carry %.2f m, club table carry %.2f m\n", iClub, fCarry, fTable);
        EXPECT_NEAR(fCarry, fTable, 0.05f * fTable) << iClub;
        EXPECT_EQ(WorldBits(xCourse.m_xWorld), auBefore);
    }

    // The flight's stop test: on at height 0, stopped with the crossing kept just below it.
    xBall.SetPositionActual(VZ_Vector3(300.0f, 0.0f, 500.0f), 1);
    // The result 1 lets the flight go on and 0 ends it. Height 0 itself still goes on; only a
    // point below it stops the flight and is kept as the crossing.
    EXPECT_EQ(VZ_GolfBall::CarryCrossingCallback(&xBall), 1);
    xBall.SetPositionActual(VZ_Vector3(310.0f, -0.5f, 520.0f), 1);
    EXPECT_EQ(VZ_GolfBall::CarryCrossingCallback(&xBall), 0);
    EXPECT_EQ(xBall.GetCarryCrossing(), VZ_Vector3(310.0f, -0.5f, 520.0f));
}

TEST_F(GolfBallTest, SimulateFlightLandsWhereTheBallsOwnFlightFirstTouchesTheGround)
{
    Course xCourse(0.0f, true);
    xCourse.m_xRound.m_dwFlags = VZ_ROUND_TEE_PEGS;
    VZ_GolfBall xBall(nullptr, 256, 0);
    // Held a metre up, clear of the ground: the real shot's first substeps touch nothing.
    xBall.Place(VZ_GolfBall::PLACE_ON_TEE_AT_HEIGHT, VZ_Vector3(-40, xCourse.Height(-40, 0) + 1.0f, 0), Identity(),
                false);
    xCourse.m_xRound.m_iClub = CLUB_SAND_WEDGE;
    VZ_Vector3 v, w;
    DriverLaunch(CLUB_SAND_WEDGE, &v, &w);
    // A sideways 3 m/s is added, so the landing differs from the start in x as well as in z and
    // both coordinates are really tested.
    v = VZ_Vector3(v.x + 3.0f, v.y, v.z);  // across the rolling ground

    const std::vector<uint32_t> auBefore = WorldBits(xCourse.m_xWorld);
    VZ_Vector3 vLanding, vLandingVelocity;
    // The spin from DriverLaunch is not used. The velocity and spin returned here go both into the
    // simulated flight and into the real strike below, so that the two flights start alike.
    const VZ_ShotOutcome xShot = xCourse.m_xRound.Strike(xBall, v, 0.3f, false);
    ASSERT_TRUE(xBall.SimulateFlight(xShot.Velocity, xShot.Spin, &vLandingVelocity, &vLanding));
    EXPECT_EQ(WorldBits(xCourse.m_xWorld), auBefore);
    EXPECT_LT(vLandingVelocity.y, 0.0f);
    // The landing is the position of the centre, so a radius is taken off before it is compared
    // with the terrain, within 5 cm.
    EXPECT_NEAR(vLanding.y - VZ_GolfBall::kRadius, xCourse.Height(vLanding.x, vLanding.z), 0.05f);

    // The real shot: the world's own solver, stepping it with every collision, first meets the
    // ground (its rest prediction records the point at that substep) within one substep's
    // travel of the predicted landing.
    v = xShot.Velocity;
    w = xShot.Spin;
    EXPECT_GT(w.Length(), 0.0f);  // the club's backspin, turned by the swing's spin
    xBall.StrikeBall(v, w, false);
    // No world step has run since the strike; the landing comes from the rest prediction that
    // StrikeBall makes itself.
    ASSERT_TRUE(xBall.HasPredictedLanding());
    // The horizontal speed at landing times a substep of 0.01 s, plus 2 cm: at 10 m/s the two
    // landings may lie 0.12 m apart.
    const float fStepTravel =
        SquareRoot(vLandingVelocity.x * vLandingVelocity.x + vLandingVelocity.z * vLandingVelocity.z) * 0.01f + 0.02f;
    EXPECT_NEAR(xBall.GetPredictedLanding().x, vLanding.x, fStepTravel);
    EXPECT_NEAR(xBall.GetPredictedLanding().z, vLanding.z, fStepTravel);
}

TEST_F(GolfBallTest, LaunchRollsFromTheLandingAndRestoresTheWorld)
{
    Course xCourse;
    VZ_GolfBall xBall(nullptr, 256, 0);
    xBall.Place(VZ_GolfBall::PLACE_ON_GROUND, VZ_Vector3(-40, 0, 0), Identity(), false);
    VZ_Vector3 v, w;
    DriverLaunch(CLUB_SAND_WEDGE, &v, &w);
    const VZ_ShotOutcome xShot = xCourse.m_xRound.Strike(xBall, v, 0.0f, false);
    VZ_Vector3 vLanding, vLandingVelocity;
    ASSERT_TRUE(xBall.SimulateFlight(xShot.Velocity, xShot.Spin, &vLandingVelocity, &vLanding));

    const std::vector<uint32_t> auBefore = WorldBits(xCourse.m_xWorld);
    const uint32_t uRandom = xBall.GetRandomState();
    // The distance counts from where the ball lies, not from the landing point, so it includes the
    // carry as well as the roll.
    const float fTravel = xBall.Launch(vLanding, vLandingVelocity);
    EXPECT_EQ(WorldBits(xCourse.m_xWorld), auBefore);
    EXPECT_EQ(xBall.GetRandomState(), uRandom);
    // The height is compared with itself, so this line tests x and z; the bits compared above
    // cover the height.
    EXPECT_EQ(xBall.GetPos(), VZ_Vector3(-40.0f, xBall.GetPos().y, 0.0f));
    // It rolls on past the landing point, along the shot.
    const float fCarry = vLanding.z - 0.0f;
    EXPECT_GT(fTravel, fCarry);
    EXPECT_LT(fTravel, fCarry + 60.0f);
}

// --- Repeatable shots ---------------------------------------------------------------------------

struct ShotResult {
    // The bits of the ball after each frame, followed by its random state.
    std::vector<uint32_t> auTrace;
    VZ_Vector3 vStart, vLanding, vRest;
    float fApex = 0.0f;
};

ShotResult PlayDrive()
{
    ShotResult x;
    Course xCourse(0.0f, true);
    xCourse.m_xRound.m_dwFlags = VZ_ROUND_TEE_PEGS;
    VZ_Environment::Get().SetWindAngle(0.6f);
    VZ_Environment::Get().SetWindSpeed(4.0f);
    // Seeded before the ball is made, so that a second run in the same process starts from the
    // same numbers whatever the first one has used up.
    SeedRandom(77);
    VZ_GolfBall xBall(nullptr, 256, 0);
    xBall.Place(VZ_GolfBall::PLACE_ON_TEE, VZ_Vector3(-100, 0, -40), Identity(), false);
    VZ_Vector3 v, w;
    DriverLaunch(CLUB_DRIVER, &v, &w);
    xCourse.m_xRound.m_fAim = 0.9f;
    xCourse.m_xRound.m_iClub = CLUB_DRIVER;
    // Turns the +z launch by the aim of 0.9 radians: x gets about 0.783 and z about 0.622 of the
    // horizontal speed, which keeps its size. The y part is unchanged.
    const VZ_Vector3 vStart(v.z * Sine(0.9f), v.y, v.z * Cosine(0.9f));
    const VZ_ShotOutcome xShot = xCourse.m_xRound.Strike(xBall, vStart, 0.3f, true);
    xBall.StrikeBall(xShot.Velocity, xShot.Spin, false);
    x.vStart = xBall.GetShotStart();
    // At most 1800 frames, or 30 seconds, so a ball that never falls asleep cannot hang the test.
    for (int i = 0; i < 60 * 30 && xBall.GetMotionType() != VZ_MOTION_ASLEEP; ++i) {
        xCourse.m_xWorld.Update(1.0f / 60.0f, 0);
        xBall.Update();
        AppendBody(x.auTrace, xBall);
        x.fApex = std::max(x.fApex, xBall.GetPositionMetres().y);
    }
    const uint32_t uRandom = xBall.GetRandomState();
    // Added last: two runs with equal motion but a different count of random draws must still
    // differ.
    AppendBits(x.auTrace, &uRandom, sizeof uRandom);
    x.vLanding = xBall.GetFirstLanding();
    x.vRest = xBall.GetPositionMetres();
    return x;
}

TEST_F(GolfBallTest, TheSameDriveGivesTheSameBitsEveryRun)
{
    const ShotResult a = PlayDrive();
    const ShotResult b = PlayDrive();
    // Two empty traces would be equal, so the comparison below means something only when frames
    // were recorded.
    ASSERT_FALSE(a.auTrace.empty());
    EXPECT_EQ(a.auTrace, b.auTrace);
    // Carry and total are measured in the ground plane from the strike point; height plays no
    // part.
    const float fCarry = SquareRoot((a.vLanding.x - a.vStart.x) * (a.vLanding.x - a.vStart.x) +
                                    (a.vLanding.z - a.vStart.z) * (a.vLanding.z - a.vStart.z));
    const float fTotal = SquareRoot((a.vRest.x - a.vStart.x) * (a.vRest.x - a.vStart.x) +
                                    (a.vRest.z - a.vStart.z) * (a.vRest.z - a.vStart.z));
    std::printf("drive: carry %.1f m, total %.1f m, apex %.1f m\n", fCarry, fTotal, a.fApex);
    EXPECT_GT(fCarry, 180.0f);
    EXPECT_GT(fTotal, fCarry);
    // 0xc0400000 has the sign bit set, an exponent of 1 and a mantissa of 1.5, which is -3.0 as a
    // float.
    EXPECT_EQ(VZ_GolfBall::ShotSeed(VZ_Vector3(1, 2, 3), VZ_Vector3(4, 5, 6), VZ_Vector3(7, 8, 9)), 0xc0400000u)
        << "the seed is the bit pattern of the ordered float sum, -3";
}

// A putt on the green and every frame of it, from a ball put at the spot by the placement, after
// an earlier putt elsewhere when there is one (its roll leaves the ball turned). Frames of one
// substep each, so that the world's leftover time plays no part.
std::vector<uint32_t> PuttFromTheSpot(void (*pfnPlace)(VZ_GolfBall&, const VZ_GolfBall&), bool bEarlierPutt)
{
    Course xCourse(0.0f, false, 0.03f);
    xCourse.m_xRound.m_iClub = CLUB_PUTTER;
    // A new ball at the spot, out of the world: the state the record and the saved game carry.
    VZ_GolfBall xSpot(nullptr, 64, 0);
    xSpot.Place(VZ_GolfBall::PLACE_ON_GROUND, VZ_Vector3(70, 0, 0), Identity(), false);
    // Out of the world the spot ball cannot be hit by the putted one, but its state can still be
    // read by the placements.
    xCourse.m_xWorld.RemoveBody(&xSpot);
    VZ_GolfBall xBall(nullptr, 64, 0);
    // Rolls the ball until it sleeps or 2000 steps of 0.01 s, 20 seconds, have passed. The earlier
    // putt passes null because only its effect on the ball matters, not its trace.
    auto Roll = [&](std::vector<uint32_t>* pauTrace) {
        for (int i = 0; i < 100 * 20 && xBall.GetMotionType() != VZ_MOTION_ASLEEP; ++i) {
            xCourse.m_xWorld.Update(0.01f, 0);
            xBall.Update();
            if (pauTrace != nullptr) AppendBody(*pauTrace, xBall);
        }
    };
    if (bEarlierPutt) {
        xBall.Place(VZ_GolfBall::PLACE_ON_GROUND, VZ_Vector3(66, 0, 3), Identity(), false);
        xBall.StrikeBall(VZ_Vector3(2.0f, 0.0f, -0.3f), VZ_Vector3(0, 0, 0), false);
        Roll(nullptr);
    }
    // After this call a ball that has already rolled must match a new one in everything that
    // affects the putt. Any leftover turn, contact, timer or random state would show in the trace.
    pfnPlace(xBall, xSpot);
    xBall.StrikeBall(VZ_Vector3(1.5f, 0.0f, 0.0f), VZ_Vector3(0, 0, 0), false);
    std::vector<uint32_t> auTrace;
    // The predicted rest goes in first, so a difference in the prediction is caught even if the
    // real roll comes out the same.
    AppendBits(auTrace, &xBall.GetPredictedRest(), sizeof(VZ_Vector3));
    Roll(&auTrace);
    const uint32_t uRandom = xBall.GetRandomState();
    AppendBits(auTrace, &uRandom, sizeof uRandom);
    return auTrace;
}

TEST_F(GolfBallTest, APuttFromAPlacedBallKeepsNothingOfWhereTheBallLayBefore)
{
    // The four ways a ball can be put at a spot. The lambdas capture nothing, which is what lets
    // them be stored as plain function pointers.
    struct Row {
        const char* szPlacement;
        void (*pfnPlace)(VZ_GolfBall& xBall, const VZ_GolfBall& xSpot);
    } axRows[] = {
        {"place", [](VZ_GolfBall& b,
                     const VZ_GolfBall& x) { b.Place(VZ_GolfBall::PLACE_ON_GROUND, x.GetPos(), Identity(), false); }},
        {"network placement",
         [](VZ_GolfBall& b, const VZ_GolfBall& x) {
             // A fatal assertion returns from the enclosing function, which must return void. Here
             // it leaves only the lambda: the putt still runs and the failure is reported all the
             // same.
             ASSERT_TRUE(b.SetStateFromMessage(x.GetPositionActual(), VZ_GolfBall::PLACE_ON_GROUND, Identity()));
         }},
        {"replay record",
         [](VZ_GolfBall& b, const VZ_GolfBall& x) {
             VZ_GolfBallRecord xRecord{};
             x.GetStateRecord(&xRecord);
             ASSERT_TRUE(b.SetStateFromRecord(xRecord));
         }},
        {"saved game",
         [](VZ_GolfBall& b, const VZ_GolfBall& x) {
             TiXmlElement xRoot("Player");
             ASSERT_TRUE(x.WriteXML(&xRoot));
             ASSERT_TRUE(b.ReadXML(&xRoot));
         }},
    };
    const std::vector<uint32_t> auFirst = PuttFromTheSpot(axRows[0].pfnPlace, false);
    // A ball that fell asleep at once would leave only a few words, and such traces could match
    // without proving anything.
    ASSERT_GT(auFirst.size(), 100u);
    // The plain placement is run again with an earlier putt and compared with the run that had
    // none, so even the first row tests something.
    for (const Row& r : axRows) EXPECT_EQ(PuttFromTheSpot(r.pfnPlace, true), auFirst) << r.szPlacement;
}

// --- Saved state --------------------------------------------------------------------------------

// Every default of a new ball's record against fixed bytes: over the origin, its centre a
// millimetre less than its radius up (0.020335f = 0x3ca69596), unturned (the identity matrix,
// 1.0f = 0x3f800000), not holed, not in water, the cup untouched.
TEST_F(GolfBallTest, ANewBallsRecordMatchesTheFixedBytes)
{
    VZ_GolfBall xBall(nullptr, 256, 0);
    VZ_GolfBallRecord xRecord{};
    xBall.GetStateRecord(&xRecord);
    BYTE abBytes[VZ_GolfBallRecord::kSize];
    xRecord.Write(abBytes);
    // Bytes 4 to 7 are the y of the position with the low byte first, 0x3ca69596. Bytes not listed
    // here are zero.
    BYTE abExpected[VZ_GolfBallRecord::kSize] = {0, 0, 0, 0, 0x96, 0x95, 0xa6, 0x3c};
    for (int i = 0; i < 4; ++i) {  // the diagonal of the orientation, from byte 12
        // The matrix is 4 by 4 floats: a row of 16 bytes plus one column of 4 gives the step of
        // 20, so the diagonal lies at bytes 12, 32, 52 and 72. With the low byte first 1.0f is 00
        // 00 80 3f, so only its last two bytes need setting.
        abExpected[12 + 20 * i + 2] = 0x80;
        abExpected[12 + 20 * i + 3] = 0x3f;
    }
    for (size_t i = 0; i < sizeof abBytes; ++i) EXPECT_EQ(abBytes[i], abExpected[i]) << "byte " << i;
}

TEST_F(GolfBallTest, RecordRoundTripAndRefusalOfBadValues)
{
    Course xCourse(1.0f);
    VZ_GolfBall xBall(nullptr, 256, 0);
    VZ_GolfBallRecord xRecord{};
    // The negative zero here and the denormal 1e-40 below would be lost by any step that rounds or
    // flushes small values. The bytes are compared because == takes -0.0 and 0.0 as equal.
    xRecord.m_vPosition = VZ_Vector3(1234.5f, 102.1335f, -0.0f);
    VZ_Matrix::RotationY(xRecord.m_xOrientation, 0.7f);
    xRecord.m_iInCup = 0;
    xRecord.m_iInWater = 1;
    xRecord.m_iCupTouch = 1;
    xRecord.m_vWaterEntry = VZ_Vector3(1e-40f, 2.0f, 3.0f);

    BYTE abBytes[VZ_GolfBallRecord::kSize];
    xRecord.Write(abBytes);
    VZ_GolfBallRecord xRead{};
    ASSERT_TRUE(VZ_GolfBallRecord::Read(abBytes, sizeof abBytes, &xRead));
    EXPECT_EQ(std::memcmp(&xRead, &xRecord, sizeof xRecord), 0);
    // One byte short is refused outright rather than read in part.
    EXPECT_FALSE(VZ_GolfBallRecord::Read(abBytes, sizeof abBytes - 1, &xRead));
    EXPECT_EQ(abBytes[0], 0x00);  // little-endian: 1234.5f is 0x449a5000
    EXPECT_EQ(abBytes[3], 0x44);

    ASSERT_TRUE(xBall.SetStateFromRecord(xRead));
    VZ_GolfBallRecord xBack{};
    xBall.GetStateRecord(&xBack);
    EXPECT_EQ(std::memcmp(&xBack, &xRecord, sizeof xRecord), 0);
    EXPECT_EQ(xBall.GetMotionType(), VZ_MOTION_ASLEEP);

    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    const float fInf = std::numeric_limits<float>::infinity();
    struct Bad {
        const char* szWhat;
        // The NaN and the infinity are passed in as arguments because a lambda kept as a plain
        // function pointer cannot capture them.
        void (*pfnSpoil)(VZ_GolfBallRecord&, float, float);
        // False for the water entry, because a network placement carries just a position, a mode
        // and an orientation.
        bool bPlacement;  // a network placement carries the same value
    } axBad[] = {
        {"NaN position", [](VZ_GolfBallRecord& r, float n, float) { r.m_vPosition.y = n; }, true},
        {"infinite position", [](VZ_GolfBallRecord& r, float, float i) { r.m_vPosition.x = -i; }, true},
        {"NaN orientation", [](VZ_GolfBallRecord& r, float n, float) { r.m_xOrientation.m[2][1] = n; }, true},
        {"infinite water entry", [](VZ_GolfBallRecord& r, float, float i) { r.m_vWaterEntry.z = i; }, false},
        {"off the course", [](VZ_GolfBallRecord& r, float, float) { r.m_vPosition.x = 1.0e6f; }, true},
        {"off the course far north", [](VZ_GolfBallRecord& r, float, float) { r.m_vPosition.z = 13000.0f; }, true},
    };
    for (const Bad& b : axBad) {
        VZ_GolfBallRecord xSpoilt = xRecord;
        b.pfnSpoil(xSpoilt, fNaN, fInf);
        BYTE abSpoilt[VZ_GolfBallRecord::kSize];
        xSpoilt.Write(abSpoilt);
        // The bad value survives the bytes and the reader accepts it, so the refusal on the next
        // line is made by the ball itself.
        ASSERT_TRUE(VZ_GolfBallRecord::Read(abSpoilt, sizeof abSpoilt, &xSpoilt));
        EXPECT_FALSE(xBall.SetStateFromRecord(xSpoilt)) << b.szWhat;
        xBall.GetStateRecord(&xBack);
        // The ball still holds the good record set before the loop. A refusal after some fields
        // had been copied would show here.
        EXPECT_EQ(std::memcmp(&xBack, &xRecord, sizeof xRecord), 0) << b.szWhat << ": the ball keeps its state";
        if (b.bPlacement) {
            EXPECT_FALSE(xBall.SetStateFromMessage(xSpoilt.m_vPosition, 2, xSpoilt.m_xOrientation)) << b.szWhat;
        }
    }
}

TEST_F(GolfBallTest, SavedGameKeepsTheBallBitForBitAndRefusesBadValues)
{
    Course xCourse(1.0f);
    VZ_GolfBall xBall(nullptr, 256, 0);
    xBall.Place(VZ_GolfBall::PLACE_ON_GROUND, VZ_Vector3(12.345f, 0, -6.789f), Identity(), false);
    xBall.BallInWater = 1;
    // A negative zero and a denormal, which decimal text could easily lose. The file stores each
    // float as its bits in hexadecimal, as the spoilt values below show.
    xBall.LastHitFrom = VZ_Vector3(-0.0f, 1e-39f, 3.3f);
    VZ_Matrix xTurn;
    xBall.SetOrientation(VZ_Matrix::RotationY(xTurn, 2.1f));

    TiXmlElement xRoot("Player");
    ASSERT_TRUE(xBall.WriteXML(&xRoot));
    VZ_GolfBall xCopy(nullptr, 256, 0);
    ASSERT_TRUE(xCopy.ReadXML(&xRoot));
    EXPECT_EQ(xCopy.BallInCup, xBall.BallInCup);
    EXPECT_EQ(xCopy.BallInWater, 1);
    EXPECT_EQ(std::memcmp(&xCopy.LastHitFrom, &xBall.LastHitFrom, sizeof(VZ_Vector3)), 0);
    EXPECT_EQ(std::memcmp(&xCopy.GetPositionActual(), &xBall.GetPositionActual(), sizeof(VZ_Vector3)), 0);
    EXPECT_EQ(std::memcmp(&xCopy.GetOrientation(), &xBall.GetOrientation(), sizeof(VZ_Matrix)), 0);
    EXPECT_EQ(std::memcmp(&xCopy.GetPos(), &xBall.GetPos(), sizeof(VZ_Vector3)), 0);

    TiXmlElement xEmpty("Player");
    // An element without a saved ball inside is refused.
    EXPECT_FALSE(xCopy.ReadXML(&xEmpty));

    struct Bad {
        const char* szElement;
        const char* szText;
    } axBad[] = {
        {"PosActual", "7fc00000, 0, 0"},    // NaN
        {"m_xPos", "0, 7f800000, 0"},       // infinity
        {"LastHitFrom", "ff800000, 0, 0"},  // minus infinity
        {"PosActual", "4a000000, 0, 0"},    // 2097152 units: off the course
    };
    for (const Bad& b : axBad) {
        TiXmlElement xSpoilt("Player");
        xBall.WriteXML(&xSpoilt);
        // WriteXML puts the ball in a GolfBall element under the element it is given, with one
        // child for each value.
        TiXmlElement* pxValue = xSpoilt.FirstChildElement("GolfBall")->FirstChildElement(b.szElement);
        ASSERT_NE(pxValue, nullptr);
        pxValue->Clear();
        // The element takes ownership of the new text node and deletes it with the rest of the
        // tree, so it must not be deleted here.
        pxValue->LinkEndChild(new TiXmlText(b.szText));
        VZ_GolfBall xTarget(nullptr, 256, 0);
        const VZ_Vector3 vBefore = xTarget.GetPositionActual();
        EXPECT_FALSE(xTarget.ReadXML(&xSpoilt)) << b.szElement << " " << b.szText;
        EXPECT_EQ(xTarget.GetPositionActual(), vBefore);
        // The saved ball has this flag set to 1. If a refused load had copied the flag before
        // meeting the bad value, it would read 1 here.
        EXPECT_EQ(xTarget.BallInWater, 0);
    }
}

// --- Drawing ------------------------------------------------------------------------------------

TEST_F(GolfBallTest, FarBallsAreDrawnLargerUpToFifteenTimes)
{
    Course xCourse;
    VZ_GolfBall xBall(nullptr, 256, 0);
    SetSceneCamera(VZ_SceneCamera::LookAt(VZ_Vector3(0, 0, 0), VZ_Vector3(0, 0, 1), 0.8f, 1.0f, 0.1f, 3000.0f));
    // The scale rises in a straight line from 1.1 at 20 m to 15 at 300 m and stays flat on either
    // side. 160 m is halfway, and (1.1 + 15) / 2 = 8.05.
    const struct {
        float fDistance, fScale;
    } axRows[] = {{10.0f, 1.1f}, {20.0f, 1.1f}, {160.0f, 8.05f}, {300.0f, 15.0f}, {900.0f, 15.0f}};
    for (const auto& r : axRows)
        EXPECT_NEAR(xBall.GetDistanceScale(VZ_Vector3(0, 0, r.fDistance)), r.fScale, 1e-4f) << r.fDistance;
    // The camera is shared by the whole process, so a default one is put back for the tests that
    // follow.
    SetSceneCamera(VZ_SceneCamera());
}

// --- Air ----------------------------------------------------------------------------------------

TEST_F(GolfBallTest, WindGrowsWithHeightAboveTheStrikeAndLiftNeedsSpin)
{
    Course xCourse;
    VZ_GolfBall xBall(nullptr, 256, 0);
    VZ_Environment::Get().SetWindAngle(0.0f);  // towards +z
    VZ_Environment::Get().SetWindSpeed(10.0f);
    // At the strike height and below it half of the full wind force acts. It grows in a straight
    // line up to 9.144 m and then stays: 4.572 is halfway, which gives 0.025 + 0.0125 = 0.0375.
    struct Row {
        float fHeight;  // above the strike point
        float fForce;   // per world scale
    } axRows[] = {{0.0f, 0.025f}, {-3.0f, 0.025f}, {4.572f, 0.0375f}, {9.144f, 0.05f}, {30.0f, 0.05f}};
    for (const Row& r : axRows) {
        // The strike point is 5 m up and is given in metres, while the position on the next line
        // is in world units. A wind measured from zero instead of from the strike would fail every
        // row below the top.
        xBall.LastHitFrom = VZ_Vector3(0, 5, 0);
        xBall.SetPositionActual(VZ_Vector3(0, 5 + r.fHeight, 0) * kScale, 1);
        xBall.SetLinearVelocity(VZ_Vector3(0, 0, 0));
        xBall.SetAngularVelocity(VZ_Vector3(0, 0, 0));
        // Without contacts the ball counts as in the air, so no surface has a part in the force.
        xBall.ClearContactCount();
        const VZ_Vector3 vBefore = xBall.GetForce();
        xBall.ApplyForces(0.01f, nullptr);
        // Only the difference is tested, so a force already waiting on the body does not matter.
        const VZ_Vector3 f = xBall.GetForce() - vBefore;
        EXPECT_NEAR(f.z, r.fForce * kScale, 1e-4f) << r.fHeight;
        EXPECT_NEAR(f.x, 0.0f, 1e-5f);
        EXPECT_EQ(f.y, 0.0f);
        // Adding the negated sum empties the gathered force, so the next row starts from zero.
        xBall.AddForce(-xBall.GetForce());
    }

    // Back spin about x for a ball flying along +z: drag against the motion, lift upwards.
    VZ_Environment::Get().SetWindSpeed(0.0f);
    xBall.SetLinearVelocity(VZ_Vector3(0, 0, 40) * kScale);
    // Spin about -x crossed with motion along +z points along +y, which is the lift expected
    // below.
    xBall.SetAngularVelocity(VZ_Vector3(-300, 0, 0));
    const VZ_Vector3 vBefore = xBall.GetForce();
    xBall.ApplyForces(0.01f, nullptr);
    const VZ_Vector3 f = xBall.GetForce() - vBefore;
    EXPECT_LT(f.z, 0.0f);
    EXPECT_GT(f.y, 0.0f);
    EXPECT_EQ(f.x, 0.0f);
    // Spin is the first argument and velocity the second: no spin gives no lift at 40, and no
    // speed gives no drag even with a spin of 100.
    EXPECT_EQ(VZ_GolfBall::LiftCoefficient(VZ_Vector3(0, 0, 0), VZ_Vector3(40, 0, 0)), 0.0f);
    EXPECT_EQ(VZ_GolfBall::DragCoefficient(VZ_Vector3(0, 0, 100), VZ_Vector3(0, 0, 0)), 0.0f);
}
}  // namespace
}  // namespace VZR
