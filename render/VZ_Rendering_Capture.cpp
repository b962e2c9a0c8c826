#include <cstdio>

#include "foundation/VZ_FileUtils.h"
#include "foundation/VZ_PathUtils.h"
#include "platform/VZPlatformFiles.h"
#include "platform/VZPlatformText.h"
#include "render/VZ_DeviceSource.h"
#include "render/VZ_MovieRecorder.h"
#include "render/VZ_RenderingCapture.h"
#include "render/VZ_RenderingState.h"

namespace VZR::VZ_Rendering {

namespace {

constexpr int kMaxScreenshotTries = 100000;

int s_iScreenshotCounter = 0;
WCHAR s_szLastScreenshot[MAX_PATH] = {};

// The front buffer's window (or screen) part as a BMP file in memory; null on failure.
HRESULT EncodeFrontBuffer(ID3DXBuffer** file)
{
    *file = nullptr;
    IDirect3DDevice9* device = GetDevice();
    if (device == nullptr) return D3DERR_INVALIDCALL;
    VZ_DeviceSource& source = DeviceSource();
    D3DDISPLAYMODE mode{};
    IDirect3D9* d3d = source.GetDirect3D();
    HRESULT result = d3d != nullptr ? d3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode) : D3DERR_INVALIDCALL;
    if (FAILED(result)) return result;
    SurfaceRef screen;
    result = device->CreateOffscreenPlainSurface(mode.Width, mode.Height, D3DFMT_A8R8G8B8, D3DPOOL_SCRATCH,
                                                 screen.Out(), nullptr);
    if (FAILED(result)) return result;
    result = device->GetFrontBufferData(0, screen);
    if (SUCCEEDED(result)) {
        RECT window{};
        const RECT* part = nullptr;
        if (source.IsWindowed() && source.GetWindowScreenRect(&window)) {
            // Only what lies on the desktop.
            if (window.left < 0) window.left = 0;
            if (window.top < 0) window.top = 0;
            if (window.right > static_cast<LONG>(mode.Width)) window.right = static_cast<LONG>(mode.Width);
            if (window.bottom > static_cast<LONG>(mode.Height)) window.bottom = static_cast<LONG>(mode.Height);
            if (window.right > window.left && window.bottom > window.top) part = &window;
        }
        result = D3DXSaveSurfaceToFileInMemory(file, D3DXIFF_BMP, screen, nullptr, part);
    }
    return result;
}

// Writes the bytes to a new file; with exclusive, an existing file makes it fail (and stay).
// A failed write removes what was written. False when the file could not be created or written.
bool WriteNewFile(const WCHAR* path, ID3DXBuffer* bytes, bool exclusive, bool* existed)
{
    *existed = false;
    std::FILE* file = Platform::OpenFile(path, exclusive ? "wbx" : "wb");
    if (file == nullptr) {
        *existed = exclusive && FileExists(path);
        return false;
    }
    const size_t size = bytes->GetBufferSize();
    bool ok = std::fwrite(bytes->GetBufferPointer(), 1, size, file) == size;
    ok = std::fclose(file) == 0 && ok;
    if (!ok) Platform::DeleteFile(path);
    return ok;
}

}  // namespace

HRESULT SaveFrontBuffer(const WCHAR* path)
{
    BufferRef bytes;
    const HRESULT result = EncodeFrontBuffer(bytes.Out());
    if (FAILED(result)) return result;
    bool existed = false;
    const bool ok = WriteNewFile(path, bytes, false, &existed);
    return ok ? D3D_OK : E_FAIL;
}

HRESULT SaveScreenshot()
{
    WCHAR folder[MAX_PATH];
    Platform::FormatWideBuffer(folder, MAX_PATH, u"%s\\%s", GetDataRootFolder(), u"SShots");
    VZR::CreateFolder(folder);  // the foundation's, whatever namespaces are in use
    BufferRef bytes;
    const HRESULT result = EncodeFrontBuffer(bytes.Out());
    if (FAILED(result)) return result;
    // Every number tried is used up; a name taken meanwhile is skipped as well.
    HRESULT saved = E_FAIL;
    for (int tries = 0; tries < kMaxScreenshotTries; ++tries) {
        WCHAR path[MAX_PATH];
        Platform::FormatWideBuffer(path, MAX_PATH, u"%s\\%s\\%s%03d.bmp", GetDataRootFolder(), u"SShots", u"SShot_",
                                   s_iScreenshotCounter);
        ++s_iScreenshotCounter;
        if (FileExists(path)) continue;
        bool existed = false;
        if (WriteNewFile(path, bytes, true, &existed)) {
            Platform::FormatWideBuffer(s_szLastScreenshot, MAX_PATH, u"%s", path);
            saved = D3D_OK;
            break;
        }
        if (!existed) break;
    }
    return saved;
}

const WCHAR* GetLastScreenshotPath()
{
    return s_szLastScreenshot;
}

void ResetScreenshotCounter()
{
    s_iScreenshotCounter = 0;
}

void GrabMovieFrame()
{
    if (VZ_FrameHook hook = GetGrabFrameHook()) hook();
    FlushQuads();
    IDirect3DDevice9* device = GetDevice();
    if (device == nullptr) return;
    device->EndScene();
    g_xMovieRecorder.CaptureFrame();
}

}  // namespace VZR::VZ_Rendering
