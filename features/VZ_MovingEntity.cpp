/*
 * Carries a model along a path, with its animation and its physics bodies following. StepPath
 * advances the clock, places and poses the model and then moves the bodies; StepModel repeats the
 * placing for a drawn frame between two steps and leaves clock and bodies alone. The editor
 * preview runs on a distance and time of its own. The path sets position and orientation, the
 * ground or water can then change the height, and BuildTransform joins the entity's own rotation
 * with the model's for both drawing and physics. The entity owns model, path, hierarchy and
 * bodies, while the physics world holds plain pointers to the bodies and must be told before they
 * go.
 */
#include "features/VZ_MovingEntity.h"

#include <cmath>

#include "features/JXMObj3D.h"
#include "features/VZ_Hybrid.h"
#include "features/VZ_MovingEntity_SaveData.h"
#include "features/VZ_Obj3D.h"
#include "features/VZ_PlacedServices.h"
#include "foundation/VZ_CollisionMesh.h"
#include "foundation/VZ_EntityRegistry.h"
#include "foundation/VZ_FileStream.h"
#include "foundation/VZ_Maths.h"
#include "foundation/VZ_Vector2.h"
#include "physics/VZ_PhysicsWorld.h"
#include "physics/VZ_RigidBody.h"
#include "physics/VZ_TriMeshShape.h"
#include "render/VZ_AnimationController.h"
#include "render/VZ_Hierarchy.h"
#include "render/VZ_Model.h"
#include "render/VZ_RenderInstance.h"
#include "render/VZ_Rendering.h"

namespace VZR {
// Selects how PlaceOnGround reads heights. When true, the model's height is absolute and its
// distance above the terrain is kept; when false, the path's y is a height above the ground, so y
// = 2 over ground at 10 gives 12.
bool MovingEntityAbsoluteHeights = true;

namespace {
// A stored model height beyond this is taken as damaged and put on the ground.
constexpr float kHeightLimit = 1000.0f;
}  // namespace

// Takes ownership of the model, which may be null. There is no path yet, so the model stays where
// it is until SetPath.
VZ_MovingEntity::VZ_MovingEntity(VZ_EntityRegistry* pxRegistry, VZ_Obj3D* pxModel, const VZ_Vector3& vPosition)
    : VZ_PlacedEntity(pxRegistry, vPosition)
{
    m_iKind = PLACED_MOVING_ENTITY;
    SetModel(pxModel);
}

VZ_MovingEntity::~VZ_MovingEntity()
{
    // The world holds plain pointers to this entity and its bodies, so it has to let go of them
    // before the members are destroyed.
    if (m_pxWorld) RemoveFromPhysics(m_pxWorld);
    m_pxController.reset();
    m_pxHierarchy.reset();
}

// Takes ownership and destroys the model held before. Null is allowed and leaves the entity
// without a model.
void VZ_MovingEntity::SetModel(VZ_Obj3D* pxModel)
{
    // Resetting the owning pointer to the object it already holds would destroy that object and
    // keep a dangling pointer.
    if (pxModel == m_pxModel.get()) return;
    m_pxModel.reset(pxModel);
    // The moving entity alone draws and updates its model.
    if (pxModel && pxModel->GetRegistry()) pxModel->GetRegistry()->Remove(pxModel);
    // Comes last because the hierarchy depends on the model just set.
    RefreshHierarchy();
}

// Takes ownership of the path and caches its length, which DistanceAt and GetPathDuration rely on.
// The model jumps to the start of the new path.
void VZ_MovingEntity::SetPath(VZ_Hybrid* pxPath)
{
    m_pxPath.reset(pxPath);
    m_fPathLength = pxPath ? pxPath->GetLength() : 0.0f;
    ResetPath();
}

// Has to be called after the path's points change: the cached length would otherwise still be that
// of the old shape.
void VZ_MovingEntity::OnPathEdited()
{
    m_iEdited = 0;
    m_fPathLength = m_pxPath ? m_pxPath->GetLength() : 0.0f;
    ResetPath();
}

// Time for one full run: 100 m at speed 5 takes 20. Without a path, or with a speed that is not
// positive, the result is 0 and no division takes place.
float VZ_MovingEntity::GetPathDuration() const
{
    return m_pxPath && m_fSpeed > 0.0f ? m_fPathLength / m_fSpeed : 0.0f;
}

// Brings both the preview and the clock back to the start and shows the model there in its first
// pose.
void VZ_MovingEntity::ResetPath()
{
    m_fPreviewDistance = 0.0f;
    m_fPreviewAnimationTime = 0.0f;
    m_xClock.fAnimationTime = 0.0f;
    m_xClock.fPathTime = 0.0f;
    if (m_pxPath) PlaceAtDistance(0.0f);
    if (m_pxHierarchy) PoseAt(0.0f, true);
}

float VZ_MovingEntity::DistanceAt(float fPathTime) const
{
    // Written as a negation so that a NaN length is caught along with zero, before Wrap gets it as
    // its period.
    if (!(m_fPathLength > 0.0f)) return 0.0f;
    // At speed 5 a path time of 25 gives 125 m; on a path of 100 m that is one full lap and 25 m.
    return MovingEntityClock::Wrap(fPathTime * m_fSpeed, m_fPathLength);
}

void VZ_MovingEntity::PlaceAtDistance(float fDistance)
{
    if (!m_pxModel || !m_pxPath) return;
    const VZ_Vector3 p = m_pxPath->PointAtDistance(fDistance);
    m_pxModel->SetPosition(p);
    OrientAlongPath(p);
    // The box is updated after both position and rotation, because OrientAlongPath writes the
    // angles without touching it.
    m_pxModel->UpdateBounds();
}

// Turns the model to follow the path at this point. Yaw is the ground-plane angle between the
// path's side vector and +z; the climb mode also sets the z angle from the slope. Angles that a
// mode does not set keep their value, and ORIENT_NONE leaves all three alone.
void VZ_MovingEntity::OrientAlongPath(const VZ_Vector3& vPoint)
{
    if (!m_pxModel || !m_pxPath || m_iOrientationMode == ORIENT_NONE) return;
    VZ_Vector3 vRotation = m_pxModel->GetRotationAngles();
    VZ_Vector3 vNearest, vSide, vTangent;
    if (m_iOrientationMode == ORIENT_YAW_CLIMB) m_pxPath->ProjectPointFrame(vPoint, &vNearest, &vSide, &vTangent);
    else m_pxPath->ProjectPoint(vPoint, &vNearest, &vSide);
    vRotation.y = SignedAngle2D(VZ_Vector2(vSide.x, vSide.z), VZ_Vector2(0.0f, 1.0f));
    if (m_iOrientationMode == ORIENT_YAW_CLIMB) {
        // The y of the tangent is the sine of the climb only at unit length: (4, 3, 0) becomes
        // (0.8, 0.6, 0), a climb of about 0.64 radians.
        vTangent.Normalise();
        vRotation.z = SafeAsin(vTangent.y);
    }
    // Straight into the field: SetRotation would re-box the model every substep.
    m_pxModel->VZ_PlacedEntity::SetRotation(vRotation);
}

// Combines the entity's own rotation R with the orientation OrientAlongPath left in the model. The
// climb mode uses all of the model's angles, the default mode its yaw alone, and the terrain mode
// replaces them with axes taken from the ground. Drawing and MoveBodies both use this matrix, so a
// change here moves the picture and the collision together.
VZ_Matrix VZ_MovingEntity::BuildTransform() const
{
    const VZ_Matrix R = BuildRotation();
    if (!m_pxModel) return R;
    const VZ_Vector3& a = m_pxModel->GetRotationAngles();
    VZ_Matrix xYaw;
    VZ_Matrix::RotationY(xYaw, a.y);
    switch (m_iOrientationMode) {
    case ORIENT_NONE:
        return R;
    case ORIENT_YAW_CLIMB:
        return R * m_pxModel->BuildRotation();
    case ORIENT_YAW_TERRAIN: {
        const VZ_PlacedServices& s = PlacedServices();
        VZ_Vector3 n;
        const VZ_Vector3 p = m_pxModel->GetPosition();
        // Without the service, or where it yields no normal, the model is turned by its yaw alone.
        if (!s.m_pfnTerrainNormal || !s.m_pfnTerrainNormal(p.x, p.z, &n)) return R * xYaw;
        VZ_Vector3 f;
        VZ_Vector3::TransformNormal(f, VZ_Vector3(0.0f, 0.0f, 1.0f), R * xYaw);
        // Both cross products are perpendicular to the normal, so side and front lie in the plane
        // of the ground. On flat ground, n = (0, 1, 0) and f = (0, 0, 1) give side = (1, 0, 0) and
        // front = (0, 0, -1).
        const VZ_Vector3 side = CrossVector3(n, f);
        const VZ_Vector3 front = CrossVector3(n, side);
        const VZ_Matrix xBasis(front.x, front.y, front.z, 0, n.x, n.y, n.z, 0, side.x, side.y, side.z, 0, 0, 0, 0, 1);
        return R * xBasis;
    }
    default:
        return R * xYaw;
    }
}

// Uses the model's raised position, so its height offset is included; MoveBodies places the bodies
// from the same point.
VZ_Vector3 VZ_MovingEntity::GetModelPosition() const
{
    if (!m_pxModel) return m_vPosition;
    return m_pxModel->GetRaisedPosition();
}

float VZ_MovingEntity::GroundAt(float x, float z, const VZ_Vector3& vPoint) const
{
    const VZ_PlacedServices& s = PlacedServices();
    float fGround = s.TerrainHeight(x, z);
    float fWater = 0.0f;
    // The water level replaces the terrain height when the entity rides on water and the service
    // reports water at the point; otherwise the terrain height stands.
    if (m_iRidesOnWater && s.m_pfnWaterLevelAt && s.m_pfnWaterLevelAt(vPoint, &fWater)) fGround = fWater;
    return fGround;
}

// Corrects the height after the path has placed the model. In absolute mode it starts from the
// height the model has on entry, so PlaceAtDistance has to run first to put the path's height
// back; the path time matters in the relative mode alone.
void VZ_MovingEntity::PlaceOnGround(float fPathTime)
{
    if (!m_pxModel) return;
    if (MovingEntityAbsoluteHeights) {
        const VZ_Vector3 p = m_pxModel->GetPosition();
        // With the model at 12 over terrain at 10 the offset is 2. Over land the height stays 12;
        // on water at level 11 it becomes 13.
        const float fOffset = p.y - PlacedServices().TerrainHeight(p.x, p.z);
        m_pxModel->SetPosition(VZ_Vector3(p.x, GroundAt(p.x, p.z, p) + fOffset, p.z));
        return;
    }
    if (!m_pxPath) return;
    const VZ_Vector3 p = m_pxPath->PointAtDistance(DistanceAt(fPathTime));
    m_pxModel->SetPosition(VZ_Vector3(p.x, GroundAt(p.x, p.z, p) + p.y, p.z));
}

// One simulation step. The animation time advances by the step times the animation rate and the
// path time by the plain step, so the rate changes the pose and not the travel speed.
void VZ_MovingEntity::StepPath(float fDt)
{
    m_xClock.Advance(m_fAnimationRate * fDt, fDt);
    if (m_pxPath) PlaceAtDistance(DistanceAt(m_xClock.fPathTime));
    if (m_pxModel) {
        PlaceOnGround(m_xClock.fPathTime);
        // PlaceAtDistance has already updated the box, but PlaceOnGround may have changed the
        // height since.
        m_pxModel->UpdateBounds();
        if (m_pxHierarchy) PoseAt(m_xClock.fAnimationTime, false);
        // Last, because the bodies are placed from the final position and the bone states that
        // PoseAt has just set.
        MoveBodies(fDt);
    }
}

// Shows the model at a time between the previous and the current step. The clock and the bodies
// stay as they are, and the next StepPath places the model from the clock again, so drawing does
// not alter the simulation.
void VZ_MovingEntity::StepModel(float fFraction)
{
    float fAnimation = 0.0f, fPath = 0.0f;
    m_xClock.Interpolate(fFraction, &fAnimation, &fPath);
    if (m_pxPath) PlaceAtDistance(DistanceAt(fPath));
    if (m_pxModel) {
        PlaceOnGround(fPath);
        m_pxModel->UpdateBounds();
        if (m_pxHierarchy) PoseAt(fAnimation, true);
    }
}

// Moves the model for the editor without the clock, the bodies or the ground correction. The
// distance grows by speed times step, 0.5 for speed 5 and step 0.1, and wraps at the end of the
// path.
void VZ_MovingEntity::PreviewStep(float fDt)
{
    if (!m_pxPath) return;
    m_fPreviewDistance =
        m_fPathLength > 0.0f ? MovingEntityClock::Wrap(m_fPreviewDistance + m_fSpeed * fDt, m_fPathLength) : 0.0f;
    PlaceAtDistance(m_fPreviewDistance);
    if (m_pxHierarchy) {
        const float fLength = GetAnimationLength();
        m_fPreviewAnimationTime =
            fLength > 0.0f ? MovingEntityClock::Wrap(m_fPreviewAnimationTime + m_fAnimationRate * fDt, fLength) : 0.0f;
        // The controller is created on first use here, since the preview also runs when
        // StartMoving has not been called or StopMoving has dropped it.
        if (!m_pxController) StartAnimation();
        PoseAt(m_fPreviewAnimationTime, true);
    }
}

// The type change files the entity under the moving type, where CollectMovingEntities looks for
// it. The model then returns to the start of the path.
void VZ_MovingEntity::StartMoving(INT iSetType)
{
    if (iSetType) SetType(VZ_ENTITY_TYPE_MOVING);
    // A fresh clock clears the previous times as well as the current ones; the animation length
    // and path duration have to be filled in again after that.
    m_xClock = MovingEntityClock{};
    m_xClock.fAnimationLength = GetAnimationLength();
    m_xClock.fPathDuration = GetPathDuration();
    m_iMoving = 1;
    StartAnimation();
    ResetPath();
}

// Ends the movement, files the entity as a placed one again and puts the model back at the start
// of the path.
void VZ_MovingEntity::StopMoving()
{
    m_iMoving = 0;
    m_pxController.reset();
    SetType(VZ_ENTITY_TYPE_PLACED);
    ResetPath();
}

// Sets the times and nothing else; the model follows at the next StepPath or StepModel.
void VZ_MovingEntity::SetClockTimes(float fAnimationTime, float fPathTime)
{
    // The previous times too: the next drawn frame must not sweep from where it was.
    m_xClock.fPrevAnimationTime = m_xClock.fAnimationTime = fAnimationTime;
    m_xClock.fPrevPathTime = m_xClock.fPathTime = fPathTime;
}

// Appends the current times of each moving entity to the list, which is not cleared first. The
// list holds plain pointers, so the entities must still exist when RestoreMovingEntityStates uses
// it.
void CollectMovingEntities(VZ_EntityRegistry* pxRegistry, std::vector<VZ_MovingEntityState>& xList)
{
    VZ_EntityRegistry* pxMoving = pxRegistry ? pxRegistry->GetTypeRegistry(VZ_ENTITY_TYPE_MOVING, false) : nullptr;
    if (!pxMoving) return;
    for (INT i = 0; i < pxMoving->GetCount(); ++i) {
        // Objects of other classes may carry the moving type; the cast leaves them out.
        auto* pxEntity = dynamic_cast<VZ_MovingEntity*>(pxMoving->GetAt(i));
        if (!pxEntity) continue;
        const MovingEntityClock& xClock = pxEntity->GetClock();
        xList.push_back({pxEntity, xClock.fAnimationTime, xClock.fPathTime});
    }
}

void RestoreMovingEntityStates(const std::vector<VZ_MovingEntityState>& xList)
{
    for (const VZ_MovingEntityState& x : xList)
        if (x.pxEntity) x.pxEntity->SetClockTimes(x.fAnimationTime, x.fPathTime);
}

// Brings the physics bodies to where the model is now. The step length goes along with each
// placement; AddToPhysics passes 0 for the first one, which is not a movement.
void VZ_MovingEntity::MoveBodies(float fDt)
{
    const VZ_Matrix T = BuildTransform();
    const VZ_Vector3 P = GetModelPosition();
    if (m_pxRigidBody) m_pxRigidBody->SetPlacement(P, T, fDt);
    if (m_axBoneBodies.empty() || !m_pxHierarchy) return;
    const float s = m_pxModel->GetScale().x;
    for (const BoneBody& x : m_axBoneBodies) {
        // A body whose bone index is outside the present hierarchy is left where it is instead of
        // reading past the bones.
        if (x.iBone >= m_pxHierarchy->GetBoneCount()) continue;
        const VZ_Hierarchy::BoneState& xBone = m_pxHierarchy->GetBone(x.iBone);
        VZ_Vector3 vAt;
        // Scale first, then rotation, then the model's position: a bone at (0, 2, 0) with scale
        // 1.5 and no rotation becomes (0, 3, 0), and a model at (10, 0, 0) puts the body at (10,
        // 3, 0).
        VZ_Vector3::TransformCoord(vAt, xBone.vPosition * s, T);
        x.pxBody->SetPlacement(vAt + P, xBone.xWorldRotation * T, fDt);
    }
}

// Builds a body that is moved by placement and not by forces, hence the zero mass and the
// immovable flag. The world gets plain pointers, so the caller has to keep both the returned body
// and the mesh for as long as the body is in use. The entity's model must have a VZ_Model, because
// its friction, restitution and rolling values are read without a check.
std::unique_ptr<VZ_RigidBody> VZ_MovingEntity::CreateBody(VZ_CollisionMesh* pxMesh, VZ_PhysicsWorld* pxWorld,
                                                          bool bRegister)
{
    const VZ_Model* pxModel = m_pxModel->GetModel();
    auto pxBody = std::make_unique<VZ_RigidBody>(nullptr, "Moving Ent");
    pxBody->SetShape(new VZ_TriMeshShape(pxMesh));
    pxBody->SetMass(0.0f, 1);
    pxBody->SetOwner(this);
    pxBody->SetFriction(pxModel->m_afPhysics[0]);
    pxBody->SetRestitution(pxModel->m_afPhysics[1]);
    pxBody->SetRolling(pxModel->m_afPhysics[2]);
    pxBody->SetBodyFlags(VZ_BODY_IMMOVABLE);
    pxWorld->AddBody(pxBody.get());
    pxWorld->AddAlwaysTested(pxBody.get());
    // Registers the entity itself, as opposed to the body, and remembers the world so that the
    // destructor can undo it.
    if (bRegister) {
        pxWorld->AddMovingEntity(this);
        m_pxWorld = pxWorld;
    }
    return pxBody;
}

// Adds bodies when the model has a collision mesh with triangles; otherwise it returns and changes
// nothing. Animated models get bodies per bone, others a single body.
void VZ_MovingEntity::AddToPhysics(VZ_PhysicsWorld* pxWorld)
{
    if (!pxWorld || !m_pxModel) return;
    VZ_Model* pxModel = m_pxModel->GetModel();
    if (!pxModel || !pxModel->m_pxCollisionMesh || pxModel->m_pxCollisionMesh->GetCount() == 0) return;
    // Clears what an earlier call added, so calling this twice does not leave two sets of bodies.
    RemoveFromPhysics(pxWorld);
    if (HasAnimation()) {
        AddBoneBodies(pxWorld);
        MoveBodies(0.0f);
        return;
    }
    // Scaled only: the body is placed on the path every substep.
    const VZ_Vector3 s = m_pxModel->GetScale();
    // A scaled copy is made, so the model's own mesh stays as it is.
    auto pxMesh = std::make_unique<VZ_CollisionMesh>(pxModel->m_pxCollisionMesh->GetCount(), pxWorld->GetScale());
    for (const VZ_CollisionTriangle& t : pxModel->m_pxCollisionMesh->GetTriangles()) {
        VZ_CollisionTriangle x;
        for (int k = 0; k < 3; ++k)
            x.m_avCorner[k] = VZ_Vector3(t.m_avCorner[k].x * s.x, t.m_avCorner[k].y * s.y, t.m_avCorner[k].z * s.z);
        pxMesh->AddTri(x);
    }
    m_pxRigidBody = CreateBody(pxMesh.get(), pxWorld, true);
    // Ownership moves to the member but the mesh keeps its address, so the pointer handed to the
    // shape above stays valid.
    m_pxCollisionMesh = std::move(pxMesh);
    // Puts the new body at the model's present place at once instead of waiting for the next step.
    MoveBodies(0.0f);
}

// Undoes AddToPhysics. With a null world nothing is unregistered, but the bone bodies are still
// destroyed.
void VZ_MovingEntity::RemoveFromPhysics(VZ_PhysicsWorld* pxWorld)
{
    if (pxWorld) {
        pxWorld->RemoveMovingEntity(this);
        // Taken off the always-tested list here because this class put it there; the base class is
        // called further down for its own part.
        if (m_pxRigidBody) pxWorld->RemoveAlwaysTested(m_pxRigidBody.get());
        for (const BoneBody& x : m_axBoneBodies) {
            pxWorld->RemoveAlwaysTested(x.pxBody.get());
            pxWorld->RemoveBody(x.pxBody.get());
        }
    }
    // Destroys the bone bodies, so it has to come after the loop that takes them out of the world.
    m_axBoneBodies.clear();
    VZ_PlacedEntity::RemoveFromPhysics(pxWorld);
    if (pxWorld == m_pxWorld) m_pxWorld = nullptr;
}

// Outside the editor this draws the model alone. In the editor a moving entity is skipped here,
// and a resting one is drawn with its route.
void VZ_MovingEntity::Render(DWORD dwFlags)
{
    const bool bEditor = PlacedServices().m_bEditorActive;
    if (bEditor && m_iMoving) return;
    RenderModel(dwFlags);
    if (!bEditor || !m_pxPath) return;
    // The editor shows the route in yellow, with its control points while it is being edited.
    // On the plan it lies on the areas' own height, so like them it is drawn over what is there.
    VZ_Rendering::SetWorldIdentity();
    // SetZFunc returns the function that was set before, and it is put back after the path is
    // drawn.
    const DWORD dwZFunc =
        VZ_Rendering::SetZFunc(PlacedServices().m_bEditorSurfaceMode ? D3DCMP_ALWAYS : D3DCMP_LESSEQUAL);
    m_pxPath->RenderArea(m_iEdited ? (LINE_DRAW_OUTLINE | LINE_DRAW_CONTROL_POINTS | LINE_DRAW_OUTLINE_COLOUR)
                                   : (LINE_DRAW_OUTLINE | LINE_DRAW_OUTLINE_COLOUR),
                         0xFFFFFF00u);
    VZ_Rendering::SetZFunc(dwZFunc);
}

// Draws an animated model through its hierarchy and a rigid one as a single instance. A missing
// model shows as the placeholder in the editor and as nothing in the game, where the caller's
// flags are also replaced by 0.
void VZ_MovingEntity::RenderModel(DWORD dwFlags)
{
    if (!m_pxModel) return;
    const VZ_PlacedServices& s = PlacedServices();
    if (m_pxHierarchy) {
        RenderAnimated(dwFlags);
        return;
    }
    VZ_Model* pxModel = m_pxModel->GetModel();
    if (!pxModel) pxModel = s.m_bEditorActive ? s.m_pxPlaceholderModel : nullptr;
    if (!pxModel) return;
    VZ_RenderInstance xInstance;
    m_pxModel->FillInstance(xInstance, s.m_bEditorActive ? dwFlags : 0);
    // The rotation comes from BuildTransform, which adds the entity's own rotation and the path
    // mode to the model's angles. The dirty flag is cleared because the matrix is already
    // complete.
    xInstance.xRotation = BuildTransform();
    xInstance.iRotationDirty = 0;
    VZ_Obj3D::RenderPlacedModel(pxModel, xInstance, m_pxModel->GetOwnBounds());
}

INT VZ_MovingEntity::RenderToShadowMap()
{
    return m_pxModel ? m_pxModel->RenderToShadowMap() : 0;
}

// Model and path move together; if the path stayed behind, the next PlaceAtDistance would pull the
// model back to the old route.
void VZ_MovingEntity::Move(const VZ_Vector3& vOffset)
{
    if (m_pxModel) m_pxModel->Move(vOffset);
    if (m_pxPath) m_pxPath->Move(vOffset);
}

// A hit on the model is reported as this entity, so that callers get the moving entity and not the
// model it owns.
VZ_Entity* VZ_MovingEntity::RayIntersect(const VZ_Vector3& vOrigin, const VZ_Vector3& vDirection, float* pfT, INT iFlag)
{
    return m_pxModel && m_pxModel->RayIntersect(vOrigin, vDirection, pfT, iFlag) ? this : nullptr;
}

VZ_AABB VZ_MovingEntity::GetBounds()
{
    return m_pxModel ? m_pxModel->GetOwnBounds() : m_xBounds;
}

INT VZ_MovingEntity::GetViewFade()
{
    return m_pxModel ? m_pxModel->GetViewFade() : 0;
}

// The scale is stored here and passed on to the model, which is the one that drawing and the
// bodies read.
void VZ_MovingEntity::SetScaleXYZ(float x, float y, float z)
{
    m_vScale = VZ_Vector3(x, y, z);
    if (m_pxModel) m_pxModel->SetScaleXYZ(x, y, z);
}

// Copies the state into the fixed-size record. The flags for model and path tell Load which parts
// follow in the stream.
void VZ_MovingEntity::FillRecord(VZ_MovingEntity_SaveData& xRecord) const
{
    VZ_MovingEntity_SaveData::Payload& d = xRecord.m_xData;
    d.afPosition[0] = m_vPosition.x;
    d.afPosition[1] = m_vPosition.y;
    d.afPosition[2] = m_vPosition.z;
    d.xID = m_xID;
    d.iHasModel = m_pxModel ? 1 : 0;
    if (m_pxModel) {
        d.iModelKind = HasAnimatedModel() ? PLACED_HIERARCHY : PLACED_OBJ3D;
        const VZ_Vector3& s = m_pxModel->GetScale();
        const VZ_Vector3& r = m_pxModel->GetRotationAngles();
        d.afModelScale[0] = s.x;
        d.afModelScale[1] = s.y;
        d.afModelScale[2] = s.z;
        d.afModelRotation[0] = r.x;
        d.afModelRotation[1] = r.y;
        d.afModelRotation[2] = r.z;
        d.fModelHeightOffset = m_pxModel->GetHeightOffset();
    } else {
        // Without a model its fields are set to zero, so the record holds no undefined values.
        d.iModelKind = 0;
        for (int i = 0; i < 3; ++i) d.afModelScale[i] = d.afModelRotation[i] = 0.0f;
        d.fModelHeightOffset = 0.0f;
    }
    d.iHasPath = m_pxPath ? 1 : 0;
    d.fSpeed = m_fSpeed;
    d.iAnimationIndex = m_iAnimationIndex;
    d.fAnimationRate = m_fAnimationRate;
    d.afRotation[0] = m_vRotation.x;
    d.afRotation[1] = m_vRotation.y;
    d.afRotation[2] = m_vRotation.z;
    d.iOrientationMode = m_iOrientationMode;
    d.iRidesOnWater = m_iRidesOnWater;
}

// Writes the record, then the model, then the path, the same order in which Load reads them. The
// first failure returns 0 and leaves what was already written in the stream.
INT VZ_MovingEntity::Save(VZ_FileStream* pxStream)
{
    VZ_MovingEntity_SaveData xRecord;
    FillRecord(xRecord);
    if (!xRecord.Write(pxStream)) return 0;
    if (m_pxModel && !m_pxModel->Save(pxStream)) return 0;
    if (m_pxPath && !m_pxPath->Save(pxStream)) return 0;
    return 1;
}

// Rebuilds an entity from a record the caller has already read, taking model and path from the
// stream. Null is returned when either cannot be read; until the end both are held by owning
// pointers, so an early return frees them. Values that would upset the movement are replaced: a
// speed that is not finite becomes 0, such an animation rate 1, and an unknown orientation mode
// ORIENT_YAW.
VZ_MovingEntity* VZ_MovingEntity::Load(VZ_FileStream* pxStream, VZ_EntityRegistry* pxRegistry,
                                       const VZ_MovingEntity_SaveData& xRecord, DWORD dwEnd)
{
    const VZ_MovingEntity_SaveData::Payload& d = xRecord.m_xData;
    std::unique_ptr<VZ_Obj3D> pxModel;
    if (d.iHasModel == 1 && (d.iModelKind == PLACED_OBJ3D || d.iModelKind == PLACED_HIERARCHY)) {
        JXMObj3D xModel;
        if (!xModel.Read(pxStream)) return nullptr;
        float& y = xModel.m_xData.afPosition[1];
        // The negated test also catches NaN: a height of 1500 or NaN becomes 0, while 999 is kept.
        if (!(y > -kHeightLimit && y < kHeightLimit)) y = 0.0f;
        // Animated models are carried as plain objects: their hierarchy is drawn from the model.
        pxModel = std::make_unique<VZ_Obj3D>(nullptr, xModel);
    }
    std::unique_ptr<VZ_Hybrid> pxPath;
    if (d.iHasPath == 1) {
        pxPath.reset(VZ_Hybrid::Load(pxStream, nullptr, dwEnd));
        if (!pxPath) return nullptr;
        // Done before SetPath below, which reads and caches the path's length.
        pxPath->Rebuild(1);
    }
    auto* pxEntity = new VZ_MovingEntity(pxRegistry, pxModel.release(),
                                         VZ_Vector3(d.afPosition[0], d.afPosition[1], d.afPosition[2]));
    pxEntity->m_vRotation = VZ_Vector3(d.afRotation[0], d.afRotation[1], d.afRotation[2]);
    // A null ID in the record leaves the entity with the one it got when it was constructed.
    if (!d.xID.IsNull()) pxEntity->m_xID = d.xID;
    pxEntity->m_fSpeed = std::isfinite(d.fSpeed) ? d.fSpeed : 0.0f;
    pxEntity->SetAnimationIndex(d.iAnimationIndex);
    pxEntity->m_fAnimationRate = std::isfinite(d.fAnimationRate) ? d.fAnimationRate : 1.0f;
    pxEntity->m_iOrientationMode =
        d.iOrientationMode >= ORIENT_NONE && d.iOrientationMode <= ORIENT_YAW_TERRAIN ? d.iOrientationMode : ORIENT_YAW;
    pxEntity->m_iRidesOnWater = d.iRidesOnWater;
    // Comes after the other fields because SetPath places and turns the model at once, and that
    // needs the orientation mode set above.
    pxEntity->SetPath(pxPath.release());
    return pxEntity;
}
}  // namespace VZR
