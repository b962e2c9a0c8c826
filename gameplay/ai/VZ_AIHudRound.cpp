#include "gameplay/ai/VZ_AIHudRound.h"

#include <algorithm>

#include "gameplay/ai/VZ_ComputerGolfer.h"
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

void VZ_AIHudRound::GetFullPowerVelocity(VZ_Vector3* velocity, float* spin)
{
    const float full = 1.0f;
    const float none = 0.0f;
    m_xHud.GetVel(spin, &full, velocity, false, &none, true);
}

bool VZ_AIHudRound::IsAddressAnimationPlaying(const VZ_Golfer& golfer) const
{
    const auto* figure = dynamic_cast<const VZ_Character*>(golfer.GetCharacter());
    if (figure == nullptr || figure->IsAnimationFinished()) return false;
    const int* ids = VZ_ComputerGolfer::kAddressAnimations;
    return std::find(ids, ids + 4, figure->GetCurrentAnimation()) != ids + 4;
}

}  // namespace VZR
