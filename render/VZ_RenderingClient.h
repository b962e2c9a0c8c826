// The owners of device objects and frame values that live above the rendering module (the
// camera, the scenery, the movie recorder, fonts, the user interface, the application). The
// module's device sequences call them at fixed places and in a fixed order (below); the
// application installs one client (VZ_Rendering::SetClient) once those subsystems exist. Every
// operation does nothing by default. Main thread.
#pragma once

#include "platform/VZDirectX.h"

namespace VZR {

class VZ_RenderingClient {
public:
    virtual ~VZ_RenderingClient() = default;

    // The current camera: its aspect ratio, its world-to-screen matrix after a viewport
    // change, and its view and projection applied at the start of a frame.
    virtual void SetCameraAspectRatio(float aspect) {}
    virtual void RefreshCameraScreenMatrix() {}
    virtual void ApplyCamera() {}

    // The sky's sun values (light direction, sun visibility, glare colour) back to their start.
    virtual void ResetSunValues() {}

    // The movie recorder waits for the next frame time.
    virtual void WaitForMovieFrame() {}

    // The 3D line queue: room for lines at initialise, emptied at shutdown.
    virtual void ReserveLineQueue(UINT lines) {}
    virtual void EmptyLineQueue() {}

    // Device lost, in the module's order: point sprites, movie recorder, particle systems,
    // D3DX fonts and sprite, (the effect list), grass, application.
    virtual void InvalidatePointSprites() {}
    virtual void InvalidateMovieRecorder() {}
    virtual void InvalidateParticleSystems() {}
    virtual void InvalidateFonts() {}
    virtual void InvalidateGrass() {}
    virtual void InvalidateApplication() {}

    // Device reset, in the module's order: font glyphs, mouse cursor, point sprites, movie
    // recorder, particle systems, fonts (when the D3DX text path is on), (the effect list),
    // grass, the application's device objects, and the application's restore tail.
    virtual void RebuildFontGlyphs() {}
    virtual void ResetMouseCursor() {}
    virtual void RestorePointSprites() {}
    virtual void RestoreMovieRecorder() {}
    virtual void RestoreParticleSystems() {}
    virtual void RestoreFonts() {}
    virtual void RestoreGrass() {}
    virtual void RestoreApplication() {}
    virtual void RestoreApplicationTail() {}
};

}  // namespace VZR
