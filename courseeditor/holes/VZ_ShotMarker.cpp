/*
 * Turns the holes' shot-marker records into entities the editor can pick and move, and writes them
 * back. MakeAll replaces the old markers with one per record, and StoreAll copies position and
 * scale back. A marker finds its record through its hole pointer and index, and the markers
 * themselves are found through the course's registry. StoreAll has to run before MakeAll or
 * DeleteAll, or moves not yet stored are lost.
 */
#include "courseeditor/holes/VZ_ShotMarker.h"

#include <algorithm>

#include "course/VZ_Course2.h"
#include "course/VZ_Hole.h"
#include "features/VZ_Line.h"
#include "foundation/VZ_EntityRegistry.h"
#include "features/VZ_EditorMarker.h"
#include "features/VZ_PlacedServices.h"
#include "foundation/VZ_Entity.h"
#include "foundation/VZ_Geometry.h"

namespace VZR {

VZ_ShotMarker::VZ_ShotMarker(VZ_EntityRegistry* pxRegistry, const VZ_Vector3& vPosition, VZ_Hole* pxHole,
                             float fCourseRadius)
    : VZ_PlacedEntity(pxRegistry, vPosition), m_pxHole(pxHole)
{
    SetType(VZ_ENTITY_TYPE_SHOT_MARKER);
    m_iKind = kKind;
    // Reads m_pxHole, which the initialiser list has set by now.
    const float s = GetMarkerSize(fCourseRadius);
    m_vScale = VZ_Vector3(s, s, s);
    VZ_AABB xBox;
    // The box has side s, half to each side of the position: size 2 reaches 1 each way.
    xBox.AddPoint(vPosition - VZ_Vector3(s, s, s) * 0.5f);
    xBox.AddPoint(vPosition + VZ_Vector3(s, s, s) * 0.5f);
    SetBounds(xBox);
}

float VZ_ShotMarker::GetMarkerSize(float fCourseRadius) const
{
    // Without a hole the length counts as 0 and the course radius decides: a radius of 50 gives
    // 0.5.
    return VZ_Hole::MarkerSizeForLength(m_pxHole ? m_pxHole->GetGuideLength() : 0.0f, fCourseRadius);
}

void VZ_ShotMarker::StateColour(DWORD dwFlags, float afOut[4])
{
    const float afSelected[4] = {1, 1, 1, 1}, afHighlighted[4] = {1, 0, 0, 1}, afPlain[4] = {0.2f, 1, 0.2f, 1};
    // Selection is tested first, so flags 0x12, with both bits set, give white.
    const float* pf = (dwFlags & 0x10) ? afSelected : (dwFlags & 0x02) ? afHighlighted : afPlain;
    for (int i = 0; i < 4; ++i) afOut[i] = pf[i];
}

void VZ_ShotMarker::Render(DWORD)
{
    if (!PlacedServices().m_bEditorActive) return;
    VZ_EditorMarker::Style xStyle;
    xStyle.eShape = VZ_EditorMarker::kSphere;
    // The same colour goes into both fields, so the marker looks alike with or without a texture.
    StateColour(GetFlags(), xStyle.afDiffuse);
    StateColour(GetFlags(), xStyle.afNoTexture);
    VZ_EditorMarker::Draw(m_vPosition, m_vScale, xStyle);
}

VZ_Entity* VZ_ShotMarker::RayIntersect(const VZ_Vector3& vOrigin, const VZ_Vector3& vDirection, float* pfT, INT)
{
    if (!PlacedServices().m_bEditorActive) return nullptr;
    // The full scale is the radius here, so the pick sphere is larger than the bounds box. The
    // distance is written only on a hit.
    const float t = IntersectRaySphere(vOrigin, vDirection, m_vPosition, m_vScale.x);
    if (t == VZ_NO_HIT) return nullptr;
    if (pfT) *pfT = t;
    return this;
}
namespace {
// Returns a copy of the list, because deleting a marker also takes it out of the registry being
// walked.
std::vector<VZ_ShotMarker*> MarkersOf(VZ_Course2& xCourse)
{
    std::vector<VZ_ShotMarker*> x;
    if (VZ_EntityRegistry* pxMarkers = xCourse.GetRegistry()->GetTypeRegistry(VZ_ENTITY_TYPE_SHOT_MARKER, false))
        for (VZ_Entity* pxEntity : pxMarkers->GetEntities())
            if (auto* pxMarker = dynamic_cast<VZ_ShotMarker*>(pxEntity)) x.push_back(pxMarker);
    return x;
}
}  // namespace

void VZ_ShotMarker::DeleteAll(VZ_Course2& xCourse)
{
    for (VZ_ShotMarker* pxMarker : MarkersOf(xCourse)) delete pxMarker;
}

void VZ_ShotMarker::MakeAll(VZ_Course2& xCourse)
{
    DeleteAll(xCourse);
    // Stays 0 when the course has no boundary.
    float fRadius = 0.0f;
    if (VZ_Line* pxBoundary = xCourse.GetBoundary()) {
        VZ_AABB xBox;
        pxBoundary->GetPointBounds(xBox);
        fRadius = xBox.GetRadius();
    }
    for (const auto& pxHole : xCourse.GetHoles())
        for (const ShotMarkerRecord& xRecord : pxHole->m_xShotMarkers) {
            // Not kept here: the registry holds the marker until DeleteAll or the course removes
            // it.
            auto* pxMarker = new VZ_ShotMarker(xCourse.GetRegistry(), xRecord.vPosition, pxHole.get(), fRadius);
            pxMarker->m_iIndex = xRecord.iIndex;
            // The record keeps the size it was given (by its hole's length when added, or scaled).
            if (xRecord.fScale > 0.0f) pxMarker->SetUniformScale(std::clamp(xRecord.fScale, 0.1f, 4.0f));
        }
}

void VZ_ShotMarker::StoreAll(VZ_Course2& xCourse)
{
    for (VZ_ShotMarker* pxMarker : MarkersOf(xCourse)) {
        // A marker whose hole is gone has nowhere to go.
        const auto& xHoles = xCourse.GetHoles();
        // The hole pointer may be stale after a deletion, so it is only compared with the living
        // holes and followed once a match is found.
        const bool bHoleLives = std::any_of(xHoles.begin(), xHoles.end(),
                                            [&](const auto& pxHole) { return pxHole.get() == pxMarker->m_pxHole; });
        ShotMarkerRecord* pxRecord = bHoleLives ? pxMarker->m_pxHole->FindShotMarker(pxMarker->m_iIndex) : nullptr;
        // Also passes over a marker whose index no longer has a record.
        if (!pxRecord) continue;
        pxRecord->vPosition = pxMarker->GetPosition();
        // Stored along with the position, so a marker scaled in the editor gets its size back at
        // the next MakeAll.
        pxRecord->fScale = pxMarker->GetScale().x;
    }
}
}  // namespace VZR
