/*
 * Ties a placed entity to a reference-counted particle template and to the opaque handle of a live
 * emitter. The constructors and SetTemplate take a count on a non-null template, and the
 * destructor or the next SetTemplate gives it back. StartEmitter and StopEmitter work through the
 * ParticleHooks function pointers, with a non-null m_pxRunning marking a running emitter. Position
 * and height offset shape the box that RayIntersect tests, and FillRecord and the record
 * constructor carry the same fields to and from a file.
 */
#include "features/VZ_PlacedPS.h"

#include "features/VZ_EditorMarker.h"
#include "features/VZ_ParticleEmitterDesc.h"
#include "features/VZ_ParticleHooks.h"
#include "features/VZ_ParticleSystemTemplate.h"
#include "features/VZ_ParticleTemplateLibrary.h"
#include "features/VZ_PlacedPS_SaveData.h"
#include "features/VZ_PlacedServices.h"
#include "foundation/VZ_Geometry.h"

namespace VZR {

VZ_PlacedPS::VZ_PlacedPS(VZ_EntityRegistry* pxRegistry, const VZ_Vector3& vPosition,
                         VZ_ParticleSystemTemplate* pxTemplate)
    : VZ_PlacedEntity(pxRegistry, vPosition), m_pxTemplate(pxTemplate)
{
    m_iKind = PLACED_PARTICLE_SYSTEM;
    if (m_pxTemplate) m_pxTemplate->AddRef();
    UpdateBounds();
}

VZ_PlacedPS::VZ_PlacedPS(VZ_EntityRegistry* pxRegistry, const VZ_PlacedPS& xOther)
    : VZ_PlacedEntity(pxRegistry, xOther), m_pxTemplate(xOther.m_pxTemplate)
{
    m_iKind = PLACED_PARTICLE_SYSTEM;
    if (m_pxTemplate) m_pxTemplate->AddRef();
    UpdateBounds();
}

VZ_PlacedPS::VZ_PlacedPS(VZ_EntityRegistry* pxRegistry, const VZ_PlacedPS_SaveData& xRecord,
                         VZ_ParticleTemplateLibrary* pxManager)
    : VZ_PlacedEntity(pxRegistry, VZ_Vector3(xRecord.m_xData.afPosition[0], xRecord.m_xData.afPosition[1],
                                             xRecord.m_xData.afPosition[2]))
{
    // The default is held first because SetTemplate ignores null: when the record's identifier
    // finds nothing, the default simply stays.
    m_pxTemplate = pxManager ? pxManager->GetDefault() : nullptr;
    if (m_pxTemplate) m_pxTemplate->AddRef();
    m_iKind = PLACED_PARTICLE_SYSTEM;
    // A null identifier in the record leaves the one the base class set up.
    if (!xRecord.m_xData.xID.IsNull()) m_xID = xRecord.m_xData.xID;
    m_vRotation =
        VZ_Vector3(xRecord.m_xData.afRotation[0], xRecord.m_xData.afRotation[1], xRecord.m_xData.afRotation[2]);
    m_fHeightOffset = xRecord.m_xData.fHeightOffset;
    SetTemplate(FindParticleTemplateByID(pxManager, xRecord.m_xData.xTemplateID));
    // Must come after the height offset is set, since the box stands on the raised position: y 2.5
    // with offset 0.75 gives a box from 3.25 to 5.25.
    UpdateBounds();
}

VZ_PlacedPS::~VZ_PlacedPS()
{
    if (m_pxTemplate) m_pxTemplate->Release();
}

void VZ_PlacedPS::SetTemplate(VZ_ParticleSystemTemplate* pxTemplate)
{
    if (!pxTemplate) return;
    pxTemplate->AddRef();  // first, so that setting the held template again never drops it to 0
    if (m_pxTemplate) m_pxTemplate->Release();
    m_pxTemplate = pxTemplate;
    m_pxTemplate->Resolve();
}

void VZ_PlacedPS::StartEmitter()
{
    // Spawning again while a handle is held would overwrite it, and StopEmitter could then no
    // longer reach the first system.
    if (m_pxRunning || !ParticleHooks().pfnSpawn) return;
    VZ_ParticleEmitterDesc xDesc;
    xDesc.vPosition = m_vPosition;
    xDesc.pxTemplate = m_pxTemplate;
    m_pxRunning = ParticleHooks().pfnSpawn(xDesc, false);
}

void VZ_PlacedPS::StopEmitter()
{
    if (!m_pxRunning) return;
    if (ParticleHooks().pfnRemove) ParticleHooks().pfnRemove(m_pxRunning);
    // Clearing the handle is what lets StartEmitter spawn again.
    m_pxRunning = nullptr;
}

void VZ_PlacedPS::UpdateBounds()
{
    const VZ_Vector3 p = GetRaisedPosition();
    m_xBounds = VZ_AABB(p + VZ_Vector3(-1.0f, 0.0f, -1.0f), p + VZ_Vector3(1.0f, 2.0f, 1.0f));
}

VZ_Entity* VZ_PlacedPS::RayIntersect(const VZ_Vector3& vOrigin, const VZ_Vector3& vDirection, float* pfT, INT)
{
    return RayIntersectBounds(*this, vOrigin, vDirection, pfT);
}

void VZ_PlacedPS::Render(DWORD)
{
    if (!PlacedServices().m_bEditorActive) return;
    VZ_EditorMarker::Style xStyle;
    // Flag 0x02 wins over 0x10, so an entity with both set gets technique 2.
    xStyle.iTechnique = HasFlags(0x02) ? 2 : (HasFlags(0x10) ? 1 : 0);
    const float afAmbient[4] = {1, 1, 0, 0}, afDiffuse[4] = {1, 1, 0, 1};
    for (int i = 0; i < 4; ++i) {
        xStyle.afAmbient[i] = afAmbient[i];
        xStyle.afDiffuse[i] = afDiffuse[i];
    }
    xStyle.bWireframe = true;
    VZ_EditorMarker::Draw(m_vPosition, m_vScale, xStyle);
}

void VZ_PlacedPS::FillRecord(VZ_PlacedPS_SaveData& xRecord) const
{
    xRecord.m_xData.afPosition[0] = m_vPosition.x;
    xRecord.m_xData.afPosition[1] = m_vPosition.y;
    xRecord.m_xData.afPosition[2] = m_vPosition.z;
    xRecord.m_xData.afRotation[0] = m_vRotation.x;
    xRecord.m_xData.afRotation[1] = m_vRotation.y;
    xRecord.m_xData.afRotation[2] = m_vRotation.z;
    xRecord.m_xData.fHeightOffset = m_fHeightOffset;
    xRecord.m_xData.xID = m_xID;
    // With no template the null identifier is stored.
    xRecord.m_xData.xTemplateID = m_pxTemplate ? m_pxTemplate->GetID() : VZ_UniqueID::GetNull();
}

INT VZ_PlacedPS::Save(VZ_FileStream* pxStream)
{
    VZ_PlacedPS_SaveData xRecord;
    FillRecord(xRecord);
    return xRecord.Write(pxStream) ? 1 : 0;
}

VZ_Entity* RayIntersectBounds(VZ_Entity& xEntity, const VZ_Vector3& vOrigin, const VZ_Vector3& vDirection, float* pfT)
{
    const VZ_AABB xBox = xEntity.GetBounds();
    // Tested before the ray so that an origin inside the box still picks the entity, but with a
    // parameter that loses to nearer hits.
    if (xBox.ContainsPoint(vOrigin)) {
        if (pfT) *pfT = VZ_NO_HIT;
        return &xEntity;
    }
    float t = 0.0f;
    // On a miss the caller's *pfT keeps its old value.
    if (!xBox.IntersectRay(vOrigin, vDirection, &t)) return nullptr;
    if (pfT) *pfT = t;
    return &xEntity;
}

}  // namespace VZR
