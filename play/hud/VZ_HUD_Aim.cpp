// The HUD's aim, the line-up camera, the golfer's place at the ball and the shot preparation
// (shot type, power scale, club change, tee).
#include <algorithm>
#include "course/VZ_GolfTemplate.h"
#include "foundation/VZ_Maths.h"
#include "foundation/VZ_Matrix.h"
#include "foundation/VZ_Random.h"
#include "golfphysics/VZ_Clubs.h"
#include "golfphysics/VZ_GolfBall.h"
#include "golfphysics/VZ_LaunchRule.h"
#include "play/hud/VZ_HUD.h"
#include "play/hud/VZ_UI_HudStanceControl.h"
#include "round/golfers/VZ_Golfer.h"
#include "terrain/VZ_QTNode.h"

namespace VZR {
namespace {

// Indexed by the aim view, which CycleAimView keeps within 0 to 2. Another view needs an entry
// here as well as a change to that wrap.
constexpr float kViewMinimum[3] = {1.5f, 1.0f, 1.0f};
constexpr float kMaxCameraHeight = 20.0f;

// Without a terrain the ground counts as height 0, so the aim and camera still give usable points.
float AimTerrainHeight(float x, float z)
{
    const VZ_QTNode* terrain = VZ_GolfBall::GetContext().m_pxTerrain;
    return terrain != nullptr ? terrain->GetHeight(x, z) : 0.0f;
}

}  // namespace

// --- Aim --------------------------------------------------------------------------------------------

void VZ_HUD::RotateByAim(VZ_Vector3* v, bool spread, float width) const
{
    VZ_LaunchRule::TurnByAim(v, m_fAimAngle, spread, width);
}

// Sets the aim from a direction seen from above: 0 points along +z and pi/2 along +x. The height
// part is dropped before normalising, so a sloping direction gives the same aim as a level one.
void VZ_HUD::SetAimFromDirection(VZ_Vector3 v)
{
    // An all-zero direction has no heading and cannot be normalised, so +x stands in for it.
    if (v.x == 0.0f && v.y == 0.0f && v.z == 0.0f) v = VZ_Vector3(1.0f, 0.0f, 0.0f);
    v.y = 0.0f;
    v.Normalise();
    // Directions off both axes take the arc sine: (0.6, 0, -0.8) gives -0.6435 + pi = 2.498. The
    // sign of z has to be used, because the arc sine alone gives the same angle in front and
    // behind. Exact axis directions are handled below without it.
    if (v.x != 0.0f && v.z != 0.0f) {
        // atan(x / z) of the unit vector is asin(x) for z > 0 and -asin(x) for z < 0: the
        // arc sine kernel every peer shares.
        m_fAimAngle = v.z > 0.0f ? SafeAsin(v.x) : -SafeAsin(v.x) + VZ_PI;
    } else if (v.z == 0.0f) {
        m_fAimAngle = v.x > 0.0f ? VZ_PI / 2.0f : -VZ_PI / 2.0f;
    } else {
        m_fAimAngle = v.z > 0.0f ? 0.0f : VZ_PI;
    }
    const VZ_Golfer* golfer = CurrentGolfer();
    // Only a local player's aim is sent, so setting a remote golfer's aim here does not send it
    // out again. The angle is already stored at this point, so the new value goes out.
    if (m_xRound.IsNetworkPlay() && golfer != nullptr && m_xRound.IsLocalPlayer(golfer))
        m_xRound.SendAim(golfer->NetPlayerID, m_fAimAngle, true);
}

void VZ_HUD::GetAimPoint(VZ_Vector3* out)
{
    VZ_Vector3 f(0.0f, 0.0f, 1.0f);
    RotateByAim(&f, false, 0.0f);
    const VZ_GolfBall* ball = CurrentBall();
    const VZ_Vector3 b = ball != nullptr ? ball->GetPos() : VZ_Vector3(0.0f, 0.0f, 0.0f);
    *out = b + f * MarkerDistance();
    // The height is read last, because it depends on the x and z just computed.
    out->y = AimTerrainHeight(out->x, out->z);
}

bool VZ_HUD::ShowsMarkerDistance()
{
    return CurrentClub() != kClubPutter;
}

// --- The line-up camera -------------------------------------------------------------------------------

float VZ_HUD::ViewMinimumHeight() const
{
    return kViewMinimum[s_iAimView];
}

void VZ_HUD::CycleAimView()
{
    // Wraps 0, 1, 2 and back to 0. The offset and height belong to the view being left, so both
    // are reset, the height to the new view's minimum.
    s_iAimView = (s_iAimView + 1) % 3;
    m_fCameraOffset = 0.0f;
    m_fCameraHeight = ViewMinimumHeight();
}

// The result tells the caller whether the height really changed.
bool VZ_HUD::ResetCameraHeight()
{
    const float before = m_fCameraHeight;
    m_fCameraHeight = ViewMinimumHeight();
    return before != m_fCameraHeight;
}

void VZ_HUD::ClampCameraHeight()
{
    const float minimum = ViewMinimumHeight();
    // The minimum is tested first, then the ceiling: in view 0, 0.4 becomes 1.5 and 25 becomes 20.
    m_fCameraHeight =
        minimum > m_fCameraHeight ? minimum : (m_fCameraHeight < kMaxCameraHeight ? m_fCameraHeight : kMaxCameraHeight);
}

// Places the camera for the current view, sets it above the ground there, and then blends its
// height towards one that keeps the ball in sight when the ball is near.
VZ_Vector3 VZ_HUD::GetAimCameraPosition() const
{
    VZ_Vector3 f(0.0f, 0.0f, 1.0f);
    RotateByAim(&f, false, 0.0f);
    const VZ_GolfBall* ball = CurrentBall();
    const VZ_Vector3 b = ball != nullptr ? ball->GetPos() : VZ_Vector3(0.0f, 0.0f, 0.0f);
    const float h = m_fCameraHeight, d = m_fCameraOffset;
    VZ_Vector3 p;
    // View 1 sits 2 behind the ball and view 0 sits 3.5 behind. View 2 looks back from ahead of
    // the ball, or from 2 past the pin's distance on the green, so its offset is subtracted: a
    // positive offset moves the camera forward along its own view in all three.
    if (s_iAimView == 1) p = b - f * 2.0f + f * d;
    else if (s_iAimView == 2)
        p = ball != nullptr && ball->IsOnGreen() ? b + f * (ball->DistanceToPin() + 2.0f) - f * d
                                                 : b + f * 2.0f - f * d;
    else p = b - f * 3.5f + f * d;
    const float ground = AimTerrainHeight(p.x, p.z);
    p.y = ground + h;

    // The direction the camera faces, reversed for view 2.
    const VZ_Vector3 g = s_iAimView == 2 ? -f : f;
    const VZ_Vector3 v = b - p;
    const float len = v.Length();
    // The height changes only when the ball is in front of the camera and nearer than 15.5.
    if (!(DotVector3(v, g) > 0.0f && len < 15.5f)) return p;
    // The target is the camera's height above the ball, but at least 0.5 above the ground. On
    // ground 3 above the ball with h = 1.5, the camera comes down from 4.5 to 3.5.
    const float target = ground + 0.5f > b.y + h ? ground + 0.5f : b.y + h;
    float w = 1.0f;
    // The weight rises over the first 0.5, stays at 1 up to 10.5 and falls to 0 at 15.5, so the
    // height does not jump at the limit: 0.25 gives 0.5, and 13 gives 0.5.
    if (len < 0.5f) w = std::clamp(2.0f * len, 0.0f, 1.0f);
    else if (len >= 10.5f) w = 1.0f - std::clamp((len - 10.5f) / 5.0f, 0.0f, 1.0f);
    p.y += (target - p.y) * w;
    return p;
}

// --- The golfer at the ball ------------------------------------------------------------------------------

void VZ_HUD::ComputeStancePoints(VZ_Vector3* position, float* yaw, bool leftHanded) const
{
    *yaw = leftHanded ? m_fAimAngle - VZ_PI / 2.0f : m_fAimAngle + VZ_PI / 2.0f;
    const VZ_Golfer* golfer = CurrentGolfer();
    const VZ_SwingFigure* figure = golfer != nullptr ? m_xRound.GetFigure(golfer) : nullptr;
    // The yaw is already written but the position is not, so callers have to fill it in
    // beforehand, as PlaceCharacterAtBall does.
    if (figure == nullptr) return;
    VZ_Vector3 root;
    if (!figure->VGetAddressRoot(&root)) {
        *position = figure->VGetPosition();
        return;
    }
    // A left-handed golfer stands mirrored, so the sideways part of the offset changes sign before
    // the turn.
    if (leftHanded) root.x = -root.x;
    VZ_Matrix turn;
    VZ_Matrix::RotationY(turn, *yaw);
    VZ_Vector3 turned;
    // The offset is turned by the yaw and then taken from the ball's position, so that figure
    // position plus offset lands on the ball.
    VZ_Vector3::TransformNormal(turned, root, turn);
    *position = VGetBallPosition() - turned;
}

bool VZ_HUD::PlaceCharacterAtBall(bool stopAnimation, bool snapToGround)
{
    const int phase = CurrentPhase();
    // The figure is moved only while it follows the aim and the phase is line-up, address or
    // moving the ball; in another phase this would pull it out of its animation.
    if ((m_uFlags & kFlagFollowAim) == 0 ||
        (phase != VZ_HUDRound::kPhaseLineUpShot && phase != VZ_HUDRound::kPhaseAddressBall &&
         phase != VZ_HUDRound::kPhaseMoveGolfBall))
        return false;
    VZ_Golfer* golfer = CurrentGolfer();
    VZ_SwingFigure* figure = golfer != nullptr ? m_xRound.GetFigure(golfer) : nullptr;
    if (figure == nullptr) return false;
    // Runs before the comparison below, so the address pose is requested even when the figure
    // turns out to be in place already.
    figure->VPlayAddress();
    VZ_Vector3 position = figure->VGetPosition();
    float yaw = figure->VGetYaw();
    ComputeStancePoints(&position, &yaw, figure->VIsLeftHanded());
    // Nothing moved, so the figure is not placed again and the caller gets false.
    if (position == figure->VGetPosition() && yaw == figure->VGetYaw()) return false;
    figure->VPlaceAt(position, yaw, snapToGround, stopAnimation);
    return true;
}

void VZ_HUD::AlignToGroundPlane(VZ_Vector3* v) const
{
    VZ_LaunchRule::AlignToGround(v, CurrentBall());
}

void VZ_HUD::StoreFirstPersonView()
{
    VZ_Golfer* golfer = CurrentGolfer();
    VZ_Vector3 position, angles;
    // The golfer is tested first, so the view is not asked for without one, and nothing is stored
    // when the round has no walker view.
    if (golfer == nullptr || !m_xRound.GetWalkerView(&position, &angles)) return;
    m_xRound.StoreFirstPersonView(golfer, position, angles);
}

// --- Shot preparation --------------------------------------------------------------------------------------

void VZ_HUD::RefreshClubHintAndMeter()
{
    // The club table's refresh calls back UpdateMeterSpeed, which recomputes the sweet spot.
    VZ_Clubs::RefreshShotMeter();
    // Built after the refresh, so that the arc uses the updated sweet spot.
    m_xMeter.BuildArc();
}

void VZ_HUD::SetShotType(int type)
{
    if (type == m_iShotType) return;
    // Stored before anything else runs: the club change below can lead back here through
    // ChooseShotType, and that call has to see the new type.
    m_iShotType = type;
    // Only the normal shot goes back to full power; the other types keep the scale in force.
    if (type == 0 && m_fPowerScale != 1.0f) {
        m_fPowerScale = 1.0f;
        VZ_Clubs::RefreshShotMeter();
    }
    m_xMeter.BuildArc();
    if (m_pxStance != nullptr) {
        // Types 3 and 4 move the stance to opposite ends and keep its sideways part. The others
        // centre it.
        if (type == 3) m_pxStance->SetStance(m_pxStance->GetStanceX(), 1.0f);
        else if (type == 4) m_pxStance->SetStance(m_pxStance->GetStanceX(), -1.0f);
        else m_pxStance->SetStance(0.0f, 0.0f);
    }
    VZ_Golfer* golfer = CurrentGolfer();
    if ((type == 1 || type == 4) && golfer != nullptr) {
        // Types 1 and 4 select the club again. The index is compared so that the club-change work,
        // with its network message, runs only if the club is a different one.
        const int before = golfer->CurrClubIndex;
        golfer->SelectClub(golfer->Profile.Clubs.EquipmentValue, false);
        if (golfer->CurrClubIndex != before) OnClubChanged();
    }
}

void VZ_HUD::ChooseShotType()
{
    VZ_Golfer* golfer = CurrentGolfer();
    const VZ_GolfBall* ball = CurrentBall();
    if (ball == nullptr) return;
    const float dist = ball->DistanceToPin();
    // Only the size of the height difference matters, so a pin above and one below the ball count
    // alike.
    const float hgt = ball->HeightAbovePin() < 0.0f ? -ball->HeightAbovePin() : ball->HeightAbovePin();
    SurfaceProperties lie;
    const VZ_GolfTemplate* surface = ball->GetSurfaceProperties(&lie);
    int type = 0;
    // Sand decides first: a near pin gives type 2, a far one the normal shot. Elsewhere type 1
    // needs a ball off the green, a near pin, a club other than the putter and a height difference
    // under 0.9144.
    if (surface != nullptr && surface->GetFeature() == SurfaceFeatureBunker) type = dist < kChipRange ? 2 : 0;
    else if (!ball->IsOnGreen() && dist < kChipRange && CurrentClub() != kClubPutter && hgt < 0.9144f) type = 1;
    // Has to come before the scale is chosen, because a change to type 0 resets the scale to full.
    SetShotType(type);

    float scale = 1.0f;
    // A missing golfer counts as type 2, which keeps full power.
    const int swingType = golfer != nullptr ? golfer->Profile.Personal.SwingType : 2;
    if ((swingType == 0 || swingType == 1) && type == 0) {
        const int club = CurrentClub();
        // Stays 0 for a club without a table row. The distance then passes the first test below,
        // and the scale is full.
        float maximum = 0.0f;
        if (club == kClubPutter) {
            // The roll the struck ball makes at full power on this green, as the guide predicts
            // it: the putt model's full roll is not what the launch gives, and a scale chosen
            // from it could leave the pin out of the putt's reach.
            const VZ_RandomSequenceKeeper keepSequence;
            const float before = m_fPowerScale;
            // The prediction is for full power, so the current scale is lifted while it runs. It
            // is put back afterwards so that the comparison below sees the real old value.
            m_fPowerScale = 1.0f;
            maximum = DistanceAtPower(1.0f, !m_xRound.IsPracticePlay());
            m_fPowerScale = before;
        } else if (const VZ_ClubData* row = VZ_Clubs::Get(club)) {
            maximum = row->Carries[9];
        }
        // Picks the smallest scale that still reaches the pin, with the steps at a half and a
        // quarter of the maximum. For a maximum of 200, a distance of 120 gives 1, 60 gives 0.5
        // and 30 gives 0.25.
        scale = dist >= maximum * 0.5f ? 1.0f : (dist >= maximum * 0.25f ? 0.5f : 0.25f);
    }
    if (scale != m_fPowerScale) {
        m_fPowerScale = scale;
        RefreshClubHintAndMeter();
    }
    // SetShotType returns early when the type is unchanged and leaves the stance alone, so it is
    // centred here in any case.
    SetStance(0.0f, 0.0f);
}

void VZ_HUD::RevalidateShotType()
{
    const VZ_GolfBall* ball = CurrentBall();
    SurfaceProperties lie;
    const VZ_GolfTemplate* surface = ball != nullptr ? ball->GetSurfaceProperties(&lie) : nullptr;
    const bool bunker = surface != nullptr && surface->GetFeature() == SurfaceFeatureBunker;
    // Type 1 does not fit sand and type 2 fits nothing else. Types 3 and 4 are always chosen
    // again, while a normal shot is kept on any lie.
    if ((m_iShotType == 1 && bunker) || (m_iShotType == 2 && !bunker) || m_iShotType == 3 || m_iShotType == 4)
        ChooseShotType();
}

void VZ_HUD::CyclePowerScale()
{
    // Goes 1, 0.5, 0.25 and back to 1; another value also returns to 1. The exact comparisons work
    // because these three values have exact float forms.
    m_fPowerScale = m_fPowerScale == 1.0f ? 0.5f : (m_fPowerScale == 0.5f ? 0.25f : 1.0f);
    RefreshClubHintAndMeter();
}

void VZ_HUD::SetPowerScale(float value)
{
    if (value == m_fPowerScale) return;
    m_fPowerScale = value;
    RefreshClubHintAndMeter();
}

// Brings everything that depends on the club into line: the meter, the figure's pose and place,
// the grids and the other players.
void VZ_HUD::OnClubChanged()
{
    RefreshClubHintAndMeter();
    const int club = CurrentClub();
    VZ_Golfer* golfer = CurrentGolfer();
    if (VZ_SwingFigure* figure = golfer != nullptr ? m_xRound.GetFigure(golfer) : nullptr) {
        // Without a club there is no category to look up, so the figure takes the iron's pose.
        figure->VSetClubKind(club < kNoClub ? static_cast<int>(VZ_Clubs::Category(club)) : VZ_SwingFigure::kIron);
        figure->VPlayAddressLoop();
    }
    // Follows the new pose, because the stance offset is read from the figure.
    PlaceCharacterAtBall(false, false);
    m_uFlags |= kFlagGridsWanted;
    if (m_xRound.IsNetworkPlay() && golfer != nullptr && golfer->GetType() == VZ_Golfer::kTypeHuman)
        m_xRound.SendClub(club);
    // A putter cannot keep a type such as a chip, so the type and scale are chosen again. This may
    // call SetShotType, but the putter never leads it to types 1 or 4, so it does not come back
    // here.
    if (club == kClubPutter) ChooseShotType();
}

void VZ_HUD::SetToggleTee(bool on)
{
    if (on) m_uFlags |= kFlagTee;
    else m_uFlags &= ~kFlagTee;
}

}  // namespace VZR
