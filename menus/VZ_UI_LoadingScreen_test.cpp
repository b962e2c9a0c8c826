// The loading screen: the percentage it shows, the fill's colour, and that a long load redraws
// only when the shown percentage changes.
#include "menus/VZ_UI_LoadingScreen.h"

#include <gtest/gtest.h>

#include "menus/VZ_MenusTestSupport.h"
#include "platform/VZPlatformText.h"
#include "render/VZ_RenderTestSupport.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_Texture.h"
#include "render/VZ_TextureManager.h"

namespace VZR {
namespace {

class LoadingScreenTest : public MenusTest::MenusFixture {
protected:
    void SetUp() override { SetUpMenus(); }
};

TEST_F(LoadingScreenTest, PercentIsTruncatedAndTheFillBrightens)
{
    if (real == nullptr) return;
    VZ_UI_LoadingScreen screen(host.VGetInterfaceFolder());
    const struct {
        float progress;
        int percent;
        int right;
    } cases[] = {{0.0f, 0, 64}, {0.4f, 40, 140}, {0.999f, 99, 255}, {1.0f, 100, 255}};
    for (const auto& c : cases) {
        screen.SetProgress(c.progress);
        EXPECT_EQ(screen.GetShownPercent(), c.percent) << c.progress;
        EXPECT_EQ(VZ_UI_LoadingScreen::FillRightLevel(c.progress), c.right) << c.progress;
    }
    EXPECT_FLOAT_EQ(screen.x, 0.0f);
    EXPECT_FLOAT_EQ(screen.w, ScreenW());
    EXPECT_FLOAT_EQ(screen.h, ScreenH());
}

TEST_F(LoadingScreenTest, RedrawsOnlyWhenThePercentChanges)
{
    if (real == nullptr) return;
    VZ_UI_LoadingScreen screen(host.VGetInterfaceFolder());
    screen.SetMinRedrawSeconds(0.0f);
    GetUIManager().Push(&screen);
    screen.ShowNow();
    screen.BeginStage(5000);
    for (int i = 0; i < 5000; ++i) screen.SetMessage("Loading terrain");
    screen.EndStage();
    EXPECT_EQ(screen.GetShownPercent(), 100);
    EXPECT_EQ(screen.GetRedrawCount(), 101) << "the first frame and one for each percent";
    GetUIManager().Remove(&screen);

    // At the game's pace a quick load is not held up by frames: at most ten a second.
    VZ_UI_LoadingScreen paced(host.VGetInterfaceFolder());
    GetUIManager().Push(&paced);
    paced.ShowNow();
    paced.BeginStage(5000);
    for (int i = 0; i < 5000; ++i) paced.SetMessage("Loading terrain");
    paced.EndStage();
    EXPECT_LE(paced.GetRedrawCount(), 3);
    GetUIManager().Remove(&paced);
}

// The loading picture, the screen's largest, is read and decoded on a worker thread: the
// screen's first frame comes at once with its header, panel and bar; the picture shows from a
// frame after it is ready, and its texture is the one the interface folder's file gives, level
// for level and pixel for pixel.
TEST_F(LoadingScreenTest, TheFirstFrameComesWhileThePictureIsDecoded)
{
    if (real == nullptr) return;
    VZ_TextureManager::HoldLoadsForTests(true);
    VZ_UI_LoadingScreen screen(host.VGetInterfaceFolder());
    GetUIManager().Push(&screen);
    screen.SetProgress(0.25f);
    screen.ShowNow();
    EXPECT_EQ(screen.GetRedrawCount(), 1);
    EXPECT_FALSE(SaveFrame("menus_loading_first").empty());
    const std::vector<DWORD> first = RenderTest::ReadBackBuffer(real);
    VZ_TextureManager::HoldLoadsForTests(false);
    const VZ_Texture* picture = screen.WaitForPicture();
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(SaveFrame("menus_loading_pictured").empty());
    EXPECT_NE(RenderTest::ReadBackBuffer(real), first) << "the picture shows";
    GetUIManager().Remove(&screen);

    WCHAR path[MAX_PATH];
    Platform::FormatWideBuffer(path, MAX_PATH, u"%s\\Loading.png", host.VGetInterfaceFolder());
    D3DXIMAGE_INFO info{};
    ASSERT_EQ(D3DXGetImageInfoFromFileW(path, &info), D3D_OK);
    D3DFORMAT format = info.Format;
    VZ_Rendering::FitTextureFormat(format);
    IDirect3DTexture9* loaded = CreateTextureFromFileChecked(path, picture->GetWidth(), picture->GetHeight(),
                                                             D3DX_DEFAULT, 0, format, D3DPOOL_MANAGED);
    ASSERT_NE(loaded, nullptr);
    IDirect3DTexture9* decoded = picture->GetTexture();
    ASSERT_EQ(decoded->GetLevelCount(), loaded->GetLevelCount());
    const auto levelPixels = [](IDirect3DTexture9* texture, UINT level) {
        D3DSURFACE_DESC desc{};
        D3DLOCKED_RECT locked{};
        std::vector<BYTE> bytes;
        if (FAILED(texture->GetLevelDesc(level, &desc)) ||
            FAILED(texture->LockRect(level, &locked, nullptr, D3DLOCK_READONLY)))
            return bytes;
        for (UINT y = 0; y < desc.Height; ++y) {
            const BYTE* row = static_cast<const BYTE*>(locked.pBits) + static_cast<size_t>(y) * locked.Pitch;
            bytes.insert(bytes.end(), row, row + desc.Width * 4);
        }
        texture->UnlockRect(level);
        return bytes;
    };
    for (UINT level = 0; level < loaded->GetLevelCount(); ++level) {
        const std::vector<BYTE> expected = levelPixels(loaded, level);
        EXPECT_FALSE(expected.empty());
        EXPECT_TRUE(levelPixels(decoded, level) == expected) << "level " << level;
    }
    loaded->Release();
}

TEST_F(LoadingScreenTest, WithoutPicturesStillDraws)
{
    if (real == nullptr) return;
    VZ_UI_LoadingScreen screen(nullptr);
    GetUIManager().Push(&screen);
    screen.SetProgress(0.5f);
    EXPECT_FALSE(SaveFrame("menus_loading_bare").empty());
    GetUIManager().Remove(&screen);
}

}  // namespace
}  // namespace VZR
