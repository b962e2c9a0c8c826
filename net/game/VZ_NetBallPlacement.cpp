/*
 * Carries the 84-byte ball placement record in both directions through one cursor routine.
 */
#include "net/game/VZ_NetBallPlacement.h"

namespace VZR {

void VZ_NetBallPlacement::Serialise(VZ_WireCursor& io)
{
    io.U32(0, m_uPlayerID);
    io.F32Array(4, m_Position, 3);
    io.F32Array(16, m_Orientation, 16);
    io.U32(80, m_uOnTee);
}

}  // namespace VZR
