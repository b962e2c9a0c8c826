// VZ_MovieRecorder: records the rendered frames of replays and fly-bys into a movie file. It
// owns the capture surfaces (a render target of the movie's size and a system-memory copy),
// the frame buffer handed to the encoder, and the two encoders; the Windows Media encoder is
// the one selected. While recording outside the game clock's fixed-step mode it paces the frame
// loop to at most 30 frames per second.
//
// The frame grab at the end of every frame (VZ_Rendering::GrabMovieFrame) calls CaptureFrame;
// the application's device handlers call InvalidateDeviceObjects and RestoreDeviceObjects
// around a reset (the file stays open). Failures are only logged; the recorder never reports
// an error to its caller.
//
// One global instance (g_xMovieRecorder). Main thread.
#pragma once

#include <vector>

#include "foundation/VZ_MovieEncoderDivX.h"
#include "foundation/VZ_MovieEncoderWMV.h"
#include "platform/VZDirectX.h"
#include "render/VZ_DeviceRef.h"

namespace VZR {

class VZ_MovieRecorder {
public:
    // Frame interval 1/30 s, not recording, the Windows Media encoder selected. False (logged
    // by the encoder) when it cannot write movies here.
    bool Initialise();
    // Shuts the current encoder down, keeps the new one (or none) and initialises it.
    bool SelectEncoder(VZ_MovieEncoderBase* encoder);
    VZ_MovieEncoderBase* GetEncoder() const { return m_pxEncoder; }

    // What the next Open uses: pixels, frames per second and quality 0 to 1.
    void SetMovieSize(int width, int height);
    void SetFrameRate(float framesPerSecond) { m_fFrameRate = framesPerSecond; }
    void SetQuality(float quality) { m_fQuality = quality; }
    int GetWidth() const { return m_iWidth; }
    int GetHeight() const { return m_iHeight; }
    float GetFrameRate() const { return m_fFrameRate; }

    // Opens the encoder's file and makes the capture surfaces and the frame buffer.
    void Open(const WCHAR* path);
    void StartRecording();
    void StopRecording() { m_bRecording = false; }
    bool IsRecording() const { return m_bRecording; }
    // Closes the encoder's file and releases the surfaces and the frame buffer.
    void Close();

    // Outside fixed-step mode while recording: sleeps until a frame interval has passed since
    // the last frame, then restarts the frame clock.
    void WaitForNextFrame();
    // The grab of one finished frame: render target 0 scaled into the capture surface, copied
    // to system memory, turned bottom-up into the frame buffer and handed to the encoder.
    void CaptureFrame();

    void InvalidateDeviceObjects();
    void RestoreDeviceObjects();
    bool HasCaptureSurface() const { return m_pxRenderSurface != nullptr; }
    // Releases the device objects and selects no encoder.
    void Shutdown();

    VZ_MovieEncoderWMV& GetWMVEncoder() { return m_xWMV; }
    VZ_MovieEncoderDivX& GetDivXEncoder() { return m_xDivX; }
    const std::vector<BYTE>& GetFrameBuffer() const { return m_axFrameBuffer; }

private:
    void CreateDeviceObjects();
    void ReleaseDeviceObjects();

    VZ_MovieEncoderBase* m_pxEncoder = nullptr;
    bool m_bRecording = false;
    INT64 m_iFrameClock = 0;
    float m_fFrameInterval = 1.0f / 30.0f;
    TextureRef m_pxRenderTexture;
    SurfaceRef m_pxRenderSurface;
    TextureRef m_pxSystemTexture;
    SurfaceRef m_pxSystemSurface;
    std::vector<BYTE> m_axFrameBuffer;
    bool m_bReleased = false;
    int m_iWidth = 640;
    int m_iHeight = 480;
    float m_fFrameRate = 30.0f;
    float m_fQuality = 0.5f;
    VZ_MovieEncoderWMV m_xWMV;
    VZ_MovieEncoderDivX m_xDivX;
};

extern VZ_MovieRecorder g_xMovieRecorder;

}  // namespace VZR
