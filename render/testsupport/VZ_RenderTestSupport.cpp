// Test support of the rendering tests (see VZ_RenderTestSupport.h).
#include "render/VZ_RenderTestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <unistd.h>

#include "foundation/VZ_PathUtils.h"
#include "foundation/VZ_PellweaveFile.h"
#include "platform/VZPlatformText.h"
#include "platform/VZTestFolders.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_StandardEffectFiles.h"

namespace VZR::RenderTest {

namespace {

// A device that stands in front of a real one and notes the state and draw calls passing through
// it. The setters for transforms, render, stage and sampler states, textures, FVF, streams and
// indices, and the two draws from buffers, append a RecordedCall before forwarding, so a call is
// noted even if the real device then refuses it. The remaining device methods forward without a
// note, among them Clear, SetRenderTarget, SetViewport and the UP draws. Resources are made by the
// real device.
class RecordingDevice final : public IDirect3DDevice9 {
public:
    // Both pointers are borrowed: no reference is taken on the real device, and the vector must
    // outlive the recorder.
    RecordingDevice(IDirect3DDevice9* real, std::vector<RecordedCall>* calls) : m_real(real), m_calls(calls) {}

    HRESULT createTextureResult = S_OK;  // a failure every texture creation reports instead

    // The count is the recorder's own; the real device's count is not touched, so releasing the
    // recorder leaves the real device alive.
    ULONG AddRef() override { return ++m_refs; }
    ULONG Release() override
    {
        // The count is copied first because m_refs no longer exists after the delete.
        const ULONG left = --m_refs;
        if (left == 0) delete this;
        return left;
    }

    HRESULT TestCooperativeLevel() override { return m_real->TestCooperativeLevel(); }
    UINT GetAvailableTextureMem() override { return m_real->GetAvailableTextureMem(); }
    HRESULT GetDirect3D(IDirect3D9** ppD3D9) override { return m_real->GetDirect3D(ppD3D9); }
    HRESULT GetDeviceCaps(D3DCAPS9* pCaps) override { return m_real->GetDeviceCaps(pCaps); }
    HRESULT GetDisplayMode(UINT iSwapChain, D3DDISPLAYMODE* pMode) override
    {
        return m_real->GetDisplayMode(iSwapChain, pMode);
    }
    HRESULT SetCursorProperties(UINT XHotSpot, UINT YHotSpot, IDirect3DSurface9* pCursorBitmap) override
    {
        return m_real->SetCursorProperties(XHotSpot, YHotSpot, pCursorBitmap);
    }
    BOOL ShowCursor(BOOL bShow) override { return m_real->ShowCursor(bShow); }
    // Resets the real device; the calls noted so far stay in the list.
    HRESULT Reset(D3DPRESENT_PARAMETERS* pPresentationParameters) override
    {
        return m_real->Reset(pPresentationParameters);
    }
    HRESULT Present(const RECT* pSourceRect, const RECT* pDestRect, HWND hDestWindowOverride,
                    const RGNDATA* pDirtyRegion) override
    {
        return m_real->Present(pSourceRect, pDestRect, hDestWindowOverride, pDirtyRegion);
    }
    HRESULT GetBackBuffer(UINT iSwapChain, UINT iBackBuffer, D3DBACKBUFFER_TYPE Type,
                          IDirect3DSurface9** ppBackBuffer) override
    {
        return m_real->GetBackBuffer(iSwapChain, iBackBuffer, Type, ppBackBuffer);
    }
    HRESULT CreateTexture(UINT Width, UINT Height, UINT Levels, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool,
                          IDirect3DTexture9** ppTexture, HANDLE* pSharedHandle) override
    {
        // The default S_OK lets creation through. Only a failing code takes this branch, and then
        // the real device is not asked at all.
        if (FAILED(createTextureResult)) {
            // The out pointer is cleared as well, so a caller that ignores the result finds null
            // and not a stale texture.
            if (ppTexture != nullptr) *ppTexture = nullptr;
            return createTextureResult;
        }
        return m_real->CreateTexture(Width, Height, Levels, Usage, Format, Pool, ppTexture, pSharedHandle);
    }
    // The texture failure setting has no effect on buffers; they are still created while it is on.
    HRESULT CreateVertexBuffer(UINT Length, DWORD Usage, DWORD FVF, D3DPOOL Pool,
                               IDirect3DVertexBuffer9** ppVertexBuffer, HANDLE* pSharedHandle) override
    {
        return m_real->CreateVertexBuffer(Length, Usage, FVF, Pool, ppVertexBuffer, pSharedHandle);
    }
    HRESULT CreateIndexBuffer(UINT Length, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool,
                              IDirect3DIndexBuffer9** ppIndexBuffer, HANDLE* pSharedHandle) override
    {
        return m_real->CreateIndexBuffer(Length, Usage, Format, Pool, ppIndexBuffer, pSharedHandle);
    }
    HRESULT CreateRenderTarget(UINT Width, UINT Height, D3DFORMAT Format, D3DMULTISAMPLE_TYPE MultiSample,
                               DWORD MultisampleQuality, BOOL Lockable, IDirect3DSurface9** ppSurface,
                               HANDLE* pSharedHandle) override
    {
        return m_real->CreateRenderTarget(Width, Height, Format, MultiSample, MultisampleQuality, Lockable, ppSurface,
                                          pSharedHandle);
    }
    HRESULT CreateDepthStencilSurface(UINT Width, UINT Height, D3DFORMAT Format, D3DMULTISAMPLE_TYPE MultiSample,
                                      DWORD MultisampleQuality, BOOL Discard, IDirect3DSurface9** ppSurface,
                                      HANDLE* pSharedHandle) override
    {
        return m_real->CreateDepthStencilSurface(Width, Height, Format, MultiSample, MultisampleQuality, Discard,
                                                 ppSurface, pSharedHandle);
    }
    HRESULT CreateOffscreenPlainSurface(UINT Width, UINT Height, D3DFORMAT Format, D3DPOOL Pool,
                                        IDirect3DSurface9** ppSurface, HANDLE* pSharedHandle) override
    {
        return m_real->CreateOffscreenPlainSurface(Width, Height, Format, Pool, ppSurface, pSharedHandle);
    }
    HRESULT CreateQuery(D3DQUERYTYPE Type, IDirect3DQuery9** ppQuery) override
    {
        return m_real->CreateQuery(Type, ppQuery);
    }
    HRESULT GetRenderTargetData(IDirect3DSurface9* pRenderTarget, IDirect3DSurface9* pDestSurface) override
    {
        return m_real->GetRenderTargetData(pRenderTarget, pDestSurface);
    }
    HRESULT GetFrontBufferData(UINT iSwapChain, IDirect3DSurface9* pDestSurface) override
    {
        return m_real->GetFrontBufferData(iSwapChain, pDestSurface);
    }
    HRESULT StretchRect(IDirect3DSurface9* pSourceSurface, const RECT* pSourceRect, IDirect3DSurface9* pDestSurface,
                        const RECT* pDestRect, D3DTEXTUREFILTERTYPE Filter) override
    {
        return m_real->StretchRect(pSourceSurface, pSourceRect, pDestSurface, pDestRect, Filter);
    }
    HRESULT SetRenderTarget(DWORD RenderTargetIndex, IDirect3DSurface9* pRenderTarget) override
    {
        return m_real->SetRenderTarget(RenderTargetIndex, pRenderTarget);
    }
    HRESULT GetRenderTarget(DWORD RenderTargetIndex, IDirect3DSurface9** ppRenderTarget) override
    {
        return m_real->GetRenderTarget(RenderTargetIndex, ppRenderTarget);
    }
    HRESULT SetDepthStencilSurface(IDirect3DSurface9* pNewZStencil) override
    {
        return m_real->SetDepthStencilSurface(pNewZStencil);
    }
    HRESULT GetDepthStencilSurface(IDirect3DSurface9** ppZStencilSurface) override
    {
        return m_real->GetDepthStencilSurface(ppZStencilSurface);
    }
    HRESULT BeginScene() override { return m_real->BeginScene(); }
    HRESULT EndScene() override { return m_real->EndScene(); }
    HRESULT Clear(DWORD Count, const D3DRECT* pRects, DWORD Flags, D3DCOLOR Color, float Z, DWORD Stencil) override
    {
        return m_real->Clear(Count, pRects, Flags, Color, Z, Stencil);
    }
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE State, const D3DMATRIX* pMatrix) override
    {
        // Only the kind of transform is noted, not the matrix, so a test can see that one was set
        // but not its values.
        Add(RecordedCall::Transform, State);
        return m_real->SetTransform(State, pMatrix);
    }
    HRESULT GetTransform(D3DTRANSFORMSTATETYPE State, D3DMATRIX* pMatrix) override
    {
        return m_real->GetTransform(State, pMatrix);
    }
    HRESULT SetViewport(const D3DVIEWPORT9* pViewport) override { return m_real->SetViewport(pViewport); }
    HRESULT GetViewport(D3DVIEWPORT9* pViewport) override { return m_real->GetViewport(pViewport); }
    HRESULT SetRenderState(D3DRENDERSTATETYPE State, DWORD Value) override
    {
        // Setting the value a state already has is noted too, which lets a test count redundant
        // changes.
        Add(RecordedCall::RenderState, State, Value);
        return m_real->SetRenderState(State, Value);
    }
    HRESULT GetRenderState(D3DRENDERSTATETYPE State, DWORD* pValue) override
    {
        return m_real->GetRenderState(State, pValue);
    }
    HRESULT SetTexture(DWORD Stage, IDirect3DBaseTexture9* pTexture) override
    {
        // The stage goes into the first number and the texture into the object pointer. No
        // reference is taken, so that pointer is good for comparing, not for use after the texture
        // is released.
        Add(RecordedCall::Texture, Stage, 0, 0, 0, pTexture);
        return m_real->SetTexture(Stage, pTexture);
    }
    HRESULT GetTexture(DWORD Stage, IDirect3DBaseTexture9** ppTexture) override
    {
        return m_real->GetTexture(Stage, ppTexture);
    }
    HRESULT SetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD Value) override
    {
        // Noted as stage, type, value; sampler states below use the same layout.
        Add(RecordedCall::StageState, Stage, Type, Value);
        return m_real->SetTextureStageState(Stage, Type, Value);
    }
    HRESULT GetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD* pValue) override
    {
        return m_real->GetTextureStageState(Stage, Type, pValue);
    }
    HRESULT SetSamplerState(DWORD Sampler, D3DSAMPLERSTATETYPE Type, DWORD Value) override
    {
        Add(RecordedCall::SamplerState, Sampler, Type, Value);
        return m_real->SetSamplerState(Sampler, Type, Value);
    }
    HRESULT GetSamplerState(DWORD Sampler, D3DSAMPLERSTATETYPE Type, DWORD* pValue) override
    {
        return m_real->GetSamplerState(Sampler, Type, pValue);
    }
    HRESULT SetScissorRect(const RECT* pRect) override { return m_real->SetScissorRect(pRect); }
    HRESULT GetScissorRect(RECT* pRect) override { return m_real->GetScissorRect(pRect); }
    HRESULT SetFVF(DWORD FVF) override
    {
        Add(RecordedCall::FVF, FVF);
        return m_real->SetFVF(FVF);
    }
    HRESULT GetFVF(DWORD* pFVF) override { return m_real->GetFVF(pFVF); }
    HRESULT SetStreamSource(UINT StreamNumber, IDirect3DVertexBuffer9* pStreamData, UINT OffsetInBytes,
                            UINT Stride) override
    {
        // The numbers are stream, offset, stride, with the buffer as the object, which is not the
        // order of the parameters. Binding a buffer to stream 0 at offset 0 with stride 32 gives
        // 0, 0, 32, 0.
        Add(RecordedCall::Stream, StreamNumber, OffsetInBytes, Stride, 0, pStreamData);
        return m_real->SetStreamSource(StreamNumber, pStreamData, OffsetInBytes, Stride);
    }
    HRESULT GetStreamSource(UINT StreamNumber, IDirect3DVertexBuffer9** ppStreamData, UINT* pOffsetInBytes,
                            UINT* pStride) override
    {
        return m_real->GetStreamSource(StreamNumber, ppStreamData, pOffsetInBytes, pStride);
    }
    HRESULT SetIndices(IDirect3DIndexBuffer9* pIndexData) override
    {
        // An unbind is noted as well, with a null object.
        Add(RecordedCall::Indices, 0, 0, 0, 0, pIndexData);
        return m_real->SetIndices(pIndexData);
    }
    HRESULT GetIndices(IDirect3DIndexBuffer9** ppIndexData) override { return m_real->GetIndices(ppIndexData); }
    HRESULT DrawPrimitive(D3DPRIMITIVETYPE PrimitiveType, UINT StartVertex, UINT PrimitiveCount) override
    {
        // Noted as type, start vertex, primitive count; a triangle list (4) of 2 triangles from
        // vertex 0 gives 4, 0, 2.
        Add(RecordedCall::Draw, PrimitiveType, StartVertex, PrimitiveCount);
        return m_real->DrawPrimitive(PrimitiveType, StartVertex, PrimitiveCount);
    }
    HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE PrimitiveType, INT BaseVertexIndex, UINT MinVertexIndex,
                                 UINT NumVertices, UINT startIndex, UINT primCount) override
    {
        // Four numbers hold type, base vertex, vertex count and primitive count; the minimum index
        // and the start index are not noted. A negative base is stored as its unsigned pattern, so
        // -1 reads 0xFFFFFFFF.
        Add(RecordedCall::DrawIndexed, PrimitiveType, static_cast<DWORD>(BaseVertexIndex), NumVertices, primCount);
        return m_real->DrawIndexedPrimitive(PrimitiveType, BaseVertexIndex, MinVertexIndex, NumVertices, startIndex,
                                            primCount);
    }
    // Draws from user memory leave no trace in the list, so a test that counts draws does not see
    // them.
    HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE PrimitiveType, UINT PrimitiveCount, const void* pVertexStreamZeroData,
                            UINT VertexStreamZeroStride) override
    {
        return m_real->DrawPrimitiveUP(PrimitiveType, PrimitiveCount, pVertexStreamZeroData, VertexStreamZeroStride);
    }
    HRESULT DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE PrimitiveType, UINT MinVertexIndex, UINT NumVertices,
                                   UINT PrimitiveCount, const void* pIndexData, D3DFORMAT IndexDataFormat,
                                   const void* pVertexStreamZeroData, UINT VertexStreamZeroStride) override
    {
        return m_real->DrawIndexedPrimitiveUP(PrimitiveType, MinVertexIndex, NumVertices, PrimitiveCount, pIndexData,
                                              IndexDataFormat, pVertexStreamZeroData, VertexStreamZeroStride);
    }

private:
    // Private so that the object can end only through Release; a local instance or an outside
    // delete does not compile.
    ~RecordingDevice() = default;

    // Unused numbers default to 0 and the object to null, so a test can compare whole entries.
    void Add(RecordedCall::Kind kind, DWORD a = 0, DWORD b = 0, DWORD c = 0, DWORD d = 0, const void* object = nullptr)
    {
        RecordedCall call{kind, a, b, c, d, object};
        m_calls->push_back(call);
    }

    IDirect3DDevice9* m_real;
    std::vector<RecordedCall>* m_calls;
    // Starts at 1 for the creator, whose single Release deletes the recorder.
    ULONG m_refs = 1;
};

}  // namespace

// The caller owns the one reference and must release it.
IDirect3DDevice9* CreateRecordingDevice(IDirect3DDevice9* real, std::vector<RecordedCall>* calls)
{
    return new RecordingDevice(real, calls);
}

// The cast is unchecked: the device must come from CreateRecordingDevice, not be the real one. The
// setting lasts until another call changes it, and S_OK turns creation on again.
void FailTextureCreation(IDirect3DDevice9* recording, HRESULT result)
{
    static_cast<RecordingDevice*>(recording)->createTextureResult = result;
}

D3DSURFACE_DESC TestDeviceSource::GetBackBufferDesc()
{
    return Platform::Test::HeadlessBackBufferDesc(width, height);
}

// D3DX multiplies row vectors from the left, so the product applies a first and then b.
D3DXMATRIX Multiply(const D3DXMATRIX& a, const D3DXMATRIX& b)
{
    D3DXMATRIX out;
    D3DXMatrixMultiply(&out, &a, &b);
    return out;
}

// One texel and one level, so any texture coordinate samples the same colour; the DWORD is ARGB,
// so 0xFFFF0000 is opaque red. Returns null when creation fails, for instance after
// FailTextureCreation; otherwise the caller releases the texture.
IDirect3DTexture9* SolidTexture(IDirect3DDevice9* device, DWORD colour)
{
    IDirect3DTexture9* texture = nullptr;
    if (FAILED(device->CreateTexture(1, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr))) return nullptr;
    D3DLOCKED_RECT locked;
    if (SUCCEEDED(texture->LockRect(0, &locked, nullptr, 0))) {
        *static_cast<DWORD*>(locked.pBits) = colour;
        texture->UnlockRect(0);
    }
    return texture;
}

std::vector<DWORD> ReadBackBuffer(IDirect3DDevice9* device)
{
    return Platform::Test::ReadBackBufferPixels(device);
}

// Each call empties the named folder, so two calls with the same name in one run do not keep each
// other's files.
std::u16string MakeTestFolder(const char* name)
{
    // One scratch folder for the test program, removed when it ends.
    static TestSupport::ScopedTempFolder root("vz-render-tests");
    std::filesystem::path folder = std::filesystem::path(root.Path()) / name;
    std::error_code error;
    // Removing a folder that is not there is no error. The error code overloads are used so that
    // file system trouble does not throw here.
    std::filesystem::remove_all(folder, error);
    std::filesystem::create_directories(folder, error);
    return Platform::ToUtf16(folder.string());
}

// Packs the shader sources of the data folder, adds the caller's extra texts, writes the archive
// into the folder and only then makes that folder the data root. Any false return comes before
// that last step, so a failed build leaves the earlier root in place.
bool BuildEffectsArchive(const std::u16string& folder, const std::vector<std::pair<std::u16string, std::string>>& extra)
{
    // VZ_TEST_DATA names the data folder; without it, the one beside this source.
    const char* data = std::getenv("VZ_TEST_DATA");
    // A variable that is set but empty counts as not set.
    const std::filesystem::path root = data != nullptr && data[0] != '\0'
                                           ? std::filesystem::path(data)
                                           : std::filesystem::path(VZ_SOURCE_ROOT) / "data";
    const std::filesystem::path sources = root / "effects";
    VZ_PellweaveFile archive;
    std::error_code error;
    // Lists one level only. If the folder cannot be opened the loop runs zero times and the error
    // is caught after it.
    for (const auto& entry : std::filesystem::directory_iterator(sources, error)) {
        if (!entry.is_regular_file()) continue;
        const std::u16string path = Platform::ToUtf16(entry.path().string());
        // Stored under the bare file name, so the names in the archive do not depend on where the
        // data folder lies.
        if (!archive.AddFile(path.c_str(), Platform::ToUtf16(entry.path().filename().string()).c_str())) return false;
    }
    if (error) return false;
    const std::filesystem::path extraFolder = std::filesystem::path(Platform::ToUtf8(folder)) / "extra";
    std::filesystem::create_directories(extraFolder, error);
    // AddFile takes a path, so each text is first written to disk. Binary mode keeps its bytes and
    // line ends as given.
    for (const auto& [name, text] : extra) {
        const std::filesystem::path path = extraFolder / Platform::ToUtf8(name);
        std::FILE* file = std::fopen(path.string().c_str(), "wb");
        if (file == nullptr) return false;
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
        if (!archive.AddFile(Platform::ToUtf16(path.string()).c_str(), name.c_str())) return false;
    }
    const std::u16string output = folder + u"/Effects.QXV";
    archive.SetOutputPath(output.c_str());
    if (!archive.Write()) return false;
    SetDataRootFolder(folder.c_str());
    return true;
}

// Call it at the start of a test. Without a device it marks the test skipped, but that returns
// only from here, so the body must test real before using it. With recording on, the module draws
// through the recorder while real still reaches the device behind it.
void RenderingFixture::SetUpModule(bool recording, UINT width, UINT height)
{
    real = ResetHeadlessDevice(width, height);
    if (real == nullptr) GTEST_SKIP() << "no headless device";
    device = recording ? CreateRecordingDevice(real, &calls) : real;
    // The source is filled in before it is handed over, since Initialise runs with it in place.
    source.device = device;
    source.width = width;
    source.height = height;
    VZ_Rendering::SetDeviceSource(&source);
    VZ_StandardEffectFiles none;
    // All standard effects are switched off, so the module starts without them and a test loads
    // just what it needs.
    for (auto& entry : none.axEntries) entry.bEnabled = FALSE;
    ASSERT_EQ(VZ_Rendering::Initialise(&none), 1);
    // Drops what Initialise itself sent to the device, so the list starts empty for the test.
    calls.clear();
}

void RenderingFixture::TearDown()
{
    // After a skipped setup there is no device and nothing was initialised, so there is nothing to
    // undo.
    if (real == nullptr) return;
    // The module lets go of its objects while its device source is still set; the source is taken
    // away next, and the recorder goes last because those steps may still use it.
    VZ_Rendering::ReleaseAll();
    VZ_Rendering::InvalidateDeviceObjects();
    VZ_Rendering::SetDeviceSource(nullptr);
    // Without recording both pointers are the same device, which is not released here.
    if (device != real) device->Release();
    real = device = nullptr;
}

}  // namespace VZR::RenderTest
