// Putts on the sample course's first green against the real cup: a ball struck at 1 m/s
// towards the hole drops in and counts as holed only once it rests on the cup's bottom; one
// aimed past the hole stays out.
#include <gtest/gtest.h>

#include <cmath>

#include "course/VZ_CourseTestSupport.h"
#include "course/VZ_Cup.h"
#include "physics/VZ_PhysicsTestSupport.h"
#include "physics/VZ_PhysicsWorld.h"
#include "golfphysics/VZ_GolfBall.h"
#include "golfphysics/VZ_Pin.h"
#include "golfphysics/VZ_PlayLayer.h"
#include "golfphysics/VZ_PlayTestSupport.h"
#include "platform/VZPlatformText.h"
#include "render/VZ_Model.h"
#include "render/VZ_ModelManager.h"
#include "terrain/VZ_QTNode.h"

namespace VZR {
namespace {
// A fixture puts the course's first hole into play, and its Putt method rolls one ball through the
// play layer's physics world until the ball sleeps or time runs out, then returns a PuttResult.
// The tests compare that result with the pin position and the terrain height. The cup and
// flagstick models have to be shared before BeginPlay, which cuts the cups and creates the pins.
struct PuttResult {
    bool bHoled = false;
    bool bHoledBeforeRest = false;
    bool bTouchedCup = false;
    VZ_Vector3 vRest;
};

class SampleGreenPutt : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string sGame = VZ_GAME_DIR;
        m_pxCupModel = m_xModels.GetFromArchive(Platform::ToUtf16(sGame + "/Sys/Objs.QXV").c_str(), u"UnitCup.VQ2", 0);
        ASSERT_NE(m_pxCupModel, nullptr);
        ASSERT_TRUE(m_pxCupModel->m_pxCollisionMesh && m_pxCupModel->m_pxCollisionMesh->GetCount() > 0);
        VZ_Cup::SetSharedModel(m_pxCupModel);
        // The flagstick stays in: its pole stands in the middle of the cup.
        m_pxPinModel = m_xModels.GetFromArchive(Platform::ToUtf16(sGame + "/Sys/Objs.QXV").c_str(), u"PIN.VQ2", 0);
        ASSERT_NE(m_pxPinModel, nullptr);
        VZ_Pin::SetSharedModel(m_pxPinModel);
        const std::u16string sCourse = Platform::ToUtf16(VZ_SAMPLE_COURSE);
        ASSERT_EQ(m_xCourse.LoadFile(sCourse.c_str(), COURSE_KIND_EDITOR, false), CourseLoadResult::Ok);
        PlayTest::BeginPlay(m_xCourse, 1);
        m_pxHole = m_xCourse.GetCurrentHole();
        ASSERT_NE(m_pxHole, nullptr);
        ASSERT_NE(m_pxHole->GetCurrentCup(), nullptr);
        ASSERT_NE(m_pxHole->GetCurrentCup()->GetRigidBody(0), nullptr) << "the cup is in the world";
        // The downcast holds because BeginPlay installs VZ_Pin::Create as the pin factory before
        // the pins are created.
        m_pxPin = static_cast<VZ_Pin*>(m_pxHole->m_xPins[static_cast<size_t>(m_pxHole->m_iCurrentPin)].pxPin);
        ASSERT_NE(m_pxPin, nullptr);
    }
    void TearDown() override
    {
        PlayTest::EndPlay(m_xCourse);
        VZ_Cup::SetSharedModel(nullptr);
        VZ_Pin::SetSharedModel(nullptr);
    }

    // A putt from fDistance metres short of the cup along the direction, aimed fOffset metres
    // to the side of it, at the speed.
    PuttResult Putt(const VZ_Vector3& vFrom, float fDistance, float fOffset, float fSpeed)
    {
        PuttResult r;
        const VZ_Vector3 vPin = m_pxHole->GetPinPosition();
        VZ_Vector3 vDir = vFrom;
        vDir.y = 0.0f;
        vDir.Normalise();
        const VZ_Vector3 vSide(-vDir.z, 0.0f, vDir.x);
        // vFrom is the direction of travel, not the side the ball starts from: with (1, 0, 0) and
        // 0.5 m the ball starts 0.5 m from the pin on its negative x side.
        const VZ_Vector3 vStart = vPin - vDir * fDistance;
        VZ_Vector3 vAim = vPin + vSide * fOffset - vStart;
        vAim.y = 0.0f;
        vAim.Normalise();
        VZ_GolfBall xBall(nullptr, 64, 0);
        xBall.Place(VZ_GolfBall::PLACE_ON_GROUND, vStart, PhysicsTest::Identity(), false);
        xBall.StrikeBall(vAim * fSpeed, VZ_Vector3(0.0f, 0.0f, 0.0f), false);
        VZ_PhysicsWorld* pxWorld = VZ_PlayLayer::GetWorld();
        // At most 1200 steps of 1/60 s, or 20 simulated seconds; a ball still awake then is
        // reported wherever it has got to.
        for (int i = 0; i < 60 * 20; ++i) {
            pxWorld->Update(1.0f / 60.0f, 0);
            xBall.Update();
            r.bTouchedCup = r.bTouchedCup || xBall.GetCupTouched();
            // Latched on any step where the ball counts as in the cup while still awake, and
            // tested ahead of the break so that the final, sleeping step doesn't set it.
            if (xBall.BallInCup && xBall.GetMotionType() != VZ_MOTION_ASLEEP) r.bHoledBeforeRest = true;
            if (xBall.GetMotionType() == VZ_MOTION_ASLEEP) break;
        }
        r.bHoled = xBall.BallInCup != 0;
        r.vRest = xBall.GetPositionMetres();
        return r;
    }

    CourseTest::CourseFixture m_xFixture;
    // Members are destroyed in reverse order, so the model manager must stay declared above
    // m_xCourse, whose objects use its models.
    VZ_ModelManager m_xModels;
    VZ_Model* m_pxCupModel = nullptr;
    VZ_Model* m_pxPinModel = nullptr;
    VZ_Pin* m_pxPin = nullptr;
    VZ_Course2 m_xCourse;
    VZ_Hole* m_pxHole = nullptr;
};

TEST_F(SampleGreenPutt, AOneMetreASecondPuttIsHoledOnlyAtRestOnTheBottom)
{
    ASSERT_NE(m_pxPin->GetRigidBody(0), nullptr) << "the pole stands in the cup";
    const VZ_Vector3 vPin = m_pxHole->GetPinPosition();
    const float fGround = m_xCourse.GetTerrain()->GetHeight(vPin.x, vPin.z);
    // Putt normalises these, so the diagonal's length of about 0.99 doesn't alter the speed.
    const VZ_Vector3 avFrom[] = {{1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {-0.7f, 0.0f, -0.7f}};
    for (const VZ_Vector3& vFrom : avFrom) {
        const PuttResult r = Putt(vFrom, 0.5f, 0.0f, 1.0f);
        EXPECT_TRUE(r.bHoled) << vFrom.x << "," << vFrom.z;
        EXPECT_TRUE(r.bTouchedCup);
        // A ball lying on the green at the pin would be 0.151 m higher, far outside the 0.01 m
        // tolerance.
        EXPECT_FALSE(r.bHoledBeforeRest);
        // Resting on the bottom: the ball's centre one radius above the cup's floor.
        EXPECT_NEAR(r.vRest.y, fGround - 0.151f + VZ_GolfBall::kRadius, 0.01f);
        EXPECT_LT(std::hypot(r.vRest.x - vPin.x, r.vRest.z - vPin.z), 0.06f);
    }
}

TEST_F(SampleGreenPutt, APuttAimedPastTheHoleStaysOut)
{
    // The aim runs 0.5 m forward and 0.2 m sideways, about (0.93, 0, 0.37), so its line passes
    // some 0.19 m from the hole's centre.
    const PuttResult r = Putt(VZ_Vector3(1.0f, 0.0f, 0.0f), 0.5f, 0.2f, 1.0f);
    EXPECT_FALSE(r.bHoled);
    const VZ_Vector3 vPin = m_pxHole->GetPinPosition();
    // Height is taken where the ball stopped, as the green there may not be level with the pin.
    EXPECT_GT(r.vRest.y, m_xCourse.GetTerrain()->GetHeight(r.vRest.x, r.vRest.z) - 0.01f);
    EXPECT_GT(std::hypot(r.vRest.x - vPin.x, r.vRest.z - vPin.z), 0.06f);
}
}  // namespace
}  // namespace VZR
