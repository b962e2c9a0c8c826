/*
 * Builds a flagstick's play-time parts and moves them frame by frame. RebuildFlag paints the
 * stick, makes or drops the cloth and puts a collision body into the physics world;
 * ReleaseFlagObjects takes these down again. CreateFlag hangs two attachments on the stick's
 * bones, and UpdateBy turns the bones with a wind-driven spring, then carries the attachments' new
 * places to the cloth. The model stands for a 2.2 m stick, so the body and the cloth's edge scale
 * heights by the hole's stick height over kModelHeight. The shared model and the interface archive
 * are read in the constructor, so both must be set before a pin is made.
 */
#include "golfphysics/VZ_Pin.h"

#include <algorithm>
#include <cmath>

#include "course/VZ_Hole.h"
#include "features/VZ_PlacedEntity.h"
#include "foundation/VZ_CollisionMesh.h"
#include "foundation/VZ_GameClock.h"
#include "foundation/VZ_Maths.h"
#include "foundation/VZ_Random.h"
#include "foundation/VZ_SoundEffectTable.h"
#include "physics/VZ_Environment.h"
#include "physics/VZ_PhysicsWorld.h"
#include "physics/VZ_RigidBody.h"
#include "physics/VZ_TriMeshShape.h"
#include "render/VZ_Model.h"
#include "render/VZ_SceneView.h"
#include "render/VZ_Texture.h"
#include "render/VZ_TextureManager.h"
#include "scenery/cloth/VZ_Flag.h"

namespace VZR {
namespace {
std::u16string& InterfaceArchive()
{
    static std::u16string s_sArchive;
    return s_sArchive;
}

// Hands the pointer on unchanged: no reference is counted here.
VZ_Model* TakeSharedModel(VZ_Model* pxModel)
{
    return pxModel;
}

// The lower limit is tested first, so limits that cross still give a result: a value under lo
// gives lo, any other gives hi.
float PinClamp(float v, float lo, float hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}
}  // namespace

void VZ_Pin::SetInterfaceArchive(const WCHAR* pszArchive)
{
    InterfaceArchive() = pszArchive ? pszArchive : u"";
}

VZ_Pin::VZ_Pin(VZ_EntityRegistry* pxRegistry, const VZ_Vector3& vPosition, VZ_Hole* pxHole)
    : VZ_Hierarchy(pxRegistry, vPosition, TakeSharedModel(s_pxSharedModel)), m_pxHole(pxHole)
{
    SetType(VZ_ENTITY_TYPE_PLACED);
    m_iObjectKind = kKind;
    // Without a texture manager or an archive name the numerals' texture stays null.
    VZ_TextureManager* pxTextures = TGlobal<VZ_TextureManager>::Get();
    if (pxTextures && !InterfaceArchive().empty())
        m_pxDigitTexture = pxTextures->GetFromArchive(InterfaceArchive().c_str(), u"FLAGSTUFF.PNG", 0);
    UpdateBounds();
}

VZ_Pin::~VZ_Pin()
{
    if (m_pxDigitTexture) ReleaseTextureRef(m_pxDigitTexture);
    // The cloth was given the flag texture's pointer, so it goes before that texture is released.
    m_pxFlag.reset();
    ReleaseTextures();
}

VZ_PinObject* VZ_Pin::Create(VZ_EntityRegistry* pxRegistry, const VZ_Vector3& vPosition, VZ_Hole* pxHole)
{
    return new VZ_Pin(pxRegistry, vPosition, pxHole);
}

// A pin of no hole has the model's own height, which makes its height scale 1.
float VZ_Pin::GetStickHeight() const
{
    return m_pxHole ? m_pxHole->m_xPinDesc.fHeight : kModelHeight;
}

bool VZ_Pin::IsActive() const
{
    return m_pxHole && m_pxHole->IsCurrentPin(this);
}

// The numerals' texture is left out: it is loaded once in the constructor and kept until the
// destructor, while these two are painted anew.
void VZ_Pin::ReleaseTextures()
{
    if (m_pxFlagTexture) ReleaseTextureRef(m_pxFlagTexture);
    if (m_pxStickTexture) ReleaseTextureRef(m_pxStickTexture);
}

IDirect3DTexture9* VZ_Pin::GetFlagTexture() const
{
    return m_pxFlagTexture ? m_pxFlagTexture->GetTexture() : nullptr;
}

IDirect3DTexture9* VZ_Pin::GetStickTexture() const
{
    return m_pxStickTexture ? m_pxStickTexture->GetTexture() : nullptr;
}

// --- Play-time objects ---------------------------------------------------------------------------

void VZ_Pin::RebuildFlag(bool bNoFlag, VZ_PhysicsWorld* pxWorld)
{
    m_bNoFlag = bNoFlag;
    PaintStickTexture();
    if (!m_bNoFlag) CreateFlag();
    else m_pxFlag.reset();
    AddToPhysics(pxWorld);
}

void VZ_Pin::ReleaseFlagObjects(VZ_PhysicsWorld* pxWorld)
{
    // The body leaves the world first, and the cloth goes before the texture it draws with.
    RemoveFromPhysics(pxWorld);
    m_pxFlag.reset();
    ReleaseTextures();
}

// Finds the flag's lower edge in model lengths, as the later height scaling stretches it back. On
// a 2.2 m stick a 0.508 m flag gives w = 0.508: bone 2, offset 0.042. A 0.8 m flag passes 0.55 and
// hangs from bone 1 at offset 0.3.
void VZ_Pin::LowerAttachment(float fFlagHeight, float fStickHeight, int* piBone, float* pfOffset)
{
    const float w = PinClamp(fFlagHeight / (fStickHeight / kModelHeight), 0.1f, fStickHeight * 0.5f);
    if (w <= 0.55f) {
        *piBone = 2;
        *pfOffset = 0.55f - w;
    } else {
        *piBone = 1;
        *pfOffset = 1.1f - w;
    }
}

void VZ_Pin::CreateFlag()
{
    if (m_bRemoved) return;
    if (m_pxTop) RemoveAttachment(m_pxTop);
    if (m_pxBottom) RemoveAttachment(m_pxBottom);
    m_pxTop = m_pxBottom = nullptr;
    const float h = GetStickHeight();
    const FlagDescPayload* pxDesc = m_pxHole ? &m_pxHole->m_xFlagDesc : nullptr;
    const float fFlagWidth = pxDesc ? pxDesc->fWidth : 0.3556f;
    const float fFlagHeight = pxDesc ? pxDesc->fHeight : 0.508f;
    // Bone 3 is indexed below. With fewer bones both attachments stay null, and UpdateBy then
    // leaves the cloth alone.
    if (GetBoneCount() >= 4) {
        m_pxTop = AddAttachment(&GetBone(3), VZ_Vector3(0.0f, 0.0f, 0.0f));
        int iBone = 2;
        float fOffset = 0.0f;
        LowerAttachment(fFlagHeight, h, &iBone, &fOffset);
        m_pxBottom = AddAttachment(&GetBone(iBone), VZ_Vector3(0.0f, fOffset, 0.0f));
    }
    // The stick is set upright before the hierarchy is updated, so the new attachments start from
    // the rest pose and not from the last sway.
    for (int i = 0; i < GetBoneCount(); ++i) GetBoneRotations()[i] = VZ_Quaternion(0.0f, 0.0f, 0.0f, 1.0f);
    VZ_Hierarchy::Update();
    // Painted before the cloth is made, because SetTexture below hands over the result.
    PaintFlagTexture();
    const float fGround = m_vPosition.y;
    const VZ_Vector3 vOrigin(m_vPosition.x, fGround - kSunkDepth + h - kSunkDepth, m_vPosition.z);
    m_pxFlag =
        std::make_unique<VZ_Flag>(vOrigin, PinClamp(fFlagWidth, 0.1f, h * 0.5f), PinClamp(fFlagHeight, 0.1f, h * 0.5f));
    m_pxFlag->SetTexture(m_pxFlagTexture);
    m_pxFlag->SetFlapSound(VZ_SoundEffectTable::GetSound(kFlapSoundRow));
    UpdateBounds();
}

// --- Entity ------------------------------------------------------------------------------------

void VZ_Pin::UpdateBounds()
{
    if (!m_pxModel) return;
    const float h = GetStickHeight();
    const VZ_AABB& xModel = m_pxModel->m_xBounds;
    VZ_AABB xBox;
    const VZ_Vector3 vAt = m_vPosition + VZ_Vector3(0.0f, m_fHeightOffset, 0.0f);
    xBox.m_vMin =
        vAt + VZ_Vector3(xModel.m_vMin.x * m_vScale.x, xModel.m_vMin.y * m_vScale.y, xModel.m_vMin.z * m_vScale.z);
    xBox.m_vMax =
        vAt + VZ_Vector3(xModel.m_vMax.x * m_vScale.x, xModel.m_vMax.y * m_vScale.y, xModel.m_vMax.z * m_vScale.z);
    const float fWidth = m_pxHole ? m_pxHole->m_xFlagDesc.fWidth : 0.3556f;
    const float m =
        PinClamp(fWidth / (h / kModelHeight), 0.1f, std::max(0.1f, (xModel.m_vMax.y - xModel.m_vMin.y) * 0.5f));
    // The margin goes on every side, since the cloth can stream in any direction.
    xBox.m_vMin = xBox.m_vMin - VZ_Vector3(m, m, m);
    xBox.m_vMax = xBox.m_vMax + VZ_Vector3(m, m, m);
    SetBounds(xBox);
}

VZ_SoundWrapper* VZ_Pin::GetSurfaceSound(const VZ_Vector3&)
{
    // The mask clears the sign bit, so the remainder is 0 or 1 and never a negative index.
    return VZ_SoundEffectTable::GetSound(kSoundRows[(RandomNext() & 0x7fffffff) % 2]);
}

void VZ_Pin::AddToPhysics(VZ_PhysicsWorld* pxWorld)
{
    if (!pxWorld || m_bRemoved || !m_pxHole || !IsActive() || !m_pxModel || !m_pxModel->m_pxCollisionMesh) return;
    const std::vector<VZ_CollisionTriangle>& xTriangles = m_pxModel->m_pxCollisionMesh->GetTriangles();
    if (xTriangles.empty()) return;
    // Any earlier body goes first, so a pin has at most one in the world.
    RemoveFromPhysics(pxWorld);
    // The body is the stick made thinner (0.4 across, as tall as drawn): a ball glances off the
    // pole rather than off the flag's cloth.
    const float fVertical = GetStickHeight() / kModelHeight;
    auto pxMesh = std::make_unique<VZ_CollisionMesh>(static_cast<int>(xTriangles.size()), pxWorld->GetScale());
    const VZ_Vector3 vBase = m_vPosition - VZ_Vector3(0.0f, kSunkDepth, 0.0f);
    // Corners are baked in world space from the unbent mesh, so the body stays upright while the
    // drawn stick sways. For a 2.2 m stick at the origin, corner (0.0125, 2.2, 0) becomes (0.005,
    // 2.05, 0).
    for (const VZ_CollisionTriangle& t : xTriangles) {
        VZ_CollisionTriangle xPlaced;
        for (int i = 0; i < 3; ++i)
            xPlaced.m_avCorner[i] =
                vBase + VZ_Vector3(t.m_avCorner[i].x * 0.4f, t.m_avCorner[i].y * fVertical, t.m_avCorner[i].z * 0.4f);
        pxMesh->AddTri(xPlaced);
    }
    auto pxBody = std::make_unique<VZ_RigidBody>(nullptr, "Obj3D");
    pxBody->SetShape(new VZ_TriMeshShape(pxMesh.get()));
    pxBody->SetMass(0.0f, 0);
    pxBody->SetOwner(this);
    pxBody->SetFriction(m_pxModel->m_afPhysics[0]);
    pxBody->SetRestitution(0.4f);
    pxBody->SetRolling(m_pxModel->m_afPhysics[2]);
    pxWorld->AddBody(pxBody.get());
    // Moving the owners leaves the addresses unchanged, so the pointers already held by the shape
    // and the world stay good.
    m_pxMesh = std::move(pxMesh);
    m_pxBody = std::move(pxBody);
}

void VZ_Pin::RemoveFromPhysics(VZ_PhysicsWorld* pxWorld)
{
    // The world lets go of the body before it is destroyed, and the mesh goes last because the
    // body's shape was built on it.
    if (m_pxBody && pxWorld) pxWorld->RemoveBody(m_pxBody.get());
    m_pxBody.reset();
    m_pxMesh.reset();
}

VZ_Entity* VZ_Pin::RayIntersect(const VZ_Vector3& vOrigin, const VZ_Vector3& vDirection, float* pfT, INT)
{
    if (!m_pxModel || !m_pxModel->m_pxCollisionMesh) return nullptr;
    const VZ_Vector3 vAt = m_vPosition + VZ_Vector3(0.0f, m_fHeightOffset, 0.0f);
    float t = 0.0f;
    if (!RayHitTriangles(vOrigin - vAt, vDirection, &m_pxModel->m_pxCollisionMesh->GetTriangles(),
                         VZ_Vector3(4.0f * m_vScale.x, m_vScale.y, 4.0f * m_vScale.z), &t))
        return nullptr;
    if (pfT) *pfT = t;
    return this;
}

// --- Sway --------------------------------------------------------------------------------------

void VZ_Pin::Update()
{
    UpdateBy(VZ_GameClock::GetFrameTime());
}

void VZ_Pin::UpdateBy(float fFrameTime)
{
    if (!IsActive() || m_bRemoved) return;
    const VZ_Environment& xEnvironment = VZ_Environment::Get();
    VZ_Vector3 vWind(0.0f, 0.0f, 0.0f);
    xEnvironment.GetWindDirection(&vWind);
    // Up crossed with the wind gives a level axis square to it: wind along +z gives +x. Without a
    // level wind the product is zero and cannot be normalised, hence the fixed axis.
    VZ_Vector3 vAxis = CrossVector3(VZ_Vector3(0.0f, 1.0f, 0.0f), vWind);
    if (vAxis.LengthSquared() > 0.0f) vAxis.Normalise();
    else vAxis = VZ_Vector3(1.0f, 0.0f, 0.0f);

    // A damped spring pushed by a gusting wind, on the mean of the last five frame times.
    const float W = xEnvironment.m_fWindSpeed;
    // At wind speed 8 the range is -0.5 to 2.1, so after the division by 3 the push runs from
    // about -0.17 to 0.7. The 0.1 keeps the stick trembling in a calm.
    const float fLow = -W / 16.0f, fHigh = W / 4.0f + 0.1f;
    const float fRandom = static_cast<float>(RandomNext() & 0x7fff) / 32767.0f;
    const float fGust = (fLow + (fHigh - fLow) * fRandom) / 3.0f;
    // A stalled frame counts as 0.25 s at most. The samples start at zero, so a first frame of
    // 0.02 s gives a mean of 0.004 s.
    m_afSamples[m_iSample] = std::min(std::max(fFrameTime, 0.0f), 0.25f);
    m_iSample = (m_iSample + 1) % 5;
    const float t = (m_afSamples[0] + m_afSamples[1] + m_afSamples[2] + m_afSamples[3] + m_afSamples[4]) / 5.0f;
    // Speed is updated first and the angle uses the new speed. With the old speed, steps near the
    // 0.25 s limit would make the swing grow instead of dying down.
    m_fSpeed += t * (fGust - 10.0f * m_fAngle - 2.0f * m_fSpeed);
    m_fAngle += t * m_fSpeed;

    // Each bone turns further than the one below, so the stick curves.
    const float h = GetStickHeight();
    // A steady push of 0.7 settles at an angle of 0.07, which on a 2.2 m stick turns the lowest
    // bone 0.0525 and the top one about 0.177 radians.
    const float a = m_fAngle * 0.75f * PinClamp(h / kModelHeight, 0.0f, 1.1f);
    const float afTurn[4] = {a, 1.5f * a, 2.25f * a, 3.375f * a};
    for (int i = 0; i < std::min(4, GetBoneCount()); ++i) {
        const float s = Sine(afTurn[i] * 0.5f);
        GetBoneRotations()[i] = VZ_Quaternion(vAxis.x * s, vAxis.y * s, vAxis.z * s, Cosine(afTurn[i] * 0.5f));
    }
    // Must follow the bone turns and precede the reading of the attachments, or the cloth would
    // trail the stick by a frame.
    VZ_Hierarchy::Update();
    if (m_pxFlag && m_pxTop && m_pxBottom) {
        const float fScale = h / kModelHeight;
        const VZ_Vector3 vBase = m_vPosition - VZ_Vector3(0.0f, kSunkDepth, 0.0f);
        VZ_Vector3 vTop = m_pxTop->vWorldPosition, vBottom = m_pxBottom->vWorldPosition;
        // Height alone is stretched, which undoes LowerAttachment's division; the sideways sway
        // stays as the model gives it.
        vTop.y *= fScale;
        vBottom.y *= fScale;
        m_pxFlag->Place(vBase + vTop, vBase + vBottom);
        // The cloth steps with the raw frame time, not the spring's mean, and after its edge has
        // been placed.
        m_pxFlag->UpdateBy(fFrameTime);
    }
}
}  // namespace VZR
