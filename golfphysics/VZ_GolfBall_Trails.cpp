// The ball's side of its flight trails and of the shot log.
#include "physics/VZ_Environment.h"
#include "golfphysics/VZ_ClubData.h"
#include "golfphysics/VZ_GolfBall.h"
#include "golfphysics/VZ_ShotLog.h"
#include "render/VZ_RenderBallTrail.h"

namespace VZR {
// Passes the ball's position, velocity and landing count to its trail object, and gathers ball,
// round and wind into one record for the shot log. A strike or a replay opens the trail first and
// later points extend it.
void VZ_GolfBall::StartNewTrail()
{
    // The struck ball's trails are the ones drawn.
    m_xTrails.SetRenderer(&g_xRenderBallTrail);
    m_xTrails.StartNewTrail(m_vPosition, GetRound().GetCurrentClub() == CLUB_PUTTER);
}

void VZ_GolfBall::StartReplayTrail()
{
    m_xTrails.StartReplayTrail(m_vPosition);
}

void VZ_GolfBall::AddTrailPoint(const VZ_Vector3& vPoint)
{
    // A prediction moves this same ball, so its points would otherwise be drawn as part of the
    // real flight.
    if (m_iPredicting != 0) return;
    m_xTrails.AddTrailPoint(vPoint, GetLinearVelocity(), m_iLandingCount);
}

void VZ_GolfBall::WriteShotRecord(const VZ_Vector3& vPosition, const VZ_Matrix& xOrientation,
                                  const VZ_Vector3& vVelocity, const VZ_Vector3& vSpin)
{
    const VZ_GolfBallRound& xRound = GetRound();
    const VZ_Environment& xEnvironment = VZ_Environment::Get();
    VZ_ShotRecord xRecord;
    xRecord.PlayerNumber = xRound.GetPlayerNumber();
    xRecord.Replay = xRound.IsReplaying();
    xRecord.WindSpeed = xEnvironment.m_fWindSpeed;
    xRecord.WindAngle = xEnvironment.m_fWindAngle;
    xRecord.Position = vPosition;
    xRecord.Orientation = xOrientation;
    xRecord.LinearVelocity = vVelocity;
    xRecord.AngularVelocity = vSpin;
    xRecord.LastHitFrom = LastHitFrom;
    xRecord.ShotDirection = xRound.GetAimAngle();
    // Player 0 counts as a golfer; only a negative number means there is none.
    xRecord.HasGolfer = xRecord.PlayerNumber >= 0;
    xRecord.OnTee = m_iOnTee;
    xRecord.Club = xRound.GetCurrentClub();
    VZ_ShotLog::Write(xRecord);
}
}  // namespace VZR
