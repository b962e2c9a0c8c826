// Pixel tests of the headless device: what lands where, as Direct3D 9 would draw it.
#include <epoxy/egl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

#include "platform/d3d9/VZD3D9TestDevice.h"
#include "platform/d3d9/VZDeviceLoss.h"
#include "platform/d3d9/VZDeviceStateCache.h"

namespace VZR::Platform::Test {
namespace {

// Draws small shapes into a 16 x 16 headless Direct3D 9 device and compares the pixels read back
// with values worked out by hand. The fixture fetches the device and clears it before a test body
// runs; the body then sets states, draws through Fill or direct draw calls, and checks the result
// with Pixel or a whole read-back. The device outlives a single test, so bodies unbind the local
// textures and buffers they bound before those go out of scope. Other tests check return codes,
// the counters of work done, and recovery from a lost device.
constexpr DWORD kBlack = 0xFF000000;

class DeviceTest : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so bodies can use device without a
    // null check. Clearing depth to 1 and stencil to 0 along with the colour is what the depth and
    // stencil tests count on as their starting values.
    void SetUp() override
    {
        device = ResetTestDevice(16, 16);
        ASSERT_NE(device, nullptr) << "no headless EGL device";
        // Direct3D starts with lighting on, which would replace the vertex colours of
        // untransformed vertices, such as those of the fog test, with lit ones.
        device->SetRenderState(D3DRS_LIGHTING, FALSE);
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, kBlack, 1.0f, 0),
                  D3D_OK);
    }

    // Reads the whole back buffer on each call and picks one entry: Pixel(5, 5) is entry 5 * 16 +
    // 5 = 85. x and y must lie in 0..15, since nothing checks them. A failed read-back gives 0,
    // which differs from kBlack in its alpha byte, so it can't pass for a black pixel.
    DWORD Pixel(int x, int y)
    {
        const std::vector<DWORD> pixels = ReadBackBuffer(device);
        return pixels.empty() ? 0 : pixels[static_cast<size_t>(y) * 16 + x];
    }

    // Draws an opaque colour rectangle with the current state.
    void Fill(float left, float top, float right, float bottom, DWORD colour, float z = 0.0f)
    {
        // A fatal assertion in a helper leaves only the helper: the test is marked as failed, but
        // its body goes on after the call.
        ASSERT_EQ(DrawRect(device, left, top, right, bottom, colour, z), D3D_OK);
    }

    // A managed 4 x 4 A8R8G8B8 texture of those texels.
    void MakeTexture(Held<IDirect3DTexture9>& texture, DWORD (*texel)(int x, int y))
    {
        // One level only, so there are no further levels to fill. The texel callback is a plain
        // function pointer, so callers can pass only lambdas that capture nothing.
        ASSERT_EQ(device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, texture.Out(), nullptr), D3D_OK);
        D3DLOCKED_RECT locked;
        ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
        // Rows are stepped by Pitch in bytes, not by 4 texels, because a locked row may be longer
        // than its 16 bytes of texels.
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                reinterpret_cast<DWORD*>(static_cast<BYTE*>(locked.pBits) + y * locked.Pitch)[x] = texel(x, y);
        ASSERT_EQ(texture->UnlockRect(0), D3D_OK);
    }

    // Borrowed from ResetTestDevice: the fixture does not release it.
    IDirect3DDevice9* device = nullptr;
};

TEST_F(DeviceTest, RectangleCoversThePixelsWhoseCentresItContains)
{
    // Pixel centres sit on integer coordinates: [2, 6) covers 2..5; [8.4, 11.6) covers 9..11.
    Fill(2.0f, 2.0f, 6.0f, 6.0f, 0xFFFF0000);
    Fill(8.4f, 8.4f, 11.6f, 11.6f, 0xFF00FF00);
    const std::vector<DWORD> p = ReadBackBuffer(device);
    // Stops here if the read-back failed, before the loop indexes up to entry 255.
    ASSERT_EQ(p.size(), 256u);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            DWORD expected = kBlack;
            if (x >= 2 && x < 6 && y >= 2 && y < 6) expected = 0xFFFF0000;
            if (x >= 9 && x <= 11 && y >= 9 && y <= 11) expected = 0xFF00FF00;
            EXPECT_EQ(p[y * 16 + x], expected) << x << "," << y;
        }
    }
}

// The device finds its own context again whatever the thread made current in between: no
// context, or another one of the same display.
TEST_F(DeviceTest, DrawsIntoItsOwnContextAfterAnotherWasMadeCurrent)
{
    // This draw comes before the display is asked for, because eglGetCurrentDisplay gives
    // EGL_NO_DISPLAY when the thread has no current context.
    Fill(0.0f, 0.0f, 4.0f, 4.0f, 0xFFFF0000);
    EGLDisplay display = eglGetCurrentDisplay();
    ASSERT_NE(display, EGL_NO_DISPLAY);
    const EGLint attributes[] = {
        EGL_CONTEXT_MAJOR_VERSION,           3,       EGL_CONTEXT_MINOR_VERSION, 3, EGL_CONTEXT_OPENGL_PROFILE_MASK,
        EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    // No share context is given, so the new context has none of the device's GL objects. A draw
    // that stayed in it could not reach the device's back buffer.
    EGLContext other = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    ASSERT_NE(other, EGL_NO_CONTEXT);
    ASSERT_TRUE(eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, other));
    Fill(4.0f, 4.0f, 8.0f, 8.0f, 0xFF00FF00);
    // The second case: nothing is current at all when the next rectangle is drawn. It also means
    // the other context is no longer in use by this thread when it is destroyed below.
    ASSERT_TRUE(eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT));
    Fill(8.0f, 8.0f, 12.0f, 12.0f, 0xFF0000FF);
    eglDestroyContext(display, other);
    EXPECT_EQ(Pixel(1, 1), 0xFFFF0000u);
    EXPECT_EQ(Pixel(5, 5), 0xFF00FF00u);
    EXPECT_EQ(Pixel(9, 9), 0xFF0000FFu);
    // None of the three rectangles reaches this pixel, so it shows that the clear from SetUp also
    // survived the context switches.
    EXPECT_EQ(Pixel(13, 13), kBlack);
}

TEST_F(DeviceTest, TexturedQuadMapsEachTexelToItsPixel)
{
    Held<IDirect3DTexture9> texture;
    // Red depends on the column and green on the row, so a swapped axis, a flip or a shift by one
    // texel changes the result. Column 3 gives red 3 * 60 + 10 = 190; blue stays 0x33.
    MakeTexture(texture,
                [](int x, int y) -> DWORD { return 0xFF000000 | (x * 60 + 10) << 16 | (y * 60 + 10) << 8 | 0x33; });
    device->SetTexture(0, texture.Get());
    // The texel is multiplied by the vertex colour. The quad below is white, so the texel comes
    // through unchanged and can be compared exactly.
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    // Direct3D 9's texel alignment: a quad half a pixel up and left puts texel centres on pixels.
    Fill(3.5f, 5.5f, 7.5f, 9.5f, 0xFFFFFFFF);
    // Unbound before the holder goes out of scope, so the shared device does not carry this
    // texture into the next test.
    device->SetTexture(0, nullptr);
    const std::vector<DWORD> p = ReadBackBuffer(device);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            DWORD expected = kBlack;
            // The quad starts at 3.5, 5.5, so pixel (4, 6) lies half a texel inside it, on the
            // centre of texel (0, 0). Pixel (5, 8) therefore shows texel (1, 2): red 70, green
            // 130.
            if (x >= 4 && x < 8 && y >= 6 && y < 10)
                expected = 0xFF000000 | ((x - 4) * 60 + 10) << 16 | ((y - 6) * 60 + 10) << 8 | 0x33;
            EXPECT_EQ(p[y * 16 + x], expected) << x << "," << y;
        }
    }
}

TEST_F(DeviceTest, AutomaticMipmapsFollowWhatIsWrittenToTheFirstLevel)
{
    Held<IDirect3DTexture9> texture;
    ASSERT_EQ(device->CreateTexture(8, 8, 0, D3DUSAGE_AUTOGENMIPMAP, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, texture.Out(),
                                    nullptr),
              D3D_OK);
    EXPECT_EQ(texture->GetLevelCount(), 1u);  // as Direct3D reports it: the rest are the device's
    D3DLOCKED_RECT locked;
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    // One colour throughout, so each level averaged from this one has the same colour and the
    // expected value does not depend on the averaging filter.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            reinterpret_cast<DWORD*>(static_cast<BYTE*>(locked.pBits) + y * locked.Pitch)[x] = 0xFF40C080;
    ASSERT_EQ(texture->UnlockRect(0), D3D_OK);
    device->SetTexture(0, texture.Get());
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    // With the mip filter at its default of NONE only the first level would be read, and the test
    // would say nothing about the generated ones. Eight texels across one pixel ask for level
    // log2(8) = 3, the 1 x 1 level.
    device->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_POINT);
    // The whole texture in one pixel reads its last level, made from the first.
    Fill(1.5f, 1.5f, 2.5f, 2.5f, 0xFFFFFFFF);
    device->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
    device->SetTexture(0, nullptr);
    EXPECT_EQ(Pixel(2, 2), 0xFF40C080u);
    Held<IDirect3DTexture9> target;
    // A level count of 1 or 0 fits automatic mipmaps; 2 must be refused.
    EXPECT_EQ(
        device->CreateTexture(8, 8, 2, D3DUSAGE_AUTOGENMIPMAP, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, target.Out(), nullptr),
        D3DERR_INVALIDCALL);  // the device makes the levels: none may be asked for
}

// One pair of blend factors and the colour it should give. The alpha byte of expected is filled in
// but not compared.
struct BlendCase {
    DWORD src, dest;
    DWORD expected;  // over a background of 0xFF204060 with a source colour of 0x80FF8000
};

TEST_F(DeviceTest, BlendPresetsCombineSourceAndTarget)
{
    // Source colour (r 255, g 128, b 0, a 128); background (r 32, g 64, b 96).
    const BlendCase cases[] = {
        {D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, 0xFF906030},  // 1: 255*a + 32*(1-a) ...
        {D3DBLEND_SRCALPHA, D3DBLEND_ONE, 0xFFA08060},          // 2: additive by alpha
        {D3DBLEND_ZERO, D3DBLEND_ONE, 0xFF204060},              // 3: nothing written
        {D3DBLEND_ZERO, D3DBLEND_ZERO, 0xFF000000},             // 4: black
        {D3DBLEND_ONE, D3DBLEND_ONE, 0xFFFFC060},               // 5 and 6: additive
        {D3DBLEND_ZERO, D3DBLEND_SRCCOLOR, 0xFF202000},         // 7: multiply
    };
    // Source alpha is 128 / 255, about 0.502. In the first case red is 255 * 0.502 + 32 * 0.498 =
    // 144 (0x90), and blue is 0 + 96 * 0.498 = 48 (0x30). With ONE and ONE red would be 287 and is
    // clamped to 255. In the multiply case green is 64 * 128 / 255 = 32 (0x20).
    for (const BlendCase& c : cases) {
        // The turn before left blending on. The background has to go down unblended, or it would
        // mix with the previous case's pixels.
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
        Fill(0, 0, 16, 16, 0xFF204060);
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        device->SetRenderState(D3DRS_SRCBLEND, c.src);
        device->SetRenderState(D3DRS_DESTBLEND, c.dest);
        Fill(4, 4, 8, 8, 0x80FF8000);
        const DWORD pixel = Pixel(5, 5);
        // Shifts 0, 8 and 16 pick blue, green and red. The tolerance of one step leaves room for
        // rounding in the blend.
        for (int shift = 0; shift < 24; shift += 8) {
            const int got = (pixel >> shift) & 0xFF, want = (c.expected >> shift) & 0xFF;
            EXPECT_NEAR(got, want, 1) << "src " << c.src << " dest " << c.dest << " channel " << shift;
        }
        EXPECT_EQ(Pixel(1, 1), 0xFF204060u);
    }
}

// The state cache only leaves out what GL already holds: the same draws with the cache
// bypassed give the same pixels; the counters show what each way sent.
TEST_F(DeviceTest, BypassingTheStateCacheGivesTheSamePixels)
{
    Held<IDirect3DTexture9> texture;
    MakeTexture(texture, [](int x, int y) -> DWORD { return 0x80000000u | (x * 50) << 16 | (y * 70) << 8; });
    // Sets the states it varies before each draw, and starts with a full clear, so the second run
    // does not depend on where the first one ended. The periods of 2, 3, 4 and 5 mix blending,
    // texturing, depth testing and depth values differently from draw to draw. Setting the same
    // source blend each time gives the cache something to leave out.
    const auto scene = [&] {
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, kBlack, 1.0f, 0);
        for (int i = 0; i < 12; ++i) {
            device->SetRenderState(D3DRS_ALPHABLENDENABLE, i % 3 == 0);
            device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
            device->SetRenderState(D3DRS_DESTBLEND, i % 2 ? D3DBLEND_INVSRCALPHA : D3DBLEND_ONE);
            device->SetRenderState(D3DRS_ZENABLE, i % 4 != 1);
            device->SetTexture(0, i % 2 ? texture.Get() : nullptr);
            device->SetTextureStageState(0, D3DTSS_COLOROP, i % 2 ? D3DTOP_MODULATE : D3DTOP_SELECTARG2);
            device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
            const float f = static_cast<float>(i);
            // The colour bytes stay in range up to the last draw: with i = 11 red is 220 and green
            // 35.
            Fill(f * 0.9f, 15.0f - f, f + 5.0f, 16.0f, 0x80000000u | (i * 20) << 16 | (255 - i * 20) << 8 | 0x40,
                 0.05f * static_cast<float>(i % 5));
        }
        device->SetTexture(0, nullptr);
        return ReadBackBuffer(device);
    };
    ASSERT_TRUE(ResetDeviceStateCounters(device));
    const std::vector<DWORD> cached = scene();
    VZDeviceStateCounters withCache;
    ASSERT_TRUE(GetDeviceStateCounters(device, withCache));
    ASSERT_TRUE(SetDeviceStateCacheBypass(device, true));
    // Counters are zeroed again after the switch, so they cover the second scene alone.
    ResetDeviceStateCounters(device);
    const std::vector<DWORD> bypassed = scene();
    VZDeviceStateCounters without;
    GetDeviceStateCounters(device, without);
    // The cache is switched back on before the checks. No assertion stands between turning the
    // bypass on and off, so a failing comparison can't leave the shared device bypassed for later
    // tests.
    SetDeviceStateCacheBypass(device, false);
    ASSERT_EQ(cached.size(), 256u);
    // At least 57 of the 256 pixels must have been drawn on; otherwise two equally blank pictures
    // would pass the comparison below.
    EXPECT_LT(std::count(cached.begin(), cached.end(), kBlack), 200);
    EXPECT_EQ(cached, bypassed);
    EXPECT_EQ(withCache.draws, 12u);
    EXPECT_EQ(without.draws, 12u);
    EXPECT_GT(withCache.redundantFiltered, 0u);
    EXPECT_EQ(without.redundantFiltered, 0u);
    EXPECT_GT(without.stateChanges, withCache.stateChanges);
    EXPECT_GE(without.textureBinds, withCache.textureBinds);
    EXPECT_GE(withCache.textureBinds, 6u);  // a texture on every other draw, none between
}

// What the device made, which a frame would wait for: GL textures and surfaces, programs, and
// each pipeline (program, targets, depth, stencil, blend, layout, sampled textures' formats and
// filtering) at its first draw; what a draw only reads makes nothing. The states are of this test
// alone, since the shared device remembers the other tests' pipelines.
TEST_F(DeviceTest, CountsWhatItMakesAndEachPipelineAtItsFirstDraw)
{
    // The counters have been running since earlier tests, so this test compares differences from
    // this snapshot and does not reset them.
    VZDeviceStateCounters start;
    ASSERT_TRUE(GetDeviceStateCounters(device, start));
    // Gives the growth since the snapshot in the order programs, textures, pipelines; the expected
    // lists below use the same order.
    const auto made = [&] {
        VZDeviceStateCounters now;
        GetDeviceStateCounters(device, now);
        return std::vector<uint64_t>{now.programsMade - start.programsMade, now.texturesMade - start.texturesMade,
                                     now.pipelinesMade - start.pipelinesMade};
    };
    Held<IDirect3DTexture9> texture, same, inMemory;
    MakeTexture(texture, [](int x, int y) -> DWORD { return 0xFF000000u | (x * 60) << 8 | y * 60; });
    MakeTexture(same, [](int, int) -> DWORD { return 0xFF808080u; });
    ASSERT_EQ(device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, inMemory.Out(), nullptr), D3D_OK);
    Held<IDirect3DSurface9> target;
    ASSERT_EQ(device->CreateRenderTarget(8, 8, D3DFMT_A8R8G8B8, D3DMULTISAMPLE_NONE, 0, FALSE, target.Out(), nullptr),
              D3D_OK);
    EXPECT_EQ(made(), (std::vector<uint64_t>{0, 3, 0})) << "two managed textures and a target; memory makes none";

    device->SetTexture(0, texture.Get());
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_ADDSIGNED2X);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_MIRROR);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_DESTCOLOR);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVDESTCOLOR);
    // The steps run in order and build on each other: a change stays in force for the steps after
    // it, and the expected counts are totals, not increments. A step that repeats the numbers
    // above it therefore made nothing new.
    const struct {
        const char* what;
        std::function<void()> change;
        std::vector<uint64_t> made;  // programs, textures, pipelines since the start
    } steps[] = {
        {"first draw", [] {}, {1, 3, 1}},
        {"the same draw", [] {}, {1, 3, 1}},
        {"another colour, place and reference",
         [&] {
             device->SetRenderState(D3DRS_TEXTUREFACTOR, 0xFF123456);
             device->SetRenderState(D3DRS_ALPHAREF, 0x21);
             device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
         },
         {1, 3, 1}},
        {"another texture of the same format", [&] { device->SetTexture(0, same.Get()); }, {1, 3, 1}},
        {"another blend", [&] { device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_SRCCOLOR); }, {1, 3, 2}},
        {"another filter", [&] { device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR); }, {1, 3, 3}},
        {"the first blend and filter again",
         [&] {
             // The filter step ran with the second blend, so three combinations exist by now:
             // first blend with point, second with point, second with linear. Going back to the
             // first must find the remembered pipeline, and the count stays at 3.
             device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVDESTCOLOR);
             device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
         },
         {1, 3, 3}},
        {"the texture on an unsampled stage", [&] { device->SetTexture(3, texture.Get()); }, {1, 3, 3}},
        {"another stage operation",
         [&] { device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_ADDSMOOTH); },
         {2, 3, 4}},
    };
    for (const auto& step : steps) {
        step.change();
        // The change alone is not counted for pipelines; they are made when a draw needs them, so
        // each step draws before it reads the counters.
        Fill(0.0f, 0.0f, 8.0f, 8.0f, 0xFF402010u);
        EXPECT_EQ(made(), step.made) << step.what;
    }
    // Stage 3 was bound by one of the steps, so it has to be unbound as well as stage 0.
    device->SetTexture(0, nullptr);
    device->SetTexture(3, nullptr);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
}

TEST_F(DeviceTest, AlphaTestComparesTheEightBitAlphaWithTheReference)
{
    // GREATER is strict, so an alpha equal to the reference is rejected. The cases take the values
    // just below, at and just above 128, where an error of one step in converting the reference
    // would show.
    device->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
    const struct {
        DWORD reference;
        DWORD alpha;
        bool drawn;
    } cases[] = {{0, 0, false}, {0, 1, true}, {128, 128, false}, {128, 129, true}, {128, 127, false}};
    for (const auto& c : cases) {
        // Only the colour is cleared between cases. The rectangles all lie at depth 0, and the
        // default LESSEQUAL depth test lets a later one pass over an equal depth.
        device->Clear(0, nullptr, D3DCLEAR_TARGET, kBlack, 1.0f, 0);
        device->SetRenderState(D3DRS_ALPHAREF, c.reference);
        // An alpha of 129 gives the colour 0x81FFFFFF. The check still expects 0xFFFFFFFF for a
        // drawn pixel, because the back buffer reads back as opaque whatever alpha was drawn.
        Fill(0, 0, 16, 16, c.alpha << 24 | 0x00FFFFFF);
        EXPECT_EQ(Pixel(8, 8), c.drawn ? 0xFFFFFFFFu : kBlack) << c.reference << " " << c.alpha;
    }
}

TEST_F(DeviceTest, DepthTestKeepsTheNearerSurface)
{
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    device->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
    // The near rectangle goes first, so plain drawing order would give the wrong answer on the
    // left: only the depth test keeps it red there.
    Fill(0, 0, 8, 16, 0xFFFF0000, 0.25f);   // near, left half
    Fill(0, 0, 16, 16, 0xFF0000FF, 0.75f);  // far, everywhere
    EXPECT_EQ(Pixel(3, 8), 0xFFFF0000u);
    EXPECT_EQ(Pixel(12, 8), 0xFF0000FFu);
    device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    device->SetRenderState(D3DRS_ZFUNC, D3DCMP_GREATER);
    // On the left 0.5 is greater than the stored 0.25 and the green is drawn. On the right 0.5 is
    // not greater than 0.75, so the blue stays.
    Fill(0, 0, 16, 16, 0xFF00FF00, 0.5f);  // passes only where it lies behind what is stored
    EXPECT_EQ(Pixel(3, 8), 0xFF00FF00u);
    EXPECT_EQ(Pixel(12, 8), 0xFF0000FFu);
}

TEST_F(DeviceTest, StencilMaskLimitsDrawingToTheMarkedPixels)
{
    // The first pass writes 3 into the stencil of pixels 4..11 in both directions and leaves the
    // cleared 0 elsewhere.
    device->SetRenderState(D3DRS_STENCILENABLE, TRUE);
    device->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_ALWAYS);
    device->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_REPLACE);
    device->SetRenderState(D3DRS_STENCILREF, 3);
    // With all colour channels masked off the rectangle still passes the stencil stage, so it
    // marks pixels without being seen. The mask must be set back to 0xF, all four channels, before
    // the visible pass.
    device->SetRenderState(D3DRS_COLORWRITEENABLE, 0);
    Fill(4, 4, 12, 12, 0xFFFFFFFF);
    device->SetRenderState(D3DRS_COLORWRITEENABLE, 0xF);
    EXPECT_EQ(Pixel(8, 8), kBlack);  // the mask pass wrote no colour
    // Only bit 1 is compared: stencil 3 & 2 == 2 & 2.
    device->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_EQUAL);
    device->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_KEEP);
    // Reference 2 differs from the stored 3, so a full comparison would draw nothing. With mask 2
    // the marked pixels match, while unmarked ones compare 0 with 2 and fail.
    device->SetRenderState(D3DRS_STENCILREF, 2);
    device->SetRenderState(D3DRS_STENCILMASK, 2);
    Fill(0, 0, 16, 16, 0xFF00FF00);
    EXPECT_EQ(Pixel(8, 8), 0xFF00FF00u);
    EXPECT_EQ(Pixel(2, 8), kBlack);
    // The first pixel past the marked square, since the rectangle's right and bottom edges at 12
    // are not covered.
    EXPECT_EQ(Pixel(12, 12), kBlack);
}

TEST_F(DeviceTest, LinearTableFogBlendsTowardsTheFogColour)
{
    // Untransformed vertices with identity matrices: eye depth = z.
    struct Vertex {
        float x, y, z;
        DWORD colour;
    };
    // The format has no RHW, so these vertices go through the transforms, unlike those in kRhwFvf.
    // With identity matrices, x and y from -1 to 1 fill the whole target.
    const DWORD kFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE;
    const float z = 0.75f;
    const Vertex quad[4] = {
        {-1, 1, z, 0xFF0000FF}, {1, 1, z, 0xFF0000FF}, {-1, -1, z, 0xFF0000FF}, {1, -1, z, 0xFF0000FF}};
    device->SetFVF(kFvf);
    device->SetRenderState(D3DRS_FOGENABLE, TRUE);
    device->SetRenderState(D3DRS_FOGCOLOR, 0xFFFF0000);
    device->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_LINEAR);
    const float start = 0.5f, end = 1.0f;
    DWORD bits;
    // SetRenderState takes a DWORD, and Direct3D reads the fog distances as the bits of a float.
    // The bytes are copied, since a cast would turn 0.5 into 0.
    std::memcpy(&bits, &start, 4);
    device->SetRenderState(D3DRS_FOGSTART, bits);
    std::memcpy(&bits, &end, 4);
    device->SetRenderState(D3DRS_FOGEND, bits);
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(Vertex)), D3D_OK);
    // f = (end - z) / (end - start) = 0.5: half blue, half red.
    const DWORD pixel = Pixel(8, 8);
    EXPECT_NEAR(static_cast<int>((pixel >> 16) & 0xFF), 128, 2);
    EXPECT_NEAR(static_cast<int>(pixel & 0xFF), 128, 2);
    device->SetRenderState(D3DRS_FOGENABLE, FALSE);
}

TEST_F(DeviceTest, IndexedStripWithBaseVertexDrawsTheVerticesAfterTheBase)
{
    Held<IDirect3DVertexBuffer9> vertices;
    Held<IDirect3DIndexBuffer9> indices;
    // Room for eight vertices: four decoys and the four that are meant to be drawn.
    ASSERT_EQ(device->CreateVertexBuffer(8 * sizeof(RhwVertex), D3DUSAGE_WRITEONLY, kRhwFvf, D3DPOOL_MANAGED,
                                         vertices.Out(), nullptr),
              D3D_OK);
    ASSERT_EQ(
        device->CreateIndexBuffer(4 * 2, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED, indices.Out(), nullptr),
        D3D_OK);
    RhwVertex* v = nullptr;
    ASSERT_EQ(vertices->Lock(0, 0, reinterpret_cast<void**>(&v), 0), D3D_OK);
    // All decoys sit in one point, so a draw that ignored the base vertex would cover no pixels
    // and leave the checked one black.
    for (int i = 0; i < 4; ++i) v[i] = {0, 0, 0, 1, 0xFFFF0000, 0, 0};  // decoys before the base
    v[4] = {2, 2, 0, 1, 0xFF00FF00, 0, 0};
    v[5] = {10, 2, 0, 1, 0xFF00FF00, 0, 0};
    v[6] = {2, 10, 0, 1, 0xFF00FF00, 0, 0};
    v[7] = {10, 10, 0, 1, 0xFF00FF00, 0, 0};
    ASSERT_EQ(vertices->Unlock(), D3D_OK);
    WORD* i = nullptr;
    ASSERT_EQ(indices->Lock(0, 0, reinterpret_cast<void**>(&i), 0), D3D_OK);
    i[0] = 0, i[1] = 1, i[2] = 2, i[3] = 3;
    ASSERT_EQ(indices->Unlock(), D3D_OK);
    device->SetFVF(kRhwFvf);
    device->SetStreamSource(0, vertices.Get(), 0, sizeof(RhwVertex));
    device->SetIndices(indices.Get());
    // Base vertex 4 is added to each index, so indices 0..3 fetch vertices 4..7. Two strip
    // triangles use all four indices.
    ASSERT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLESTRIP, 4, 0, 4, 0, 2), D3D_OK);
    EXPECT_EQ(Pixel(5, 5), 0xFF00FF00u);
    EXPECT_EQ(Pixel(11, 11), kBlack);
    // Bad arguments draw nothing: indices past the buffer, vertices past the stream.
    device->Clear(0, nullptr, D3DCLEAR_TARGET, kBlack, 1.0f, 0);
    // Starting at index 1, two strip triangles need indices 1..4, but the buffer ends at 3.
    EXPECT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLESTRIP, 4, 0, 4, 1, 2), D3DERR_INVALIDCALL);
    // Base 5 with indices up to 3 reaches vertex 8, one past the last.
    EXPECT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLESTRIP, 5, 0, 4, 0, 2), D3DERR_INVALIDCALL);
    // One triangle from vertex 6 needs 6, 7 and 8, again one too many.
    EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, 6, 1), D3DERR_INVALIDCALL);
    // 9 is not a value of D3DPRIMITIVETYPE, so the call has to fail before it works out a vertex
    // count.
    EXPECT_EQ(device->DrawPrimitive(static_cast<D3DPRIMITIVETYPE>(9), 0, 1), D3DERR_INVALIDCALL);
    EXPECT_EQ(Pixel(5, 5), kBlack);
    device->SetStreamSource(0, nullptr, 0, 0);
    device->SetIndices(nullptr);
}

TEST_F(DeviceTest, CullModesFollowTheOnScreenWinding)
{
    // Clockwise on screen: top-left, top-right, bottom-left.
    const RhwVertex clockwise[3] = {
        {0, 0, 0, 1, 0xFFFFFFFF, 0, 0}, {16, 0, 0, 1, 0xFFFFFFFF, 0, 0}, {0, 16, 0, 1, 0xFFFFFFFF, 0, 0}};
    // The cull mode names the winding that is thrown away, so CCW keeps this clockwise triangle
    // and CW removes it. Pixel (3, 3) lies well inside the triangle, away from its slanted edge.
    device->SetFVF(kRhwFvf);
    const struct {
        DWORD mode;
        bool drawn;
    } cases[] = {{D3DCULL_NONE, true}, {D3DCULL_CCW, true}, {D3DCULL_CW, false}};
    for (const auto& c : cases) {
        device->Clear(0, nullptr, D3DCLEAR_TARGET, kBlack, 1.0f, 0);
        // The last case leaves CW set; SetUp puts NONE back for the next test.
        device->SetRenderState(D3DRS_CULLMODE, c.mode);
        ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, clockwise, sizeof(RhwVertex)), D3D_OK);
        EXPECT_EQ(Pixel(3, 3), c.drawn ? 0xFFFFFFFFu : kBlack) << c.mode;
    }
}

TEST_F(DeviceTest, ViewportAndScissorConfineDrawingAndClearing)
{
    // Starts at 4 and is 8 wide, so it covers pixels 4..11. Direct3D confines Clear to the
    // viewport too, which the checks on 3 and 12 show.
    const D3DVIEWPORT9 viewport = {4, 4, 8, 8, 0.0f, 1.0f};
    ASSERT_EQ(device->SetViewport(&viewport), D3D_OK);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FF, 1.0f, 0);
    EXPECT_EQ(Pixel(3, 3), kBlack);
    EXPECT_EQ(Pixel(4, 4), 0xFF0000FFu);
    EXPECT_EQ(Pixel(11, 11), 0xFF0000FFu);
    EXPECT_EQ(Pixel(12, 12), kBlack);
    // Right and bottom are exclusive: only pixels 6 and 7 pass. Pixel (8, 8) is inside the
    // viewport and keeps the blue of the clear.
    const RECT scissor = {6, 6, 8, 8};
    device->SetScissorRect(&scissor);
    device->SetRenderState(D3DRS_SCISSORTESTENABLE, TRUE);
    Fill(0, 0, 16, 16, 0xFFFFFFFF);
    EXPECT_EQ(Pixel(6, 6), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(8, 8), 0xFF0000FFu);
    // 10 + 8 = 18 runs past the 16 pixel target, so the viewport must be refused.
    const D3DVIEWPORT9 outside = {10, 10, 8, 8, 0.0f, 1.0f};
    EXPECT_EQ(device->SetViewport(&outside), D3DERR_INVALIDCALL);
}

TEST_F(DeviceTest, RenderToTextureIsReadBackAndSampled)
{
    Held<IDirect3DTexture9> target;
    ASSERT_EQ(
        device->CreateTexture(8, 8, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, target.Out(), nullptr),
        D3D_OK);
    Held<IDirect3DSurface9> level, back;
    ASSERT_EQ(target->GetSurfaceLevel(0, level.Out()), D3D_OK);
    // The back buffer is kept here so that it can be set as the target again after drawing into
    // the texture.
    ASSERT_EQ(device->GetRenderTarget(0, back.Out()), D3D_OK);
    // Setting a render target also resets the viewport to its full size, 8 x 8 here and 16 x 16 on
    // the way back, so neither step sets one.
    ASSERT_EQ(device->SetRenderTarget(0, level.Get()), D3D_OK);
    // Stays detached for the rest of the test, so the final quad on the back buffer is drawn
    // without a depth test as well.
    device->SetDepthStencilSurface(nullptr);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF102030, 1.0f, 0);
    Fill(0, 0, 4, 8, 0xFFC08040);  // left half
    const std::vector<DWORD> read = ReadSurface(device, level.Get());
    ASSERT_EQ(read.size(), 64u);
    // The surface is 8 pixels wide, so this is row 3, column 1, in the filled half; column 6 below
    // shows only the clear colour.
    EXPECT_EQ(read[3 * 8 + 1], 0xFFC08040u);
    EXPECT_EQ(read[3 * 8 + 6], 0xFF102030u);
    // Back to the back buffer, the texture on a quad: its left half lands on the left.
    ASSERT_EQ(device->SetRenderTarget(0, back.Get()), D3D_OK);
    device->SetTexture(0, target.Get());
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    // Each texel covers two pixels across: pixel 2 reads texel 1 in the filled half, and pixel 13
    // reads texel 6 in the cleared half.
    Fill(-0.5f, -0.5f, 15.5f, 15.5f, 0xFFFFFFFF);
    device->SetTexture(0, nullptr);
    EXPECT_EQ(Pixel(2, 8), 0xFFC08040u);
    EXPECT_EQ(Pixel(13, 8), 0xFF102030u);
}

TEST_F(DeviceTest, LostDeviceResetsOnceDefaultPoolObjectsAreReleased)
{
    Held<IDirect3DTexture9> managed;
    ASSERT_EQ(device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, managed.Out(), nullptr), D3D_OK);
    D3DLOCKED_RECT locked;
    ASSERT_EQ(managed->LockRect(0, &locked, nullptr, 0), D3D_OK);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            reinterpret_cast<DWORD*>(static_cast<BYTE*>(locked.pBits) + y * locked.Pitch)[x] = 0xFF336699;
    managed->UnlockRect(0);
    // The object that blocks the reset: Direct3D refuses to reset a device while DEFAULT pool
    // resources are still held.
    Held<IDirect3DVertexBuffer9> dynamic;
    ASSERT_EQ(device->CreateVertexBuffer(1024, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, kRhwFvf, D3DPOOL_DEFAULT,
                                         dynamic.Out(), nullptr),
              D3D_OK);

    SimulateDeviceLoss(device);
    // The device is lost but ready to be reset, while Present only reports the loss.
    EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    EXPECT_EQ(DrawRect(device, 0, 0, 16, 16, 0xFFFFFFFF), D3D_OK);  // silently nothing

    D3DPRESENT_PARAMETERS pp = {};
    // The same 16 x 16 size as in SetUp, which Pixel relies on for its row length.
    pp.BackBufferWidth = 16;
    pp.BackBufferHeight = 16;
    pp.BackBufferFormat = D3DFMT_X8R8G8B8;
    pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
    pp.Windowed = TRUE;
    pp.EnableAutoDepthStencil = TRUE;
    pp.AutoDepthStencilFormat = D3DFMT_D24S8;
    EXPECT_EQ(device->Reset(&pp), D3DERR_INVALIDCALL);  // the DEFAULT buffer is still held
    // The refused reset leaves the device waiting, so the owner can release what it holds and try
    // again.
    EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    // This empties the holder and so releases the vertex buffer; it is not the device's Reset.
    dynamic.Reset();
    ASSERT_EQ(device->Reset(&pp), D3D_OK);
    EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);
    // The owner recreates its DEFAULT buffer; the MANAGED texture kept its pixels.
    ASSERT_EQ(device->CreateVertexBuffer(1024, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, kRhwFvf, D3DPOOL_DEFAULT,
                                         dynamic.Out(), nullptr),
              D3D_OK);
    // A reset puts the render states back to their defaults, so what SetUp chose no longer holds.
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, kBlack, 1.0f, 0);
    RhwVertex* v = nullptr;
    // DISCARD is allowed because the buffer is dynamic. The four vertices written here are the
    // only ones the draw reads.
    ASSERT_EQ(dynamic->Lock(0, 0, reinterpret_cast<void**>(&v), D3DLOCK_DISCARD), D3D_OK);
    // Culling is back at its default of CCW after the reset, so the corners have to run clockwise
    // on screen: top left, top right, bottom left.
    v[0] = {-0.5f, -0.5f, 0, 1, 0xFFFFFFFF, 0, 0};
    v[1] = {15.5f, -0.5f, 0, 1, 0xFFFFFFFF, 1, 0};
    v[2] = {-0.5f, 15.5f, 0, 1, 0xFFFFFFFF, 0, 1};
    v[3] = {15.5f, 15.5f, 0, 1, 0xFFFFFFFF, 1, 1};
    dynamic->Unlock();
    // The default stage multiplies the texture by the white vertices, so the pixel shows the texel
    // that was written before the loss.
    device->SetTexture(0, managed.Get());
    device->SetFVF(kRhwFvf);
    device->SetStreamSource(0, dynamic.Get(), 0, sizeof(RhwVertex));
    ASSERT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
    device->SetStreamSource(0, nullptr, 0, 0);
    device->SetTexture(0, nullptr);
    EXPECT_EQ(Pixel(7, 7), 0xFF336699u);
}

TEST_F(DeviceTest, OcclusionQueryCountsThePixelsThatPassed)
{
    Held<IDirect3DQuery9> query;
    ASSERT_EQ(device->CreateQuery(D3DQUERYTYPE_OCCLUSION, query.Out()), D3D_OK);
    ASSERT_EQ(query->Issue(D3DISSUE_BEGIN), D3D_OK);
    // 4 x 5 = 20 pixels at depth 0, all in front of the cleared depth of 1. Only draws between
    // BEGIN and END are counted.
    Fill(0, 0, 4, 5, 0xFFFFFFFF);
    ASSERT_EQ(query->Issue(D3DISSUE_END), D3D_OK);
    DWORD samples = 0;
    // Declared outside the loop so that the check after it can tell an answer from a time-out,
    // which leaves S_FALSE. The FLUSH flag pushes the queued commands to the GPU; without it the
    // poll could wait for work that was not yet sent.
    HRESULT result;
    // The GPU answers in its own time: poll, bounded at two seconds.
    for (int tries = 0;
         (result = query->GetData(&samples, sizeof(samples), D3DGETDATA_FLUSH)) == S_FALSE && tries < 2000; ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(result, D3D_OK);
    EXPECT_EQ(samples, 20u);
}

}  // namespace
}  // namespace VZR::Platform::Test
