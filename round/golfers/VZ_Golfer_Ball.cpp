// The golfer's ball and the tee it plays from.
#include "course/VZ_Hole.h"
#include "golfphysics/VZ_GolfBall.h"
#include "round/golfers/VZ_Golfer.h"

namespace VZR {

namespace {
constexpr INT kBallTextureSize = 256;
constexpr DWORD kBallEntityFlag = 1;
}  // namespace

VZ_GolfBall* VZ_Golfer::CreateBall(VZ_EntityRegistry* registry, const std::function<void()>& between)
{
    // The new ball is built before the assignment destroys the earlier one, so during the
    // constructor's calls to between GetBall still returns the old ball, or null. Pointers to the
    // old ball dangle afterwards.
    Ball = std::make_unique<VZ_GolfBall>(registry, kBallTextureSize, 0, between);
    Ball->AddFlags(kBallEntityFlag);
    if (between) between();
    const VZ_PlayerDataBall& look = Profile.BallData;
    // BallColour is a signed INT; the cast keeps its bits, so 0xFFFF8000 arrives unchanged.
    Ball->SetLogoTextures(static_cast<DWORD>(look.BallColour), look.LogoTextures[0], look.LogoTextures[1],
                          look.LogoTextures[2]);
    return Ball.get();
}

VZ_Line* VZ_Golfer::GetTee(const VZ_Hole* hole, int roundTee) const
{
    if (hole == nullptr || hole->m_xTees.empty()) return nullptr;
    if (hole->m_xTees.size() == 1) return hole->m_xTees.front().pxTeeBox;
    // PlayerTeeNumber counts only while PlayerTeeValid is set: own 3, not valid, round 1 looks for
    // tee 1.
    const int number = PlayerTeeValid != 0 ? PlayerTeeNumber : roundTee;
    for (const TeeRecord& tee : hole->m_xTees)
        if (tee.iNumber == number) return tee.pxTeeBox;
    return hole->m_xTees.front().pxTeeBox;
}

void VZ_Golfer::DeleteBall()
{
    Ball.reset();
}

}  // namespace VZR
