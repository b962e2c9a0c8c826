// What a golfer's score texts and the leaderboard read of the round they are played in: the
// scoring kind, the challenge played, the round's players, the holes still to play and whether the round is over.
// The round set-up (VZ_BaseGameModeData) answers it and owns the golfers, so the golfers see
// the round only through this and stand below the set-up.
//
// Thread: main thread.
#pragma once

#include <memory>
#include <vector>

namespace VZR {

class VZ_Golfer;

class IVZ_GolferRound {
public:
    // Scoring kinds.
    static constexpr int kScoringStroke = 0;
    static constexpr int kScoringStableford = 1;
    static constexpr int kScoringModifiedStableford = 2;
    static constexpr int kScoringMatch = 3;
    static constexpr int kScoringSkins = 4;

    // The challenges: the golfers are ranked by their balls, not by their scores.
    static constexpr int kChallengeNone = 0;
    static constexpr int kChallengeNearestPin = 1;
    static constexpr int kChallengeLongestDrive = 2;

    // One of the scoring kinds.
    virtual int GetScoring() const = 0;
    // One of the challenge kinds; kChallengeNone for every other round.
    virtual int GetChallenge() const { return kChallengeNone; }
    // The round's golfers, in creation order.
    virtual const std::vector<std::unique_ptr<VZ_Golfer>>& GetPlayers() const = 0;
    // Selected holes after currentHole (0 when currentHole is not selected).
    virtual int HolesRemaining(int currentHole) const = 0;
    virtual bool IsRoundOver() const = 0;

protected:
    ~IVZ_GolferRound() = default;
};

}  // namespace VZR
