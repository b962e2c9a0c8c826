// What the round engine asks of the course, its holes and the golfers' balls. The controller
// and the modes decide the rules; this answers where things lie and carries out placements,
// strikes and the course's start and end passes. VZ_CourseRoundWorld answers it from the loaded
// course, the play layer and the golf balls; tests answer it from a scripted table, so every
// rule runs without a course file or a device.
//
// Units: metres, left-handed y up. Borrowed by the controller for one round. Main thread.
#pragma once

#include <cmath>
#include <utility>
#include <vector>

#include "VZTypes.h"
#include "features/VZ_MovingEntityState.h"
#include "foundation/VZ_Vector3.h"
#include "foundation/VZ_Matrix.h"
#include "golfphysics/VZ_Clubs.h"
#include "golfphysics/VZ_GolfBall.h"

namespace VZR {
class VZ_BaseGameModeData;
class VZ_Golfer;

// The course's passes at the start of a round, in the order OnBegin runs them.
enum class VZ_RoundStartStep : INT {
    SelectPins,          // hole lines for the set-up's pin choice, cups cut
    CourseConditions,    // the set-up's course conditions on the surfaces
    LineDecorations,     // grass lines along the course lines
    PlayLayer,           // the play layer and its physics world
    EntityHeights,       // entities placed at their heights, placement hooks run
    CollisionMeshes,     // course entities join the physics world
    CollisionMeshesAll,  // the same, local physics objects included (editor test)
    Flags,               // pins and flags
    Water,               // play-time water data
    Grass,               // grass from the data folder's archive
    MovingEntities,      // moving entities and particle systems start
    Weather,             // the set-up's weather, sounds, clouds, fog
    SkyTime,             // the sky at the set-up's start time, stepped once
    Music,               // the menus' and loading music stopped, its track faded out
    PostProcessing,      // bloom and the brightness and contrast passes
};

// How a ball is put down (the golf ball's placement kinds).
enum class VZ_BallPlacement : INT { OnTee = 0, OnGround = 1, TeedAtHeight = 3, AtHeight = 4 };

class IVZ_RoundWorld {
public:
    virtual ~IVZ_RoundWorld() = default;

    // --- Round passes ---
    virtual void VBeginRoundStep(VZ_RoundStartStep eStep, const VZ_BaseGameModeData& xData) = 0;
    // Undoes every start pass, last first (the round's shutdown).
    virtual void VEndRound() = 0;
    // The physics of one frame, for rounds run without the application (tests, tools): in the
    // game the application steps the play layer before the round's update.
    virtual void VStepPhysics(float fDt) = 0;

    // --- Course and hole ---
    virtual int VCountCourseFlyBys() const = 0;
    // The course's logo picture (relative to the textures folder); empty for none.
    virtual const WCHAR* VGetCourseLogoName() const { return u""; }
    virtual bool VHasCurrentHole() const = 0;
    virtual int VGetCurrentHoleNumber() const = 0;  // below 0: a practice area
    virtual int VGetCurrentHolePar() const = 0;     // resolved (automatic par by length)
    // False when the course has no such hole.
    virtual bool VSetCurrentHole(int iNumber) = 0;
    // The course has a hole of that number (the current hole stays).
    virtual bool VHasHole(int iNumber) const
    {
        (void)iNumber;
        return false;
    }
    // The play layer's set-up of the current hole and its hole change.
    virtual void VSetUpHole() = 0;
    // The current hole's green outline holds the point (x, z); false without a green.
    virtual bool VIsInsideGreen(const VZ_Vector3& vPoint) const = 0;
    // False without a current hole or pin (the pin then counts as the origin).
    virtual bool VGetPinPosition(VZ_Vector3* pvOut) const = 0;
    virtual bool VHasPin() const = 0;
    // The pin taken out (hidden, body off) or put back.
    virtual void VSetPinOut(bool bOut) = 0;
    virtual bool VIsPinOut() const = 0;
    // The hole's route from a point, as points from the point on; false when none.
    virtual bool VBuildRoute(const VZ_Vector3& vFrom, bool bForced, std::vector<VZ_Vector3>* pxRoute) = 0;
    virtual float VTerrainHeight(float x, float z) const = 0;
    // The ground's slope at (x, z), radians from level.
    virtual float VTerrainSlope(float x, float z) const = 0;
    // Inside the course area, on no surface or on one that a drop may use.
    virtual bool VIsValidDropPoint(const VZ_Vector3& vPoint) const = 0;
    // The centre of the golfer's tee box on the current hole; false without one.
    virtual bool VGetTeeCentre(const VZ_Golfer& xGolfer, VZ_Vector3* pvOut) const = 0;

    // --- Balls (one per golfer) ---
    virtual void VCreateBall(VZ_Golfer& xGolfer) = 0;
    virtual void VDeleteBall(VZ_Golfer& xGolfer) = 0;
    virtual VZ_Vector3 VGetBallPosition(const VZ_Golfer& xGolfer) const = 0;
    virtual void VPlaceBall(VZ_Golfer& xGolfer, VZ_BallPlacement eKind, const VZ_Vector3& vPoint) = 0;
    virtual void VShowBall(VZ_Golfer& xGolfer, bool bShown) = 0;
    // The golfer's ball (none for null) becomes the one whose flight trails are drawn.
    virtual void VSetTrailBall(const VZ_Golfer* pxGolfer) { (void)pxGolfer; }
    virtual bool VIsBallAsleep(const VZ_Golfer& xGolfer) const = 0;
    virtual bool VIsBallInCup(const VZ_Golfer& xGolfer) const = 0;
    virtual void VSetBallInCup(VZ_Golfer& xGolfer) = 0;
    virtual bool VIsBallInWater(const VZ_Golfer& xGolfer) const = 0;
    // Asleep on a surface whose template feature is a hazard.
    virtual bool VIsBallInHazard(const VZ_Golfer& xGolfer) const = 0;
    virtual bool VIsBallOutOfBounds(const VZ_Golfer& xGolfer) const = 0;
    virtual bool VIsBallOnFairway(const VZ_Golfer& xGolfer) const = 0;
    // The ball sits on a tee peg now.
    virtual bool VIsBallTeed(const VZ_Golfer& xGolfer) const = 0;
    // Where the ball was last struck, and whether it was teed then.
    virtual VZ_Vector3 VGetShotStart(const VZ_Golfer& xGolfer) const = 0;
    virtual bool VWasStruckFromTee(const VZ_Golfer& xGolfer) const = 0;
    // The last shot's horizontal distance from where it was struck to where the ball lies, and
    // its carry (struck to first landing; 0 before it lands), metres.
    virtual float VGetDistanceFromLastHit(const VZ_Golfer& xGolfer) const
    {
        const VZ_Vector3 vFrom = VGetShotStart(xGolfer), vAt = VGetBallPosition(xGolfer);
        return std::hypot(vAt.x - vFrom.x, vAt.z - vFrom.z);
    }
    virtual float VGetShotCarry(const VZ_Golfer& xGolfer) const { return VGetDistanceFromLastHit(xGolfer); }
    // The ray (unit direction) meets the golfer's ball's bounding box grown by 1.25 about its
    // centre: the pointer is on the ball.
    virtual bool VRayHitsBall(const VZ_Golfer& xGolfer, const VZ_Vector3& vOrigin, const VZ_Vector3& vDirection) const
    {
        const VZ_Vector3 vBall = VGetBallPosition(xGolfer);
        const float fHalf = VZ_GolfBall::kRadius * 1.25f;
        const float afOrigin[3] = {vOrigin.x - vBall.x, vOrigin.y - vBall.y, vOrigin.z - vBall.z};
        const float afDirection[3] = {vDirection.x, vDirection.y, vDirection.z};
        float fNear = 0.0f, fFar = 1e30f;
        for (int i = 0; i < 3; ++i) {
            if (std::fabs(afDirection[i]) < 1e-12f) {
                if (std::fabs(afOrigin[i]) > fHalf) return false;
                continue;
            }
            float t0 = (-fHalf - afOrigin[i]) / afDirection[i], t1 = (fHalf - afOrigin[i]) / afDirection[i];
            if (t0 > t1) std::swap(t0, t1);
            fNear = std::fmax(fNear, t0);
            fFar = std::fmin(fFar, t1);
            if (fNear > fFar) return false;
        }
        return true;
    }
    // Where the ball entered water (valid after VCheckWater found it in water).
    virtual VZ_Vector3 VGetWaterEntry(const VZ_Golfer& xGolfer) const = 0;
    // The water check after a flight: a ball lying in water gets its in-water mark and moves to
    // where it went in.
    virtual void VCheckWater(VZ_Golfer& xGolfer) = 0;
    // The ball's tee peg goes, when it has one.
    virtual void VDeleteTee(VZ_Golfer& xGolfer) = 0;
    // Strikes the ball: the flight starts; the stroke is counted by the caller.
    // What the club choice needs of the ball's lie.
    virtual VZ_ClubLie VGetClubLie(const VZ_Golfer& xGolfer) const = 0;
    virtual void VStrikeBall(VZ_Golfer& xGolfer, const VZ_Vector3& vVelocity, const VZ_Vector3& vSpin) = 0;
    // The course's moving objects in motion as they stand (kept with a shot), and put back
    // where a shot found them (its replay).
    virtual void VCollectMovingObjects(std::vector<VZ_MovingEntityState>& xOut) const = 0;
    virtual void VRestoreMovingObjects(const std::vector<VZ_MovingEntityState>& xStates) = 0;

    // --- A ball's state from another machine (network play) ---
    // The ball put down at a position with an orientation; false (nothing changed) for a
    // non-finite or off-course state. The position is in the units of the ball's record
    // (VGetBallRecord): the physics world's units on a course, which are not metres.
    virtual bool VSetBallState(VZ_Golfer& xGolfer, VZ_BallPlacement eKind, const VZ_Vector3& vPoint,
                               const VZ_Matrix& xOrientation)
    {
        (void)xOrientation;
        if (!std::isfinite(vPoint.x) || !std::isfinite(vPoint.y) || !std::isfinite(vPoint.z)) return false;
        // A ball already where the host's lies stays as it is (its lie marks kept).
        if ((VGetBallPosition(xGolfer) - vPoint).LengthSquared() > 1e-8f) VPlaceBall(xGolfer, eKind, vPoint);
        return true;
    }
    // The ball's state at rest, as the host sends it to every machine (its position in the
    // ball's own units, see VSetBallState).
    virtual void VGetBallRecord(const VZ_Golfer& xGolfer, VZ_GolfBallRecord* pxOut) const
    {
        *pxOut = VZ_GolfBallRecord{};
        pxOut->m_vPosition = VGetBallPosition(xGolfer);
        VZ_Matrix::Identity(pxOut->m_xOrientation);
        pxOut->m_iInCup = VIsBallInCup(xGolfer) ? 1 : 0;
        pxOut->m_iInWater = VIsBallInWater(xGolfer) ? 1 : 0;
        if (pxOut->m_iInWater) pxOut->m_vWaterEntry = VGetWaterEntry(xGolfer);
    }
    // False (nothing changed) for a non-finite or off-course record.
    virtual bool VSetBallRecord(VZ_Golfer& xGolfer, const VZ_GolfBallRecord& xRecord)
    {
        if (!VSetBallState(xGolfer, VZ_BallPlacement::AtHeight, xRecord.m_vPosition, xRecord.m_xOrientation))
            return false;
        if (xRecord.m_iInCup) VSetBallInCup(xGolfer);
        return true;
    }

    // --- Practice spots ---
    // A ball may start a chip at the point (y: the ground): a sphere of the radius resting
    // 0.5 m above the ground touches nothing, the point is inside the course's box, not on a
    // lake edge's surface and not in water.
    virtual bool VIsChipSpotClear(const VZ_Vector3& vPoint, float fRadius) const
    {
        (void)fRadius;
        return VIsValidDropPoint(vPoint);
    }
    // The box of the current hole's green outline in x and z; false without a green.
    virtual bool VGetGreenBounds(float* pfMinX, float* pfMinZ, float* pfMaxX, float* pfMaxZ) const
    {
        (void)pfMinX, (void)pfMinZ, (void)pfMaxX, (void)pfMaxZ;
        return false;
    }

    // --- Moving the ball on the tee box (a world without ground answers false) ---
    // Where the ray (unit direction) first meets the ground within fMaxDistance.
    virtual bool VPickGround(const VZ_Vector3& vOrigin, const VZ_Vector3& vDirection, float fMaxDistance,
                             VZ_Vector3* pvOut) const
    {
        return false;
    }
    // The golfer's tee box on the current hole holds the point (x, z).
    virtual bool VIsInsideTeeBox(const VZ_Golfer& xGolfer, const VZ_Vector3& vPoint) const { return false; }
    // The golfer's ball put on the ground at the point would touch nothing but the ground (and
    // itself where it lies now).
    virtual bool VIsBallSpotClear(const VZ_Golfer& xGolfer, const VZ_Vector3& vPoint) const { return false; }
};

}  // namespace VZR
