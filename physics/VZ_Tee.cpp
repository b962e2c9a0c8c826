#include "physics/VZ_Tee.h"

#include "foundation/VZ_Random.h"
#include "physics/VZ_CapsuleShape.h"
#include "physics/VZ_PhysicsMaths.h"
#include "physics/VZ_PhysicsWorld.h"

namespace VZR
{
VZ_Tee::VZ_Tee(VZ_EntityRegistry* pxRegistry, const VZ_Vector3& vPositionMetres, VZ_GolfBall* pxBall)
    : VZ_RigidBody(pxRegistry, "Tee"), m_pxBall(pxBall)
{
    SetWorld(VZ_PhysicsWorld::GetGlobal());
    const float s = WorldScale();
    SetShape(new VZ_CapsuleShape(0.1f * s, 0.01f * s));
    SetMass(0.02f, 1);
    SetRestitution(0.01f);
    SetFriction(10.0f);
    SetRestThresholds(20.0f, 10.0f);
    PlaceAt(vPositionMetres);
}

VZ_Tee::~VZ_Tee()
{
    if (GetWorld() != nullptr)
        GetWorld()->RemoveBody(this);
}

void VZ_Tee::Update()
{
    m_vPosition = GetRenderPositionMetres();
    VZ_AABB xBox;
    GetWorldBoundsMetres(&xBox);
    SetBounds(xBox);
}

void VZ_Tee::PlaceAt(const VZ_Vector3& vPositionMetres)
{
    m_vPosition = vPositionMetres;
    VZ_RigidBody::SetPosition(vPositionMetres);
    VZ_Matrix xIdentity;
    SetOrientation(VZ_Matrix::Identity(xIdentity));
    SetLinearVelocity(VZ_Vector3(0.0f, 0.0f, 0.0f));
    SetAngularVelocity(VZ_Vector3(0.0f, 0.0f, 0.0f));
    if (GetWorld() != nullptr)
        GetWorld()->RemoveBody(this);
}

void VZ_Tee::Knock(const VZ_Vector3& vBallVelocity)
{
    VZ_Vector3 u = 0.5f * vBallVelocity;
    if (u.Length() > kMaxSpeed)
    {
        u.Normalise();
        u = u * kMaxSpeed;
    }
    if (GetWorld() != nullptr)
        SetLinearVelocity(u * GetWorld()->GetScale());

    const float r1 = static_cast<float>(RandomNext()) / 32767.0f * 0.01f - 0.005f;
    const float r2 = static_cast<float>(RandomNext()) / 32767.0f * 0.01f - 0.005f;
    VZ_Vector3 w = CrossVector3(VZ_Vector3(r1, 0.025f, r2), u) * 1000.0f;
    if (w.Length() >= kMaxSpin)
    {
        w.Normalise();
        w = w * kMaxSpin;
    }
    SetAngularVelocity(w);

    if (GetWorld() != nullptr)
    {
        GetWorld()->RemoveBody(this); // listed once, even if knocked twice
        GetWorld()->AddBody(this);
        GetWorld()->AddSphereBody(this);
    }
}
} // namespace VZR
