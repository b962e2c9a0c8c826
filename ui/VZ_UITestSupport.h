// Test support of the user-interface tests (test binaries only): the headless device at a
// chosen screen size handed to the rendering module, the program's five fonts, English texts
// for the toolkit's own captions, the generated skin atlas, a scripted mouse that drives the
// foundation's mouse and the UI cursor one frame at a time, and frames saved as PNG for eyes.
// Main thread.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/VZ_Input.h"
#include "foundation/VZ_Language.h"
#include "foundation/VZ_LanguageTable.h"
#include "foundation/VZ_Mouse.h"
#include "foundation/VZ_Checksum.h"
#include "platform/VZPlatformResources.h"
#include "platform/VZPlatformText.h"
#include "platform/VZTestFolders.h"
#include "platform/d3d9/VZD3D9HeadlessDevice.h"
#include "platform/d3dx/VZD3DXTexture.h"
#include "render/VZ_DeviceSource.h"
#include "render/VZ_Font2.h"
#include "render/VZ_Quad2D.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_RenderingText.h"
#include "render/VZ_StandardEffectFiles.h"
#include "render/VZ_TextureManager.h"
#include "ui/core/VZ_UI_Cursor.h"
#include "ui/widgets/VZ_UI_GameSkin.h"
#include "ui/core/VZ_UI_Manager.h"
#include "ui/core/VZ_UI_Metrics.h"
#include "ui/core/VZ_UI_Skin.h"
#include "ui/core/VZ_UI_SkinHooks.h"
#include "ui/widgets/VZ_UI_MenuItem.h"
#include "ui/widgets/VZ_UI_TickItem.h"

namespace VZR::UITest {

class ScreenSource final : public VZ_DeviceSource {
public:
    IDirect3DDevice9* device = nullptr;
    UINT width = 1024, height = 768;

    IDirect3DDevice9* GetDevice() override { return device; }
    IDirect3D9* GetDirect3D() override { return Platform::Test::HeadlessDirect3D(); }
    D3DSURFACE_DESC GetBackBufferDesc() override { return Platform::Test::HeadlessBackBufferDesc(width, height); }
    UINT GetAdapter() override { return 0; }
    D3DDEVTYPE GetDeviceType() override { return D3DDEVTYPE_HAL; }
    D3DFORMAT GetAdapterFormat() override { return D3DFMT_X8R8G8B8; }
    D3DMULTISAMPLE_TYPE GetMultiSampleType() override { return D3DMULTISAMPLE_NONE; }
    bool IsWindowed() override { return true; }
};

inline void PutWord(std::vector<BYTE>& out, DWORD v)
{
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<BYTE>(v >> shift));
}

// One language's table in a section container, as the program's resources hold it.
inline std::vector<BYTE> LanguageContainer(const std::vector<BYTE>& table)
{
    std::vector<BYTE> out;
    PutWord(out, 0x40a41481);
    PutWord(out, 1);
    PutWord(out, 0);
    PutWord(out, 16);
    PutWord(out, 0x8a3dda02);
    PutWord(out, HashWideString(u"ENGLISH"));
    PutWord(out, static_cast<DWORD>(12 + table.size()));
    out.insert(out.end(), table.begin(), table.end());
    return out;
}

// The program's input with the UI manager as its client, as the running game has it: a test's
// mouse messages then reach the interface through the per-frame input update. Both go at the end
// of the scope; ok says whether the input started.
struct ScopedUIInput {
    bool ok = InitialiseInput(nullptr, 0);
    ScopedUIInput() { SetInputClient(&GetUIManager()); }
    ~ScopedUIInput()
    {
        SetInputClient(nullptr);
        ShutdownInput();
    }
    ScopedUIInput(const ScopedUIInput&) = delete;
    ScopedUIInput& operator=(const ScopedUIInput&) = delete;
};

// The UI of a test: the rendering module on the headless device at the screen size, the fonts,
// the toolkit's captions, the framework's skin values (and, when asked, the game's start-up
// values, the atlas and the game skin), the cursor in the middle and the mouse released.
class UIFixture : public ::testing::Test {
protected:
    struct Options {
        UINT width = 1024, height = 768;
        bool fonts = true;
        bool gameLook = false;  // the application's start-up values, the atlas and the game skin
    };

    void SetUpUI(const Options& options)
    {
        m_options = options;
        real = Platform::Test::ResetHeadlessDevice(options.width, options.height);
        if (real == nullptr) GTEST_SKIP() << "no headless device";
        source.device = real;
        source.width = options.width;
        source.height = options.height;
        VZ_Rendering::SetDeviceSource(&source);
        VZ_StandardEffectFiles none;
        for (auto& entry : none.axEntries) entry.bEnabled = FALSE;
        ASSERT_EQ(VZ_Rendering::Initialise(&none), 1);
        LoadTexts();
        if (options.fonts) MakeFonts();
        ResetSkin();
        if (options.gameLook) ApplyGameLook();
        GetMouse().ResetState();
        GetUICursor() = VZ_UI_CursorState{};
        MoveTo(options.width / 2.0f, options.height / 2.0f);
    }

    void TearDown() override
    {
        VZ_UI_Manager& manager = GetUIManager();
        while (!manager.GetModalStack().empty()) manager.Remove(manager.GetModalStack().front());
        manager.SetPopup(nullptr);
        manager.Clear();
        manager.SetTintEnabled(false);
        SetUISkinHooks(nullptr);
        textures.ReleaseAll();
        if (m_bFonts) VZ_Rendering::ReleaseFonts();
        m_bFonts = false;
        GetLanguage().FreeTables();
        Platform::UnregisterResource(kLanguageResourceType, kGameLanguageResource);
        Platform::UnregisterResource(kLanguageResourceType, kEditorLanguageResource);
        if (!m_configFolder.empty()) {
            unsetenv("VZ_CONFIG_DIR");
            std::filesystem::remove_all(m_configFolder);
        }
        if (real == nullptr) return;
        VZ_Rendering::ReleaseAll();
        VZ_Rendering::InvalidateDeviceObjects();
        VZ_Rendering::SetDeviceSource(nullptr);
        real = nullptr;
    }

    // --- The mouse, one frame at a time --------------------------------------------------------
    // The cursor goes to (x, y) with the left button as given; the frame's poll follows.
    void MouseFrame(float x, float y, bool left)
    {
        m_x = x;
        m_y = y;
        GetMouse().OnMouseMessage(left, false, false, 0, static_cast<int>(x), static_cast<int>(y));
        GetMouse().Poll(nullptr, nullptr);
        OnMouseMove(static_cast<int>(x), static_cast<int>(y));
    }
    void MoveTo(float x, float y) { MouseFrame(x, y, GetMouse().IsLeftButtonDown()); }
    // A press in one frame, the release in the next, at (x, y), each followed by the UI's update.
    void Click(float x, float y)
    {
        MouseFrame(x, y, true);
        GetUIManager().Update();
        MouseFrame(x, y, false);
        GetUIManager().Update();
    }

    // --- Frames ----------------------------------------------------------------------------------
    // Clears to a sky-and-grass backdrop (or to black, for screens that cover it), draws the UI
    // manager's items and saves the PNG; returns its path (empty when it could not be saved).
    std::string DrawAndSave(const char* name, bool backdrop = true)
    {
        ClearDevice(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, backdrop ? 0xFF2E5A3Cu : 0xFF000000u, 1.0f, 0);
        if (FAILED(real->BeginScene())) return {};
        if (backdrop) DrawBackdrop();
        GetUIManager().Draw();
        VZ_Rendering::FlushQuads();
        real->EndScene();
        const std::filesystem::path folder = TestSupport::FramesFolder();
        const std::string path = (folder / ("ui_" + std::string(name) + ".png")).string();
        IDirect3DSurface9* back = nullptr;
        if (FAILED(real->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back))) return {};
        const HRESULT saved =
            D3DXSaveSurfaceToFileW(Platform::ToUtf16(path).c_str(), D3DXIFF_PNG, back, nullptr, nullptr);
        back->Release();
        if (FAILED(saved)) return {};
        RecordProperty("png", path);
        return path;
    }

    float ScreenW() const { return static_cast<float>(m_options.width); }
    float ScreenH() const { return static_cast<float>(m_options.height); }

    IDirect3DDevice9* real = nullptr;
    ScreenSource source;
    VZ_TextureManager textures;
    VZ_UI_GameSkin gameSkin;

private:
    // A course-like backdrop: sky, hills and a fairway, so the translucent UI reads as it would
    // over a round.
    void DrawBackdrop()
    {
        const float w = ScreenW(), h = ScreenH();
        DrawUISolid(0, 0, w, h * 0.45f, 0xFF6FA8DCu, 97);
        DrawUISolid(0, h * 0.45f, w, h, 0xFF3F7D3Au, 97);
        VZ_Quad2D sky;
        sky.Initialise();
        sky.SetCorners(0, 0, w, h * 0.45f);
        sky.SetCornerColours(0xFF3C78C0u, 0xFF3C78C0u, 0xFFBFD9EEu, 0xFFBFD9EEu);
        sky.iLayer = 96;
        VZ_Rendering::AddQuad(sky, 1);
        VZ_Quad2D fairway;
        fairway.Initialise();
        fairway.SetPositions({w * 0.42f, h * 0.45f}, {w * 0.58f, h * 0.45f}, {w * 0.9f, h}, {w * 0.1f, h});
        fairway.SetCornerColours(0xFF6DB45Au, 0xFF6DB45Au, 0xFF4E9A3Eu, 0xFF4E9A3Eu);
        fairway.iLayer = 95;
        VZ_Rendering::AddQuad(fairway, 1);
    }

    void LoadTexts()
    {
        char pattern[] = "/tmp/vz-ui-texts-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_configFolder = pattern;
        setenv("VZ_CONFIG_DIR", m_configFolder.c_str(), 1);
        std::vector<std::u16string> editor(361);
        editor[15] = u"Save";
        editor[123] = u"Select A File";
        editor[124] = u"[Parent Directory]";
        editor[127] = u"Create New Folder";
        editor[128] = u"Password";
        editor[129] = u"Warning";
        editor[130] = u"File Already Exists. Overwrite?";
        editor[348] = u"Current Folder";
        editor[349] = u"Filename";
        const char16_t* video[] = {
            u"Resolution", u"Full Screen", u"Half Screen", u"Quarter Screen",      u"Frame Rate", u"Low",
            u"Medium",     u"High",        u"Error",       u"Please enter a name", u"Data Rate"};
        for (int i = 0; i < 11; ++i) editor[static_cast<size_t>(350 + i)] = video[i];
        editor[118] = u"OK";
        editor[119] = u"Retry";
        editor[120] = u"Cancel";
        editor[121] = u"Yes";
        editor[122] = u"No";
        editor[125] = u"Change All";
        editor[126] = u"Default";
        editor[131] = u"Preview";
        const char16_t* soundInfo[] = {u"Duration", u"Secs", u"Sample Rate", u"Khz", u"Mono", u"Stereo", u"Bit"};
        for (int i = 0; i < 7; ++i) editor[static_cast<size_t>(169 + i)] = soundInfo[i];
        editor[277] = u"Loading";
        editor[339] = u"Play";
        editor[340] = u"Stop";
        std::vector<std::u16string> game(126);
        game[0] = u"Golf";
        game[125] = u"Error With File";
        m_game = LanguageContainer(VZ_LanguageTable::Build(1000000, game, 1, 2));
        m_editor = LanguageContainer(VZ_LanguageTable::Build(0, editor, 3, 4));
        Platform::RegisterResource(kLanguageResourceType, kGameLanguageResource, m_game.data(),
                                   static_cast<DWORD>(m_game.size()));
        Platform::RegisterResource(kLanguageResourceType, kEditorLanguageResource, m_editor.data(),
                                   static_cast<DWORD>(m_editor.size()));
        GetLanguage().SetBuildStamp(VZ_Language::kGameTable, 1, 2);
        GetLanguage().SetBuildStamp(VZ_Language::kEditorTable, 3, 4);
        std::vector<int> allowed;
        ASSERT_TRUE(LoadLanguageSettings(allowed));
    }

    void MakeFonts()
    {
        auto descriptor = [](const WCHAR* face, float size, int weight) {
            VZ_FontDescriptor d;
            Platform::WideCopy(d.szFace, VZ_FontDescriptor::kFaceLength, face);
            d.fSize = size;
            d.iWeight = weight;
            return d;
        };
        const VZ_FontDescriptor fonts[5] = {
            descriptor(u"Arial", 0.019f, 400), descriptor(u"Arial Narrow", 0.014f, 400),
            descriptor(u"Arial", 0.025f, 550), descriptor(u"Arial Narrow", 0.035f, 800),
            descriptor(u"Arial", 0.05f, 500),
        };
        ASSERT_EQ(VZ_Rendering::InitialiseFonts(fonts, 5, 0, 1), 1);
        VZ_Rendering::GetFontTable().CreateFonts(VZ_Font2::DefaultCharacterList());
        m_bFonts = true;
    }

    // The framework's values, as at program start.
    static void ResetSkin()
    {
        VZ_UI_Skin& skin = VZ_UI_Skin::Get();
        skin = VZ_UI_Skin{};
        SetSkinTexture(nullptr);
        GetUIMetrics() = VZ_UI_Metrics{};
        TickItemHeight() = 0.0f;
        MenuItemHeight() = 20.0f / 768.0f;
    }

    // What the application's start-up sets, the generated atlas and the game's skin.
    void ApplyGameLook()
    {
        textures.Initialise(nullptr);
        VZ_Texture* atlas = nullptr;
#ifdef VZ_UI_ART_DIR
        const std::u16string path = Platform::ToUtf16(std::string(VZ_UI_ART_DIR) + "/Kitparts.png");
        atlas = textures.Get(path.c_str(), VZ_TextureManager::kOneLevel | VZ_TextureManager::kNoAverageColour);
#endif
        EXPECT_NE(atlas, nullptr) << "the generated skin atlas";
        VZ_UI_Manager& manager = GetUIManager();
        manager.Initialise(atlas);
        manager.SetTintEnabled(true);
        VZ_UI_GameSkin::ApplyGameLayout();
        SetUISkinHooks(&gameSkin);
    }

    Options m_options;
    bool m_bFonts = false;
    float m_x = 0.0f, m_y = 0.0f;
    std::string m_configFolder;
    std::vector<BYTE> m_game, m_editor;
};

}  // namespace VZR::UITest
