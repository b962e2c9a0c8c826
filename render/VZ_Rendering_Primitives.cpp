// The built-in unit sphere, cube and screen-size square.
#include <cmath>
#include <cstring>

#include "foundation/VZ_Log.h"
#include "foundation/VZ_Maths.h"
#include "render/VZ_RenderingState.h"

namespace VZR {

namespace {

using PrimitiveVertex = VZ_PrimitiveVertex;

// The normal is the position scaled to length 1, which holds for a sphere around the origin. The
// position must not be the origin itself, as that would divide by zero. The colour is opaque white
// and the texture coordinates are 0.
PrimitiveVertex SphereVertex(float x, float y, float z)
{
    const float length = std::sqrt(x * x + y * y + z * z);
    return PrimitiveVertex{x, y, z, x / length, y / length, z / length, 0xFFFFFFFFu, 0.0f, 0.0f};
}

}  // namespace

// Writes 86 vertices, which are the top pole, 7 rings of 12 and the bottom pole, and 504 indices
// for 168 triangles: 12 at each pole and 24 in each of the 6 bands between rings. The arrays must
// have room for that, and the buffer sizes and draw counts have to agree with it.
void BuildSphereGeometry(VZ_PrimitiveVertex* vertices, WORD* indices)
{
    int n = 0;
    vertices[n++] = SphereVertex(0.0f, 1.0f, 0.0f);
    for (int ring = 1; ring <= 7; ++ring) {
        // Rings are about 25.7 degrees apart and the points on a ring 30 degrees. Ring r starts at
        // vertex 12 * (r - 1) + 1, so ring 1 is 1 to 12 and ring 7 is 73 to 84; the index code
        // below depends on this order.
        const float theta = static_cast<float>(ring) * VZ_PI / 7.0f;
        for (int k = 0; k < 12; ++k) {
            const float phi = static_cast<float>(k) * VZ_PI / 6.0f;
            vertices[n++] = SphereVertex(Cosine(phi) * Sine(theta), Cosine(theta), Sine(phi) * Sine(theta));
        }
    }
    vertices[n++] = SphereVertex(0.0f, -1.0f, 0.0f);

    int i = 0;
    auto triangle = [&](int a, int b, int c) {
        indices[i++] = static_cast<WORD>(a);
        indices[i++] = static_cast<WORD>(b);
        indices[i++] = static_cast<WORD>(c);
    };
    // Fans around the top pole from (0, 2, 1) to (0, 12, 11); the extra triangle after the loop
    // joins point 12 back to point 1.
    for (int k = 0; k <= 10; ++k) triangle(0, k + 2, k + 1);
    triangle(0, 1, 12);
    // d is the first vertex of a ring and d + 12 that of the ring below. For d = 1 and j = 0 the
    // square between them becomes (13, 1, 14) and (14, 1, 2).
    for (int d = 1; d <= 61; d += 12) {
        for (int j = 0; j <= 10; ++j) {
            const int e = d + j;
            triangle(e + 12, e, e + 13);
            triangle(e + 13, e, e + 1);
        }
        // Closes the band where the ring's last point meets its first: for d = 1 these are (24,
        // 12, 13) and (13, 12, 1).
        triangle(d + 23, d + 11, d + 12);
        triangle(d + 12, d + 11, d);
    }
    // Vertex 85 is the bottom pole. The neighbours run in the opposite order to the top fan, so
    // that the triangles face outwards there too.
    for (int j = 0; j <= 10; ++j) triangle(85, 73 + j, 74 + j);
    triangle(85, 84, 73);
}

// Writes 24 vertices and 36 indices. The eight corners are repeated for each face because every
// face needs its own normal and texture coordinates. Corners lie at -1 and 1, so an edge is 2
// long, and the colour is white with alpha 0x80.
void BuildCubeGeometry(VZ_PrimitiveVertex* vertices, WORD* indices)
{
    struct Face {
        float corners[4][3];
        float normal[3];
    };
    static const Face kFaces[6] = {
        {{{-1, 1, 1}, {1, 1, 1}, {1, 1, -1}, {-1, 1, -1}}, {0, 1, 0}},
        {{{-1, 1, -1}, {1, 1, -1}, {1, -1, -1}, {-1, -1, -1}}, {0, 0, -1}},
        {{{1, 1, -1}, {1, 1, 1}, {1, -1, 1}, {1, -1, -1}}, {1, 0, 0}},
        {{{1, 1, 1}, {-1, 1, 1}, {-1, -1, 1}, {1, -1, 1}}, {0, 0, 1}},
        {{{-1, 1, 1}, {-1, 1, -1}, {-1, -1, -1}, {-1, -1, 1}}, {-1, 0, 0}},
        {{{-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}}, {0, -1, 0}},
    };
    static const float kUVs[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int f = 0; f < 6; ++f) {
        const Face& face = kFaces[f];
        for (int c = 0; c < 4; ++c)
            vertices[4 * f + c] = PrimitiveVertex{face.corners[c][0], face.corners[c][1], face.corners[c][2],
                                                  face.normal[0],     face.normal[1],     face.normal[2],
                                                  0x80FFFFFFu,        kUVs[c][0],         kUVs[c][1]};
        // Each face is split along the line from its first to its third corner: face 1 owns
        // vertices 4 to 7 and gets the indices 4, 5, 6, 4, 6, 7.
        const WORD first = static_cast<WORD>(4 * f);
        const WORD faceIndices[6] = {first, static_cast<WORD>(first + 1), static_cast<WORD>(first + 2),
                                     first, static_cast<WORD>(first + 2), static_cast<WORD>(first + 3)};
        std::memcpy(indices + 6 * f, faceIndices, sizeof(faceIndices));
    }
}

namespace {

// Fills a primitive's buffers when both exist and both lock.
template <class Builder> void Fill(IDirect3DVertexBuffer9* vb, IDirect3DIndexBuffer9* ib, Builder build)
{
    if (vb == nullptr || ib == nullptr) return;
    void* vertices = nullptr;
    void* indices = nullptr;
    // Offset 0 and size 0 lock the whole buffer. The buffers are created write-only, so a builder
    // should write to this memory and not read it back.
    if (FAILED(vb->Lock(0, 0, &vertices, 0))) return;
    if (FAILED(ib->Lock(0, 0, &indices, 0))) {
        // The vertex buffer is already locked here and must not stay so when the index lock fails.
        vb->Unlock();
        return;
    }
    build(static_cast<PrimitiveVertex*>(vertices), static_cast<WORD*>(indices));
    ib->Unlock();
    vb->Unlock();
}

}  // namespace

namespace VZ_Rendering {

// Replaces any earlier buffers. If one cannot be created, its pointer is null, Fill skips the pair
// and drawing that shape does nothing. Being in the managed pool, the shapes need not be rebuilt
// after a device reset.
void CreatePrimitives()
{
    VZ_RenderingState& s = RenderingState();
    if (s.pxDevice == nullptr) return;
    ReleasePrimitives();
    s.pxPrimitiveVB.Reset(CreateVertexBuffer(kSphereVertices * kPrimitiveStride, D3DUSAGE_WRITEONLY, kPrimitiveFVF,
                                             D3DPOOL_MANAGED, u"VZ_Rendering::CreatePrimitives (s_pxPrimitiveVB)"));
    s.pxPrimitiveIB.Reset(
        CreateIndexBuffer(kSphereTriangles * 3 * sizeof(WORD), D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED));
    Fill(s.pxPrimitiveVB, s.pxPrimitiveIB, BuildSphereGeometry);
    s.pxPrimitive2VB.Reset(CreateVertexBuffer(kCubeVertices * kPrimitiveStride, D3DUSAGE_WRITEONLY, kPrimitiveFVF,
                                              D3DPOOL_MANAGED, u"VZ_Rendering::CreatePrimitives (s_pxPrimitive2VB)"));
    s.pxPrimitive2IB.Reset(
        CreateIndexBuffer(kCubeTriangles * 3 * sizeof(WORD), D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED));
    Fill(s.pxPrimitive2VB, s.pxPrimitive2IB, BuildCubeGeometry);
}

void ReleasePrimitives()
{
    VZ_RenderingState& s = RenderingState();
    s.pxPrimitiveVB.Reset();
    s.pxPrimitiveIB.Reset();
    s.pxPrimitive2VB.Reset();
    s.pxPrimitive2IB.Reset();
}

// Null until CreatePrimitives has made the buffer and again after ReleasePrimitives; the same goes
// for the three getters below.
IDirect3DVertexBuffer9* GetSphereVertexBuffer()
{
    return RenderingState().pxPrimitiveVB;
}
IDirect3DIndexBuffer9* GetSphereIndexBuffer()
{
    return RenderingState().pxPrimitiveIB;
}
IDirect3DVertexBuffer9* GetCubeVertexBuffer()
{
    return RenderingState().pxPrimitive2VB;
}
IDirect3DIndexBuffer9* GetCubeIndexBuffer()
{
    return RenderingState().pxPrimitive2IB;
}

}  // namespace VZ_Rendering

// The screen-size square: (0, H), (0, 0), (W, H), (W, 0) as a two-triangle strip.
void FillBigSquare()
{
    // Takes its size from the recorded back buffer description, so CaptureDevice has to run first,
    // and the square must be filled again whenever that size changes.
    VZ_RenderingState& s = RenderingState();
    if (s.pxBigSquareVB == nullptr) return;
    float* v = nullptr;
    if (FAILED(s.pxBigSquareVB->Lock(0, 0, reinterpret_cast<void**>(&v), 0))) return;
    const float w = static_cast<float>(s.xBackBufferDesc.Width), h = static_cast<float>(s.xBackBufferDesc.Height);
    // Each vertex is x, y, z = 0 and rhw = 1. For 640 x 480 the corners are (0, 480), (0, 0),
    // (640, 480) and (640, 0), the order a strip needs to cover the rectangle with two triangles.
    const float square[16] = {0, h, 0, 1, 0, 0, 0, 1, w, h, 0, 1, w, 0, 0, 1};
    std::memcpy(v, square, sizeof(square));
    s.pxBigSquareVB->Unlock();
}

}  // namespace VZR
