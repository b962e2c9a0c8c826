// Platform-internal: IDirect3DDevice9 over OpenGL 3.3 core (see IDirect3DDevice9.h for the
// conventions it keeps).
//
// The device draws into its own back buffer (a renderbuffer, multisampled when asked) and at
// Present copies it into the front image, which a windowed context then shows. Fixed-function
// state is turned into GLSL programs cached by state (VZGLProgramCache) and GL state set only
// on change (VZGLPipeline). Dirty flags collect what the state setters changed so that a draw
// with nothing changed costs a few comparisons.
//
// Split by topic: VZGLDevice.cpp (life, reset, present, cursor), VZGLDevice_Resources.cpp,
// VZGLDevice_Targets.cpp (targets, clears, copies), VZGLDevice_State.cpp, VZGLDevice_Draw.cpp.
// Created by VZGLDirect3D; main thread with its context.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/d3d9/IDirect3DDevice9.h"
#include "platform/d3d9/VZDeviceState.h"
#include "platform/d3d9/VZFVFLayout.h"
#include "platform/d3d9/VZFixedFunctionKey.h"
#include "platform/d3d9/VZGLDrawPipelines.h"
#include "platform/d3d9/VZGLPipeline.h"
#include "platform/d3d9/VZGLProgramCache.h"
#include "platform/d3d9/VZGLTargets.h"

namespace VZR::Platform {

class VZGLDirect3D;
class VZGLContext;
class VZGLProgramOverride;
class VZGLIndexBuffer;
class VZGLQuery;
class VZGLSurface;
class VZGLTexture;
class VZGLVertexBuffer;
struct VZGLCapabilities;

class VZGLDevice final : public IDirect3DDevice9 {
public:
    // Fills in the parameters the caller left to the device (size, format) on success.
    static HRESULT Create(VZGLDirect3D* d3d, D3DPRESENT_PARAMETERS& parameters, IDirect3DDevice9** device);

    // --- IDirect3DDevice9 ----------------------------------------------------------------
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT TestCooperativeLevel() override;
    UINT GetAvailableTextureMem() override;
    HRESULT GetDirect3D(IDirect3D9** ppD3D9) override;
    HRESULT GetDeviceCaps(D3DCAPS9* pCaps) override;
    HRESULT GetDisplayMode(UINT iSwapChain, D3DDISPLAYMODE* pMode) override;
    HRESULT SetCursorProperties(UINT XHotSpot, UINT YHotSpot, IDirect3DSurface9* pCursorBitmap) override;
    BOOL ShowCursor(BOOL bShow) override;
    HRESULT Reset(D3DPRESENT_PARAMETERS* pPresentationParameters) override;
    HRESULT Present(const RECT* pSourceRect, const RECT* pDestRect, HWND hDestWindowOverride,
                    const RGNDATA* pDirtyRegion) override;
    HRESULT GetBackBuffer(UINT iSwapChain, UINT iBackBuffer, D3DBACKBUFFER_TYPE Type,
                          IDirect3DSurface9** ppBackBuffer) override;

    HRESULT CreateTexture(UINT Width, UINT Height, UINT Levels, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool,
                          IDirect3DTexture9** ppTexture, HANDLE* pSharedHandle) override;
    HRESULT CreateVertexBuffer(UINT Length, DWORD Usage, DWORD FVF, D3DPOOL Pool,
                               IDirect3DVertexBuffer9** ppVertexBuffer, HANDLE* pSharedHandle) override;
    HRESULT CreateIndexBuffer(UINT Length, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool,
                              IDirect3DIndexBuffer9** ppIndexBuffer, HANDLE* pSharedHandle) override;
    HRESULT CreateRenderTarget(UINT Width, UINT Height, D3DFORMAT Format, D3DMULTISAMPLE_TYPE MultiSample,
                               DWORD MultisampleQuality, BOOL Lockable, IDirect3DSurface9** ppSurface,
                               HANDLE* pSharedHandle) override;
    HRESULT CreateDepthStencilSurface(UINT Width, UINT Height, D3DFORMAT Format, D3DMULTISAMPLE_TYPE MultiSample,
                                      DWORD MultisampleQuality, BOOL Discard, IDirect3DSurface9** ppSurface,
                                      HANDLE* pSharedHandle) override;
    HRESULT CreateOffscreenPlainSurface(UINT Width, UINT Height, D3DFORMAT Format, D3DPOOL Pool,
                                        IDirect3DSurface9** ppSurface, HANDLE* pSharedHandle) override;
    HRESULT CreateQuery(D3DQUERYTYPE Type, IDirect3DQuery9** ppQuery) override;

    HRESULT GetRenderTargetData(IDirect3DSurface9* pRenderTarget, IDirect3DSurface9* pDestSurface) override;
    HRESULT GetFrontBufferData(UINT iSwapChain, IDirect3DSurface9* pDestSurface) override;
    HRESULT StretchRect(IDirect3DSurface9* pSourceSurface, const RECT* pSourceRect, IDirect3DSurface9* pDestSurface,
                        const RECT* pDestRect, D3DTEXTUREFILTERTYPE Filter) override;

    HRESULT SetRenderTarget(DWORD RenderTargetIndex, IDirect3DSurface9* pRenderTarget) override;
    HRESULT GetRenderTarget(DWORD RenderTargetIndex, IDirect3DSurface9** ppRenderTarget) override;
    HRESULT SetDepthStencilSurface(IDirect3DSurface9* pNewZStencil) override;
    HRESULT GetDepthStencilSurface(IDirect3DSurface9** ppZStencilSurface) override;
    HRESULT BeginScene() override;
    HRESULT EndScene() override;
    HRESULT Clear(DWORD Count, const D3DRECT* pRects, DWORD Flags, D3DCOLOR Color, float Z, DWORD Stencil) override;

    HRESULT SetTransform(D3DTRANSFORMSTATETYPE State, const D3DMATRIX* pMatrix) override;
    HRESULT GetTransform(D3DTRANSFORMSTATETYPE State, D3DMATRIX* pMatrix) override;
    HRESULT SetViewport(const D3DVIEWPORT9* pViewport) override;
    HRESULT GetViewport(D3DVIEWPORT9* pViewport) override;
    HRESULT SetRenderState(D3DRENDERSTATETYPE State, DWORD Value) override;
    HRESULT GetRenderState(D3DRENDERSTATETYPE State, DWORD* pValue) override;
    HRESULT SetTexture(DWORD Stage, IDirect3DBaseTexture9* pTexture) override;
    HRESULT GetTexture(DWORD Stage, IDirect3DBaseTexture9** ppTexture) override;
    HRESULT SetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD Value) override;
    HRESULT GetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD* pValue) override;
    HRESULT SetSamplerState(DWORD Sampler, D3DSAMPLERSTATETYPE Type, DWORD Value) override;
    HRESULT GetSamplerState(DWORD Sampler, D3DSAMPLERSTATETYPE Type, DWORD* pValue) override;
    HRESULT SetScissorRect(const RECT* pRect) override;
    HRESULT GetScissorRect(RECT* pRect) override;

    HRESULT SetFVF(DWORD FVF) override;
    HRESULT GetFVF(DWORD* pFVF) override;
    HRESULT SetStreamSource(UINT StreamNumber, IDirect3DVertexBuffer9* pStreamData, UINT OffsetInBytes,
                            UINT Stride) override;
    HRESULT GetStreamSource(UINT StreamNumber, IDirect3DVertexBuffer9** ppStreamData, UINT* pOffsetInBytes,
                            UINT* pStride) override;
    HRESULT SetIndices(IDirect3DIndexBuffer9* pIndexData) override;
    HRESULT GetIndices(IDirect3DIndexBuffer9** ppIndexData) override;
    HRESULT DrawPrimitive(D3DPRIMITIVETYPE PrimitiveType, UINT StartVertex, UINT PrimitiveCount) override;
    HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE PrimitiveType, INT BaseVertexIndex, UINT MinVertexIndex,
                                 UINT NumVertices, UINT startIndex, UINT primCount) override;
    HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE PrimitiveType, UINT PrimitiveCount, const void* pVertexStreamZeroData,
                            UINT VertexStreamZeroStride) override;
    HRESULT DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE PrimitiveType, UINT MinVertexIndex, UINT NumVertices,
                                   UINT PrimitiveCount, const void* pIndexData, D3DFORMAT IndexDataFormat,
                                   const void* pVertexStreamZeroData, UINT VertexStreamZeroStride) override;

    // --- Services of the device's own objects ---------------------------------------------
    void MakeCurrent();
    // AddRef and hand out (GetDevice of every child).
    HRESULT HandOut(IDirect3DDevice9** device);
    VZGLPipeline& Pipeline() { return *m_pipeline; }
    VZGLTargets& Targets() { return *m_targets; }
    uint64_t NextSerial() { return ++m_serial; }
    void BindScratchTexture(GLuint texture);
    UINT MaxTextureSize() const;
    bool IsRenderTargetFormat(D3DFORMAT format) const;
    bool HasCompressedTextures() const;
    bool IsLost() const { return m_lost; }
    // The device is lost as if the screen had been taken away: it answers as a lost Direct3D
    // device until Reset succeeds. Used by the framework and by tests.
    void SimulateLoss() { m_lost = true; }
    bool BeginOcclusionQuery(VZGLQuery* query, GLuint name);
    void EndOcclusionQuery(VZGLQuery* query);
    void AddPublicRef(D3DPOOL pool);
    void ReleasePublicRef(D3DPOOL pool);
    // Around GL work outside drawing (copies, clears): scissor off and all writes on, then
    // the raster state is set again at the next draw.
    void BeginCopy();
    void EndCopy();
    // An effect pass's program for the next draws in place of the fixed-function one (null:
    // back to fixed function); see VZGLEffectHooks.h.
    void SetProgramOverride(VZGLProgramOverride* override);
    // An effect's program about to be deleted (VZGLEffectHooks.h).
    void ForgetPipelinesOf(GLuint program) { m_drawPipelines.Forget(program); }
    // The programs made so far (for the benchmark and tests).
    size_t ProgramCount() const { return m_programs->Count(); }
    VZGLDirect3D& Direct3D() { return *m_d3d; }

private:
    enum Dirty : uint32_t {
        kDirtyRaster = 1u << 0,
        kDirtyKey = 1u << 1,
        kDirtyParams = 1u << 2,
        kDirtyMatrices = 1u << 3,
        kDirtyViewport = 1u << 4,
        kDirtyAll = 0x1F,
    };

    VZGLDevice(VZGLDirect3D* d3d, const D3DPRESENT_PARAMETERS& parameters);
    ~VZGLDevice();
    HRESULT Initialise();
    HRESULT CreateSwapSurfaces();
    // A render target or depth-stencil renderbuffer whose format the caller checked: the size and
    // sampling checks, then the surface.
    HRESULT CreateRenderbufferSurface(UINT width, UINT height, D3DFORMAT format, D3DMULTISAMPLE_TYPE multiSample,
                                      DWORD multisampleQuality, DWORD usage, bool lockable,
                                      IDirect3DSurface9** ppSurface);
    void DestroySwapSurfaces();
    void UnbindAll();
    void ResetState();
    HRESULT ValidatePresentParameters(D3DPRESENT_PARAMETERS& parameters) const;

    // Bindings with the device's reference (see VZGLResource.h).
    template <class T> void Rebind(T*& slot, T* object);
    VZGLSurface* AsSurface(IDirect3DSurface9* surface) const;

    // Drawing.
    HRESULT PrepareDraw(D3DPRIMITIVETYPE type, UINT primitiveCount, UINT& vertexCount);
    // Direct3D leaves no stream or index buffer set after a UP draw.
    void UnbindStreamsAfterUserDraw();
    void ApplyStages(UINT stageCount);
    void NotePipeline(GLuint program, UINT sampledUnits, bool points);
    bool HasStencil() const;
    void MarkRenderStateDirty(D3DRENDERSTATETYPE state);

    ULONG m_refs = 1;
    VZGLDirect3D* m_d3d;
    VZGLContext* m_context;
    const VZGLCapabilities* m_caps;
    D3DPRESENT_PARAMETERS m_parameters;

    std::unique_ptr<VZGLPipeline> m_pipeline;
    std::unique_ptr<VZGLTargets> m_targets;
    std::unique_ptr<VZGLProgramCache> m_programs;

    VZDeviceState m_state{};
    VZFVFLayout m_layout{};
    VZGLTexture* m_textures[kMaxStages] = {};
    VZGLVertexBuffer* m_stream = nullptr;
    UINT m_streamOffset = 0;
    UINT m_streamStride = 0;
    VZGLIndexBuffer* m_indices = nullptr;
    VZGLSurface* m_renderTargets[kMaxRenderTargets] = {};
    VZGLSurface* m_depthStencil = nullptr;
    VZGLSurface* m_backBuffer = nullptr;  // owned
    VZGLSurface* m_autoDepth = nullptr;   // owned
    GLuint m_frontTexture = 0;            // the last presented frame
    UINT m_frontWidth = 0;
    UINT m_frontHeight = 0;

    uint32_t m_dirty = kDirtyAll;
    uint32_t m_stageDirty = 0xFF;    // texture or sampler of a stage changed
    uint32_t m_samplerDirty = 0xFF;  // sampler state of a stage not yet in its GL sampler
    int m_samplerMipmapped[kMaxStages] = {-1, -1, -1, -1, -1, -1, -1, -1};  // as last applied
    bool m_lastPoints = false;
    VZFixedFunctionKey m_key{};
    bool m_keyValid = false;
    GLuint m_program = 0;  // of m_key
    VZGLDrawPipelines m_drawPipelines;
    VZGLProgramOverride* m_override = nullptr;

    void DrawSoftwareCursor(std::vector<BYTE>& screen, UINT width, UINT height, int left, int top) const;

    bool m_inScene = false;
    bool m_lost = false;
    bool m_cursorShown = false;
    UINT m_defaultPoolRefs = 0;
    uint64_t m_serial = 0;
    VZGLQuery* m_activeQuery = nullptr;
};

}  // namespace VZR::Platform
