/*
 * Collects coloured 3D lines in memory and draws them in batches through a dynamic vertex buffer
 * used as a ring. AddLine puts lines in the queue and flushes it when it is full; FlushLines
 * copies the queue into the buffer batch by batch, draws each and empties the queue. The queue is
 * one shared static object, while the device and buffer come from the common rendering state. With
 * either of those missing, lines wait in the queue until a later flush or EmptyLines.
 */
#include <cstring>
#include <vector>

#include "render/VZ_RenderingLines.h"
#include "render/VZ_RenderingState.h"

namespace VZR::VZ_Rendering {

namespace {

constexpr UINT kLineStride = 16;
constexpr UINT kBatchVertices = 2 * kLinesPerBatch;  // 256
// Has to be a multiple of the batch size, so that the write position wraps exactly after the
// fourth batch.
constexpr UINT kRingVertices = 1024;

struct LineVertex {
    float x, y, z;
    DWORD colour;
};
static_assert(sizeof(LineVertex) == kLineStride, "line vertex layout");

// iQueued is the true number of lines; the vector may be longer, since emptying the queue only
// sets the count to 0 and the storage is reused.
struct LineQueue {
    std::vector<VZ_LineRecord> axLines;
    int iQueued = 0;
    UINT uWritePosition = 0;  // first vertex of the batch being written

    LineQueue() { axLines.reserve(kMaxQueuedLines); }
};

LineQueue& LineQueueState()
{
    static LineQueue queue;
    return queue;
}

bool LockBatch(IDirect3DVertexBuffer9* buffer, UINT first, LineVertex** out)
{
    void* locked = nullptr;
    // At the start of the ring, DISCARD yields fresh memory. Further on, NOOVERWRITE promises not
    // to touch vertices already handed to the GPU, so neither lock has to wait for it.
    const DWORD flags = first != 0 ? D3DLOCK_NOOVERWRITE : D3DLOCK_DISCARD;
    if (FAILED(buffer->Lock(first * kLineStride, kBatchVertices * kLineStride, &locked, flags))) return false;
    *out = static_cast<LineVertex*>(locked);
    return true;
}

}  // namespace

void AddLine(const VZ_LineRecord& line)
{
    LineQueue& q = LineQueueState();
    if (q.iQueued >= kMaxQueuedLines) FlushLines();
    if (q.iQueued >= kMaxQueuedLines) return;  // could not draw: keep the first 512
    if (static_cast<int>(q.axLines.size()) <= q.iQueued) q.axLines.resize(q.iQueued + 1);
    q.axLines[q.iQueued++] = line;
}

int GetQueuedLineCount()
{
    return LineQueueState().iQueued;
}

void EmptyLines()
{
    LineQueueState().iQueued = 0;
}

void FlushLines()
{
    LineQueue& q = LineQueueState();
    VZ_RenderingState& s = RenderingState();
    if (q.iQueued == 0 || s.pxDevice == nullptr || s.pxLineVertexBuffer == nullptr) return;

    ForgetStreamAndIndices();
    SetStreamSource(s.pxLineVertexBuffer, 0, kLineStride);
    SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    SetAlphaRef(0);
    SetZWrite(FALSE);
    // Lines pass the depth test whatever lies in front and do not write depth. The old function is
    // kept to be put back at the end.
    const DWORD savedZFunc = SetZFunc(D3DCMP_ALWAYS);
    SetDiffuseStageStates();

    q.uWritePosition = 0;
    LineVertex* write = nullptr;
    if (!LockBatch(s.pxLineVertexBuffer, q.uWritePosition, &write)) return;  // the lines stay queued
    SetBlendMode(0);
    UINT inBatch = 0;
    for (int i = 0; i < q.iQueued; ++i) {
        const VZ_LineRecord& line = q.axLines[i];
        write[0] = {line.vStart.x, line.vStart.y, line.vStart.z, line.dwStartColour};
        write[1] = {line.vEnd.x, line.vEnd.y, line.vEnd.z, line.dwEndColour};
        write += 2;
        // 300 lines go out as 128 at vertex 0, 128 at vertex 256 and the last 44 at vertex 512.
        if (++inBatch == static_cast<UINT>(kLinesPerBatch)) {
            s.pxLineVertexBuffer->Unlock();
            DrawPrims(D3DPT_LINELIST, q.uWritePosition, inBatch);
            inBatch = 0;
            q.uWritePosition += kBatchVertices;
            if (q.uWritePosition >= kRingVertices) q.uWritePosition = 0;
            if (!LockBatch(s.pxLineVertexBuffer, q.uWritePosition, &write)) {
                // Null tells the code after the loop that nothing is locked and no batch is left
                // to draw.
                write = nullptr;
                break;
            }
        }
    }
    // When the count is an exact multiple of the batch, this batch is empty, but it is still
    // locked and must be unlocked.
    if (write != nullptr) {
        s.pxLineVertexBuffer->Unlock();
        DrawPrims(D3DPT_LINELIST, q.uWritePosition, inBatch);
    }

    SetQuadStageStates();
    SetBlendMode(0);
    SetZWrite(TRUE);
    SetZFunc(savedZFunc);
    q.iQueued = 0;
}

}  // namespace VZR::VZ_Rendering
