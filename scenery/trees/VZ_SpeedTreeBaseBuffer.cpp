/*
 * Copies one tree part's vertices and indices into device buffers and binds them for drawing.
 * Vertex size and format come from the part class's virtual methods, so one Create and one Bind
 * serve them all. Create comes first, since Bind passes on whatever buffers are held.
 */
#include "scenery/trees/VZ_SpeedTreeBaseBuffer.h"

#include <cstring>

#include "render/VZ_Rendering.h"

namespace VZR {

VZ_SpeedTreeBaseBuffer::~VZ_SpeedTreeBaseBuffer()
{
    if (m_pxVertices) m_pxVertices->Release();
    if (m_pxIndices) m_pxIndices->Release();
}

bool VZ_SpeedTreeBaseBuffer::Create(const void* pVertices, UINT uiVertexCount, const UINT* pIndices, UINT uiIndexCount)
{
    // Pointers are cleared as well as released, so an early return below cannot lead the
    // destructor to release them twice.
    if (m_pxVertices) {
        m_pxVertices->Release();
        m_pxVertices = nullptr;
    }
    if (m_pxIndices) {
        m_pxIndices->Release();
        m_pxIndices = nullptr;
    }
    m_uiVertexCount = 0;
    IDirect3DDevice9* device = VZ_Rendering::GetDevice();
    if (!device || uiVertexCount == 0) return false;
    const UINT vertexBytes = uiVertexCount * VertexSize();
    if (FAILED(device->CreateVertexBuffer(vertexBytes, D3DUSAGE_WRITEONLY, VertexFormat(), D3DPOOL_MANAGED,
                                          &m_pxVertices, nullptr)))
        return false;
    void* p = nullptr;
    if (FAILED(m_pxVertices->Lock(0, 0, &p, 0))) return false;
    std::memcpy(p, pVertices, vertexBytes);
    m_pxVertices->Unlock();
    // Set only once the vertices are copied; it stays set if the index buffer then fails.
    m_uiVertexCount = uiVertexCount;
    // A part without indices is a success and keeps m_pxIndices null.
    if (uiIndexCount == 0) return true;
    if (FAILED(device->CreateIndexBuffer(uiIndexCount * 4, D3DUSAGE_WRITEONLY, D3DFMT_INDEX32, D3DPOOL_MANAGED,
                                         &m_pxIndices, nullptr)))
        return false;
    if (FAILED(m_pxIndices->Lock(0, 0, &p, 0))) return false;
    std::memcpy(p, pIndices, uiIndexCount * 4);
    m_pxIndices->Unlock();
    return true;
}

void VZ_SpeedTreeBaseBuffer::Bind() const
{
    VZ_Rendering::SetStreamSource(m_pxVertices, 0, VertexSize());
    VZ_Rendering::SetIndices(m_pxIndices);
    VZ_Rendering::SetFVF(VertexFormat());
}

}  // namespace VZR
