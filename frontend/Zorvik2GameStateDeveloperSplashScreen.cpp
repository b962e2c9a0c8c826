/*
 * Names the picture, lets the base class load it and show it, then hangs text widgets on the
 * resulting splash item from the update. The update does nothing until both the font table and the
 * item exist, and a caption pointer that is set marks the work as done. That pointer is borrowed
 * from the item, so entry and exit both clear it.
 */
#include "frontend/Zorvik2GameStateDeveloperSplashScreen.h"

#include "foundation/VZ_BuildFlags.h"
#include "render/VZ_FontTable.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_RenderingText.h"
#include "ui/requesters/VZ_UI_SplashScreen.h"
#include "ui/widgets/VZ_UI_StaticText.h"

namespace VZR {

Zorvik2GameStateDeveloperSplashScreen g_xDeveloperSplashState;

namespace {

constexpr float kCaptionWidth = 300.0f;
constexpr float kCaptionHeight = 50.0f;
constexpr float kCaptionScaleX = 1.5f;
constexpr float kCaptionScaleY = 0.8f;

}  // namespace

void Zorvik2GameStateDeveloperSplashScreen::VEnter()
{
    // Must come before EnterShared, which shows nothing while the name is null.
    m_szPictureName = kPictureName;
    EnterShared();
    m_pxCaption = nullptr;
}

void Zorvik2GameStateDeveloperSplashScreen::VUpdate(float)
{
    if (!VZ_Rendering::GetFontTable().IsBuilt()) return;
    if (m_pxSplashItem == nullptr || m_pxCaption != nullptr) return;
    const D3DSURFACE_DESC& screen = VZ_Rendering::GetBackBufferDesc();
    // Centres the box at half the width and three quarters of the height: 1024 by 768 gives left
    // 362 and top 551.
    const float left = 0.5f * static_cast<float>(screen.Width) - kCaptionWidth / 2.0f;
    const float top = 0.75f * static_cast<float>(screen.Height) - kCaptionHeight / 2.0f;
    m_pxCaption =
        new VZ_UI_StaticText(left, top, kCaptionWidth, kCaptionHeight, kLoadingTextId, kCaptionColour, kCaptionStyle);
    m_pxCaption->scaleX = kCaptionScaleX;
    m_pxCaption->scaleY = kCaptionScaleY;
    m_pxCaption->SetFont(kCaptionFont);
    m_pxSplashItem->AddChild(m_pxCaption);
    if (!IsReviewVersion()) return;
    // The line height is asked for only when the table holds that font; otherwise the offset is 0.
    const float below = VZ_Rendering::GetFontTable().GetCount() > kCaptionFont ? GetFontLineHeight(kCaptionFont) : 0.0f;
    auto* review = new VZ_UI_StaticText(left, top + below, kCaptionWidth, kCaptionHeight,
                                        u"- Review Version - 90% Complete -", kCaptionColour, kCaptionStyle);
    review->SetFont(kReviewFont);
    m_pxSplashItem->AddChild(review);
}

void Zorvik2GameStateDeveloperSplashScreen::VExit()
{
    Zorvik2GameStateSplashScreen::VExit();
    m_pxCaption = nullptr;
}

}  // namespace VZR
