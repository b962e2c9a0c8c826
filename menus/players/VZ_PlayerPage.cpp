/*
 * Loads, resets and frees the profile and picture that the editor's pages share, and builds their
 * widgets from fractions of the screen. Reset and LoadFile release the old texture before making
 * another, so the edit data holds one picture reference at most. A load that fails ends in Reset,
 * which leaves a usable fresh profile. The widget helpers scale a rectangle to pixels, set the
 * font and pass the new item to AddChild.
 */
#include "menus/players/VZ_PlayerPage.h"

#include "foundation/VZ_FileUtils.h"
#include "foundation/VZ_GameOptions.h"
#include "foundation/VZ_PathUtils.h"
#include "menus/players/VZ_PlayerPicture.h"
#include "platform/VZPlatformText.h"
#include "ui/core/VZ_UI_Screen.h"
#include "ui/core/VZ_UI_Skin.h"
#include "ui/widgets/VZ_UI_Button.h"
#include "ui/widgets/VZ_UI_StaticText.h"
#include "ui/widgets/VZ_UI_StickyButton.h"
#include "ui/widgets/VZ_UI_TickItem.h"

namespace VZR {

void VZ_PlayerEditData::Reset()
{
    ReleasePicture();
    m_xEditProfile.Reset();
    // Comes after the profile's reset because it also stores the default picture's bytes in the
    // profile. The texture is null if the default file cannot be read.
    m_pxPicture = PlayerPicture::SetDefaultPicture(m_xEditProfile);
    m_bEditingDefaultPlayer = 0;
}

bool VZ_PlayerEditData::LoadFile(const WCHAR* path)
{
    ReleasePicture();
    m_bEditingDefaultPlayer = 0;
    m_xEditProfile.Reset();
    // The tests run left to right, so Load is tried only on a path that exists. Reset then wipes
    // whatever a failed Load left behind.
    if (path == nullptr || !FileExists(path) || !m_xEditProfile.Load(path, true)) {
        Reset();
        return false;
    }
    m_pxPicture = PlayerPicture::LoadProfileTexture(m_xEditProfile);
    // A file without a picture (or with one that does not decode) shows the default one.
    if (m_pxPicture == nullptr) m_pxPicture = PlayerPicture::SetDefaultPicture(m_xEditProfile);
    // Set last, since the flag was cleared above and only a file that loaded may carry it.
    m_bEditingDefaultPlayer = IsDefaultPlayerFile(path) ? 1 : 0;
    return true;
}

void VZ_PlayerEditData::ReleasePicture()
{
    PlayerPicture::ReleasePicture(m_pxPicture);
}

bool VZ_PlayerEditData::NoPlayerFiles()
{
    return VZ_PlayerProfile::PlayerFileCount() <= 0;
}

bool VZ_PlayerEditData::IsDefaultPlayerFile(const WCHAR* path)
{
    // Without this test an empty path would equal an empty default player option and count as a
    // match.
    if (path == nullptr || path[0] == 0) return false;
    WCHAR name[MAX_PATH] = {};
    GetFileNameFromPath(name, path);
    // Only the file name counts: "Sys\Players\ASH_00000.PLR" matches the option "ash_00000.plr".
    return Platform::WideCompareNoCase(name, GetGameOptions().m_szDefaultPlayer) == 0;
}

VZ_PlayerPage::VZ_PlayerPage(const VZ_MenuScreenFolders& folders, VZ_PlayerEditData& edit, int pageNumber)
    : VZ_BaseCreateEditPlayerScreen(folders), m_xEdit(edit), m_xFolders(folders)
{
    m_iPageNumber = pageNumber;
}

float VZ_PlayerPage::W()
{
    return UI::ScreenWidth();
}
float VZ_PlayerPage::H()
{
    return UI::ScreenHeight();
}
DWORD VZ_PlayerPage::CaptionColour()
{
    return UIColour(0, 0xFF);
}

VZ_UI_StaticText* VZ_PlayerPage::Caption(int textId, float x, float y, float w, float h, int font, uint32_t style,
                                         DWORD colour)
{
    // On a screen 1024 wide, x = 0.25 gives 256 pixels. Colour 0 selects CaptionColour, so it
    // cannot ask for transparent black.
    auto* text =
        new VZ_UI_StaticText(x * W(), y * H(), w * W(), h * H(), textId, colour != 0 ? colour : CaptionColour(), style);
    text->SetFont(font);
    AddChild(text);
    return text;
}

VZ_UI_StickyButton* VZ_PlayerPage::Sticky(int textId, float x, float y, float w, float h, int* bound,
                                          VZ_UI_Callback callback, int argument, int font)
{
    auto* button = new VZ_UI_StickyButton(x * W(), y * H(), w * W(), h * H(), textId, 0, bound);
    button->font = font;
    // The page is passed as the callback's context. With a null callback the button has just its
    // bound integer.
    if (callback != nullptr) button->VSetCallback(callback, this, argument);
    AddChild(button);
    return button;
}

VZ_UI_Button* VZ_PlayerPage::Button(int textId, float x, float y, float w, float h, VZ_UI_Callback callback,
                                    int argument, int font)
{
    auto* button = new VZ_UI_Button(x * W(), y * H(), w * W(), h * H(), textId, callback, 0, this, argument);
    button->font = font;
    AddChild(button);
    return button;
}

VZ_UI_TickItem* VZ_PlayerPage::Tick(int textId, float x, float y, float w, float h, int* bound, int font)
{
    auto* tick = new VZ_UI_TickItem(x * W(), y * H(), w * W(), h * H(), textId, bound, 0);
    tick->font = font;
    AddChild(tick);
    return tick;
}

}  // namespace VZR
