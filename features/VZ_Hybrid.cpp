// VZ_Hybrid: construction, the HYB1 record, the source link and whole-spline edits.
#include "features/VZ_Hybrid.h"

#include <cstring>

#include "features/VZ_Hybrid_SaveData2.h"
#include "foundation/VZ_EntityRegistry.h"
#include "foundation/VZ_FileStream.h"
#include "foundation/VZ_Log.h"

namespace VZR {

VZ_Hybrid::VZ_Hybrid(VZ_EntityRegistry* pxRegistry) : VZ_InteractiveLine(pxRegistry)
{
    SetType(VZ_ENTITY_TYPE_HYBRID);
}

// Has to run before points are placed or derived, because those steps read m_iClosed. Closed and
// filled are reduced to 0 or 1; the other values are taken as given.
void VZ_Hybrid::ApplyParams(const VZ_HybridParams& xParams)
{
    m_iClosed = xParams.m_iClosed ? 1 : 0;
    m_iFilled = xParams.m_iFilled ? 1 : 0;
    m_iCanAddRemove = xParams.m_iCanAddRemove;
    m_iCanMove = xParams.m_iCanMove;
    m_uSegmentSteps = xParams.m_uSegmentSteps;
    m_iRole = xParams.m_iRole;
    m_iDropNearSamples = xParams.m_iDropNearSamples;
    m_iDrawable = xParams.m_iDrawable;
}

VZ_Hybrid::VZ_Hybrid(VZ_EntityRegistry* pxRegistry, const VZ_HybridParams& xParams) : VZ_Hybrid(pxRegistry)
{
    ApplyParams(xParams);
    // Placement only moves points that already exist, so they are added first.
    AddControlPoints(xParams.m_uControlPointCount);
    // A rectangle gets the corner flag on each of its points; an ellipse leaves the flags alone.
    if (xParams.m_dwFlags & HYBRID_MAKE_CORNERS) {
        PlaceOnRectangle(xParams.m_vCornerA, xParams.m_vCornerB);
        VZ_LineControlPt* p = m_pxFirstControlPoint;
        for (UINT i = 0; i < m_uControlPointCount; ++i, p = p->m_pxNext) p->m_iCorner = 1;
    } else {
        PlaceOnEllipse(xParams.m_vCornerA, xParams.m_vCornerB);
    }
    Rebuild(1);
}

VZ_Hybrid::VZ_Hybrid(VZ_EntityRegistry* pxRegistry, const VZ_Line& xSource, const VZ_HybridParams& xParams)
    : VZ_Hybrid(pxRegistry)
{
    ApplyParams(xParams);
    if (xParams.m_dwFlags & HYBRID_MAKE_BAND) {
        // A width of 0 stands for the default of 2.
        BandFromLine(xSource, xParams.m_fBandWidth == 0.0f ? 2.0f : xParams.m_fBandWidth,
                     (xParams.m_dwFlags & HYBRID_SQUARE_BAND_ENDS) ? 1 : 0,
                     (xParams.m_dwFlags & HYBRID_KEEP_INSIDE_COURSE) ? 1 : 0);
        // A band is an outline round its source, so it is closed whatever the parameters say.
        m_iClosed = 1;
    } else {
        ControlPointsFromLine(xSource, m_iClosed);
    }
    FinishFromShape(xParams);
}

// Works like the constructor from a line, but a band made from bare positions takes only the
// width: the flags for square ends and for staying inside the course are not passed on.
VZ_Hybrid::VZ_Hybrid(VZ_EntityRegistry* pxRegistry, const VZ_Vector3* pvPositions, UINT n,
                     const VZ_HybridParams& xParams)
    : VZ_Hybrid(pxRegistry)
{
    ApplyParams(xParams);
    if (xParams.m_dwFlags & HYBRID_MAKE_BAND) {
        BandFromPoints(pvPositions, n, xParams.m_fBandWidth == 0.0f ? 2.0f : xParams.m_fBandWidth);
        m_iClosed = 1;
    } else {
        ControlPointsFromPoints(pvPositions, n, m_iClosed);
    }
    FinishFromShape(xParams);
}

void VZ_Hybrid::FinishFromShape(const VZ_HybridParams& xParams)
{
    // Points of this role are lifted to y = 4, with x and z kept. This comes before Rebuild, so
    // the spline is built from the lifted points.
    if (m_iRole == LINE_ROLE_RAISED_POINTS) {
        VZ_LineControlPt* p = m_pxFirstControlPoint;
        for (UINT i = 0; i < m_uControlPointCount; ++i, p = p->m_pxNext)
            p->SetPosition(VZ_Vector3(p->GetPosition().x, 4.0f, p->GetPosition().z));
    }
    Rebuild(1);
    if (xParams.m_dwFlags & HYBRID_REMOVE_CONCAVE) RemoveConcavePoints();
}

VZ_Hybrid::VZ_Hybrid(VZ_EntityRegistry* pxRegistry, const VZ_Hybrid& xOther) : VZ_InteractiveLine(pxRegistry, xOther)
{
    SetType(VZ_ENTITY_TYPE_HYBRID);
    // These values are in place before Rebuild runs, so it sees those of the other spline and not
    // the defaults.
    m_uSegmentSteps = xOther.m_uSegmentSteps;
    m_iDropNearSamples = xOther.m_iDropNearSamples;
    m_iDrawable = xOther.m_iDrawable;
    Rebuild(1);
}

// Stores the position alone and leaves the control points where they are; OnNotify uses Move to
// shift the shape.
void VZ_Hybrid::SetPosition(const VZ_Vector3& vPosition)
{
    m_vPosition = vPosition;
}

// --- Placement --------------------------------------------------------------------------------------

void VZ_Hybrid::PlaceOnRectangle(const VZ_Vector3& a, const VZ_Vector3& b)
{
    VZ_LineControlPt* p = m_pxFirstControlPoint;
    if (m_iClosed) {
        // The corners go round the box from a, by way of (a.x, b.z), to b and on to (b.x, a.z),
        // all at a's height. With fewer than four points the later corners are left out; points
        // beyond the fourth are not moved.
        const VZ_Vector3 avCorners[4] = {VZ_Vector3(a.x, a.y, a.z), VZ_Vector3(a.x, a.y, b.z),
                                         VZ_Vector3(b.x, a.y, b.z), VZ_Vector3(b.x, a.y, a.z)};
        for (UINT i = 0; i < 4 && i < m_uControlPointCount; ++i, p = p->m_pxNext) p->SetPosition(avCorners[i]);
        return;
    }
    // An open line is spread evenly from a to b, height included: five points land at 0, 0.25,
    // 0.5, 0.75 and 1 of the way. A single point goes to a, which avoids dividing by zero.
    for (UINT i = 0; i < m_uControlPointCount; ++i, p = p->m_pxNext) {
        const float f =
            m_uControlPointCount > 1 ? static_cast<float>(i) / static_cast<float>(m_uControlPointCount - 1) : 0.0f;
        p->SetPosition(a + (b - a) * f);
    }
}

void VZ_Hybrid::PlaceOnEllipse(const VZ_Vector3& a, const VZ_Vector3& b)
{
    // An ellipse needs a closed line; an open one becomes the straight row that PlaceOnRectangle
    // makes.
    if (!m_iClosed) {
        PlaceOnRectangle(a, b);
        return;
    }
    const VZ_Vector3 c = (a + b) * 0.5f;
    // The radii are made positive, so a and b may be any two opposite corners.
    const float rx = c.x - a.x < 0.0f ? a.x - c.x : c.x - a.x;
    const float rz = c.z - a.z < 0.0f ? a.z - c.z : c.z - a.z;
    VZ_LineControlPt* p = m_pxFirstControlPoint;
    for (UINT i = 0; i < m_uControlPointCount; ++i, p = p->m_pxNext) {
        // Equal steps of a full turn in radians, starting at greatest z. For a = (0, 0, 0), b =
        // (20, 0, 10) and four points the centre is (10, 0, 5) and the points are (10, 0, 10),
        // (20, 0, 5), (10, 0, 0) and (0, 0, 5).
        const float fTheta = static_cast<float>(i) * 6.2831855f / static_cast<float>(m_uControlPointCount);
        p->SetPosition(VZ_Vector3(c.x + rx * Sine(fTheta), c.y, c.z + rz * Cosine(fTheta)));
    }
}

// --- Record -----------------------------------------------------------------------------------------

VZ_Hybrid* VZ_Hybrid::Load(VZ_FileStream* pxStream, VZ_EntityRegistry* pxRegistry, DWORD dwEnd)
{
    // The fixed part is read and checked before an object is created, so the first two refusals
    // have nothing to free.
    VZ_Hybrid_SaveData2 xRecord;
    if (!xRecord.Read(pxStream)) {
        LogMessage(u"Spline record refused (bad HYB1 header or record cut short)\n");
        return nullptr;
    }
    VZ_Hybrid_SaveData2::Payload& d = xRecord.m_xData;
    // Checked before AddControlPoints, so a damaged count cannot cause a huge allocation.
    if (!StoredPointsFit(pxStream, d.uControlPointCount, dwEnd)) {
        LogMessage(u"Spline record refused: %u control points do not fit its section\n", d.uControlPointCount);
        return nullptr;
    }
    // Splines of these two roles can be edited whatever their record says. The flags are added
    // here because they are unpacked further down.
    if (d.iRole == LINE_ROLE_DERIVED_SHAPE || d.iRole == LINE_ROLE_COURSE_BOUNDARY)
        d.dwFlags |= HYB1_CAN_ADD_REMOVE | HYB1_CAN_MOVE;

    VZ_Hybrid* pxHybrid = new VZ_Hybrid(pxRegistry);
    pxHybrid->m_fTextureRotation = d.fTextureRotation;
    pxHybrid->m_fTextureScale = d.fTextureScale;
    // GetID gives a reference, so the stored identifier replaces the one the new object started
    // with.
    pxHybrid->GetID() = d.xID;
    pxHybrid->m_fGrassMinHeight = d.fGrassMinHeight;
    pxHybrid->m_fGrassMaxHeight = d.fGrassMaxHeight;
    pxHybrid->m_fGrassMinDensity = d.fGrassMinDensity;
    pxHybrid->m_fGrassMaxDensity = d.fGrassMaxDensity;
    pxHybrid->m_iClosed = (d.dwFlags & HYB1_CLOSED) ? 1 : 0;
    pxHybrid->m_iFilled = (d.dwFlags & HYB1_FILLED) ? 1 : 0;
    pxHybrid->m_iCanAddRemove = (d.dwFlags & HYB1_CAN_ADD_REMOVE) ? 1 : 0;
    pxHybrid->m_iCanMove = (d.dwFlags & HYB1_CAN_MOVE) ? 1 : 0;
    pxHybrid->m_uSegmentSteps = d.uSegmentSteps;
    pxHybrid->m_xTemplateID = d.xTemplateID;
    pxHybrid->m_iRole = d.iRole;
    pxHybrid->m_iGrassEnabled = d.iGrassEnabled;
    pxHybrid->m_dwGrassColour = d.dwGrassColour;
    pxHybrid->m_dwGrassColour1 = d.dwGrassColour1;
    pxHybrid->m_dwGrassColour2 = d.dwGrassColour2;
    // Not taken from the record: a loaded spline has both of these switched on.
    pxHybrid->m_iDropNearSamples = 1;
    pxHybrid->m_iDrawable = 1;
    pxHybrid->m_iGrassObjectsEnabled = d.iGrassObjectsEnabled;
    std::memcpy(pxHybrid->m_szGrassObjectPath, d.szGrassObjectPath, sizeof d.szGrassObjectPath);
    // A stored path that fills the whole array has no terminator, so the last character is forced
    // to 0.
    pxHybrid->m_szGrassObjectPath[MAX_PATH - 1] = 0;
    pxHybrid->m_fGrassObjectMinScale = d.fObjectMinScale;
    pxHybrid->m_fGrassObjectMaxScale = d.fObjectMaxScale;
    pxHybrid->m_fGrassObjectMinSpacing = d.fObjectMinSpacing;
    pxHybrid->m_fGrassObjectMaxSpacing = d.fObjectMaxSpacing;
    pxHybrid->m_iGrassObjectSeed = d.iGrassObjectSeed;
    // Needs the stream right behind the fixed record. If the points are cut short, the half-filled
    // object is deleted here and the caller gets null.
    if (!pxHybrid->ReadControlPoints(pxStream, d.uControlPointCount)) {
        LogMessage(u"Spline record refused: control points cut short\n");
        delete pxHybrid;
        return nullptr;
    }
    return pxHybrid;
}

// An end of 0 means the end of the file. The position is compared first so that the subtraction
// cannot wrap, and the space is divided instead of the count multiplied, so a large count cannot
// overflow. With 100 bytes left and 16-byte points, 6 fit and 7 are refused.
bool VZ_Hybrid::StoredPointsFit(VZ_FileStream* pxStream, UINT uCount, DWORD dwEnd)
{
    const DWORD dwPosition = pxStream->Tell();
    const DWORD dwLimit = dwEnd ? dwEnd : pxStream->GetFileSize();
    return dwPosition <= dwLimit && uCount <= (dwLimit - dwPosition) / sizeof(VZ_StoredControlPoint);
}

bool VZ_Hybrid::ReadControlPoints(VZ_FileStream* pxStream, UINT uCount)
{
    // All points are created first and then filled in order. After a short read the remaining ones
    // are unfilled, so a caller must drop the object on false, as Load does.
    if (!AddControlPoints(uCount)) return false;
    VZ_LineControlPt* p = m_pxFirstControlPoint;
    for (UINT i = 0; i < uCount; ++i, p = p->m_pxNext) {
        VZ_StoredControlPoint xStored;
        if (pxStream->Read(&xStored, sizeof xStored) != sizeof xStored) return false;
        p->SetPosition(VZ_Vector3(xStored.x, xStored.y, xStored.z));
        p->m_iCorner = xStored.iCorner;
    }
    return true;
}

bool VZ_Hybrid::WriteControlPoints(VZ_FileStream* pxStream) const
{
    const VZ_LineControlPt* p = m_pxFirstControlPoint;
    for (UINT i = 0; i < m_uControlPointCount; ++i, p = p->m_pxNext) {
        const VZ_Vector3& v = p->GetPosition();
        // The same x, y, z and corner order that ReadControlPoints takes apart.
        const VZ_StoredControlPoint xStored{v.x, v.y, v.z, p->m_iCorner};
        if (pxStream->Write(&xStored, sizeof xStored) != sizeof xStored) return false;
    }
    return true;
}

INT VZ_Hybrid::Save(VZ_FileStream* pxStream)
{
    VZ_Hybrid_SaveData2 xRecord;
    VZ_Hybrid_SaveData2::Payload& d = xRecord.m_xData;
    d.iRole = m_iRole;
    d.uControlPointCount = m_uControlPointCount;
    d.uSegmentSteps = m_uSegmentSteps;
    // Any nonzero setting becomes a single bit, so Load gives back 1 for it and not the original
    // number.
    d.dwFlags = (m_iClosed ? DWORD{HYB1_CLOSED} : 0u) | (m_iCanAddRemove ? DWORD{HYB1_CAN_ADD_REMOVE} : 0u) |
                (m_iCanMove ? DWORD{HYB1_CAN_MOVE} : 0u) | (m_iFilled ? DWORD{HYB1_FILLED} : 0u);
    d.xID = GetID();
    d.xBorderSourceID = m_pxBorderSource ? m_pxBorderSource->GetID() : VZ_UniqueID::GetNull();
    d.xTemplateID = m_xTemplateID;
    d.fTextureRotation = m_fTextureRotation;
    d.fTextureScale = m_fTextureScale;
    d.iGrassEnabled = m_iGrassEnabled;
    d.dwGrassColour = m_dwGrassColour;
    d.fGrassMinHeight = m_fGrassMinHeight;
    d.fGrassMaxHeight = m_fGrassMaxHeight;
    d.fGrassMinDensity = m_fGrassMinDensity;
    d.fGrassMaxDensity = m_fGrassMaxDensity;
    d.dwGrassColour1 = m_dwGrassColour1;
    d.dwGrassColour2 = m_dwGrassColour2;
    d.iGrassObjectsEnabled = m_iGrassObjectsEnabled;
    // Zero-padded behind the terminator.
    for (int i = 0; i < MAX_PATH - 1 && m_szGrassObjectPath[i]; ++i) d.szGrassObjectPath[i] = m_szGrassObjectPath[i];
    d.fObjectMinScale = m_fGrassObjectMinScale;
    d.fObjectMaxScale = m_fGrassObjectMaxScale;
    d.fObjectMinSpacing = m_fGrassObjectMinSpacing;
    d.fObjectMaxSpacing = m_fGrassObjectMaxSpacing;
    // The seed is kept: play start scatters the line's grass objects from it, where the editor's
    // preview showed them.
    d.iGrassObjectSeed = m_iGrassObjectSeed;
    // The points follow directly behind the fixed record, where Load expects them. If the record
    // fails, no points are written.
    if (!xRecord.Write(pxStream) || !WriteControlPoints(pxStream)) return 0;
    return 1;
}

void VZ_Hybrid::ResolveSourceLink(VZ_EntityRegistry* pxRegistry)
{
    if (m_xBorderSourceID.IsNull()) {
        AttachBorderSource(nullptr);
        return;
    }
    // The source has to be in the registry by now. An entity that is this spline itself or not a
    // line counts as not found, which also keeps the cast below valid.
    VZ_Entity* pxEntity = VZ_EntityRegistry::FindByID(pxRegistry, m_xBorderSourceID);
    VZ_Line* pxSource = pxEntity && pxEntity != this && VZ_Line::IsLineType(pxEntity->GetType())
                            ? static_cast<VZ_Line*>(pxEntity)
                            : nullptr;
    // Copied before the attach call, so the identifier can be put back whatever attaching does to
    // the member.
    const VZ_UniqueID xWanted = m_xBorderSourceID;
    AttachBorderSource(pxSource);
    if (!pxSource) m_xBorderSourceID = xWanted;  // kept for a later resolve
}

// --- Edits ------------------------------------------------------------------------------------------

INT VZ_Hybrid::OnNotify(INT iCode, VZ_Line* pxSource, const VZ_Vector3* pvVector)
{
    // A missing vector counts as zero.
    const VZ_Vector3 v = pvVector ? *pvVector : VZ_Vector3(0.0f, 0.0f, 0.0f);
    switch (iCode) {
    case LINE_NOTIFY_MOVED:
        Move(v);
        NotifyDependents(LINE_NOTIFY_MOVED, this, &v);
        return 0;
    // For both codes only v.x matters: it is the angle for a turn and the factor for a scale.
    case LINE_NOTIFY_TRANSFORMED:
    case LINE_NOTIFY_SCALED: {
        // Uses the source's centroid, so a dependent spline turns or scales about the same centre
        // as the line it follows. Without a source it uses its own.
        const VZ_Vector3 vCentre = pxSource ? pxSource->GetCentroid() : GetCentroid();
        if (iCode == LINE_NOTIFY_TRANSFORMED) Rotate(v.x, vCentre);
        else ScaleAbout(v.x, vCentre);
        Rebuild(0);
        NotifyDependents(LINE_NOTIFY_TRANSFORMED, this, &v);
        return 0;
    }
    default:
        return iCode - 3;
    }
}

// Turns the points about the vertical axis through vCentre and keeps their heights. A quarter turn
// takes the offset (1, 0) in (x, z) to (0, 1). There is no Rebuild here; OnNotify calls it
// afterwards.
void VZ_Hybrid::Rotate(float fAngle, const VZ_Vector3& vCentre)
{
    const float c = Cosine(fAngle), s = Sine(fAngle);
    VZ_LineControlPt* p = m_pxFirstControlPoint;
    for (UINT i = 0; i < m_uControlPointCount; ++i, p = p->m_pxNext) {
        const VZ_Vector3 d = p->GetPosition() - vCentre;
        p->SetPosition(VZ_Vector3(vCentre.x + c * d.x - s * d.z, p->GetPosition().y, vCentre.z + s * d.x + c * d.z));
    }
}

void VZ_Hybrid::MarkClosePoints()
{
    VZ_LineControlPt* p = m_pxFirstControlPoint;
    // Marks a point whose successor is nearer than 2, since 4 is the squared distance. The last
    // point's next is read as well, so the points must be linked in a ring.
    for (UINT i = 0; i < m_uControlPointCount; ++i, p = p->m_pxNext)
        if ((p->m_pxNext->GetPosition() - p->GetPosition()).LengthSquared() < 4.0f) p->m_iCorner = 1;
}

// Five points make five segments when closed and four when open. The zero check keeps the unsigned
// subtraction from wrapping.
UINT VZ_Hybrid::SegmentCount() const
{
    if (m_uControlPointCount == 0) return 0;
    return m_iClosed ? m_uControlPointCount : m_uControlPointCount - 1;
}

bool VZ_Hybrid::IsSegmentLongEnough(const VZ_LineControlPt* pxPoint) const
{
    // Compares squared lengths, which saves a square root; a length of exactly 1 is long enough.
    return (pxPoint->m_pxNext->GetPosition() - pxPoint->GetPosition()).LengthSquared() >= 1.0f;
}

bool VZ_Hybrid::HasNoShortSegments() const
{
    const VZ_LineControlPt* p = m_pxFirstControlPoint;
    // Goes by SegmentCount, so an open spline is not judged by the gap between its ends. With no
    // segments the answer is true.
    for (UINT i = 0; i < SegmentCount(); ++i, p = p->m_pxNext)
        if (!IsSegmentLongEnough(p)) return false;
    return true;
}
}  // namespace VZR
