// A tournament round: custom play's rules (the set-up file allows stroke play and the two
// Stableford kinds only) over the file's holes; at the end the round is closed and its owner
// offers the result upload before the main menu. Owned by the tournament play state.
// Main thread.
#pragma once

#include <functional>

#include "gameplay/Zorvik2GameModeTarvenn.h"

namespace VZR {

class Zorvik2GameModeTournamentPlay : public Zorvik2GameModeTarvenn {
public:
    // Called once the last hole is scored, before the round is left.
    void SetRoundEnded(std::function<void()> fnEnded) { m_fnEnded = std::move(fnEnded); }

    void VBeginHoleFinished() override;

private:
    std::function<void()> m_fnEnded;
};

}  // namespace VZR
