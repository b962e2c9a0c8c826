#include "play/hud/VZ_CharacterSwingFigure.h"

#include <cmath>

#include "course/VZ_GolfTemplate.h"
#include "golfphysics/VZ_GolfBall.h"
#include "play/golfer/VZ_Character.h"
#include "play/golfer/VZ_GolferAnimations.h"
#include "play/hud/VZ_HUDRound.h"
#include "render/VZ_Animation.h"
#include "round/golfers/VZ_Golfer.h"

namespace VZR {
namespace {

// The clip's event bits: 1 backswing start, 2 top, 0 impact.
constexpr int kEventBackswingStart = 1;
constexpr int kEventTop = 2;
constexpr int kEventImpact = 0;

}  // namespace

int VZ_CharacterSwingFigure::Club() const
{
    const int index = m_xGolfer.CurrClubIndex;
    return index >= 0 && index < VZ_Golfer::kBagSlots ? m_xGolfer.Bag[index] : VZ_Golfer::kNoClub;
}

bool VZ_CharacterSwingFigure::InBunker() const
{
    const VZ_GolfBall* ball = m_xGolfer.GetBall();
    SurfaceProperties lie;
    const VZ_GolfTemplate* surface = ball != nullptr ? ball->GetSurfaceProperties(&lie) : nullptr;
    return surface != nullptr && surface->GetFeature() == SurfaceFeatureBunker;
}

int VZ_CharacterSwingFigure::Resolve(int animation) const
{
    return animation == kMouseSwing ? GetSwingPart1Animation(Club(), 1.0f, InBunker(), 0) : animation;
}

bool VZ_CharacterSwingFigure::VSampleSwing(int animation, int clubKind, VZ_SwingSamples* out)
{
    VZ_SwingPath path;
    if (clubKind < 0 || clubKind >= VZ_Character::kClubCount ||
        !m_xCharacter.SampleSwingPath(animation, static_cast<VZ_Character::Club>(clubKind), path))
        return false;
    for (int i = 0; i < VZ_SwingSamples::kArcSamples; ++i) {
        out->Head[i] = path.avHead[i];
        out->Inner[i] = path.avShaft[i];
    }
    for (int j = 0; j < VZ_SwingSamples::kTableRows; ++j) {
        const VZ_SwingPathRow& back = path.axBackswing[j];
        const VZ_SwingPathRow& down = path.axDownswing[j];
        out->BackTime[j] = back.fTime;
        out->BackHead[j] = VZ_Vector3(back.x, back.y, back.z);
        out->DownTime[j] = down.fTime;
        out->DownHead[j] = VZ_Vector3(down.x, down.y, down.z);
    }
    return true;
}

VZ_SwingEvents VZ_CharacterSwingFigure::VGetEvents(int animation) const
{
    VZ_SwingEvents events;
    if (const VZ_Animation* clip = GetGolferAnimation(Resolve(animation))) {
        events.BackswingStart = clip->GetEventTime(kEventBackswingStart);
        events.Top = clip->GetEventTime(kEventTop);
        events.Impact = clip->GetEventTime(kEventImpact);
    }
    return events;
}

void VZ_CharacterSwingFigure::VStartSwing(int animation)
{
    m_xCharacter.ClearAnimationQueue();
    m_xCharacter.PlayAnimation(Resolve(animation), false);
    // No fade from the address: the meter sets the paused clip's time, so a fade begun here
    // would never move on and the figure would hold the address pose through the swing.
    m_xCharacter.GetController().Clear();
    m_xCharacter.GetController().Current().bPaused = true;  // the meter sets the time
}

bool VZ_CharacterSwingFigure::VIsPlaying(int animation) const
{
    return m_xCharacter.GetCurrentAnimation() == Resolve(animation);
}

float VZ_CharacterSwingFigure::VGetAnimationTime() const
{
    return m_xCharacter.GetController().Current().fTime;
}

void VZ_CharacterSwingFigure::VSetAnimationTime(float time, float crossFade)
{
    VZ_AnimationController& controller = m_xCharacter.GetController();
    if (crossFade > 0.0f) {
        controller.Reset(time);
        controller.SetFadeTime(crossFade);
    } else {
        // The paused clip's fade moves with the time the meter gives it.
        controller.AdvanceFade(std::fabs(time - controller.Current().fTime));
    }
    VZ_AnimationController::PlayState& state = controller.Current();
    state.fPreviousTime = state.fTime;
    state.fTime = time;
    state.bPaused = true;
}

void VZ_CharacterSwingFigure::VQueueSwingEnd(int animation)
{
    m_xCharacter.GetController().Current().bPaused = false;
    m_xCharacter.ClearAnimationQueue();
    m_xCharacter.QueueAnimation(GetSwingEndAnimation(Resolve(animation)), true);
}

void VZ_CharacterSwingFigure::VPlayAddressLoop()
{
    m_xCharacter.GetController().Current().bPaused = false;
    m_xCharacter.ClearAnimationQueue();
    m_xCharacter.PlayAnimation(GetAddressLoopAnimation(Club(), InBunker()), true);
}

bool VZ_CharacterSwingFigure::VIsMouseOver() const
{
    VZ_Vector3 origin, direction;
    return m_xRound.MouseRay(&origin, &direction) && m_xCharacter.IsHitByRayAsShown(origin, direction);
}

bool VZ_CharacterSwingFigure::VIsHidden() const
{
    return m_xCharacter.IsHidden();
}

VZ_Vector3 VZ_CharacterSwingFigure::VGetRootPosition() const
{
    // The drawing matrix's translation: the position raised by the model's ground offset.
    const VZ_Matrix world = m_xCharacter.GetWorldMatrix();
    return VZ_Vector3(world.m[3][0], world.m[3][1], world.m[3][2]);
}

float VZ_CharacterSwingFigure::VGetYaw() const
{
    return m_xCharacter.GetYaw();
}

bool VZ_CharacterSwingFigure::VIsLeftHanded() const
{
    return m_xCharacter.IsMirrored();
}

void VZ_CharacterSwingFigure::VPlayAddress()
{
    m_xCharacter.PlayAnimation(GetAddressLoopAnimation(Club(), InBunker()), true);
}

bool VZ_CharacterSwingFigure::VGetAddressRoot(VZ_Vector3* out) const
{
    // Only the step-in clip starts away from the ball; every other clip (the address loop the
    // figure holds at address, the swings, the putter's) is drawn from the ball itself.
    const bool steppingIn = m_xCharacter.GetCurrentAnimation() == GetAddressAnimation(Club(), InBunker());
    *out = steppingIn ? m_xCharacter.GetAddressRootOffset(Club(), InBunker()) : VZ_Vector3(0.0f, 0.0f, 0.0f);
    return true;
}

VZ_Vector3 VZ_CharacterSwingFigure::VGetPosition() const
{
    return m_xCharacter.GetPosition();
}

void VZ_CharacterSwingFigure::VPlaceAt(const VZ_Vector3& position, float yaw, bool snap, bool stop)
{
    // The animation moves with the figure: its root starts from the new place and facing.
    VZ_AnimationController& controller = m_xCharacter.GetController();
    controller.Current().vStartPosition = snap ? VZ_Vector3(position.x, 0.0f, position.z) : position;
    controller.SetYaw(yaw);
    m_xCharacter.MoveTo(position);
    m_xCharacter.SetRotation(VZ_Vector3(0.0f, yaw, 0.0f));
    if (stop) m_xCharacter.GetController().Clear();
}

void VZ_CharacterSwingFigure::VSetClubKind(int kind)
{
    if (kind >= 0 && kind < VZ_Character::kClubCount) m_xCharacter.SetClub(static_cast<VZ_Character::Club>(kind));
}

bool VZ_CharacterSwingFigure::VHitByRay(const VZ_Vector3& origin, const VZ_Vector3& direction) const
{
    return m_xCharacter.IsHitByRay(origin, direction);
}

}  // namespace VZR
