/*
 * Lays out the resting-ball record for both directions; its last three floats end at byte 100.
 */
#include "net/game/VZ_NetBallResult.h"

namespace VZR {

void VZ_NetBallResult::Serialise(VZ_WireCursor& io)
{
    io.F32Array(0, m_Position, 3);
    io.F32Array(12, m_Orientation, 16);
    io.U32(76, m_uInCup);
    io.U32(80, m_uInWater);
    io.U32(84, m_uFlag3);
    io.F32Array(88, m_Values, 3);
}

}  // namespace VZR
