// The quad buckets: screen quads batched by texture and blend preset into a buffer of their own.
#include "render/VZ_QuadBucket.h"

#include "render/VZ_RenderingState.h"

namespace VZR {

namespace {

struct BucketVertex {
    float x, y, z, rhw;
    DWORD diffuse;
    DWORD specular;
    float u, v;
};
// Four floats, two colours and two uvs make 32 bytes; the stride also sets each bucket's byte
// offset.
static_assert(sizeof(BucketVertex) == kBucketVertexStride, "bucket vertex layout");

VZ_QuadQueueState& Buckets()
{
    return RenderingState().xQuads;
}

}  // namespace

// Not a pure test: an empty bucket is claimed for the quad's texture and preset, though it still
// counts as empty until AddQuad writes to it.
bool VZ_QuadBucket::Accepts(const VZ_BucketQuad& quad)
{
    if (uVertexCount == 0) {
        pxTexture = quad.pxTexture;
        iBlendPreset = quad.iBlendPreset;
        return true;
    }
    return pxTexture == quad.pxTexture && iBlendPreset == quad.iBlendPreset;
}

void VZ_QuadBucket::AddQuad(const VZ_BucketQuad& quad)
{
    VZ_RenderingState& s = RenderingState();
    if (s.pxBucketVertexBuffer == nullptr) return;
    // One lock covers the whole buffer and stays open over many calls, until a flush closes it. If
    // locking fails the pointer stays null and the quad is dropped.
    if (!Buckets().bBucketsLocked) VZ_Rendering::LockQuadBuckets();
    BYTE* bytes = Buckets().pBucketBytes;
    if (bytes == nullptr) return;
    // The cast comes first, so the offsets count vertices: bucket 2 holding 8 vertices writes at
    // 2048 + 8 = 2056.
    BucketVertex* vertices = reinterpret_cast<BucketVertex*>(bytes) + uFirstVertex + uVertexCount;
    for (int k = 0; k < 4; ++k)
        vertices[k] =
            BucketVertex{quad.afX[k], quad.afY[k], quad.fZ, 1.0f, quad.adwColours[k], 0, quad.afU[k], quad.afV[k]};
    uVertexCount += 4;
    // The count moves in fours, so it first passes 1022 at 1024. Flushing right then leaves room
    // for the next quad.
    if (uVertexCount > kBucketVertices - 2) Flush();
}

void VZ_QuadBucket::Flush()
{
    VZ_RenderingState& s = RenderingState();
    VZ_Rendering::SetCullMode(D3DCULL_NONE);
    if (uVertexCount == 0) return;
    // Drawing needs the buffer unlocked. This ends the lock for all buckets, and the next AddQuad
    // takes it again.
    if (Buckets().bBucketsLocked) VZ_Rendering::UnlockQuadBuckets();
    VZ_Rendering::SetFVF(kBucketFVF);
    VZ_Rendering::SetTexture(0, pxTexture);
    VZ_Rendering::SetBlendMode(iBlendPreset);
    VZ_Rendering::SetStreamSource(s.pxBucketVertexBuffer, uFirstVertex * kBucketVertexStride, kBucketVertexStride);
    // The stream offset already points at this bucket, so first starts at 0. Each quad is a
    // separate fan and needs its own draw call.
    for (UINT first = 0; first < uVertexCount; first += 4) DrawPrims(D3DPT_TRIANGLEFAN, first, 2);
    uVertexCount = 0;
}

namespace VZ_Rendering {

// Quads are drawn bucket by bucket, not in call order. An emptied bucket is taken before a later
// one that already matches, so two buckets can hold the same texture.
void AddQuadToBucket(const VZ_BucketQuad& quad)
{
    VZ_QuadBucket* buckets = Buckets().axBuckets;
    for (UINT i = 0; i < kBucketCount; ++i) {
        if (buckets[i].Accepts(quad)) {
            buckets[i].AddQuad(quad);
            return;
        }
    }
    UINT fullest = 0;
    for (UINT i = 1; i < kBucketCount; ++i)
        if (buckets[i].uVertexCount > buckets[fullest].uVertexCount) fullest = i;
    buckets[fullest].Flush();
    // Called for its side effect: without it the new quad would be drawn with the old texture and
    // preset.
    buckets[fullest].Accepts(quad);
    buckets[fullest].AddQuad(quad);
}

void ResetRenderStates()
{
    SetQuadStageStates();
    for (VZ_QuadBucket& bucket : Buckets().axBuckets) bucket.Flush();
    // Comes last because the flushes leave their own presets set.
    SetBlendMode(0);
}

// A repeated call keeps the buffer but zeroes the counts, so quads not yet drawn are lost.
void InitQuadBuckets()
{
    VZ_RenderingState& s = RenderingState();
    if (s.pxBucketVertexBuffer == nullptr)
        s.pxBucketVertexBuffer.Reset(CreateVertexBuffer(kBucketCount * kBucketVertices * kBucketVertexStride,
                                                        D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, kBucketFVF,
                                                        D3DPOOL_DEFAULT, u"VZ_Rendering::InitQuadBuckets"));
    for (UINT i = 0; i < kBucketCount; ++i) {
        Buckets().axBuckets[i].uFirstVertex = i * kBucketVertices;
        Buckets().axBuckets[i].uVertexCount = 0;
    }
}

void ReleaseQuadBuckets()
{
    VZ_RenderingState& s = RenderingState();
    // Must precede the Reset below, as unlocking needs the buffer. Waiting quads are discarded,
    // not drawn.
    if (Buckets().bBucketsLocked) UnlockQuadBuckets();
    s.pxBucketVertexBuffer.Reset();
    for (VZ_QuadBucket& bucket : Buckets().axBuckets) bucket.uVertexCount = 0;
}

void LockQuadBuckets()
{
    VZ_RenderingState& s = RenderingState();
    if (s.pxBucketVertexBuffer == nullptr) return;
    void* bytes = nullptr;
    // No discard flag, because other buckets may still hold undrawn vertices from an earlier lock.
    if (FAILED(s.pxBucketVertexBuffer->Lock(0, 0, &bytes, 0))) return;
    Buckets().pBucketBytes = static_cast<BYTE*>(bytes);
    Buckets().bBucketsLocked = true;
}

void UnlockQuadBuckets()
{
    VZ_RenderingState& s = RenderingState();
    if (s.pxBucketVertexBuffer != nullptr && Buckets().bBucketsLocked) s.pxBucketVertexBuffer->Unlock();
    Buckets().bBucketsLocked = false;
    Buckets().pBucketBytes = nullptr;
}

}  // namespace VZ_Rendering
}  // namespace VZR
