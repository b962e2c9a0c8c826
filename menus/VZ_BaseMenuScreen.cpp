/*
 * Builds and draws the frame shared by the wizard pages and loads their pictures. The constructor
 * lays out the three buttons from the screen size, and a click only writes a number into m_iResult
 * for the owner to read. Each frame VUpdate lets the page poll, and VDraw paints the frame, then
 * the children, then the page's contents.
 */
#include "menus/VZ_BaseMenuScreen.h"

#include "render/VZ_Texture.h"
#include "render/VZ_TextureManager.h"
#include "ui/core/VZ_UI_Screen.h"
#include "ui/core/VZ_UI_SkinDrawing.h"
#include "foundation/VZ_Language.h"
#include "ui/widgets/VZ_UI_Button.h"

namespace VZR {

VZ_Texture* ShownMenuPicture(VZ_Texture* texture)
{
    // The return below relies on ReleaseTextureRef clearing the local pointer; otherwise callers
    // would get a texture whose reference is already given back.
    if (texture != nullptr && texture->GetTexture() == nullptr) ReleaseTextureRef(texture);
    return texture;
}

VZ_Texture* GetMenuPicture(const WCHAR* name, const WCHAR* folder)
{
    VZ_TextureManager* textures = TGlobal<VZ_TextureManager>::Get();
    if (textures == nullptr || folder == nullptr) return nullptr;
    return ShownMenuPicture(textures->GetInFolder(name, folder, VZ_BaseMenuScreen::kPictureFlags));
}

VZ_Texture* GetMenuPictureFromArchive(const WCHAR* archive, const WCHAR* name)
{
    VZ_TextureManager* textures = TGlobal<VZ_TextureManager>::Get();
    if (textures == nullptr || archive == nullptr) return nullptr;
    return ShownMenuPicture(textures->GetFromArchive(archive, name, VZ_BaseMenuScreen::kPictureFlags));
}

VZ_BaseMenuScreen::VZ_BaseMenuScreen(const WCHAR* interfaceFolder)
    : VZ_UI_Dialog(0.0f, 0.0f, UI::ScreenWidth(), UI::ScreenHeight(), kScreenStyle)
{
    const float sw = UI::ScreenWidth(), sh = UI::ScreenHeight();
    const float bw = 0.1f * sw, bh = 0.052083332f * sh;
    // Centres the buttons on the panel's lower edge. On a 1024 by 768 screen bh is 40 and the
    // panel ends at 739.2, so top is 719.2, cut to 719.
    const float top = UI::Trunc(sh - 0.0375f * sh - 0.5f * bh);
    m_pxNextButton = new VZ_UI_Button(UI::Trunc(sw - 0.0375f * sh - 0.0125f * sh - 0.1f * sw), top, bw, bh, kNextText,
                                      &OnButton, kButtonStyle, this, kNext);
    m_pxBackButton = new VZ_UI_Button(UI::Trunc(0.0375f * sh + 0.0125f * sh), top, bw, bh, kBackText, &OnButton,
                                      kButtonStyle, this, kBack);
    m_pxCancelButton = new VZ_UI_Button(UI::Trunc(0.5f * sw - 0.05f * sw), top, bw, bh, kCancelText, &OnButton,
                                        kButtonStyle, this, kQuit);
    AddChild(m_pxNextButton);
    AddChild(m_pxBackButton);
    AddChild(m_pxCancelButton);
    m_pxLogo = GetMenuPicture(u"MainMenu\\Logo.PNG", interfaceFolder);
    m_pxCircle = GetMenuPicture(u"MainMenu\\Circle.PNG", interfaceFolder);
}

VZ_BaseMenuScreen::~VZ_BaseMenuScreen()
{
    // The base gives back the background as well, so a derived page that sets it must hand over
    // one reference and not release it itself.
    ReleaseTextureRef(m_pxBackground);
    ReleaseTextureRef(m_pxLogo);
    ReleaseTextureRef(m_pxCircle);
}

int VZ_BaseMenuScreen::OnButton(int, void* screen, int result)
{
    // The cast is valid because the constructor passes this as a VZ_BaseMenuScreen; result is the
    // kNext, kBack or kQuit given to the button there.
    static_cast<VZ_BaseMenuScreen*>(screen)->m_iResult = result;
    return 1;
}

void VZ_BaseMenuScreen::VDraw(int active, int layer)
{
    if (!IsVisible()) return;
    const float sw = UI::ScreenWidth(), sh = UI::ScreenHeight();
    if (m_pxBackground != nullptr) DrawFullScreenBackground(m_pxBackground, 97);
    DrawMenuHeader(m_pxLogo, 95, m_pxCircle, 0.5f, 0.020833334f * sw + 0.0375f * sh);
    const float m = 0.0375f * sh;
    const float corner = UI::Round(0.009765625f * sw);
    // The panel keeps a margin of 0.0375 of the height on all four sides, the same margin the
    // constructor uses to place the buttons.
    DrawSkinRoundedPanel(m, m, sw - 2.0f * m, sh - 2.0f * m, corner, kPanelColour, 94);
    // Title id 0 means no title, so the tab gets a null text instead of a string lookup.
    DrawSkinTitleTab(m_iTitleId != 0 ? GetUIString(static_cast<DWORD>(m_iTitleId)) : nullptr, 93, m, m, sw - 2.0f * m,
                     sh - 2.0f * m, corner, kTitleColour);
    VDrawChildren(active, layer);
    VDrawContents(active, layer);
}

int VZ_BaseMenuScreen::VUpdate()
{
    VUpdateContents();
    return VZ_UI_Dialog::VUpdate();
}

}  // namespace VZR
