/*
 * Draws one point sprite by writing its current position and colour into the vertex buffer shared
 * through VZ_PointSpriteManager. The constructor enters the sprite in the manager's list and the
 * destructor takes it out, but Render needs only the buffer, not a place in the list.
 */
#include "scenery/sky/VZ_PointSprite.h"

#include <cstring>

#include "foundation/VZ_Log.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_Texture.h"
#include "scenery/sky/VZ_PointSpriteManager.h"

namespace VZR {

VZ_PointSprite::VZ_PointSprite(float x, float y, float z, DWORD colour, VZ_Texture* texture)
    : m_vPosition(x, y, z), m_dwColour(colour), m_pxTexture(texture)
{
    VZ_PointSpriteManager::Add(this);
}

VZ_PointSprite::~VZ_PointSprite()
{
    // The neighbours hold pointers to this sprite, so it must be unlinked before its memory goes.
    VZ_PointSpriteManager::Remove(this);
    if (m_pxTexture != nullptr) ReleaseTextureRef(m_pxTexture);
}

void VZ_PointSprite::Render(int blendPreset)
{
    IDirect3DVertexBuffer9* buffer = VZ_PointSpriteManager::GetVertexBuffer();
    if (buffer == nullptr) return;

    struct Vertex {
        float x, y, z;
        DWORD colour;
    };
    // Position (12 bytes) and colour (4) must fill the 16-byte stride and follow the order of
    // kFVF.
    static_assert(sizeof(Vertex) == VZ_PointSpriteManager::kStride);
    void* data = nullptr;
    // Discarding hands out fresh memory, so sprites drawn one after another can reuse the single
    // vertex while earlier draws are still queued.
    if (FAILED(buffer->Lock(0, 0, &data, D3DLOCK_DISCARD)) || data == nullptr) return;
    const Vertex v{m_vPosition.x, m_vPosition.y, m_vPosition.z, m_dwColour};
    std::memcpy(data, &v, sizeof v);
    buffer->Unlock();

    VZ_Rendering::SetWorldIdentity();
    VZ_Rendering::SetTexture(0, m_pxTexture != nullptr ? m_pxTexture->GetTexture() : nullptr);
    VZ_Rendering::SetBlendMode(blendPreset);
    VZ_Rendering::SetRenderState(D3DRS_POINTSPRITEENABLE, TRUE);
    VZ_Rendering::SetRenderState(D3DRS_POINTSCALEENABLE, TRUE);
    // With only the squared-distance factor set, the size falls as 1 / distance before the range
    // below clamps it.
    VZ_Rendering::SetPointScale(0.0f, 0.0f, 1.0f);
    VZ_Rendering::SetPointSize(m_fSize);
    VZ_Rendering::SetPointSizeRange(m_fMinSize, m_fMaxSize);

    VZ_Rendering::SetStreamSource(buffer, 0, VZ_PointSpriteManager::kStride);
    VZ_Rendering::SetFVF(VZ_PointSpriteManager::kFVF);
    IDirect3DDevice9* device = VZ_Rendering::GetDevice();
    if (device == nullptr || FAILED(device->DrawPrimitive(D3DPT_POINTLIST, 0, 1)))
        LogMessage(u"ERROR WITH CALL TO DRAWPRIMITIVE\n   %d; %d; %d\n", 1, 0, 1);

    VZ_Rendering::SetRenderState(D3DRS_POINTSPRITEENABLE, FALSE);
    VZ_Rendering::SetRenderState(D3DRS_POINTSCALEENABLE, FALSE);
    VZ_Rendering::SetBlendMode(0);
}

}  // namespace VZR
