/*
 * Fades the screen to or from a colour by queuing a quad over the whole back buffer. Start records
 * the direction, the duration and the counter; each update turns the counter into elapsed seconds,
 * from which GetAlpha works out the opacity that Render uses. Updates must come before Render for
 * the fade to move.
 */
#include "render/VZ_ScreenFade.h"

#include "foundation/VZ_GameClock.h"
#include "render/VZ_Quad2D.h"
#include "render/VZ_Rendering.h"

namespace VZR {

void VZ_ScreenFade::Start(bool fadeOut, float duration)
{
    StartAt(fadeOut, duration, VZ_GameClock::GetCounter());
}

void VZ_ScreenFade::StartAt(bool fadeOut, float duration, INT64 counterNow)
{
    m_iState = fadeOut ? kFadingOut : kFadingIn;
    m_iStart = counterNow;
    m_fElapsed = 0.0f;
    m_dwColour = 0xFF000000u;
    m_fDuration = duration;
}

void VZ_ScreenFade::Update()
{
    UpdateAt(VZ_GameClock::GetCounter());
}

void VZ_ScreenFade::UpdateAt(INT64 counterNow)
{
    if (m_iState == kIdle) return;
    // Tested before the time is refreshed, so the update that reaches the end keeps the fade
    // active for one last draw.
    if (m_fElapsed >= m_fDuration) {
        m_iState = kIdle;
        return;
    }
    const float frequency = VZ_GameClock::GetCounterFrequency();
    // Without a counter frequency the fade jumps to its end.
    float elapsed = frequency > 0.0f ? static_cast<float>(counterNow - m_iStart) / frequency : m_fDuration;
    if (elapsed > m_fDuration) elapsed = m_fDuration;
    if (elapsed < 0.0f) elapsed = 0.0f;
    m_fElapsed = elapsed;
}

DWORD VZ_ScreenFade::GetAlpha() const
{
    if (m_iState == kIdle) return 0;
    float fraction = m_fDuration > 0.0f ? m_fElapsed / m_fDuration : 1.0f;
    if (fraction > 1.0f) fraction = 1.0f;
    if (fraction < 0.0f) fraction = 0.0f;
    // The fraction is cut, not rounded: a quarter gives 63 fading out and 255 - 63 = 192 fading
    // in.
    DWORD alpha = static_cast<DWORD>(fraction * 255.0f);
    if (m_iState == kFadingIn) alpha = 255 - alpha;
    return alpha;
}

int VZ_ScreenFade::Render()
{
    if (m_iState == kIdle) return 0;
    const D3DSURFACE_DESC& back = VZ_Rendering::GetBackBufferDesc();
    VZ_Quad2D quad;
    quad.Initialise();
    quad.iLayer = 0;
    quad.SetCorners(0.0f, 0.0f, static_cast<float>(back.Width), static_cast<float>(back.Height));
    quad.SetUVCorners(0.0f, 0.0f, 1.0f, 1.0f);
    quad.SetColour(GetAlpha() << 24 | (m_dwColour & 0x00FFFFFFu));
    VZ_Rendering::AddQuad(quad, 1);
    return 1;
}

}  // namespace VZR
