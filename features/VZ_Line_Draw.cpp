// VZ_Line: the device side: the vertex and index buffers made by Rebuild, the ear clipping of
// the area, the area mesh for meshes built elsewhere, the editor's drawing of areas and
// outlines, the stencil and alpha passes, and device loss.
#include "features/VZ_Line.h"

#include <cstring>
#include <vector>

#include "features/VZ_BaseTemplate.h"
#include "features/VZ_LineServices.h"
#include "render/RenderEffectTechnique.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_StandardEffects.h"
#include "render/VZ_Texture.h"

namespace VZR {
namespace {
// Written straight into locked buffer memory, so the field order and the size (12 bytes of
// position, 4 of colour, 8 of texture coordinates) must agree with kVertexFVF and kVertexStride.
struct LineVertex {
    float x, y, z;
    DWORD colour;
    float u, v;
};
static_assert(sizeof(LineVertex) == VZ_Line::kVertexStride, "line vertex is 24 bytes");

// Working node of the ear clipping: a copy of a ring point.
struct EarNode {
    float x, y, z;
    // The point's number on the line, which is also its vertex number; next and prev are positions
    // in the node array, so clipping relinks the copies and leaves the line alone.
    INT index;
    int next, prev;
};

// 2 positive, 1 negative, 0 collinear: (c.z - a.z)(b.x - a.x) - (b.z - a.z)(c.x - a.x).
inline INT Orientation(const EarNode& a, const EarNode& b, const EarNode& c)
{
    // With (x, z) points a (0,0), b (1,0), c (0,1), w is 1 * 1 - 0 * 0 = 1 and the result 2;
    // swapping b and c gives -1 and the result 1.
    const float w = (c.z - a.z) * (b.x - a.x) - (b.z - a.z) * (c.x - a.x);
    return w > 0.0f ? 2 : (w < 0.0f ? 1 : 0);
}

inline bool SamePosition(const EarNode& a, const EarNode& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

std::vector<EarNode>& EarScratch()
{
    // Kept between calls so that its capacity is reused; the nodes hold only until the next
    // triangulation overwrites them.
    static std::vector<EarNode> s_xNodes;
    return s_xNodes;
}

bool DeviceExists()
{
    return VZ_Rendering::GetDevice() != nullptr;
}

void DisableStage1()
{
    // Disabling the colour operation ends the texture cascade, so the result of stage 0 goes on
    // unchanged whatever an earlier draw left in stage 1.
    VZ_Rendering::SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    VZ_Rendering::SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
}

void Stage0From(DWORD dwArgument)
{
    // Colour and alpha both take the one argument as it is, so the vertex colour counts only when
    // the argument is D3DTA_DIFFUSE.
    VZ_Rendering::SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    VZ_Rendering::SetTextureStageState(0, D3DTSS_COLORARG1, dwArgument);
    VZ_Rendering::SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    VZ_Rendering::SetTextureStageState(0, D3DTSS_ALPHAARG1, dwArgument);
}
}  // namespace

VZ_Vector2 VZ_Line::TextureCoordinates(float x, float z) const
{
    // A flat mapping from above that ignores height: at scale 5 and rotation 0, x = 10 gives u =
    // 2. The scale must not be zero.
    const float u = x / m_fTextureScale, v = z / m_fTextureScale;
    const float c = Cosine(-m_fTextureRotation), s = Sine(-m_fTextureRotation);
    return VZ_Vector2(u * c - v * s, u * s + v * c);
}

// --- Rebuild ---------------------------------------------------------------------------------------

void VZ_Line::RecomputeBox()
{
    // The box and the point numbering serve the area tests and the triangulation whether or
    // not a device exists (tools and headless tests triangulate too).
    m_xBounds.Reset();
    // The points form a ring without a null end, so the count bounds the walk; an empty line keeps
    // the reset box.
    VZ_LinePoint* p = m_pxFirstPoint;
    for (UINT i = 0; i < m_uPointCount; ++i, p = p->next) {
        m_xBounds.AddPoint(p->Position());
        // TriangulateArea hands this number out as the vertex index, so it must match the order in
        // which FillVertexBuffer and FillArea write the points.
        p->index = static_cast<INT>(i);
    }
}

void VZ_Line::Rebuild(INT)
{
    // Callers may have moved points in place before asking for the rebuild.
    ForgetBands();
    // Has to come before the buffers are filled, because the fill indices are the point numbers
    // set here.
    RecomputeBox();
    if (!m_iDrawable || !DeviceExists()) return;
    CreateVertexBuffer();
    if (!m_pxVertexBuffer || m_uPointCount == 0) return;
    FillVertexBuffer();
    if (m_iFilled && m_pxIndexBuffer) FillIndexBuffer();
}

void VZ_Line::CreateVertexBuffer()
{
    if (!m_iDrawable || m_uPointCount == 0) return;
    // A closed line repeats its first point at the end so that the outline strip returns to its
    // start: 5 points make 6 vertices.
    const UINT n = m_iClosed ? m_uPointCount + 1 : m_uPointCount;
    if (n != m_uVertexCount || !m_pxVertexBuffer) {
        VZ_Rendering::ReleaseVertexBuffer(m_pxVertexBuffer);
        // Default-pool buffers must be released before a device reset, which
        // InvalidateDeviceObjects does; the dynamic usage is what permits the discard lock used
        // for filling.
        m_pxVertexBuffer =
            VZ_Rendering::CreateVertexBuffer(n * kVertexStride, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, kVertexFVF,
                                             D3DPOOL_DEFAULT, u"VZ_Line::CreateVertexBuffer");
        m_uVertexCount = m_pxVertexBuffer ? n : 0;
    }
    // 16-bit indices reach 65535 vertices; a larger ring draws no fill rather than a wrong one.
    if (m_iClosed && m_iFilled && m_uPointCount >= 3 && n <= 65536) {
        // A simple ring of n points cuts into n - 2 triangles, so 5 points need 9 indices.
        const UINT uIndices = 3 * (m_uPointCount - 2);
        if (!m_pxIndexBuffer || uIndices != m_uIndexCount) {
            VZ_Rendering::ReleaseIndexBuffer(m_pxIndexBuffer);
            m_pxIndexBuffer = VZ_Rendering::CreateIndexBuffer(
                uIndices * sizeof(WORD), D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_DEFAULT);
            m_uIndexCount = m_pxIndexBuffer ? uIndices : 0;
            // The new buffer has no contents yet; a count of zero keeps the drawing methods off it
            // until FillIndexBuffer has succeeded.
            m_uTriangleCount = 0;
        }
    } else if (m_pxIndexBuffer) {
        VZ_Rendering::ReleaseIndexBuffer(m_pxIndexBuffer);
        m_uIndexCount = 0;
        m_uTriangleCount = 0;
    }
}

void VZ_Line::FillVertexBuffer()
{
    void* pData = nullptr;
    // A discard lock gives up the old contents, so the whole buffer is written again, even if a
    // single point moved.
    if (FAILED(m_pxVertexBuffer->Lock(0, 0, &pData, D3DLOCK_DISCARD)) || !pData) return;
    LineVertex* pxVertex = static_cast<LineVertex*>(pData);
    const VZ_LinePoint* p = m_pxFirstPoint;
    for (UINT i = 0; i < m_uPointCount; ++i, p = p->next) {
        const VZ_Vector2 uv = TextureCoordinates(p->x, p->z);
        pxVertex[i] = LineVertex{p->x, p->y, p->z, m_dwVertexColour, uv.x, uv.y};
    }
    // Only the outline needs this repeated vertex; the fill indices end at m_uPointCount - 1.
    if (m_iClosed) pxVertex[m_uPointCount] = pxVertex[0];
    m_pxVertexBuffer->Unlock();
}

void VZ_Line::FillIndexBuffer()
{
    std::vector<DWORD> xIndices;
    xIndices.reserve(m_uIndexCount);
    const UINT uTriangles = TriangulateArea(xIndices);
    void* pData = nullptr;
    // Cleared before the lock, so a failed lock leaves nothing to draw instead of a count that
    // belongs to older indices.
    m_uTriangleCount = 0;
    if (FAILED(m_pxIndexBuffer->Lock(0, 0, &pData, D3DLOCK_DISCARD)) || !pData) return;
    WORD* pwIndex = static_cast<WORD*>(pData);
    // Ear clipping may stop early and give fewer indices than the buffer holds; the triangle count
    // below follows what was really copied.
    const size_t uCount = xIndices.size() < m_uIndexCount ? xIndices.size() : m_uIndexCount;
    // The narrowing loses nothing: CreateVertexBuffer makes no index buffer for more than 65536
    // vertices, so the highest index is 65534.
    for (size_t i = 0; i < uCount; ++i) pwIndex[i] = static_cast<WORD>(xIndices[i]);
    m_pxIndexBuffer->Unlock();
    m_uTriangleCount = static_cast<UINT>(uCount / 3) < uTriangles ? static_cast<UINT>(uCount / 3) : uTriangles;
}

// --- Ear clipping ----------------------------------------------------------------------------------

UINT VZ_Line::TriangulateArea(std::vector<DWORD>& xIndices) const
{
    // Ear clipping: look for a corner that turns the same way as the outline and has no other ring
    // point in its triangle, emit that triangle, unlink the corner and start again, until three
    // points are left. Indices are appended, and they rely on the numbering done by RecomputeBox.
    if (m_uPointCount < 3) return 0;
    std::vector<EarNode>& xNodes = EarScratch();
    xNodes.resize(m_uPointCount);
    const VZ_LinePoint* p = m_pxFirstPoint;
    const int iCount = static_cast<int>(m_uPointCount);
    for (int i = 0; i < iCount; ++i, p = p->next)
        xNodes[i] = EarNode{p->x, p->y, p->z, p->index, (i + 1) % iCount, (i + iCount - 1) % iCount};
    // Compared directly with the results of Orientation, so both must use the same coding of 1 and
    // 2.
    const INT w = GetWinding();
    UINT uTriangles = 0;
    auto Emit = [&](int a, int b, int c) {
        xIndices.push_back(static_cast<DWORD>(xNodes[a].index));
        xIndices.push_back(static_cast<DWORD>(xNodes[b].index));
        xIndices.push_back(static_cast<DWORD>(xNodes[c].index));
        ++uTriangles;
    };
    int iStart = 0;
    int n = iCount;
    while (n > 3) {
        bool bFound = false;
        int ip = iStart;
        for (int k = 0; k < n; ++k, ip = xNodes[ip].next) {
            const int ia = xNodes[ip].prev, ib = xNodes[ip].next;
            const EarNode& a = xNodes[ia];
            const EarNode& pn = xNodes[ip];
            const EarNode& b = xNodes[ib];
            // A corner that turns against the outline is a dent, and a collinear one has no area;
            // neither can be an ear now, but clipping its neighbours may make it one later.
            if (Orientation(a, pn, b) != w) continue;
            bool bBlocked = false;
            for (int iq = xNodes[ib].next; iq != ia; iq = xNodes[iq].next) {
                const EarNode& q = xNodes[iq];
                // A point that coincides with a corner, as where an outline touches itself, would
                // count as lying on the edge and block the ear.
                if (SamePosition(q, a) || SamePosition(q, pn) || SamePosition(q, b)) continue;
                // The edges are taken against the winding, so a point inside or on an edge matches
                // w for none of them. For a (0,0), pn (4,0), b (0,4) and w = 2, the point (1,1)
                // gives 1, 1, 1 and blocks; (5,5) gives 1, 1, 2 and does not.
                if (Orientation(pn, a, q) != w && Orientation(a, b, q) != w && Orientation(b, pn, q) != w) {
                    bBlocked = true;
                    break;
                }
            }
            if (bBlocked) continue;
            Emit(ia, ip, ib);
            xNodes[ia].next = ib;
            xNodes[ib].prev = ia;
            // The start must remain a node that is still linked, since the next search and the
            // last triangle begin from it.
            if (ip == iStart) iStart = ib;
            --n;
            bFound = true;
            break;
        }
        // A full lap without an ear, possible on a self-crossing or degenerate outline, ends the
        // search; the triangles emitted so far are kept and n stays above 3, so no closing
        // triangle is added.
        if (!bFound) break;
    }
    // In a ring of three, prev is the point after next, so this keeps the ring's order.
    if (n == 3) Emit(iStart, xNodes[iStart].next, xNodes[iStart].prev);
    return uTriangles;
}

void VZ_Line::FillArea(VZ_LineAreaMesh& xMesh, float fHeight)
{
    // Needs no device. The indices count from this line's first point with no offset added, so
    // they fit a mesh that held no vertices before the call.
    if (m_uPointCount < 3) return;
    const VZ_LinePoint* p = m_pxFirstPoint;
    for (UINT i = 0; i < m_uPointCount; ++i, p = p->next) {
        const VZ_Vector2 uv = TextureCoordinates(p->x, p->z);
        xMesh.m_xPositions.insert(xMesh.m_xPositions.end(), {p->x, fHeight, p->z});
        xMesh.m_xTexCoords.insert(xMesh.m_xTexCoords.end(), {uv.x, uv.y});
    }
    if (m_iClosed) {
        const VZ_Vector2 uv = TextureCoordinates(m_pxFirstPoint->x, m_pxFirstPoint->z);
        xMesh.m_xPositions.insert(xMesh.m_xPositions.end(), {m_pxFirstPoint->x, m_pxFirstPoint->y, m_pxFirstPoint->z});
        xMesh.m_xTexCoords.insert(xMesh.m_xTexCoords.end(), {uv.x, uv.y});
    }
    TriangulateArea(xMesh.m_xIndices);
}

void VZ_Line::ReleaseBuffers()
{
    VZ_Rendering::ReleaseVertexBuffer(m_pxVertexBuffer);
    VZ_Rendering::ReleaseIndexBuffer(m_pxIndexBuffer);
    m_uVertexCount = m_uIndexCount = m_uTriangleCount = 0;
}

void VZ_Line::InvalidateDeviceObjects()
{
    if (!m_pxVertexBuffer) return;
    ReleaseBuffers();
    // Set only for a line that had a vertex buffer, so RestoreDeviceObjects rebuilds just those
    // lines.
    m_iDeviceLost = 1;
}

void VZ_Line::RestoreDeviceObjects()
{
    if (!m_iDeviceLost) return;
    // The points stay in ordinary memory, so a rebuild recovers both buffers completely.
    Rebuild(1);
    m_iDeviceLost = 0;
}

// --- Drawing -----------------------------------------------------------------------------------------

void VZ_Line::Render(DWORD)
{
    if (!m_iDrawable) return;
    // The vertices are already in world coordinates; a world matrix left by an earlier model would
    // displace the line.
    VZ_Rendering::SetWorldIdentity();
    RenderArea(LINE_DRAW_OUTLINE, 0xff000000);
}

void VZ_Line::RenderArea(DWORD dwFlags, DWORD dwColour)
{
    if (!m_iDrawable || !m_pxVertexBuffer) return;
    if ((dwFlags & LINE_DRAW_FILL) && m_iFilled && m_pxIndexBuffer) DrawFill(dwFlags, dwColour);
    if (dwFlags & LINE_DRAW_OUTLINE) DrawOutline(dwFlags, dwColour);
}

void VZ_Line::DrawFill(DWORD dwFlags, DWORD dwColour)
{
    if (m_uTriangleCount == 0) return;
    // An overlay takes mode 1 whatever its template says; other lines follow the template, or mode
    // 0 without one. A fill colour from the caller overrides both below.
    int iBlend = m_iType == VZ_ENTITY_TYPE_OVERLAY ? 1 : (m_pxTemplate ? m_pxTemplate->Translucency : 0);
    if (dwFlags & LINE_DRAW_FILL_COLOUR) {
        iBlend = 1;
        VZ_Rendering::SetTextureFactor(dwColour);
        Stage0From(D3DTA_TFACTOR);
    } else if (m_pxTemplate && m_pxTemplate->GetTexture() && m_pxTemplate->GetTexture()->GetTexture()) {
        Stage0From(D3DTA_TEXTURE);
        m_pxTemplate->GetTexture()->Bind(0);
    } else {
        VZ_Rendering::SetTextureFactor(m_pxTemplate ? static_cast<DWORD>(m_pxTemplate->Colour) : m_dwVertexColour);
        Stage0From(D3DTA_TFACTOR);
    }
    VZ_Rendering::SetBlendMode(iBlend);
    VZ_Rendering::SetAlphaTest(iBlend != 0 ? TRUE : FALSE);
    DisableStage1();
    VZ_Rendering::SetStreamSource(m_pxVertexBuffer, 0, kVertexStride);
    VZ_Rendering::SetIndices(m_pxIndexBuffer);
    VZ_Rendering::SetFVF(kVertexFVF);
    DrawIndexedPrims(D3DPT_TRIANGLELIST, 0, 0, m_uVertexCount, 0, m_uTriangleCount);
    // Back to mode 0 and no alpha test, so that the outline or the next draw does not inherit the
    // fill's settings.
    VZ_Rendering::SetBlendMode(0);
    VZ_Rendering::SetAlphaTest(FALSE);
}

void VZ_Line::DrawOutline(DWORD dwFlags, DWORD dwColour)
{
    if (m_uVertexCount < 2) return;
    DWORD dwOutline = 0xff000000;
    // Selection beats the caller's colour, except while a single point is picked; then the line
    // keeps its normal outline.
    if ((m_dwFlags & VZ_ENTITY_SELECTED) && !m_iPointPicked) dwOutline = 0xffffffff;
    else if (dwFlags & LINE_DRAW_OUTLINE_COLOUR) dwOutline = dwColour;
    VZ_Rendering::SetTexture(0, nullptr);
    VZ_Rendering::SetTextureFactor(dwOutline);
    Stage0From(D3DTA_TFACTOR);
    DisableStage1();
    VZ_Rendering::SetStreamSource(m_pxVertexBuffer, 0, kVertexStride);
    VZ_Rendering::SetFVF(kVertexFVF);
    // A strip has one segment fewer than vertices: a closed square has 5 vertices and 4 segments.
    DrawPrims(D3DPT_LINESTRIP, 0, m_uVertexCount - 1);
}

void VZ_Line::RenderAreaWithAlpha(INT iAlpha)
{
    if (!m_iDrawable || !m_iFilled || !m_pxVertexBuffer || !m_pxIndexBuffer || m_uTriangleCount == 0) return;
    if (!g_xLinesEffect.GetEffect()) return;
    // Used as the complete world-view-projection, since the vertices need no world transform.
    const VZ_Matrix& xViewProjection = LineServices().m_xViewProjection;
    g_xLinesEffect.Parameter(VZ_LinesEffect::kWorldViewProjection)
        .SetMatrix(reinterpret_cast<const D3DMATRIX*>(&xViewProjection));
    // Maps 0 to 255 onto 0 to 1, so 51 becomes 0.2.
    g_xLinesEffect.Parameter(VZ_LinesEffect::kAlpha).SetFloat(static_cast<float>(iAlpha) / 255.0f);
    g_xLinesEffect.Parameter(VZ_LinesEffect::kTexture)
        .SetTextureOf(m_pxTemplate ? m_pxTemplate->GetTexture() : nullptr);
    VZ_Rendering::SetStreamSource(m_pxVertexBuffer, 0, kVertexStride);
    VZ_Rendering::SetIndices(m_pxIndexBuffer);
    VZ_Rendering::SetFVF(kVertexFVF);
    RenderEffectTechnique& xTechnique = g_xLinesEffect.Technique(VZ_LinesEffect::kOverrideAlpha);
    if (xTechnique.Begin(0)) {
        DrawIndexedPrims(D3DPT_TRIANGLELIST, 0, 0, m_uVertexCount, 0, m_uTriangleCount);
        xTechnique.End();
    }
}

void VZ_Line::RenderAreaToStencil(DWORD dwReference)
{
    if (!m_iDrawable || !m_pxVertexBuffer || !m_pxIndexBuffer || m_uTriangleCount == 0) return;
    // The old depth test is kept for the end; with ALWAYS here, ground in front of the area cannot
    // stop the mark.
    const DWORD dwZFunc = VZ_Rendering::SetZFunc(D3DCMP_ALWAYS);
    VZ_Rendering::SetZWrite(FALSE);
    VZ_Rendering::SetRenderState(D3DRS_SHADEMODE, D3DSHADE_FLAT);
    VZ_Rendering::SetStencilEnable(TRUE);
    VZ_Rendering::SetStencilFunc(D3DCMP_ALWAYS);
    VZ_Rendering::SetStencilFail(D3DSTENCILOP_KEEP);
    VZ_Rendering::SetStencilZFail(D3DSTENCILOP_KEEP);
    // Both tests always pass, so each pixel the area covers receives the reference value.
    VZ_Rendering::SetStencilPass(D3DSTENCILOP_REPLACE);
    VZ_Rendering::SetStencilRef(dwReference);
    VZ_Rendering::SetStencilMask(0xffffffff);
    VZ_Rendering::SetStencilWriteMask(0xffffffff);
    VZ_Rendering::SetBlendMode(3);
    Stage0From(D3DTA_DIFFUSE);
    DisableStage1();
    VZ_Rendering::SetStreamSource(m_pxVertexBuffer, 0, kVertexStride);
    VZ_Rendering::SetIndices(m_pxIndexBuffer);
    VZ_Rendering::SetFVF(kVertexFVF);
    DrawIndexedPrims(D3DPT_TRIANGLELIST, 0, 0, m_uVertexCount, 0, m_uTriangleCount);
    VZ_Rendering::SetRenderState(D3DRS_SHADEMODE, D3DSHADE_GOURAUD);
    VZ_Rendering::SetZWrite(TRUE);
    VZ_Rendering::SetBlendMode(0);
    VZ_Rendering::SetZFunc(dwZFunc);
}
}  // namespace VZR
