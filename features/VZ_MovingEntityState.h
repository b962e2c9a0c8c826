// VZ_MovingEntityState: a moving object's place in its movement when a shot was struck, kept
// with the shot so that a replay finds the moving objects where they stood
// (CollectMovingEntities and RestoreMovingEntityStates in VZ_MovingEntity.h). Plain value; the
// entity is borrowed from the course. Main thread.
#pragma once

namespace VZR {
class VZ_MovingEntity;

struct VZ_MovingEntityState {
    VZ_MovingEntity* pxEntity = nullptr;
    float fAnimationTime = 0.0f;
    float fPathTime = 0.0f;
};
}  // namespace VZR
