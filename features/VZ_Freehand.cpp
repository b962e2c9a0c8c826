/*
 * Turns a run of stroke positions into a linked line and, in screen mode, into a line strip on the
 * graphics device. AddStrokePoint is the way in: it applies the spacing, links the point through
 * the base line, cuts loops when asked and rebuilds. Screen strokes work in (x, y) and keep a
 * vertex buffer of their own; the other modes work in (x, z) and leave rebuilding, drawing and the
 * area test to VZ_Line. The strip is dropped when device objects are invalidated and built again
 * on restore.
 */
#include "features/VZ_Freehand.h"

#include <algorithm>
#include <vector>

#include "features/VZ_LineServices.h"
#include "foundation/VZ_Geometry.h"
#include "render/VZ_Rendering.h"

namespace VZR {
namespace {
// The field order has to match kScreenFVF: four position floats, then the colour, 4 * 4 + 4 = 20
// bytes.
struct ScreenVertex {
    float x, y, z, rhw;
    DWORD colour;
};
static_assert(sizeof(ScreenVertex) == 20, "screen vertex is 20 bytes");
constexpr DWORD kScreenFVF = D3DFVF_XYZRHW | D3DFVF_DIFFUSE;
}  // namespace

VZ_Freehand::VZ_Freehand(VZ_EntityRegistry* pxRegistry, INT iMode) : VZ_Line(pxRegistry, 0, 0), m_iMode(iMode)
{
    SetType(VZ_ENTITY_TYPE_FREEHAND);
    ClearFlags(VZ_ENTITY_PLACED);
    m_iClosed = 1;  // so that its area test works
    // Other modes keep this false, so invalidating and restoring the device does no strip work for
    // them.
    m_bHasStrip = iMode == FREEHAND_SCREEN;
}

VZ_Freehand::~VZ_Freehand()
{
    ReleaseStrip();
}

void VZ_Freehand::ReleaseStrip()
{
    VZ_Rendering::ReleaseVertexBuffer(m_pxStripBuffer);
    // RenderArea needs at least two vertices, so a zero count stops drawing until Rebuild has
    // filled a new strip.
    m_uStripVertices = 0;
}

float VZ_Freehand::MinSpacing() const
{
    const VZ_Vector3& vCamera = LineServices().m_vCameraPosition;
    switch (m_iMode) {
    case FREEHAND_CAMERA_HEIGHT: {
        const float h = std::clamp(vCamera.y, 2.0f, 200.0f);
        // Linear from 0.3 at height 2 to 10 at height 200; outside that range the clamp holds the
        // end values.
        return (h - 2.0f) / 198.0f * 9.7f + 0.3f;
    }
    case FREEHAND_NO_SPACING:
        return 0.0f;
    case FREEHAND_CAMERA_DISTANCE: {
        // The first point has nothing to keep away from, so it is accepted at once.
        if (!m_pxLastPoint) return 0.0f;
        const float d = std::clamp((vCamera - m_pxLastPoint->Position()).Length(), 2.0f, 200.0f);
        // Distance 2 gives 0.1 and distance 200 gives 10, so a stroke end close to the camera
        // takes finer detail.
        return (d - 2.0f) / 198.0f * 9.9f + 0.1f;
    }
    case FREEHAND_FIXED_SPACING:
        return m_fFixedSpacing;
    default:
        // Screen mode has no case of its own and lands here, which makes its spacing 10 pixels.
        return 10.0f;
    }
}

VZ_LinePoint* VZ_Freehand::AddStrokePoint(const VZ_Vector3& vPosition, INT iMark, INT iForce, INT iSimplify)
{
    // A point exactly at the spacing is accepted, and a spacing of 0 accepts even a repeated
    // position.
    if (!iForce && m_pxLastPoint && MinSpacing() > (vPosition - m_pxLastPoint->Position()).Length()) return nullptr;
    VZ_LinePoint* pxPoint = AddPoint(vPosition);
    if (!pxPoint) return nullptr;
    pxPoint->mark = iMark;
    if (iSimplify) Simplify();
    Rebuild(0);
    // The loop removal may have taken the new point, which was the last one.
    return m_pxLastPoint == pxPoint ? pxPoint : nullptr;
}

bool VZ_Freehand::ContainsPoint(float a, float b) const
{
    if (m_iMode != FREEHAND_SCREEN) return VZ_Line::ContainsPoint(a, b);
    if (!m_iClosed) return false;
    BYTE uCrossings = 0;
    const VZ_LinePoint* p = m_pxFirstPoint;
    // Even-odd rule along a ray towards greater x. An edge counts only if its ends lie on
    // different sides of b, with y == b on the upper side, so a vertex shared by two edges is not
    // counted twice. The last point's next must lead back to the first, which supplies the closing
    // edge.
    for (UINT i = 0; i < m_uPointCount; ++i, p = p->next) {
        const VZ_LinePoint* q = p->next;
        if ((p->y < b) == (q->y < b)) continue;
        if (!(a < std::max(p->x, q->x))) continue;
        const float fProduct = (b - p->y) * (q->x - p->x);
        // Ends on different sides of b have different y, so the divisor is not zero.
        const float fQuotient = fProduct / (q->y - p->y);
        if (a <= p->x + fQuotient) ++uCrossings;
    }
    return (uCrossings & 1) != 0;
}

// --- Loops -----------------------------------------------------------------------------------------

INT VZ_Freehand::Simplify()
{
    // Every removal takes at least one point away, so a stroke has at most as many loops as
    // points; the bound only guards against a removal that takes nothing.
    INT iLoops = 0;
    const UINT uLimit = m_uPointCount;
    while (m_uPointCount > 2 && static_cast<UINT>(iLoops) < uLimit && RemoveOneLoop()) ++iLoops;
    return iLoops;
}

// Compares each segment with the earlier ones and cuts at the first pair that meets. It stops
// after one cut because xNodes then holds removed points; Simplify calls again for the next loop.
// The list must not be empty, or the segment count would wrap.
bool VZ_Freehand::RemoveOneLoop()
{
    std::vector<VZ_LinePoint*> xNodes;
    xNodes.reserve(m_uPointCount);
    VZ_LinePoint* p = m_pxFirstPoint;
    for (UINT i = 0; i < m_uPointCount; ++i, p = p->next) xNodes.push_back(p);
    const bool bScreen = m_iMode == FREEHAND_SCREEN;
    auto Plane = [bScreen](const VZ_LinePoint* q) { return VZ_Vector2(q->x, bScreen ? q->y : q->z); };
    const size_t uSegments = xNodes.size() - 1;
    const UINT uBefore = m_uPointCount;
    for (size_t j = 0; j < uSegments; ++j) {
        // Neighbouring segments share a point and meet without forming a loop, so at least one
        // segment must lie between k and j.
        for (size_t k = 0; k + 2 <= j; ++k) {
            VZ_SegmentIntersection xMeet;
            if (!IntersectSegments2D(Plane(xNodes[k]), Plane(xNodes[k + 1]), Plane(xNodes[j]), Plane(xNodes[j + 1]),
                                     xMeet))
                continue;
            size_t uFrom = k + 1, uTo = j;  // inclusive run of points to remove
            VZ_LinePoint* pxNew = nullptr;
            // The crossing replaces the whole run. With (0,0), (10,10), (10,0), (0,10), segments 0
            // and 2 cross at (5,5): points 1 and 2 go and the new point is linked after point 0.
            if (xMeet.m_iKind == VZ_SEGMENTS_CROSS) {
                pxNew = LinePointPool().TakeCleared();
                // Taken before anything is removed, so a failed allocation leaves the stroke as it
                // was.
                if (!pxNew) return false;
                pxNew->x = xMeet.m_vPoint.x;
                if (bScreen) pxNew->y = xMeet.m_vPoint.y;
                else pxNew->z = xMeet.m_vPoint.y;
            } else if (xMeet.m_iKind == VZ_SEGMENTS_TOUCH) {
                // A touch with just one segment in between is left alone, and the search goes on.
                if (k + 2 == j) continue;
                const VZ_Vector2 t = xMeet.m_vPoint;
                // If the touch is at the end of segment k, that point stays and removal starts
                // behind it. If it is at the end of segment j, that point goes too, so a place
                // visited twice remains once.
                if (t == Plane(xNodes[k + 1]) && t != Plane(xNodes[k])) uFrom = k + 2;
                if (t == Plane(xNodes[j + 1]) && t != Plane(xNodes[j])) uTo = j + 1;
            }
            for (size_t i = uFrom; i <= uTo && i < xNodes.size(); ++i) RemovePoint(xNodes[i]);
            if (pxNew) LinkPointAfter(xNodes[k], pxNew);
            // False when nothing changed, which ends the loop in Simplify.
            return m_uPointCount != uBefore || pxNew != nullptr;
        }
    }
    return false;
}

// --- Device side -----------------------------------------------------------------------------------

void VZ_Freehand::ClearPoints()
{
    VZ_Line::ClearPoints();
    Rebuild(1);
}

void VZ_Freehand::Rebuild(INT iFlag)
{
    if (m_iMode != FREEHAND_SCREEN) {
        VZ_Line::Rebuild(iFlag);
        return;
    }
    // Screen strokes keep their box: their points are pixels, not ground.
    VZ_LinePoint* p = m_pxFirstPoint;
    // Numbered before the early returns below, so the indices are right even without a device or a
    // strip.
    for (UINT i = 0; i < m_uPointCount; ++i, p = p->next) p->index = static_cast<INT>(i);
    if (!m_bHasStrip || !m_iDrawable || !VZ_Rendering::GetDevice()) return;
    ReleaseStrip();
    if (m_uPointCount < 2) return;
    m_pxStripBuffer =
        VZ_Rendering::CreateVertexBuffer(m_uPointCount * sizeof(ScreenVertex), D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY,
                                         kScreenFVF, D3DPOOL_DEFAULT, u"VZ_Freehand::Rebuild");
    // If creation or locking fails, the count is still 0 from ReleaseStrip and nothing is drawn.
    if (!m_pxStripBuffer) return;
    void* pData = nullptr;
    if (FAILED(m_pxStripBuffer->Lock(0, 0, &pData, D3DLOCK_DISCARD)) || !pData) return;
    ScreenVertex* pxVertex = static_cast<ScreenVertex*>(pData);
    p = m_pxFirstPoint;
    // The colour is baked into the vertices, so a changed m_dwStrokeColour shows in screen mode
    // only after the next Rebuild.
    for (UINT i = 0; i < m_uPointCount; ++i, p = p->next)
        pxVertex[i] = ScreenVertex{p->x, p->y, 0.0f, 1.0f, m_dwStrokeColour};
    m_pxStripBuffer->Unlock();
    m_uStripVertices = m_uPointCount;
}

void VZ_Freehand::RenderArea(DWORD dwFlags, DWORD)
{
    if (m_iMode != FREEHAND_SCREEN) {
        // The value returned here is handed back after drawing, so switching the depth test off
        // does not leak into later draws.
        const DWORD dwZ = m_iDepthTest ? 0 : VZ_Rendering::SetZEnable(FALSE);
        VZ_Line::RenderArea(dwFlags, m_dwStrokeColour);
        if (!m_iDepthTest) VZ_Rendering::SetZEnable(dwZ);
        return;
    }
    if (!m_pxStripBuffer || m_uStripVertices < 2) return;
    VZ_Rendering::SetWorldIdentity();
    VZ_Rendering::SetTexture(0, nullptr);
    VZ_Rendering::SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    VZ_Rendering::SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    VZ_Rendering::SetBlendMode(0);
    VZ_Rendering::SetStreamSource(m_pxStripBuffer, 0, sizeof(ScreenVertex));
    VZ_Rendering::SetFVF(kScreenFVF);
    // A strip of n vertices has n - 1 lines; the closing edge is not drawn.
    DrawPrims(D3DPT_LINESTRIP, 0, m_uStripVertices - 1);
    // Later draws get the texture times diffuse setup back in place of the plain vertex colour.
    VZ_Rendering::SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    VZ_Rendering::SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    VZ_Rendering::SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    VZ_Rendering::SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
}

void VZ_Freehand::InvalidateDeviceObjects()
{
    VZ_Line::InvalidateDeviceObjects();
    if (m_bHasStrip) {
        // The buffer lives in D3DPOOL_DEFAULT, and Direct3D 9 requires such resources to be
        // released before a device reset.
        ReleaseStrip();
        m_iStripLost = 1;
    }
}

void VZ_Freehand::RestoreDeviceObjects()
{
    VZ_Line::RestoreDeviceObjects();
    // Rebuilds only after an invalidate, so a restore without one leaves the strip alone.
    if (m_iStripLost) {
        Rebuild(1);
        m_iStripLost = 0;
    }
}
}  // namespace VZR
