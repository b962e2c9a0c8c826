// The 3D line queue of the rendering module: single coloured segments in world space (the
// course editor's guides), queued during a frame and drawn 128 to a line list through the
// module's line vertex buffer, which is used as a ring of four 256-vertex batches so queued
// lines never wait for the GPU. Lines are drawn over everything (depth test always passes)
// without writing depth, through the current world, view and projection. At most 512 lines are
// held; the 513th flushes the first 512. Main thread.
#pragma once

#include "foundation/VZ_Vector3.h"
#include "platform/VZDirectX.h"

namespace VZR {

struct VZ_LineRecord {
    VZ_Vector3 vStart{};
    VZ_Vector3 vEnd{};
    DWORD dwStartColour = 0xFFFFFFFFu;  // ARGB
    DWORD dwEndColour = 0xFFFFFFFFu;

    void SetColour(DWORD colour) { dwStartColour = dwEndColour = colour; }
};

namespace VZ_Rendering {

constexpr int kMaxQueuedLines = 512;
constexpr int kLinesPerBatch = 128;

void AddLine(const VZ_LineRecord& line);
// Draws and empties the queue; when the line buffer cannot be locked the lines stay queued.
void FlushLines();
// Empties the queue without drawing (shutdown).
void EmptyLines();
int GetQueuedLineCount();

}  // namespace VZ_Rendering
}  // namespace VZR
