// The user interface in the application: its start-up (the UI manager with the skin atlas,
// the tint, the cursor and the layout values the game uses), its end, the message box, and
// the host the UI's modal loops and cursor run through.
#include "app/Zorvik2GameApplication.h"

#include "foundation/VZ_Input.h"
#include "foundation/VZ_Log.h"
#include "platform/framework/VZFramework.h"
#include "ui/core/VZ_UI_Cursor.h"
#include "ui/core/VZ_UI_Manager.h"
#include "ui/core/VZ_UI_Metrics.h"
#include "ui/core/VZ_UI_Skin.h"
#include "ui/core/VZ_UI_SkinHooks.h"
#include "ui/requesters/VZ_UI_MessageBox.h"
#include "ui/widgets/VZ_UI_MenuItem.h"
#include "ui/widgets/VZ_UI_TickItem.h"

namespace VZR {

namespace {

// The game's layout, set before any item exists.
void SetGameLayout()
{
    MenuItemHeight() = 26.0f / 768.0f;
    VZ_UI_Skin& skin = VZ_UI_Skin::Get();
    skin.inset = 0.0025f;
    SetTemplateColour(4, 0xFF000000u);
    SetTemplateColour(5, 0xFF000000u);
    SetTemplateColour(6, 0xFF808080u);
    SetUIColour(0, 0xFF000000u);
    SetUIColour(1, 0xFF000000u);
    skin.smallTitleHeight = 18.0f / 768.0f;
    skin.titleHeight = 29.0f / 768.0f;
    VZ_UI_Metrics& metrics = GetUIMetrics();
    metrics.listMarginX = 0.0078125f;
    metrics.listMarginY = 0.0104167f;
    metrics.scrollBarGap = 1.0f;
    metrics.arrowThicknessFactor = 0.5f;
    metrics.arrowScreenFactor = 0.0078125f;
    metrics.thumbInset = 0.0f;
    metrics.scrollBarThickness = 0.0286458f;
    TickItemHeight() = 0.03125f;
}

}  // namespace

void Zorvik2GameApplication::InitialiseUserInterface()
{
    WCHAR archive[MAX_PATH];
    VZ_Texture* skin = nullptr;
    if (JoinFolder(archive, m_xFolders.m_szDataRoot, u"UI.QXV")) {
        skin = m_xTextureManager.GetFromArchive(archive, u"Kitparts.png", VZ_TextureManager::kNoAverageColour);
        // Without its atlas the interface still works, drawn in plain colours.
        if (skin == nullptr) LogMessage(u"Missing File: %s\\Kitparts.png\n", archive);
    }
    VZ_UI_Manager& ui = GetUIManager();
    ui.Initialise(skin);
    ui.SetTintEnabled(true);
    SetUIHost(this);
    SetInputClient(&ui);
    if (LoadCursorImages(m_xTextureManager, archive) == 0) LogMessage(u"Missing File: %s\\Cursor0.png\n", archive);
    InitialiseCursor();
    SetGameLayout();
    SetUISkinHooks(&m_xGameSkin);
    m_bInterfaceReady = true;
    LogMessage(u"   User interface initialised OK\n");
}

void Zorvik2GameApplication::ShutdownUserInterface()
{
    if (!m_bInterfaceReady) return;
    GetUIManager().Clear();
    SetUISkinHooks(nullptr);
    SetInputClient(nullptr);
    SetUIHost(nullptr);
    m_bInterfaceReady = false;
}

int Zorvik2GameApplication::VMessageBox(const WCHAR* title, const WCHAR* text, uint32_t flags)
{
    return RunMessageBox(title, text, flags);
}

void Zorvik2GameApplication::VRunInputUpdate()
{
    if (m_bInputReady && UpdateInputIdleTimers()) m_bInputSeen = true;
}

bool Zorvik2GameApplication::VIsWindowActive()
{
    const Platform::VZFramework* framework = GetFramework();
    return framework != nullptr && framework->IsActive();
}

void Zorvik2GameApplication::VGetClientRect(int& left, int& top, int& right, int& bottom)
{
    left = top = right = bottom = 0;
    if (const Platform::VZFramework* framework = GetFramework()) framework->GetClientSize(right, bottom);
}

void Zorvik2GameApplication::VSetSystemCursorPos(int x, int y)
{
    if (Platform::VZFramework* framework = GetFramework()) framework->WarpCursor(x, y);
}

}  // namespace VZR
