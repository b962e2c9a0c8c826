// A struck ball as the current player's machine sends it at the stroke (MSGID_BALL_STATE), taken
// from his ball at the moment of impact; the other machines replay the stroke from it.
//
//   0  f32[3]   position
//  12  f32[16]  orientation, 4 x 4 row-major
//  76  f32[3]   linear velocity
//  88  f32[3]   angular velocity
// 100  u32      on-tee flag
// 104 bytes. Units are the ball's own (metres, metres per second, radians per second).
#pragma once

#include <cstddef>

#include "VZTypes.h"
#include "net/game/VZ_WireCursor.h"

namespace VZR {

struct VZ_NetBallState {
    static constexpr size_t kWireSize = 104;

    float m_Position[3] = {0.0f, 0.0f, 0.0f};
    float m_Orientation[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float m_LinearVelocity[3] = {0.0f, 0.0f, 0.0f};
    float m_AngularVelocity[3] = {0.0f, 0.0f, 0.0f};
    DWORD m_uOnTee = 0;

    void Serialise(VZ_WireCursor& io);
};

}  // namespace VZR
