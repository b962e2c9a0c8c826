/*
 * Draws a square grid of coloured lines laid over the terrain, each vertex coloured by its height
 * against the grid's centre. Init makes the buffers and the fixed line indices, Place writes
 * world-space vertices when the centre or direction changes, and Render draws what Place last
 * wrote. Init therefore comes first and Place before Render. Around a device reset, Invalidate
 * gives up the vertex buffer and Recreate builds the grid again with the stored size, after which
 * Place has to fill it anew.
 */
#include "play/hud/VZ_GreenGrid.h"

#include "foundation/VZ_Log.h"
#include "golfphysics/VZ_GolfBall.h"
#include "render/VZ_Rendering.h"
#include "terrain/VZ_QTNode.h"

namespace VZR {
namespace {

// Clamps to 0..1 and rounds to nearest: 0.5 gives 127.5 + 0.5, so 128.
DWORD ToByte(float v)
{
    if (v >= 1.0f) return 255;
    if (v <= 0.0f) return 0;
    const int b = static_cast<int>(v * 255.0f + 0.5f);
    return static_cast<DWORD>(b > 255 ? 255 : b);
}

DWORD Pack(float r, float g, float b)
{
    return (255u << 24) | (ToByte(r) << 16) | (ToByte(g) << 8) | ToByte(b);
}

}  // namespace

// Runs from green through yellow to red above the centre and through cyan to blue below it,
// holding the last colour beyond 0.5. The ramps meet at 0.25, where both give pure yellow or cyan.
// For example, 0.375 gives red 1 and green 0.5, an orange.
DWORD VZ_GreenGrid::HeightColour(float d)
{
    if (d > 0.0f) {
        if (d <= 0.25f) return Pack(4.0f * d, 1.0f, 0.0f);
        if (d <= 0.5f) return Pack(1.0f, 1.0f - 4.0f * (d - 0.25f), 0.0f);
        return Pack(1.0f, 0.0f, 0.0f);
    }
    if (d < 0.0f) {
        const float e = -d;
        if (e <= 0.25f) return Pack(0.0f, 1.0f, 4.0f * e);
        if (e <= 0.5f) return Pack(0.0f, 1.0f - 4.0f * (e - 0.25f), 1.0f);
        return Pack(0.0f, 0.0f, 1.0f);
    }
    return Pack(0.0f, 1.0f, 0.0f);
}

// Writes 2 * n * n indices, rows first and then columns: n = 3 gives 0 1 2, 3 4 5, 6 7 8, then 0 3
// 6, 1 4 7, 2 5 8. Indices are 16-bit, so n may be at most 256.
void VZ_GreenGrid::FillIndices(uint16_t* out, uint32_t n)
{
    for (uint32_t r = 0; r < n; ++r)
        for (uint32_t c = 0; c < n; ++c) *out++ = static_cast<uint16_t>(r * n + c);
    for (uint32_t c = 0; c < n; ++c)
        for (uint32_t r = 0; r < n; ++r) *out++ = static_cast<uint16_t>(c + r * n);
}

void VZ_GreenGrid::Init(float cell, uint32_t n)
{
    m_fCell = cell;
    m_uSize = n;
    m_pxVertices = VZ_Rendering::CreateVertexBuffer(n * n * sizeof(Vertex), D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, kFVF,
                                                    D3DPOOL_DEFAULT, u"VZ_GreenGrid::Init");
    // Four bytes per vertex: one 16-bit index for its row line and one for its column line.
    m_pxIndices = VZ_Rendering::CreateIndexBuffer(n * n * 4, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED);
    if (m_pxIndices != nullptr) {
        void* data = nullptr;
        if (SUCCEEDED(m_pxIndices->Lock(0, 0, &data, 0)) && data != nullptr) {
            FillIndices(static_cast<uint16_t*>(data), n);
            m_pxIndices->Unlock();
        }
    }
    // A position no real placement has, so the next Place cannot match it and skip filling the new
    // buffer.
    m_vLastCentre = m_vLastDirection = VZ_Vector3(1e30f, 1e30f, 1e30f);
}

void VZ_GreenGrid::Recreate()
{
    if (!m_bLost) return;
    // Frees the index buffer that Invalidate kept, since Init creates both buffers again.
    Release();
    Init(m_fCell, m_uSize);
    m_bLost = false;
}

void VZ_GreenGrid::Invalidate()
{
    // Direct3D 9 cannot reset a device while default-pool buffers exist; the managed index buffer
    // may stay.
    VZ_Rendering::ReleaseVertexBuffer(m_pxVertices);
    m_bLost = true;
}

void VZ_GreenGrid::Release()
{
    VZ_Rendering::ReleaseVertexBuffer(m_pxVertices);
    VZ_Rendering::ReleaseIndexBuffer(m_pxIndices);
}

void VZ_GreenGrid::Place(const VZ_Vector3& dir, const VZ_Vector3& centre)
{
    if (m_pxVertices == nullptr) return;
    if (centre.x == m_vLastCentre.x && centre.y == m_vLastCentre.y && centre.z == m_vLastCentre.z &&
        dir.x == m_vLastDirection.x && dir.y == m_vLastDirection.y && dir.z == m_vLastDirection.z)
        return;
    m_vLastCentre = centre;
    m_vLastDirection = dir;
    // Horizontal and at right angles to dir. Both steps scale with dir's length, so dir must be a
    // horizontal unit vector for cells of the set size.
    const VZ_Vector3 side(dir.z, 0.0f, -dir.x);
    const float half = static_cast<float>(m_uSize) * m_fCell * 0.5f;
    const float sx = centre.x - side.x * half - dir.x * half;
    const float sz = centre.z - side.z * half - dir.z * half;
    void* data = nullptr;
    // Discarding drops the old contents, so the loops below must write every vertex.
    if (FAILED(m_pxVertices->Lock(0, 0, &data, D3DLOCK_DISCARD)) || data == nullptr) return;
    const VZ_QTNode* terrain = VZ_GolfBall::GetContext().m_pxTerrain;
    Vertex* v = static_cast<Vertex*>(data);
    for (uint32_t r = 0; r < m_uSize; ++r) {
        const float fr = static_cast<float>(r) * m_fCell;
        for (uint32_t c = 0; c < m_uSize; ++c) {
            const float fc = static_cast<float>(c) * m_fCell;
            const float x = sx + dir.x * fr + side.x * fc;
            const float z = sz + dir.z * fr + side.z * fc;
            // The colour uses this height, while the vertex is raised another 0.005 to keep the
            // lines clear of the ground.
            const float h = (terrain != nullptr ? terrain->GetHeight(x, z) : 0.0f) + 0.001f;
            *v++ = Vertex{x, h + 0.005f, z, HeightColour(h - centre.y)};
        }
    }
    m_pxVertices->Unlock();
    ++m_iFills;
}

void VZ_GreenGrid::Render() const
{
    if (!IsBuilt()) return;
    const uint32_t n = m_uSize;
    // The vertices already hold world positions, so a world matrix left by an earlier draw would
    // displace the grid.
    VZ_Rendering::SetWorldIdentity();
    VZ_Rendering::SetTexture(0, nullptr);
    VZ_Rendering::SetBlendMode(1);
    VZ_Rendering::SetStreamSource(m_pxVertices, 0, sizeof(Vertex));
    VZ_Rendering::SetIndices(m_pxIndices);
    VZ_Rendering::SetFVF(kFVF);
    VZ_Rendering::SetRenderState(static_cast<D3DRENDERSTATETYPE>(24), 0);
    for (uint32_t r = 0; r < n; ++r) DrawIndexedPrims(D3DPT_LINESTRIP, 0, 0, n * n, r * n, n - 1);
    if (n == 1) return;
    // Column strips start after the n * n row indices: with n = 3, column 1 begins at index 12.
    for (uint32_t c = 0; c < n; ++c) DrawIndexedPrims(D3DPT_LINESTRIP, 0, 0, n * n, n * n + c * n, n - 1);
}

}  // namespace VZR
