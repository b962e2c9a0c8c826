// Frames of the options dialog for eyes (build/frames/ui_options_*.png): all five tabs at
// 1024 x 768 and at 800 x 600, over a course-like backdrop.
#include <gtest/gtest.h>

#include <string>

#include "foundation/VZ_GameOptions.h"
#include "menus/VZ_MenusTestSupport.h"
#include "menus/options/VZ_OptionsDlg.h"
#include "platform/d3d9/IDirect3D9.h"

namespace VZR {
namespace {

class OptionsFramesTest : public MenusTest::MenusFixture, public ::testing::WithParamInterface<std::pair<UINT, UINT>> {
protected:
    void SetUp() override
    {
        SetUpMenus(GetParam().first, GetParam().second);
        GetGameOptions().SetDefaults(nullptr);
        GetGameOptions().m_iShaderModel = 2;
    }
};

TEST_P(OptionsFramesTest, EveryTab)
{
    if (real == nullptr) return;
    VZ_OptionsContext context;
    context.host = &host;
    context.allowedLanguages = {0, 1, 2, 3, 4, 5, 6, 7};
    // The headless display's adapter and modes, the device windowed at the frame's size.
    IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(d3d, nullptr);
    context.d3d = d3d;
    context.device.pp.BackBufferWidth = GetParam().first;
    context.device.pp.BackBufferHeight = GetParam().second;
    context.device.pp.Windowed = TRUE;
    VZ_OptionsDlg dialog(context);
    EXPECT_EQ(dialog.GetTabs().size(), 5u);
    ASSERT_LE(dialog.w, ScreenW());
    ASSERT_LE(dialog.h, ScreenH());
    GetUIManager().Push(&dialog);
    const std::string size = std::to_string(GetParam().first) + "x" + std::to_string(GetParam().second);
    int n = 0;
    for (const auto& tab : dialog.GetTabs()) {
        Click(tab.x + 5.0f, tab.y + 5.0f);
        ASSERT_EQ(dialog.GetCurrentPage(), tab.page);
        // The mouse away from the tabs, so no tab shows as hot.
        MoveTo(2.0f, 2.0f);
        EXPECT_FALSE(DrawAndSave(("options_" + std::to_string(++n) + "_" + size).c_str()).empty());
    }
    GetUIManager().Remove(&dialog);
    d3d->Release();
}

INSTANTIATE_TEST_SUITE_P(Sizes, OptionsFramesTest,
                         ::testing::Values(std::pair<UINT, UINT>{1024, 768}, std::pair<UINT, UINT>{800, 600}));

}  // namespace
}  // namespace VZR
