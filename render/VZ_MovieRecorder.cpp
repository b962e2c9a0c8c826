/*
 * Captures finished frames from the graphics device and feeds them to the selected movie encoder.
 * Open prepares the encoder's file and the capture surfaces, StartRecording lets frames through,
 * and each CaptureFrame moves the picture from render target to capture surface to system memory
 * to frame buffer to encoder. The render surface doubles as the sign that capture is possible:
 * without it CaptureFrame does nothing. A device reset drops the surfaces and m_bReleased
 * remembers to rebuild them.
 */
#include "render/VZ_MovieRecorder.h"

#include <cstring>

#include "foundation/VZ_GameClock.h"
#include "foundation/VZ_Log.h"
#include "platform/VZPlatformThread.h"
#include "render/VZ_Rendering.h"

namespace VZR {

VZ_MovieRecorder g_xMovieRecorder;

namespace {

}  // namespace

bool VZ_MovieRecorder::Initialise()
{
    // Pacing stays at this interval whatever SetFrameRate says; that rate goes to the encoder
    // only.
    m_fFrameInterval = 1.0f / 30.0f;
    m_bRecording = false;
    return SelectEncoder(&m_xWMV);
}

// The outgoing encoder is shut down before the new one starts, even when both are the same object.
// Selecting none counts as success.
bool VZ_MovieRecorder::SelectEncoder(VZ_MovieEncoderBase* encoder)
{
    if (m_pxEncoder != nullptr) m_pxEncoder->Shutdown();
    m_pxEncoder = encoder;
    return m_pxEncoder == nullptr || m_pxEncoder->Initialise();
}

// CaptureFrame and RestoreDeviceObjects read the size as well, so it must not change between Open
// and Close.
void VZ_MovieRecorder::SetMovieSize(int width, int height)
{
    m_iWidth = width;
    m_iHeight = height;
}

void VZ_MovieRecorder::Open(const WCHAR* path)
{
    LogMessage(u"[VZ_MovieRecorder] Attempting to open output file: %s\n", path);
    if (m_pxEncoder != nullptr) m_pxEncoder->Open(path, m_iWidth, m_iHeight, m_fFrameRate, m_fQuality);
    // Releasing first lets a second Open replace surfaces of another size.
    ReleaseDeviceObjects();
    CreateDeviceObjects();
    m_bReleased = false;
}

void VZ_MovieRecorder::StartRecording()
{
    // A repeated call must not restart the frame clock in the middle of an interval.
    if (m_bRecording) return;
    VZ_GameClock::GetCounter(&m_iFrameClock);
    m_bRecording = true;
}

void VZ_MovieRecorder::Close()
{
    LogMessage(u"[VZ_MovieRecorder] Attempting to close AVI file\n");
    if (m_pxEncoder != nullptr) m_pxEncoder->Close();
    ReleaseDeviceObjects();
    // Cleared so that a later device restore makes no surfaces for a closed movie.
    m_bReleased = false;
}

void VZ_MovieRecorder::WaitForNextFrame()
{
    if (!m_bRecording || VZ_GameClock::IsFixedStep()) return;
    while (VZ_GameClock::SecondsSince(m_iFrameClock) < m_fFrameInterval) Platform::SleepMilliseconds(1);
    // Restarts from now, not from the planned time: a 50 ms frame is not waited for, nor made up
    // by shorter ones later.
    VZ_GameClock::GetCounter(&m_iFrameClock);
}

void VZ_MovieRecorder::CreateDeviceObjects()
{
    if (m_iWidth <= 0 || m_iHeight <= 0) return;
    const UINT width = static_cast<UINT>(m_iWidth), height = static_cast<UINT>(m_iHeight);
    m_pxRenderTexture.Reset(
        CreateTextureChecked(width, height, 1, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT));
    if (m_pxRenderTexture != nullptr) m_pxRenderTexture->GetSurfaceLevel(0, m_pxRenderSurface.Out());
    // The render target cannot be locked for reading, so the pixels pass through this
    // system-memory copy.
    m_pxSystemTexture.Reset(CreateTextureChecked(width, height, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM));
    if (m_pxSystemTexture != nullptr) m_pxSystemTexture->GetSurfaceLevel(0, m_pxSystemSurface.Out());
    // Four bytes per pixel: 640 x 480 takes 1,228,800 bytes.
    m_axFrameBuffer.assign(static_cast<size_t>(width) * height * 4, 0);
}

void VZ_MovieRecorder::ReleaseDeviceObjects()
{
    m_pxRenderSurface.Reset();
    m_pxRenderTexture.Reset();
    m_pxSystemSurface.Reset();
    m_pxSystemTexture.Reset();
    m_axFrameBuffer.clear();
    // clear alone would keep the memory allocated between movies.
    m_axFrameBuffer.shrink_to_fit();
}

void VZ_MovieRecorder::InvalidateDeviceObjects()
{
    // With nothing held there is nothing to rebuild, so m_bReleased keeps its value, also on a
    // second call before the restore.
    if (m_pxRenderSurface == nullptr && m_pxSystemSurface == nullptr) return;
    ReleaseDeviceObjects();
    m_bReleased = true;
}

void VZ_MovieRecorder::RestoreDeviceObjects()
{
    if (!m_bReleased || m_pxRenderSurface != nullptr) return;
    CreateDeviceObjects();
    m_bReleased = false;
}

void VZ_MovieRecorder::Shutdown()
{
    ReleaseDeviceObjects();
    SelectEncoder(nullptr);
}

void VZ_MovieRecorder::CaptureFrame()
{
    IDirect3DDevice9* device = VZ_Rendering::GetDevice();
    if (!m_bRecording || m_pxEncoder == nullptr || m_pxRenderSurface == nullptr || device == nullptr) return;
    SurfaceRef target;
    if (FAILED(device->GetRenderTarget(0, target.Out())) || target == nullptr) {
        LogMessage(u"MovieRec: Failed to GetRenderTarget\n");
        return;
    }
    // Point filtering is the fallback where the device refuses a linear stretch.
    if (FAILED(device->StretchRect(target, nullptr, m_pxRenderSurface, nullptr, D3DTEXF_LINEAR)) &&
        FAILED(device->StretchRect(target, nullptr, m_pxRenderSurface, nullptr, D3DTEXF_POINT))) {
        LogMessage(u"MovieRec: Failed to StretchRect\n");
        return;
    }
    // Gives back the reference GetRenderTarget added, as soon as it is no longer needed.
    target.Reset();
    if (m_pxSystemSurface == nullptr ||
        FAILED(D3DXLoadSurfaceFromSurface(m_pxSystemSurface, nullptr, nullptr, m_pxRenderSurface, nullptr, nullptr,
                                          D3DX_FILTER_POINT, 0)))
        LogMessage(u"MovieRec: D3DXLoadSurfaceFromSurface Failed\n");
    D3DLOCKED_RECT locked{};
    if (m_pxSystemSurface == nullptr || FAILED(m_pxSystemSurface->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
        LogMessage(u"MovieRec: LockRect Failed\n");
    } else {
        const size_t row = static_cast<size_t>(m_iWidth) * 4;
        // Row by row, since Pitch may exceed the row's bytes and the order is reversed: at height
        // 480, row 0 lands in row 479.
        for (int i = 0; i < m_iHeight; ++i)
            std::memcpy(&m_axFrameBuffer[static_cast<size_t>(m_iHeight - 1 - i) * row],
                        static_cast<const BYTE*>(locked.pBits) + static_cast<size_t>(i) * locked.Pitch, row);
        m_pxSystemSurface->UnlockRect();
    }
    // Also reached when the copy or lock failed; the buffer then still holds its earlier contents,
    // so the movie gets a frame regardless.
    m_pxEncoder->WriteFrame(m_axFrameBuffer.data(), m_iWidth, m_iHeight);
}

}  // namespace VZR
