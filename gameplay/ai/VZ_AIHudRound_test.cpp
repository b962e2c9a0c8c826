// The computer golfer's view of a played round answers from the real HUD as the headless
// stand-in the other tests use answers from its own fields: the same aim, turn and launch.
#include <gtest/gtest.h>

#include <cmath>

#include "gameplay/ai/VZ_AIHudRound.h"
#include "gameplay/ai/VZ_AITestSupport.h"
#include "play/hud/VZ_HUD2010.h"
#include "play/hud/VZ_HUDRound.h"

namespace VZR {
namespace {

class HudRound : public VZ_HUDRound {
public:
    int GetPhase() const override { return kPhaseLineUpShot; }
    VZ_Golfer* GetCurrentGolfer() const override { return golfer; }
    VZ_Golfer* golfer = nullptr;
};

TEST(AIHudRound, AnswersAsTheHeadlessStandIn)
{
    AITest::Hole h;
    h.PlaceBall(-40.0f, 0.0f);
    h.Select(11);
    HudRound hudRound;
    hudRound.golfer = &h.golfer;
    VZ_HUD2010 hud(hudRound);
    VZ_AIHudRound real(hud);
    AITest::Round& standIn = *h.round;

    for (const VZ_Vector3& d :
         {VZ_Vector3(1.0f, 0.0f, 0.0f), VZ_Vector3(-3.0f, 2.0f, 4.0f), VZ_Vector3(0.0f, 0.0f, -1.0f)}) {
        real.SetAimFromDirection(d);
        standIn.SetAimFromDirection(d);
        EXPECT_NEAR(std::remainder(real.GetAimAngle() - standIn.GetAimAngle(), 2.0f * VZ_PI), 0.0f, 1e-5f);
        VZ_Vector3 a(0.3f, 0.5f, 2.0f), b = a;
        real.RotateByAim(&a);
        standIn.RotateByAim(&b);
        EXPECT_NEAR((a - b).Length(), 0.0f, 1e-5f);
        VZ_Vector3 va, vb, sa, sb;
        real.GetFullPowerLaunch(&va, &sa);
        standIn.GetFullPowerLaunch(&vb, &sb);
        EXPECT_GT(va.Length(), 30.0f);
        // The two aims agree to a rounding.
        EXPECT_NEAR((va - vb).Length(), 0.0f, 1e-5f * va.Length());
        EXPECT_NEAR((sa - sb).Length(), 0.0f, 1e-5f * sa.Length());
        EXPECT_GT(sa.Length(), 0.0f);
    }
    EXPECT_EQ(real.GetShotType(), hud.GetShotType());
    // No figure: nothing to wait for.
    EXPECT_FALSE(real.IsAddressAnimationPlaying(h.golfer));
}

}  // namespace
}  // namespace VZR
