/*
 * Derives the outline of a strip that follows another line at a given width. A closed source gives
 * one offset ring; an open one gives a ring that runs along one side and back along the other.
 * Rebuild replaces the points, removes crossings, hands the result to VZ_Line::Rebuild and then
 * notifies the lines that depend on this one. It starts from construction or from a change
 * received in OnNotify. A border read from a record keeps only its source's identifier until
 * ResolveSourceLink attaches the line.
 */
#include "features/VZ_Border.h"

#include "features/VZ_Border_SaveData2.h"
#include "features/VZ_LineOffsets.h"
#include "foundation/VZ_EntityRegistry.h"
#include "foundation/VZ_Geometry.h"

namespace VZR {
using namespace LineOffsets;

namespace {
constexpr float kSameTolerance = 1.1920929e-7f;

// Unit ground normal (-v.z, 0, v.x) of a direction, from x and z only.
VZ_Vector3 GroundNormal(const VZ_Vector3& v)
{
    // Turns the direction a quarter turn on the ground: (3, 0, 4) gives (-0.8, 0, 0.6).
    return Unit(VZ_Vector3(-v.z, 0.0f, v.x));
}
}  // namespace

VZ_Border::VZ_Border(VZ_EntityRegistry* pxRegistry) : VZ_Line(pxRegistry, 1, 1)
{
    SetType(VZ_ENTITY_TYPE_BORDER);
    m_iRole = 0;
}

VZ_Border::VZ_Border(VZ_EntityRegistry* pxRegistry, VZ_Line* pxSource, float fWidth) : VZ_Border(pxRegistry)
{
    SetSourceLine(pxSource);
    m_fWidth = fWidth;
    Rebuild(1);
}

VZ_Border::VZ_Border(VZ_EntityRegistry* pxRegistry, const VZ_Border& xOther) : VZ_Border(pxRegistry)
{
    // Only the width is taken over here; the other border's source, template and grass settings
    // are not.
    m_fWidth = xOther.m_fWidth;
    Rebuild(0);
}

VZ_Border::VZ_Border(VZ_EntityRegistry* pxRegistry, const VZ_Border_SaveData2& xRecord) : VZ_Border(pxRegistry)
{
    // Counterpart of FillRecord: a field added to one has to be added to the other, or it is lost
    // between saving and loading. Nothing is rebuilt here, as the source is not attached yet.
    const VZ_Border_SaveData2::Payload& d = xRecord.m_xData;
    m_fWidth = d.fWidth;
    // A null identifier in the record leaves the one the line already has.
    if (!d.xID.IsNull()) m_xID = d.xID;
    m_xBorderSourceID = d.xSourceID;
    m_xTemplateID = d.xTemplateID;
    m_fTextureRotation = d.fTextureRotation;
    m_fTextureScale = d.fTextureScale;
    m_iGrassEnabled = d.iGrassEnabled;
    m_dwGrassColour = d.dwGrassColour;
    m_fGrassMinHeight = d.fGrassMinHeight;
    m_fGrassMaxHeight = d.fGrassMaxHeight;
    m_fGrassMinDensity = d.fGrassMinDensity;
    m_fGrassMaxDensity = d.fGrassMaxDensity;
    m_dwGrassColour1 = d.dwGrassAltColour1;
    m_dwGrassColour2 = d.dwGrassAltColour2;
    m_iGrassObjectsEnabled = d.iGrassObjectsEnabled;
    StoredName::Copy(m_szGrassObjectPath, d.awcGrassObjectModel);
    m_fGrassObjectMinScale = d.fGrassObjectMinScale;
    m_fGrassObjectMaxScale = d.fGrassObjectMaxScale;
    m_fGrassObjectMinSpacing = d.fGrassObjectMinSpacing;
    m_fGrassObjectMaxSpacing = d.fGrassObjectMaxSpacing;
    m_iGrassObjectSeed = d.iGrassObjectSeed;
}

VZ_Border* VZ_Border::Load(VZ_FileStream* pxStream, VZ_EntityRegistry* pxRegistry)
{
    VZ_Border_SaveData2 xRecord;
    if (!xRecord.Read(pxStream)) return nullptr;
    return new VZ_Border(pxRegistry, xRecord);
}

void VZ_Border::FillRecord(VZ_Border_SaveData2& xRecord) const
{
    VZ_Border_SaveData2::Payload& d = xRecord.m_xData;
    d.iRole = 0;
    d.fWidth = m_fWidth;
    d.xID = m_xID;
    // Comes from the attached line; without one the record holds a null identifier.
    d.xSourceID = m_pxBorderSource ? m_pxBorderSource->GetID() : VZ_UniqueID::GetNull();
    d.xTemplateID = m_xTemplateID;
    d.fTextureRotation = m_fTextureRotation;
    d.fTextureScale = m_fTextureScale;
    d.iGrassEnabled = m_iGrassEnabled;
    d.dwGrassColour = m_dwGrassColour;
    d.fGrassMinHeight = m_fGrassMinHeight;
    d.fGrassMaxHeight = m_fGrassMaxHeight;
    d.fGrassMinDensity = m_fGrassMinDensity;
    d.fGrassMaxDensity = m_fGrassMaxDensity;
    d.dwGrassAltColour1 = m_dwGrassColour1;
    d.dwGrassAltColour2 = m_dwGrassColour2;
    d.iGrassObjectsEnabled = m_iGrassObjectsEnabled;
    StoredName::Copy(d.awcGrassObjectModel, m_szGrassObjectPath);
    d.fGrassObjectMinScale = m_fGrassObjectMinScale;
    d.fGrassObjectMaxScale = m_fGrassObjectMaxScale;
    d.fGrassObjectMinSpacing = m_fGrassObjectMinSpacing;
    d.fGrassObjectMaxSpacing = m_fGrassObjectMaxSpacing;
    d.iGrassObjectSeed = m_iGrassObjectSeed;  // kept, as a hybrid's
}

INT VZ_Border::Save(VZ_FileStream* pxStream)
{
    VZ_Border_SaveData2 xRecord;
    FillRecord(xRecord);
    return xRecord.Write(pxStream) ? 1 : 0;
}

void VZ_Border::ResolveSourceLink(VZ_EntityRegistry* pxRegistry)
{
    const VZ_UniqueID xID = m_xBorderSourceID;
    SetSourceLine(LineOffsets::FindSourceLine(pxRegistry, xID, this));
}

VZ_Entity* VZ_Border::RayIntersect(const VZ_Vector3& vOrigin, const VZ_Vector3& vDirection, float* pfT, INT)
{
    return LineOffsets::HitsBandOnGround(*this, m_pxBorderSource, vOrigin, vDirection, pfT) ? this : nullptr;
}

INT VZ_Border::OnNotify(INT iCode, VZ_Line*, const VZ_Vector3*)
{
    // The range test relies on the change codes being contiguous; other codes are returned
    // unchanged.
    if (iCode < LINE_NOTIFY_POINT_MOVED || iCode > LINE_NOTIFY_REBUILT) return iCode;
    Rebuild(0);
    return 1;
}

void VZ_Border::ScaleAbout(float fFactor, const VZ_Vector3& vCentre)
{
    VZ_Line::ScaleAbout(fFactor, vCentre);
    // The width has to grow with the points, or the next rebuild would offset by the old distance.
    m_fWidth *= fFactor;
}

// Adds one point per source point, in source order, before crossings are removed.
void VZ_Border::OffsetClosed(const VZ_Line& xSource)
{
    const VZ_LinePoint* h = xSource.GetFirstPoint();
    for (UINT i = 0; i < xSource.GetPointCount(); ++i, h = h->next)
        AddPoint(h->Position() + AveragedNormal(*h) * m_fWidth);
}

// Needs at least two source points, which Rebuild checks. The ring has two points per source
// point. From (0, 0, 0) to (10, 0, 0) with width 2 it is (0, 0, 2), (10, 0, 2), (10, 0, -2), (0,
// 0, -2), and neither corner loop runs.
void VZ_Border::OffsetOpen(const VZ_Line& xSource)
{
    const UINT n = xSource.GetPointCount();
    const VZ_LinePoint* F = xSource.GetFirstPoint();
    const VZ_LinePoint* L = xSource.GetLastPoint();
    const VZ_Vector3 d = Unit(F->next->Position() - F->Position());
    const VZ_Vector3 vStart(-d.z, 0.0f, d.x);
    AddPoint(F->Position() + vStart * m_fWidth);

    // One side, then the other: the inner corners are where the two offset edges meet.
    auto corner = [&](const VZ_LinePoint* H, float fSide) {
        const VZ_Vector3 P = H->prev->Position(), Hp = H->Position(), N = H->next->Position();
        const VZ_Vector3 c = GroundNormal(Hp - P) * fSide;
        const VZ_Vector3 r = GroundNormal(N - Hp) * fSide;
        // G to K is the incoming edge moved sideways; E is the corner moved sideways by the
        // outgoing edge's normal. For P (0, 0, 0), Hp (10, 0, 0), N (10, 0, 10), width 2 and side
        // 1, K is (10, 0, 2) and E is (8, 0, 0); the moved edges meet at (8, 0, 2), 0.8 of the way
        // from G to K.
        const VZ_Vector3 G = P + c * m_fWidth, K = Hp + c * m_fWidth, E = Hp + r * m_fWidth;
        // On a straight run E and K coincide and the two edges are parallel, with no single
        // meeting point, so E is used directly.
        if (WithinTolerance(E.x, K.x, kSameTolerance) && WithinTolerance(E.z, K.z, kSameTolerance)) AddPoint(E);
        else AddPoint(G + (K - G) * SegmentIntersectParam2D(E, r, G, K));
    };
    const VZ_LinePoint* H = F->next;
    for (UINT i = 0; i + 2 < n; ++i, H = H->next) corner(H, 1.0f);
    const VZ_Vector3 e = Unit(L->Position() - L->prev->Position());
    const VZ_Vector3 vEnd(-e.z, 0.0f, e.x);
    AddPoint(L->Position() + vEnd * m_fWidth);
    AddPoint(L->Position() - vEnd * m_fWidth);
    H = L->prev;
    // prev and next keep the source's order on the way back, so side -1 is what puts these corners
    // on the other side.
    for (UINT i = 0; i + 2 < n; ++i, H = H->prev) corner(H, -1.0f);
    AddPoint(F->Position() - vStart * m_fWidth);
}

void VZ_Border::Rebuild(INT iFlag)
{
    // Borders of borders may form a ring through damaged links; a rebuild never re-enters.
    if (m_bRebuilding) return;
    m_bRebuilding = true;
    ClearPoints();
    const VZ_Line* pxSource = m_pxBorderSource;
    // OffsetOpen reads the neighbours of both end points, so a source with fewer than two points
    // gives an empty outline.
    if (!pxSource || pxSource->GetPointCount() < 2) {
        VZ_Line::Rebuild(iFlag);
        // Lines that follow this one drop the outline it no longer has.
        NotifyDependents(LINE_NOTIFY_REBUILT, this, nullptr);
        m_bRebuilding = false;
        return;
    }
    if (pxSource->m_iClosed) OffsetClosed(*pxSource);
    else OffsetOpen(*pxSource);
    // No callback is needed, as nothing here keeps pointers to the border's own points.
    RemoveSelfIntersections(nullptr, nullptr);
    VZ_Line::Rebuild(iFlag);
    // Sent once the outline is final, because followers may read it at once, and with the flag
    // still set, so a notice that comes back ends at the guard.
    NotifyDependents(LINE_NOTIFY_REBUILT, this, nullptr);
    m_bRebuilding = false;
}
}  // namespace VZR
