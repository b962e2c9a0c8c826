// The HUD's keys, aim and line-up camera, the round's picture and the shot meter's context. Its
// lifecycle and frame (update, drawing) reach what it shows and live in VZ_HUD_Show.cpp.
#include "play/hud/VZ_HUD.h"

#include "golfphysics/VZ_LaunchRule.h"

#include "course/VZ_Course2.h"
#include "course/VZ_GolfTemplate.h"
#include "course/VZ_Hole.h"
#include "features/VZ_Line.h"
#include "foundation/VZ_GameClock.h"
#include "foundation/VZ_GameOptions.h"
#include "foundation/VZ_Input.h"
#include "foundation/VZ_Keyboard.h"
#include "golfphysics/VZ_GolfBall.h"
#include "golfphysics/VZ_LaunchRule.h"
#include "play/hud/VZ_UI_HudStanceControl.h"
#include "render/VZ_Quad2D.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_Texture.h"
#include "round/golfers/VZ_Golfer.h"
#include "terrain/VZ_QTNode.h"

namespace VZR {
namespace {

// The DirectInput scan code of F11; VHandleKeys reads this key straight from the keyboard, outside
// the player's key bindings.
constexpr int kKeyF11 = 0x57;
// Start value of the hit fraction in HandleAimAndCamera. Being far above 1, it clamps to 1 when no
// crossing is written, and the camera offset then stays as it was.
constexpr float kBoundaryNoHit = 1e30f;

// The swing input when the round gives none: records nothing.
class NoSwingInput : public VZ_SwingInput {
public:
    void VStart(int) override {}
    void VStop() override {}
    bool VIsRecording() const override { return false; }
    float VNow() const override { return 0.0f; }
    void VDrain(std::vector<SwingEvent>&, bool, int) override {}
};
// One instance serves every caller because it holds no state. VGetInput returns a reference, so it
// needs a real object to hand out when the round has no input.
NoSwingInput s_xNoSwingInput;

}  // namespace

void VZ_HUD::RebuildMenus()
{
    // The HUD does not own the stance control, so the pointer is dropped before the widgets are
    // made again. Until a subclass's CreateWidgets sets a new one, the stance reads (0, 0) and
    // SetStance does nothing.
    m_pxStance = nullptr;
    CreateWidgets();
}

bool VZ_HUD::IsMiniMapShown() const
{
    // Both bits must be set, hence the comparison with the whole mask and not with 0. The mode's
    // own flags word is then tested with the same kFlagMiniMap bit.
    const uint32_t wanted = kFlagMiniMap | kFlagMiniMapAllowed;
    return !m_xRound.IsReplayPlaying() && (m_uFlags & wanted) == wanted &&
           (m_xRound.GetModeFlags() & kFlagMiniMap) != 0;
}

void VZ_HUD::VSetShown(bool shown)
{
    if (shown) m_uFlags |= kFlagDisplay;
    else m_uFlags &= ~kFlagDisplay;
}

// --- Frame ----------------------------------------------------------------------------------------

void VZ_HUD::RoundPictureRect(float tw, float th, float screenWidth, float* w, float* h)
{
    const float limit = screenWidth / 7.0f;
    const float larger = tw > th ? tw : th;
    // Only ever shrinks, by one factor for both sides, so the proportions stay. On a screen 1024
    // wide the limit is 146.3: a 512 x 256 logo gets the scale 0.286 and comes out at 146.3 x
    // 73.1, while a 100 x 50 logo keeps its size. A texture of size 0 takes the scale 1 and avoids
    // the division.
    const float scale = larger > limit && larger > 0.0f ? limit / larger : 1.0f;
    *w = tw * scale;
    *h = th * scale;
}

void VZ_HUD::VDrawRoundPicture()
{
    VZ_Texture* logo = m_xRound.GetCourseLogo();
    if (logo == nullptr) return;
    float w, h;
    RoundPictureRect(static_cast<float>(logo->GetWidth()), static_cast<float>(logo->GetHeight()), VGetScreenWidth(), &w,
                     &h);
    VZ_Quad2D quad;
    quad.Initialise();
    quad.SetRect(10.0f, 10.0f, w, h);
    quad.SetUVCorners(0.0f, 0.0f, 1.0f, 1.0f);
    // White at alpha 0xA0 (160 of 255) leaves the logo's colours alone and draws it about 63%
    // opaque.
    quad.SetColour(0xA0FFFFFF);
    quad.SetTexture(logo);
    quad.iLayer = 3;
    VZ_Rendering::AddQuad(quad, 1);
}

int VZ_HUD::VHandleKeys()
{
    const VZ_KeyBindings& keys = GetGameOptions().m_xKeyBindings;
    // Runs before any of the returns below, so last frame's aim motion is shifted along even in a
    // frame where the aim keys are not read.
    EndInputFrame();
    if (keys.IsActionReleased(kActionExit)) {
        if (m_xRound.IsRecordingReplay()) m_xRound.EndShotReplay();
        m_xRound.ConfirmQuit();
        return 1;
    }
    if (keys.IsActionReleased(kActionToggleHUD)) {
        m_uFlags ^= kFlagDisplay;
        return 1;
    }
    if (keys.IsActionReleased(kActionToggleAimingStick)) {
        m_uFlags ^= kFlagAimMarker;
        return 1;
    }
    // The keys above work with the HUD hidden or during a replay; everything below needs a shown
    // turn. A turn that belongs to a network golfer is not steered from this keyboard either.
    if ((m_uFlags & kFlagShown) == 0 || m_xRound.IsReplayPlaying()) return 0;
    VZ_Golfer* golfer = CurrentGolfer();
    if (m_xRound.IsNetworkPlay() && golfer != nullptr && golfer->GetType() == VZ_Golfer::kTypeNetwork) return 0;

    AimKeys held;
    held.left = keys.IsActionDown(kActionAimLeft);
    held.right = keys.IsActionDown(kActionAimRight);
    held.up = keys.IsActionDown(kActionCameraUp);
    held.down = keys.IsActionDown(kActionCameraDown);
    held.forwards = keys.IsActionDown(kActionCameraForwards);
    held.back = keys.IsActionDown(kActionCameraBack);
    HandleAimAndCamera(held, VZ_GameClock::GetFrameTime());

    // Children are asked in order and the first to return non-zero takes the input: later children
    // and the grid, pin and F11 keys are then skipped for this frame. The aim and camera have
    // already moved by this point.
    for (size_t i = 0; i < GetChildCount(); ++i)
        if (GetChild(i)->VHandleKeys() != 0) return 1;
    if (keys.IsActionReleased(kActionToggleGrid)) {
        m_uFlags ^= kFlagGridsOn;
        return 1;
    }
    if (keys.IsActionReleased(kActionRemovePin)) {
        m_xRound.ToggleFlagstick();
        return 1;
    }
    const VZ_Keyboard& keyboard = GetKeyboard();
    // Acts on the release, down before and up now, so holding the key opens the overhead view
    // once.
    if (keyboard.WasKeyDown(kKeyF11) && !keyboard.IsKeyDown(kKeyF11)) m_xRound.PushCourseOverhead();
    return 0;
}

void VZ_HUD::HandleAimAndCamera(const AimKeys& held, float frameTime)
{
    // Computer golfers are turned away here, but network golfers are not: VHandleKeys filters
    // those before it calls.
    VZ_Golfer* golfer = CurrentGolfer();
    if (golfer == nullptr || golfer->GetType() == VZ_Golfer::kTypeComputer ||
        CurrentPhase() != VZ_HUDRound::kPhaseLineUpShot || m_xMeter.IsSwinging())
        return;
    if (held.left || m_bAimLeftRequest || held.right || m_bAimRightRequest) {
        const bool left = held.left || m_bAimLeftRequest;
        m_bAimMovedThisFrame = true;
        // Left wins when both directions are held. The angle uses the speed from before this
        // frame's increase, so the first frame of a press turns at 0.01 rad/s, which allows fine
        // corrections.
        m_fAimAngle += (left ? -frameTime : frameTime) * m_fAimSpeed;
        PlaceCharacterAtBall(true, true);
        // The turn speeds up by 0.5 rad/s for each second held, reaching the 0.75 cap after about
        // 1.5 seconds. Releasing both directions resets it to 0.01.
        m_fAimSpeed += frameTime * 0.5f;
        if (m_fAimSpeed > 0.75f) m_fAimSpeed = 0.75f;
    } else {
        m_fAimSpeed = 0.01f;
    }
    // A request counts for one pass, so a control that is held down has to ask again each frame.
    m_bAimLeftRequest = m_bAimRightRequest = false;
    // Sent while the aim moves and once more in the frame after it stops. The last argument is
    // true only in that closing message.
    if (m_xRound.IsNetworkPlay() && (m_bAimMovedThisFrame || m_bAimMovedLastFrame))
        m_xRound.SendAim(golfer->NetPlayerID, m_fAimAngle, m_bAimMovedLastFrame && !m_bAimMovedThisFrame);

    if (held.up || held.down) {
        m_fCameraHeight += (held.up ? frameTime : -frameTime) * 10.0f;
        ClampCameraHeight();
    }
    if (held.forwards) m_fCameraOffset += frameTime * 30.0f;
    else if (held.back) m_fCameraOffset -= frameTime * 30.0f;

    // A camera pushed past the course boundary comes back onto it.
    const VZ_Course2* course = VZ_GolfBall::GetContext().m_pxCourse;
    const VZ_GolfBall* ball = CurrentBall();
    const VZ_Line* boundary = course != nullptr ? course->GetBoundary() : nullptr;
    if (boundary != nullptr && ball != nullptr) {
        const VZ_Vector3 p = GetAimCameraPosition();
        // The test is horizontal, on x and z; the camera's height plays no part.
        if (!boundary->ContainsPoint(p.x, p.z)) {
            const VZ_Vector3& b = ball->GetPos();
            float t = kBoundaryNoHit;
            VZ_Vector2 hit;
            // The second vector is the displacement from ball to camera, so t is a fraction of
            // that way. A crossing at t = 0.25 turns an offset of 40 m into 10 m.
            boundary->IntersectSegment(VZ_Vector2(b.x, b.z), VZ_Vector2(p.x - b.x, p.z - b.z), &t, hit);
            t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
            m_fCameraOffset *= t;
        }
    }
}

// --- Shot meter context ---------------------------------------------------------------------------

VZ_GolfBall* VZ_HUD::CurrentBall() const
{
    const VZ_Golfer* golfer = CurrentGolfer();
    return golfer != nullptr ? golfer->GetBall() : nullptr;
}

int VZ_HUD::CurrentClub() const
{
    const VZ_Golfer* golfer = CurrentGolfer();
    // The index is checked before the bag is read; no golfer and an index outside the bag both
    // give kNoClub.
    if (golfer == nullptr || golfer->CurrClubIndex < 0 || golfer->CurrClubIndex >= VZ_Golfer::kBagSlots) return kNoClub;
    return golfer->Bag[golfer->CurrClubIndex];
}

bool VZ_HUD::VGetGolfer(VZ_MeterGolfer* out) const
{
    const VZ_Golfer* golfer = CurrentGolfer();
    // On false, the caller's record is left untouched.
    if (golfer == nullptr) return false;
    const VZ_PlayerDataPersonalFields& p = golfer->Profile.Personal;
    out->Club = CurrentClub();
    out->SwingType = p.SwingType;
    out->LeftHanded = p.Hand == 1;
    out->Strength = p.PwrAcc;
    out->MeterSize = p.MeterSize;
    out->MeterAcross = p.MeterX;
    out->MeterUp = p.MeterY;
    out->MeterOpacity = p.MeterOpacity;
    out->PowerGuide = p.PowerGuide != 0;
    const VZ_GolfBall* ball = golfer->GetBall();
    SurfaceProperties lie;
    // Without a ball there is no surface, and the lie counts as not in a bunker.
    const VZ_GolfTemplate* surface = ball != nullptr ? ball->GetSurfaceProperties(&lie) : nullptr;
    out->BallInBunker = surface != nullptr && surface->GetFeature() == SurfaceFeatureBunker;
    return true;
}

VZ_SwingFigure* VZ_HUD::VGetFigure() const
{
    const VZ_Golfer* golfer = CurrentGolfer();
    return golfer != nullptr ? m_xRound.GetFigure(golfer) : nullptr;
}

VZ_SwingInput& VZ_HUD::VGetInput()
{
    VZ_SwingInput* input = m_xRound.GetSwingInput();
    return input != nullptr ? *input : s_xNoSwingInput;
}

VZ_Vector3 VZ_HUD::VGetAimSide() const
{
    // At aim 0 the shot runs along +z and its side is +x; turning +x by the same aim keeps the two
    // at right angles. Spread is off, so no random number is drawn and repeated calls agree.
    VZ_Vector3 side(1.0f, 0.0f, 0.0f);
    RotateByAim(&side, false, 0.0f);
    return side;
}

VZ_Vector3 VZ_HUD::VGetBallPosition() const
{
    const VZ_GolfBall* ball = CurrentBall();
    return ball != nullptr ? ball->GetPos() : VZ_Vector3(0.0f, 0.0f, 0.0f);
}

bool VZ_HUD::VSwingButtonPressed() const
{
    return GetGameOptions().m_xKeyBindings.IsAction17Pressed();
}

bool VZ_HUD::VSwingButtonReleased() const
{
    return GetGameOptions().m_xKeyBindings.IsActionReleased(kActionStartSwing);
}

void VZ_HUD::VGetSwingBinding(bool* isMouse, int* code) const
{
    // The low byte tells a mouse binding from a key. For the mouse, the button sits from bit 16
    // up, so 0x00020000 plus the mark gives code 2; for a key, the whole value is the code.
    const INT key = GetGameOptions().m_xKeyBindings.m_aiKeys[kActionStartSwing];
    *isMouse = (key & 0xFF) == VZ_KeyBindings::kMouseButtonMark;
    *code = *isMouse ? (key >> 16) : key;
}

void VZ_HUD::VResetLineUpCamera()
{
    m_fCameraOffset = 0.0f;
    m_fCameraHeight = ViewMinimumHeight();
}

void VZ_HUD::VSetPendingPhase(int phase)
{
    // Translates the meter context's phase numbers into the round's. Any value other than
    // kPhaseTakeShot becomes the animation phase.
    m_xRound.SetPendingPhase(phase == kPhaseTakeShot ? VZ_HUDRound::kPhaseTakeShot
                                                     : VZ_HUDRound::kPhaseAnimateTakingShot);
}

bool VZ_HUD::VProject(const VZ_Vector3& world, float* x, float* y) const
{
    return m_xRound.Project(world, x, y);
}

bool VZ_HUD::VGetBallScreen(float* x, float* y) const
{
    const VZ_GolfBall* ball = CurrentBall();
    if (ball == nullptr) return false;
    if (m_xRound.Project(ball->GetPos(), x, y)) return true;
    *x = *y = VGetScreenWidth() * 0.5f;
    return true;
}

float VZ_HUD::VGetScreenWidth() const
{
    // Without a device there is no back buffer to ask, so a 1024 x 768 screen is assumed, here and
    // in VGetScreenHeight.
    return VZ_Rendering::GetDevice() != nullptr ? static_cast<float>(VZ_Rendering::GetBackBufferDesc().Width) : 1024.0f;
}

float VZ_HUD::VGetScreenHeight() const
{
    return VZ_Rendering::GetDevice() != nullptr ? static_cast<float>(VZ_Rendering::GetBackBufferDesc().Height) : 768.0f;
}

float VZ_HUD::VGetFrameTime() const
{
    return VZ_GameClock::GetFrameTime();
}

void VZ_HUD::UpdateMeterSpeed()
{
    m_xMeter.UpdateSweetSpot();
}

float VZ_HUD::GetStanceX() const
{
    return m_pxStance != nullptr ? m_pxStance->GetStanceX() : 0.0f;
}

float VZ_HUD::GetStanceY() const
{
    return m_pxStance != nullptr ? m_pxStance->GetStanceY() : 0.0f;
}

void VZ_HUD::SetStance(float x, float y)
{
    if (m_pxStance != nullptr) m_pxStance->SetStance(x, y);
}

float VZ_HUD::GetSwingTypeValue() const
{
    const VZ_Golfer* golfer = CurrentGolfer();
    // Only a human golfer's swing has a path to report; others read 0.
    if (golfer == nullptr || golfer->GetType() != VZ_Golfer::kTypeHuman) return 0.0f;
    VZ_LaunchGolfer who;
    // Only the swing type is filled in; the rest of the record keeps its defaults.
    who.Club.SwingType = golfer->Profile.Personal.SwingType;
    return VZ_LaunchRule::SwingPathOf(who, m_xMeter.GetSwingPath());
}

}  // namespace VZR
