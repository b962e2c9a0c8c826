/*
 * Holds a body of water as owned outline lines plus one level, and turns them into bounds, point
 * tests, stored entries, collision and surface triangles. SetOutlineFromLine and TakeBody both
 * replace the outlines, flatten the new ones to the level through DropToGround, mark them fixed
 * and refresh the bounds. Physics and the drawn surface share TriangulateOutlines and put each
 * corner at the level, so both cover the same area. The marker's own record carries position,
 * level and colour while the outlines travel in a separate entry, so a marker must be registered
 * with its level set before that entry is loaded.
 */
#include "features/VZ_WaterMarker.h"

#include <algorithm>

#include "features/VZ_Line.h"
#include "features/VZ_PlacedServices.h"
#include "features/VZ_SimpleLine.h"
#include "features/VZ_TriangleList.h"
#include "features/VZ_WaterBodyEntry.h"
#include "features/VZ_WaterMarker_SaveData.h"
#include "foundation/VZ_CollisionMesh.h"
#include "foundation/VZ_EntityRegistry.h"
#include "foundation/VZ_FileStream.h"
#include "foundation/VZ_Geometry.h"
#include "physics/VZ_PhysicsWorld.h"
#include "physics/VZ_RigidBody.h"
#include "physics/VZ_TriMeshShape.h"
#include "render/GeometryBuffer.h"
#include "render/VZ_Rendering.h"

namespace VZR {
VZ_WaterMarker::VZ_WaterMarker(VZ_EntityRegistry* pxRegistry, const VZ_Vector3& vPosition)
    : VZ_PlacedEntity(pxRegistry, vPosition)
{
    SetType(VZ_ENTITY_TYPE_WATER_MARKER);
    m_iKind = PLACED_WATER_MARKER;
    const float s = WaterMarkerHandleSize();
    m_vScale = VZ_Vector3(s, s, s);
    MakePlaneBuffer(u"VZ_WaterMarker::VZ_WaterMarker");
    UpdateBounds();
}

// The delegated constructor sets up the type, handle, plane buffer and bounds from the position
// alone, and the stored values then replace its defaults. A null stored identifier leaves the
// marker with the one it already has.
VZ_WaterMarker::VZ_WaterMarker(VZ_EntityRegistry* pxRegistry, const VZ_WaterMarker_SaveData& xRecord)
    : VZ_WaterMarker(pxRegistry, VZ_Vector3(xRecord.m_xData.afPosition[0], xRecord.m_xData.afPosition[1],
                                            xRecord.m_xData.afPosition[2]))
{
    m_fLevel = xRecord.m_xData.fLevel;
    m_dwColour = xRecord.m_xData.dwColour;
    if (!xRecord.m_xData.xID.IsNull()) m_xID = xRecord.m_xData.xID;
}

VZ_WaterMarker::~VZ_WaterMarker()
{
    VZ_Rendering::ReleaseVertexBuffer(m_pxPlane);
    DeleteOutlines();
}

// A course radius of 250 gives 2.5. A radius of 5 gives 0.05, which is raised to 0.1, and an empty
// course box also ends at 0.1.
float VZ_WaterMarker::WaterMarkerHandleSize()
{
    const VZ_AABB& xBox = PlacedServices().m_xCourseBox;
    const float r = xBox.IsEmptyX() ? 0.0f : xBox.GetRadius();
    return std::clamp(r * 0.01f, 0.1f, 4.0f);
}

void VZ_WaterMarker::DeleteOutlines()
{
    for (VZ_Line* pxLine : m_apxOutlines) delete pxLine;
    m_apxOutlines.clear();
}

void VZ_WaterMarker::AddOutline(VZ_Line* pxLine)
{
    if (pxLine) m_apxOutlines.push_back(pxLine);
}

// Ownership of the lines passes to the marker, and the caller's list is emptied so that no line
// has two owners. Unlike AddOutline this does not filter nulls, so the list must hold none.
void VZ_WaterMarker::TakeLines(std::vector<VZ_Line*>& axLines)
{
    m_apxOutlines.insert(m_apxOutlines.end(), axLines.begin(), axLines.end());
    axLines.clear();
}

void VZ_WaterMarker::UpdateBounds()
{
    // A marker with empty bounds starts from a box 1 unit wide around its position, so it has
    // usable bounds even without outlines.
    if (m_xBounds.IsEmptyX())
        m_xBounds = VZ_AABB(m_vPosition - VZ_Vector3(0.5f, 0.5f, 0.5f), m_vPosition + VZ_Vector3(0.5f, 0.5f, 0.5f));
    GetLinesBounds(m_xBounds);
    m_xBounds.m_vMin.y -= 0.01f;
    m_xBounds.m_vMax.y += 0.01f;
}

// Grows the given box and does not reset it, so the caller decides what it starts from.
void VZ_WaterMarker::GetLinesBounds(VZ_AABB& xBox) const
{
    for (VZ_Line* pxLine : m_apxOutlines)
        if (!pxLine->GetOwnBounds().IsEmptyX()) xBox.AddBox(pxLine->GetOwnBounds());
}

void VZ_WaterMarker::UpdateIfVisible()
{
    if (m_iOutlineFixed) UpdateBounds();
}

// Tests x and z only: the height of the point plays no part. The box test comes first because it
// is cheaper than walking the outline.
bool VZ_WaterMarker::ContainsPoint(const VZ_Vector3& vPoint) const
{
    for (const VZ_Line* pxLine : m_apxOutlines) {
        const VZ_AABB& b = pxLine->GetOwnBounds();
        if (pxLine->GetPointCount() == 0 || b.IsEmptyX() || !b.ContainsPoint2D(vPoint.x, vPoint.z)) continue;
        if (pxLine->ContainsPoint(vPoint.x, vPoint.z)) return true;
    }
    return false;
}

INT VZ_WaterMarker::RelateLineAreas(const VZ_Line& a, const VZ_Line& b)
{
    const VZ_AABB& x = a.GetOwnBounds();
    const VZ_AABB& y = b.GetOwnBounds();
    // The comparisons are strict, so boxes that only touch, such as x 0..10 and x 10..20, still go
    // on to the ring test.
    if (x.m_vMin.x > y.m_vMax.x || x.m_vMax.x < y.m_vMin.x || x.m_vMin.z > y.m_vMax.z || x.m_vMax.z < y.m_vMin.z)
        return 0;
    VZ_SimpleLine ra(a), rb(b);
    return VZ_Line::GetRingRelation(ra, rb);
}

void VZ_WaterMarker::SetMode(INT iMode)
{
    // Asking for the current mode again does nothing, so the plane is refreshed only on the change
    // to mode 1.
    if (iMode == m_iMode) return;
    if (iMode == 1) RefreshPlane();
    m_iMode = iMode;
}

// Moves the marker to the terrain height but leaves m_fLevel alone, and the outlines take that
// level, not the ground height. Set the level before calling.
void VZ_WaterMarker::DropToGround()
{
    m_vPosition.y = PlacedServices().TerrainHeight(m_vPosition.x, m_vPosition.z);
    for (VZ_Line* pxLine : m_apxOutlines) {
        VZ_LinePoint* p = pxLine->GetFirstPoint();
        for (UINT i = 0; i < pxLine->GetPointCount(); ++i, p = p->next) p->y = m_fLevel;
        pxLine->Rebuild(1);
    }
}

// Puts the points at height 0, not at the water level. DropToGround is the method that places them
// at m_fLevel.
void VZ_WaterMarker::RebuildLines()
{
    for (VZ_Line* pxLine : m_apxOutlines) {
        VZ_LinePoint* p = pxLine->GetFirstPoint();
        for (UINT i = 0; i < pxLine->GetPointCount(); ++i, p = p->next) p->y = 0.0f;
        pxLine->Rebuild(1);
    }
}

void VZ_WaterMarker::SetOutlineFromLine(const VZ_Line& xLine)
{
    // The old outlines are deleted before the copy is made, so xLine must not be one of them.
    DeleteOutlines();
    auto* pxCopy = new VZ_Line(nullptr, xLine);
    pxCopy->m_iClosed = 1;
    pxCopy->m_iFilled = 1;
    pxCopy->Rebuild(1);
    m_apxOutlines.push_back(pxCopy);
    m_iOutlineFixed = 1;
    const VZ_Vector3 c = pxCopy->GetCentroid();
    const float h = PlacedServices().TerrainHeight(c.x, c.z);
    m_vPosition = VZ_Vector3(c.x, h, c.z);
    // The level has to be set before DropToGround, which writes it into every point of the copy.
    m_fLevel = h;
    DropToGround();
    UpdateBounds();
}

void VZ_WaterMarker::FillBody(VZ_WaterBodyEntry& xEntry) const
{
    xEntry.m_xMarkerID = m_xID;
    xEntry.m_axOutlines.clear();
    for (const VZ_Line* pxLine : m_apxOutlines) {
        VZ_WaterBodyEntry::Outline o;
        o.iRole = pxLine->m_iRole;
        o.iClosed = pxLine->m_iClosed;
        const VZ_LinePoint* p = pxLine->GetFirstPoint();
        for (UINT i = 0; i < pxLine->GetPointCount(); ++i, p = p->next) o.axPoints.push_back(p->Position());
        xEntry.m_axOutlines.push_back(std::move(o));
    }
}

bool VZ_WaterMarker::WriteBody(VZ_FileStream* pxStream) const
{
    VZ_WaterBodyEntry xEntry;
    FillBody(xEntry);
    return xEntry.Write(pxStream);
}

// The entry's point heights do not last, because DropToGround overwrites them with m_fLevel. The
// level is not read from the entry, so it must already be in place.
void VZ_WaterMarker::TakeBody(const VZ_WaterBodyEntry& xEntry)
{
    DeleteOutlines();
    for (const VZ_WaterBodyEntry::Outline& o : xEntry.m_axOutlines) {
        auto* pxLine = new VZ_Line(nullptr, 1, 1);
        pxLine->m_iRole = o.iRole;
        for (const VZ_Vector3& v : o.axPoints) pxLine->AddPoint(v);
        m_apxOutlines.push_back(pxLine);
    }
    m_vPosition.y = PlacedServices().TerrainHeight(m_vPosition.x, m_vPosition.z);
    DropToGround();
    m_iOutlineFixed = 1;
    UpdateBounds();
}

bool VZ_WaterMarker::Load(VZ_FileStream* pxStream, VZ_EntityRegistry* pxRegistry, DWORD dwEnd)
{
    VZ_WaterBodyEntry xEntry;
    if (!xEntry.Read(pxStream, dwEnd)) return false;
    // The cast also turns away an identifier that belongs to some other kind of entity, which then
    // counts as no marker found.
    auto* pxMarker = dynamic_cast<VZ_WaterMarker*>(VZ_EntityRegistry::FindByID(pxRegistry, xEntry.m_xMarkerID));
    if (!pxMarker) return false;
    pxMarker->TakeBody(xEntry);
    return true;
}

bool VZ_WaterMarker::LoadOldBodies(VZ_FileStream* pxStream, UINT uCount, VZ_EntityRegistry* pxRegistry, DWORD dwEnd)
{
    for (UINT i = 0; i < uCount; ++i) {
        VZ_WaterBodyEntry xEntry;
        if (!xEntry.ReadOld(pxStream, dwEnd)) return false;
        // The entry has been read in full by now, so one without a marker can be dropped and the
        // loop goes on to the next. Entries applied before a failed read stay applied.
        if (auto* pxMarker = dynamic_cast<VZ_WaterMarker*>(VZ_EntityRegistry::FindByID(pxRegistry, xEntry.m_xMarkerID)))
            pxMarker->TakeBody(xEntry);
    }
    return true;
}

INT VZ_WaterMarker::Save(VZ_FileStream* pxStream)
{
    VZ_WaterMarker_SaveData xRecord;
    xRecord.m_xData.afPosition[0] = m_vPosition.x;
    xRecord.m_xData.afPosition[1] = m_vPosition.y;
    xRecord.m_xData.afPosition[2] = m_vPosition.z;
    xRecord.m_xData.xID = m_xID;
    xRecord.m_xData.fLevel = m_fLevel;
    xRecord.m_xData.dwColour = m_dwColour;
    return xRecord.Write(pxStream) ? 1 : 0;
}

VZ_Entity* VZ_WaterMarker::RayIntersect(const VZ_Vector3& vOrigin, const VZ_Vector3& vDirection, float* pfT, INT)
{
    // Only the handle is picked, and only where it is drawn: the editor's Height mode while
    // water markers are shown.
    const VZ_PlacedServices& s = PlacedServices();
    if (!s.m_bEditorActive || !s.m_bEditorHeightMode || !s.m_bShowWaterMarkers) return nullptr;
    const float t = IntersectRaySphere(vOrigin, vDirection, m_vPosition, WaterMarkerHandleSize());
    // Written as a negation so that a NaN distance is rejected along with negative ones.
    if (!(t >= 0.0f)) return nullptr;
    if (pfT) *pfT = t;
    return this;
}

void VZ_WaterMarker::AddToPhysics(VZ_PhysicsWorld* pxWorld)
{
    if (!pxWorld) return;
    // Removing the old body first lets a repeated call replace it. If the outlines then yield no
    // triangles, the marker is left without a body.
    RemoveFromPhysics(pxWorld);
    int iCapacity = 0;
    // A simple polygon with n corners cuts into n - 2 triangles, so outlines of 5 and 4 points
    // reserve 3 + 2 = 5.
    for (const VZ_Line* pxLine : m_apxOutlines)
        if (pxLine->GetPointCount() > 2) iCapacity += static_cast<int>(pxLine->GetPointCount()) - 2;
    auto pxMesh = std::make_unique<VZ_CollisionMesh>(iCapacity, pxWorld->GetScale());
    VZ_TriangleList xTriangles;
    TriangulateOutlines(xTriangles);
    for (const VZ_TriangleRecord* t = xTriangles.GetFirst(); t; t = t->next) {
        VZ_CollisionTriangle xTri;
        for (int k = 0; k < 3; ++k) xTri.m_avCorner[k] = VZ_Vector3(t->corners[k].x, m_fLevel, t->corners[k].z);
        pxMesh->AddTri(xTri);
    }
    if (pxMesh->GetCount() == 0) return;
    auto pxBody = std::make_unique<VZ_RigidBody>(nullptr, "Water Marker");
    // The shape is built on a plain pointer to the mesh, so the marker keeps the mesh in a member
    // next to the body. Moving the unique pointers below does not change either object's address.
    pxBody->SetShape(new VZ_TriMeshShape(pxMesh.get()));
    pxBody->SetMass(0.0f, 0);
    pxBody->SetOwner(this);
    pxBody->SetBodyFlags(VZ_BODY_NO_RESPONSE);
    pxWorld->AddBody(pxBody.get());
    m_pxCollisionMesh = std::move(pxMesh);
    m_pxRigidBody = std::move(pxBody);
}

void VZ_WaterMarker::TriangulateOutlines(VZ_TriangleList& xTriangles) const
{
    for (const VZ_Line* pxLine : m_apxOutlines) {
        VZ_SimpleLine xRing(*pxLine);
        // Outlines may run either way round, so rings of winding 2 are reversed and Triangulate
        // gets one direction throughout.
        if (xRing.GetWinding() == 2) xRing.Reverse();
        VZ_SimpleLine::Triangulate(xRing, xTriangles, 1);
    }
}

void VZ_WaterMarker::BuildSurfaceFromOutlines(GeometryBuffer& xBuffer) const
{
    // Positions are stored as three floats per vertex, and the buffer may already hold some. With
    // 18 floats present, the first new triangle gets indices 6, 7 and 8.
    UINT uVertices = static_cast<UINT>(xBuffer.Positions().size() / 3);
    VZ_TriangleList xTriangles;
    TriangulateOutlines(xTriangles);
    for (const VZ_TriangleRecord* t = xTriangles.GetFirst(); t; t = t->next) {
        for (int k = 0; k < 3; ++k) {
            xBuffer.AddPosition(VZ_Vector3(t->corners[k].x, m_fLevel, t->corners[k].z));
            xBuffer.AddIndex(uVertices++);
        }
        for (int k = 0; k < 3; ++k) xBuffer.AddColour(m_dwColour);
    }
}
}  // namespace VZR
