// Custom play (and quick play): the ordinary round under the set-up's scoring. Replaces the
// base's end of a shot (the pick-up rules of Stableford and match play, the shot's statistics),
// scores each hole and chooses the next (with the skins play-off), saves the profiles at the
// end and leaves for the main menu. Owned by its play state. Main thread.
#pragma once

#include "gameplay/Zorvik2GameModeBase.h"

namespace VZR {

class Zorvik2GameModeTarvenn : public Zorvik2GameModeBase {
public:
    void VBeginShotOver() override;
    void VBeginHoleFinished() override;
    void VBeginShutdown() override;
    RoundExit VGetExitState() override { return RoundExit::MainMenu; }

    // The opponent in match play: the last player when the golfer is the first, else the first.
    static VZ_Golfer* MatchOpponent(const VZ_BaseGameModeData& xData, const VZ_Golfer* pxGolfer);

protected:
    // Whether the current golfer picks up (the hole is ended as by a gimme); match play may end
    // the opponent's hole instead.
    bool PickUp(VZ_Golfer& xGolfer);
    // Whether this machine keeps the golfer's shot statistics (network play: only its own).
    virtual bool VKeepsStatisticsFor(const VZ_Golfer&) const { return true; }
    virtual void VEndRound();
};

}  // namespace VZR
