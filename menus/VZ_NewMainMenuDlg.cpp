/*
 * Builds the main menu, passes it the mouse and draws it over a slideshow read from a picture
 * pack. The constructor sets up the bar and the start page, then fills the slideshow's bag from
 * the pack before the first picture is drawn from it. In VUpdate the page gets the mouse first and
 * the bar only if the page did not take it; a chosen row comes back through OnRow to OnCommand,
 * which may call OpenPage while the page list is still handling input. VTick changes pictures, and
 * VDraw submits backdrop, shading, header and lists.
 */
#include "menus/VZ_NewMainMenuDlg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "foundation/VZ_GameClock.h"
#include "foundation/VZ_MusicPlayer.h"
#include "foundation/VZ_SoundEffectTable.h"
#include "frontend/IVZ_FrontEndHost.h"
#include "frontend/Zorvik2GameStateMachine.h"
#include "menus/VZ_BaseMenuScreen.h"
#include "menus/VZ_MainMenuPages.h"
#include "platform/VZPlatformFiles.h"
#include "platform/d3dx/VZD3DXTexture.h"
#include "render/VZ_Quad2D.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_Texture.h"
#include "render/VZ_TextureManager.h"
#include "ui/core/VZ_UI_Cursor.h"
#include "ui/core/VZ_UI_Item.h"
#include "ui/core/VZ_UI_Manager.h"
#include "ui/core/VZ_UI_Screen.h"
#include "ui/core/VZ_UI_SkinDrawing.h"

namespace VZR {

namespace {

// 512 shifted left by 20 is 536,870,912 bytes; LoadPack refuses a larger pack before it allocates
// memory for it.
constexpr uint64_t kMaxPackBytes = 512ull << 20;
// The three layer numbers fall from the backdrop through the shade to the header, so a change to
// one must keep that order.
constexpr int kBackdropLayer = 97;
constexpr int kShadeLayer = 96;
constexpr int kHeaderLayer = 95;

// Divides in double, so 30,000,000 ticks at 10,000,000 a second give 3.0. A frequency of zero
// gives time 0 instead of a division by zero.
double GameClockSeconds()
{
    const float frequency = VZ_GameClock::GetCounterFrequency();
    return frequency > 0.0f ? static_cast<double>(VZ_GameClock::GetCounter()) / frequency : 0.0;
}

// A screen-sized quad with its four corner colours (top-left, top-right, bottom-right,
// bottom-left), blended.
void ShadeQuad(float x, float y, float w, float h, DWORD c0, DWORD c1, DWORD c2, DWORD c3)
{
    VZ_Quad2D quad;
    quad.Initialise();
    // Direct3D 9 has pixel centres on whole coordinates, so the half-pixel shift puts the quad's
    // edges on pixel edges.
    quad.SetRect(x - 0.5f, y - 0.5f, w, h);
    quad.SetCornerColours(c0, c1, c2, c3);
    quad.iLayer = kShadeLayer;
    VZ_Rendering::AddQuad(quad, 1);
}

}  // namespace

VZ_NewMainMenuDlg::VZ_NewMainMenuDlg(IVZ_FrontEndHost* host, Zorvik2GameStateMachine* machine)
    : VZ_UI_Dialog(0.0f, 0.0f, UI::ScreenWidth(), UI::ScreenHeight(), 0x140), m_pxHost(host), m_pxMachine(machine)
{
    LeaveCapturedMouse();
    ShowMouseCursor();
    VZ_MusicPlayer* music = TGlobal<VZ_MusicPlayer>::Get();
    // A track that is already current plays on, so coming back to the menu does not restart the
    // music.
    if (music != nullptr && !music->HasCurrentTrack() && host != nullptr) {
        const std::u16string track = std::u16string(host->VGetMusicFolder()) + u"\\MainMenu.mp3";
        music->PlayTrack(track.c_str(), 1, 5.0f, 2.0f);
    }
    // No other clock can have been set yet, so the slideshow's start time comes from the game
    // clock.
    m_xSlideshow.Reset(Now());
    // The bar stays while pages change, so it is set up here and not through OpenPage.
    m_xBarList.SetTable(MainMenuPageTable(VZ_MainMenuPage::Bar), VZ_MainMenuPage::Bar, &OnRow, this,
                        VZ_MainMenuItemList::kBar);
    m_xBarList.Layout(UI::ScreenWidth(), UI::ScreenHeight());
    m_xBarList.ResetAppearTimers();
    m_xBarList.state = VZ_MainMenuItemList::kAppearing;
    m_xBarList.ClearChosen();
    if (s_eMainMenuStartPage == VZ_MainMenuPage::None) s_eMainMenuStartPage = VZ_MainMenuPage::Root;
    OpenPage(s_eMainMenuStartPage);
    LayoutLists();
    if (host != nullptr) {
        m_pxLogo = GetMenuPicture(u"MainMenu\\Logo.PNG", host->VGetInterfaceFolder());
        m_pxCircle = GetMenuPicture(u"MainMenu\\Circle.PNG", host->VGetInterfaceFolder());
    }
    LoadPack();
    ShowNextBackground();
}

VZ_NewMainMenuDlg::~VZ_NewMainMenuDlg()
{
    // The references go before the purge, so that the purge can find these pictures unreferenced.
    ReleaseTextureRef(m_pxLogo);
    ReleaseTextureRef(m_pxCircle);
    m_pxBackdrop.Reset();
    if (VZ_TextureManager* textures = TGlobal<VZ_TextureManager>::Get()) textures->PurgeUnreferenced();
    // A start page set while this menu still exists is lost here; it has to be set after the menu
    // is destroyed and before the next one is built.
    s_eMainMenuStartPage = VZ_MainMenuPage::None;
    // The archive points into m_abPack, so it is closed while those bytes still exist.
    m_xPack.Close();
}

double VZ_NewMainMenuDlg::Now() const
{
    return m_pfnClock != nullptr ? m_pfnClock() : GameClockSeconds();
}

void VZ_NewMainMenuDlg::LayoutLists()
{
    m_xPageList.Layout(UI::ScreenWidth(), UI::ScreenHeight());
    m_xBarList.Layout(UI::ScreenWidth(), UI::ScreenHeight());
}

void VZ_NewMainMenuDlg::OpenPage(VZ_MainMenuPage page)
{
    if (m_xPageList.HasTable()) {
        // The old page is copied because m_xPageList itself is reused for the new one; the copy
        // runs its own leaving animation.
        VZ_MainMenuItemList leaving = m_xPageList;
        leaving.Layout(UI::ScreenWidth(), UI::ScreenHeight());
        leaving.ResetAppearTimers();
        leaving.state = VZ_MainMenuItemList::kLeaving;
        m_axLeavingLists.push_back(std::move(leaving));
    }
    m_xPageList.SetTable(MainMenuPageTable(page), page, &OnRow, this, VZ_MainMenuItemList::kPage);
    m_xPageList.Layout(UI::ScreenWidth(), UI::ScreenHeight());
    m_xPageList.ResetAppearTimers();
    m_xPageList.state = VZ_MainMenuItemList::kAppearing;
    m_xPageList.ClearChosen();
}

int VZ_NewMainMenuDlg::OnRow(VZ_MainMenuRow& row, void* dialog)
{
    VZ_SoundEffectTable::Play(kCommandSound, 0, 1.0f);
    // The command number is read before OnCommand runs, because the command may give the list that
    // holds this row another table.
    return static_cast<VZ_NewMainMenuDlg*>(dialog)->OnCommand(row.item->commandId);
}

int VZ_NewMainMenuDlg::VUpdate()
{
    if (!IsVisible()) return 0;
    VZ_MainMenuItemList::Mouse mouse;
    const VZ_UI_CursorState& cursor = GetUICursor();
    mouse.x = cursor.uiX;
    mouse.y = cursor.uiY;
    mouse.pressed = VZ_UI_Item::LeftButtonPressed() && !VZ_UI_Item::MouseHeld();
    // Released means just that the button is up, so it is also true in frames without a click.
    mouse.released = !VZ_UI_Item::LeftButtonDown();
    m_xPageList.Tick();
    bool took = m_xPageList.HandleInput(mouse);
    if (!took) {
        m_xBarList.Tick();
        took = m_xBarList.HandleInput(mouse);
    }
    for (VZ_MainMenuItemList& list : m_axLeavingLists) list.Tick();
    // Finished lists are removed after the loop, so that no list is erased while the vector is
    // being walked.
    std::erase_if(m_axLeavingLists,
                  [](const VZ_MainMenuItemList& list) { return list.state == VZ_MainMenuItemList::kGone; });
    return took ? 1 : 0;
}

void VZ_NewMainMenuDlg::VTick()
{
    const float position = m_pxHost != nullptr ? m_pxHost->VGetMusicPosition() : -1.0f;
    if (m_xSlideshow.Update(position, Now())) ShowNextBackground();
}

void VZ_NewMainMenuDlg::VDraw(int active, int layer)
{
    if (!IsVisible()) return;
    const float sw = UI::ScreenWidth(), sh = UI::ScreenHeight();
    // Read once, so the picture's pan and the black fade belong to the same moment.
    const double now = Now();
    if (m_pxBackdrop.Get() != nullptr) {
        const VZ_MainMenuSlideshow::Rect r = m_xSlideshow.GetCurrentRect(now);
        VZ_Quad2D quad;
        quad.Initialise();
        quad.pxTexture = m_pxBackdrop.Get();
        quad.SetRect(-0.5f, -0.5f, sw, sh);
        quad.SetUVRect(r.u, r.v, r.w, r.h);
        quad.SetColour(0xffffffffu);
        quad.iLayer = kBackdropLayer;
        VZ_Rendering::AddOpaqueQuad(quad, 0);
    }
    const int black = m_xSlideshow.GetBlackAlpha(now);
    if (black > 0) {
        // The alpha goes into the top byte: 128 becomes 0x80000000, black at about half strength.
        const DWORD colour = static_cast<DWORD>(black) << 24;
        ShadeQuad(0.0f, 0.0f, sw, sh, colour, colour, colour, colour);
    }
    // The first quad darkens the bottom-left corner to 0xc0 (192 of 255, about 75%); the next
    // three darken the other screen corners to 0x50 (about 31%), each within its own quarter.
    ShadeQuad(0.0f, 0.0f, sw, sh, 0, 0, 0, 0xc0000000u);
    ShadeQuad(0.0f, 0.0f, sw / 2.0f, sh / 2.0f, 0x50000000u, 0, 0, 0);
    ShadeQuad(sw / 2.0f, 0.0f, sw / 2.0f, sh / 2.0f, 0, 0x50000000u, 0, 0);
    ShadeQuad(sw / 2.0f, sh / 2.0f, sw / 2.0f, sh / 2.0f, 0, 0, 0x50000000u, 0);
    DrawMenuHeader(m_pxLogo, kHeaderLayer, m_pxCircle, 1.0f, 0.020833334f * sw);
    VZ_MainMenuItemList::DrawContext context;
    context.layer = layer;
    context.active = active != 0;
    context.frameTime = VZ_GameClock::GetFrameTime();
    for (VZ_MainMenuItemList& list : m_axLeavingLists) list.Draw(context);
    m_xPageList.Draw(context);
    m_xBarList.Draw(context);
}

void VZ_NewMainMenuDlg::LoadPack()
{
    // Emptied first, so that each early return below leaves the slideshow without pictures.
    m_xSlideshow.FillBag(0);
    if (m_pxHost == nullptr) return;
    const std::u16string path = std::u16string(m_pxHost->VGetDataRoot()) + u"\\MainMenu\\Bckgs.VZM";
    uint64_t size = 0;
    if (!Platform::GetFileSize(path.c_str(), size) || size == 0 || size > kMaxPackBytes) return;
    std::FILE* file = Platform::OpenFile(path.c_str(), "rb");
    if (file == nullptr) return;
    m_abPack.resize(static_cast<size_t>(size));
    const size_t read = std::fread(m_abPack.data(), 1, m_abPack.size(), file);
    std::fclose(file);
    // A short read counts as a failure like a bad directory, and the archive is closed before its
    // bytes are cleared.
    if (read != m_abPack.size() || !m_xPack.OpenMemory(m_abPack.data(), static_cast<DWORD>(m_abPack.size()))) {
        m_xPack.Close();
        m_abPack.clear();
        return;
    }
    m_xSlideshow.FillBag(static_cast<int>(m_xPack.GetEntryCount()));
}

void VZ_NewMainMenuDlg::ShowNextBackground()
{
    // The old picture goes first, so each early return below leaves no backdrop.
    m_pxBackdrop.Reset();
    const int picture = m_xSlideshow.DrawFromBag();
    if (picture < 0) return;
    const BYTE* bytes = nullptr;
    DWORD size = 0;
    if (!m_xPack.GetEntryLocation(static_cast<DWORD>(picture), &bytes, &size) || bytes == nullptr || size == 0) return;
    D3DXIMAGE_INFO info{};
    if (FAILED(D3DXGetImageInfoFromFileInMemory(bytes, size, &info))) return;
    // The size the picture's header claims is checked before anything is decoded.
    if (info.Width == 0 || info.Height == 0 || info.Width > kMaxPictureSide || info.Height > kMaxPictureSide) return;
    // One mip level in the managed pool, which Direct3D restores after a lost device.
    m_pxBackdrop.Reset(
        CreateTextureFromMemoryChecked(bytes, size, info.Width, info.Height, 1, 0, info.Format, D3DPOOL_MANAGED));
    if (m_pxBackdrop.Get() == nullptr) return;
    const float sh = UI::ScreenHeight();
    // The zoom is fitted to the screen's shape: 1024 by 768 gives 1.333, and a height of zero
    // gives 1.
    m_xSlideshow.ChooseZoom(static_cast<float>(info.Width), static_cast<float>(info.Height),
                            sh > 0.0f ? UI::ScreenWidth() / sh : 1.0f);
}

}  // namespace VZR
