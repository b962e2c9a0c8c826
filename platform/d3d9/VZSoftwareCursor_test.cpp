// The headless screen draws the device's cursor itself: the image set with SetCursorProperties
// appears on the screen (GetFrontBufferData) at the input's cursor position less the hot spot
// while the cursor is shown, and not while it is hidden.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/d3d9/VZD3D9HeadlessDevice.h"
#include "platform/input/VZPlatformInput.h"

namespace VZR::Platform {
namespace {

class SoftwareCursor : public ::testing::Test {
protected:
    void SetUp() override
    {
        device = Platform::Test::ResetHeadlessDevice(256, 256);
        if (device == nullptr) GTEST_SKIP() << "no headless device";
    }

    // The screen's pixel after a present of a black frame.
    DWORD ScreenPixel(int x, int y)
    {
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
        EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
        D3DDISPLAYMODE mode;
        device->GetDisplayMode(0, &mode);
        IDirect3DSurface9* screen = nullptr;
        EXPECT_EQ(device->CreateOffscreenPlainSurface(mode.Width, mode.Height, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM,
                                                      &screen, nullptr),
                  D3D_OK);
        DWORD pixel = 0;
        if (SUCCEEDED(device->GetFrontBufferData(0, screen))) {
            D3DLOCKED_RECT locked;
            if (SUCCEEDED(screen->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
                pixel =
                    *reinterpret_cast<const DWORD*>(static_cast<const BYTE*>(locked.pBits) + y * locked.Pitch + x * 4);
                screen->UnlockRect();
            }
        }
        screen->Release();
        return pixel & 0xFFFFFFu;
    }

    IDirect3DDevice9* device = nullptr;
};

TEST_F(SoftwareCursor, DrawnAtTheCursorLessItsHotSpotWhileShown)
{
    IDirect3DSurface9* image = nullptr;
    ASSERT_EQ(device->CreateOffscreenPlainSurface(32, 32, D3DFMT_A8R8G8B8, D3DPOOL_SCRATCH, &image, nullptr), D3D_OK);
    D3DLOCKED_RECT locked;
    ASSERT_EQ(image->LockRect(&locked, nullptr, 0), D3D_OK);
    for (int y = 0; y < 32; ++y) std::memset(static_cast<BYTE*>(locked.pBits) + y * locked.Pitch, 0, 32 * 4);
    // One opaque red pixel at (3, 4), one half-transparent green one at (5, 4).
    auto* row = reinterpret_cast<DWORD*>(static_cast<BYTE*>(locked.pBits) + 4 * locked.Pitch);
    row[3] = 0xFFFF0000u;
    row[5] = 0x8000FF00u;
    image->UnlockRect();
    ASSERT_EQ(device->SetCursorProperties(1, 2, image), D3D_OK);
    image->Release();
    SetInputCursorPosition(100, 50);

    device->ShowCursor(TRUE);
    EXPECT_EQ(ScreenPixel(102, 52), 0xFF0000u);
    EXPECT_EQ(ScreenPixel(104, 52), 0x008000u);
    EXPECT_EQ(ScreenPixel(103, 52), 0x000000u);
    device->ShowCursor(FALSE);
    EXPECT_EQ(ScreenPixel(102, 52), 0x000000u);
}

}  // namespace
}  // namespace VZR::Platform
