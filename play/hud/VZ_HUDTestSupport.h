// Test support for the HUD and the shot meter: a figure whose swing is a circular arc with
// chosen event times, a swing input that hands out recorded events as the test's clock
// passes them, and a meter context the test steers. Not used by the game.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "play/hud/VZ_ShotMeterContext.h"
#include "play/hud/VZ_SwingFigure.h"
#include "play/hud/VZ_SwingInput.h"

namespace VZR::HUDTest {

// The club head on a circle of radius 1.2 about (0, 1, 0) in the x-y plane: angle 0 at the
// ball (straight down), growing up the backswing to 270 degrees at the top.
inline VZ_Vector3 OnArc(float angle, float radius = 1.2f)
{
    // An angle of 0 gives (0, -0.2, 0) at radius 1.2, 90 degrees gives (1.2, 1, 0), and the top at
    // 270 degrees gives (-1.2, 1, 0).
    return VZ_Vector3(radius * std::sin(angle), 1.0f - radius * std::cos(angle), 0.0f);
}

class Figure : public VZ_SwingFigure {
public:
    static constexpr float kTopAngle = 4.712389f;  // 270 degrees

    // Fills the samples from the formula alone, so a test can work out where the head is at a
    // given time. The animation number is only recorded; the club kind picks the size of the
    // swing.
    bool VSampleSwing(int animation, int clubKind, VZ_SwingSamples* out) override
    {
        sampledAnimation = animation;
        // The putter's stroke: a short pendulum, 26 degrees back, from the shoulders.
        const bool putter = clubKind == kPutter;
        const float top = putter ? 0.45f : kTopAngle;
        const float r = putter ? 0.9f : 1.2f;
        constexpr int n = VZ_SwingSamples::kArcSamples;
        for (int i = 0; i < n; ++i) {
            // The arc runs from the top down to the ball: the first sample is at the full angle
            // and the last at 0.
            const float a = top * (1.0f - static_cast<float>(i) / (n - 1));
            out->Head[i] = OnArc(a, r);
            // The inner edge shares the circle's centre at 85% of the radius, 1.02 for a full
            // swing.
            out->Inner[i] = OnArc(a, r * 0.85f);
        }
        constexpr int rows = VZ_SwingSamples::kTableRows;
        for (int j = 0; j < rows; ++j) {
            const float f = static_cast<float>(j) / (rows - 1);
            // Both tables are even in time and in angle. With a start at 0, a top at 1 and an
            // impact at 1.3, the middle row has back time 0.5 and down time 1.15, both at 135
            // degrees. The last back row and the first down row meet at the top.
            out->BackTime[j] = events.BackswingStart + (events.Top - events.BackswingStart) * f;
            out->BackHead[j] = OnArc(top * f, r);
            out->DownTime[j] = events.Top + (events.Impact - events.Top) * f;
            out->DownHead[j] = OnArc(top * (1.0f - f), r);
        }
        return true;
    }
    VZ_SwingEvents VGetEvents(int) const override { return events; }
    // Records the request only. The animation time stays as it was, so a test that needs it at 0
    // has to set it.
    void VStartSwing(int animation) override
    {
        playing = animation;
        ++swingsStarted;
    }
    bool VIsPlaying(int animation) const override { return playing == animation; }
    float VGetAnimationTime() const override { return time; }
    void VSetAnimationTime(float t, float crossFade) override
    {
        time = t;
        // Only a set with a cross-fade counts as a jump; plain time sets, which follow the meter,
        // do not.
        if (crossFade > 0.0f) ++jumps;
        // A time set holds the clip where it is: after the swing's end it would stop the
        // follow-through.
        if (swingEnds > 0) ++timesSetAfterSwingEnd;
    }
    // Counts the request but leaves the playing animation alone, so VIsPlaying still answers true
    // for the swing.
    void VQueueSwingEnd(int) override { ++swingEnds; }
    void VPlayAddressLoop() override
    {
        // -100 stands for the address loop and is also the starting value, so a figure that has
        // not swung looks the same as one back at address.
        playing = -100;
        ++addressLoops;
    }
    bool VIsMouseOver() const override { return mouseOver; }
    bool VIsHidden() const override { return false; }
    VZ_Vector3 VGetRootPosition() const override { return position; }
    float VGetYaw() const override { return yaw; }
    bool VIsLeftHanded() const override { return leftHanded; }
    void VPlayAddress() override {}
    bool VGetAddressRoot(VZ_Vector3* out) const override
    {
        *out = VZ_Vector3(0.0f, 0.0f, -0.6f);
        return true;
    }
    VZ_Vector3 VGetPosition() const override { return position; }
    // Takes the position and yaw as given; the two flags have no effect here.
    void VPlaceAt(const VZ_Vector3& p, float y, bool, bool) override
    {
        position = p;
        yaw = y;
    }
    void VSetClubKind(int kind) override { clubKind = kind; }
    // The ray is ignored: one flag answers both this and VIsMouseOver.
    bool VHitByRay(const VZ_Vector3&, const VZ_Vector3&) const override { return mouseOver; }

    VZ_SwingEvents events{0.0f, 1.0f, 1.3f};
    int playing = -100;
    int sampledAnimation = -1;
    int swingsStarted = 0, swingEnds = 0, addressLoops = 0, jumps = 0, timesSetAfterSwingEnd = 0;
    float time = 0.0f;
    bool mouseOver = true;
    bool leftHanded = false;
    VZ_Vector3 position{0.0f, 0.0f, 0.0f};
    float yaw = 0.0f;
    int clubKind = 0;
};

// Recorded events released as the clock passes their times.
class Input : public VZ_SwingInput {
public:
    // Sets the clock back to 0 but keeps the queued events, so a test may add a whole swing before
    // recording starts.
    void VStart(int) override
    {
        recording = true;
        now = 0.0f;
        ++starts;
    }
    void VStop() override { recording = false; }
    bool VIsRecording() const override { return recording; }
    float VNow() const override { return now; }
    float VPresentedAt() const override { return presented; }
    // Hands over the events due by now, including one exactly at now, and removes them so each is
    // delivered once. The loop stops at the first later event, so it relies on the order that Add
    // keeps. New events are appended to what out already holds.
    void VDrain(std::vector<SwingEvent>& out, bool, int) override
    {
        auto it = events.begin();
        for (; it != events.end() && it->time <= now; ++it) out.push_back(*it);
        events.erase(events.begin(), it);
    }
    void Press(float t) { Add(SwingEvent{0, 0, 0, 1, t}); }
    void Release(float t) { Add(SwingEvent{0, 0, 1, 0, t}); }
    void Move(float t, int dx, int dy) { Add(SwingEvent{dx, dy, 0, 0, t}); }
    void Add(const SwingEvent& e)
    {
        events.push_back(e);
        // The sort is stable, so events with equal times stay in the order they were added: a
        // press and a release both at 0.5 arrive press first.
        std::stable_sort(events.begin(), events.end(),
                         [](const SwingEvent& a, const SwingEvent& b) { return a.time < b.time; });
    }

    std::vector<SwingEvent> events;
    float now = 0.0f;
    float presented = -1.0f;  // the last frame's present; negative: not known
    bool recording = false;
    int starts = 0;
};

// Answers the meter from public fields and records what the meter asks for, so a test sets the
// inputs before a step and reads the results after it.
class Context : public VZ_ShotMeterContext {
public:
    bool VGetGolfer(VZ_MeterGolfer* out) const override
    {
        // Without a golfer the output is left untouched, so the caller has to check the result.
        if (!hasGolfer) return false;
        *out = golfer;
        return true;
    }
    // The cast lets a const getter hand out the figure the test inspects later. It is valid as
    // long as the Context object itself is not const.
    VZ_SwingFigure* VGetFigure() const override { return hasFigure ? const_cast<Figure*>(&figure) : nullptr; }
    VZ_SwingInput& VGetInput() override { return input; }
    float VGetPowerScale() const override { return powerScale; }
    int VGetShotType() const override { return shotType; }
    float VGetSuggestedPower() const override { return suggestedPower; }
    VZ_Vector3 VGetAimSide() const override { return VZ_Vector3(1.0f, 0.0f, 0.0f); }
    VZ_Vector3 VGetBallPosition() const override { return VZ_Vector3(0.0f, 0.0f, 0.0f); }
    // The button states are plain fields and are not cleared by reading: a test that wants one
    // press has to reset the flag itself.
    bool VSwingButtonPressed() const override { return pressed; }
    bool VSwingButtonReleased() const override { return released; }
    void VGetSwingBinding(bool* isMouse, int* code) const override
    {
        *isMouse = true;
        *code = 1;
    }
    void VCaptureMouse(bool on) override { captured = on; }
    void VSetTerrainRefresh(bool on) override { terrainRefresh = on; }
    void VPlaceCharacterAtBall() override { ++placements; }
    void VResetLineUpCamera() override {}
    void VSetPendingPhase(int phase) override { pendingPhase = phase; }
    // Projection always fails and leaves the outputs unwritten; only the ball has a screen
    // position, fixed below at (512, 600).
    bool VProject(const VZ_Vector3&, float*, float*) const override { return false; }
    bool VGetBallScreen(float* x, float* y) const override
    {
        *x = 512.0f;
        *y = 600.0f;
        return true;
    }

    VZ_MeterGolfer golfer;
    bool hasGolfer = true;
    bool hasFigure = true;
    Figure figure;
    Input input;
    float powerScale = 1.0f;
    int shotType = 0;
    float suggestedPower = 1.0f;
    bool pressed = false, released = false;
    bool captured = false;
    bool terrainRefresh = true;
    int placements = 0;
    // Stays at -1 until the meter asks for a phase.
    int pendingPhase = -1;
};

}  // namespace VZR::HUDTest
