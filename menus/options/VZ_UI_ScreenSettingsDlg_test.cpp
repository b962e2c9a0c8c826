// The screen settings page over a display of known adapters and modes: aspect classes, the
// resolution and anti-aliasing lists, what OK does to the device and the stored choice, and
// the stored record's round trip.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/VZ_GameOptions.h"
#include "frontend/VZ_DeviceSettingsStore.h"
#include "menus/VZ_MenusTestSupport.h"
#include "menus/options/VZ_OptionsDlg.h"
#include "menus/options/VZ_UI_AudioOptionsDlg.h"
#include "menus/options/VZ_UI_ControlsDlg.h"
#include "menus/options/VZ_UI_GraphicsOptionsDlg.h"
#include "menus/options/VZ_UI_ScreenSettingsDlg.h"
#include "platform/VZPlatformRegistry.h"
#include "platform/d3d9/IDirect3D9.h"
#include "ui/widgets/VZ_UI_ListBox.h"
#include "ui/widgets/VZ_UI_ListBoxElement.h"

namespace VZR {
namespace {

using Page = VZ_UI_ScreenSettingsDlg;

// A display with the adapters and modes a test asks for; every adapter has the same modes.
// Multisampling: 2 and 4 samples with three quality levels for colour and one for depth.
class FakeDisplay : public IDirect3D9 {
public:
    // The display is a plain member of the fixture, so nothing is counted: both calls return 1 and
    // a page that releases its interface cannot destroy the fake.
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    UINT GetAdapterCount() override { return adapters; }
    // The adapter number counts from 0 and the names from 1: adapter 0 is "Test Graphics 1" on
    // \\.\DISPLAY1. The record is cleared first, so fields the fake does not fill read as 0.
    HRESULT GetAdapterIdentifier(UINT adapter, DWORD, D3DADAPTER_IDENTIFIER9* id) override
    {
        if (adapter >= adapters) return D3DERR_INVALIDCALL;
        *id = D3DADAPTER_IDENTIFIER9{};
        std::snprintf(id->Description, sizeof id->Description, "Test Graphics %u", adapter + 1);
        std::snprintf(id->DeviceName, sizeof id->DeviceName, "\\\\.\\DISPLAY%u", adapter + 1);
        return D3D_OK;
    }
    UINT GetAdapterModeCount(UINT adapter, D3DFORMAT) override
    {
        return adapter < adapters ? static_cast<UINT>(modes.size()) : 0;
    }
    // A mode's number is its position in the modes vector, whatever the format asked for. The
    // resolution test relies on this when it compares a row's userData with 8.
    HRESULT EnumAdapterModes(UINT adapter, D3DFORMAT, UINT mode, D3DDISPLAYMODE* out) override
    {
        if (adapter >= adapters || mode >= modes.size()) return D3DERR_INVALIDCALL;
        *out = modes[mode];
        return D3D_OK;
    }
    // The current mode is the first entry, 640 x 480 unless a test replaces the list. A test may
    // shorten the vector but must not empty it, because front() needs an element.
    HRESULT GetAdapterDisplayMode(UINT, D3DDISPLAYMODE* out) override
    {
        *out = modes.front();
        return D3D_OK;
    }
    HRESULT CheckDeviceFormat(UINT, D3DDEVTYPE, D3DFORMAT, DWORD, D3DRESOURCETYPE, D3DFORMAT) override
    {
        return D3D_OK;
    }
    HRESULT CheckDeviceMultiSampleType(UINT, D3DDEVTYPE, D3DFORMAT format, BOOL windowed, D3DMULTISAMPLE_TYPE type,
                                       DWORD* levels) override
    {
        // 2 samples work everywhere. 4 samples work everywhere too while fullScreen4x is false;
        // once it is true they need windowed to be FALSE.
        if (type == D3DMULTISAMPLE_NONE || type == 2 || (type == 4 && (fullScreen4x ? !windowed : true))) {
            // Direct3D qualities run from 0 to levels - 1, so colour takes 0 to 2 and D24S8 takes
            // 0 alone. A quality of 2 would suit the colour buffer and be refused for depth. A
            // null levels pointer means the caller asks about the type alone.
            if (levels) *levels = format == D3DFMT_D24S8 ? 1 : 3;
            return D3D_OK;
        }
        return D3DERR_NOTAVAILABLE;
    }
    HRESULT GetDeviceCaps(UINT, D3DDEVTYPE, D3DCAPS9*) override { return D3DERR_NOTAVAILABLE; }
    // No device is made through this fake. The pages get their switch as a callback, and the tests
    // pass Recorder() for it.
    HRESULT CreateDevice(UINT, D3DDEVTYPE, HWND, DWORD, D3DPRESENT_PARAMETERS*, IDirect3DDevice9**) override
    {
        return D3DERR_NOTAVAILABLE;
    }

    // Read afresh at each call, so a test can add adapters between two pages; a page built earlier
    // keeps the layout it was built with.
    UINT adapters = 1;
    bool fullScreen4x = false;  // 4 samples only full screen
    // The order matters. 1920 x 1080 has 60 Hz ahead of 50, while 1024 x 768 has 60 ahead of 85,
    // so a search for the highest rate cannot pass by taking the first or the last match. Index 8,
    // the 60 Hz mode of 1920 x 1080, is checked by number.
    std::vector<D3DDISPLAYMODE> modes = {
        {640, 480, 60, D3DFMT_X8R8G8B8},   {800, 600, 60, D3DFMT_X8R8G8B8},   {800, 600, 75, D3DFMT_X8R8G8B8},
        {1024, 768, 60, D3DFMT_X8R8G8B8},  {1024, 768, 85, D3DFMT_X8R8G8B8},  {1280, 1024, 60, D3DFMT_X8R8G8B8},
        {1366, 768, 60, D3DFMT_X8R8G8B8},  {1440, 960, 60, D3DFMT_X8R8G8B8},  {1920, 1080, 60, D3DFMT_X8R8G8B8},
        {1920, 1080, 50, D3DFMT_X8R8G8B8}, {1920, 1200, 60, D3DFMT_X8R8G8B8},
    };
};

// Fields not set here, the adapter and the multisampling among them, keep the defaults of
// VZDeviceSettings.
Platform::VZDeviceSettings Windowed(UINT w, UINT h)
{
    Platform::VZDeviceSettings s;
    s.pp.BackBufferWidth = w;
    s.pp.BackBufferHeight = h;
    s.pp.BackBufferFormat = D3DFMT_X8R8G8B8;
    s.pp.BackBufferCount = 1;
    s.pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
    s.pp.Windowed = TRUE;
    s.pp.EnableAutoDepthStencil = TRUE;
    s.pp.AutoDepthStencilFormat = D3DFMT_D24S8;
    return s;
}

std::vector<std::u16string> Rows(const VZ_UI_ListBox& list)
{
    std::vector<std::u16string> rows;
    for (size_t i = 0; i < list.GetRowCount(); ++i) rows.emplace_back(list.GetRow(i)->GetText());
    return rows;
}

// With nothing selected this gives an empty text, so a comparison fails with a readable message
// instead of reading through a null row.
std::u16string Selected(const VZ_UI_ListBox& list)
{
    return list.GetSelected() != nullptr ? list.GetSelected()->GetText() : u"";
}

// The pages of one test share this display and this log of switches. The callback captures the
// fixture by pointer, so a page must not outlive the test that built it.
class ScreenSettingsTest : public MenusTest::MenusFixture {
protected:
    void SetUp() override { SetUpMenus(1024, 768); }
    Page::Recreate Recorder()
    {
        // The settings are logged before the result is returned, so a failed switch is counted as
        // well. recreateResult is read at the time of the call, which lets a test make a later
        // switch fail.
        return [this](const Platform::VZDeviceSettings& s) {
            recreated.push_back(s);
            return recreateResult;
        };
    }
    FakeDisplay display;
    std::vector<Platform::VZDeviceSettings> recreated;
    HRESULT recreateResult = D3D_OK;
};

TEST(ScreenSettings, AspectClasses)
{
    // 1280 x 1024 (1.25) and 1024 x 768 (1.333) share class 0, and 1440 x 960 (1.5) joins the 1.6
    // of 1920 x 1200 in class 2. 1366 x 768 is 1.7786, not quite 16:9 (1.7778), and gets class 4
    // instead of 1. A size of 0 x 0 must give class 0 without a division by zero.
    const struct {
        int w, h, cls;
    } cases[] = {{1280, 1024, 0}, {1024, 768, 0}, {1366, 768, 4}, {1920, 1080, 1},
                 {1920, 1200, 2}, {1440, 960, 2}, {1280, 720, 1}, {0, 0, 0}};
    for (const auto& c : cases) EXPECT_EQ(Page::GetAspectClass(c.w, c.h), c.cls) << c.w << " x " << c.h;
}

TEST_F(ScreenSettingsTest, ListsFollowTheAspectAndTheDisplay)
{
    if (real == nullptr) return;
    // The page opens with the aspect of the settings it is given. 1024 x 768 is class 0, so the
    // list starts with the class 0 sizes and leaves out the wide ones.
    Page page(&display, Windowed(1024, 768), Recorder());
    EXPECT_EQ(Rows(*page.GetResolutionList()),
              (std::vector<std::u16string>{u"800 x 600", u"1024 x 768", u"1280 x 1024"}));
    EXPECT_EQ(Selected(*page.GetResolutionList()), u"1024 x 768");
    // Each size once, with its first mode; 640 wide is not offered.
    std::fill_n(page.AspectTicks(), 4, 0);
    // The ticks are plain values and writing them rebuilds nothing, so FillResolutions has to
    // follow, here and below.
    page.AspectTicks()[Page::kAspectAll] = 1;
    page.FillResolutions();
    EXPECT_EQ(Rows(*page.GetResolutionList()),
              (std::vector<std::u16string>{u"800 x 600", u"1024 x 768", u"1280 x 1024", u"1366 x 768", u"1440 x 960",
                                           u"1920 x 1080", u"1920 x 1200"}));
    // Row 5 is 1920 x 1080, whose first mode is number 8 in the display's list; the 50 Hz mode,
    // number 9, gets no row.
    EXPECT_EQ(page.GetResolutionList()->GetRow(5)->userData, 8);
    // 16:10 lacks 1024 x 768: the nearest area is 1440 x 960 (1382400 against 786432).
    std::fill_n(page.AspectTicks(), 4, 0);
    page.AspectTicks()[2] = 1;
    page.FillResolutions();
    EXPECT_EQ(Rows(*page.GetResolutionList()), (std::vector<std::u16string>{u"1440 x 960", u"1920 x 1200"}));
    // The distances are 595968 for 1440 x 960 and 1517568 for 1920 x 1200, so the smaller size
    // wins.
    EXPECT_EQ(Selected(*page.GetResolutionList()), u"1440 x 960");

    // Anti-aliasing: only where colour and depth take the type and the quality.
    EXPECT_EQ(Rows(*page.GetAntiAliasingList()), (std::vector<std::u16string>{u"None", u"2x", u"4x"}));
    // The page is still windowed, so 4x drops out here. Moving the tick from entry 0 to entry 1,
    // full screen, brings it back below.
    display.fullScreen4x = true;
    page.FillAntiAliasing();
    EXPECT_EQ(Rows(*page.GetAntiAliasingList()), (std::vector<std::u16string>{u"None", u"2x"}));
    page.WindowTicks()[0] = 0;
    page.WindowTicks()[1] = 1;
    page.FillAntiAliasing();
    EXPECT_EQ(Rows(*page.GetAntiAliasingList()), (std::vector<std::u16string>{u"None", u"2x", u"4x"}));
    EXPECT_EQ(page.GetMaxRefreshRate(1920, 1080, D3DFMT_X8R8G8B8), 60);
    EXPECT_EQ(page.GetMaxRefreshRate(1024, 768, D3DFMT_X8R8G8B8), 85);
}

TEST_F(ScreenSettingsTest, OkSwitchesTheDeviceOnlyForAChange)
{
    if (real == nullptr) return;
    {
        Page page(&display, Windowed(1024, 768), Recorder());
        EXPECT_EQ(page.VOnOk(), 1);
        EXPECT_TRUE(recreated.empty());
        Platform::VZDeviceSettings stored;
        EXPECT_FALSE(ReadD3DDeviceSettings(stored)) << "nothing written";
    }
    {
        Page page(&display, Windowed(1024, 768), Recorder());
        // Row 2 of the class 0 list, after 800 x 600 and 1024 x 768.
        page.GetResolutionList()->SelectOnly(page.GetResolutionList()->GetRow(2));  // 1280 x 1024
        page.Vsync() = 0;
        EXPECT_EQ(page.VOnOk(), 1);
        ASSERT_EQ(recreated.size(), 1u);
        EXPECT_EQ(recreated[0].pp.BackBufferWidth, 1280u);
        EXPECT_EQ(recreated[0].pp.BackBufferHeight, 1024u);
        // Direct3D 9 wants a refresh rate of 0 for a windowed device, so no rate from the mode
        // list may get through.
        EXPECT_EQ(recreated[0].pp.FullScreen_RefreshRateInHz, 0u) << "windowed";
        // Without vsync the interval is D3DPRESENT_INTERVAL_IMMEDIATE, which has this value.
        EXPECT_EQ(recreated[0].pp.PresentationInterval, 0x80000000u);
        Platform::VZDeviceSettings stored;
        ASSERT_TRUE(ReadD3DDeviceSettings(stored));
        EXPECT_EQ(stored.pp.BackBufferWidth, 1280u);
    }
    // A failed switch stores nothing new.
    recreateResult = D3DERR_NOTAVAILABLE;
    // This page starts from the size the block above stored, so the change to 1024 x 768 full
    // screen is a real one and reaches the callback.
    Page page(&display, Windowed(1280, 1024), Recorder());
    page.WindowTicks()[0] = 0;
    page.WindowTicks()[1] = 1;
    page.GetResolutionList()->SelectOnly(page.GetResolutionList()->GetRow(1));  // 1024 x 768
    // OK still returns 1 after a failed switch; the failure shows in the record, which keeps the
    // width of 1280 from the earlier success.
    EXPECT_EQ(page.VOnOk(), 1);
    ASSERT_EQ(recreated.size(), 2u);
    // Full screen takes the highest rate of the chosen size: 85 for 1024 x 768, though its first
    // mode has 60.
    EXPECT_EQ(recreated[1].pp.FullScreen_RefreshRateInHz, 85u);
    Platform::VZDeviceSettings stored;
    ASSERT_TRUE(ReadD3DDeviceSettings(stored));
    EXPECT_EQ(stored.pp.BackBufferWidth, 1280u);
}

TEST_F(ScreenSettingsTest, AnotherAdapterIsStoredForTheNextStart)
{
    if (real == nullptr) return;
    // Set before the page is built, because the page lays out its adapters when it is constructed.
    display.adapters = 2;
    answers.answerYes = true;
    Page page(&display, Windowed(1024, 768), Recorder());
    page.AdapterTicks()[0] = 0;
    page.AdapterTicks()[1] = 1;
    EXPECT_EQ(page.VOnOk(), 1);
    EXPECT_TRUE(recreated.empty()) << "the running device stays";
    ASSERT_EQ(answers.texts.size(), 1u);
    EXPECT_EQ(answers.texts[0], u"You must restart the game for these changes to take effect.");
    Platform::VZDeviceSettings stored;
    ASSERT_TRUE(ReadD3DDeviceSettings(stored));
    // The ordinal counts from 0, so the second tick is stored as 1. The running device is left
    // alone and the record alone carries the choice to the next start.
    EXPECT_EQ(stored.AdapterOrdinal, 1u);
}

TEST_F(ScreenSettingsTest, NoResolutionRefusesAndOneAdapterClosesTheGap)
{
    if (real == nullptr) return;
    Page one(&display, Windowed(1024, 768), Recorder());
    display.adapters = 4;
    Page four(&display, Windowed(1024, 768), Recorder());
    // Each further adapter moves the heading down by 0.0390625 of the height, 30 pixels at 768, so
    // three more make 90.
    EXPECT_FLOAT_EQ(four.GetScreenHeading()->y - one.GetScreenHeading()->y, 3.0f * 768.0f * 0.0390625f);
    // The one mode left is 640 wide, which is not offered, so the resolution list is empty. OK
    // then returns 0 and neither asks for a switch nor accepts the page.
    display.modes = {{640, 480, 60, D3DFMT_X8R8G8B8}};
    Page empty(&display, Windowed(640, 480), Recorder());
    EXPECT_FALSE(empty.VCanAccept());
    EXPECT_EQ(empty.VOnOk(), 0);
    EXPECT_TRUE(recreated.empty());
}

TEST_F(ScreenSettingsTest, StoredRecordRoundTrip)
{
    if (real == nullptr) return;
    Platform::VZDeviceSettings s = Windowed(1920, 1080);
    // Bits 0 and 1 are set on purpose: they do not survive the trip, and 0x23 comes back as 0x20.
    s.pp.Flags = 0x23;
    s.pp.MultiSampleType = static_cast<D3DMULTISAMPLE_TYPE>(4);
    s.pp.MultiSampleQuality = 2;
    ASSERT_TRUE(WriteD3DDeviceSettings(s));
    Platform::RegistryKey key;
    ASSERT_TRUE(key.Open(Platform::RegistryRoot::CurrentUser, u"Software\\Tarvenn Games\\Zorvik 2010"));
    BYTE bytes[72];
    // The raw value is read as well as the decoded record, which pins the stored size at 72 bytes.
    ASSERT_EQ(key.GetBinary(u"D3DDevice", bytes, 72), Platform::RegistryResult::Ok);
    // The handle's word is meaningless once read back: change it, and the record still reads.
    bytes[44] = 0x5A;
    ASSERT_EQ(key.SetBinary(u"D3DDevice", bytes, 72), Platform::RegistryResult::Ok);
    Platform::VZDeviceSettings read;
    ASSERT_TRUE(ReadD3DDeviceSettings(read));
    EXPECT_EQ(read.pp.BackBufferWidth, 1920u);
    EXPECT_EQ(read.pp.Flags, 0x20u);
    EXPECT_EQ(read.pp.MultiSampleQuality, 2u);
    // A value of another size is not a record.
    ASSERT_EQ(key.SetBinary(u"D3DDevice", bytes, 71), Platform::RegistryResult::Ok);
    // Filled with a width of its own, to show that a refused record leaves the caller's settings
    // as they were.
    Platform::VZDeviceSettings untouched = Windowed(800, 600);
    EXPECT_FALSE(ReadD3DDeviceSettings(untouched));
    EXPECT_EQ(untouched.pp.BackBufferWidth, 800u);
}

TEST_F(ScreenSettingsTest, OptionsDialogFramesWithTheScreenTab)
{
    if (real == nullptr) return;
    display.adapters = 1;
    VZ_OptionsContext context;
    context.host = &host;
    context.allowedLanguages = {0, 1, 2, 3, 4, 5, 6, 7};
    context.d3d = &display;
    context.device = Windowed(1024, 768);
    context.recreateDevice = Recorder();
    VZ_OptionsDlg dialog(context);
    ASSERT_EQ(dialog.GetTabs().size(), 5u);
    GetUIManager().Push(&dialog);
    MoveTo(2.0f, 2.0f);
    EXPECT_FALSE(DrawAndSave("options_screen_1024x768").empty());
    // Cancel reaches every page and changes nothing.
    dialog.VOnCancel();
    EXPECT_TRUE(recreated.empty());
}

}  // namespace
}  // namespace VZR

namespace VZR {
namespace {

// A player changes the resolution, the graphics preset, the volumes and a key, presses OK,
// and after a restart (the record stored at shutdown and read at start-up, the device choice
// read before the device) finds them all again.
TEST_F(ScreenSettingsTest, ChoicesSurviveARestart)
{
    if (real == nullptr) return;
    // The options are global to the program, so the test starts from known values rather than from
    // what ran before.
    GetGameOptions().SetDefaults(nullptr);
    GetGameOptions().m_iShaderModel = 2;
    VZ_OptionsContext context;
    context.host = &host;
    context.d3d = &display;
    context.device = Windowed(1024, 768);
    context.recreateDevice = Recorder();
    {
        VZ_OptionsDlg dialog(context);
        const auto& pages = dialog.GetPages();
        // The order of the pages is fixed, and the casts check it: if one moved, its pointer would
        // be null and the assertion below would stop the test.
        auto* screen = dynamic_cast<Page*>(pages[0]);
        auto* graphics = dynamic_cast<VZ_UI_GraphicsOptionsDlg*>(pages[1]);
        auto* audio = dynamic_cast<VZ_UI_AudioOptionsDlg*>(pages[2]);
        auto* controls = dynamic_cast<VZ_UI_ControlsDlg*>(pages[3]);
        ASSERT_TRUE(screen && graphics && audio && controls);
        screen->GetResolutionList()->SelectOnly(screen->GetResolutionList()->GetRow(2));  // 1280 x 1024
        graphics->OnQuickSelect(VZ_UI_GraphicsOptionsDlg::kMinimum);
        // The volume controls count in percent and the options in fractions, so 30 must come back
        // as 0.3 and 10 as 0.1.
        audio->GetSoundValue().value = 30.0f;
        audio->GetMusicValue().value = 10.0f;
        controls->Assign(12, 0x30);  // Toggle Grid on B
        GetUIManager().Push(&dialog);
        EXPECT_EQ(dialog.VOnOk(), 1);
    }
    ASSERT_EQ(recreated.size(), 1u);
    // OK has already written the device record; the other choices sit in the global options until
    // this call stores them.
    ASSERT_EQ(SaveGameOptions(), Platform::RegistryResult::Ok);

    // The restart.
    GetGameOptions().SetDefaults(nullptr);
    ASSERT_TRUE(LoadGameOptions(nullptr, nullptr));
    const VZ_GameOptions& o = GetGameOptions();
    EXPECT_EQ(o.m_iMaxTextureSize, 256);
    EXPECT_EQ(o.m_iTreeDetail, 0);
    EXPECT_FLOAT_EQ(o.m_fSoundVolume, 0.3f);
    EXPECT_FLOAT_EQ(o.m_fMusicVolume, 0.1f);
    EXPECT_EQ(o.m_xKeyBindings.m_aiKeys[12], 0x30);
    Platform::VZDeviceSettings device;
    ASSERT_TRUE(ReadD3DDeviceSettings(device));
    EXPECT_EQ(device.pp.BackBufferWidth, 1280u);
    EXPECT_EQ(device.pp.BackBufferHeight, 1024u);
}

}  // namespace
}  // namespace VZR
