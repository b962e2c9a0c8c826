// The 2D quad queue of the rendering module: three lists per layer, copied into a fixed pool,
// drawn once a frame through one vertex buffer used as four blocks in turn.
#include <cstring>

#include "foundation/VZ_Log.h"
#include "render/VZ_RenderingState.h"

namespace VZR {

namespace {

struct QuadVertex {
    float x, y, z, rhw;
    DWORD colour;
    float u, v;
};
static_assert(sizeof(QuadVertex) == kQuadVertexStride, "quad vertex layout");

VZ_QuadQueueState& Queue()
{
    return RenderingState().xQuads;
}

void Enqueue(VZ_Quad2D& quad, VZ_Quad2D* (&lists)[VZ_Quad2D::kLayerCount], int listKind, DWORD argument)
{
    VZ_QuadQueueState& q = Queue();
    if (q.bClip && !VZ_Rendering::ClipQuad(quad)) return;
    if (q.iQueued >= kQuadPoolSize) return;
    VZ_Quad2D& slot = q.axPool[q.iQueued++];
    slot = quad;
    slot.pxNext = nullptr;
    if (listKind == 0) slot.dwFlags = argument;
    if (listKind == 1) slot.iBlendPreset = static_cast<INT>(argument);
    const int layer = quad.iLayer >= 0 && quad.iLayer < VZ_Quad2D::kLayerCount ? quad.iLayer : 0;
    slot.pxNext = lists[layer];
    lists[layer] = &slot;
}

float LayerDepth(int layer)
{
    return layer == VZ_Quad2D::kLayerCount - 1 ? 1.0f : static_cast<float>(layer) / 65535.0f;
}

// The flush's walk through the vertex buffer: one block at a time, each drawn when full or
// when the state changes, then the next block (the first written after block 0 is opened with
// DISCARD, the others with NOOVERWRITE, so no block the device may still read is written). A
// batch is gathered in memory and only the vertices it used are copied into the buffer: a lock
// of the whole block would send all of it to the device for every batch.
class QuadWriter {
public:
    explicit QuadWriter(IDirect3DVertexBuffer9* buffer) : m_buffer(buffer) {}

    bool OpenFirst()
    {
        Queue().uBlockFirstVertex = 0;
        m_discard = true;
        return true;
    }

    // Draws what is pending and opens the next block; false when the buffer could not be locked.
    bool DrawAndAdvance()
    {
        if (!DrawPending()) return false;
        VZ_QuadQueueState& q = Queue();
        q.uBlockFirstVertex += kQuadBlockVertices;
        if (q.uBlockFirstVertex >= kQuadBufferVertices) {
            q.uBlockFirstVertex = 0;
            m_discard = true;
        }
        return true;
    }

    bool DrawPending()
    {
        const UINT count = m_pending;
        m_pending = 0;
        if (count < 3) return true;
        void* bytes = nullptr;
        const UINT offset = Queue().uBlockFirstVertex * kQuadVertexStride;
        if (FAILED(m_buffer->Lock(offset, count * kQuadVertexStride, &bytes,
                                  m_discard ? D3DLOCK_DISCARD : D3DLOCK_NOOVERWRITE)) ||
            bytes == nullptr)
            return false;
        m_discard = false;
        std::memcpy(bytes, Batch(), count * kQuadVertexStride);
        m_buffer->Unlock();
        DrawPrims(D3DPT_TRIANGLELIST, Queue().uBlockFirstVertex, count / 3);
        return true;
    }

    UINT Pending() const { return m_pending; }

    // Two triangles: top-left, top-right, bottom-right, then top-left, bottom-right, bottom-left.
    bool Write(const VZ_Quad2D& quad, float layerDepth)
    {
        const float z = (quad.dwFlags & VZ_Quad2D::kOwnDepth) ? quad.fDepth : layerDepth;
        static const int kOrder[6] = {0, 1, 2, 0, 2, 3};
        QuadVertex* vertices = Batch();
        for (int corner : kOrder) {
            vertices[m_pending++] =
                QuadVertex{quad.axCorners[corner].x, quad.axCorners[corner].y, z, 1.0f, quad.adwColours[corner],
                           quad.axUVs[corner].x,     quad.axUVs[corner].y};
        }
        if (m_pending == kQuadBlockVertices) return DrawAndAdvance();
        return true;
    }

private:
    // One block's vertices, gathered before they are copied; the main thread's flush only.
    static QuadVertex* Batch()
    {
        static QuadVertex s_axBatch[kQuadBlockVertices];
        return s_axBatch;
    }

    IDirect3DVertexBuffer9* m_buffer;
    UINT m_pending = 0;
    bool m_discard = true;
};

void SetAddress(DWORD mode)
{
    VZ_Rendering::SetSamplerAddressU(0, mode);
    VZ_Rendering::SetSamplerAddressV(0, mode);
}

// The opaque pass: layers front to back; batches break on texture, alpha test or wrapping.
bool DrawOpaque(QuadWriter& writer, IDirect3DBaseTexture9*& texture)
{
    bool alphaTest = true, wrap = false;
    for (int layer = 0; layer < VZ_Quad2D::kLayerCount; ++layer) {
        const float z = LayerDepth(layer);
        for (const VZ_Quad2D* quad = Queue().apxOpaque[layer]; quad != nullptr; quad = quad->pxNext) {
            const bool quadAlphaTest = (quad->dwFlags & VZ_Quad2D::kNoAlphaTest) == 0;
            const bool quadWrap = (quad->dwFlags & VZ_Quad2D::kWrap) != 0;
            if (quad->pxTexture != texture || quadAlphaTest != alphaTest || quadWrap != wrap) {
                if (!writer.DrawAndAdvance()) return false;
                VZ_Rendering::SetTexture(0, quad->pxTexture);
                VZ_Rendering::SetAlphaTest(quadAlphaTest ? TRUE : FALSE);
                SetAddress(quadWrap ? D3DTADDRESS_WRAP : D3DTADDRESS_CLAMP);
                texture = quad->pxTexture;
                alphaTest = quadAlphaTest;
                wrap = quadWrap;
            }
            if (!writer.Write(*quad, z)) return false;
        }
    }
    return true;
}

// The translucent pass: layers back to front, each layer's blended list then its alpha list.
bool DrawTranslucent(QuadWriter& writer, IDirect3DBaseTexture9*& texture, int& preset)
{
    VZ_QuadQueueState& q = Queue();
    for (int layer = VZ_Quad2D::kLayerCount - 1; layer >= 0; --layer) {
        const float z = LayerDepth(layer);
        for (int list = 0; list < 2; ++list) {
            for (const VZ_Quad2D* quad = list == 0 ? q.apxBlended[layer] : q.apxAlpha[layer]; quad != nullptr;
                 quad = quad->pxNext) {
                const int quadPreset = list == 0 ? quad->iBlendPreset : 1;
                if (quad->pxTexture != texture || quadPreset != preset) {
                    if (!writer.DrawAndAdvance()) return false;
                    VZ_Rendering::SetTexture(0, quad->pxTexture);
                    if (quadPreset != preset) VZ_Rendering::SetBlendMode(quadPreset);
                    texture = quad->pxTexture;
                    preset = quadPreset;
                }
                if (!writer.Write(*quad, z)) return false;
            }
        }
    }
    return true;
}

}  // namespace

void SetQuadStageStates()
{
    using namespace VZ_Rendering;
    SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
}

void SetDiffuseStageStates()
{
    using namespace VZ_Rendering;
    SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
    SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
}

void EmptyQuadQueue()
{
    VZ_QuadQueueState& q = Queue();
    q.iQueued = 0;
    for (int layer = 0; layer < VZ_Quad2D::kLayerCount; ++layer)
        q.apxOpaque[layer] = q.apxBlended[layer] = q.apxAlpha[layer] = nullptr;
}

void CreateQuadVertexBuffer(const WCHAR* caller)
{
    VZ_RenderingState& s = RenderingState();
    if (s.pxQuadVertexBuffer != nullptr) return;
    s.pxQuadVertexBuffer.Reset(VZ_Rendering::CreateVertexBuffer(
        kQuadBufferVertices * kQuadVertexStride, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY | D3DUSAGE_DONOTCLIP, kQuadFVF,
        D3DPOOL_DEFAULT, caller));
    EmptyQuadQueue();
}

namespace VZ_Rendering {

void AddOpaqueQuad(VZ_Quad2D& quad, DWORD flags)
{
    Enqueue(quad, Queue().apxOpaque, 0, flags);
}

void AddQuad(VZ_Quad2D& quad, int preset)
{
    Enqueue(quad, Queue().apxBlended, 1, static_cast<DWORD>(preset));
}

void AddAlphaQuad(VZ_Quad2D& quad)
{
    Enqueue(quad, Queue().apxAlpha, 2, 0);
}

void AddWarmUpQuad(IDirect3DBaseTexture9* texture, int preset)
{
    // Above the screen's top edge: drawn with the queue's states, nothing of it shown.
    VZ_Quad2D quad;
    quad.Initialise();
    quad.SetRect(0.0f, -16.0f, 8.0f, 8.0f);
    quad.SetUVCorners(0.0f, 0.0f, 1.0f, 1.0f);
    quad.SetColour(0);
    quad.pxTexture = texture;
    quad.iLayer = VZ_Quad2D::kLayerCount - 1;
    AddQuad(quad, preset);
}

void SetClipRect(float x, float y, float width, float height)
{
    VZ_QuadQueueState& q = Queue();
    q.fClipLeft = x;
    q.fClipTop = y;
    q.fClipWidth = width;
    q.fClipHeight = height;
    q.bClip = true;
}

void ClearClip()
{
    Queue().bClip = false;
}

int GetQueuedQuadCount()
{
    return Queue().iQueued;
}

const VZ_Quad2D* GetQueuedQuad(int index)
{
    return index >= 0 && index < Queue().iQueued ? &Queue().axPool[index] : nullptr;
}

bool ClipQuad(VZ_Quad2D& quad)
{
    const VZ_QuadQueueState& q = Queue();
    const float L = q.fClipLeft, T = q.fClipTop, R = q.fClipLeft + q.fClipWidth, B = q.fClipTop + q.fClipHeight;
    VZ_Vector2(&c)[4] = quad.axCorners;
    VZ_Vector2(&uv)[4] = quad.axUVs;
    enum { TL, TR, BR, BL };
    if (L > c[TR].x || T > c[BR].y || R < c[TL].x || B < c[TL].y) return false;
    if (L <= c[TL].x && c[TR].x <= R && T <= c[TL].y && c[BR].y <= B) return true;
    if (L > c[TL].x) {
        const float f = (L - c[TL].x) / (c[TR].x - c[TL].x);
        c[TL].x = c[BL].x = L;
        uv[TL].x += f * (uv[TR].x - uv[TL].x);
        uv[BL].x += f * (uv[BR].x - uv[BL].x);
    }
    if (T > c[TL].y) {
        const float f = (T - c[TL].y) / (c[BR].y - c[TL].y);
        c[TL].y = c[TR].y = T;
        uv[TL].y += f * (uv[BL].y - uv[TL].y);
        uv[TR].y += f * (uv[BR].y - uv[TR].y);
    }
    if (R < c[TR].x) {
        const float f = 1.0f - (c[BR].x - R) / (c[BR].x - c[BL].x);
        c[TR].x = c[BR].x = R;
        uv[TR].x = uv[TL].x + f * (uv[TR].x - uv[TL].x);
        uv[BR].x = uv[BL].x + f * (uv[BR].x - uv[BL].x);
    }
    if (B < c[BR].y) {
        const float f = 1.0f - (c[BR].y - B) / (c[BR].y - c[TR].y);
        c[BR].y = c[BL].y = B;
        uv[BR].y = uv[TR].y + f * (uv[BR].y - uv[TR].y);
        uv[BL].y = uv[TL].y + f * (uv[BL].y - uv[TL].y);
    }
    return true;
}

void FlushQuads()
{
    VZ_RenderingState& s = RenderingState();
    if (s.pxDevice == nullptr || s.pxQuadVertexBuffer == nullptr) return;
    SetRenderState(D3DRS_CLIPPING, FALSE);
    ForgetStreamAndIndices();
    SetStreamSource(s.pxQuadVertexBuffer, 0, kQuadVertexStride);
    SetFVF(kQuadFVF);
    SetAlphaRef(0);
    SetQuadStageStates();
    SetCullMode(D3DCULL_NONE);
    SetAddress(D3DTADDRESS_CLAMP);
    SetTexture(0, nullptr);

    QuadWriter writer(s.pxQuadVertexBuffer);
    if (!writer.OpenFirst()) return;
    SetBlendMode(0);
    SetAlphaTest(TRUE);
    IDirect3DBaseTexture9* texture = nullptr;
    if (!DrawOpaque(writer, texture)) return;
    if (!writer.DrawAndAdvance()) return;
    SetAddress(D3DTADDRESS_CLAMP);
    SetAlphaTest(TRUE);
    SetBlendMode(1);
    int preset = 1;
    if (!DrawTranslucent(writer, texture, preset)) return;
    // The last batch leaves the buffer unlocked: the next flush starts again at block 0.
    writer.DrawPending();
    SetBlendMode(0);
    EmptyQuadQueue();
    SetAddress(D3DTADDRESS_WRAP);
    SetRenderState(D3DRS_CLIPPING, TRUE);
}

}  // namespace VZ_Rendering
}  // namespace VZR
