// The ball's side of its flight trails and of the shot log.
#include "physics/golf/VZ_GolfBall.h"

namespace VZR
{
void VZ_GolfBall::StartNewTrail()
{
    m_iTrailSuppressed = 0;
}

void VZ_GolfBall::AddTrailPoint(const VZ_Vector3& vPoint)
{
    if (m_iPredicting != 0 || m_iTrailSuppressed != 0)
        return;
    (void)vPoint;
}

void VZ_GolfBall::WriteShotRecord(const VZ_Vector3& vPosition, const VZ_Matrix& xOrientation,
                                  const VZ_Vector3& vVelocity, const VZ_Vector3& vSpin)
{
    (void)vPosition;
    (void)xOrientation;
    (void)vVelocity;
    (void)vSpin;
}
} // namespace VZR
