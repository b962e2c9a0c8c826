/*
 * Keeps the shared dynamic vertex buffer and a doubly linked list threaded through the sprites'
 * own next and prev pointers. Add appends at the tail, and Remove fills the gap with the tail
 * sprite. The buffer and the list live apart: losing and restoring the device touches only the
 * buffer.
 */
#include "scenery/sky/VZ_PointSpriteManager.h"

#include "foundation/VZ_Log.h"
#include "render/VZ_Rendering.h"
#include "scenery/sky/VZ_PointSprite.h"

namespace VZR {

namespace {
// Discard locks need a dynamic buffer, and Direct3D 9 does not allow those in the managed pool,
// hence the default pool and the release and restore round a device reset.
IDirect3DVertexBuffer9* MakeBuffer()
{
    return VZ_Rendering::CreateVertexBuffer(VZ_PointSpriteManager::kStride,
                                            D3DUSAGE_WRITEONLY | D3DUSAGE_DYNAMIC | D3DUSAGE_POINTS,
                                            VZ_PointSpriteManager::kFVF, D3DPOOL_DEFAULT, u"VZ_PointSpriteManager");
}
}  // namespace

bool VZ_PointSpriteManager::Initialise()
{
    if (s_pxVertexBuffer == nullptr) {
        s_pxVertexBuffer = MakeBuffer();
        if (s_pxVertexBuffer == nullptr) {
            LogMessage(u"VZ_PointSpriteManager::Initialise Failed to CreateVertexBuffer\n");
            return false;
        }
    }
    s_iCount = 0;
    return true;
}

// Must run before the device is reset: Direct3D 9 refuses a reset while a default-pool resource is
// alive.
void VZ_PointSpriteManager::InvalidateDeviceObjects()
{
    VZ_Rendering::ReleaseVertexBuffer(s_pxVertexBuffer);
}

void VZ_PointSpriteManager::RestoreDeviceObjects()
{
    if (s_pxVertexBuffer == nullptr) s_pxVertexBuffer = MakeBuffer();
}

void VZ_PointSpriteManager::Shutdown()
{
    VZ_Rendering::ReleaseVertexBuffer(s_pxVertexBuffer);
    for (VZ_PointSprite* s = s_pxFirst; s != nullptr;) {
        // The link is read before it is cleared, or the walk would stop at the first sprite.
        // Sprites that outlive this call find themselves unlisted when their destructors call
        // Remove.
        VZ_PointSprite* next = s->m_pxNext;
        s->m_pxNext = s->m_pxPrev = nullptr;
        s = next;
    }
    s_pxFirst = s_pxLast = nullptr;
    s_iCount = 0;
}

void VZ_PointSpriteManager::Add(VZ_PointSprite* sprite)
{
    // A sprite turned away keeps its null links, and Remove later passes over it.
    if (s_iCount >= kMaxSprites) return;
    ++s_iCount;
    sprite->m_pxNext = nullptr;
    sprite->m_pxPrev = s_pxLast;
    if (s_pxLast != nullptr) s_pxLast->m_pxNext = sprite;
    else s_pxFirst = sprite;
    s_pxLast = sprite;
}

void VZ_PointSpriteManager::Remove(VZ_PointSprite* sprite)
{
    // The list is searched because null links alone do not show that a sprite is unlisted: a lone
    // listed sprite has them too.
    VZ_PointSprite* s = s_pxFirst;
    while (s != nullptr && s != sprite) s = s->m_pxNext;
    if (s == nullptr) return;

    if (s_pxFirst == sprite && s_pxLast == sprite) {
        s_pxFirst = s_pxLast = nullptr;
    } else if (s_pxLast == sprite) {
        s_pxLast = sprite->m_pxPrev;
        s_pxLast->m_pxNext = nullptr;
    } else {
        // The last sprite fills the gap; the list's order is not kept.
        VZ_PointSprite* moved = s_pxLast;
        VZ_PointSprite* prev = sprite->m_pxPrev;
        VZ_PointSprite* next = sprite->m_pxNext;
        // Removing C from A B C D moves D next to B. The general case would link D to itself here,
        // since D is also the next sprite.
        if (next == moved) {
            moved->m_pxNext = nullptr;
        } else {
            // Removing B from A B C D cuts D off the tail, makes C the last and gives A D C.
            s_pxLast = moved->m_pxPrev;
            s_pxLast->m_pxNext = nullptr;
            moved->m_pxNext = next;
            next->m_pxPrev = moved;
        }
        moved->m_pxPrev = prev;
        if (prev != nullptr) prev->m_pxNext = moved;
        else s_pxFirst = moved;
    }
    sprite->m_pxNext = sprite->m_pxPrev = nullptr;
    --s_iCount;
}

}  // namespace VZR
