// The shot meter's lifecycle and the click swing (swing types 0 and 1).
#include <algorithm>
#include "play/hud/VZ_ShotMeter.h"

#include "foundation/VZ_GameClock.h"

#include "render/VZ_Texture.h"

namespace VZR {
namespace {

bool HasClub(const VZ_MeterGolfer& golfer)
{
    return golfer.Club >= 0 && golfer.Club < 19;
}

}  // namespace

VZ_ShotMeter::VZ_ShotMeter(VZ_ShotMeterContext& context) : m_xContext(context)
{
    m_axEvents.reserve(256);
    VZ_Matrix::Identity(m_xTranslation);
    VZ_Matrix::Identity(m_xRotation);
    VZ_Matrix::Identity(m_xPutterScale);
    VZ_Matrix::Identity(m_xMirror);
    VZ_Matrix::Identity(m_xWorld);
    CreateBuffers();
}

VZ_ShotMeter::~VZ_ShotMeter()
{
    InvalidateDeviceObjects();
}

void VZ_ShotMeter::Reset()
{
    m_iState = kIdle;
    m_bActive = false;
}

void VZ_ShotMeter::UpdateSweetSpot()
{
    VZ_MeterGolfer golfer;
    if (!m_xContext.VGetGolfer(&golfer)) return;
    m_iSweetSpotWidth = SweetSpotWidth(golfer.Strength, m_xContext.VGetPowerScale());
}

int VZ_ShotMeter::VUpdate()
{
    VZ_MeterGolfer golfer;
    if (!m_xContext.VGetGolfer(&golfer)) return 0;
    if (golfer.SwingType == 2 || golfer.SwingType == 3) {
        if (m_bMouseSwing) {
            UpdateMouseSwing(golfer);
            return 1;
        }
        VZ_SwingFigure* figure = m_xContext.VGetFigure();
        if (figure == nullptr || !figure->VIsMouseOver() || figure->VIsHidden() || !m_xContext.VSwingButtonReleased())
            return 0;
        if (!HasClub(golfer)) return 1;
        BeginMouseSwing(golfer);
        return 0;
    }
    if (m_iSwingAnimation == kNoAnimation || !HasClub(golfer)) return 0;
    return UpdateClickSwing(golfer);
}

// --- Click swing --------------------------------------------------------------------------------

int VZ_ShotMeter::UpdateClickSwing(const VZ_MeterGolfer& golfer)
{
    VZ_SwingInput& input = m_xContext.VGetInput();
    if (m_iState == kIdle) return TryStartClickSwing(golfer) ? 1 : 0;
    if (m_iState == kDone) return 1;

    m_xContext.VGetInput().VDrain(m_axEvents, m_bindingIsMouse, m_iBindingCode);
    const float now = input.VNow();
    m_bFollowScreen = NoteShownFrame(now);
    // Fixed steps of input time: the swing's course depends on the recorded times alone.
    while (m_iState != kIdle && m_iState != kDone && m_fClock + kStep <= now + 1e-6f) {
        m_fClock += kStep;
        StepClickSwing(golfer, m_fClock);
    }
    // Only a swing under way sets the clip's time: from the impact on (kDone) the clip plays
    // through its follow-through by itself, and a time set now would hold it at the strike.
    // While the swing waits for the screen to show its bottom the figure holds there.
    const float pose =
        m_iState == kBackswing || m_iState == kDownswing ? std::min(m_fAnimTime, m_xEvents.Impact) : m_fAnimTime;
    if (VZ_SwingFigure* figure = m_xContext.VGetFigure();
        figure != nullptr && m_iState != kIdle && m_iState != kDone && figure->VIsPlaying(m_iSwingAnimation))
        figure->VSetAnimationTime(pose, m_fPendingCrossFade), m_fPendingCrossFade = 0.0f;
    return 1;
}

bool VZ_ShotMeter::NoteShownFrame(float now)
{
    // A run on fixed steps (a scripted run, a recorded movie) keeps the game's time apart from
    // the screen's: its swing follows the input's times alone, however often it is drawn.
    if (VZ_GameClock::IsFixedStep()) m_bDrawn = false;
    if (!m_bDrawn) return false;
    const float presented = m_xContext.VGetInput().VPresentedAt();
    // Not presented since the draw (the frame's present is still to come): noted next time.
    if (presented >= 0.0f && presented < m_xDrawn.time) return true;
    ShownFrame frame = m_xDrawn;
    frame.time = presented >= 0.0f ? presented : now;
    m_axShown.push_back(frame);
    m_bDrawn = false;
    return true;
}

int VZ_ShotMeter::ShownAt(float t) const
{
    if (!m_bFollowScreen || m_axShown.empty()) return -1;
    int shown = kStartPosition;  // before the swing's first frame the band was empty
    for (const ShownFrame& frame : m_axShown) {
        if (frame.time > t) break;
        shown = frame.position;
    }
    return shown;
}

bool VZ_ShotMeter::ScreenShowedImpact(float t) const
{
    if (!m_bFollowScreen) return true;
    for (const ShownFrame& frame : m_axShown)
        if (frame.atImpact && frame.time <= t) return true;
    return false;
}

bool VZ_ShotMeter::TryStartClickSwing(const VZ_MeterGolfer& golfer)
{
    VZ_SwingInput& input = m_xContext.VGetInput();
    VZ_SwingFigure* figure = m_xContext.VGetFigure();
    m_xContext.VGetSwingBinding(&m_bindingIsMouse, &m_iBindingCode);
    const bool button = golfer.SwingType == 1 ? m_xContext.VSwingButtonReleased() : m_xContext.VSwingButtonPressed();
    if (figure == nullptr || !figure->VIsMouseOver() || figure->VIsHidden() || !button) {
        if (input.VIsRecording()) input.VStop();
        m_xContext.VSetTerrainRefresh(true);
        return false;
    }
    m_xContext.VCaptureMouse(true);
    m_xContext.VPlaceCharacterAtBall();
    // The band stays where the golfer stood at the start, even when it was never drawn.
    UpdatePlacement(golfer);
    m_xEvents = figure->VGetEvents(m_iSwingAnimation);
    figure->VStartSwing(m_iSwingAnimation);
    m_fAnimTime = m_xEvents.BackswingStart;
    m_iCurrent = m_iPrevious = kStartPosition;
    m_bActive = true;
    m_iPowerPosition = m_iAccuracyPosition = -1;
    m_iState = kBackswing;
    m_fPower = m_fSpin = m_fSwingPath = 0.0f;
    m_bJumpPending = false;
    SetSwingSpeed(0.5f);
    m_axEvents.clear();
    m_axShown.clear();
    m_bDrawn = m_bFollowScreen = false;
    input.VStart(128);
    m_xContext.VSetTerrainRefresh(false);
    m_fClock = input.VNow();
    figure->VSetAnimationTime(m_fAnimTime, 0.0f);
    return true;
}

float VZ_ShotMeter::TakeClick(float t1, bool release)
{
    size_t used = 0;
    float found = -1.0f;
    for (; used < m_axEvents.size() && m_axEvents[used].time <= t1; ++used) {
        const SwingEvent& e = m_axEvents[used];
        if (release ? e.released != 0 : e.pressed != 0) {
            found = e.time;
            ++used;
            break;
        }
    }
    m_axEvents.erase(m_axEvents.begin(), m_axEvents.begin() + static_cast<std::ptrdiff_t>(used));
    return found;
}

int VZ_ShotMeter::PositionOfAnimationTime(float t) const
{
    if (t < m_xEvents.BackswingStart) return kStartPosition;
    if (t < m_xEvents.Top) return PositionAtTime(m_axBack, t);
    return PositionAtTime(m_axDown, t);
}

void VZ_ShotMeter::SetSwingSpeed(float x)
{
    m_fSpeed = x;
    m_fAnimRate = AnimationRate(x, m_fAnimTime, m_fPower, m_iAccuracyPosition >= 0);
}

float VZ_ShotMeter::AnimationRate(float x, float animTime, float power, bool accuracyTaken) const
{
    if (animTime < m_xEvents.Top || accuracyTaken) return x;
    const float back = m_xEvents.Top - m_xEvents.BackswingStart;
    const float down = m_xEvents.Impact - m_xEvents.Top;
    const float g = 0.7f + 0.3f * std::clamp((power - 0.25f) / 0.75f, 0.0f, 1.0f);
    return back > 0.0f ? x * down / back * g : x;
}

float VZ_ShotMeter::BackswingSpeed(int current, float strength)
{
    const float g = std::clamp(static_cast<float>(kStartPosition - current) / 255.0f, 0.35f, 0.65f);
    return 0.8f * (0.8f + 0.2f * strength) * g;
}

float VZ_ShotMeter::ForecastClickTime(int position, float powerClick) const
{
    VZ_MeterGolfer golfer;
    if ((m_iState != kBackswing && m_iState != kDownswing) || !m_xContext.VGetGolfer(&golfer)) return -1.0f;
    // The steps StepClickSwing takes with no click but the power click given, from the same
    // clock and in the same arithmetic, so that they place a click as the swing will.
    bool back = m_iState == kBackswing;
    const bool seekPower = back && powerClick < 0.0f;
    float clock = m_fClock, time = m_fAnimTime, rate = m_fAnimRate, speed = m_fSpeed, power = m_fPower;
    float jumpTime = m_fJumpTime;
    bool jump = m_bJumpPending;
    int current = m_iCurrent;
    bool clickPending = !seekPower;
    for (int step = 0; step < 2000; ++step) {
        clock += kStep;
        const float t0 = clock - kStep;
        const int previous = current;
        time += kStep * rate;
        current = PositionOfAnimationTime(time);
        const auto placed = [&](float t) {
            const float f = std::clamp((t - t0) / kStep, 0.0f, 1.0f);
            return static_cast<int>(static_cast<float>(previous) + static_cast<float>(current - previous) * f);
        };
        // The moment in the step at which a click is placed at the position.
        const auto at = [&] {
            const float f =
                previous == current
                    ? 1.0f
                    : std::clamp(static_cast<float>(position - previous) / static_cast<float>(current - previous), 0.0f,
                                 1.0f);
            return t0 + kStep * f;
        };
        if (back) {
            if (seekPower && current <= position) return at();
            // A click taken before the band reached the power zone is dropped, as the swing
            // drops it.
            const bool clicked = clickPending && powerClick <= clock;
            if (clicked) clickPending = false;
            if (clicked && current <= kPowerBottom) {
                const int placedPower = placed(powerClick);
                power = placedPower > kPowerBottom ? 0.01f : PowerAtPosition(placedPower);
                back = false;
                if (time < m_xEvents.Top - 0.1f) {
                    jump = true;
                    jumpTime = time + 0.1f;
                }
                if (current < kPowerTop) rate = AnimationRate(speed = 0.9f, time, power, false);
                continue;
            }
            rate = AnimationRate(speed = BackswingSpeed(current, golfer.Strength), time, power, false);
        } else {
            rate = AnimationRate(speed, time, power, false);
            if (jump && time >= jumpTime) {
                time = TimeAtPosition(m_axDown, PositionAtTime(m_axBack, time));
                jump = false;
                rate = AnimationRate(speed, time, power, false);
            }
            if (current >= position) return at();
        }
        if (time >= m_xEvents.Impact) return -1.0f;
    }
    return -1.0f;
}

void VZ_ShotMeter::StepClickSwing(const VZ_MeterGolfer& golfer, float t1)
{
    const float t0 = t1 - kStep;
    m_iPrevious = m_iCurrent;
    m_fAnimTime += kStep * m_fAnimRate;
    m_iCurrent = PositionOfAnimationTime(m_fAnimTime);
    // Where a click at time t falls: the fill on screen then, or, while the meter is not
    // drawn, between the step's two positions.
    auto placeClick = [&](float t) {
        const int shown = ShownAt(t);
        if (shown >= 0) return shown;
        const float f = std::clamp((t - t0) / kStep, 0.0f, 1.0f);
        return static_cast<int>(static_cast<float>(m_iPrevious) + static_cast<float>(m_iCurrent - m_iPrevious) * f);
    };

    switch (m_iState) {
    case kBackswing: {
        const float click = TakeClick(t1, golfer.SwingType == 0);
        // The band must have passed the power zone's bottom, on screen when it is drawn.
        const int reached = click >= 0.0f && ShownAt(click) >= 0 ? ShownAt(click) : m_iCurrent;
        if (click >= 0.0f && reached <= kPowerBottom) {
            m_iPowerPosition = placeClick(click);
            m_iState = kDownswing;
            m_fPower = m_iPowerPosition > kPowerBottom ? 0.01f : PowerAtPosition(m_iPowerPosition);
            if (m_fAnimTime < m_xEvents.Top - 0.1f) {
                m_bJumpPending = true;
                m_fJumpTime = m_fAnimTime + 0.1f;
            }
            if (reached < kPowerTop) SetSwingSpeed(0.9f);
        } else {
            SetSwingSpeed(BackswingSpeed(m_iCurrent, golfer.Strength));
            if (m_fAnimTime >= m_xEvents.Impact && ScreenShowedImpact(t1)) AbandonClickSwing();
        }
        break;
    }
    case kDownswing: {
        SetSwingSpeed(m_fSpeed);
        if (m_bJumpPending && m_fAnimTime >= m_fJumpTime) {
            const int pos = PositionAtTime(m_axBack, m_fAnimTime);
            m_fAnimTime = TimeAtPosition(m_axDown, pos);
            m_fPendingCrossFade = 0.1f;
            m_bJumpPending = false;
            SetSwingSpeed(m_fSpeed);
        }
        const float click = TakeClick(t1, false);
        if (click >= 0.0f) {
            m_iAccuracyPosition = placeClick(click);
            m_iState = kFinishing;
            const float m = SpinAtPosition(m_iAccuracyPosition, m_iSweetSpotWidth);
            m_fSpin = m * (m < 0.0f ? -m : m);
        } else if (m_fAnimTime >= m_xEvents.Impact && ScreenShowedImpact(t1)) {
            m_fSpin = 1.0f;
            m_iAccuracyPosition = m_iCurrent;
            m_iState = kFinishing;
        }
        break;
    }
    case kFinishing:
        SetSwingSpeed(1.0f);
        if (m_fAnimTime >= m_xEvents.Impact) EndClickSwing();
        break;
    default:
        break;
    }
}

void VZ_ShotMeter::AbandonClickSwing()
{
    m_xContext.VCaptureMouse(false);
    if (VZ_SwingFigure* figure = m_xContext.VGetFigure()) figure->VPlayAddressLoop();
    m_xContext.VPlaceCharacterAtBall();
    m_bActive = false;
    m_iState = kIdle;
    // The meter fades out and in again: the swing was dropped, not taken.
    m_fFade = 0.0f;
}

void VZ_ShotMeter::EndClickSwing()
{
    if (VZ_SwingFigure* figure = m_xContext.VGetFigure()) {
        figure->VSetAnimationTime(m_xEvents.Impact, 0.0f);
        figure->VQueueSwingEnd(m_iSwingAnimation);
    }
    m_xContext.VSetPendingPhase(VZ_ShotMeterContext::kPhaseTakeShot);
    m_iState = kDone;
    m_xContext.VGetInput().VStop();
    m_xContext.VSetTerrainRefresh(true);
    m_xContext.VCaptureMouse(false);
}

}  // namespace VZR
