// Where the current player's ball came to rest (MSGID_BALL_RESULT, from the host once every
// player stands at VZ_STAGE_BALL_AT_REST). Each field is copied from and back to the same member of the ball.
//
//   0  f32[3]   position ("PosActual")
//  12  f32[16]  orientation ("OriActual"), 4 x 4 row-major
//  76  u32      in-cup flag ("BallInCup")
//  80  u32      in-water flag ("BallInWater")
//  84  u32      a third ball flag
//  88  f32[3]   three further ball values
// 100 bytes.
#pragma once

#include <cstddef>

#include "VZTypes.h"
#include "net/game/VZ_WireCursor.h"

namespace VZR {

struct VZ_NetBallResult {
    static constexpr size_t kWireSize = 100;

    float m_Position[3] = {0.0f, 0.0f, 0.0f};
    float m_Orientation[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    DWORD m_uInCup = 0;
    DWORD m_uInWater = 0;
    DWORD m_uFlag3 = 0;
    float m_Values[3] = {0.0f, 0.0f, 0.0f};

    void Serialise(VZ_WireCursor& io);
};

}  // namespace VZR
