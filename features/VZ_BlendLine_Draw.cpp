// VZ_BlendLine: the device side: the strip's vertex and index buffers and the fill pass with
// the lines effect's blend technique.
#include <cmath>
#include <cstring>

#include "features/VZ_BaseTemplate.h"
#include "features/VZ_BlendLine.h"
#include "features/VZ_LineServices.h"
#include "render/RenderEffectTechnique.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_StandardEffects.h"
#include "render/VZ_Texture.h"

namespace VZR {
// Last device step of Rebuild, after BuildBand has filled both arrays. The stored counts describe
// the buffers as created, so a band of unchanged size reuses them.
void VZ_BlendLine::UploadBand()
{
    if (!m_iDrawable || !VZ_Rendering::GetDevice() || m_axBand.empty()) return;
    const UINT uVertices = static_cast<UINT>(m_axBand.size());
    if (uVertices != m_uVertexCount || !m_pxVertexBuffer) {
        VZ_Rendering::ReleaseVertexBuffer(m_pxVertexBuffer);
        m_pxVertexBuffer =
            VZ_Rendering::CreateVertexBuffer(uVertices * kVertexStride, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY,
                                             kVertexFVF, D3DPOOL_DEFAULT, u"VZ_BlendLine::Rebuild");
        // Zero after a failed creation, so the count never claims a buffer that is not there.
        m_uVertexCount = m_pxVertexBuffer ? uVertices : 0;
    }
    void* pData = nullptr;
    // Discard needs a dynamic buffer and gives up the old contents, so the whole band is written
    // each time.
    if (m_pxVertexBuffer && SUCCEEDED(m_pxVertexBuffer->Lock(0, 0, &pData, D3DLOCK_DISCARD)) && pData) {
        // The buffer is sized with kVertexStride but filled by sizeof(BandVertex); the two must
        // stay equal.
        std::memcpy(pData, m_axBand.data(), m_axBand.size() * sizeof(BandVertex));
        m_pxVertexBuffer->Unlock();
    }
    const UINT uIndices = static_cast<UINT>(m_awBandIndices.size());
    // Cleared first and set only after the indices are copied, so a missing or unlockable index
    // buffer leaves no triangles to draw. 24 indices give 8 triangles.
    m_uTriangleCount = 0;
    if (uIndices == 0) return;
    if (uIndices != m_uIndexCount || !m_pxIndexBuffer) {
        VZ_Rendering::ReleaseIndexBuffer(m_pxIndexBuffer);
        m_pxIndexBuffer = VZ_Rendering::CreateIndexBuffer(
            uIndices * sizeof(WORD), D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_DEFAULT);
        m_uIndexCount = m_pxIndexBuffer ? uIndices : 0;
    }
    if (m_pxIndexBuffer && SUCCEEDED(m_pxIndexBuffer->Lock(0, 0, &pData, D3DLOCK_DISCARD)) && pData) {
        std::memcpy(pData, m_awBandIndices.data(), uIndices * sizeof(WORD));
        m_pxIndexBuffer->Unlock();
        m_uTriangleCount = uIndices / 3;
    }
}

// Without a source or a vertex buffer neither pass runs. Otherwise the outline is drawn even when
// the fill is skipped.
void VZ_BlendLine::RenderArea(DWORD dwFlags, DWORD dwColour)
{
    if (!m_pxBlendSource || !m_pxVertexBuffer) return;
    if ((dwFlags & LINE_DRAW_FILL) && m_iFilled && m_pxIndexBuffer && m_uTriangleCount > 0 &&
        g_xLinesEffect.GetEffect()) {
        const VZ_Matrix& xViewProjection = LineServices().m_xViewProjection;
        g_xLinesEffect.Parameter(VZ_LinesEffect::kWorldViewProjection)
            .SetMatrix(reinterpret_cast<const D3DMATRIX*>(&xViewProjection));
        g_xLinesEffect.Parameter(VZ_LinesEffect::kAlpha).SetFloat(1.0f);
        // The surface texture is looked up at each draw, so a changed template on the source shows
        // without a rebuild.
        VZ_BaseTemplate* pxTemplate = m_pxBlendSource->GetTemplate();
        g_xLinesEffect.Parameter(VZ_LinesEffect::kTexture)
            .SetTextureOf(pxTemplate ? pxTemplate->GetTexture() : nullptr);
        g_xLinesEffect.Parameter(VZ_LinesEffect::kBlendMaskTexture).SetTextureOf(m_pxBlendTexture);
        // The source's texture turn and scale.
        const float r = m_pxBlendSource->m_fTextureRotation;
        // The scale is a divisor below, so 0 counts as 1.
        const float s = m_pxBlendSource->m_fTextureScale != 0.0f ? m_pxBlendSource->m_fTextureScale : 1.0f;
        // The rotation is in radians. Rotation 0 with scale 2 gives c = 0.5 and n = 0, a plain
        // factor of one half on both axes.
        const float c = std::cos(r) / s, n = std::sin(r) / s;
        const D3DMATRIX xTexture = {c, -n, 0, 0, n, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        g_xLinesEffect.Parameter(VZ_LinesEffect::kBlendRotScaleTextureMat).SetMatrix(&xTexture);
        VZ_Rendering::SetStreamSource(m_pxVertexBuffer, 0, kVertexStride);
        VZ_Rendering::SetIndices(m_pxIndexBuffer);
        VZ_Rendering::SetFVF(kVertexFVF);
        RenderEffectTechnique& xTechnique = g_xLinesEffect.Technique(VZ_LinesEffect::kBlendLine);
        // End is called only after a Begin that succeeded.
        if (xTechnique.Begin(0)) {
            DrawIndexedPrims(D3DPT_TRIANGLELIST, 0, 0, m_uVertexCount, 0, m_uTriangleCount);
            xTechnique.End();
        }
    }
    if (dwFlags & LINE_DRAW_OUTLINE) DrawOutline(dwFlags, dwColour);
}
}  // namespace VZR
