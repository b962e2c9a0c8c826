// VZ_MovingEntity: carries a model along a path line, looping, while a hole is played: an
// animal that walks, a boat that crosses a lake, a cart on a track. It owns its model object
// (a placed 3D object) and its path (a spline). While play runs the physics world calls it at
// every fixed substep (StepPath) to advance its clock, place and orient the model on the path,
// keep it on the ground or the water and move its kinematic body so that the ball can hit it;
// between substeps StepModel places the model at interpolated times for drawing. The editor
// previews the movement frame by frame (PreviewStep) and, while it stands, draws its path in
// yellow beside the model.
//
// A path of zero length, or a speed of 0, keeps the model at the path's start: distances are
// reduced by one remainder, never by subtracting the length in a loop.
//
// A skinned model is animated: the carried object keeps its placement and record, a skeleton
// (VZ_Hierarchy) beside it draws the model posed by one of its clips (the animation index),
// played from the entity's clock while it moves and from the preview time in the editor.
//
// Saved as an MVOB record followed by the model's POBJ record and the path's HYB1 record.
// Entity type 13 (15 while moving), kind 6. Owner: the course's entity registry. Thread: main.
#pragma once

#include <memory>
#include <vector>

#include "features/VZ_MovingEntityClock.h"
#include "features/VZ_MovingEntityState.h"
#include "features/VZ_PlacedEntity.h"
#include "physics/VZ_SubstepListener.h"

namespace VZR {
// Course files older than version 2 keep the moving models' absolute heights; newer ones take
// the path's heights as heights above the ground. Set by the course file's header reader; set
// before any course is loaded.
extern bool MovingEntityAbsoluteHeights;

class VZ_Animation;
class VZ_CollisionMesh;
class VZ_RigidBody;
class VZ_AnimationController;
class VZ_Hierarchy;
class VZ_Hybrid;
class VZ_Obj3D;
class VZ_MovingEntity_SaveData;

class VZ_MovingEntity : public VZ_PlacedEntity, public VZ_SubstepListener {
public:
    enum OrientationMode : INT {
        ORIENT_NONE = 0,
        ORIENT_YAW = 1,
        ORIENT_YAW_CLIMB = 2,
        ORIENT_YAW_TERRAIN = 3,
    };

    // Takes the model object (may be null).
    VZ_MovingEntity(VZ_EntityRegistry* pxRegistry, VZ_Obj3D* pxModel, const VZ_Vector3& vPosition);
    ~VZ_MovingEntity() override;

    // Reads what follows an MVOB record (already read): the model's POBJ and the path's HYB1,
    // bounded by dwEnd (0: the end of the file); null when either is refused.
    static VZ_MovingEntity* Load(VZ_FileStream* pxStream, VZ_EntityRegistry* pxRegistry,
                                 const VZ_MovingEntity_SaveData& xRecord, DWORD dwEnd);
    INT Save(VZ_FileStream* pxStream) override;
    void FillRecord(VZ_MovingEntity_SaveData& xRecord) const;

    void SetModel(VZ_Obj3D* pxModel);
    VZ_Obj3D* GetModelObject() const { return m_pxModel.get(); }
    void SetPath(VZ_Hybrid* pxPath);
    VZ_Hybrid* GetPath() const { return m_pxPath.get(); }
    void OnPathEdited();
    void MarkDirty() { m_iEdited = 1; }
    void ResetPath();
    float GetPathLength() const { return m_fPathLength; }
    float GetPathDuration() const;

    void StartMoving(INT iSetType);
    void StopMoving();
    bool IsMoving() const { return m_iMoving != 0; }
    void StepPath(float fDt) override;
    void StepModel(float fFraction) override;
    void PreviewStep(float fDt);
    const MovingEntityClock& GetClock() const { return m_xClock; }
    // Puts the running movement back at these times (a shot taken again).
    void SetClockTimes(float fAnimationTime, float fPathTime);

    // --- Animation (skinned models) ---------------------------------------------------------------
    bool HasAnimatedModel() const { return m_pxHierarchy != nullptr; }
    // An animated model with a clip chosen.
    bool HasAnimation() const { return HasAnimatedModel() && m_iAnimationIndex != -1; }
    VZ_Hierarchy* GetHierarchy() const { return m_pxHierarchy.get(); }
    // -1 unless the model is animated and has a clip of that index; a chosen clip makes the
    // model's scale uniform (its x factor).
    void SetAnimationIndex(INT iIndex);
    // The selected clip's length in seconds; 0 without one.
    float GetAnimationLength() const;
    bool HasAnimationController() const { return m_pxController != nullptr; }

    // With a clip selected the ball meets each bone's part of the skin on its own: one body per
    // bone that owns triangles, its mesh in the bone's own frame so that the body follows the
    // bone. Filled by AddToPhysics, emptied by RemoveFromPhysics.
    struct BoneBody {
        INT iBone = 0;
        std::unique_ptr<VZ_CollisionMesh> pxMesh;  // declared first: the body's shape reads it
        std::unique_ptr<VZ_RigidBody> pxBody;
    };
    const std::vector<BoneBody>& GetBoneBodies() const { return m_axBoneBodies; }

    // The model's rotation and its transform on the path: the entity's own rotation, then the
    // path frame of the orientation mode.
    VZ_Matrix BuildTransform() const;
    VZ_Vector3 GetModelPosition() const;

    // Entity operations.
    void Render(DWORD dwFlags) override;
    // The model where it stands, also while moving (the editor's own drawing then shows nothing).
    void RenderModel(DWORD dwFlags);
    void RenderSecondary(DWORD dwFlags) override { Render(dwFlags); }
    INT RenderToShadowMap() override;
    void Move(const VZ_Vector3& vOffset) override;
    VZ_Entity* RayIntersect(const VZ_Vector3& vOrigin, const VZ_Vector3& vDirection, float* pfT, INT iFlag) override;
    VZ_AABB GetBounds() override;
    void AddToPhysics(VZ_PhysicsWorld* pxWorld) override;
    void RemoveFromPhysics(VZ_PhysicsWorld* pxWorld) override;
    VZ_RigidBody* GetRigidBody(INT) override { return nullptr; }
    INT GetViewFade() override;
    const WCHAR* GetDescription() override { return u""; }
    void UpdateBounds() override {}
    void SetScaleXYZ(float x, float y, float z) override;
    // The model's files, and the animals' call under the data root's animations when present.
    void CollectResources(VZ_ResourceList* pxList) override;

    float m_fSpeed = 1.0f;
    INT m_iAnimationIndex = -1;  // set through SetAnimationIndex
    float m_fAnimationRate = 1.0f;
    INT m_iOrientationMode = ORIENT_YAW;
    INT m_iRidesOnWater = 0;

private:
    // Distance along the path for a path time, wrapped into the path's length.
    float DistanceAt(float fPathTime) const;
    void PlaceAtDistance(float fDistance);
    void OrientAlongPath(const VZ_Vector3& vPoint);
    void PlaceOnGround(float fPathTime);
    void MoveBodies(float fDt);
    // The kinematic body over a mesh; bRegister also lists the entity for the world's substeps.
    std::unique_ptr<VZ_RigidBody> CreateBody(VZ_CollisionMesh* pxMesh, VZ_PhysicsWorld* pxWorld, bool bRegister);
    void AddBoneBodies(VZ_PhysicsWorld* pxWorld);
    float GroundAt(float x, float z, const VZ_Vector3& vPoint) const;
    // The skeleton for a skinned model (none otherwise).
    void RefreshHierarchy();
    const VZ_Animation* SelectedAnimation() const;
    void StartAnimation();
    // Poses the skeleton at the clip time; with bBlendVertices the skinned vertices too (drawn
    // frames), else the bone matrices only (substeps).
    void PoseAt(float fAnimationTime, bool bBlendVertices);
    void RenderAnimated(DWORD dwFlags);

    std::unique_ptr<VZ_Obj3D> m_pxModel;
    std::unique_ptr<VZ_Hybrid> m_pxPath;
    float m_fPathLength = 0.0f;
    INT m_iMoving = 0;
    float m_fPreviewDistance = 0.0f;
    float m_fPreviewAnimationTime = 0.0f;
    INT m_iEdited = 0;
    MovingEntityClock m_xClock;
    VZ_PhysicsWorld* m_pxWorld = nullptr;  // the world it is registered with while added
    std::unique_ptr<VZ_Hierarchy> m_pxHierarchy;
    std::unique_ptr<VZ_AnimationController> m_pxController;  // while moving with a clip
    std::vector<BoneBody> m_axBoneBodies;
};

// Appends the state of every entity filed under type 15 (moving) in the registry.
void CollectMovingEntities(VZ_EntityRegistry* pxRegistry, std::vector<VZ_MovingEntityState>& xList);
// Writes each entry's two times back into its entity.
void RestoreMovingEntityStates(const std::vector<VZ_MovingEntityState>& xList);
}  // namespace VZR
