// The mouse swing (swing types 2 and 3): the mouse drives the swing animation's time; the
// backswing and downswing lines of the mouse path give power and direction.
#include <algorithm>
#include "play/hud/VZ_ShotMeter.h"

namespace VZR {
namespace {

float Abs(float f)
{
    return f < 0.0f ? -f : f;
}

constexpr float kTraceLength = 200.0f;

}  // namespace

void VZ_ShotMeter::BeginMouseSwing(const VZ_MeterGolfer& golfer)
{
    m_bMouseSwing = true;
    m_bVertical = golfer.SwingType == 3;
    m_fBackswingLength = 0.0f;
    m_fClubPos = 0.0f;
    // A new swing starts its own clock: nothing of the last swing's times survives.
    m_fDownswingStart = 0.0f;
    m_fImpactTime = 0.0f;
    m_xContext.VCaptureMouse(true);
    m_xContext.VGetSwingBinding(&m_bindingIsMouse, &m_iBindingCode);
    m_axEvents.clear();
    // The moves made after the release that began the swing count, also those that came in
    // the same frame as the release.
    m_xContext.VGetInput().VStartAfterRelease(128, m_bindingIsMouse, m_iBindingCode);
    m_xContext.VSetTerrainRefresh(false);
    m_xTrace = TracePoint{};
    // Placed at the ball first: the placing plays the address clip, which would otherwise take
    // the swing's place and hold the golfer at address while the mouse swings.
    m_xContext.VPlaceCharacterAtBall();
    if (VZ_SwingFigure* figure = m_xContext.VGetFigure()) {
        figure->VStartSwing(VZ_SwingFigure::kMouseSwing);
        m_xEvents = figure->VGetEvents(VZ_SwingFigure::kMouseSwing);
    }
    m_bFirstFrame = true;
    m_axBackLine.clear();
    m_axDownLine.clear();
    m_axBackScreen.clear();
    m_axDownScreen.clear();
    m_xContext.VResetLineUpCamera();
    m_fTraceScale = 0.15f * (m_bVertical ? m_xContext.VGetScreenHeight() : m_xContext.VGetScreenWidth());
    if (!m_xContext.VGetBallScreen(&m_fBallScreenX, &m_fBallScreenY)) m_fBallScreenX = m_fBallScreenY = 0.0f;
}

void VZ_ShotMeter::UpdateMouseSwing(const VZ_MeterGolfer& golfer)
{
    if (m_xContext.VSwingButtonReleased()) {
        CancelMouseSwing();
        return;
    }
    m_xContext.VGetInput().VDrain(m_axEvents, m_bindingIsMouse, m_iBindingCode);
    bool struck = false;
    for (const SwingEvent& e : m_axEvents) {
        if (!ReadMouseEvent(golfer, e, &struck)) break;
    }
    m_axEvents.clear();
    if (!m_bMouseSwing) return;  // cancelled
    PoseMouseSwing();
    if (!struck) return;

    MouseResult result;
    const bool chip = golfer.Club == 16 || m_xContext.VGetShotType() == 1 || m_xContext.VGetShotType() == 4;
    if (!ComputeMouseSwingResult(m_axBackLine, m_axDownLine, m_fBackswingLength, m_fImpactTime - m_fDownswingStart,
                                 golfer.Strength, chip, m_bVertical, &result)) {
        CancelMouseSwing();
        return;
    }
    m_xSwing.power = result.power;
    m_xSwing.spin = result.spin;
    m_fSwingPath = result.swingPath;
    FinishMouseSwing();
}

bool VZ_ShotMeter::ReadMouseEvent(const VZ_MeterGolfer& golfer, const SwingEvent& e, bool* struck)
{
    if (e.released != 0) {
        CancelMouseSwing();
        return false;
    }
    const float x = static_cast<float>(e.dx) / 512.0f, y = static_cast<float>(e.dy) / 512.0f;
    if (x == 0.0f && y == 0.0f) return true;
    float m = m_bVertical ? y : (golfer.LeftHanded ? -x : x);
    float c = m_bVertical ? -x : y;
    if (golfer.Club == 16) {
        const float s = m_xContext.VGetPuttingSensitivity();
        if (s > 0.0f) m /= s, c /= s;
    }

    float& p = m_fClubPos;
    float d = 0.0f;
    if (m > 0.0f) {
        const float v = Abs(p) + m;
        p = std::clamp(v, 0.0f, 1.0f);
        d = v;
    } else if (m < 0.0f) {
        if (p > 0.0f) {
            m_fBackswingLength = kTraceLength * p;
            m_fDownswingStart = e.time;
        } else {
            m_fImpactTime = e.time;
        }
        const float v = Abs(m) - Abs(p);
        if (v >= 0.0f && !m_axDownLine.empty()) *struck = true;
        p = std::clamp(v, -1.0f, 0.0f);
        d = -v;
    } else {
        d = p >= 0.0f ? p : -p;
    }

    // The trace point, cut where it leaves 0..200 along the swing.
    float nx = kTraceLength * d;
    float ny = m_xTrace.y + 100.0f * c;
    if (nx < 0.0f) {
        const float t = std::clamp(m_xTrace.x / (m_xTrace.x - nx), 0.0f, 1.0f);
        ny = m_xTrace.y + (ny - m_xTrace.y) * t;
        nx = 0.0f;
    } else if (nx > kTraceLength) {
        const float t = std::clamp((m_xTrace.x - kTraceLength) / (m_xTrace.x - nx), 0.0f, 1.0f);
        ny = m_xTrace.y + (ny - m_xTrace.y) * t;
        nx = kTraceLength;
    }
    m_xTrace = TracePoint{nx, ny};

    // The trace on screen (the practice display).
    float u = nx / kTraceLength, v = ny / kTraceLength, sx = 0.0f, sy = 0.0f;
    if (m_bVertical) sx = -v, sy = u;
    else sx = u, sy = v;
    const TracePoint screen{m_fBallScreenX + sx * m_fTraceScale, m_fBallScreenY + sy * m_fTraceScale};

    if (p < 0.0f || *struck) {
        if (m_axDownLine.empty() || !(m_axDownLine.back() == m_xTrace)) {
            m_axDownLine.push_back(m_xTrace);
            m_axDownScreen.push_back(screen);
        }
        return !*struck;
    }
    if (m_axBackLine.empty() || m_axBackLine.back().x != m_xTrace.x) {
        m_axDownLine.clear();
        m_axDownScreen.clear();
        m_axBackLine.push_back(m_xTrace);
        m_axBackScreen.push_back(screen);
    }
    return true;
}

void VZ_ShotMeter::PoseMouseSwing()
{
    const float top = m_xEvents.Top, impact = m_xEvents.Impact;
    const float p = m_fClubPos;
    m_xSwing.animTime = p >= 0.0f ? impact - (impact - top) * p : top + (impact - top) * (p + 1.0f);
    if (VZ_SwingFigure* figure = m_xContext.VGetFigure()) {
        // The swing stays the figure's clip: started again when another took its place.
        if (!figure->VIsPlaying(VZ_SwingFigure::kMouseSwing)) figure->VStartSwing(VZ_SwingFigure::kMouseSwing);
        figure->VSetAnimationTime(m_xSwing.animTime, 0.0f);
    }
    m_bFirstFrame = false;
}

void VZ_ShotMeter::EndMouseCapture()
{
    m_xContext.VGetInput().VStop();
    m_xContext.VSetTerrainRefresh(true);
    m_xContext.VCaptureMouse(false);
    m_bMouseSwing = false;
}

void VZ_ShotMeter::FinishMouseSwing()
{
    EndMouseCapture();
    m_xSwing.animTime = m_xEvents.Impact;
    if (VZ_SwingFigure* figure = m_xContext.VGetFigure()) figure->VSetAnimationTime(m_xSwing.animTime, 0.0f);
    m_xContext.VSetPendingPhase(VZ_ShotMeterContext::kPhaseAnimateTakingShot);
}

void VZ_ShotMeter::CancelMouseSwing()
{
    EndMouseCapture();
    if (VZ_SwingFigure* figure = m_xContext.VGetFigure()) figure->VPlayAddressLoop();
    m_xContext.VPlaceCharacterAtBall();
}

}  // namespace VZR
