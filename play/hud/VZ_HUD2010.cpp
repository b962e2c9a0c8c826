// The round's HUD: the first-person toggle, the aim point on the green and the short game's
// aim marker.
#include "play/hud/VZ_HUD2010.h"

#include "course/VZ_Course2.h"
#include "course/VZ_Hole.h"
#include "features/VZ_Line.h"
#include "foundation/VZ_Input.h"
#include "foundation/VZ_Keyboard.h"
#include "golfphysics/VZ_GolfBall.h"
#include "terrain/VZ_QTNode.h"

namespace VZR {

// The cast gives null when the round does not also implement VZ_HUDMenuRound, and the menus then
// receive that null.
VZ_HUD2010::VZ_HUD2010(VZ_HUDRound& round) : VZ_HUD(round), m_xMenus(*this, dynamic_cast<VZ_HUDMenuRound*>(&round)) {}

VZ_HUD2010::~VZ_HUD2010()
{
    m_xMenus.Remove();
}

void VZ_HUD2010::RebuildMenus()
{
    // The bar update comes last, once both the menus and the core have rebuilt.
    m_xMenus.Rebuild();
    VZ_HUD::RebuildMenus();
    m_xMenus.UpdateMenuBar();
}

int VZ_HUD2010::VUpdate()
{
    m_xMenus.Frame();
    return VZ_HUD::VUpdate();
}

bool VZ_HUD2010::IsShortGame() const
{
    // Club and shot type come first, so a putt or chip counts even without a current ball.
    if (CurrentClub() == kClubPutter) return true;
    if (GetShotType() == 1 || GetShotType() == 4) return true;
    const VZ_GolfBall* ball = CurrentBall();
    return ball != nullptr && (ball->IsOnGreen() || ball->IsOnGreenFringe());
}

float VZ_HUD2010::GetAimMarkerFade()
{
    if (!IsShortGame()) return 1.0f;
    const VZ_GolfBall* ball = CurrentBall();
    // No ball counts as distance 0, which makes the short-game fade 0.
    const float d = ball != nullptr ? ball->DistanceToPin() : 0.0f;
    if (d >= 10.0f) return 1.0f;
    if (d < 0.2f) return 0.0f;
    // Linear between the two limits: a ball 5.1 from the pin gives 4.9 / 9.8 = 0.5.
    const float f = (d - 0.2f) / (10.0f - 0.2f);
    return f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f);
}

bool VZ_HUD2010::ShowsMarkerDistance()
{
    return !IsShortGame() && VZ_HUD::ShowsMarkerDistance();
}

void VZ_HUD2010::GetAimPoint(VZ_Vector3* out)
{
    const VZ_GolfBall* ball = CurrentBall();
    const VZ_Course2* course = VZ_GolfBall::GetContext().m_pxCourse;
    const VZ_Hole* hole = course != nullptr ? course->GetCurrentHole() : nullptr;
    if (ball == nullptr || hole == nullptr || hole->m_pxGreen == nullptr ||
        !hole->m_pxGreen->ContainsPointXZ(ball->GetPos())) {
        VZ_HUD::GetAimPoint(out);
        return;
    }
    VZ_Vector3 f(0.0f, 0.0f, 1.0f);
    // Turns the unit forward vector to the aim, so a ball 8 from the pin puts the point 4 ahead
    // along the aim, even when the aim is off the pin.
    RotateByAim(&f, false, 0.0f);
    *out = ball->GetPos() + f * (ball->DistanceToPin() * 0.5f);
    const VZ_QTNode* terrain = VZ_GolfBall::GetContext().m_pxTerrain;
    // The ground may rise or fall from the ball to this point, so the height is read again at the
    // new x and z.
    out->y = terrain != nullptr ? terrain->GetHeight(out->x, out->z) : 0.0f;
}

int VZ_HUD2010::VHandleKeys()
{
    const VZ_Keyboard& keyboard = GetKeyboard();
    const int handled = HandleFirstPersonToggle(keyboard.IsKeyDown(kKeyF2), keyboard.WasKeyDown(kKeyF2),
                                                keyboard.IsKeyDown(kKeyLeftCtrl) || keyboard.IsKeyDown(kKeyRightCtrl));
    return handled != 0 ? handled : VZ_HUD::VHandleKeys();
}

int VZ_HUD2010::HandleFirstPersonToggle(bool f2Now, bool f2Before, bool ctrlNow)
{
    // True on the one poll where F2 goes from down to up with Ctrl still held; releasing Ctrl
    // first returns 0 and leaves the keys to the core.
    if (!(f2Before && !f2Now && ctrlNow)) return 0;
    VZ_HUDRound& round = GetRound();
    const int phase = round.GetPhase();
    if (phase == VZ_HUDRound::kPhaseFirstPerson) {
        if (round.HasWalker()) StoreFirstPersonView();
        round.SetPendingPhase(VZ_HUDRound::kPhaseLineUpShot);
        round.SetFreeFlyAllowed(true);
        return 1;
    }
    if (!round.IsFreeFlyActive() && phase == VZ_HUDRound::kPhaseLineUpShot) {
        if (round.HasWalker()) {
            const VZ_GolfBall* ball = CurrentBall();
            // The walker starts at the ball, or at the origin without one, keeping the round's
            // view angles.
            round.PlaceWalker(ball != nullptr ? ball->GetPos() : VZ_Vector3(0.0f, 0.0f, 0.0f), round.GetViewAngles());
        }
        round.SetPendingPhase(VZ_HUDRound::kPhaseFirstPerson);
        round.SetFreeFlyAllowed(false);
        return 1;
    }
    // Any other phase, or the debug free-fly on: swallowed.
    return 1;
}

}  // namespace VZR
