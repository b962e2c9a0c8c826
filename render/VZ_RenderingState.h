// Internal to the rendering module (VZ_Rendering_*.cpp, VZ_QuadQueue*.cpp): its module-level
// state. One process-wide record, touched by the main thread only.
#pragma once

#include <vector>

#include "render/VZ_DeviceRef.h"
#include "render/VZ_DeviceSource.h"
#include "render/VZ_Quad2D.h"
#include "render/VZ_QuadBucket.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_StageCache.h"

namespace VZR {

// The cached render states, in the order ApplyStateCache pushes them.
constexpr D3DRENDERSTATETYPE kCachedRenderStates[] = {
    D3DRS_ALPHABLENDENABLE,  D3DRS_SCISSORTESTENABLE,
    D3DRS_CULLMODE,          D3DRS_ZWRITEENABLE,
    D3DRS_COLORWRITEENABLE,  D3DRS_ZENABLE,
    D3DRS_STENCILENABLE,     D3DRS_ALPHATESTENABLE,
    D3DRS_ALPHAFUNC,         D3DRS_ALPHAREF,
    D3DRS_SHADEMODE,         D3DRS_ZFUNC,
    D3DRS_POINTSPRITEENABLE, D3DRS_POINTSIZE,
    D3DRS_POINTSIZE_MIN,     D3DRS_POINTSIZE_MAX,
    D3DRS_POINTSCALE_A,      D3DRS_POINTSCALE_B,
    D3DRS_POINTSCALE_C,      D3DRS_STENCILFUNC,
    D3DRS_STENCILZFAIL,      D3DRS_STENCILFAIL,
    D3DRS_STENCILREF,        D3DRS_STENCILMASK,
    D3DRS_STENCILWRITEMASK,  D3DRS_STENCILPASS,
    D3DRS_LIGHTING,          D3DRS_COLORVERTEX,
    D3DRS_AMBIENT,           D3DRS_TEXTUREFACTOR,
    D3DRS_NORMALIZENORMALS,  D3DRS_FOGENABLE,
    D3DRS_RANGEFOGENABLE,    D3DRS_FOGCOLOR,
    D3DRS_FOGVERTEXMODE,     D3DRS_FOGTABLEMODE,
    D3DRS_FOGSTART,          D3DRS_FOGEND,
    D3DRS_VERTEXBLEND,       D3DRS_INDEXEDVERTEXBLENDENABLE,
    D3DRS_CLIPPING,          D3DRS_SPECULARENABLE,
    D3DRS_DITHERENABLE,      D3DRS_FILLMODE,
    D3DRS_SRCBLEND,          D3DRS_DESTBLEND,
    D3DRS_BLENDOP,
};
constexpr int kCachedRenderStateCount = static_cast<int>(sizeof(kCachedRenderStates) / sizeof(kCachedRenderStates[0]));
static_assert(kCachedRenderStateCount == 47, "the cached render states");

// Quad queue sizes.
constexpr int kQuadPoolSize = 8192;
constexpr UINT kQuadVertexStride = 28;
constexpr UINT kQuadBlockVertices = 12288;
constexpr UINT kQuadBufferVertices = 4 * kQuadBlockVertices;  // 49152
constexpr DWORD kQuadFVF = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;
constexpr UINT kBucketCount = 16;
constexpr UINT kBucketVertices = 1024;
constexpr UINT kBucketVertexStride = 32;
constexpr DWORD kBucketFVF = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX1;

struct VZ_QuadQueueState {
    VZ_Quad2D axPool[kQuadPoolSize];
    int iQueued = 0;
    VZ_Quad2D* apxOpaque[VZ_Quad2D::kLayerCount] = {};
    VZ_Quad2D* apxBlended[VZ_Quad2D::kLayerCount] = {};
    VZ_Quad2D* apxAlpha[VZ_Quad2D::kLayerCount] = {};
    bool bClip = false;
    float fClipLeft = 0.0f, fClipTop = 0.0f, fClipWidth = 0.0f, fClipHeight = 0.0f;
    UINT uBlockFirstVertex = 0;  // first vertex of the block in use

    VZ_QuadBucket axBuckets[kBucketCount];
    bool bBucketsLocked = false;
    BYTE* pBucketBytes = nullptr;  // while locked
};

struct VZ_RenderingState {
    VZ_DeviceSource* pxSource = nullptr;  // null: the framework's
    VZ_RenderingClient* pxClient = nullptr;
    IDirect3DDevice9* pxDevice = nullptr;

    D3DSURFACE_DESC xDepthStencilDesc{};
    D3DSURFACE_DESC xBackBufferDesc{};
    D3DCAPS9 xCaps{};
    float fMaxPointSize = 1.0f;
    bool bFogTable = false;
    bool bWFog = false;
    DWORD dwMaxVertexIndex = 0;
    bool bHardwareShadowMaps = false;

    UINT uStageCount = 0;
    std::vector<VZ_StageCache> axStages;
    DWORD adwRenderStates[kCachedRenderStateCount] = {};
    D3DMATRIX axTransforms[4]{};
    DWORD dwFVF = 0;
    IDirect3DIndexBuffer9* pxIndices = nullptr;
    IDirect3DVertexBuffer9* pxStream = nullptr;
    INT iStreamOffset = -1;
    INT iStreamStride = -1;

    VertexBufferRef pxQuadVertexBuffer;  // s_pxQuadVertexBuffer
    VertexBufferRef pxBucketVertexBuffer;
    VertexBufferRef pxLineVertexBuffer;  // s_pxLineVertexBuffer
    VertexBufferRef pxBigSquareVB;       // s_pxBigSquareVB
    VertexBufferRef pxPrimitiveVB;       // s_pxPrimitiveVB
    IndexBufferRef pxPrimitiveIB;
    VertexBufferRef pxPrimitive2VB;  // s_pxPrimitive2VB
    IndexBufferRef pxPrimitive2IB;

    QueryRef apxOcclusion[2];
    bool bOcclusionSupported = false;

    D3DCOLOR dwClearColour = 0xFFC8C8DC;
    VZ_FrameHook pfnBeginFrameHook = nullptr;
    VZ_FrameHook pfnGrabFrameHook = nullptr;

    VZ_QuadQueueState xQuads;
};

VZ_RenderingState& RenderingState();

// The device source in use (the installed one, or the framework's).
VZ_DeviceSource& DeviceSource();

// Index of a render state in kCachedRenderStates, or -1.
int CachedRenderStateIndex(D3DRENDERSTATETYPE state);
// A vertex of the built-in primitives: XYZ | NORMAL | DIFFUSE | TEX1, 36 bytes.
struct VZ_PrimitiveVertex {
    float x, y, z;
    float nx, ny, nz;
    DWORD colour;
    float u, v;
};
static_assert(sizeof(VZ_PrimitiveVertex) == VZ_Rendering::kPrimitiveStride, "primitive vertex layout");

// The unit sphere (86 vertices, 504 indices) and the cube (24 vertices, 36 indices).
void BuildSphereGeometry(VZ_PrimitiveVertex* vertices, WORD* indices);
void BuildCubeGeometry(VZ_PrimitiveVertex* vertices, WORD* indices);

// Writes the screen-size square for the current back-buffer size.
void FillBigSquare();
// The quad queue's parts of the device sequences (VZ_QuadQueue.cpp).
void EmptyQuadQueue();
// The stage states quads draw with: stage 0 modulates texture by diffuse (colour and alpha),
// stage 1 off.
void SetQuadStageStates();
// Stage 0 takes colour and alpha from the diffuse colour alone, stage 1 off (untextured lines
// and trails).
void SetDiffuseStageStates();
void CreateQuadVertexBuffer(const WCHAR* caller);
bool IsFloatCachedState(D3DRENDERSTATETYPE state);

}  // namespace VZR
