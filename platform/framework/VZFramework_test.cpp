// The sample framework run headless: the frame step's callbacks in order, the frame-skip
// hook, device loss and reset through the owners' callbacks, a window resize, the stored
// device choice.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <utility>

#include <cstring>

#include "platform/VZDirectX.h"
#include "platform/d3d9/VZHeadlessScreen.h"
#include "platform/framework/VZFramework.h"

namespace VZR::Platform {
namespace {

VZDeviceSettings WindowedSettings(UINT width, UINT height)
{
    VZDeviceSettings settings;
    settings.pp.BackBufferWidth = width;
    settings.pp.BackBufferHeight = height;
    settings.pp.BackBufferFormat = D3DFMT_X8R8G8B8;
    settings.pp.BackBufferCount = 1;
    settings.pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
    settings.pp.Windowed = TRUE;
    settings.pp.EnableAutoDepthStencil = TRUE;
    settings.pp.AutoDepthStencilFormat = D3DFMT_D24S8;
    return settings;
}

// An owner of device objects as the game's are: a MANAGED texture made once, a DEFAULT
// dynamic buffer made on every reset and released on every loss.
struct Owner {
    IDirect3DTexture9* managed = nullptr;
    IDirect3DVertexBuffer9* dynamic = nullptr;
    int resets = 0, losses = 0, moves = 0, renders = 0;
    bool keepBufferOnLoss = false;

    VZFrameworkCallbacks Callbacks(VZFramework& framework)
    {
        VZFrameworkCallbacks callbacks;
        callbacks.deviceReset = [this](IDirect3DDevice9* device, const D3DSURFACE_DESC&) {
            ++resets;
            if (managed == nullptr &&
                FAILED(device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &managed, nullptr)))
                return E_FAIL;
            return device->CreateVertexBuffer(256, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, 0, D3DPOOL_DEFAULT, &dynamic,
                                              nullptr);
        };
        callbacks.deviceLost = [this]() {
            ++losses;
            if (!keepBufferOnLoss && dynamic != nullptr) dynamic->Release(), dynamic = nullptr;
        };
        callbacks.frameMove = [this](double, float) { ++moves; };
        callbacks.frameRender = [this](IDirect3DDevice9* device, double, float) {
            ++renders;
            device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF336699, 1.0f, 0);
        };
        return callbacks;
    }

    ~Owner()
    {
        if (dynamic != nullptr) dynamic->Release();
        if (managed != nullptr) managed->Release();
    }
};

TEST(Framework, RunsTheFrameStepsAndPresentsTheFrame)
{
    Owner owner;  // outlives the framework, whose end runs its device-lost callback
    VZFramework framework;
    EXPECT_EQ(VZFramework::Current(), &framework);
    framework.SetCallbacks(owner.Callbacks(framework));
    ASSERT_TRUE(framework.CreateWindow(u"Frame test", 64, 48));
    EXPECT_TRUE(framework.IsHeadless());
    ASSERT_EQ(framework.CreateDeviceFromSettings(WindowedSettings(64, 48)), D3D_OK);
    EXPECT_EQ(owner.resets, 1);
    EXPECT_EQ(framework.GetBackBufferSurfaceDesc().Width, 64u);
    framework.SetConstantFrameTime(true, 0.25f);
    framework.SetFrameLimit(3);
    EXPECT_EQ(framework.MainLoop(), 0);
    EXPECT_EQ(owner.moves, 3);
    EXPECT_EQ(owner.renders, 3);
    EXPECT_DOUBLE_EQ(framework.GetTime(), 0.75);
    // The presented frame is on the (headless) screen at the window's place.
    IDirect3DDevice9* device = framework.GetDevice();
    D3DDISPLAYMODE mode;
    device->GetDisplayMode(0, &mode);
    IDirect3DSurface9* screen = nullptr;
    ASSERT_EQ(device->CreateOffscreenPlainSurface(mode.Width, mode.Height, D3DFMT_A8R8G8B8, D3DPOOL_SCRATCH, &screen,
                                                  nullptr),
              D3D_OK);
    ASSERT_EQ(device->GetFrontBufferData(0, screen), D3D_OK);
    D3DLOCKED_RECT locked;
    screen->LockRect(&locked, nullptr, D3DLOCK_READONLY);
    const DWORD* row = reinterpret_cast<const DWORD*>(static_cast<BYTE*>(locked.pBits) + 10 * locked.Pitch);
    EXPECT_EQ(row[10], 0xFF336699u);
    EXPECT_EQ(row[100], 0xFF000000u);  // beyond the window
    screen->UnlockRect();
    screen->Release();
}

TEST(Framework, FrameSkipHookSkipsRenderAndPresentOnly)
{
    Owner owner;
    VZFramework framework;
    VZFrameworkCallbacks callbacks = owner.Callbacks(framework);
    int asked = 0;
    callbacks.skipRender = [&asked]() { return ++asked == 2; };
    framework.SetCallbacks(callbacks);
    ASSERT_TRUE(framework.CreateWindow(u"Skip test", 32, 32));
    ASSERT_EQ(framework.CreateDeviceFromSettings(WindowedSettings(32, 32)), D3D_OK);
    framework.SetFrameLimit(3);
    framework.MainLoop();
    EXPECT_EQ(owner.moves, 3);
    EXPECT_EQ(owner.renders, 2);
}

TEST(Framework, PausedFramesDoNotUseUpAPendingSkip)
{
    Owner owner;
    VZFramework framework;
    VZFrameworkCallbacks callbacks = owner.Callbacks(framework);
    bool skipPending = true;
    callbacks.skipRender = [&skipPending]() { return std::exchange(skipPending, false); };
    // Rendering is paused during the first frame only.
    callbacks.frameMove = [&](double, float) { framework.Pause(false, ++owner.moves == 1); };
    framework.SetCallbacks(callbacks);
    ASSERT_TRUE(framework.CreateWindow(u"Paused skip test", 32, 32));
    ASSERT_EQ(framework.CreateDeviceFromSettings(WindowedSettings(32, 32)), D3D_OK);
    framework.SetFrameLimit(3);
    framework.MainLoop();
    EXPECT_EQ(owner.moves, 3);
    EXPECT_EQ(owner.renders, 1);  // frame 1 paused, frame 2 skipped, frame 3 drawn
}

TEST(Framework, LostDeviceIsResetThroughTheOwnersCallbacks)
{
    Owner owner;
    VZFramework framework;
    VZFrameworkCallbacks callbacks = owner.Callbacks(framework);
    auto render = callbacks.frameRender;
    callbacks.frameRender = [&](IDirect3DDevice9* device, double time, float elapsed) {
        render(device, time, elapsed);
        if (owner.renders == 1) SimulateDeviceLoss(device);  // the screen is taken away
    };
    framework.SetCallbacks(callbacks);
    ASSERT_TRUE(framework.CreateWindow(u"Loss test", 32, 32));
    ASSERT_EQ(framework.CreateDeviceFromSettings(WindowedSettings(32, 32)), D3D_OK);
    IDirect3DTexture9* managed = owner.managed;
    framework.SetFrameLimit(3);
    EXPECT_EQ(framework.MainLoop(), 0);
    EXPECT_EQ(owner.losses, 1);
    EXPECT_EQ(owner.resets, 2);
    EXPECT_EQ(owner.managed, managed);  // the MANAGED texture lived through it
    EXPECT_NE(owner.dynamic, nullptr);  // the DEFAULT buffer was made again
    EXPECT_FALSE(framework.IsDeviceLost());
    EXPECT_EQ(framework.GetDevice()->TestCooperativeLevel(), D3D_OK);

    // A resize runs the same sequence for real, with the new size.
    framework.ResizeWindow(48, 40);
    EXPECT_EQ(owner.losses, 2);
    EXPECT_EQ(owner.resets, 3);
    EXPECT_EQ(framework.GetBackBufferSurfaceDesc().Width, 48u);
    EXPECT_EQ(framework.GetBackBufferSurfaceDesc().Height, 40u);
}

TEST(Framework, ResetThatCannotReleaseTheOwnersObjectsEndsTheLoop)
{
    Owner owner;
    VZFramework framework;
    owner.keepBufferOnLoss = true;  // an owner that forgets to release its DEFAULT buffer
    VZFrameworkCallbacks callbacks = owner.Callbacks(framework);
    callbacks.frameRender = [](IDirect3DDevice9* device, double, float) { SimulateDeviceLoss(device); };
    framework.SetCallbacks(callbacks);
    ASSERT_TRUE(framework.CreateWindow(u"Stuck test", 16, 16));
    ASSERT_EQ(framework.CreateDeviceFromSettings(WindowedSettings(16, 16)), D3D_OK);
    framework.SetFrameLimit(10);
    EXPECT_EQ(framework.MainLoop(), 1);
}

VZDeviceSettings FullScreenSettings(UINT width, UINT height)
{
    VZDeviceSettings settings = WindowedSettings(width, height);
    settings.pp.Windowed = FALSE;
    return settings;
}

// A screen of 1280 x 1024 that offers no other mode, as a virtual X server is.
struct OnlyScreen {
    explicit OnlyScreen(UINT width, UINT height) { SetHeadlessScreen({{width, height, 60, D3DFMT_X8R8G8B8}}); }
    ~OnlyScreen() { SetHeadlessScreen({}); }
};

// Full screen shows a mode of the back buffer's size where the screen has one; else the screen's
// own mode, and the back buffer takes its size, so nothing is stretched. A window fits the screen.
TEST(Framework, FullScreenAndWindowsTakeSizesTheScreenShows)
{
    struct Case {
        const char* what;
        bool onlyScreenMode;  // the screen offers its own 1280 x 1024 alone
        VZDeviceSettings settings;
        UINT width, height;
    };
    const Case cases[] = {
        {"a mode the screen offers", false, FullScreenSettings(800, 600), 800, 600},
        {"a mode the screen lacks", true, FullScreenSettings(800, 600), 1280, 1024},
        {"a window within the screen", true, WindowedSettings(1024, 768), 1024, 768},
        {"a window larger than the screen", true, WindowedSettings(1600, 1200), 1280, 1024},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<OnlyScreen> screen = c.onlyScreenMode ? std::make_unique<OnlyScreen>(1280, 1024) : nullptr;
        Owner owner;
        VZFramework framework;
        framework.SetCallbacks(owner.Callbacks(framework));
        ASSERT_TRUE(framework.CreateWindow(u"Mode test", 800, 600));
        ASSERT_EQ(framework.CreateDeviceFromSettings(c.settings), D3D_OK);
        int width = 0, height = 0;
        framework.GetClientSize(width, height);
        EXPECT_EQ(framework.GetBackBufferSurfaceDesc().Width, c.width);
        EXPECT_EQ(framework.GetBackBufferSurfaceDesc().Height, c.height);
        EXPECT_EQ(static_cast<UINT>(width), c.width);
        EXPECT_EQ(static_cast<UINT>(height), c.height);
        EXPECT_EQ(framework.GetDeviceSettings().pp.BackBufferWidth, c.width);
    }
}

// The window shows the back buffer larger than it is (a window manager's size for a full-screen
// window): the pointer's positions are the back buffer's pixels under it, where the picture is.
TEST(Framework, PointerPositionsAreTheBackBuffersPixels)
{
    Owner owner;
    VZFramework framework;
    VZFrameworkCallbacks callbacks = owner.Callbacks(framework);
    int x = -1, y = -1;
    callbacks.mouse = [&](bool, bool, bool, bool, bool, int, int mx, int my) { x = mx, y = my; };
    framework.SetCallbacks(callbacks);
    ASSERT_TRUE(framework.CreateWindow(u"Pointer test", 800, 600));
    ASSERT_EQ(framework.CreateDeviceFromSettings(FullScreenSettings(800, 600)), D3D_OK);
    framework.ResizeWindow(1280, 1024);
    ASSERT_EQ(framework.GetBackBufferSurfaceDesc().Width, 800u);
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = 640;
    event.motion.y = 512;
    framework.DeliverEvent(&event);
    EXPECT_EQ(x, 400);
    EXPECT_EQ(y, 300);
    event = SDL_Event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = 1279;
    event.button.y = 0;
    framework.DeliverEvent(&event);
    EXPECT_EQ(x, 799);
    EXPECT_EQ(y, 0);
}

TEST(Framework, DeviceSettingsRecordIsSeventyTwoLittleEndianBytes)
{
    VZDeviceSettings settings = WindowedSettings(1024, 768);
    settings.pp.hDeviceWindow = reinterpret_cast<HWND>(0x1234);
    settings.pp.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    BYTE bytes[VZDeviceSettings::kStoredSize];
    settings.Store(bytes);
    EXPECT_EQ(bytes[8], 22);     // adapter format X8R8G8B8
    EXPECT_EQ(bytes[12], 0x40);  // hardware vertex processing
    EXPECT_EQ(bytes[16], 0x00);  // width 1024, little-endian
    EXPECT_EQ(bytes[17], 0x04);
    const BYTE zero[4] = {0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(bytes + 44, zero, 4), 0);  // the window handle is not stored
    EXPECT_EQ(bytes[56], 75);                        // D24S8
    EXPECT_EQ(bytes[71], 0x80);                      // immediate presentation
    VZDeviceSettings read;
    ASSERT_TRUE(read.Load(bytes, sizeof(bytes)));
    EXPECT_EQ(read.pp.BackBufferWidth, 1024u);
    EXPECT_EQ(read.pp.PresentationInterval, D3DPRESENT_INTERVAL_IMMEDIATE);
    EXPECT_EQ(read.pp.hDeviceWindow, nullptr);
    EXPECT_FALSE(read.Load(bytes, 71));
}

}  // namespace
}  // namespace VZR::Platform
