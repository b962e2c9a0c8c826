// Initialise, begin of frame, device lost and restored, shutdown.
#include <cstdio>

#include "foundation/VZ_EntityRegistry.h"
#include "foundation/VZ_Log.h"
#include "render/RenderEffect.h"
#include "render/VZ_RenderingClient.h"
#include "render/VZ_RenderingLines.h"
#include "render/VZ_RenderingState.h"
#include "render/VZ_StandardEffectFiles.h"
#include "render/VZ_StandardEffects.h"

namespace VZR {

namespace {

// Must equal the ring that FlushLines walks through: 1024 vertices of 16 bytes are 16384 bytes, or
// 0x4000. Changing the ring or the vertex layout means changing this too.
constexpr UINT kLineVertexBufferBytes = 0x4000;
constexpr UINT kReservedLines = 512;

VZ_RenderingClient* Client()
{
    return RenderingState().pxClient;
}

// Creates the buffer only if there is none, so a caller wanting a new one must reset the old one
// first. It lies in the default pool and therefore has to be released before a device reset and
// made again afterwards.
void CreateLineVertexBuffer(const WCHAR* caller)
{
    VZ_RenderingState& s = RenderingState();
    if (s.pxLineVertexBuffer == nullptr)
        s.pxLineVertexBuffer.Reset(
            VZ_Rendering::CreateVertexBuffer(kLineVertexBufferBytes, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY,
                                             D3DFVF_XYZ | D3DFVF_DIFFUSE, D3DPOOL_DEFAULT, caller));
}

// Needs a device. Only empty slots are filled, and a slot whose query cannot be created stays
// null, which GetOcclusionQuery passes on to its caller.
void CreateOcclusionQueries()
{
    VZ_RenderingState& s = RenderingState();
    for (QueryRef& query : s.apxOcclusion)
        if (query == nullptr && FAILED(s.pxDevice->CreateQuery(D3DQUERYTYPE_OCCLUSION, query.Out()))) query.Reset();
}

void ReleaseOcclusionQueries()
{
    for (QueryRef& query : RenderingState().apxOcclusion) query.Reset();
}

// Uses the smaller of the two limits, so that each cached stage can both hold a texture and blend:
// 4 textures with 8 blend stages give 4 entries. xCaps must have been read by LogDeviceCaps before
// this. Any earlier cache contents are replaced by defaults.
void AllocateStageCache()
{
    VZ_RenderingState& s = RenderingState();
    const D3DCAPS9& caps = s.xCaps;
    s.uStageCount = caps.MaxSimultaneousTextures < caps.MaxTextureBlendStages ? caps.MaxSimultaneousTextures
                                                                              : caps.MaxTextureBlendStages;
    s.axStages.assign(s.uStageCount, VZ_StageCache{});
    for (UINT stage = 0; stage < s.uStageCount; ++stage) s.axStages[stage].SetDefaults(stage);
}

}  // namespace

namespace VZ_Rendering {

// --- Module accessors ------------------------------------------------------------------------

void SetDeviceSource(VZ_DeviceSource* source)
{
    RenderingState().pxSource = source;
}
// Null is accepted: the lifecycle and viewport code tests the client before each call and simply
// leaves those steps out.
void SetClient(VZ_RenderingClient* client)
{
    RenderingState().pxClient = client;
}
// Null before the first CaptureDevice and again from InvalidateDeviceObjects until the device is
// captured anew, so callers have to test it.
IDirect3DDevice9* GetDevice()
{
    return RenderingState().pxDevice;
}
// Holds what the last successful CaptureDevice recorded; the values stay in place while the device
// is lost.
const D3DSURFACE_DESC& GetBackBufferDesc()
{
    return RenderingState().xBackBufferDesc;
}
const D3DSURFACE_DESC& GetDepthStencilDesc()
{
    return RenderingState().xDepthStencilDesc;
}
const D3DCAPS9& GetCaps()
{
    return RenderingState().xCaps;
}
UINT GetStageCount()
{
    return RenderingState().uStageCount;
}
float GetMaxPointSize()
{
    return RenderingState().fMaxPointSize;
}
bool HasFogTable()
{
    return RenderingState().bFogTable;
}
bool HasWFog()
{
    return RenderingState().bWFog;
}
DWORD GetMaxVertexIndex()
{
    return RenderingState().dwMaxVertexIndex;
}
// Decided by the probe in Initialise and not asked again when the device is restored.
bool OcclusionQueriesSupported()
{
    return RenderingState().bOcclusionSupported;
}
bool HardwareShadowMaps()
{
    return RenderingState().bHardwareShadowMaps;
}
void SetHardwareShadowMaps(bool enabled)
{
    RenderingState().bHardwareShadowMaps = enabled;
}
// Takes effect at the next BeginFrame, which passes it to the clear.
void SetClearColour(D3DCOLOR colour)
{
    RenderingState().dwClearColour = colour;
}
D3DCOLOR GetClearColour()
{
    return RenderingState().dwClearColour;
}
// The hook runs as the last step of BeginFrame, with the scene open, the targets cleared and the
// client's camera applied. Null switches it off.
void SetBeginFrameHook(VZ_FrameHook hook)
{
    RenderingState().pfnBeginFrameHook = hook;
}
void SetGrabFrameHook(VZ_FrameHook hook)
{
    RenderingState().pfnGrabFrameHook = hook;
}
VZ_FrameHook GetGrabFrameHook()
{
    return RenderingState().pfnGrabFrameHook;
}

// Valid indices are 0 and 1; others give null instead of reading past the array. A valid index can
// give null too, when the query was not created or has been released.
IDirect3DQuery9* GetOcclusionQuery(int index)
{
    return index == 0 || index == 1 ? RenderingState().apxOcclusion[index].Get() : nullptr;
}

// --- Device and caps -------------------------------------------------------------------------

void CaptureDevice()
{
    VZ_RenderingState& s = RenderingState();
    VZ_DeviceSource& source = DeviceSource();
    // With no device to be had, the function stops here and the recorded descriptions keep their
    // old values.
    s.pxDevice = source.GetDevice();
    if (s.pxDevice == nullptr) return;
    s.xBackBufferDesc = source.GetBackBufferDesc();
    SurfaceRef depth;
    // The surface reference is released on return; only its description is kept, which BeginFrame
    // uses to decide about the stencil clear.
    if (SUCCEEDED(s.pxDevice->GetDepthStencilSurface(depth.Out())) && depth != nullptr)
        depth->GetDesc(&s.xDepthStencilDesc);
    // The height test prevents a division by zero. 1280 x 720 gives a ratio of about 1.78.
    if (s.pxClient != nullptr && s.xBackBufferDesc.Height != 0)
        s.pxClient->SetCameraAspectRatio(static_cast<float>(s.xBackBufferDesc.Width) /
                                         static_cast<float>(s.xBackBufferDesc.Height));
}

// Works from the stored xCaps and does not ask the device, so LogDeviceCaps has to come first. The
// aspect ratio is sent to the client again from the size that CaptureDevice recorded.
void ReadCaps()
{
    VZ_RenderingState& s = RenderingState();
    s.fMaxPointSize = s.xCaps.MaxPointSize;
    s.bFogTable = (s.xCaps.RasterCaps & D3DPRASTERCAPS_FOGTABLE) != 0;
    s.bWFog = (s.xCaps.RasterCaps & D3DPRASTERCAPS_WFOG) != 0;
    s.dwMaxVertexIndex = s.xCaps.MaxVertexIndex;
    if (s.pxClient != nullptr && s.xBackBufferDesc.Height != 0)
        s.pxClient->SetCameraAspectRatio(static_cast<float>(s.xBackBufferDesc.Width) /
                                         static_cast<float>(s.xBackBufferDesc.Height));
}

// Fills xCaps as well as logging, which makes it a required first step of Initialise. Returns 0
// when there is no device or its caps cannot be read; an unknown adapter merely leaves out the two
// card lines.
int LogDeviceCaps()
{
    VZ_RenderingState& s = RenderingState();
    VZ_DeviceSource& source = DeviceSource();
    IDirect3D9* d3d = source.GetDirect3D();
    D3DADAPTER_IDENTIFIER9 identifier{};
    if (d3d != nullptr && SUCCEEDED(d3d->GetAdapterIdentifier(source.GetAdapter(), 0, &identifier))) {
        // The driver version packs four 16-bit numbers into two halves: high 0x0009000F and low
        // 0x000B0102 print as 9.15.11.258.
        const DWORD high = static_cast<DWORD>(identifier.DriverVersion.HighPart);
        const DWORD low = identifier.DriverVersion.LowPart;
        char version[64];
        std::snprintf(version, sizeof(version), "%d.%d.%d.%d", static_cast<int>(HIWORD(high)),
                      static_cast<int>(LOWORD(high)), static_cast<int>(HIWORD(low)), static_cast<int>(LOWORD(low)));
        LogMessage(u"\nGraphics Card Desc           : %S\n", identifier.Description);
        LogMessage(u"Graphics Card Driver Version : %S\n\n", version);
    }
    // Asks the source directly because Initialise calls this before CaptureDevice has set
    // pxDevice.
    IDirect3DDevice9* device = source.GetDevice();
    if (device == nullptr) return 0;
    if (FAILED(device->GetDeviceCaps(&s.xCaps))) {
        LogMessage(u"FAILED TO GET DEVICE CAPS!|\n");
        return 0;
    }
    LogMessage(u"Texture Mem avail: %d MB (approx.)\n\n", static_cast<int>(device->GetAvailableTextureMem() / 1048576));
    return 1;
}

// --- Initialise ------------------------------------------------------------------------------

int Initialise(const VZ_StandardEffectFiles* effectFiles)
{
    // The caps come first because the stage cache and ReadCaps are built from them, and failure
    // here leaves the rest of the state untouched. After it, CaptureDevice supplies the device and
    // the back buffer size that the later steps use.
    if (LogDeviceCaps() == 0) {
        LogMessage(u"D3D INIT FAILED\n");
        return 0;
    }
    VZ_RenderingState& s = RenderingState();
    CaptureDevice();
    // Old quad and line resources go first, so a repeated Initialise starts clean;
    // CreateLineVertexBuffer would otherwise keep the buffer it finds.
    ReleaseQuadBuckets();
    s.pxQuadVertexBuffer.Reset();
    s.pxLineVertexBuffer.Reset();
    InitQuadBuckets();
    EmptyQuadQueue();
    CreateQuadVertexBuffer(u"VZ_Rendering::Initialise (s_pxQuadVertexBuffer)");
    CreateLineVertexBuffer(u"VZ_Rendering::Initialise (s_pxLineVertexBuffer)");

    AllocateStageCache();
    ReadCaps();
    ApplyStateCache();

    // 64 bytes are four vertices of 16 bytes. The managed pool lets the buffer outlive a device
    // reset, so InvalidateDeviceObjects does not release it.
    if (s.pxBigSquareVB == nullptr)
        s.pxBigSquareVB.Reset(CreateVertexBuffer(64, D3DUSAGE_WRITEONLY, D3DFVF_XYZRHW, D3DPOOL_MANAGED,
                                                 u"VZ_Rendering::Initialise (s_pxBigSquareVB)"));
    // Failure is not fatal: DrawBigSquare does nothing without the buffer.
    if (s.pxBigSquareVB == nullptr)
        LogMessage(u"Failed to create the vertex buffer for the 4 stencil shadow vertices\n");
    else FillBigSquare();

    if (s.pxClient != nullptr) s.pxClient->ResetSunValues();
    SetDefaultStates();

    // Releasing first empties both slots, since CreateOcclusionQueries skips those already filled.
    ReleaseOcclusionQueries();
    QueryRef probe;
    // Only the answer "not available" counts as unsupported. Another failure still sets the flag,
    // and the affected slots are then left null. The probe itself is dropped before the real
    // queries are made.
    s.bOcclusionSupported = s.pxDevice->CreateQuery(D3DQUERYTYPE_OCCLUSION, probe.Out()) != D3DERR_NOTAVAILABLE;
    probe.Reset();
    if (s.bOcclusionSupported) CreateOcclusionQueries();

    CreatePrimitives();
    CheckStencilFormat();
    LoadStandardEffects(effectFiles);
    if (s.pxClient != nullptr) s.pxClient->ReserveLineQueue(kReservedLines);
    // Not a cached state: set on the device directly.
    s.pxDevice->SetRenderState(D3DRS_MULTISAMPLEANTIALIAS,
                               DeviceSource().GetMultiSampleType() != D3DMULTISAMPLE_NONE ? TRUE : FALSE);
    return 1;
}

// Loads one effect if its table entry is enabled. Without a table, a default-constructed one is
// used. An index out of range or a disabled entry leaves the effect object as it was. A new entry
// in the table needs its own case here, or it is silently passed over.
void LoadStandardEffect(int which, const VZ_StandardEffectFiles* effectFiles)
{
    const VZ_StandardEffectFiles defaults;
    const VZ_StandardEffectFiles& files = effectFiles != nullptr ? *effectFiles : defaults;
    if (which < 0 || which >= VZ_StandardEffectFiles::kCount || !files.axEntries[which].bEnabled) return;
    const WCHAR* file = files.axEntries[which].szFile;
    switch (which) {
    case VZ_StandardEffectFiles::kObjects:
        g_xObjectsEffect.LoadFromArchive(file, 0);
        break;
    case VZ_StandardEffectFiles::kSky:
        g_xSkyEffect.LoadFromArchive(file, 0);
        break;
    case VZ_StandardEffectFiles::kWater:
        g_xWaterEffect.LoadFromArchive(file, 0);
        break;
    case VZ_StandardEffectFiles::kRain:
        g_xRainEffect.LoadFromArchive(file, 0);
        break;
    case VZ_StandardEffectFiles::kLines:
        g_xLinesEffect.LoadFromArchive(file, 0);
        break;
    }
}

// The entries are independent: one that is disabled does not stop those after it.
void LoadStandardEffects(const VZ_StandardEffectFiles* effectFiles)
{
    for (int which = 0; which < VZ_StandardEffectFiles::kCount; ++which) LoadStandardEffect(which, effectFiles);
}

// --- Frame -----------------------------------------------------------------------------------

void BeginFrame()
{
    // Opens the scene and leaves it open; GrabMovieFrame is one place that ends it. The client's
    // wait for the movie frame comes before any device work and happens even without a device.
    VZ_RenderingState& s = RenderingState();
    if (s.pxClient != nullptr) s.pxClient->WaitForMovieFrame();
    // InvalidateDeviceObjects clears pxDevice, so this picks up a device that has appeared since.
    // If there is still none, the frame is not begun and the hook does not run.
    if (s.pxDevice == nullptr) CaptureDevice();
    if (s.pxDevice == nullptr) return;
    s.pxDevice->BeginScene();
    DWORD flags = D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER;
    // Direct3D fails the whole clear if stencil is asked for and the surface has none, so the flag
    // is added only for this format.
    if (s.xDepthStencilDesc.Format == D3DFMT_D24S8) flags |= D3DCLEAR_STENCIL;
    s.pxDevice->Clear(0, nullptr, flags, s.dwClearColour, 1.0f, 0);
    if (s.pxClient != nullptr) s.pxClient->ApplyCamera();
    SetRenderState(D3DRS_DITHERENABLE, TRUE);
    SetRenderState(D3DRS_SHADEMODE, D3DSHADE_GOURAUD);
    ForgetFVF();
    if (s.pfnBeginFrameHook != nullptr) s.pfnBeginFrameHook();
}

// --- Device lost and restored ----------------------------------------------------------------

void InvalidateDeviceObjects()
{
    // Direct3D 9 refuses to reset a device while default-pool resources exist, so they must be let
    // go here. Managed buffers, such as the sphere, the cube and the big square, are kept.
    // RestoreAllDeviceObjects is the counterpart that builds things up again.
    VZ_RenderingState& s = RenderingState();
    // Cleared before anything else, so that draw wrappers and FlushLines called during the
    // teardown return early.
    s.pxDevice = nullptr;
    VZ_EntityRegistry::InvalidateAllDeviceObjects();
    ReleaseQuadBuckets();
    s.pxQuadVertexBuffer.Reset();
    s.pxLineVertexBuffer.Reset();
    EmptyQuadQueue();
    if (s.bOcclusionSupported) ReleaseOcclusionQueries();
    VZ_RenderingClient* client = Client();
    if (client != nullptr) {
        client->InvalidatePointSprites();
        client->InvalidateMovieRecorder();
        client->InvalidateParticleSystems();
        client->InvalidateFonts();
    }
    RenderEffect::OnLostDeviceAll();
    if (client != nullptr) {
        client->InvalidateGrass();
        client->InvalidateApplication();
    }
}

// Brings the device state back first, then the buffers, the effects and finally the objects that
// may use them. Glyphs and mouse cursor are handled even when no device was found; everything
// after that needs one.
void RestoreAllDeviceObjects()
{
    VZ_RenderingState& s = RenderingState();
    CaptureDevice();
    VZ_RenderingClient* client = Client();
    if (client != nullptr) {
        client->RebuildFontGlyphs();
        client->ResetMouseCursor();
    }
    if (s.pxDevice == nullptr) return;
    ApplyStateCache();
    SetDefaultStates();
    if (client != nullptr) client->RestorePointSprites();
    // The quad and line buffers were released on loss, so these steps make new ones on the
    // restored device.
    InitQuadBuckets();
    CreateQuadVertexBuffer(u"VZ_Rendering::RestoreAllDeviceObjects (s_pxQuadVertexBuffer)");
    CreateLineVertexBuffer(u"VZ_Rendering::RestoreAllDeviceObjects (s_pxLineVertexBuffer)");
    // Relies on the flag found by Initialise; the slots are empty at this point because the loss
    // released them.
    if (s.bOcclusionSupported) CreateOcclusionQueries();
    if (client != nullptr) {
        client->RestoreMovieRecorder();
        client->RestoreParticleSystems();
        client->RestoreFonts();
    }
    RenderEffect::OnResetDeviceAll();
    if (client != nullptr) client->RestoreGrass();
    // The buffer survived the reset, but its corners still hold the old size. After a change from
    // 800 x 600 to 1024 x 768 the square would otherwise cover only part of the screen.
    FillBigSquare();
    if (client != nullptr) client->RestoreApplication();
    // Entities were invalidated first and come back near the end, when buffers, fonts and effects
    // are in place again.
    VZ_EntityRegistry::RestoreAllDeviceObjects();
    if (client != nullptr) client->RestoreApplicationTail();
}

// Drops the queued lines and the graphics resources but keeps the device, client and source
// pointers. The draw functions for the sphere, cube and square do nothing once their buffers are
// gone.
void ReleaseAll()
{
    VZ_RenderingState& s = RenderingState();
    EmptyLines();
    if (s.pxClient != nullptr) s.pxClient->EmptyLineQueue();
    g_xObjectsEffect.Release();
    g_xSkyEffect.Release();
    g_xRainEffect.Release();
    g_xWaterEffect.Release();
    g_xLinesEffect.Release();
    ReleasePrimitives();
    s.pxBigSquareVB.Reset();
    ReleaseQuadBuckets();
    // The list and its count are cleared together, because the count is the bound for indexing the
    // list.
    s.axStages.clear();
    s.uStageCount = 0;
    ReleaseOcclusionQueries();
    s.pxQuadVertexBuffer.Reset();
    s.pxLineVertexBuffer.Reset();
}

}  // namespace VZ_Rendering
}  // namespace VZR
