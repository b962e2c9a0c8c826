// What the physics world calls on a moving object around its substeps: the moving entities
// (course features) implement it and register themselves with the world
// (VZ_PhysicsWorld::AddMovingEntity), so that the ball can hit them where they are.
// Main thread only.
#pragma once

namespace VZR {
class VZ_SubstepListener {
public:
    virtual ~VZ_SubstepListener() = default;
    // Before every substep, with the substep's length in seconds: advance and place the bodies.
    virtual void StepPath(float fDt) = 0;
    // After the frame's substeps, with the fraction of a substep left (0..1): place the model
    // for drawing without changing the clock or the bodies.
    virtual void StepModel(float fFraction) = 0;
};
}  // namespace VZR
