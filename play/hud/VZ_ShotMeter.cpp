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
    m_xSwing.state = kIdle;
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
    if (m_xSwing.state == kIdle) return TryStartClickSwing(golfer) ? 1 : 0;
    if (m_xSwing.state == kDone) return 1;

    m_xContext.VGetInput().VDrain(m_axEvents, m_bindingIsMouse, m_iBindingCode);
    const float now = input.VNow();
    m_bFollowScreen = NoteShownFrame(now);
    // Fixed steps of input time: the swing's course depends on the recorded times alone.
    while (m_xSwing.state != kIdle && m_xSwing.state != kDone && m_fClock + kStep <= now + 1e-6f) {
        m_fClock += kStep;
        StepClickSwing(golfer, m_fClock);
    }
    // Only a swing under way sets the clip's time: from the impact on (kDone) the clip plays
    // through its follow-through by itself, and a time set now would hold it at the strike.
    // While the swing waits for the screen to show its bottom the figure holds there.
    const float pose = m_xSwing.state == kBackswing || m_xSwing.state == kDownswing
                           ? std::min(m_xSwing.animTime, m_xEvents.Impact)
                           : m_xSwing.animTime;
    if (VZ_SwingFigure* figure = m_xContext.VGetFigure(); figure != nullptr && m_xSwing.state != kIdle &&
                                                          m_xSwing.state != kDone &&
                                                          figure->VIsPlaying(m_iSwingAnimation))
        figure->VSetAnimationTime(pose, m_xSwing.crossFade), m_xSwing.crossFade = 0.0f;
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
    m_xSwing.animTime = m_xEvents.BackswingStart;
    m_xSwing.current = m_xSwing.previous = kStartPosition;
    m_bActive = true;
    m_xSwing.powerPosition = m_xSwing.accuracyPosition = -1;
    m_xSwing.state = kBackswing;
    m_xSwing.power = m_xSwing.spin = m_fSwingPath = 0.0f;
    m_xSwing.jumpPending = false;
    SetSwingSpeed(m_xSwing, 0.5f);
    m_axEvents.clear();
    m_axShown.clear();
    m_bDrawn = m_bFollowScreen = false;
    input.VStart(128);
    m_xContext.VSetTerrainRefresh(false);
    m_fClock = input.VNow();
    figure->VSetAnimationTime(m_xSwing.animTime, 0.0f);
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

void VZ_ShotMeter::SetSwingSpeed(ClickSwing& s, float x) const
{
    s.speed = x;
    s.animRate = AnimationRate(x, s.animTime, s.power, s.accuracyPosition >= 0);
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

class VZ_ShotMeter::OwnClicks : public ClickSource {
public:
    explicit OwnClicks(VZ_ShotMeter& meter) : m_xMeter(meter) {}
    float Take(float t1, bool release) override { return m_xMeter.TakeClick(t1, release); }
    int Shown(float t) const override { return m_xMeter.ShownAt(t); }
    bool ImpactShown(float t) const override { return m_xMeter.ScreenShowedImpact(t); }

private:
    VZ_ShotMeter& m_xMeter;
};

class VZ_ShotMeter::ForecastClicks : public ClickSource {
public:
    explicit ForecastClicks(float click) : m_fClick(click) {}
    float Take(float t1, bool) override
    {
        if (m_fClick < 0.0f || m_fClick > t1) return -1.0f;
        const float click = m_fClick;
        m_fClick = -1.0f;
        return click;
    }
    int Shown(float) const override { return -1; }
    bool ImpactShown(float) const override { return true; }

private:
    float m_fClick;  // -1 once taken, or when none is made
};

float VZ_ShotMeter::ForecastClickTime(int position, float powerClick) const
{
    VZ_MeterGolfer golfer;
    if ((m_xSwing.state != kBackswing && m_xSwing.state != kDownswing) || !m_xContext.VGetGolfer(&golfer)) return -1.0f;
    // A copy of the swing stepped on as the swing will be, from the same clock, with no click
    // but the power click given.
    const bool seekPower = m_xSwing.state == kBackswing && powerClick < 0.0f;
    ClickSwing s = m_xSwing;
    ForecastClicks clicks(m_xSwing.state == kBackswing ? powerClick : -1.0f);
    float clock = m_fClock;
    for (int step = 0; step < 2000; ++step) {
        clock += kStep;
        const int state = s.state;
        const StepEnd end = StepClick(s, golfer, clock, clicks);
        // The moment in the step at which the fill passed the position.
        const float f =
            s.previous == s.current
                ? 1.0f
                : std::clamp(static_cast<float>(position - s.previous) / static_cast<float>(s.current - s.previous),
                             0.0f, 1.0f);
        if (state == kBackswing ? seekPower && s.current <= position : s.current >= position)
            return clock - kStep + kStep * f;
        if (end != StepEnd::kGoOn || (s.state != kBackswing && s.state != kDownswing)) return -1.0f;
    }
    return -1.0f;
}

void VZ_ShotMeter::StepClickSwing(const VZ_MeterGolfer& golfer, float t1)
{
    OwnClicks clicks(*this);
    const StepEnd end = StepClick(m_xSwing, golfer, t1, clicks);
    if (end == StepEnd::kAbandon) AbandonClickSwing();
    if (end == StepEnd::kStrike) EndClickSwing();
}

VZ_ShotMeter::StepEnd VZ_ShotMeter::StepClick(ClickSwing& s, const VZ_MeterGolfer& golfer, float t1,
                                              ClickSource& clicks) const
{
    const float t0 = t1 - kStep;
    s.previous = s.current;
    s.animTime += kStep * s.animRate;
    s.current = PositionOfAnimationTime(s.animTime);
    // Where a click at time t falls: the fill on screen then, or, while the meter is not
    // drawn, between the step's two positions.
    auto placeClick = [&](float t) {
        const int shown = clicks.Shown(t);
        if (shown >= 0) return shown;
        const float f = std::clamp((t - t0) / kStep, 0.0f, 1.0f);
        return static_cast<int>(static_cast<float>(s.previous) + static_cast<float>(s.current - s.previous) * f);
    };

    switch (s.state) {
    case kBackswing: {
        const float click = clicks.Take(t1, golfer.SwingType == 0);
        // The band must have passed the power zone's bottom, on screen when it is drawn.
        const int reached = click >= 0.0f && clicks.Shown(click) >= 0 ? clicks.Shown(click) : s.current;
        if (click >= 0.0f && reached <= kPowerBottom) {
            s.powerPosition = placeClick(click);
            s.state = kDownswing;
            s.power = s.powerPosition > kPowerBottom ? 0.01f : PowerAtPosition(s.powerPosition);
            if (s.animTime < m_xEvents.Top - 0.1f) {
                s.jumpPending = true;
                s.jumpTime = s.animTime + 0.1f;
            }
            if (reached < kPowerTop) SetSwingSpeed(s, 0.9f);
        } else {
            SetSwingSpeed(s, BackswingSpeed(s.current, golfer.Strength));
            if (s.animTime >= m_xEvents.Impact && clicks.ImpactShown(t1)) return StepEnd::kAbandon;
        }
        break;
    }
    case kDownswing: {
        SetSwingSpeed(s, s.speed);
        if (s.jumpPending && s.animTime >= s.jumpTime) {
            const int pos = PositionAtTime(m_axBack, s.animTime);
            s.animTime = TimeAtPosition(m_axDown, pos);
            s.crossFade = 0.1f;
            s.jumpPending = false;
            SetSwingSpeed(s, s.speed);
        }
        const float click = clicks.Take(t1, false);
        if (click >= 0.0f) {
            s.accuracyPosition = placeClick(click);
            s.state = kFinishing;
            const float m = SpinAtPosition(s.accuracyPosition, m_iSweetSpotWidth);
            s.spin = m * (m < 0.0f ? -m : m);
        } else if (s.animTime >= m_xEvents.Impact && clicks.ImpactShown(t1)) {
            s.spin = 1.0f;
            s.accuracyPosition = s.current;
            s.state = kFinishing;
        }
        break;
    }
    case kFinishing:
        SetSwingSpeed(s, 1.0f);
        if (s.animTime >= m_xEvents.Impact) return StepEnd::kStrike;
        break;
    default:
        break;
    }
    return StepEnd::kGoOn;
}

void VZ_ShotMeter::AbandonClickSwing()
{
    m_xContext.VCaptureMouse(false);
    if (VZ_SwingFigure* figure = m_xContext.VGetFigure()) figure->VPlayAddressLoop();
    m_xContext.VPlaceCharacterAtBall();
    m_bActive = false;
    m_xSwing.state = kIdle;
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
    m_xSwing.state = kDone;
    m_xContext.VGetInput().VStop();
    m_xContext.VSetTerrainRefresh(true);
    m_xContext.VCaptureMouse(false);
}

}  // namespace VZR
