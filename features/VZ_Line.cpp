// VZ_Line: construction, the point ring, the template, the partner links and notification.
#include "features/VZ_Line.h"

#include "features/VZ_BaseTemplate.h"
#include "features/VZ_LineServices.h"
#include "foundation/VZ_Language.h"

#include <cstdio>
#include <cstring>

namespace VZR {
// A new line starts hidden and not placed. If a default template is registered, the line holds its
// own reference to it and remembers its identifier.
VZ_Line::VZ_Line(VZ_EntityRegistry* pxRegistry, INT iClosed, INT iFilled)
    : VZ_Entity(pxRegistry, VZ_Vector3(0.0f, 0.0f, 0.0f), 0.0f, 0.0f, 0.0f)
{
    SetType(VZ_ENTITY_TYPE_LINE);
    AddFlags(VZ_ENTITY_HIDDEN);
    ClearFlags(VZ_ENTITY_PLACED);
    // Only the value 1 counts as closed or filled; any other value, 2 for instance, becomes 0.
    m_iClosed = iClosed == 1 ? 1 : 0;
    m_iFilled = iFilled == 1 ? 1 : 0;
    if (VZ_BaseTemplate* pxDefault = LineServices().m_pxDefaultTemplate) {
        pxDefault->AddRef();
        m_pxTemplate = pxDefault;
        m_xTemplateID = pxDefault->GetID();
    }
}

// Starts as an ordinary new line and then takes over the other's settings and points. The links to
// border and blend partners are not copied, so the copy does not take a partner away from the
// original.
VZ_Line::VZ_Line(VZ_EntityRegistry* pxRegistry, const VZ_Line& xOther) : VZ_Line(pxRegistry, 0, 0)
{
    m_iRole = xOther.m_iRole;
    m_iClosed = xOther.m_iClosed;
    m_dwVertexColour = xOther.m_dwVertexColour;
    m_iFilled = xOther.m_iFilled;
    // The delegated constructor may already hold the default template, whose reference has to go.
    // If both lines share one template, the other line's reference keeps it alive in between.
    if (m_pxTemplate) m_pxTemplate->Release();
    m_pxTemplate = xOther.m_pxTemplate;
    m_xTemplateID = xOther.m_xTemplateID;
    if (m_pxTemplate) m_pxTemplate->AddRef();
    const VZ_LinePoint* p = xOther.m_pxFirstPoint;
    // Only positions are copied; the marks are not carried over.
    for (UINT i = 0; i < xOther.m_uPointCount; ++i, p = p->next) VZ_Line::AddPoint(p->Position());
    m_fTextureRotation = xOther.m_fTextureRotation;
    m_fTextureScale = xOther.m_fTextureScale;
    m_pfnChangeCallback = xOther.m_pfnChangeCallback;
    // The copy calls the same function on changes, but with 0 as its data, since the other line's
    // value belongs to that line.
    m_dwCallbackData = 0;
    m_iGrassEnabled = xOther.m_iGrassEnabled;
    m_dwGrassColour = xOther.m_dwGrassColour;
    m_dwGrassColour1 = xOther.m_dwGrassColour1;
    m_dwGrassColour2 = xOther.m_dwGrassColour2;
    m_fGrassMinHeight = xOther.m_fGrassMinHeight;
    m_fGrassMaxHeight = xOther.m_fGrassMaxHeight;
    m_fGrassMinDensity = xOther.m_fGrassMinDensity;
    m_fGrassMaxDensity = xOther.m_fGrassMaxDensity;
    m_iGrassObjectsEnabled = xOther.m_iGrassObjectsEnabled;
    std::memcpy(m_szGrassObjectPath, xOther.m_szGrassObjectPath, sizeof m_szGrassObjectPath);
    m_fGrassObjectMinScale = xOther.m_fGrassObjectMinScale;
    m_fGrassObjectMaxScale = xOther.m_fGrassObjectMaxScale;
    m_fGrassObjectMinSpacing = xOther.m_fGrassObjectMinSpacing;
    m_fGrassObjectMaxSpacing = xOther.m_fGrassObjectMaxSpacing;
    m_iGrassObjectSeed = 0;
}

// The calls name VZ_Line outright: the derived parts are already destroyed, so only this class's
// own versions can run here.
VZ_Line::~VZ_Line()
{
    VZ_Line::ClearPoints();
    VZ_Line::ReleaseBuffers();
    if (m_pxTemplate) m_pxTemplate->Release();
    m_pxTemplate = nullptr;
    UnlinkPartners();
}

// Each link has a pointer on both sides, and each far side is cleared only if it still points
// here, as it may have been linked to another line since. Dependents are detached through the
// attach methods with null, which also resets the source identifier they store.
void VZ_Line::UnlinkPartners()
{
    if (m_pxBorderSource && m_pxBorderSource->m_pxBorderLine == this) m_pxBorderSource->m_pxBorderLine = nullptr;
    m_pxBorderSource = nullptr;
    if (m_pxBorderLine && m_pxBorderLine->m_pxBorderSource == this) m_pxBorderLine->AttachBorderSource(nullptr);
    m_pxBorderLine = nullptr;
    if (m_pxBlendSource && m_pxBlendSource->m_pxBlendLine == this) m_pxBlendSource->m_pxBlendLine = nullptr;
    m_pxBlendSource = nullptr;
    if (m_pxBlendLine && m_pxBlendLine->m_pxBlendSource == this) m_pxBlendLine->AttachBlendSource(nullptr);
    m_pxBlendLine = nullptr;
}

// --- Point ring ----------------------------------------------------------------------------------

VZ_LinePoint* VZ_Line::TakePoint()
{
    return LinePointPool().TakeCleared();
}

VZ_LinePoint* VZ_Line::AddPoint(const VZ_Vector3& vPosition)
{
    VZ_LinePoint* pxPoint = TakePoint();
    // With no point to be had from the pool, the line stays unchanged and the caller gets null.
    if (!pxPoint) return nullptr;
    pxPoint->x = vPosition.x;
    pxPoint->y = vPosition.y;
    pxPoint->z = vPosition.z;
    if (!m_pxFirstPoint) {
        // A single point is its own neighbour on both sides, so the ring is closed from the first
        // point on and walks never meet null.
        pxPoint->next = pxPoint->prev = pxPoint;
        m_pxFirstPoint = pxPoint;
    } else {
        pxPoint->prev = m_pxLastPoint;
        pxPoint->next = m_pxFirstPoint;
        m_pxLastPoint->next = pxPoint;
        m_pxFirstPoint->prev = pxPoint;
    }
    m_pxLastPoint = pxPoint;
    ++m_uPointCount;
    // Every change to the points in this file ends with this call, so that nothing kept from the
    // old points is used for the new ones.
    ForgetBands();
    return pxPoint;
}

// The point after which to insert must belong to this line. Inserting after the last point makes
// the new one last, while the first never changes.
void VZ_Line::LinkPointAfter(VZ_LinePoint* pxAfter, VZ_LinePoint* pxPoint)
{
    pxPoint->prev = pxAfter;
    pxPoint->next = pxAfter->next;
    // Has to come before the next line, which overwrites the link to the old follower.
    pxAfter->next->prev = pxPoint;
    pxAfter->next = pxPoint;
    if (pxAfter == m_pxLastPoint) m_pxLastPoint = pxPoint;
    ++m_uPointCount;
    ForgetBands();
}

VZ_LinePoint* VZ_Line::AddPointIfFar(const VZ_Vector3& vPosition, float fMinDistanceSq)
{
    // The minimum is a squared distance: 4 means 2 m, and a point at exactly 2 m is added. Null
    // means too near or an empty pool, and the first point of an empty line is not tested.
    if (m_pxLastPoint && fMinDistanceSq > (vPosition - m_pxLastPoint->Position()).LengthSquared()) return nullptr;
    return AddPoint(vPosition);
}

void VZ_Line::RemovePoint(VZ_LinePoint* pxPoint)
{
    if (!pxPoint || m_uPointCount == 0) return;
    // The only point is linked to itself, so unlinking it would leave both ends pointing at a
    // point already given back.
    if (m_uPointCount == 1) {
        m_pxFirstPoint = m_pxLastPoint = nullptr;
    } else {
        pxPoint->prev->next = pxPoint->next;
        pxPoint->next->prev = pxPoint->prev;
        if (pxPoint == m_pxFirstPoint) m_pxFirstPoint = pxPoint->next;
        if (pxPoint == m_pxLastPoint) m_pxLastPoint = pxPoint->prev;
    }
    LinePointPool().Give(pxPoint);
    --m_uPointCount;
    ForgetBands();
}

void VZ_Line::ClearPoints()
{
    VZ_LinePoint* p = m_pxFirstPoint;
    for (UINT i = 0; i < m_uPointCount; ++i) {
        // Read before the point goes back to the pool, after which its links no longer belong to
        // this line.
        VZ_LinePoint* pxNext = p->next;
        LinePointPool().Give(p);
        p = pxNext;
    }
    m_pxFirstPoint = m_pxLastPoint = nullptr;
    m_uPointCount = 0;
    ForgetBands();
}

void VZ_Line::Reverse()
{
    if (!m_pxFirstPoint) return;
    VZ_LinePoint* p = m_pxFirstPoint;
    for (UINT i = 0; i < m_uPointCount; ++i) {
        // Kept aside because the swap overwrites the link that leads onwards. The ring A B C D
        // becomes A D C B.
        VZ_LinePoint* pxNext = p->next;
        p->next = p->prev;
        p->prev = pxNext;
        p = pxNext;
    }
    // The first point stays first; the old second point is now the one before it.
    m_pxLastPoint = m_pxFirstPoint->prev;
    // The segments run the other way, and a crossing's rounding follows their direction.
    ForgetBands();
}

void VZ_Line::ScaleAbout(float fFactor, const VZ_Vector3& vCentre)
{
    VZ_LinePoint* p = m_pxFirstPoint;
    for (UINT i = 0; i < m_uPointCount; ++i, p = p->next) {
        // With centre 4 and factor 0.5, a coordinate of 10 becomes 7. A factor of 1 changes
        // nothing, and 0 puts all points on the centre.
        p->x = vCentre.x + fFactor * (p->x - vCentre.x);
        p->y = vCentre.y + fFactor * (p->y - vCentre.y);
        p->z = vCentre.z + fFactor * (p->z - vCentre.z);
    }
    ForgetBands();
}

VZ_Vector3 VZ_Line::GetCentroid()
{
    // An empty line answers the origin, which also avoids dividing by a count of zero.
    if (m_uPointCount == 0) return VZ_Vector3(0.0f, 0.0f, 0.0f);
    VZ_Vector3 vSum(0.0f, 0.0f, 0.0f);
    const VZ_LinePoint* p = m_pxFirstPoint;
    for (UINT i = 0; i < m_uPointCount; ++i, p = p->next) vSum += p->Position();
    const float fInverse = 1.0f / static_cast<float>(m_uPointCount);
    return vSum * fInverse;
}

void VZ_Line::GetPointBounds(VZ_AABB& xBox) const
{
    xBox.Reset();
    const VZ_LinePoint* p = m_pxFirstPoint;
    for (UINT i = 0; i < m_uPointCount; ++i, p = p->next) xBox.AddPoint(p->Position());
}

float VZ_Line::GetLength() const
{
    // A closed line has one segment more, from the last point back to the first: four points give
    // 4 segments closed and 3 open. The inner test keeps the unsigned count from wrapping at zero
    // points.
    const UINT uSegments = m_iClosed ? m_uPointCount : (m_uPointCount > 0 ? m_uPointCount - 1 : 0);
    if (m_uPointCount < 2) return 0.0f;
    float fLength = 0.0f;
    const VZ_LinePoint* p = m_pxFirstPoint;
    for (UINT i = 0; i < uSegments; ++i, p = p->next) fLength += (p->next->Position() - p->Position()).Length();
    return fLength;
}

// --- Template and links ----------------------------------------------------------------------------

INT VZ_Line::SetTemplate(VZ_BaseTemplate* pxTemplate)
{
    // Null is refused with 0, and the present template stays.
    if (!pxTemplate) return 0;
    if (m_pxTemplate) m_pxTemplate->Release();
    m_pxTemplate = pxTemplate;
    pxTemplate->AddRef();
    pxTemplate->Resolve();
    m_xTemplateID = pxTemplate->GetID();
    return 1;
}

void VZ_Line::AttachBorderSource(VZ_Line* pxSource)
{
    // A source remembers only one border line. If another line has attached to it since, the
    // pointer is no longer this line's and must be left alone. With a null source this method
    // simply detaches and resets the stored identifier.
    if (m_pxBorderSource && m_pxBorderSource->m_pxBorderLine == this) m_pxBorderSource->m_pxBorderLine = nullptr;
    m_pxBorderSource = pxSource;
    m_xBorderSourceID = pxSource ? pxSource->GetID() : VZ_UniqueID::GetNull();
    if (pxSource) pxSource->m_pxBorderLine = this;
}

void VZ_Line::AttachBlendSource(VZ_Line* pxSource)
{
    if (m_pxBlendSource && m_pxBlendSource->m_pxBlendLine == this) m_pxBlendSource->m_pxBlendLine = nullptr;
    m_pxBlendSource = pxSource;
    m_xBlendSourceID = pxSource ? pxSource->GetID() : VZ_UniqueID::GetNull();
    if (pxSource) pxSource->m_pxBlendLine = this;
}

// The course boundary reports new world bounds first, then the callback runs, then the dependent
// lines are told. Code, source and vector are passed on unchanged, so a dependent learns which
// line was named as the source.
void VZ_Line::NotifyDependents(INT iCode, VZ_Line* pxSource, const VZ_Vector3* pvVector)
{
    if (m_iRole == LINE_ROLE_COURSE_BOUNDARY && LineServices().m_pfnWorldBoundsChanged)
        LineServices().m_pfnWorldBoundsChanged();
    if (m_pfnChangeCallback) m_pfnChangeCallback(this, m_dwCallbackData);
    if (m_pxBorderLine) m_pxBorderLine->OnNotify(iCode, pxSource, pvVector);
    if (m_pxBlendLine) m_pxBlendLine->OnNotify(iCode, pxSource, pvVector);
}

// --- Description and sounds ------------------------------------------------------------------------

const WCHAR* VZ_Line::GetDescription()
{
    // One buffer for all lines: valid until the next call.
    static WCHAR s_szText[MAX_PATH];
    s_szText[0] = 0;
    if (!m_pxTemplate) return s_szText;
    const WCHAR* pszPath = m_pxTemplate->GetTexturePath();
    const WCHAR* pszName = pszPath;
    // Leaves the name pointing behind the last backslash, so a path of folders ending in grass.dds
    // yields grass.dds; without a backslash the whole path is used.
    for (const WCHAR* c = pszPath; *c; ++c)
        if (*c == u'\\') pszName = c + 1;
    const WCHAR* pszPrefix = nullptr;
    if (m_iType == VZ_ENTITY_TYPE_OVERLAY) pszPrefix = GetUIString(334);
    else if (m_iType == VZ_ENTITY_TYPE_BLEND_LINE) pszPrefix = GetUIString(335);
    int n = 0;
    auto Append = [&n](const WCHAR* t) {
        // Stops one short of the buffer's size, leaving room for the terminator written at the
        // end; longer text is cut off. A null text adds nothing.
        for (; t && *t && n < MAX_PATH - 1; ++t) s_szText[n++] = *t;
    };
    if (pszPrefix) {
        Append(pszPrefix);
        Append(u": ");
    }
    Append(pszName);
    s_szText[n] = 0;
    return s_szText;
}

// The position is ignored: the whole line sounds like its template, and without a template there
// is no sound.
VZ_SoundWrapper* VZ_Line::GetSurfaceSound(const VZ_Vector3&)
{
    return m_pxTemplate ? m_pxTemplate->GetFootstepSound() : nullptr;
}

}  // namespace VZR
