// Where a player's ball lies when he becomes the current player (MSGID_PLAYER_AT_BALL, from the host).
//
//   0  u32      player id
//   4  f32[3]   ball position
//  16  f32[16]  orientation, 4 x 4 row-major
//  80  u32      on-tee flag
// 84 bytes.
#pragma once

#include <cstddef>

#include "VZTypes.h"
#include "net/game/VZ_WireCursor.h"

namespace VZR {

struct VZ_NetBallPlacement {
    static constexpr size_t kWireSize = 84;

    DWORD m_uPlayerID = 0;
    float m_Position[3] = {0.0f, 0.0f, 0.0f};
    float m_Orientation[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    DWORD m_uOnTee = 0;

    void Serialise(VZ_WireCursor& io);
};

}  // namespace VZR
