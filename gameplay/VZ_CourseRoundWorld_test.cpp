// The round engine on the sample course: the course's start and end passes, a golfer teed up
// on the first hole, a scripted swing that sends the real ball down the hole, the ball at rest
// and the stroke on the card; drops from every part of the hole's water.
#include "gameplay/VZ_CourseRoundWorld.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "course/VZ_CourseTestSupport.h"
#include "course/VZ_Cup.h"
#include "course/VZ_Hole.h"
#include "features/VZ_Line.h"
#include "features/VZ_WaterMarker.h"
#include "foundation/VZ_EntityRegistry.h"
#include "course/VZ_GolfTemplate.h"
#include "foundation/VZ_GameOptions.h"
#include "gameplay/VZ_RoundTestSupport.h"
#include "gameplay/VZ_SavedGame.h"
#include "gameplay/Zorvik2GameModeController.h"
#include "gameplay/Zorvik2GameModeTarvenn.h"
#include "physics/VZ_PhysicsWorld.h"
#include "physics/VZ_RigidBody.h"
#include "physics/VZ_SphereShape.h"
#include "golfphysics/VZ_GolfBall.h"
#include "golfphysics/VZ_Pin.h"
#include "golfphysics/VZ_PlayLayer.h"
#include "platform/VZPlatformText.h"
#include "platform/VZTestFolders.h"
#include "render/VZ_Model.h"
#include "render/VZ_ModelManager.h"
#include "render/VZ_RenderBallTrail.h"
#include "render/VZ_SceneView.h"
#include "round/setup/VZ_GameModeDataVariants.h"
#include "scenery/trees/SpeedTreeInstance.h"
#include "scenery/trees/VZ_OakStandTestSupport.h"
#include "scenery/trees/Zorvik2SpeedTreeEngine.h"

namespace VZR {
namespace {

class SampleRound : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string sGame = VZ_GAME_DIR;
        const std::u16string sObjects = Platform::ToUtf16(sGame + "/Sys/Objs.QXV");
        m_pxCup = m_xModels.GetFromArchive(sObjects.c_str(), u"UnitCup.VQ2", 0);
        m_pxPin = m_xModels.GetFromArchive(sObjects.c_str(), u"PIN.VQ2", 0);
        ASSERT_TRUE(m_pxCup && m_pxPin);
        VZ_Cup::SetSharedModel(m_pxCup);
        VZ_Pin::SetSharedModel(m_pxPin);
        ASSERT_EQ(m_xCourse.LoadFile(Platform::ToUtf16(VZ_SAMPLE_COURSE).c_str(), COURSE_KIND_EDITOR, false),
                  CourseLoadResult::Ok);
        m_xData.SelectedHoles = {1, 2};
        m_xData.CourseHoles = {1, 2, 3};
        m_xCourse.SetCurrentHole(1);
    }
    void TearDown() override
    {
        m_xController.Shutdown();
        m_pxWorld.reset();
        VZ_Cup::SetSharedModel(nullptr);
        VZ_Pin::SetSharedModel(nullptr);
    }

    // The round on the course for the golfers added so far, begun as the play state begins it.
    bool Begin()
    {
        m_pxWorld = std::make_unique<VZ_CourseRoundWorld>(m_xCourse, m_xData);
        m_xController.SetCurrentMode(&m_xMode);
        m_xController.SetModeData(&m_xData);
        m_xController.SetWorld(m_pxWorld.get());
        m_xController.SetView(&m_xView);
        m_pxWorld->SetController(&m_xController);
        return m_xController.OnBegin(nullptr);
    }

    // The application's frame: the physics, then the round.
    void Frame(float dt)
    {
        m_pxWorld->VStepPhysics(dt);
        m_xController.Update(dt);
    }

    // Frames until the first address's line-up (a click ends the course fly-by); whether it came.
    bool ToLineUp(float dt)
    {
        for (int i = 0; i < 300 && m_xController.GetPhase() != RoundPhase::LineUpShot; ++i) {
            m_xView.pressed = m_xController.GetPhase() == RoundPhase::CourseFlyBy;
            Frame(dt);
        }
        m_xView.pressed = false;
        return m_xController.GetPhase() == RoundPhase::LineUpShot;
    }

    CourseTest::CourseFixture m_xFixture;
    VZ_ModelManager m_xModels;
    VZ_Model* m_pxCup = nullptr;
    VZ_Model* m_pxPin = nullptr;
    VZ_Course2 m_xCourse;
    VZ_TarvennData m_xData;
    Zorvik2GameModeTarvenn m_xMode;
    RoundTest::ScriptView m_xView;
    std::unique_ptr<VZ_CourseRoundWorld> m_pxWorld;
    Zorvik2GameModeController m_xController;
};

TEST_F(SampleRound, ATeeShotOnTheFirstHoleFliesRestsAndCounts)
{
    auto pxGolfer = std::make_unique<VZ_Golfer>(VZ_Golfer::kTypeHuman);
    pxGolfer->Profile.Personal.SwingType = 0;
    VZ_Golfer* g = pxGolfer.get();
    m_xData.AddGolfer(std::move(pxGolfer));
    ASSERT_TRUE(Begin());
    ASSERT_NE(VZ_PlayLayer::GetWorld(), nullptr);

    const float dt = 1.0f / 30.0f;
    ASSERT_TRUE(ToLineUp(dt));
    // What the ball asks of the round.
    VZ_GolfBallRound& xRound = VZ_GolfBall::GetRound();
    EXPECT_TRUE(xRound.IsCurrentBall(g->GetBall()));
    EXPECT_TRUE(xRound.IsLiningUp());
    EXPECT_FALSE(xRound.IsReplaying());
    EXPECT_FALSE(xRound.HasFinishedHole(g->GetBall()));
    EXPECT_EQ(xRound.GetCurrentClub(), g->GetSelectedClubType());
    // The crowd: the options' switch, the view's practice flag and its HUD's score name.
    const int iCrowd = GetGameOptions().m_iCrowdSounds;
    for (int on : {0, 1}) {
        GetGameOptions().m_iCrowdSounds = on;
        EXPECT_EQ(xRound.CrowdSoundsOn(), on != 0);
    }
    GetGameOptions().m_iCrowdSounds = iCrowd;
    m_xView.practice = true;
    m_xView.scoreNameIndex = 2;
    EXPECT_TRUE(xRound.IsPracticePlay());
    EXPECT_EQ(xRound.GetScoreNameIndex(), 2);
    m_xView.practice = false;
    // The golfer in play's ball is the one whose trails are drawn.
    EXPECT_TRUE(g_xRenderBallTrail.IsInitialised());
    EXPECT_EQ(g_xRenderBallTrail.GetOwner(), &g->GetBall()->GetTrails());
    VZ_Vector3 vPin{};
    ASSERT_TRUE(m_pxWorld->VGetPinPosition(&vPin));
    const VZ_Vector3 vTee = m_pxWorld->VGetBallPosition(*g);
    const float fToPin = std::hypot(vPin.x - vTee.x, vPin.z - vTee.z);
    EXPECT_GT(fToPin, 50.0f);
    // The default aim looks down the hole, within a few degrees of the pin's bearing.
    EXPECT_LT(std::fabs(std::remainder(m_xView.aim - std::atan2(vPin.x - vTee.x, vPin.z - vTee.z), 6.2831853f)), 0.6f);

    // A scripted swing: 40 m/s along the aim, launched at 15 degrees.
    const float a = m_xView.aim;
    m_xView.meter.vVelocity = VZ_Vector3(std::sin(a) * 38.6f, 10.4f, std::cos(a) * 38.6f);
    m_xView.meter.vSpin = VZ_Vector3(std::cos(a) * -200.0f, 0.0f, std::sin(a) * 200.0f);
    m_xMode.OnClickSwingImpact();
    for (int i = 0; i < 30 * 40 && m_xController.GetPhase() != RoundPhase::EstablishBallPos; ++i) Frame(dt);
    ASSERT_EQ(m_xController.GetPhase(), RoundPhase::EstablishBallPos);
    const VZ_Vector3 vRest = m_pxWorld->VGetBallPosition(*g);
    const float fCarried = std::hypot(vRest.x - vTee.x, vRest.z - vTee.z);
    EXPECT_GT(fCarried, 60.0f);
    EXPECT_LT(std::hypot(vPin.x - vRest.x, vPin.z - vRest.z), fToPin);
    EXPECT_EQ(g->ShotsTaken, 1);
    EXPECT_TRUE(g->ShotHistory.Valid);
    // The lie names the surface under the ball: a ball put down by the pin lies on the green.
    m_pxWorld->VPlaceBall(*g, VZ_BallPlacement::OnGround, vPin + VZ_Vector3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(m_pxWorld->VGetClubLie(*g).Feature, SurfaceFeatureGreen);
    m_xController.Shutdown();
    EXPECT_FALSE(g_xRenderBallTrail.IsInitialised());
    EXPECT_EQ(g_xRenderBallTrail.GetOwner(), nullptr);
}

// Moving the ball on the tee box: the ball follows the pointer's ray where it meets the ground
// inside the golfer's tee box, close to where it lay too, but not outside the box, not onto
// or against a body standing there and not where the ray meets no ground; letting go returns
// to the line-up.
TEST_F(SampleRound, TheBallFollowsThePointerOnlyOverClearGroundOfItsTeeBox)
{
    m_xData.AddGolfer(std::make_unique<VZ_Golfer>(VZ_Golfer::kTypeHuman));
    ASSERT_TRUE(Begin());
    const float dt = 1.0f / 30.0f;
    ASSERT_TRUE(ToLineUp(dt));
    VZ_Golfer& g = *m_xData.CurrentGolfer;
    VZ_Vector3 vTee;
    ASSERT_TRUE(m_pxWorld->VGetTeeCentre(g, &vTee));

    m_xController.PushPhase(RoundPhase::MoveGolfBall);
    m_xView.held = true;
    m_xView.hasRay = true;
    // Straight down from 20 m above the point.
    auto PointAt = [&](float x, float z) {
        m_xView.rayOrigin = VZ_Vector3(x, m_pxWorld->VTerrainHeight(x, z) + 20.0f, z);
        m_xView.rayDirection = VZ_Vector3(0.0f, -1.0f, 0.0f);
        Frame(dt);
        return m_pxWorld->VGetBallPosition(g);
    };
    auto Near = [](const VZ_Vector3& a, float x, float z) { return std::hypot(a.x - x, a.z - z) < 0.05f; };
    const struct {
        float dx, dz;
        bool moves;
        const char* what;
    } cases[] = {
        {1.5f, 0.5f, true, "inside the box"},
        {1.55f, 0.55f, true, "a few centimetres on: the ball is not in its own way"},
        {-1.0f, -2.0f, true, "elsewhere in the box"},
        {0.0f, 30.0f, false, "outside the box"},
    };
    for (const auto& c : cases) {
        const VZ_Vector3 vBefore = m_pxWorld->VGetBallPosition(g);
        const VZ_Vector3 vAfter = PointAt(vTee.x + c.dx, vTee.z + c.dz);
        EXPECT_TRUE(Near(vAfter, c.moves ? vTee.x + c.dx : vBefore.x, c.moves ? vTee.z + c.dz : vBefore.z)) << c.what;
        EXPECT_EQ(m_xController.GetPhase(), RoundPhase::MoveGolfBall) << c.what;
    }
    // Onto a body standing on the tee (a marker's ball of 10 cm), and right beside it.
    VZ_PhysicsWorld* pxPhysics = VZ_PlayLayer::GetWorld();
    const float fScale = pxPhysics->GetScale();
    const VZ_Vector3 vMarker(vTee.x + 2.0f, m_pxWorld->VTerrainHeight(vTee.x + 2.0f, vTee.z + 1.0f) + 0.1f,
                             vTee.z + 1.0f);
    VZ_RigidBody xMarker(nullptr, "tee marker");
    xMarker.SetWorld(pxPhysics);
    xMarker.SetShape(new VZ_SphereShape(0.1f * fScale));
    xMarker.SetMass(0.0f, 0);
    xMarker.SetPositionActual(vMarker * fScale, 1);
    pxPhysics->AddAlwaysTested(&xMarker);  // as the course's own bodies outside the spatial index
    const VZ_Vector3 vBefore = m_pxWorld->VGetBallPosition(g);
    EXPECT_TRUE(Near(PointAt(vMarker.x + 0.05f, vMarker.z), vBefore.x, vBefore.z));
    EXPECT_TRUE(Near(PointAt(vMarker.x + 0.15f, vMarker.z), vBefore.x, vBefore.z));  // the club's room
    pxPhysics->RemoveAlwaysTested(&xMarker);
    EXPECT_TRUE(Near(PointAt(vMarker.x + 0.15f, vMarker.z), vMarker.x + 0.15f, vMarker.z));
    // A ray into the sky meets no ground.
    const VZ_Vector3 vLast = m_pxWorld->VGetBallPosition(g);
    m_xView.rayDirection = VZ_Vector3(0.0f, 1.0f, 0.0f);
    Frame(dt);
    EXPECT_TRUE(Near(m_pxWorld->VGetBallPosition(g), vLast.x, vLast.z));

    m_xView.held = false;
    for (int i = 0; i < 3; ++i) Frame(dt);
    EXPECT_EQ(m_xController.GetPhase(), RoundPhase::LineUpShot);
}

// The drop from the first hole's water, from entry points across the pond between the tee and
// the green, its near and its far side, and the water beyond the tee, where the line away from
// the hole meets no dry ground before the course's edge: the point offered at once is a dry lie,
// the drop view stands above ground and water, and the click puts the ball down there, out
// of the water, the penalty stroke counted.
TEST_F(SampleRound, EveryDropFromTheFirstHolesWaterIsTakenOnDryGroundAtOnce)
{
    auto pxGolfer = std::make_unique<VZ_Golfer>(VZ_Golfer::kTypeHuman);
    VZ_Golfer* g = pxGolfer.get();
    m_xData.AddGolfer(std::move(pxGolfer));
    ASSERT_TRUE(Begin());
    const float dt = 1.0f / 30.0f;
    ASSERT_TRUE(ToLineUp(dt));
    VZ_Vector3 vPin{};
    ASSERT_TRUE(m_pxWorld->VGetPinPosition(&vPin));
    const VZ_Vector3 vTee = m_pxWorld->VGetBallPosition(*g);
    VZ_GolfBall* pxBall = g->GetBall();
    ASSERT_NE(pxBall, nullptr);

    // Entry points: every 6 m over the box round the tee and the pin where the water lies.
    std::vector<VZ_Vector3> entries;
    const float x0 = std::min(vTee.x, vPin.x) - 60.0f, x1 = std::max(vTee.x, vPin.x) + 60.0f;
    const float z0 = std::min(vTee.z, vPin.z) - 60.0f, z1 = std::max(vTee.z, vPin.z) + 60.0f;
    for (float x = x0; x <= x1; x += 6.0f)
        for (float z = z0; z <= z1; z += 6.0f) {
            VZ_WaterMarker* pxPond = nullptr;
            const VZ_Vector3 p(x, 0.0f, z);
            if (VZ_GolfBall::IsInWater(p, &pxPond) && pxPond != nullptr)
                entries.push_back(VZ_Vector3(x, pxPond->m_fLevel, z));
        }
    ASSERT_GT(entries.size(), 20u) << "the hole's pond";
    // The pond's far side: the entries farther from the tee than the pin's half way.
    const size_t far = std::count_if(entries.begin(), entries.end(), [&](const VZ_Vector3& e) {
        return std::hypot(e.x - vTee.x, e.z - vTee.z) > std::hypot(e.x - vPin.x, e.z - vPin.z) * 0.5f;
    });
    EXPECT_GT(far, 0u);

    auto* pxMode = static_cast<Zorvik2GameModeBase*>(m_xController.GetCurrentMode());
    const float fScale = VZ_PlayLayer::GetWorld()->GetScale();
    for (const VZ_Vector3& vEntry : entries) {
        const std::string where = std::to_string(vEntry.x) + ", " + std::to_string(vEntry.z);
        // The ball sank there, struck from the tee.
        VZ_GolfBallRecord xRecord{};
        xRecord.m_vPosition = vTee * fScale;
        VZ_Matrix::Identity(xRecord.m_xOrientation);
        xRecord.m_iInWater = 1;
        xRecord.m_vWaterEntry = vEntry;
        ASSERT_TRUE(pxBall->SetStateFromRecord(xRecord)) << where;
        const int iStrokes = g->ShotsTaken;
        m_xController.SetPending(RoundPhase::DropBall);
        Frame(dt);
        ASSERT_EQ(m_xController.GetPhase(), RoundPhase::DropBall) << where;
        const VZ_Vector3 vDrop = pxMode->dropPoint, vStand = pxMode->standPoint;
        EXPECT_TRUE(VZ_GolfBall::IsValidDropLie(vDrop)) << where;
        EXPECT_FALSE(VZ_GolfBall::IsInWater(vDrop, nullptr)) << where;
        EXPECT_NEAR(vDrop.y, m_pxWorld->VTerrainHeight(vDrop.x, vDrop.z), 0.01f) << where;
        // The view: above the ground, and above the water when it stands over a pond.
        VZ_WaterMarker* pxUnder = nullptr;
        EXPECT_GT(vStand.y, m_pxWorld->VTerrainHeight(vStand.x, vStand.z)) << where;
        if (VZ_GolfBall::IsInWater(vStand, &pxUnder) && pxUnder != nullptr) {
            EXPECT_GT(vStand.y, pxUnder->m_fLevel) << where;
        }
        // Taken at once.
        m_xView.leftClicked = true;
        Frame(dt);
        m_xView.leftClicked = false;
        const VZ_Vector3 vBall = m_pxWorld->VGetBallPosition(*g);
        EXPECT_FALSE(m_pxWorld->VIsBallInWater(*g)) << where;
        EXPECT_LT(std::hypot(vBall.x - vDrop.x, vBall.z - vDrop.z), 0.01f) << where;
        EXPECT_EQ(g->ShotsTaken, iStrokes + 1) << where;
        for (int i = 0; i < 5 && m_xController.GetPhase() != RoundPhase::LineUpShot; ++i) Frame(dt);
        EXPECT_EQ(m_xController.GetPhase(), RoundPhase::LineUpShot) << where << ": addressed, not asked again";
    }
}

// A round saved at the tee and resumed: the ball stands on its tee again where it stood, and the
// golfer addresses it with the club of a tee shot and the same aim.
TEST_F(SampleRound, ARoundSavedAtTheTeeResumesTeedWithTheSameClubAndAim)
{
    auto pxGolfer = std::make_unique<VZ_Golfer>(VZ_Golfer::kTypeComputer);
    pxGolfer->LocalID = 1;
    m_xData.AddGolfer(std::move(pxGolfer));
    m_xView.computerReadyAfter = 1000000;  // the computer golfer waits at its address
    const float dt = 1.0f / 30.0f;
    ASSERT_TRUE(Begin());
    ASSERT_TRUE(ToLineUp(dt));
    const VZ_Golfer* g = m_xData.Players.front().get();
    ASSERT_TRUE(m_pxWorld->VIsBallTeed(*g));
    const int iClub = g->GetSelectedClubType();
    const float fAim = m_xView.aim;
    const VZ_Vector3 vBall = m_pxWorld->VGetBallPosition(*g);
    Platform::WideCopy(m_xData.CoursePath, MAX_PATH, Platform::ToUtf16(VZ_SAMPLE_COURSE).c_str());
    m_xData.CourseID = VZ_Course2::ReadCourseID(m_xData.CoursePath);
    VZ_SavedRoundState xState;
    xState.bHasHole = true;
    xState.iHoleToPlay = 1;
    TiXmlDocument doc;
    BuildRoundTemplate(m_xData, xState, &doc);
    m_xController.Shutdown();
    m_pxWorld.reset();

    // The resumed round: the play state's set-up from the file, the golfer from its element.
    VZ_TarvennData xResumed;
    ASSERT_TRUE(
        ReadTemplate(xResumed, doc.RootElement(), [](const WCHAR*) { return Platform::ToUtf16(VZ_SAMPLE_COURSE); }));
    xResumed.CourseHoles = m_xData.CourseHoles;
    m_xData.ClearPlayers();
    m_pxWorld = std::make_unique<VZ_CourseRoundWorld>(m_xCourse, xResumed);
    m_pxWorld->VSetCurrentHole(1);
    m_xController.SetCurrentMode(&m_xMode);
    m_xController.SetModeData(&xResumed);
    m_xController.SetWorld(m_pxWorld.get());
    m_pxWorld->SetController(&m_xController);
    ASSERT_TRUE(m_xController.OnBegin(doc.RootElement()));
    ASSERT_TRUE(ToLineUp(dt));
    ASSERT_EQ(xResumed.Players.size(), 1u);
    const VZ_Golfer* g2 = xResumed.Players.front().get();
    EXPECT_TRUE(m_pxWorld->VIsBallTeed(*g2));
    const VZ_Vector3 vAgain = m_pxWorld->VGetBallPosition(*g2);
    EXPECT_LT((vAgain - vBall).Length(), 0.01f);
    EXPECT_EQ(g2->GetSelectedClubType(), iClub);
    // The default aim turns by a random degree at most either way.
    EXPECT_LT(std::fabs(std::remainder(m_xView.aim - fAim, 6.2831853f)), 0.036f);
    // The resumed set-up ends with the test.
    m_xController.Shutdown();
    m_pxWorld.reset();
}

// While the play layer focuses the trees on the hole, the round's visibility pass keeps the
// levels of detail the focus gave them; with no hole in focus it works them out from the
// camera's distance again.
TEST_F(SampleRound, TheHoleFocusKeepsItsTreeDetailThroughTheVisibilityPass)
{
    TreeTest::OakStand xTrees("vz-round-trees");
    ASSERT_TRUE(xTrees.IsReady());
    VZ_Hole* pxHole = m_xCourse.GetCurrentHole();
    ASSERT_TRUE(pxHole != nullptr && pxHole->m_pxGreen != nullptr);
    // A tree by the green, placed on the course: the registry owns it until the end of the test,
    // which gives it back before the engine goes.
    const VZ_Vector3 vTree = pxHole->m_pxGreen->GetCentroid() + VZ_Vector3(8.0f, 0.0f, 0.0f);
    SpeedTreeInstance* pxTree = xTrees.Plant(vTree).release();
    VZ_EntityRegistry* pxRegistry = m_xCourse.GetRegistry();
    pxRegistry->Add(pxTree);
    pxRegistry->FileByType(pxTree);
    struct GiveBack {
        Zorvik2GameModeController& ctl;
        VZ_EntityRegistry* pxRegistry;
        SpeedTreeInstance* pxTree;
        ~GiveBack()
        {
            ctl.Shutdown();
            pxRegistry->Remove(pxTree);
            delete pxTree;
        }
    } xGiveBack{m_xController, pxRegistry, pxTree};

    VZ_GameOptions& xOptions = GetGameOptions();
    const VZ_GameOptions xSaved = xOptions;
    xOptions.m_iTreeDetail = 2;  // full detail for the trees the focus holds nearest
    ASSERT_TRUE(Begin());
    // A camera 600 m off: the tree is within the near query, beyond the far detail distance.
    SetSceneCamera(VZ_SceneCamera::LookAt(vTree + VZ_Vector3(0.0f, 50.0f, -600.0f), vTree, 1.0471976f, 4.0f / 3.0f,
                                          0.1f, 3000.0f));

    VZ_PlayLayer::SetUpHole(pxHole);
    EXPECT_TRUE(VZ_PlayLayer::IsTreeDetailFocused());
    EXPECT_EQ(pxTree->m_fLod, 1.0f);
    for (int i = 0; i < 2; ++i) m_xController.UpdateVisibleSets();
    EXPECT_EQ(pxTree->m_fLod, 1.0f) << "the focus's level stands from frame to frame";

    VZ_PlayLayer::SetUpHole(nullptr);
    EXPECT_FALSE(VZ_PlayLayer::IsTreeDetailFocused());
    m_xController.UpdateVisibleSets();
    EXPECT_EQ(pxTree->m_fLod, 0.0f) << "without a hole in focus the distance sets it";
    xOptions = xSaved;
}
}  // namespace
}  // namespace VZR
