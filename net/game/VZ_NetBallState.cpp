/*
 * Maps a struck ball to and from the wire: 100 bytes of floats, then the flag.
 */
#include "net/game/VZ_NetBallState.h"

namespace VZR {

void VZ_NetBallState::Serialise(VZ_WireCursor& io)
{
    io.F32Array(0, m_Position, 3);
    io.F32Array(12, m_Orientation, 16);
    io.F32Array(76, m_LinearVelocity, 3);
    io.F32Array(88, m_AngularVelocity, 3);
    io.U32(100, m_uOnTee);
}

}  // namespace VZR
