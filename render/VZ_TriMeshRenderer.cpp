/*
 * Lends buffer slots to meshes and draws from them. The three public draw calls only pack their
 * parameters for Render, which first draws the meshes that already hold slots and then takes each
 * remaining one through GrowFor, ChooseSlot, Attach and DrawSlot, in that order. Ages are measured
 * with a counter that Render raises once per call, so a base, a blend and an overlay pass use
 * three values. A link has two ends, pxUser in the slot and m_pxRenderer with m_iSlot in the mesh,
 * and both must be cleared when a slot changes hands.
 */
#include "render/VZ_TriMeshRenderer.h"

#include <cstring>

#include "foundation/VZ_Log.h"
#include "render/RenderEffect.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_TriMeshGeometry.h"

namespace VZR {
VZ_TriMeshRenderer::VZ_TriMeshRenderer(DWORD uSlotCount, DWORD uVertexBufferSize, DWORD uIndexBufferSize,
                                       DWORD dwVertexFormat, D3DFORMAT eIndexFormat, DWORD uVertexStride)
    : m_dwVertexFormat(dwVertexFormat), m_uVertexStride(uVertexStride), m_eIndexFormat(eIndexFormat),
      m_uVertexBufferSize(uVertexBufferSize), m_uIndexBufferSize(uIndexBufferSize), m_uSlotCount(uSlotCount)
{
    LogMessage(u"TriMesh Renderer: Largest VB = %d bytes\n", static_cast<int>(m_uVertexBufferSize));
    LogMessage(u"TriMesh Renderer: Largest IB = %d bytes\n", static_cast<int>(m_uIndexBufferSize));
    LogMessage(u"TriMesh Renderer: Num slots = %d\n", static_cast<int>(m_uSlotCount));
    // The product is taken in 64 bits because slots times size can pass 4 GB. With 128 slots of
    // 65536 bytes it is 8388608, logged as 8192 KB ( 8 MB ).
    const uint64_t uVertexTotal = static_cast<uint64_t>(m_uSlotCount) * m_uVertexBufferSize;
    const uint64_t uIndexTotal = static_cast<uint64_t>(m_uSlotCount) * m_uIndexBufferSize;
    LogMessage(u"TriMesh Renderer: Total VBs = %d KB ( %d MB )\n", static_cast<int>(uVertexTotal >> 10),
               static_cast<int>(uVertexTotal >> 20));
    LogMessage(u"TriMesh Renderer: Total IBs = %d KB ( %d MB )\n", static_cast<int>(uIndexTotal >> 10),
               static_cast<int>(uIndexTotal >> 20));
    m_xSlots.resize(m_uSlotCount);
    RestoreDeviceObjects();
}

VZ_TriMeshRenderer::~VZ_TriMeshRenderer()
{
    // Meshes may outlive the renderer, and their destructors call Detach through m_pxRenderer, so
    // every link has to be gone before the slots are.
    InvalidateDeviceObjects();
    DetachAll();
    m_xSlots.clear();
}

DWORD VZ_TriMeshRenderer::RestoreDeviceObjects()
{
    if (m_uSlotCount == 0) return 0;
    m_uSlotsCreated = 0;
    for (DWORD i = 0; i < m_uSlotCount; ++i) {
        if (i >= m_xSlots.size()) m_xSlots.emplace_back();
        Slot& xSlot = m_xSlots[i];
        xSlot.pxVertexBuffer.Reset(VZ_Rendering::CreateVertexBuffer(
            m_uVertexBufferSize, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, m_dwVertexFormat, D3DPOOL_DEFAULT,
            u"VZ_TriMeshRenderer::RestoreDeviceObjects"));
        xSlot.pxIndexBuffer.Reset(VZ_Rendering::CreateIndexBuffer(
            m_uIndexBufferSize, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, m_eIndexFormat, D3DPOOL_DEFAULT));
        // Only the slot's end of the link is cleared here, so linked meshes must be unlinked
        // first, as InvalidateDeviceObjects does. A mesh that kept its m_iSlot would bring
        // DrawSlot to a null user.
        xSlot.pxUser = nullptr;
        xSlot.uLastDraw = 0;
        ++m_uSlotsCreated;
    }
    if (m_uSlotsEverCreated < m_uSlotCount) m_uSlotsEverCreated = m_uSlotCount;
    return m_uSlotsCreated;
}

void VZ_TriMeshRenderer::InvalidateDeviceObjects()
{
    // Default-pool buffers must be released before a device reset. Their contents are lost with
    // them, so the meshes are unlinked too and will be copied in again at their next draw.
    for (Slot& xSlot : m_xSlots) {
        xSlot.pxVertexBuffer.Reset();
        xSlot.pxIndexBuffer.Reset();
        if (xSlot.pxUser) {
            xSlot.pxUser->m_pxRenderer = nullptr;
            xSlot.pxUser->m_iSlot = -1;
            xSlot.pxUser = nullptr;
        }
    }
    m_uSlotsCreated = 0;
}

void VZ_TriMeshRenderer::DetachAll()
{
    for (Slot& xSlot : m_xSlots) {
        if (xSlot.pxUser) {
            xSlot.pxUser->m_pxRenderer = nullptr;
            xSlot.pxUser->m_iSlot = -1;
        }
        xSlot.pxUser = nullptr;
        xSlot.uLastDraw = 0;
    }
}

void VZ_TriMeshRenderer::Detach(VZ_TriMeshGeometry* pxMesh)
{
    // The slot is emptied only if it still belongs to this mesh, so a stale index cannot unlink
    // another one. Its uLastDraw stays, so the freed slot keeps its place in the age order.
    if (pxMesh->m_iSlot >= 0 && pxMesh->m_iSlot < static_cast<int>(m_xSlots.size()) &&
        m_xSlots[pxMesh->m_iSlot].pxUser == pxMesh)
        m_xSlots[pxMesh->m_iSlot].pxUser = nullptr;
    pxMesh->m_pxRenderer = nullptr;
    pxMesh->m_iSlot = -1;
}

int VZ_TriMeshRenderer::ChooseSlot() const
{
    int iBest = -1;
    for (int i = 0; i < static_cast<int>(m_xSlots.size()); ++i) {
        // The strict comparison gives ties to the lowest index. With two slots and four new
        // meshes, the first two take slots 0 and 1; both then carry the current count, so the
        // third and fourth both go through slot 0. The result is -1 only when there are no slots,
        // which Render rules out.
        if (iBest < 0 || m_xSlots[i].uLastDraw < m_xSlots[iBest].uLastDraw) iBest = i;
    }
    return iBest;
}

// A mesh that does not fit the slots: every slot is made again at the larger size (they must
// stay equal so that any mesh fits any slot), and every mesh copies itself in again.
void VZ_TriMeshRenderer::GrowFor(const VZ_TriMeshGeometry& xMesh)
{
    // Each size grows on its own and never shrinks. For slots of 3200 and 1200 bytes, a mesh of
    // 150 vertices (4800 bytes) and 300 indices (1200 bytes) raises only the vertex size.
    if (xMesh.GetVertexDataSize() <= m_uVertexBufferSize && xMesh.GetIndexDataSize() <= m_uIndexBufferSize) return;
    if (xMesh.GetVertexDataSize() > m_uVertexBufferSize) m_uVertexBufferSize = xMesh.GetVertexDataSize();
    if (xMesh.GetIndexDataSize() > m_uIndexBufferSize) m_uIndexBufferSize = xMesh.GetIndexDataSize();
    LogMessage(u"TriMesh Renderer: slots grown to VB = %d bytes, IB = %d bytes\n",
               static_cast<int>(m_uVertexBufferSize), static_cast<int>(m_uIndexBufferSize));
    // Read before InvalidateDeviceObjects sets the count to 0. If the buffers were already
    // released, only the new sizes are kept, and the next RestoreDeviceObjects uses them.
    const bool bHadBuffers = m_uSlotsCreated != 0;
    InvalidateDeviceObjects();
    if (bHadBuffers) RestoreDeviceObjects();
}

void VZ_TriMeshRenderer::Attach(int iSlot, VZ_TriMeshGeometry* pxMesh)
{
    Slot& xSlot = m_xSlots[iSlot];
    // A mesh already in this slot is not copied again, so changed arrays reach the device only
    // after the link has been broken.
    if (xSlot.pxUser == pxMesh) return;
    if (xSlot.pxUser) {
        xSlot.pxUser->m_pxRenderer = nullptr;
        xSlot.pxUser->m_iSlot = -1;
    }
    if (pxMesh->m_pxRenderer) pxMesh->m_pxRenderer->Detach(pxMesh);
    xSlot.pxUser = pxMesh;
    pxMesh->m_pxRenderer = this;
    pxMesh->m_iSlot = iSlot;
    ++m_uCopies;
    void* pData = nullptr;
    if (xSlot.pxVertexBuffer) {
        // Discarding lets the driver hand out fresh memory, so draws already issued from this
        // buffer for an evicted mesh keep their data.
        HRESULT hr = xSlot.pxVertexBuffer->Lock(0, 0, &pData, D3DLOCK_DISCARD);
        CheckDirectXResult(hr);
        if (SUCCEEDED(hr) && pData && !pxMesh->m_xVertices.empty())
            std::memcpy(pData, pxMesh->m_xVertices.data(), pxMesh->GetVertexDataSize());
        CheckDirectXResult(xSlot.pxVertexBuffer->Unlock());
    }
    pData = nullptr;
    if (xSlot.pxIndexBuffer) {
        HRESULT hr = xSlot.pxIndexBuffer->Lock(0, 0, &pData, D3DLOCK_DISCARD);
        CheckDirectXResult(hr);
        if (SUCCEEDED(hr) && pData && !pxMesh->m_xIndices.empty())
            std::memcpy(pData, pxMesh->m_xIndices.data(), pxMesh->GetIndexDataSize());
        CheckDirectXResult(xSlot.pxIndexBuffer->Unlock());
    }
}

void VZ_TriMeshRenderer::DrawSlot(int iSlot, Pass ePass, const PassParameters& xParameters)
{
    Slot& xSlot = m_xSlots[iSlot];
    VZ_TriMeshGeometry& xMesh = *xSlot.pxUser;
    VZ_Rendering::SetStreamSource(xSlot.pxVertexBuffer, 0, m_uVertexStride);
    auto Draw = [&](DWORD uStart, DWORD uCount) {
        if (uCount == 0 || xMesh.m_xVertices.empty() || !xSlot.pxIndexBuffer) return;
        VZ_Rendering::SetIndices(xSlot.pxIndexBuffer);
        // Indices count from the mesh's own first vertex, as each slot holds one mesh from offset
        // 0. Three indices make a triangle, so a count of 300 draws 100.
        DrawIndexedPrims(D3DPT_TRIANGLELIST, 0, 0, xMesh.GetVertexCount(), uStart, uCount / 3);
    };
    if (ePass == Pass::Base || ePass == Pass::Overlay) {
        for (const VZ_TriMeshBatch& xBatch : ePass == Pass::Base ? xMesh.m_xSurfaces : xMesh.m_xOverlays) {
            xParameters.pxFirst->SetTextureOf(xBatch.pxTexture);
            // Parameters changed inside an active effect pass reach the device only when
            // committed, so this must come between setting them and drawing.
            xParameters.pxEffect->CommitChanges();
            Draw(xBatch.uStartIndex, xBatch.uIndexCount);
        }
    } else {
        for (const VZ_TriMeshBlendBatch& xBatch : xMesh.m_xBlends) {
            xParameters.pxFirst->SetTextureOf(xBatch.pxFirst);
            xParameters.pxSecond->SetTextureOf(xBatch.pxSecond);
            xParameters.pxMatrix->SetFloat4(xBatch.afRotScale);
            xParameters.pxEffect->CommitChanges();
            Draw(xBatch.uStartIndex, xBatch.uIndexCount);
        }
    }
    // The slot's stamp ranks it in ChooseSlot; the mesh's stamp tells the second loop of Render
    // that it is done.
    xSlot.uLastDraw = m_uFrameCounter;
    xMesh.m_uLastDraw = m_uFrameCounter;
}

void VZ_TriMeshRenderer::Render(const std::vector<VZ_TriMeshGeometry*>& xMeshes, Pass ePass,
                                const PassParameters& xParameters)
{
    // Raised before drawing, so the first pass uses 1 and a new or cleared mesh, whose stamp is 0,
    // does not look drawn.
    ++m_uFrameCounter;
    VZ_Rendering::SetFVF(m_dwVertexFormat);
    if (!m_xSlots.empty()) {
        // Slot holders go first: once drawn they may be evicted by the loop below at no loss,
        // while evicting them earlier would cost another copy.
        for (VZ_TriMeshGeometry* pxMesh : xMeshes) {
            if (pxMesh && pxMesh->m_pxRenderer == this && pxMesh->m_iSlot >= 0)
                DrawSlot(pxMesh->m_iSlot, ePass, xParameters);
        }
        for (VZ_TriMeshGeometry* pxMesh : xMeshes) {
            if (!pxMesh || pxMesh->m_uLastDraw == m_uFrameCounter) continue;
            // Growing unlinks every mesh, but those drawn in this pass keep their stamp and are
            // not drawn again. It must precede ChooseSlot and Attach, which need the final
            // buffers.
            GrowFor(*pxMesh);
            const int iSlot = ChooseSlot();
            Attach(iSlot, pxMesh);
            DrawSlot(iSlot, ePass, xParameters);
        }
    }
    VZ_Rendering::SetStreamSource(nullptr, 0, 0);
}

void VZ_TriMeshRenderer::RenderMeshes(const std::vector<VZ_TriMeshGeometry*>& xMeshes, RenderEffect& xEffect,
                                      RenderEffectParameter& xTexture)
{
    Render(xMeshes, Pass::Base, {&xEffect, &xTexture, nullptr, nullptr});
}

void VZ_TriMeshRenderer::RenderMeshBlends(const std::vector<VZ_TriMeshGeometry*>& xMeshes, RenderEffect& xEffect,
                                          RenderEffectParameter& xFirst, RenderEffectParameter& xSecond,
                                          RenderEffectParameter& xMatrix)
{
    Render(xMeshes, Pass::Blend, {&xEffect, &xFirst, &xSecond, &xMatrix});
}

void VZ_TriMeshRenderer::RenderMeshOverlays(const std::vector<VZ_TriMeshGeometry*>& xMeshes, RenderEffect& xEffect,
                                            RenderEffectParameter& xTexture)
{
    Render(xMeshes, Pass::Overlay, {&xEffect, &xTexture, nullptr, nullptr});
}
}  // namespace VZR
