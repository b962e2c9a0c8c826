// VZ_Rendering: the one module through which every subsystem talks to the Direct3D 9 device.
//
// Free functions over module-level state (there is no instance): a cache of render states,
// texture-stage and sampler states, transforms, the vertex format, stream 0 and the index
// buffer that drops every call which would not change the device; creation and release of
// buffers, textures and surfaces with logged failures; eight blend presets; viewport and world
// matrix; draw wrappers that log failed draws; the built-in sphere, cube and screen-size
// square; the begin-of-frame step; and the initialise, release, device-lost and restore
// sequences, which call out to every other owner of device objects (the module's own
// neighbours directly, the subsystems above it through VZ_RenderingClient). The 2D quad queue
// (VZ_Quad2D.h) keeps its state beside this module and is declared here too.
//
// The device belongs to the platform's sample framework (VZ_DeviceSource); the module only
// keeps a pointer to it. While that pointer is null (before start-up and while the device is
// lost) every setter, creator and draw does nothing and returns null, 0 or its argument.
//
// The cache is the module's belief about the device: between two pushes of the whole cache
// (initialise and every reset) nothing may set a cached state on the device directly. Effects
// restore what they change at their End (see platform/d3dxeffect/ID3DXEffect.h).
//
// Units: pixels of the back buffer for 2D, Direct3D's left-handed world for 3D. Main thread
// only; no locks.
#pragma once

#include "VZTypes.h"
#include "platform/VZDirectX.h"

namespace VZR {

class VZ_DeviceSource;
class VZ_RenderingClient;
struct VZ_BucketQuad;
struct VZ_Quad2D;
struct VZ_StandardEffectFiles;
struct VZ_Vector3;

// A plain function called at the start or end of frame steps.
typedef void (*VZ_FrameHook)();

namespace VZ_Rendering {

// --- Device and module --------------------------------------------------------------------------

// Where the device comes from (the framework's, unless a test or tool installs another) and
// who is told about device events. Either may be null.
void SetDeviceSource(VZ_DeviceSource* source);
void SetClient(VZ_RenderingClient* client);

IDirect3DDevice9* GetDevice();
const D3DSURFACE_DESC& GetBackBufferDesc();
const D3DSURFACE_DESC& GetDepthStencilDesc();
const D3DCAPS9& GetCaps();
UINT GetStageCount();
float GetMaxPointSize();
bool HasFogTable();
bool HasWFog();
DWORD GetMaxVertexIndex();
bool OcclusionQueriesSupported();
IDirect3DQuery9* GetOcclusionQuery(int index);  // 0 or 1; null when there is none

// True when D3D24S8 depth textures can be sampled (CheckStencilFormat); read by the shadow maps.
bool HardwareShadowMaps();
void SetHardwareShadowMaps(bool enabled);

void SetClearColour(D3DCOLOR colour);
D3DCOLOR GetClearColour();
void SetBeginFrameHook(VZ_FrameHook hook);
void SetGrabFrameHook(VZ_FrameHook hook);
VZ_FrameHook GetGrabFrameHook();

// --- Cached render states ------------------------------------------------------------------------
// Each compares with the cached value and calls the device only on a change; the ones that
// return give the value cached before the call.
DWORD SetCullMode(DWORD mode);
DWORD SetZEnable(DWORD enable);
DWORD SetZWrite(DWORD enable);
DWORD SetZFunc(DWORD func);
DWORD SetAlphaTest(DWORD enable);
DWORD SetAlphaRef(DWORD ref);
DWORD SetAlphaFunc(DWORD func);
DWORD SetFillMode(DWORD mode);
DWORD SetScissorTest(DWORD enable);
void SetAlphaBlendEnable(DWORD enable);
void SetSrcBlend(DWORD blend);
void SetDestBlend(DWORD blend);
void SetColourWrite(DWORD mask);
void SetTextureFactor(DWORD colour);
void SetStencilEnable(DWORD enable);
void SetStencilFunc(DWORD func);
void SetStencilRef(DWORD ref);
void SetStencilMask(DWORD mask);
void SetStencilWriteMask(DWORD mask);
void SetStencilFail(DWORD op);
void SetStencilZFail(DWORD op);
void SetStencilPass(DWORD op);
void SetPointSize(float size);
// POINTSIZE_MIN, then POINTSIZE_MAX limited to the device's maximum point size.
void SetPointSizeRange(float minimum, float maximum);
void SetPointScale(float a, float b, float c);
// Any render state: cached ones through the cache (float states compared as floats), others
// passed on. Returns the value cached before (the new value for states not cached).
DWORD SetRenderState(D3DRENDERSTATETYPE state, DWORD value);
DWORD SetRenderStateFloat(D3DRENDERSTATETYPE state, float value);
// The cached value (0 for states that are not cached).
DWORD GetCachedRenderState(D3DRENDERSTATETYPE state);

// --- Other cached state ----------------------------------------------------------------------------
void SetFVF(DWORD fvf);
void SetIndices(IDirect3DIndexBuffer9* indices);
// Stream 0, set only when the buffer, offset or stride differs from the cached triple.
void SetStreamSource(IDirect3DVertexBuffer9* buffer, UINT offset, UINT stride);
// Forgets the cached stream and index buffer so the next set reaches the device.
void ForgetStreamAndIndices();
void ForgetFVF();
void SetTexture(DWORD stage, IDirect3DBaseTexture9* texture);
void SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value);
void SetSamplerAddressU(DWORD stage, DWORD mode);
void SetSamplerAddressV(DWORD stage, DWORD mode);
void SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix);
void SetWorldIdentity();
// World = scaling x rotation (yaw = angles.y, pitch = angles.x, roll = angles.z) x translation.
void SetWorldTransform(const VZ_Vector3& position, const VZ_Vector3& angles, const VZ_Vector3& scale);
// Presets 0 to 7 (see the blend table); any other number changes nothing.
void SetBlendMode(int preset);

void ApplyStateCache();
void SetDefaultStates();

// --- Buffers, textures and surfaces ----------------------------------------------------------------
// Null for zero bytes or on failure ("CreateVertexBuffer Failed: %d, %d, %d, %d\n"). The
// caller text names the creator and is not otherwise used.
IDirect3DVertexBuffer9* CreateVertexBuffer(UINT bytes, DWORD usage, DWORD fvf, D3DPOOL pool, const WCHAR* caller);
// Null for zero bytes, silently when there are more indices than the device's maximum vertex
// index, or on failure ("CreateIndexBuffer Failed: %d, %d, %d, %d\n").
IDirect3DIndexBuffer9* CreateIndexBuffer(UINT bytes, DWORD usage, D3DFORMAT format, D3DPOOL pool);
// For owners outside the renderer that hold raw pointers; the renderer's own owners use the
// holders of VZ_DeviceRef.h.
void ReleaseVertexBuffer(IDirect3DVertexBuffer9*& buffer);
void ReleaseIndexBuffer(IDirect3DIndexBuffer9*& buffer);
ID3DXRenderToSurface* CreateRenderToSurface(UINT width, UINT height, D3DFORMAT format, BOOL depthStencil,
                                            D3DFORMAT depthFormat);
// A render-target texture of about that size, its level-0 surface and a render-to-surface
// object; the size used is written back (halved until it fits).
void HelperCreateRenderSurface(UINT& width, UINT& height, IDirect3DTexture9** texture, IDirect3DSurface9** surface,
                               ID3DXRenderToSurface** renderToSurface);
// A8R8G8B8 becomes A4R4G4B4 where the device refuses the former and takes the latter.
void FitTextureFormat(D3DFORMAT& format);
bool CheckStencilFormat();

// --- Drawing -------------------------------------------------------------------------------------
void DrawSphere();
void DrawPrimitive2();
void DrawBigSquare();
void DrawStencilShadowQuad();
// Returns 1 on success, 0 when the device answers D3DERR_INVALIDCALL.
int SetViewport(float x, float y, float width, float height, bool clamp);
void ResetViewport();
void ScreenToUnit(const VZ_Vector3& point, VZ_Vector3& out);

// Vertex and triangle counts of the built-in primitives.
constexpr UINT kSphereVertices = 86;
constexpr UINT kSphereTriangles = 168;
constexpr UINT kCubeVertices = 24;
constexpr UINT kCubeTriangles = 12;
constexpr DWORD kPrimitiveFVF = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1;
constexpr UINT kPrimitiveStride = 36;
IDirect3DVertexBuffer9* GetSphereVertexBuffer();
IDirect3DIndexBuffer9* GetSphereIndexBuffer();
IDirect3DVertexBuffer9* GetCubeVertexBuffer();
IDirect3DIndexBuffer9* GetCubeIndexBuffer();

// --- Frame and lifecycle -----------------------------------------------------------------------
// 1, or 0 after "D3D INIT FAILED\n"; null effect files mean the defaults.
int Initialise(const VZ_StandardEffectFiles* effectFiles);
void BeginFrame();
void InvalidateDeviceObjects();
void RestoreAllDeviceObjects();
void ReleaseAll();
void CaptureDevice();
void ReadCaps();
int LogDeviceCaps();
void CreatePrimitives();
void ReleasePrimitives();
void LoadStandardEffects(const VZ_StandardEffectFiles* effectFiles);
// One of the five (VZ_StandardEffectFiles::kObjects ... kLines), when its entry is enabled; null
// effect files mean the defaults. A program that shows a frame before its effects are needed
// initialises with none and loads them one at a time.
void LoadStandardEffect(int which, const VZ_StandardEffectFiles* effectFiles);

// --- 2D quad queue (VZ_Quad2D.h) ------------------------------------------------------------------
// Queue a copy of the quad (clipped first when the clip rectangle is on; dropped when clipped
// away or when 8192 quads are queued): in the opaque list with these flags, in the blended
// list with this blend preset, or unchanged in the alpha list (drawn with preset 1).
void AddOpaqueQuad(VZ_Quad2D& quad, DWORD flags);
void AddQuad(VZ_Quad2D& quad, int preset);
void AddAlphaQuad(VZ_Quad2D& quad);
// Queues an unseen quad in the blended list with the texture (null: untextured) and preset, so
// that a pipeline a later frame draws is made in this one.
void AddWarmUpQuad(IDirect3DBaseTexture9* texture, int preset);
void SetClipRect(float x, float y, float width, float height);
void ClearClip();
// Clips the quad against the clip rectangle in place; false when it lies wholly outside.
bool ClipQuad(VZ_Quad2D& quad);
// Draws and empties the queue: opaque quads front layer first, then translucent ones from the
// back layer to the front.
void FlushQuads();
int GetQueuedQuadCount();
// The queued quad at that place (as queued, clipped), null past the end; for tests that check
// what a widget drew.
const VZ_Quad2D* GetQueuedQuad(int index);

// --- Quad buckets -----------------------------------------------------------------------------------
void AddQuadToBucket(const VZ_BucketQuad& quad);
// Flushes every bucket with the usual stage states.
void ResetRenderStates();
void InitQuadBuckets();
void ReleaseQuadBuckets();
void LockQuadBuckets();
void UnlockQuadBuckets();

}  // namespace VZ_Rendering

// Draw wrappers: nothing for a count of 0; a failed call logs its arguments.
void DrawPrims(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount);
void DrawIndexedPrims(D3DPRIMITIVETYPE type, INT baseVertex, UINT minIndex, UINT vertexCount, UINT startIndex,
                      UINT primitiveCount);
void ClearDevice(DWORD flags, D3DCOLOR colour, float z, DWORD stencil);
// D3DXCreateTexture with its failure logged; null on failure.
IDirect3DTexture9* CreateTextureChecked(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                                        D3DPOOL pool);
// CreateDepthStencilSurface; "Failed to create depth stencil surface\n" and null on failure.
IDirect3DSurface9* CreateDepthStencil(UINT width, UINT height, D3DFORMAT format, D3DMULTISAMPLE_TYPE multisample,
                                      DWORD quality, BOOL discard);

}  // namespace VZR
