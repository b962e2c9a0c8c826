// The play layer on the sample course: a round's start and end passes give the course back
// unchanged, the shadow splits follow the option, and the world holds the terrain body.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "course/VZ_CourseTestSupport.h"
#include "course/VZ_Cup.h"
#include "features/VZ_Hybrid.h"
#include "features/VZ_Line.h"
#include "render/VZ_SceneView.h"
#include "foundation/VZ_EntityRegistry.h"
#include "foundation/VZ_EntityList.h"
#include "features/VZ_PlacedEntity.h"
#include "foundation/VZ_EntityQuadTree.h"
#include "foundation/VZ_GameClock.h"
#include "foundation/VZ_Entity.h"
#include "foundation/VZ_GameOptions.h"
#include "foundation/VZ_MusicPlayer.h"
#include "physics/VZ_PhysicsTestSupport.h"
#include "physics/VZ_PhysicsWorld.h"
#include "golfphysics/VZ_GolfBall.h"
#include "golfphysics/VZ_Clubs.h"
#include "golfphysics/VZ_GolfBallTestSupport.h"
#include "physics/VZ_Environment.h"
#include "course/VZ_Hole.h"
#include "golfphysics/VZ_PlayLayer.h"
#include "golfphysics/VZ_PlayTestSupport.h"
#include "golfphysics/VZ_TerrainRigidBody.h"
#include "platform/VZPlatformText.h"
#include "render/VZ_TextureManager.h"
#include "platform/VZTestFolders.h"
#include "scenery/trees/SpeedTreeInstance.h"
#include "scenery/trees/VZ_OakStandTestSupport.h"
#include "scenery/trees/Zorvik2SpeedTreeEngine.h"
#include "scenery/weather/VZ_CourseAmbiencePlayer.h"
#include "terrain/VZ_QTNode.h"
#include "terrain/VZ_RenderQTNode.h"

namespace VZR {
namespace {
TEST(PlayLayerShadows, SplitDistancesFollowTheOption)
{
    struct Case {
        INT iOption;
        std::vector<float> xSplits;
    };
    const Case axCases[] = {
        {0, {}}, {1, {0.1f, 150.0f}}, {2, {0.1f, 75.0f, 300.0f}}, {3, {0.1f, 25.0f, 150.0f, 400.0f}}, {4, {}}, {-1, {}},
    };
    for (const Case& c : axCases) EXPECT_EQ(VZ_PlayLayer::ShadowSplitsFor(c.iOption, 0.1f), c.xSplits) << c.iOption;
    EXPECT_EQ(VZ_PlayLayer::ShadowSplitsFor(2, 0.5f).front(), 0.5f);
    EXPECT_EQ(VZ_PlayLayer::GetHoleKindText(nullptr), 1000378u);
}

TEST(PlayLayerVegetation, FocusDistancesFollowTheOptions)
{
    struct Case {
        INT iDetail;
        float fDistance;
        VZ_PlayLayer::VegetationFocus xWant;
    };
    const Case axCases[] = {
        {2, 1.0f, {1.0f, 25.0f, 400.0f, 100, 400, 2500}},
        {1, 0.0f, {0.5f, 25.0f, 0.0f, 10, 50, 300}},
        {0, 0.25f, {0.1f, 25.0f, 100.0f, 32, 137, 850}},
        {3, 0.5f, {0.1f, 25.0f, 200.0f, 55, 225, 1400}},
    };
    for (const Case& c : axCases) {
        const VZ_PlayLayer::VegetationFocus f = VZ_PlayLayer::VegetationFocusFor(c.iDetail, c.fDistance);
        EXPECT_EQ(f.fDetail, c.xWant.fDetail) << c.iDetail;
        EXPECT_EQ(f.fNear, c.xWant.fNear);
        EXPECT_EQ(f.fMiddle, c.xWant.fMiddle);
        EXPECT_EQ(f.iFull, c.xWant.iFull) << c.fDistance;
        EXPECT_EQ(f.iMiddle, c.xWant.iMiddle) << c.fDistance;
        EXPECT_EQ(f.iBudget, c.xWant.iBudget) << c.fDistance;
    }
}

class SampleCoursePlay : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(m_xCourse.LoadFile(m_xSample.c_str(), COURSE_KIND_EDITOR, false), CourseLoadResult::Ok);
        ASSERT_FALSE(m_xCourse.GetHoles().empty());
    }
    std::vector<BYTE> Save(const std::string& sName)
    {
        VZ_Course2::SeedMark(11);
        EXPECT_TRUE(m_xCourse.SaveEditorFile(m_xFixture.WidePath(sName).c_str()));
        // The save's own identifier is fresh every time; everything else must match.
        std::vector<BYTE> xBytes = CourseTest::ReadBytes(m_xFixture.Path(sName));
        if (xBytes.size() >= 48) std::fill(xBytes.begin() + 20, xBytes.begin() + 48, 0);
        // So is the spare identifier every water-marker record ("H20", 92 bytes) gets at 56..84.
        const BYTE kH20[8] = {92, 0, 0, 0, 'H', '2', '0', 0};
        for (auto it = xBytes.begin(); (it = std::search(it, xBytes.end(), kH20, kH20 + 8)) != xBytes.end(); ++it)
            if (xBytes.end() - it >= 92) std::fill(it + 56, it + 84, 0);
        return xBytes;
    }

    CourseTest::CourseFixture m_xFixture;
    std::u16string m_xSample = Platform::ToUtf16(VZ_SAMPLE_COURSE);
    VZ_Course2 m_xCourse;
};

TEST_F(SampleCoursePlay, StartAndEndOfPlayLeaveTheSavedCourseByteEqual)
{
    const std::vector<BYTE> xBefore = Save("before.VJ2");
    for (int iRound = 0; iRound < 2; ++iRound) {
        PlayTest::BeginPlay(m_xCourse, 1);
        ASSERT_TRUE(VZ_PlayLayer::IsActive());
        EXPECT_GT(m_xCourse.GetCollisionPatchCount(), 0);
        PlayTest::EndPlay(m_xCourse);
    }
    EXPECT_EQ(m_xCourse.GetCollisionPatchCount(), 0);
    const std::vector<BYTE> xAfter = Save("after.VJ2");
    ASSERT_EQ(xBefore.size(), xAfter.size());
    const auto xDiff = std::mismatch(xBefore.begin(), xBefore.end(), xAfter.begin());
    EXPECT_TRUE(xDiff.first == xBefore.end()) << "first difference at byte " << (xDiff.first - xBefore.begin());
}

TEST_F(SampleCoursePlay, TheEndOfPlayPurgesTexturesNothingHolds)
{
    VZ_TextureManager xTextures;
    VZ_Texture* pxHeld = xTextures.AddExisting(nullptr);
    PlayTest::BeginPlay(m_xCourse, 1);
    VZ_Texture* pxLetGo = xTextures.AddExisting(nullptr);
    ReleaseTextureRef(pxLetGo);
    PlayTest::EndPlay(m_xCourse);
    bool bHeldKept = false;
    for (size_t i = 0; i < xTextures.GetEntryCount(); ++i) {
        EXPECT_GT(xTextures.GetEntry(i)->GetReferenceCount(), 0) << i;
        bHeldKept |= xTextures.GetEntry(i) == pxHeld;
    }
    EXPECT_TRUE(bHeldKept);
    ReleaseTextureRef(pxHeld);
}

TEST_F(SampleCoursePlay, TheWorldHoldsTheTerrainAndTheCupsNearTheHole)
{
    PlayTest::BeginPlay(m_xCourse, 1);
    VZ_PhysicsWorld* pxWorld = VZ_PlayLayer::GetWorld();
    ASSERT_NE(pxWorld, nullptr);
    EXPECT_EQ(pxWorld->GetScale(), 100.0f);
    EXPECT_EQ(VZ_PhysicsWorld::GetGlobal(), pxWorld);
    ASSERT_NE(VZ_PlayLayer::GetTerrainBody(), nullptr);
    EXPECT_EQ(VZ_PlayLayer::GetTerrainBody()->GetOwner(), &m_xCourse);
    ASSERT_NE(VZ_PlayLayer::GetSurfaceTree(), nullptr);
    ASSERT_NE(VZ_PlayLayer::GetDrawingTree(), nullptr);
    // The ground is refined from the camera as play starts, before any scene pass.
    EXPECT_TRUE(VZ_PlayLayer::GetMainRoot().HasChildren());

    // The green under the first hole's pin is found through the line tree.
    VZ_Hole* pxHole = m_xCourse.FindHole(1);
    ASSERT_NE(pxHole, nullptr);
    const VZ_Vector3 vPin = pxHole->GetPinPosition();
    EXPECT_EQ(VZ_PlayLayer::GetSurfaceTree()->FindSurfaceAt(vPin, false), static_cast<VZ_Entity*>(pxHole->m_pxGreen));

    // Setting up the same hole again activates nothing more.
    const INT iActivations = VZ_PlayLayer::GetPhysicsActivations();
    VZ_PlayLayer::SetUpHole(pxHole);
    VZ_PlayLayer::OnHoleChanged();
    EXPECT_EQ(VZ_PlayLayer::GetPhysicsActivations(), iActivations);
    EXPECT_FALSE(VZ_PlayLayer::GetFocusBox().IsEmptyX());
    PlayTest::EndPlay(m_xCourse);
    EXPECT_EQ(VZ_PlayLayer::GetWorld(), nullptr);
}
// The play layer frames a hole by the band along its guide line, and the shadows by the mean of
// that band's box and the guide line's.
TEST_F(SampleCoursePlay, AHoleIsFramedByTheBandAlongItsGuideLine)
{
    PlayTest::BeginPlay(m_xCourse, 1);
    VZ_Hole* pxHole = m_xCourse.FindHole(1);
    ASSERT_NE(pxHole, nullptr);
    VZ_PlayLayer::SetUpHole(pxHole);
    const std::unique_ptr<VZ_Line> pxBand = pxHole->BuildFocusArea(0);
    ASSERT_NE(pxBand, nullptr);
    ASSERT_NE(pxHole->GetGuideLine(), nullptr);
    const VZ_AABB xBand = pxBand->GetBounds();
    const VZ_AABB xGuide = pxHole->GetGuideLine()->GetOwnBounds();
    const VZ_AABB& xFocus = VZ_PlayLayer::GetFocusBox();
    const VZ_AABB& xCombined = VZ_PlayLayer::GetCombinedBox();
    EXPECT_FLOAT_EQ(xFocus.m_vMin.x, xBand.m_vMin.x);
    EXPECT_FLOAT_EQ(xFocus.m_vMax.z, xBand.m_vMax.z);
    EXPECT_FLOAT_EQ(xCombined.m_vMin.x, (xBand.m_vMin.x + xGuide.m_vMin.x) * 0.5f);
    EXPECT_FLOAT_EQ(xCombined.m_vMax.z, (xBand.m_vMax.z + xGuide.m_vMax.z) * 0.5f);
    PlayTest::EndPlay(m_xCourse);
}

// A hole change brings the placed objects round the new hole into the physics world and takes
// those left behind out.
TEST_F(SampleCoursePlay, AHoleChangeBringsNearObjectsIntoThePhysicsAndTakesFarOnesOut)
{
    struct Placed : VZ_Entity {
        Placed(VZ_EntityRegistry* r, const VZ_Vector3& p) : VZ_Entity(r, p, 2.0f, 2.0f, 2.0f)
        {
            SetType(VZ_ENTITY_TYPE_PLACED);
        }
        void AddToPhysics(VZ_PhysicsWorld*) override { ++adds, inWorld = true; }
        void RemoveFromPhysics(VZ_PhysicsWorld*) override { ++removes, inWorld = false; }
        VZ_RigidBody* GetRigidBody(INT) override { return inWorld ? &body : nullptr; }
        VZ_RigidBody body{nullptr, "Placed"};
        bool inWorld = false;
        int adds = 0, removes = 0;
    };
    ASSERT_GE(m_xCourse.GetHoles().size(), 2u);
    PlayTest::BeginPlay(m_xCourse, 1);
    VZ_Hole* pxSecond = m_xCourse.GetHoles()[1].get();
    Placed near(m_xCourse.GetRegistry(), pxSecond->GetPinPosition());
    Placed far(m_xCourse.GetRegistry(), VZ_Vector3(1.0e6f, 0.0f, 1.0e6f));
    far.inWorld = true;  // joined for an earlier hole
    m_xCourse.SetCurrentHole(pxSecond->m_iNumber);
    VZ_PlayLayer::SetUpHole(pxSecond);
    VZ_PlayLayer::OnHoleChanged();
    EXPECT_TRUE(near.inWorld);
    EXPECT_EQ(near.adds, 1);
    EXPECT_FALSE(far.inWorld);
    EXPECT_EQ(far.removes, 1);
    EXPECT_EQ(far.adds, 0);
    PlayTest::EndPlay(m_xCourse);
}

// A water mirror shows the course's objects in front of its camera and within the
// reflection's draw distance.
TEST_F(SampleCoursePlay, TheMirrorGathersTheObjectsInViewWithinItsDistance)
{
    PlayTest::BeginPlay(m_xCourse, 1);
    VZ_PlacedEntity* pxObject = nullptr;
    if (VZ_EntityRegistry* pxPlaced = m_xCourse.GetRegistry()->GetTypeRegistry(VZ_ENTITY_TYPE_PLACED, false))
        for (VZ_Entity* e : pxPlaced->GetEntities())
            if (auto* pxPlacedEntity = dynamic_cast<VZ_PlacedEntity*>(e);
                pxPlacedEntity && pxPlacedEntity->GetKind() != 1)
                pxObject = pxPlacedEntity;
    ASSERT_NE(pxObject, nullptr) << "the sample course places one object";
    const VZ_Vector3 vAt = pxObject->GetBounds().GetCentre();
    const VZ_Vector3 vEye = vAt + VZ_Vector3(0.0f, 5.0f, -30.0f);
    struct Case {
        const char* name;
        VZ_Vector3 vTarget;
        float fDistance;
        bool bShown;
    } cases[] = {{"in view", vAt, 100.0f, true},
                 {"behind the camera", vEye + (vEye - vAt), 100.0f, false},
                 {"beyond the distance", vAt, 10.0f, false}};
    VZ_EntityList xFound;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const VZ_SceneCamera xCamera = VZ_SceneCamera::LookAt(vEye, c.vTarget, 0.8f, 4.0f / 3.0f, 0.1f, 3000.0f);
        VZ_PlayLayer::GatherReflected(xCamera, c.fDistance, &xFound);
        const bool bFound = std::find(xFound.begin(), xFound.end(), pxObject) != xFound.end();
        EXPECT_EQ(bFound, c.bShown);
    }
    PlayTest::EndPlay(m_xCourse);
}

TEST_F(SampleCoursePlay, PlayStartsAndStopsTheCourseScenery)
{
    // The loading music (a silent track here: the file is not shipped), the course ambience
    // and the tree engine, as the application holds them.
    VZ_MusicPlayer xMusic;
    xMusic.Initialise();
    VZ_CourseAmbiencePlayer xAmbience;
    INT iAmbientCount = 2;
    AmbientSoundEntry axAmbient[8] = {};
    for (AmbientSoundEntry& e : axAmbient) e.fMinDelay = e.fMaxDelay = 30.0f;
    xAmbience.SetSoundList(&iAmbientCount, axAmbient);

    TreeTest::OakStand xTrees("vz-play-trees");
    ASSERT_TRUE(xTrees.IsReady());
    VZ_Hole* pxHole = m_xCourse.FindHole(1);
    ASSERT_TRUE(pxHole != nullptr && pxHole->m_pxGreen != nullptr);
    const VZ_Vector3 vGreen = pxHole->m_pxGreen->GetCentroid();
    auto pxByTheGreen = xTrees.Plant(vGreen + VZ_Vector3(8.0f, 0.0f, 0.0f));
    auto pxFarAway = xTrees.Plant(vGreen + VZ_Vector3(3000.0f, 0.0f, 3000.0f));
    pxByTheGreen->SetLod(0.0f);
    pxFarAway->SetLod(1.0f);

    VZ_GameOptions& xOptions = GetGameOptions();
    const VZ_GameOptions xSaved = xOptions;
    xOptions.m_iTreeDetail = 1;
    xOptions.m_fTreeLod = 0.25f;
    PlayTest::BeginPlay(m_xCourse, 1);
    EXPECT_TRUE(xMusic.HasCurrentTrack());
    EXPECT_EQ(xAmbience.GetUsedSlots(), 2);
    // The hole in focus: the green's tree in full detail for the option (detail 1: 0.5), the
    // far one a billboard.
    EXPECT_EQ(pxByTheGreen->m_fLod, 0.5f);
    EXPECT_EQ(pxFarAway->m_fLod, 0.0f);
    PlayTest::EndPlay(m_xCourse);
    xOptions = xSaved;
    EXPECT_FALSE(xMusic.HasCurrentTrack());
    EXPECT_EQ(xAmbience.GetUsedSlots(), 0);

    // Music already playing is left alone.
    xMusic.PlayTrack(u"Menu.mp3", 1, 0.0f, 0.0f);
    const VZ_MusicTrack* pxTrack = xMusic.GetCurrentTrack();
    PlayTest::BeginPlay(m_xCourse, 1);
    EXPECT_EQ(xMusic.GetCurrentTrack(), pxTrack);
    PlayTest::EndPlay(m_xCourse);
    xMusic.Shutdown();
}
// A ball dropped into the first hole's pond sinks to the pond's bed and rests there, in the
// water: the ground under the water is still ground.
TEST_F(SampleCoursePlay, ABallInThePondRestsOnItsBed)
{
    VZ_Line* pxPond = nullptr;
    for (VZ_Line* pxLine : m_xCourse.GetLines())
        if (static_cast<VZ_Entity*>(pxLine)->GetType() == VZ_ENTITY_TYPE_WATER_LINE) pxPond = pxLine;
    ASSERT_NE(pxPond, nullptr);
    PlayTest::BeginPlay(m_xCourse, 1);
    VZ_PhysicsWorld* pxWorld = VZ_PlayLayer::GetWorld();
    const float s = pxWorld->GetScale();
    const VZ_Vector3 vCentre = pxPond->GetCentroid();
    const VZ_AABB& xBox = pxPond->GetOwnBounds();
    const VZ_Vector3 avAt[] = {vCentre, (vCentre * 2.0f + xBox.m_vMin) * (1.0f / 3.0f),
                               (vCentre * 2.0f + xBox.m_vMax) * (1.0f / 3.0f)};
    for (const VZ_Vector3& vAt : avAt) {
        const float fBed = m_xCourse.GetTerrain()->GetHeight(vAt.x, vAt.z);
        VZ_GolfBall xBall(nullptr, 64, 0);
        xBall.Place(VZ_GolfBall::PLACE_ON_GROUND, vAt, PhysicsTest::Identity(), false);
        xBall.SetPositionActual(VZ_Vector3(vAt.x, fBed + 6.0f, vAt.z) * s, 1);
        xBall.SetLinearVelocity(VZ_Vector3(3.0f, -12.0f, 0.0f) * s);
        xBall.SetMotionTypeDirect(VZ_MOTION_ACTIVE);
        testing::internal::CaptureStderr();
        for (int i = 0; i < 60 * 20 && xBall.GetMotionType() != VZ_MOTION_ASLEEP; ++i) {
            pxWorld->Update(1.0f / 60.0f, 0);
            xBall.Update();
        }
        const std::string sLog = testing::internal::GetCapturedStderr();
        EXPECT_EQ(sLog.find("LAST SHOT FAILED"), std::string::npos) << vAt.x << "," << vAt.z;
        EXPECT_EQ(xBall.GetMotionType(), VZ_MOTION_ASLEEP);
        EXPECT_EQ(xBall.BallInWater, 1);
        const VZ_Vector3 vRest = xBall.GetPositionMetres();
        EXPECT_NEAR(vRest.y, m_xCourse.GetTerrain()->GetHeight(vRest.x, vRest.z) + VZ_GolfBall::kRadius, 0.03f)
            << vAt.x << "," << vAt.z;
    }
    PlayTest::EndPlay(m_xCourse);
}

// The flight the HUD and the computer golfers predict from the first tee lands where the struck
// ball first touches the ground (the world's own solver), in a cross wind and with the last
// shot struck from far below: the wind's height is measured from the tee, not from there. A
// driver carries a drive's length, past the pond.
TEST_F(SampleCoursePlay, TheFlightPredictedFromTheFirstTeeLandsWhereTheStruckBallLands)
{
    PlayTest::BeginPlay(m_xCourse, 1);
    const VZ_Hole& xHole = *m_xCourse.GetHoles()[0];
    const VZ_Vector3 vTee = xHole.AverageTeePosition(), vPin = xHole.AveragePinPosition();
    VZ_Clubs::InitCarryTables();
    GolfBallTest::Round xRound;
    xRound.m_dwFlags = VZ_ROUND_TEE_PEGS;
    xRound.m_fAim = std::atan2(vPin.x - vTee.x, vPin.z - vTee.z);
    VZ_GolfBall::SetRound(&xRound);
    VZ_Environment::Get().SetWindSpeed(8.0f);
    VZ_Environment::Get().SetWindAngle(xRound.m_fAim + 1.5f);
    struct Case {
        INT iClub;
        float fMinCarry, fMaxCarry;
    };
    for (const Case& c : {Case{CLUB_DRIVER, 180.0f, 260.0f}, Case{CLUB_5_IRON, 130.0f, 190.0f}}) {
        xRound.m_iClub = c.iClub;
        VZ_GolfBall xBall(nullptr, 256, 0);
        xBall.Place(VZ_GolfBall::PLACE_ON_TEE, vTee, PhysicsTest::Identity(), false);
        xBall.LastHitFrom = vTee - VZ_Vector3(0.0f, 40.0f, 0.0f);
        VZ_ClubGolfer xGolfer;
        xGolfer.Bag[0] = c.iClub;
        xGolfer.SwingType = 1;
        VZ_Vector3 v;
        VZ_Clubs::GetInitialVelocity(0, &v, 1.0f, 0.3f, 0.1f, xGolfer, VZ_ShotSetup(), VZ_ClubLie());
        v = VZ_Vector3(v.x * std::cos(xRound.m_fAim) + v.z * std::sin(xRound.m_fAim), v.y,
                       v.z * std::cos(xRound.m_fAim) - v.x * std::sin(xRound.m_fAim));
        VZ_Vector3 vLanding, vLandingVelocity;
        const VZ_ShotOutcome xShot = xRound.Strike(xBall, v, 0.0f, false);
        ASSERT_TRUE(xBall.SimulateFlight(xShot.Velocity, xShot.Spin, &vLandingVelocity, &vLanding)) << c.iClub;
        const float fCarry = std::hypot(vLanding.x - vTee.x, vLanding.z - vTee.z);
        EXPECT_GT(fCarry, c.fMinCarry) << c.iClub;
        EXPECT_LT(fCarry, c.fMaxCarry) << c.iClub;
        EXPECT_FALSE(VZ_GolfBall::IsInWater(vLanding, nullptr)) << c.iClub;
        const float fTotal = xBall.Launch(vLanding, vLandingVelocity);
        EXPECT_GT(fTotal, fCarry) << c.iClub;
        EXPECT_EQ(xBall.LastHitFrom, vTee - VZ_Vector3(0.0f, 40.0f, 0.0f));

        xBall.StrikeBall(xShot.Velocity, xShot.Spin, false);
        ASSERT_TRUE(xBall.HasPredictedLanding()) << c.iClub;
        const float fStep = std::hypot(vLandingVelocity.x, vLandingVelocity.z) * 0.01f + 0.02f;
        EXPECT_NEAR(xBall.GetPredictedLanding().x, vLanding.x, fStep) << c.iClub;
        EXPECT_NEAR(xBall.GetPredictedLanding().z, vLanding.z, fStep) << c.iClub;
    }
    VZ_Environment::Get().SetWindSpeed(0.0f);
    VZ_GolfBall::SetRound(nullptr);
    PlayTest::EndPlay(m_xCourse);
}
// A 2 iron predicted from the first tee at the powers that put it into the pond, short and
// long: the predicted flight meets the water's surface, and the ball on the tee is no more in the
// water for it, nor has it an entry point.
TEST_F(SampleCoursePlay, APredictedFlightIntoThePondLeavesTheBallOutOfTheWater)
{
    PlayTest::BeginPlay(m_xCourse, 1);
    const VZ_Hole& xHole = *m_xCourse.GetHoles()[0];
    const VZ_Vector3 vTee = xHole.AverageTeePosition(), vPin = xHole.AveragePinPosition();
    const float fAim = std::atan2(vPin.x - vTee.x, vPin.z - vTee.z);
    const VZ_ClubData* pxClub = VZ_Clubs::Get(CLUB_2_IRON);
    int iIntoWater = 0;
    for (const float fPower : {0.45f, 0.6f, 0.7f}) {
        VZ_GolfBall xBall(nullptr, 256, 0);
        xBall.Place(VZ_GolfBall::PLACE_ON_TEE, vTee, PhysicsTest::Identity(), false);
        const float fSpeed = VZ_Clubs::BallSpeed(CLUB_2_IRON, fPower);
        const VZ_Vector3 v(std::sin(fAim) * fSpeed * std::cos(pxClub->LaunchLoft),
                           fSpeed * std::sin(pxClub->LaunchLoft),
                           std::cos(fAim) * fSpeed * std::cos(pxClub->LaunchLoft));
        VZ_Vector3 vLanding, vLandingVelocity;
        xBall.SimulateFlight(v, VZ_Vector3(0.0f, 0.0f, 0.0f), &vLandingVelocity, &vLanding);
        if (VZ_GolfBall::IsInWater(vLanding, nullptr)) ++iIntoWater;
        EXPECT_EQ(xBall.BallInWater, 0) << fPower;
        EXPECT_EQ(xBall.GetWaterEntry(), VZ_Vector3(0.0f, 0.0f, 0.0f)) << fPower;
        xBall.Launch(vLanding, vLandingVelocity);
        EXPECT_EQ(xBall.BallInWater, 0) << fPower;
        EXPECT_EQ(xBall.GetWaterEntry(), VZ_Vector3(0.0f, 0.0f, 0.0f)) << fPower;
    }
    EXPECT_GT(iIntoWater, 0) << "some flight lands in the pond";
    PlayTest::EndPlay(m_xCourse);
}

// A frame runs as many substeps as it holds: four, or four per whole time scale, cap a frame of
// 60 a second or a fast-forwarded one; a longer frame runs them all.
TEST(PlayLayerPhysics, AFrameRunsTheSubstepsItHolds)
{
    struct Case {
        float fFrame, fScale;
        int iLimit;
    };
    for (const Case& c : {Case{1.0f / 60.0f, 1.0f, 4}, Case{0.0f, 1.0f, 4}, Case{8.0f / 60.0f, 8.0f, 32},
                          Case{0.125f, 1.0f, 14}, Case{1.0f / 15.0f, 1.0f, 8}, Case{8.0f, 8.0f, 801}})
        EXPECT_EQ(VZ_PlayLayer::SubstepLimit(c.fFrame, c.fScale, 0.01f), c.iLimit) << c.fFrame << " x" << c.fScale;
}

// A putt across the first green, played at 60, 15 and 8 frames a second through the play
// layer's frame: the ball comes to rest after the same game time (to a frame) at the very same
// point, whatever the frame rate; no frame's time is dropped, so a slow machine shows no slow
// motion and no endless creep.
TEST_F(SampleCoursePlay, AStruckBallKeepsTheGameClockAtAnyFrameRate)
{
    PlayTest::BeginPlay(m_xCourse, 1);
    const VZ_Vector3 vPin = m_xCourse.GetCurrentHole()->GetPinPosition();
    const VZ_Vector3 vDir(std::cos(1.57f), 0.0f, std::sin(1.57f));
    const VZ_Vector3 vStart = vPin + VZ_Vector3(-vDir.z, 0.0f, vDir.x) * 3.0f - vDir * 2.0f;
    struct Run {
        float fRestTime = 0.0f;
        VZ_Vector3 vRest;
    };
    const auto Play = [&](float fFrame) {
        Run r;
        VZ_GolfBall xBall(nullptr, 64, 0);
        xBall.Place(VZ_GolfBall::PLACE_ON_GROUND, vStart, PhysicsTest::Identity(), false);
        xBall.StrikeBall(vDir * 3.0f, VZ_Vector3(0.0f, 0.0f, 0.0f), false);
        for (int i = 0; i < static_cast<int>(30.0f / fFrame) && xBall.GetMotionType() != VZ_MOTION_ASLEEP; ++i) {
            VZ_GameClock::Advance(fFrame);
            VZ_PlayLayer::UpdatePhysics();
            xBall.Update();
            r.fRestTime += fFrame;
        }
        EXPECT_EQ(xBall.GetMotionType(), VZ_MOTION_ASLEEP) << fFrame;
        r.vRest = xBall.GetPositionMetres();
        return r;
    };
    VZ_GameClock::SetTimeScale(1.0f);
    const Run xAt60 = Play(1.0f / 60.0f);
    EXPECT_GT(xAt60.fRestTime, 2.0f) << "a roll of some seconds";
    EXPECT_LT(xAt60.fRestTime, 10.0f);
    for (const float fFrame : {1.0f / 15.0f, 1.0f / 8.0f}) {
        const Run r = Play(fFrame);
        EXPECT_NEAR(r.fRestTime, xAt60.fRestTime, fFrame + 0.02f) << fFrame;
        EXPECT_EQ(r.vRest, xAt60.vRest) << fFrame;
    }
    PlayTest::EndPlay(m_xCourse);
}
}  // namespace
}  // namespace VZR
