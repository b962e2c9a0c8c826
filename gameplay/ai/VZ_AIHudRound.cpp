/*
 * Passes the golfer's questions about aim, shot type and launch to the borrowed HUD, so answers
 * are read live and setting the aim turns the HUD itself. The address animation alone is read from
 * the golfer's character. No answer is kept between calls, and the HUD must outlive the object.
 */
#include "gameplay/ai/VZ_AIHudRound.h"

#include <algorithm>

#include "gameplay/ai/VZ_ComputerGolfer.h"
#include "golfphysics/VZ_LaunchRule.h"
#include "play/golfer/VZ_Character.h"
#include "play/hud/VZ_HUD.h"
#include "round/golfers/VZ_Golfer.h"

namespace VZR {

float VZ_AIHudRound::GetAimAngle() const
{
    return m_xHud.GetAimAngle();
}

int VZ_AIHudRound::GetShotType() const
{
    return m_xHud.GetShotType();
}

void VZ_AIHudRound::SetAimFromDirection(const VZ_Vector3& v)
{
    m_xHud.SetAimFromDirection(v);
}

void VZ_AIHudRound::RotateByAim(VZ_Vector3* v) const
{
    m_xHud.RotateByAim(v, false, 0.0f);
}

void VZ_AIHudRound::AlignToGroundPlane(VZ_Vector3* v) const
{
    m_xHud.AlignToGroundPlane(v);
}

VZ_ShotSetup VZ_AIHudRound::GetShotSetup() const
{
    return m_xHud.ShotInputs(nullptr, nullptr, false, false).Shot;
}

void VZ_AIHudRound::GetFullPowerLaunch(VZ_Vector3* velocity, VZ_Vector3* spin)
{
    const VZ_ShotOutcome shot = m_xHud.PredictShot(1.0f, true, true);
    *velocity = shot.Velocity;
    *spin = shot.Spin;
}

bool VZ_AIHudRound::IsAddressAnimationPlaying(const VZ_Golfer& golfer) const
{
    // A character that is missing or of another type casts to null and counts as not playing, so
    // the turn does not wait for it.
    const auto* figure = dynamic_cast<const VZ_Character*>(golfer.GetCharacter());
    if (figure == nullptr || figure->IsAnimationFinished()) return false;
    const int* ids = VZ_ComputerGolfer::kAddressAnimations;
    return std::find(ids, ids + 4, figure->GetCurrentAnimation()) != ids + 4;
}

}  // namespace VZR
