/*
 * Draws a full-screen loading display and paces its redraws from inside the loading work itself.
 * Progress steps reach VDrawProgress and long steps reach KeepShowing; both decide whether a frame
 * is due and then call ShowNow, which stamps the percentage and time they compare against and runs
 * one modal frame. The background picture takes its own path: the constructor starts the load,
 * ShowNow polls it without blocking, and VDraw leaves it out until TakePicture has stored it.
 */
#include "menus/VZ_UI_LoadingScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "foundation/VZ_GameClock.h"
#include "foundation/VZ_Language.h"
#include "menus/VZ_BaseMenuScreen.h"
#include "render/VZ_Quad2D.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_RenderingText.h"
#include "render/VZ_Texture.h"
#include "render/VZ_TextureLoad.h"
#include "render/VZ_TextureManager.h"
#include "ui/core/VZ_UI_Manager.h"
#include "ui/core/VZ_UI_Screen.h"
#include "ui/core/VZ_UI_SkinDrawing.h"

namespace VZR {

VZ_UI_LoadingScreen::VZ_UI_LoadingScreen(const WCHAR* interfaceFolder)
    : VZ_UI_BaseLoadingDlg(0.0f, 0.0f, UI::ScreenWidth(), UI::ScreenHeight(), u"", 0)
{
    // With no texture manager or a null folder the load stays empty, and TakePicture then returns
    // at once, even when asked to wait.
    if (VZ_TextureManager* textures = TGlobal<VZ_TextureManager>::Get(); textures && interfaceFolder)
        m_xPictureLoad = textures->StartLoadInFolder(u"Loading.png", interfaceFolder, VZ_BaseMenuScreen::kPictureFlags);
    m_iFontId = GetUIManager().GetUIFont();
    m_pxLogo = GetMenuPicture(u"MainMenu\\Logo.PNG", interfaceFolder);
    m_pxCircle = GetMenuPicture(u"MainMenu\\Circle.PNG", interfaceFolder);
}

VZ_UI_LoadingScreen::~VZ_UI_LoadingScreen()
{
    m_xPictureLoad.reset();  // a picture still decoded is waited for; nothing is made of it
    ReleaseTextureRef(m_pxPicture);
    ReleaseTextureRef(m_pxLogo);
    ReleaseTextureRef(m_pxCircle);
}

int VZ_UI_LoadingScreen::GetShownPercent() const
{
    // Truncating instead of rounding keeps 100 from showing early: 0.999 gives 99, and only a
    // progress of 1 or more gives 100.
    return static_cast<int>(std::trunc(std::clamp(progress, 0.0f, 1.0f) * 100.0f));
}

int VZ_UI_LoadingScreen::FillRightLevel(float value)
{
    const float p = std::clamp(value, 0.0f, 1.0f);
    // The two factors add up to 1, so the grey runs from 64, the same grey as kFillLeft, to 255. A
    // progress of 0.4 gives 255 x 0.5506 = 140.4, rounded to 140.
    return static_cast<int>(std::lround(255.0f * (0.2509804f + 0.7490196f * p)));
}

void VZ_UI_LoadingScreen::TakePicture(bool wait)
{
    if (!m_xPictureLoad || (!wait && !m_xPictureLoad->IsDone())) return;
    if (VZ_TextureManager* textures = TGlobal<VZ_TextureManager>::Get())
        m_pxPicture = ShownMenuPicture(textures->FinishLoad(*m_xPictureLoad));
    // Dropped even when no texture came of it, so the load is finished at most once and later
    // calls return early.
    m_xPictureLoad.reset();
}

VZ_Texture* VZ_UI_LoadingScreen::WaitForPicture()
{
    TakePicture(true);
    return m_pxPicture;
}

void VZ_UI_LoadingScreen::ShowNow()
{
    TakePicture(false);
    // Both stamps are set before the frame runs, so the interval counts from the frame's start and
    // includes its drawing time.
    m_iLastPercent = GetShownPercent();
    m_iLastRedraw = VZ_GameClock::GetCounter();
    ++m_iRedraws;
    GetUIManager().ProgressFrame(this);
}

void VZ_UI_LoadingScreen::VDrawProgress(int, int)
{
    if (GetShownPercent() == m_iLastPercent) return;
    // A change skipped here is not lost: m_iLastPercent keeps its old value, so the first call
    // after the interval draws the newest percentage.
    if (m_fMinRedrawSeconds > 0.0f && VZ_GameClock::SecondsSince(m_iLastRedraw) < m_fMinRedrawSeconds) return;
    ShowNow();
}

void VZ_UI_LoadingScreen::KeepShowing()
{
    if (VZ_GameClock::SecondsSince(m_iLastRedraw) >= m_fStillRedrawSeconds) ShowNow();
}

void VZ_UI_LoadingScreen::VDraw(int, int layer)
{
    if (!IsVisible()) return;
    const float sw = UI::ScreenWidth(), sh = UI::ScreenHeight();
    // Smaller layer offsets lie nearer the viewer, from the picture at +7 to the percentage text
    // at +1.
    if (m_pxPicture != nullptr) DrawFullScreenBackground(m_pxPicture, layer + 7);
    DrawMenuHeader(m_pxLogo, layer + 6, m_pxCircle, 1.0f, 0.020833334f * sw);
    const float m = 0.0375f * sh;
    const float corner = UI::Trunc(0.009765625f * sw + 0.5f);
    DrawSkinRoundedPanel(m, m, sw - 2.0f * m, 0.5f * sh - 2.0f * m, corner, kPanelColour, layer + 5);
    DrawSkinTitleTab(GetUIString(kTitleText), layer + 4, m, m, sw - 2.0f * m, 0.5f * sh - 2.0f * m, corner,
                     0xff000000u);

    const float bx = 0.05f * sw, by = 0.4f * sh, bw = 0.9f * sw, bh = 0.035f * sh;
    DrawBorderedRect(kBarFrame, layer + 4, bx, by, bw, bh, kBarInner);
    // Adding 0.5 before truncating rounds the border to whole pixels: a height of 768 gives 1.92,
    // so 2.
    const float b = UI::Trunc(0.0025f * sh + 0.5f);
    const float p = std::clamp(progress, 0.0f, 1.0f);
    const float fill = (bw - 2.0f * b) * p;
    if (fill > 0.0f) {
        const DWORD level = static_cast<DWORD>(FillRightLevel(p));
        const DWORD right = 0xff000000u | (level << 16) | (level << 8) | level;
        VZ_Quad2D quad;
        quad.Initialise();
        quad.SetRect(bx + b - 0.5f, by + b - 0.5f, fill, bh - 2.0f * b);
        quad.SetCornerColours(kFillLeft, right, right, kFillLeft);
        // Nearer than the frame's inside (which lies one layer nearer than the frame), and in the
        // same back-to-front list as the frame and the panel: the opaque list is drawn first.
        quad.iLayer = layer + 2;
        VZ_Rendering::AddQuad(quad, 1);
    }
    WCHAR text[32];
    char narrow[32];
    std::snprintf(narrow, sizeof narrow, "%d %%", GetShownPercent());
    // The text is plain ASCII, so widening each char is enough; the terminator is copied before
    // the loop ends.
    for (size_t i = 0;; ++i) {
        text[i] = static_cast<WCHAR>(narrow[i]);
        if (narrow[i] == 0) break;
    }
    VZ_Rendering::DrawText(nullptr, bx + bw / 2.0f, by + bh / 2.0f, 0xff000000u,
                           VZ_TextRecord::kCentred | VZ_TextRecord::kVCentred, text, layer + 1, 0xffffffffu, m_iFontId,
                           1.0f, 1.0f);
}

}  // namespace VZR
