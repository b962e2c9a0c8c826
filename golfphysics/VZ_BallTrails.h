// VZ_BallTrails: the golf ball's last eight flight paths, index 0 the oldest and 7 the newest
// (the current shot), and the flag that ends the current trail at the first landing. A trail
// runs from the strike point to the first landing, with points at least 2.5 ball diameters
// apart; a putt leaves none. The ball owns one set and feeds it every frame; the trail renderer
// (VZ_RenderBallTrail) reads it through VZ_BallTrailOwner.
//
// The renderer is borrowed and may be null (predictions, tools, tests). Main thread.
#pragma once

#include <memory>

#include "foundation/VZ_Vector3.h"
#include "golfphysics/VZ_BallTrail.h"

namespace VZR {

class VZ_RenderBallTrail;

class VZ_BallTrails : public VZ_BallTrailOwner {
public:
    static constexpr float kMinSpacingSquared = 0.011379556f;  // (0.106675 m)^2

    VZ_BallTrails();
    // Leaves the trail renderer without an owner when it draws these trails.
    ~VZ_BallTrails() override;
    VZ_BallTrails(const VZ_BallTrails&) = delete;
    VZ_BallTrails& operator=(const VZ_BallTrails&) = delete;

    const VZ_BallTrailRecord& GetTrail(int index) const override { return m_axTrails[index]; }
    const VZ_BallTrail& Trail(int index) const { return m_axTrails[index]; }
    const VZ_BallTrail& Newest() const { return m_axTrails[kCurrentTrail]; }
    bool IsSuppressed() const { return m_bSuppressed; }
    void SetSuppressed(bool on) { m_bSuppressed = on; }

    // The renderer told of new points and new shots; null for none.
    void SetRenderer(VZ_RenderBallTrail* renderer) { m_pxRenderer = renderer; }

    // A point of the current shot (metres). velocity: the ball's linear velocity (any units;
    // exactly zero adds nothing); landings: how often the ball has landed in this shot (the
    // point after the first landing is the trail's last).
    void AddTrailPoint(const VZ_Vector3& point, const VZ_Vector3& velocity, int landings);
    // A real shot struck at point: the newest trail moves down (the oldest is lost) and a new
    // one starts there, unless the club is the putter.
    void StartNewTrail(const VZ_Vector3& point, bool putter);
    // A replayed shot: the newest trail starts again at point; the older ones stay.
    void StartReplayTrail(const VZ_Vector3& point);

private:
    void StoreFirst(const VZ_Vector3& point);

    std::unique_ptr<VZ_BallTrail[]> m_axTrails;
    bool m_bSuppressed = false;
    VZ_RenderBallTrail* m_pxRenderer = nullptr;
};

}  // namespace VZR
