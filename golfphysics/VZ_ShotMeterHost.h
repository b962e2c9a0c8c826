// VZ_ShotMeterHost: what the club table asks of the screen that shows the shot meter. The
// HUD implements it and hands itself to VZ_Clubs::SetShotMeterHost while it exists; the club
// table holds the pointer, does not own it, and asks it to recompute the meter's speed when
// the club, the shot type or the lie changes. Main thread.
#pragma once

namespace VZR {

class VZ_ShotMeterHost {
public:
    // Recompute the shot meter's speed for the current golfer.
    virtual void UpdateMeterSpeed() = 0;

protected:
    ~VZ_ShotMeterHost() = default;
};

}  // namespace VZR
