// VZ_QuadBucket: one of the sixteen batches of the quad buckets, a second way of drawing screen
// quads that collects quads of one texture and blend preset into its own 1024 vertices of the
// bucket buffer and draws them when full or asked (VZ_Rendering::AddQuadToBucket,
// VZ_Rendering::ResetRenderStates). Module state of the rendering module; main thread.
#pragma once

#include "platform/VZDirectX.h"

namespace VZR {

struct VZ_BucketQuad;

struct VZ_QuadBucket {
    IDirect3DBaseTexture9* pxTexture = nullptr;
    INT iBlendPreset = 0;
    UINT uFirstVertex = 0;  // bucket i owns vertices i x 1024 to i x 1024 + 1023
    UINT uVertexCount = 0;  // 0: empty

    // An empty bucket accepts any quad (and takes its texture and preset); a filled one only
    // quads of its own texture and preset.
    bool Accepts(const VZ_BucketQuad& quad);
    // Writes four vertices (locking the bucket buffer when needed); flushes at 256 quads.
    void AddQuad(const VZ_BucketQuad& quad);
    // Draws the bucket's quads as two-triangle fans and empties it.
    void Flush();
};

}  // namespace VZR
