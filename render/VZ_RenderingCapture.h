// The end of the frame and captures of the screen, beside the rendering module: numbered
// screenshots of the front buffer as 32-bit bitmaps in "SShots" under the data root, and the
// frame grab that ends every frame and hands the finished picture to the movie recorder.
//
// Screenshot numbers come from one process-wide counter that only grows; a number whose file
// exists is skipped, and the file is created only when no file of that name exists, so a
// screenshot never replaces another. Main thread.
#pragma once

#include "platform/VZDirectX.h"

namespace VZR::VZ_Rendering {

// Saves the front buffer under the next free "SShots\SShot_%03d.bmp" of the data root. The
// result of the save (D3D_OK, or the failing call's code; E_FAIL when no name could be made).
HRESULT SaveScreenshot();
// Saves the front buffer as a bitmap file, replacing any file of that name: in a window, the
// window's part of the desktop; in full screen, all of it.
HRESULT SaveFrontBuffer(const WCHAR* path);
// The path the last successful screenshot went to (empty before the first).
const WCHAR* GetLastScreenshotPath();
// The counter starts again at 0, as in a new run of the program.
void ResetScreenshotCounter();

// The end of a frame, after all drawing and before the present: the grab-frame hook, the
// queued quads, the end of the scene, and the movie recorder's capture of the frame.
void GrabMovieFrame();

}  // namespace VZR::VZ_Rendering
