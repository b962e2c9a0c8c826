/*
 * Keeps a dynamic vertex buffer of coloured points and draws it as one connected line. CreateVB
 * fixes the capacity, Lock sets the write pointer that AddPoint moves forward, and Unlock clears
 * it. A null write pointer means not locked, so AddPoint and Unlock then do nothing.
 */
#include "render/VZ_PolyLine.h"

#include <cstring>

#include "render/VZ_Rendering.h"

namespace VZR {

VZ_PolyLine::VZ_PolyLine(bool screenSpace)
    : m_dwFVF(screenSpace ? (D3DFVF_XYZRHW | D3DFVF_DIFFUSE) : (D3DFVF_XYZ | D3DFVF_DIFFUSE)),
      m_uStride(screenSpace ? 20u : 16u)
{
}

VZ_PolyLine::~VZ_PolyLine()
{
    Release();
}

void VZ_PolyLine::CreateVB(int points)
{
    Release();
    m_iCapacity = points > 0 ? points : 0;
    if (m_iCapacity == 0) return;
    m_pxBuffer.Reset(VZ_Rendering::CreateVertexBuffer(m_uStride * static_cast<UINT>(m_iCapacity),
                                                      D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, m_dwFVF, D3DPOOL_DEFAULT,
                                                      u"VZ_PolyLine::CreateVB"));
}

HRESULT VZ_PolyLine::Lock()
{
    if (m_pxBuffer == nullptr) return 0;
    void* locked = nullptr;
    const HRESULT result = m_pxBuffer->Lock(0, 0, &locked, D3DLOCK_DISCARD);
    m_pWrite = SUCCEEDED(result) ? static_cast<BYTE*>(locked) : nullptr;
    m_iCount = 0;
    return result;
}

void VZ_PolyLine::AddPoint(const VZ_Vector3& position, DWORD colour)
{
    if (m_pWrite == nullptr || m_iCount >= m_iCapacity) return;
    // The fourth value is the rhw of a screen-space vertex; world-space vertices copy just the
    // first three.
    float values[4] = {position.x, position.y, position.z, 1.0f};
    const size_t floats = m_uStride == 20u ? 4 : 3;
    std::memcpy(m_pWrite, values, floats * sizeof(float));
    std::memcpy(m_pWrite + floats * sizeof(float), &colour, sizeof(colour));
    m_pWrite += m_uStride;
    ++m_iCount;
}

void VZ_PolyLine::Unlock()
{
    if (m_pxBuffer != nullptr && m_pWrite != nullptr) m_pxBuffer->Unlock();
    m_pWrite = nullptr;
}

void VZ_PolyLine::Draw()
{
    if (m_pxBuffer == nullptr || m_iCapacity < 2) return;
    VZ_Rendering::SetTexture(0, nullptr);
    VZ_Rendering::SetStreamSource(m_pxBuffer, 0, m_uStride);
    VZ_Rendering::SetFVF(m_dwFVF);
    // A strip has one line fewer than points: 5 points give 4 lines.
    DrawPrims(D3DPT_LINESTRIP, 0, static_cast<UINT>(m_iCapacity - 1));
}

void VZ_PolyLine::Release()
{
    // A buffer still locked is unlocked before its reference is dropped.
    Unlock();
    m_pxBuffer.Reset();
}

void VZ_PolyLine::InvalidateDeviceObjects()
{
    Release();
    m_bLost = true;
}

}  // namespace VZR
