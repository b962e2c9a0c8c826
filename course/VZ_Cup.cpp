/*
 * Places a unit-sized cup model on the ground and turns its collision triangles into two bodies
 * with different owners. The shared model must be set before a cup is constructed, since the
 * constructor takes it; setting another later leaves existing cups as they are. AddToPhysics
 * builds the meshes, bodies and bounds from the cup's position, and RemoveFromPhysics undoes the
 * bodies and meshes. Rendering does not depend on the bodies but on the static round flag that all
 * cups share.
 */
#include "course/VZ_Cup.h"

#include <cmath>

#include "course/VZ_CupRim.h"
#include "foundation/VZ_CollisionMesh.h"
#include "foundation/VZ_Random.h"
#include "foundation/VZ_SoundEffectTable.h"
#include "physics/VZ_PhysicsWorld.h"
#include "physics/VZ_RigidBody.h"
#include "physics/VZ_TriMeshShape.h"
#include "render/VZ_Model.h"
#include "render/VZ_RenderInstance.h"
#include "terrain/VZ_QTNode.h"

namespace VZR {
namespace {
constexpr DWORD kModelFlagNoCollision = 0x40;

// Adds a reference on behalf of the cup under construction, as SetSharedModel itself adds none.
VZ_Model* TakeSharedModel()
{
    VZ_Model* pxModel = VZ_Cup::GetSharedModel();
    if (pxModel) pxModel->AddReference();
    return pxModel;
}
}  // namespace

VZ_Cup::VZ_Cup(VZ_EntityRegistry* pxRegistry, const VZ_Vector3& vPosition, const VZ_QTNode* pxTerrain)
    : VZ_Obj3D(pxRegistry, vPosition, TakeSharedModel(), u"UnitCup.VQ2")
{
    m_iKind = PLACED_CUP;
    // The caller's y is discarded; x and z alone decide where the cup stands.
    m_vPosition.y = pxTerrain ? pxTerrain->GetHeight(vPosition.x, vPosition.z) : 0.0f;
    m_vScale = VZ_Vector3(kScaleXZ, kScaleY, kScaleXZ);
    m_fHeightOffset = kHeightOffset;
    UpdateBounds();
    m_pxRim = std::make_unique<VZ_CupRim>(pxRegistry);
}

VZ_Cup::~VZ_Cup()
{
    // VZ_CupRim is a complete type here, which unique_ptr needs to delete it; the header only
    // declares it.
    m_pxRim.reset();
}

void VZ_Cup::Render(DWORD dwFlags)
{
    if (!s_bRoundRunning || !m_pxModel) return;
    VZ_RenderInstance xInstance;
    FillInstance(xInstance, dwFlags);
    // Set after FillInstance, so that the fixed yaw of 12 degrees stands whatever was filled in.
    xInstance.xAngles = VZ_Vector3(0.0f, kDrawYaw, 0.0f);
    RenderPlacedModel(m_pxModel, xInstance, m_xBounds);
}

VZ_SoundWrapper* VZ_Cup::GetSurfaceSound(const VZ_Vector3&)
{
    // The mask clears the sign bit, so the remainder is 0 or 1 and never a negative index.
    return VZ_SoundEffectTable::GetSound(kSoundRows[(RandomNext() & 0x7fffffff) % 2]);
}

void VZ_Cup::AddToPhysics(VZ_PhysicsWorld* pxWorld)
{
    if (!pxWorld || !m_pxModel || !m_pxModel->m_pxCollisionMesh || (m_pxModel->m_dwFileFlags & kModelFlagNoCollision))
        return;
    const std::vector<VZ_CollisionTriangle>& xTriangles = m_pxModel->m_pxCollisionMesh->GetTriangles();
    if (xTriangles.empty()) return;
    // Drops the bodies of an earlier call, so that calling this again leaves one pair in the
    // world.
    RemoveFromPhysics(pxWorld);

    // Both meshes are sized for all the triangles, since either may receive them all.
    const int iCount = static_cast<int>(xTriangles.size());
    auto pxBottomMesh = std::make_unique<VZ_CollisionMesh>(iCount, pxWorld->GetScale());
    auto pxRimMesh = std::make_unique<VZ_CollisionMesh>(iCount, pxWorld->GetScale());
    m_xBounds.Reset();
    for (const VZ_CollisionTriangle& t : xTriangles) {
        const VZ_Vector3 vNormal = CrossVector3(t.m_avCorner[1] - t.m_avCorner[0], t.m_avCorner[2] - t.m_avCorner[0]);
        const float fLength = vNormal.Length();
        // Judged on the unscaled model, and by absolute value so that winding does not matter.
        // Below 0.5 the normal is more than 60 degrees from vertical. A degenerate triangle has no
        // normal and counts as wall, which also avoids a division by zero.
        const bool bWall = !(fLength > 0.0f) || std::fabs(vNormal.y / fLength) < 0.5f;
        VZ_CollisionTriangle xPlaced;
        for (int i = 0; i < 3; ++i) {
            const VZ_Vector3& v = t.m_avCorner[i];
            // With the ground at 2.5, a model corner at y = -1 lands at 2.5 - 0.15 - 0.001 =
            // 2.349.
            xPlaced.m_avCorner[i] =
                m_vPosition + VZ_Vector3(v.x * kScaleXZ, v.y * kScaleY + m_fHeightOffset, v.z * kScaleXZ);
            m_xBounds.AddPoint(xPlaced.m_avCorner[i]);
        }
        (bWall ? pxRimMesh : pxBottomMesh)->AddTri(xPlaced);
    }

    auto pxRimBody = std::make_unique<VZ_RigidBody>(nullptr, "Cup Rim");
    pxRimBody->SetMass(0.0f, 0);
    pxRimBody->SetShape(new VZ_TriMeshShape(pxRimMesh.get()));
    pxRimBody->SetOwner(m_pxRim.get());
    pxRimBody->SetRestitution(0.2f);
    pxRimBody->SetFriction(0.2f);
    pxWorld->AddBody(pxRimBody.get());

    auto pxBottomBody = std::make_unique<VZ_RigidBody>(nullptr, "Cup");
    pxBottomBody->SetMass(0.0f, 0);
    pxBottomBody->SetShape(new VZ_TriMeshShape(pxBottomMesh.get()));
    pxBottomBody->SetOwner(this);
    pxBottomBody->SetRestitution(0.3f);
    pxBottomBody->SetFriction(0.5f);
    pxWorld->AddBody(pxBottomBody.get());

    // Moving the pointers leaves the objects where they are, so the addresses handed to the world
    // and the shapes stay valid.
    m_pxRimMesh = std::move(pxRimMesh);
    m_pxRimBody = std::move(pxRimBody);
    m_pxCollisionMesh = std::move(pxBottomMesh);
    m_pxRigidBody = std::move(pxBottomBody);
}

void VZ_Cup::RemoveFromPhysics(VZ_PhysicsWorld* pxWorld)
{
    VZ_Obj3D::RemoveFromPhysics(pxWorld);
    // The body leaves the world before it is freed, and the mesh goes last because the body's
    // shape was built on its address.
    if (m_pxRimBody && pxWorld) pxWorld->RemoveBody(m_pxRimBody.get());
    m_pxRimBody.reset();
    m_pxRimMesh.reset();
}

VZ_RigidBody* VZ_Cup::GetRigidBody(INT iWhich)
{
    return iWhich != 0 ? m_pxRimBody.get() : m_pxRigidBody.get();
}
}  // namespace VZR
