// VZ_Cup: the hole in the green at one pin position for a round. It draws the cup liner (the
// shared cup model, scaled to 6.24 cm radius and 15 cm depth) and stands in the physics world
// as two static bodies built from the model's collision triangles: the walls, owned by the
// companion VZ_CupRim (entity type 1002), and the bottom and any flat part, owned by the cup
// itself (placed kind 1000). The golf ball tells them apart by owner: touching either records a
// cup touch, only a ball at rest on the bottom is holed.
//
// The shared model comes from the application's built-in assets (SetSharedModel); without it a
// cup draws nothing and has no bodies, so no ball can be holed in it.
//
// Owner: the hole's pin record (created by VZ_Hole::CreateCups, deleted by DeletePinObjects).
// Units: metres. Thread: main.
#pragma once

#include <memory>

#include "features/VZ_Obj3D.h"

namespace VZR {
class VZ_CupRim;
class VZ_QTNode;

class VZ_Cup : public VZ_Obj3D {
public:
    static constexpr float kScaleXZ = 0.0624f;
    static constexpr float kScaleY = 0.15f;
    static constexpr float kHeightOffset = -0.001f;
    // The liner is drawn turned so that its seams do not line up with the ground's cut.
    static constexpr float kDrawYaw = 0.2094395f;
    static constexpr int kSoundRows[2] = {1, 2};

    // At the position's x and z on the ground (height 0 without terrain); creates the rim in the
    // same registry.
    VZ_Cup(VZ_EntityRegistry* pxRegistry, const VZ_Vector3& vPosition, const VZ_QTNode* pxTerrain);
    ~VZ_Cup() override;

    // Only while a round runs: the liner with the cup's scale, turned by kDrawYaw.
    void Render(DWORD dwFlags) override;
    // Row 1 or 2 at random ("CUP1", "CUP2").
    VZ_SoundWrapper* GetSurfaceSound(const VZ_Vector3& vPoint) override;
    // The walls (|normal.y| < 0.5) to the rim body "Cup Rim" (restitution 0.2, friction 0.2),
    // the rest to the bottom body "Cup" (restitution 0.3, friction 0.5); nothing without
    // collision triangles or with the model's no-collision flag.
    void AddToPhysics(VZ_PhysicsWorld* pxWorld) override;
    void RemoveFromPhysics(VZ_PhysicsWorld* pxWorld) override;
    // which != 0: the rim body; 0: the bottom body.
    VZ_RigidBody* GetRigidBody(INT iWhich) override;
    // Two bodies for the world's broad phase: the bottom and the rim.
    INT IsPlaced() override { return 2; }

    VZ_CupRim* GetRim() const { return m_pxRim.get(); }
    VZ_CollisionMesh* GetRimMesh() const { return m_pxRimMesh.get(); }

    // The cup model every cup uses; borrowed (the caller keeps its reference).
    static void SetSharedModel(VZ_Model* pxModel) { s_pxSharedModel = pxModel; }
    static VZ_Model* GetSharedModel() { return s_pxSharedModel; }
    // Set by the round while it runs; cups are drawn only then.
    static void SetRoundRunning(bool bRunning) { s_bRoundRunning = bRunning; }
    static bool IsRoundRunning() { return s_bRoundRunning; }

private:
    std::unique_ptr<VZ_CupRim> m_pxRim;
    std::unique_ptr<VZ_RigidBody> m_pxRimBody;
    std::unique_ptr<VZ_CollisionMesh> m_pxRimMesh;

    static inline VZ_Model* s_pxSharedModel = nullptr;
    static inline bool s_bRoundRunning = false;
};
}  // namespace VZR
