// Test support of the computer golfer (tests only): the round as a headless test gives it, with
// the HUD's aim, shot type and launch worked out the HUD's way, and the ball's round answered
// from the same golfer; and one whole shot struck and flown to rest.
#pragma once

#include <cmath>

#include "foundation/VZ_Matrix.h"
#include "gameplay/ai/IVZ_AIRound.h"
#include "gameplay/ai/VZ_ComputerGolfer.h"
#include "physics/VZ_PhysicsWorld.h"
#include "golfphysics/VZ_Clubs.h"
#include "golfphysics/VZ_GolfBall.h"
#include "golfphysics/VZ_LaunchRule.h"
#include <string>

#include "course/VZ_Course2.h"
#include "course/VZ_CourseTestSupport.h"
#include "course/VZ_Cup.h"
#include "course/VZ_Hole.h"
#include "golfphysics/VZ_Pin.h"
#include "golfphysics/VZ_PlayLayer.h"
#include "golfphysics/VZ_PlayTestSupport.h"
#include "platform/VZPlatformText.h"
#include "render/VZ_Model.h"
#include "render/VZ_ModelManager.h"
#include "features/VZ_Line.h"
#include "golfphysics/VZ_GolfBallTestSupport.h"
#include "round/golfers/VZ_Golfer.h"

namespace VZR::AITest {

class Round : public IVZ_AIRound, public VZ_GolfBallRound {
public:
    explicit Round(VZ_Golfer& golfer) : golfer(golfer) { VZ_GolfBall::SetRound(this); }
    ~Round() override { VZ_GolfBall::SetRound(nullptr); }
    Round(const Round&) = delete;
    Round& operator=(const Round&) = delete;

    // --- IVZ_AIRound.
    float GetAimAngle() const override { return aim; }
    int GetShotType() const override { return shotType; }
    void SetAimFromDirection(const VZ_Vector3& v) override
    {
        if (v.x != 0.0f || v.z != 0.0f) aim = std::atan2(v.x, v.z);
        ++aimCalls;
    }
    void RotateByAim(VZ_Vector3* v) const override { *v = VZ_ComputerGolfer::TurnAboutVertical(*v, aim); }
    void AlignToGroundPlane(VZ_Vector3* v) const override
    {
        const VZ_GolfBall* ball = golfer.GetBall();
        VZ_Vector3 n;
        if (ball == nullptr || !ball->AverageContactNormal(&n)) return;
        const float speed = v->Length();
        VZ_Vector3 along = -CrossVector3(n, CrossVector3(n, *v));
        along.Normalise();
        *v = along * speed;
    }
    VZ_ShotSetup GetShotSetup() const override
    {
        VZ_ShotSetup shot;
        shot.ShotType = shotType;
        return shot;
    }
    // The HUD's way: the launch rule's full-power prediction, struck straight from the loft.
    void GetFullPowerLaunch(VZ_Vector3* velocity, VZ_Vector3* spin) override
    {
        VZ_ShotInputs in = VZ_ComputerGolfer::ShotInputs(golfer, *this);
        in.Swing.Power = 1.0f;
        in.Swing.Prediction = true;
        in.Straight = true;
        const VZ_ShotOutcome shot = VZ_LaunchRule::Shot(in);
        *velocity = shot.Velocity;
        *spin = shot.Spin;
    }
    bool IsAddressAnimationPlaying(const VZ_Golfer&) const override { return addressPlaying; }

    // --- VZ_GolfBallRound.
    DWORD GetRoundFlags() const override { return VZ_ROUND_TEE_PEGS; }
    INT GetCurrentClub() const override { return golfer.GetSelectedClubType(); }

    VZ_Golfer& golfer;
    float aim = 0.0f;
    int shotType = 0;
    bool addressPlaying = false;
    int aimCalls = 0;
};

// Addresses the ball the way the round does (the club the table suggests, aim at the pin), runs
// the turn to its hand-over, strikes and flies the ball to rest. False when the turn or the
// flight never ends.
inline bool PlayShot(VZ_Golfer& golfer, Round& round, VZ_PhysicsWorld& world)
{
    VZ_GolfBall& ball = *golfer.GetBall();
    golfer.SelectClub(VZ_Clubs::ChooseClub(golfer.ClubInputs(), VZ_ComputerGolfer::ClubLieOf(ball)), false);
    // The HUD's shot type for the lie: a blast from a bunker and a chip off the green within
    // 30 yards of the pin, else a normal shot.
    const float toPin = ball.DistanceToPin();
    const float height = std::fabs(ball.HeightAbovePin());
    round.shotType = VZ_SHOT_NORMAL;
    if (VZ_ComputerGolfer::BallFeature(ball) == SurfaceFeatureBunker)
        round.shotType = toPin < 27.432f ? VZ_SHOT_BLAST : 0;
    else if (!ball.IsOnGreen() && toPin < 27.432f && golfer.GetSelectedClubType() != VZ_Golfer::kClubPutter &&
             height < 0.9144f)
        round.shotType = VZ_SHOT_CHIP;
    // The flagstick comes out for a ball on the green.
    if (VZ_Hole* hole = VZ_ComputerGolfer::CurrentHole()) {
        if (ball.IsOnGreen()) hole->DisablePinBody();
        else hole->EnablePinBody();
    }
    round.SetAimFromDirection(VZ_ComputerGolfer::PinOf(VZ_ComputerGolfer::CurrentHole()) - ball.GetPos());
    golfer.AIState = 0;
    int frames = 0;
    while (!VZ_ComputerGolfer::UpdateAITurn(golfer, round))
        if (++frames > 10) return false;
    VZ_Vector3 v, spin;
    VZ_ComputerGolfer::GetLaunch(golfer, round, &v, &spin);
    ball.StrikeBall(v, spin, false);
    for (int i = 0; i < 60 * 60; ++i) {
        world.Update(1.0f / 60.0f, 0);
        ball.Update();
        if (ball.BallInCup != 0 || ball.BallInWater != 0) break;
        if (i > 30 && ball.GetMotionType() == VZ_MOTION_ASLEEP) break;
    }
    ball.CheckWater();
    return true;
}

// The ball fixture's hole (fairway x -60..60, green 60..90, bunker -90..-60 at z -15..15; a
// hazard and a water area north of the fairway; out of bounds beyond z 100; the pin at x 75)
// with its surfaces also as course lines the planner reads, the green as the hole's green, and
// a computer golfer with a ball.
class Hole {
public:
    explicit Hole(float slope = 0.0f, float skill = 1.0f) : course(0.0f, false, slope), golfer(VZ_Golfer::kTypeComputer)
    {
        if (!VZ_Clubs::CarryTablesReady()) VZ_Clubs::InitCarryTables();
        AddLine(-GolfBallTest::kHalf, -GolfBallTest::kHalf, GolfBallTest::kHalf, GolfBallTest::kHalf,
                SurfaceFeatureOther);
        fairway = AddLine(-60, -15, 60, 15, SurfaceFeatureFairway);
        green = AddLine(60, -15, 90, 15, SurfaceFeatureGreen);
        AddLine(-90, -15, -60, 15, SurfaceFeatureBunker);
        AddLine(-20, 30, 0, 50, SurfaceFeatureHazard);
        AddLine(20, 30, 40, 50, SurfaceFeatureHazard, VZ_ENTITY_TYPE_WATER_LINE);
        AddLine(-GolfBallTest::kHalf, 100, GolfBallTest::kHalf, GolfBallTest::kHalf, SurfaceFeatureOutOfBounds);
        hole()->m_pxGreen = green;
        golfer.Profile.Personal.PwrAcc = skill;
        golfer.CopyProfileBag();
        golfer.CreateBall(nullptr);
        round = std::make_unique<Round>(golfer);
    }

    VZ_Hole* hole() { return course.m_xCourse.GetCurrentHole(); }
    VZ_GolfBall& ball() { return *golfer.GetBall(); }
    VZ_Vector3 Ground(float x, float z) const { return VZ_Vector3(x, course.Height(x, z), z); }
    void PlaceBall(float x, float z)
    {
        VZ_Matrix identity;
        VZ_Matrix::Identity(identity);
        ball().Place(VZ_GolfBall::PLACE_ON_GROUND, Ground(x, z), identity, false);
    }
    void SetPin(float x, float z) { hole()->m_xPins[0].vPosition = Ground(x, z); }
    void Select(int club) { golfer.SelectClub(club, true); }

    // A rectangle of that surface in the course's line list (the course owns it).
    VZ_Line* AddLine(float x0, float z0, float x1, float z1, INT feature, INT type = VZ_ENTITY_TYPE_LINE,
                     INT role = LINE_ROLE_DERIVED_SHAPE)
    {
        auto* line = new VZ_Line(course.m_xCourse.GetRegistry(), 1, 1);
        line->SetType(type);
        line->m_iRole = role;
        line->AddPoint(VZ_Vector3(x0, 0.0f, z0));
        line->AddPoint(VZ_Vector3(x1, 0.0f, z0));
        line->AddPoint(VZ_Vector3(x1, 0.0f, z1));
        line->AddPoint(VZ_Vector3(x0, 0.0f, z1));
        line->Rebuild(0);
        templates.push_back(std::make_unique<VZ_GolfTemplate>());
        GolfBallTest::SetSurface(*templates.back(), feature);
        course.m_xTemplates.m_xTemplates[line] = templates.back().get();
        course.m_xCourse.AddEntity(line);
        return line;
    }

    std::vector<std::unique_ptr<VZ_GolfTemplate>> templates;
    GolfBallTest::Course course;
    VZ_Golfer golfer;
    std::unique_ptr<Round> round;
    VZ_Line* fairway = nullptr;
    VZ_Line* green = nullptr;
};

// The sample course in play (its surfaces resolved in a template library, cups cut, the cup
// and flagstick models from the game folder), with a computer golfer and its ball.
class SampleCourse {
public:
    SampleCourse(const std::string& gameDir, const std::string& coursePath, float skill = 1.0f)
        : golfer(VZ_Golfer::kTypeComputer)
    {
        if (!VZ_Clubs::CarryTablesReady()) VZ_Clubs::InitCarryTables();
        const std::u16string objects = Platform::ToUtf16(gameDir + "/Sys/Objs.QXV");
        cup = models.GetFromArchive(objects.c_str(), u"UnitCup.VQ2", 0);
        pin = models.GetFromArchive(objects.c_str(), u"PIN.VQ2", 0);
        if (cup == nullptr || pin == nullptr) return;
        VZ_Cup::SetSharedModel(cup);
        VZ_Pin::SetSharedModel(pin);
        if (course.LoadFile(Platform::ToUtf16(coursePath).c_str(), COURSE_KIND_EDITOR, false) != CourseLoadResult::Ok)
            return;
        PlayTest::BeginPlay(course, 1);
        playing = true;
        golfer.Profile.Personal.PwrAcc = skill;
        golfer.CopyProfileBag();
        golfer.CreateBall(nullptr);
        round = std::make_unique<Round>(golfer);
    }
    ~SampleCourse()
    {
        round.reset();
        golfer.DeleteBall();
        if (playing) PlayTest::EndPlay(course);
        VZ_Cup::SetSharedModel(nullptr);
        VZ_Pin::SetSharedModel(nullptr);
    }
    SampleCourse(const SampleCourse&) = delete;
    SampleCourse& operator=(const SampleCourse&) = delete;

    bool Ok() const { return playing; }
    VZ_Hole* SetHole(int number)
    {
        course.SetCurrentHole(number);
        VZ_Hole* hole = course.GetCurrentHole();
        VZ_PlayLayer::SetUpHole(hole);
        VZ_PlayLayer::OnHoleChanged();
        return hole;
    }
    // The first hole of that par; 0 when none.
    int HoleOfPar(int par) const
    {
        for (const auto& hole : course.GetHoles())
            if (hole->GetPar() == par) return hole->m_iNumber;
        return 0;
    }
    void Place(VZ_GolfBall::PlaceMode mode, const VZ_Vector3& point)
    {
        VZ_Matrix identity;
        VZ_Matrix::Identity(identity);
        golfer.GetBall()->Place(mode, point, identity, false);
        golfer.GetBall()->BallInCup = golfer.GetBall()->BallInWater = 0;
    }
    void PlaceOnTee(const VZ_Hole& hole)
    {
        Place(VZ_GolfBall::PLACE_ON_TEE, hole.m_xTees.front().pxTeeBox->GetCentroid());
    }
    // A point on the ground at that distance from the pin, inside (or outside) the green.
    bool PointFromPin(const VZ_Hole& hole, float distance, bool onGreen, VZ_Vector3* out) const
    {
        const VZ_Vector3 p = hole.GetPinPosition();
        for (int i = 0; i < 72; ++i) {
            const float a = static_cast<float>(i) * 0.08726646f;
            VZ_Vector3 q(p.x + distance * std::sin(a), 0.0f, p.z + distance * std::cos(a));
            if (hole.m_pxGreen == nullptr || hole.m_pxGreen->ContainsPointXZ(q) != onGreen) continue;
            const INT feature = VZ_GolfBall::FeatureAt(q);
            if (!onGreen && feature != SurfaceFeatureFairway && feature != SurfaceFeatureOther) continue;
            q.y = VZ_ComputerGolfer::TerrainHeight(q.x, q.z);
            *out = q;
            return true;
        }
        return false;
    }

    CourseTest::CourseFixture fixture;  // the template library the course's surfaces resolve in
    VZ_ModelManager models;
    VZ_Model* cup = nullptr;
    VZ_Model* pin = nullptr;
    VZ_Course2 course;
    bool playing = false;
    VZ_Golfer golfer;
    std::unique_ptr<Round> round;
};

}  // namespace VZR::AITest
