/*
 * Sets the peg up as a capsule body, places it, launches it and draws it. Construction takes the
 * global world, sizes the capsule in world units and ends in PlaceAt, which leaves the body
 * unlisted; Knock lists it, and the next PlaceAt or the destructor takes it out again. Both render
 * passes share IsDrawn and BuildInstance. BuildInstance draws from m_vPosition, so Update has to
 * run after a physics step for the drawn peg to follow its body.
 */
#include "physics/VZ_Tee.h"

#include "foundation/VZ_PathUtils.h"
#include "foundation/VZ_Random.h"
#include "platform/VZPlatformText.h"
#include "render/VZ_Model.h"
#include "render/VZ_ModelManager.h"
#include "render/VZ_RenderInstance.h"
#include "physics/VZ_CapsuleShape.h"
#include "physics/VZ_PhysicsMaths.h"
#include "physics/VZ_PhysicsWorld.h"

namespace VZR {
namespace {
// One pointer shared by all pegs, null until it is set. Being a local static, it is ready at the
// first call from anywhere.
VZ_Tee::CurrentBallTest& CurrentBall()
{
    static VZ_Tee::CurrentBallTest pfnTest = nullptr;
    return pfnTest;
}
}  // namespace

void VZ_Tee::SetCurrentBallTest(CurrentBallTest pfnTest)
{
    CurrentBall() = pfnTest;
}

VZ_Tee::CurrentBallTest VZ_Tee::GetCurrentBallTest()
{
    return CurrentBall();
}

VZ_Tee::VZ_Tee(VZ_EntityRegistry* pxRegistry, const VZ_Vector3& vPositionMetres, VZ_GolfBall* pxBall)
    : VZ_RigidBody(pxRegistry, "Tee"), m_pxBall(pxBall)
{
    SetWorld(VZ_PhysicsWorld::GetGlobal());
    const float s = WorldScale();
    // At 100 units per metre this is a segment 10 units long with a radius of 1 unit.
    SetShape(new VZ_CapsuleShape(0.1f * s, 0.01f * s));
    SetMass(0.02f, 1);
    SetRestitution(0.01f);
    SetFriction(10.0f);
    SetRestThresholds(20.0f, 10.0f);
    PlaceAt(vPositionMetres);
    // With no model manager, or no model from the archive, both pointers stay null: the peg still
    // works as a body but is not drawn.
    if (VZ_ModelManager* pxModels = TGlobal<VZ_ModelManager>::Get()) {
        WCHAR szArchive[MAX_PATH];
        Platform::FormatWideBuffer(szArchive, MAX_PATH, u"%s\\Objs.QXV", GetDataRootFolder());
        m_pxModel = pxModels->GetFromArchive(szArchive, u"TEE.VZO", 0);
        if (m_pxModel != nullptr) m_pxTechnique = m_pxModel->GetShadowedTechnique();
    }
}

VZ_Tee::~VZ_Tee()
{
    // Gives back the one reference this peg has held since construction.
    if (m_pxModel != nullptr) m_pxModel->ReleaseReference();
    m_pxModel = nullptr;
    if (GetWorld() != nullptr) GetWorld()->RemoveBody(this);
}

void VZ_Tee::Update()
{
    m_vPosition = GetRenderPositionMetres();
    VZ_AABB xBox;
    GetWorldBoundsMetres(&xBox);
    SetBounds(xBox);
}

bool VZ_Tee::IsDrawn() const
{
    // The pointer is tested before it is called. A null ball is passed on as it is, so the
    // installed test has to accept one.
    return m_pxModel != nullptr && CurrentBall() != nullptr && CurrentBall()(m_pxBall);
}

void VZ_Tee::BuildInstance(VZ_RenderInstance& xInstance) const
{
    VZ_Matrix xScale, xMove;
    VZ_Matrix::Scaling(xScale, kDrawScale, kDrawScale, kDrawScale);
    VZ_Matrix::Translation(xMove, m_vPosition.x, m_vPosition.y, m_vPosition.z);
    // Scale, turn, then move: with the translation last, the position is neither shrunk to a tenth
    // nor rotated.
    xInstance.xWorld = xScale * GetRenderOrientation() * xMove;
    xInstance.xPosition = m_vPosition;
    xInstance.xScale = VZ_Vector3(kDrawScale, kDrawScale, kDrawScale);
    xInstance.dwFlags = kInstanceExplicitMatrix;
}

void VZ_Tee::Render(DWORD dwFlags)
{
    if (!IsDrawn()) return;
    VZ_RenderInstance xInstance;
    BuildInstance(xInstance);
    m_pxModel->Render(xInstance);
}

void VZ_Tee::RenderCulled(RenderEffectTechnique* pxTechnique, DWORD dwFlags)
{
    // Draws with the technique fetched from the model at construction, not with the one passed in.
    if (!IsDrawn() || m_pxTechnique == nullptr) return;
    VZ_RenderInstance xInstance;
    BuildInstance(xInstance);
    m_pxModel->RenderWithTechnique(xInstance, *m_pxTechnique);
}

void VZ_Tee::PlaceAt(const VZ_Vector3& vPositionMetres)
{
    m_vPosition = vPositionMetres;
    VZ_RigidBody::SetPosition(vPositionMetres);
    VZ_Matrix xIdentity;
    SetOrientation(VZ_Matrix::Identity(xIdentity));
    SetLinearVelocity(VZ_Vector3(0.0f, 0.0f, 0.0f));
    SetAngularVelocity(VZ_Vector3(0.0f, 0.0f, 0.0f));
    // Also runs on the first placement, when the body is not listed yet and there is nothing to
    // remove.
    if (GetWorld() != nullptr) GetWorld()->RemoveBody(this);
}

void VZ_Tee::Knock(const VZ_Vector3& vBallVelocity)
{
    VZ_Vector3 u = 0.5f * vBallVelocity;
    // A ball at 8 m/s gives 4 m/s; one at 12 m/s gives 6, which is cut back to 5 in the same
    // direction.
    if (u.Length() > kMaxSpeed) {
        u.Normalise();
        u = u * kMaxSpeed;
    }
    // Only the body's velocity is converted to world units; u stays in m/s for the spin below.
    if (GetWorld() != nullptr) SetLinearVelocity(u * GetWorld()->GetScale());

    // For a random number from 0 to 32767 each offset lies between -0.005 and 0.005. Without them
    // a ball leaving straight up would be parallel to the lever and give no spin.
    const float r1 = static_cast<float>(RandomNext()) / 32767.0f * 0.01f - 0.005f;
    const float r2 = static_cast<float>(RandomNext()) / 32767.0f * 0.01f - 0.005f;
    VZ_Vector3 w = CrossVector3(VZ_Vector3(r1, 0.025f, r2), u) * 1000.0f;
    // For a level launch the fixed 0.025 gives 25 rad/s per m/s of peg speed, so the cap is
    // reached by about 0.8 m/s. A zero velocity gives zero spin and never reaches either
    // Normalise.
    if (w.Length() >= kMaxSpin) {
        w.Normalise();
        w = w * kMaxSpin;
    }
    SetAngularVelocity(w);

    if (GetWorld() != nullptr) {
        GetWorld()->RemoveBody(this);  // listed once, even if knocked twice
        GetWorld()->AddBody(this);
        GetWorld()->AddSphereBody(this);
    }
}
}  // namespace VZR
