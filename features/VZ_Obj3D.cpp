/*
 * Gives a model a place in the world and answers for it when it is drawn, hit by rays, collided
 * with or saved. The constructors settle model, name and placement first, then derive flags,
 * bounds and render technique from them. Drawing packs the placement into a render instance, and
 * ray tests go from the world box to the collision triangles. In the editor a placeholder stands
 * in for a missing model in Render, RayIntersect and the bounds, but not in shadows or physics.
 */
#include "features/VZ_Obj3D.h"

#include "features/JXMObj3D.h"
#include "features/VZ_PlacedServices.h"
#include "features/VZ_ViewCulling.h"
#include "foundation/VZ_CollisionMesh.h"
#include "foundation/VZ_FileStream.h"
#include "foundation/VZ_Geometry.h"
#include "foundation/VZ_ResourceList.h"
#include "physics/VZ_PhysicsWorld.h"
#include "physics/VZ_RigidBody.h"
#include "physics/VZ_TriMeshShape.h"
#include "render/GeometryBuffer.h"
#include "render/VZ_Model.h"
#include "render/VZ_ModelManager.h"
#include "render/VZ_RenderInstance.h"

namespace VZR {
namespace {
// The two values are equal but belong to different words: this one to the entity's flags, the next
// to the model's m_dwFileFlags.
constexpr DWORD kEntityFlagNoShadow = 0x40;
constexpr DWORD kModelFlagNoCollision = 0x40;
}  // namespace

VZ_Obj3D::VZ_Obj3D(VZ_EntityRegistry* pxRegistry, const VZ_Vector3& vPosition, VZ_Model* pxModel, const WCHAR* szName)
    : VZ_PlacedEntity(pxRegistry, vPosition), m_pxModel(pxModel)
{
    StoredName::Copy(m_awcName, szName);
    FollowModelFlags();
    UpdateBounds();
    UpdateTechnique();
}

VZ_Obj3D::VZ_Obj3D(VZ_EntityRegistry* pxRegistry, const JXMObj3D& xRecord)
    : VZ_PlacedEntity(pxRegistry, VZ_Vector3(xRecord.m_xData.afPosition[0], xRecord.m_xData.afPosition[1],
                                             xRecord.m_xData.afPosition[2]))
{
    const JXMObj3D::Payload& d = xRecord.m_xData;
    m_iKind = d.iKind;
    m_vScale = VZ_Vector3(d.afScale[0], d.afScale[1], d.afScale[2]);
    m_vRotation = VZ_Vector3(d.afRotation[0], d.afRotation[1], d.afRotation[2]);
    m_fHeightOffset = d.fHeightOffset;
    // A null identifier in the record leaves the one the base class already holds.
    if (!d.xID.IsNull()) m_xID = d.xID;
    StoredName::Copy(m_awcName, d.awcName);
    VZ_ModelManager* pxManager = TGlobal<VZ_ModelManager>::Get();
    if (pxManager && StoredName::IsBareRelative(m_awcName))
        m_pxModel = pxManager->GetInFolder(m_awcName, PlacedServices().m_sObjectsFolder.c_str(), 0);
    if (m_pxModel) {
        // The model's own relative path replaces the name from the record, so the next save writes
        // that path; without a model the record's name stays as loaded.
        const std::u16string sRelative = m_pxModel->GetRelativePath(PlacedServices().m_sObjectsFolder.c_str());
        StoredName::Copy(m_awcName, sRelative.c_str());
    }
    FollowModelFlags();
    UpdateBounds();
    UpdateTechnique();
}

VZ_Obj3D::VZ_Obj3D(VZ_EntityRegistry* pxRegistry, const VZ_Obj3D& xOther)
    : VZ_PlacedEntity(pxRegistry, xOther), m_pxModel(xOther.m_pxModel)
{
    m_iKind = PLACED_OBJ3D;
    if (m_pxModel) m_pxModel->AddReference();
    StoredName::Copy(m_awcName, xOther.m_awcName);
    FollowModelFlags();
    UpdateBounds();
    UpdateTechnique();
}

VZ_Obj3D::~VZ_Obj3D()
{
    if (m_pxModel) m_pxModel->ReleaseReference();
}

void VZ_Obj3D::FollowModelFlags()
{
    if (m_pxModel && m_pxModel->HasGeometryFlag()) AddFlags(kEntityFlagNoShadow);
    else ClearFlags(kEntityFlagNoShadow);
}

VZ_Model* VZ_Obj3D::ModelOrPlaceholder() const
{
    if (m_pxModel) return m_pxModel;
    return PlacedServices().m_bEditorActive ? PlacedServices().m_pxPlaceholderModel : nullptr;
}

VZ_Matrix VZ_Obj3D::BuildWorld() const
{
    VZ_Matrix xScale, xTranslate;
    VZ_Matrix::Scaling(xScale, m_vScale.x, m_vScale.y, m_vScale.z);
    const VZ_Vector3 p = GetRaisedPosition();
    VZ_Matrix::Translation(xTranslate, p.x, p.y, p.z);
    // Scale comes first, so it acts along the model's own axes; after the rotation an uneven scale
    // would skew a turned model.
    return xScale * BuildRotation() * xTranslate;
}

void VZ_Obj3D::FillInstance(VZ_RenderInstance& xInstance, DWORD dwFlags)
{
    xInstance.xPosition = GetRaisedPosition();
    xInstance.xAngles = m_vRotation;
    xInstance.xScale = m_vScale;
    xInstance.dwFlags |= dwFlags;
    xInstance.iRenderType = HasFlags(VZ_ENTITY_SELECTED) ? 1 : (HasFlags(VZ_ENTITY_PICKED) ? 2 : 0);
    // GetViewFade also sets m_fDrawAlpha, so it has to run before the next line reads it.
    xInstance.iBlendPreset = GetViewFade();
    xInstance.fAlpha = m_fDrawAlpha;
    xInstance.iRotationDirty = 1;
}

bool VZ_Obj3D::RenderPlacedModel(VZ_Model* pxModel, VZ_RenderInstance& xInstance, const VZ_AABB& xBox)
{
    if (!VZ_ViewCulling::ShouldDraw(xInstance.xPosition, xBox, (xInstance.dwFlags & 1) != 0)) return false;
    if (xInstance.iRotationDirty) {
        GeometryBuffer::RefreshRotation(xInstance);
        xInstance.iRotationDirty = 0;
    }
    pxModel->Render(xInstance);
    return true;
}

void VZ_Obj3D::Render(DWORD dwFlags)
{
    VZ_Model* pxModel = ModelOrPlaceholder();
    if (!pxModel) return;
    VZ_RenderInstance xInstance;
    FillInstance(xInstance, dwFlags);
    RenderPlacedModel(pxModel, xInstance, m_xBounds);
}

INT VZ_Obj3D::RenderToShadowMap()
{
    if (!m_pxModel) return 0;
    VZ_RenderInstance xInstance;
    FillInstance(xInstance, 0);
    // This path does not go through RenderPlacedModel, so it does no view culling, and the
    // rotation that FillInstance marked dirty is refreshed here.
    GeometryBuffer::RefreshRotation(xInstance);
    m_pxModel->RenderShadow(xInstance);
    return 0;
}

void VZ_Obj3D::SubmitModelFlagged(DWORD dwFlags)
{
    if (!m_pxModel) return;
    VZ_RenderInstance xInstance;
    FillInstance(xInstance, dwFlags & 1);
    RenderPlacedModel(m_pxModel, xInstance, m_xBounds);
}

void VZ_Obj3D::RenderCulled(RenderEffectTechnique* pxTechnique, DWORD dwFlags)
{
    if (!m_pxModel || !pxTechnique) return;
    VZ_RenderInstance xInstance;
    FillInstance(xInstance, 0);
    if (!VZ_ViewCulling::ShouldDraw(xInstance.xPosition, m_xBounds, (dwFlags & 1) != 0)) return;
    m_pxModel->RenderWithTechnique(xInstance, *pxTechnique);
}

INT VZ_Obj3D::GetViewFade()
{
    const VZ_PlacedServices& s = PlacedServices();
    if (m_pxModel) {
        m_fDrawAlpha = 1.0f;
        // A model marked as never faded returns 1 as well, but with the alpha still at 1.
        if (!m_pxModel->m_apxMeshes.empty() && m_pxModel->IsNeverFaded()) return 1;
    }
    if (!s.m_bViewFadeEnabled || m_xBounds.IsEmptyX() || s.m_xFadeBox.IsEmptyX()) return 0;
    if (!AABBsOverlap(m_xBounds.m_vMin, m_xBounds.m_vMax, s.m_xFadeBox.m_vMin, s.m_xFadeBox.m_vMax)) return 0;
    const VZ_ViewProbe& xProbe = GetViewProbe();
    // The triangles are tried after the segment has crossed the box, which spares the costly test
    // for most misses. With no probe set, the overlap of the two boxes is enough to fade the
    // object.
    if (s.m_bFadeProbeSet &&
        (!m_xBounds.IntersectSegment(xProbe.vStart, xProbe.vEnd) || !RayIntersectMesh(xProbe.vStart, xProbe.vEnd)))
        return 0;
    m_fDrawAlpha = s.m_fFadeAlpha;
    return 1;
}

bool VZ_Obj3D::HitModel(VZ_Model* pxModel, const VZ_Vector3& vOrigin, const VZ_Vector3& vDirection, float* pfT) const
{
    if (!pxModel || !pxModel->m_pxCollisionMesh || pxModel->m_pxCollisionMesh->GetCount() == 0) return false;
    VZ_Matrix xInverse;
    // A rotation's transpose is its inverse, so the ray is turned into the model's frame instead
    // of turning each triangle; the scale is left to RayHitTriangles. Rotation keeps lengths, so t
    // still counts in lengths of vDirection: with a direction 4 m long, t = 0.5 is a hit 2 m away.
    VZ_Matrix::Transpose(xInverse, BuildRotation());
    VZ_Vector3 o, d;
    VZ_Vector3::TransformNormal(o, vOrigin - GetRaisedPosition(), xInverse);
    VZ_Vector3::TransformNormal(d, vDirection, xInverse);
    float t = 0.0f;
    if (!RayHitTriangles(o, d, &pxModel->m_pxCollisionMesh->GetTriangles(), m_vScale, &t)) return false;
    *pfT = t;
    return true;
}

VZ_Entity* VZ_Obj3D::RayIntersect(const VZ_Vector3& vOrigin, const VZ_Vector3& vDirection, float* pfT, INT)
{
    VZ_Model* pxModel = ModelOrPlaceholder();
    if (!pxModel) return nullptr;
    if (!m_xBounds.ContainsPoint(vOrigin) && !m_xBounds.IntersectRay(vOrigin, vDirection)) return nullptr;
    float t = 0.0f;
    if (!HitModel(pxModel, vOrigin, vDirection, &t)) return nullptr;
    if (pfT) *pfT = t;
    return this;
}

bool VZ_Obj3D::RayIntersectMesh(const VZ_Vector3& vStart, const VZ_Vector3& vEnd)
{
    float t = 0.0f;
    // The direction is the whole segment, not a unit vector, so t is a fraction of it: on a 10 m
    // segment a hit at 4 m gives 0.4, while one at 12 m gives 1.2 and is refused.
    return HitModel(m_pxModel, vStart, vEnd - vStart, &t) && t >= 0.0f && t <= 1.0f;
}

VZ_Entity* VZ_Obj3D::RayIntersectBox(const VZ_Vector3& vOrigin, const VZ_Vector3& vDirection, float* pfT)
{
    if (m_xBounds.ContainsPoint(vOrigin)) {
        if (pfT) *pfT = 0.0f;
        return this;
    }
    return m_xBounds.IntersectRay(vOrigin, vDirection, pfT) ? this : nullptr;
}

VZ_SoundWrapper* VZ_Obj3D::GetSurfaceSound(const VZ_Vector3&)
{
    return m_pxModel ? m_pxModel->m_pxImpactSound : nullptr;
}

const WCHAR* VZ_Obj3D::GetDescription()
{
    const size_t n = StoredName::Length(m_awcName);
    size_t start = 0;
    // The last backslash wins: in "folder\Cart.VQ2" it is at index 6, so start becomes 7 and the
    // text is "Cart.VQ2". The result points into m_awcName and lives no longer than the object.
    for (size_t i = 0; i < n; ++i)
        if (m_awcName[i] == u'\\') start = i + 1;
    return m_awcName + start;
}

void VZ_Obj3D::UpdateBounds()
{
    VZ_Model* pxModel = ModelOrPlaceholder();
    if (!pxModel || pxModel->m_xBounds.IsEmptyX()) return;
    const VZ_AABB& b = pxModel->m_xBounds;
    VZ_AABB xBox(VZ_Vector3(b.m_vMin.x * m_vScale.x, b.m_vMin.y * m_vScale.y, b.m_vMin.z * m_vScale.z),
                 VZ_Vector3(b.m_vMax.x * m_vScale.x, b.m_vMax.y * m_vScale.y, b.m_vMax.z * m_vScale.z));
    // A negative scale mirrors: keep min below max.
    VZ_AABB xOrdered;
    // Model x from -1 to 3 at scale -2 gives corners 2 and -6; adding both as points orders them
    // as -6 to 2.
    xOrdered.AddPoint(xBox.m_vMin);
    xOrdered.AddPoint(xBox.m_vMax);
    xOrdered.RotateBy(GetRaisedPosition(), m_vRotation);
    m_xBounds = xOrdered;
}

void VZ_Obj3D::AddToPhysics(VZ_PhysicsWorld* pxWorld)
{
    if (!pxWorld || !m_pxModel || !m_pxModel->m_pxCollisionMesh || (m_pxModel->m_dwFileFlags & kModelFlagNoCollision) ||
        m_pxModel->m_pxCollisionMesh->GetCount() == 0)
        return;
    // Taking the old body out first lets a second call rebuild it instead of leaving two in the
    // world.
    RemoveFromPhysics(pxWorld);
    const VZ_Matrix xWorld = BuildWorld();
    auto pxMesh = std::make_unique<VZ_CollisionMesh>(m_pxModel->m_pxCollisionMesh->GetCount(), pxWorld->GetScale());
    for (const VZ_CollisionTriangle& t : m_pxModel->m_pxCollisionMesh->GetTriangles()) {
        VZ_CollisionTriangle xPlaced;
        // The corners are baked in world space, scale included, so the body is given no placement
        // of its own; these triangles keep the old placement after a move until AddToPhysics runs
        // again.
        for (int i = 0; i < 3; ++i) VZ_Vector3::TransformCoord(xPlaced.m_avCorner[i], t.m_avCorner[i], xWorld);
        pxMesh->AddTri(xPlaced);
    }
    auto pxBody = std::make_unique<VZ_RigidBody>(nullptr, "Obj3D");
    pxBody->SetShape(new VZ_TriMeshShape(pxMesh.get()));
    pxBody->SetMass(0.0f, 0);
    pxBody->SetOwner(this);
    pxBody->SetFriction(m_pxModel->m_afPhysics[0]);
    pxBody->SetRestitution(m_pxModel->m_afPhysics[1]);
    pxBody->SetRolling(m_pxModel->m_afPhysics[2]);
    pxWorld->AddBody(pxBody.get());
    // The world and the shape were given plain pointers. Moving the unique_ptrs keeps those
    // addresses valid, but the body must leave the world before this object releases it.
    m_pxCollisionMesh = std::move(pxMesh);
    m_pxRigidBody = std::move(pxBody);
}

void VZ_Obj3D::FillRecord(JXMObj3D& xRecord) const
{
    JXMObj3D::Payload& d = xRecord.m_xData;
    StoredName::Copy(d.awcName, m_awcName);
    d.afScale[0] = m_vScale.x;
    d.afScale[1] = m_vScale.y;
    d.afScale[2] = m_vScale.z;
    // The position is stored without the raise and the height offset goes into its own field,
    // because the loading constructor reads the two separately.
    d.afPosition[0] = m_vPosition.x;
    d.afPosition[1] = m_vPosition.y;
    d.afPosition[2] = m_vPosition.z;
    d.iKind = m_iKind;
    d.afRotation[0] = m_vRotation.x;
    d.afRotation[1] = m_vRotation.y;
    d.afRotation[2] = m_vRotation.z;
    d.fHeightOffset = m_fHeightOffset;
    d.iReserved = 0;
    d.xID = m_xID;
}

INT VZ_Obj3D::Save(VZ_FileStream* pxStream)
{
    JXMObj3D xRecord;
    FillRecord(xRecord);
    return xRecord.Write(pxStream) ? 1 : 0;
}
}  // namespace VZR

namespace VZR {
void VZ_Obj3D::CollectResources(VZ_ResourceList* pxList)
{
    if (pxList && m_pxModel) pxList->AddObject(m_pxModel, 0);
}

void VZ_Obj3D::UpdateTechnique()
{
    // The current next link is passed back unchanged, so just the technique changes; a missing
    // model sets it to null.
    SetRenderGroup(m_pxModel ? m_pxModel->GetHierarchyTechnique() : nullptr, GetRenderGroupNext());
}
}  // namespace VZR
