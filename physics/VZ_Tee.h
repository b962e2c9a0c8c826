// The wooden peg under a ball played from the tee. While the ball sits on it the peg is
// scenery, out of the physics world; when the ball is struck the ball knocks it (Knock): it
// joins the world as a small capsule, flies off with half the ball's speed (at most 5 m/s) and a
// little random spin (at most 20 rad/s), and settles. The next placement takes it out again.
//
// Owner: its golf ball. The world is the global physics world at construction (set directly;
// the peg is added only by Knock). Units: positions in metres at the interface, world units
// inside the body; the ball's velocity in m/s.
//
// Main thread only.
#pragma once

#include "physics/VZ_RigidBody.h"

namespace VZR {
class VZ_GolfBall;
class VZ_Model;
struct VZ_RenderInstance;

class VZ_Tee : public VZ_RigidBody {
public:
    static constexpr float kMaxSpeed = 5.0f;  // m/s
    static constexpr float kMaxSpin = 20.0f;  // rad/s

    // "Tee" in the registry: capsule of length 0.1 m and radius 0.01 m (scaled), mass 0.02
    // dynamic, restitution 0.01, friction 10, rest thresholds 20 units/s and 10 rad/s; then
    // placed at the position.
    VZ_Tee(VZ_EntityRegistry* pxRegistry, const VZ_Vector3& vPositionMetres, VZ_GolfBall* pxBall);
    // Leaves the world.
    ~VZ_Tee() override;

    // Entity position and box from the body's drawn state.
    void Update() override;
    // The tee model, when this peg's ball is the current golfer's.
    void Render(DWORD dwFlags) override;
    void RenderCulled(RenderEffectTechnique* pxTechnique, DWORD dwFlags) override;
    // Upright at the position, at rest, out of the world.
    virtual void PlaceAt(const VZ_Vector3& vPositionMetres);
    // Sends the placed peg off with the ball's velocity (m/s) and into the world.
    virtual void Knock(const VZ_Vector3& vBallVelocity);

    VZ_GolfBall* GetBall() const { return m_pxBall; }
    VZ_Model* GetModel() const { return m_pxModel; }

    // Whether a ball is the current golfer's (the application asks the round); null: no peg
    // is drawn.
    typedef bool (*CurrentBallTest)(const VZ_GolfBall* pxBall);
    static void SetCurrentBallTest(CurrentBallTest pfnTest);
    static CurrentBallTest GetCurrentBallTest();

    static constexpr float kDrawScale = 0.1f;

    // Drawn this frame: it has its model and its ball is the current golfer's.
    bool IsDrawn() const;

private:
    void BuildInstance(VZ_RenderInstance& xInstance) const;

    VZ_GolfBall* m_pxBall;                           // the ball that owns the peg
    VZ_Model* m_pxModel = nullptr;                   // shared, one reference held
    RenderEffectTechnique* m_pxTechnique = nullptr;  // the model's technique, for the culled pass
};
}  // namespace VZR
