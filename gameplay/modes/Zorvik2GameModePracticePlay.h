// Practice: shot after shot on a hole without scoring. Every shot ends in a mulligan (the ball
// goes back to where the shot started) and the next one starts with the previous shot's aim,
// stance, shot type and club. The practice type chooses where the balls start: the tee (0,
// "Any Shot"), a chip 25 to 45 yards from the pin (1, "Chipping") or the green (2, "Putting").
// Owned by the practice play state; the set-up it plays is a VZ_PracticePlayData. Main thread.
#pragma once

#include "gameplay/Zorvik2GameModeBase.h"
#include "gameplay/modes/VZ_ModeShared.h"

namespace VZR {
class VZ_PracticePlayData;

class Zorvik2GameModePracticePlay : public Zorvik2GameModeBase {
public:
    static constexpr int kAnyShot = 0;
    static constexpr int kChipping = 1;
    static constexpr int kPutting = 2;
    // Stored before a call with the old type, so that the balls are placed again.
    static constexpr int kPlaceAgain = 3;
    static constexpr int kTypeTextIds[3] = {1001279, 1001280, 1001281};
    static constexpr int kChangeCommandText = 1001278;

    // Nothing when the type is in force; otherwise stores it, places every golfer's ball for
    // it, lets the current golfer take the club for its lie and the HUD choose the shot type.
    void SetPracticeType(int iType);
    int GetPracticeType() const;
    const VZ_RememberedShot& GetRememberedShot() const { return m_xLastShot; }

    void VBeginInitHole() override;
    void VResetModeFlag() override;
    void VBeginAddressBall() override;
    void VComputeDefaultAim() override;
    void VBeginLineUpShot() override;
    void VBeginShot() override;
    void VBeginShotOver() override;
    void VBeginGimmie() override;
    void VBeginHoleFinished() override;
    RoundExit VGetExitState() override { return RoundExit::MainMenu; }

private:
    VZ_PracticePlayData* PracticeData() const;
    void PlaceAgain();
    void PlaceBalls(int iType);

    VZ_RememberedShot m_xLastShot;
};

}  // namespace VZR
