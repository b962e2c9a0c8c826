// The challenges: one chosen hole played over and over, each golfer hitting tee shots, the
// best result of each golfer kept. Nearest the pin measures the ball's distance to the pin
// (smallest wins), longest drive the drive's length on the fairway or green (largest wins).
// A lone golfer never finishes the hole: every shot ends in a mulligan from the tee.
//
// Owned by its challenge play state, which hands it the result list and the marker. After a new
// hole the first shot takes the computed aim; later ones repeat the last tee shot's aim,
// stance, shot type and club. Main thread.
#pragma once

#include "gameplay/Zorvik2GameModeBase.h"
#include "gameplay/modes/VZ_ChallengeResults.h"
#include "gameplay/modes/VZ_ModeShared.h"

namespace VZR {

class Zorvik2GameModeChallenge : public Zorvik2GameModeBase {
public:
    static constexpr int kNearestPinDescription = 1001221;
    static constexpr int kLongestDriveDescription = 1001222;

    // The list results go to and the marker that shows them (borrowed; the marker may be null).
    void SetResults(VZ_ChallengeResultList* pxList, VZ_ChallengeMarker* pxMarker)
    {
        m_pxResults = pxList;
        m_pxMarker = pxMarker;
    }
    const VZ_RememberedShot& GetSavedShot() const { return m_xSaved; }
    VZ_ChallengeResultList* GetResults() const { return m_pxResults; }

    void VBeginInitCourse() override;
    void VBeginInitHole() override;
    void VBeginLineUpShot() override;
    void VBeginShot() override;
    void VBeginShotOver() override;
    void VBeginHoleFinished() override;
    void VBeginGimmie() override;
    void VResetModeFlag() override { m_xSaved.valid = 0; }
    RoundExit VGetExitState() override { return RoundExit::ChallengePage; }
    void VComputeDefaultAim() override;

protected:
    // The shot's result, or false when it does not count.
    virtual bool Measure(const VZ_Golfer& xGolfer, float* pfResult) const = 0;
    virtual bool IsBetter(float fNew, float fOld) const = 0;

private:
    VZ_RememberedShot m_xSaved;
    VZ_ChallengeResultList* m_pxResults = nullptr;
    VZ_ChallengeMarker* m_pxMarker = nullptr;
};

class Zorvik2GameModeNearestPin : public Zorvik2GameModeChallenge {
protected:
    bool Measure(const VZ_Golfer& xGolfer, float* pfResult) const override;
    bool IsBetter(float fNew, float fOld) const override { return fNew < fOld; }
};

class Zorvik2GameModeLongestDrive : public Zorvik2GameModeChallenge {
protected:
    // Only a drive that rests on the green or the fairway counts.
    bool Measure(const VZ_Golfer& xGolfer, float* pfResult) const override;
    bool IsBetter(float fNew, float fOld) const override { return fNew > fOld; }
};

}  // namespace VZR
