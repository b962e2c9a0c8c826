// VZ_CourseRoundWorld: IVZ_RoundWorld answered from a loaded course, the play layer, the
// golfers' golf balls and the physics world. It is also the round the balls ask
// (VZ_GolfBallRound): it installs itself with VZ_GolfBall::SetRound for as long as it exists.
//
// Owner: the play state (one per round, built after the course is loaded). Borrows the course
// and the set-up. Main thread. Units: metres.
#pragma once

#include "gameplay/IVZ_RoundWorld.h"
#include "gameplay/Zorvik2GameMode.h"
#include "golfphysics/VZ_GolfBallContext.h"

namespace VZR {
class VZ_BaseGameModeData;
class VZ_Course2;
class VZ_GolfBall;
class VZ_Hole;
class Zorvik2GameModeController;

class VZ_CourseRoundWorld : public IVZ_RoundWorld, public VZ_GolfBallRound {
public:
    // The physics step, seconds.
    static constexpr float kPhysicsStep = 1.0f / 60.0f;

    VZ_CourseRoundWorld(VZ_Course2& xCourse, VZ_BaseGameModeData& xData);
    ~VZ_CourseRoundWorld() override;
    VZ_CourseRoundWorld(const VZ_CourseRoundWorld&) = delete;
    VZ_CourseRoundWorld& operator=(const VZ_CourseRoundWorld&) = delete;

    // --- IVZ_RoundWorld ---
    void VBeginRoundStep(VZ_RoundStartStep eStep, const VZ_BaseGameModeData& xData) override;
    void VEndRound() override;
    void VStepPhysics(float fDt) override;
    int VCountCourseFlyBys() const override;
    const WCHAR* VGetCourseLogoName() const override;
    bool VHasCurrentHole() const override;
    int VGetCurrentHoleNumber() const override;
    int VGetCurrentHolePar() const override;
    bool VSetCurrentHole(int iNumber) override;
    bool VHasHole(int iNumber) const override;
    void VSetUpHole() override;
    bool VIsInsideGreen(const VZ_Vector3& vPoint) const override;
    bool VGetPinPosition(VZ_Vector3* pvOut) const override;
    bool VHasPin() const override;
    void VSetPinOut(bool bOut) override;
    bool VIsPinOut() const override;
    bool VBuildRoute(const VZ_Vector3& vFrom, bool bForced, std::vector<VZ_Vector3>* pxRoute) override;
    float VTerrainHeight(float x, float z) const override;
    float VTerrainSlope(float x, float z) const override;
    bool VIsValidDropPoint(const VZ_Vector3& vPoint) const override;
    bool VGetTeeCentre(const VZ_Golfer& xGolfer, VZ_Vector3* pvOut) const override;
    void VCreateBall(VZ_Golfer& xGolfer) override;
    void VDeleteBall(VZ_Golfer& xGolfer) override;
    VZ_Vector3 VGetBallPosition(const VZ_Golfer& xGolfer) const override;
    void VPlaceBall(VZ_Golfer& xGolfer, VZ_BallPlacement eKind, const VZ_Vector3& vPoint) override;
    void VShowBall(VZ_Golfer& xGolfer, bool bShown) override;
    void VSetTrailBall(const VZ_Golfer* pxGolfer) override;
    bool VIsBallAsleep(const VZ_Golfer& xGolfer) const override;
    bool VIsBallInCup(const VZ_Golfer& xGolfer) const override;
    void VSetBallInCup(VZ_Golfer& xGolfer) override;
    bool VIsBallInWater(const VZ_Golfer& xGolfer) const override;
    bool VIsBallInHazard(const VZ_Golfer& xGolfer) const override;
    bool VIsBallOutOfBounds(const VZ_Golfer& xGolfer) const override;
    bool VIsBallOnFairway(const VZ_Golfer& xGolfer) const override;
    bool VIsBallTeed(const VZ_Golfer& xGolfer) const override;
    VZ_Vector3 VGetShotStart(const VZ_Golfer& xGolfer) const override;
    bool VWasStruckFromTee(const VZ_Golfer& xGolfer) const override;
    float VGetDistanceFromLastHit(const VZ_Golfer& xGolfer) const override;
    float VGetShotCarry(const VZ_Golfer& xGolfer) const override;
    VZ_Vector3 VGetWaterEntry(const VZ_Golfer& xGolfer) const override;
    void VCheckWater(VZ_Golfer& xGolfer) override;
    void VDeleteTee(VZ_Golfer& xGolfer) override;
    VZ_ClubLie VGetClubLie(const VZ_Golfer& xGolfer) const override;
    void VStrikeBall(VZ_Golfer& xGolfer, const VZ_Vector3& vVelocity, const VZ_Vector3& vSpin) override;
    void VCollectMovingObjects(std::vector<VZ_MovingEntityState>& xOut) const override;
    // Only objects still moving on this course: a shot's list may outlive them.
    void VRestoreMovingObjects(const std::vector<VZ_MovingEntityState>& xStates) override;
    // Through the ball's own checks (finite, on the course).
    bool VSetBallState(VZ_Golfer& xGolfer, VZ_BallPlacement eKind, const VZ_Vector3& vPoint,
                       const VZ_Matrix& xOrientation) override;
    void VGetBallRecord(const VZ_Golfer& xGolfer, VZ_GolfBallRecord* pxOut) const override;
    bool VSetBallRecord(VZ_Golfer& xGolfer, const VZ_GolfBallRecord& xRecord) override;
    bool VIsChipSpotClear(const VZ_Vector3& vPoint, float fRadius) const override;
    bool VGetGreenBounds(float* pfMinX, float* pfMinZ, float* pfMaxX, float* pfMaxZ) const override;
    bool VPickGround(const VZ_Vector3& vOrigin, const VZ_Vector3& vDirection, float fMaxDistance,
                     VZ_Vector3* pvOut) const override;
    bool VIsInsideTeeBox(const VZ_Golfer& xGolfer, const VZ_Vector3& vPoint) const override;
    bool VIsBallSpotClear(const VZ_Golfer& xGolfer, const VZ_Vector3& vPoint) const override;

    // --- VZ_GolfBallRound: what the balls ask of the round ---
    bool IsCurrentBall(const VZ_GolfBall* pxBall) const override;
    DWORD GetRoundFlags() const override;
    INT GetCurrentClub() const override;
    INT GetPlayerNumber() const override;
    INT GetStrokesOnHole() const override;
    INT GetGimmeSetting() const override;
    // The round engine counts strokes itself (with the lie a green in regulation needs).
    void CountStroke() override {}
    bool IsReplaying() const override;
    INT GetReplayClub() const override;
    bool HasFinishedHole(const VZ_GolfBall* pxBall) const override;
    bool IsLiningUp() const override;
    bool IsEstablishingBallPosition() const override;
    bool IsDropPhase() const override;
    // The HUD's aim, shot type, strike point and tee toggle, through the round's view: the
    // ball's launch turns its spin with the aim.
    float GetAimAngle() const override;
    INT GetShotType() const override;
    void SetTeeToggle(bool bOnTee) override;
    VZ_Vector3 GetDropPoint() const override;
    // The crowd: the options' crowd-sound switch, practice play and the HUD's score name.
    bool CrowdSoundsOn() const override;
    bool IsPracticePlay() const override;
    INT GetScoreNameIndex() const override;

    // The controller whose phases and replay the balls ask about (borrowed; null: none).
    void SetController(Zorvik2GameModeController* pxController) { m_pxController = pxController; }

private:
    VZ_Hole* Hole() const;
    float Seconds() const { return m_fAccumulator; }

    RoundPhase Phase() const;

    Zorvik2GameModeController* m_pxController = nullptr;
    VZ_Course2& m_xCourse;
    VZ_BaseGameModeData& m_xData;
    float m_fAccumulator = 0.0f;  // physics time not yet stepped
    bool m_bStarted = false;
};

}  // namespace VZR
