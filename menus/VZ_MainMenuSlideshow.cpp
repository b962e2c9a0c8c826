/*
 * Turns a music position and a clock into fade state, picture indices and pan rectangles. Update
 * starts a fade out from the music position, times it by the clock alone and returns true once
 * when it has run; the caller then takes an index from DrawFromBag and passes that picture's size
 * to ChooseZoom. GetCurrentRect and GetBlackAlpha only read the stamps left by Reset and Update.
 */
#include "menus/VZ_MainMenuSlideshow.h"

#include <algorithm>
#include <cmath>

#include "foundation/VZ_Random.h"

namespace VZR {

// Must stay ascending with the end mark last, which stops the skip loop in Update before the index
// leaves the array.
const std::array<float, VZ_MainMenuSlideshow::kCueCount + 1> VZ_MainMenuSlideshow::kCues = {
    0.0f,   10.6f,  21.1f,  26.3f,  31.5f,  36.7f,  41.9f,  47.2f,  49.8f,  52.3f,  55.0f,  57.6f,  62.8f,
    68.0f,  73.3f,  78.5f,  83.7f,  88.8f,  94.1f,  99.3f,  104.6f, 107.0f, 109.6f, 112.4f, 115.0f, 117.6f,
    120.3f, 122.9f, 125.5f, 128.1f, 130.7f, 133.3f, 135.9f, 141.1f, 146.3f, 151.6f, 156.8f, 170.0f, kEndMark};

namespace {

float Unit()
{
    return static_cast<float>(RandomNext()) / 32767.0f;
}

}  // namespace

void VZ_MainMenuSlideshow::Reset(double now)
{
    m_iCue = 0;
    m_bFadingOut = false;
    // Update returns true only after a fade out, so the caller has to choose the first picture
    // itself.
    m_bFadingIn = true;
    m_dSwitch = now;
    m_dZoomStart = now;
    m_fZoomSeconds = kFirstZoomSeconds;
    m_fNextZoomSeconds = 0.0f;
    m_xStart = Rect{};
    m_xEnd = Rect{};
}

void VZ_MainMenuSlideshow::FillBag(int count)
{
    m_iPictures = std::max(count, 0);
    m_aiBag[0].clear();
    m_aiBag[1].clear();
    m_iDrawFrom = 0;
    for (int i = 0; i < m_iPictures; ++i) m_aiBag[0].push_back(i);
}

int VZ_MainMenuSlideshow::DrawFromBag()
{
    if (m_iPictures == 0) return -1;
    // The bag of shown pictures becomes the new source, so the last picture of one round can come
    // first in the next.
    if (m_aiBag[m_iDrawFrom].empty()) m_iDrawFrom = 1 - m_iDrawFrom;
    std::vector<int>& from = m_aiBag[m_iDrawFrom];
    if (from.empty()) return -1;
    const int n = static_cast<int>(from.size());
    const size_t i = static_cast<size_t>(std::clamp(RandomInt(0, n - 1), 0, n - 1));
    const int picture = from[i];
    from[i] = from.back();
    from.pop_back();
    m_aiBag[1 - m_iDrawFrom].push_back(picture);
    return picture;
}

bool VZ_MainMenuSlideshow::Update(float position, double now)
{
    if (!m_bFadingOut && !m_bFadingIn && position != -1.0f) {
        if (m_iCue >= kCueCount - 1 && position < kRestartBelow) m_iCue = 0;
        float cue = kCues[static_cast<size_t>(m_iCue)];
        // Skips cues more than 0.2 s past without a change for each: a start at 150.0 lands on
        // 151.6.
        while (cue != kEndMark && cue + kFadeInSeconds < position) {
            ++m_iCue;
            cue = kCues[static_cast<size_t>(m_iCue)];
        }
        if (cue != kEndMark && cue - kFadeOutSeconds <= position) {
            m_bFadingOut = true;
            m_dSwitch = now;
            // Runs from the fade's start to the next cue: for cue 10.6 reached at 10.0 it is 21.1
            // - 10.0 = 11.1 s. At cue 170.0 the end mark makes it negative, and GetCurrentRect
            // then holds the start rectangle.
            m_fNextZoomSeconds = kCues[static_cast<size_t>(m_iCue) + 1] - (cue - kFadeOutSeconds);
            ++m_iCue;
        }
    }
    if (m_bFadingOut && now - m_dSwitch > kFadeOutSeconds) {
        m_bFadingOut = false;
        m_bFadingIn = true;
        m_dSwitch = now;
        m_dZoomStart = now;
        m_fZoomSeconds = m_fNextZoomSeconds;
        return true;
    }
    if (m_bFadingIn && now - m_dSwitch > kFadeInSeconds) m_bFadingIn = false;
    return false;
}

void VZ_MainMenuSlideshow::ChooseZoom(float tw, float th, float aspect)
{
    if (tw <= 0.0f || th <= 0.0f || aspect <= 0.0f) {
        m_xStart = m_xEnd = Rect{};
        return;
    }
    float cw = tw, ch = tw / aspect;
    // A 1920 x 1080 picture at 4:3 would need 1440 rows, so both sides shrink by 0.75 to 1440 x
    // 1080.
    if (th < tw / aspect) {
        const float f = th / (tw / aspect);
        cw *= f;
        ch *= f;
    }
    const float x = Unit() * (tw - cw), y = Unit() * (th - ch);
    const Rect full{x / tw, y / th, cw / tw, ch / th};
    const float s = 0.75f + Unit() * 0.23f;
    Rect close;
    close.w = s * full.w;
    close.h = s * full.h;
    close.u = Unit() * (1.0f - close.w);
    close.v = Unit() * (1.0f - close.h);
    if (RandomChance(0.5f)) {
        m_xStart = close;
        m_xEnd = full;
    } else {
        m_xStart = full;
        m_xEnd = close;
    }
}

VZ_MainMenuSlideshow::Rect VZ_MainMenuSlideshow::GetCurrentRect(double now) const
{
    float u = 0.0f;
    // An 11.1 s zoom shown for 10.5 s ends near 10.5 / 11.2 = 0.94, so the picture is still moving
    // when it changes.
    if (m_fZoomSeconds > 0.0f)
        u = std::clamp(static_cast<float>(now - m_dZoomStart) / (m_fZoomSeconds + 0.1f), 0.0f, 1.0f);
    Rect r;
    r.u = m_xStart.u + u * (m_xEnd.u - m_xStart.u);
    r.v = m_xStart.v + u * (m_xEnd.v - m_xStart.v);
    r.w = m_xStart.w + u * (m_xEnd.w - m_xStart.w);
    r.h = m_xStart.h + u * (m_xEnd.h - m_xStart.h);
    return r;
}

int VZ_MainMenuSlideshow::GetBlackAlpha(double now) const
{
    const float t = static_cast<float>(now - m_dSwitch);
    if (m_bFadingOut) return static_cast<int>(std::lround(255.0f * std::clamp(t / kFadeOutSeconds, 0.0f, 1.0f)));
    if (m_bFadingIn) return static_cast<int>(std::lround(255.0f * (1.0f - std::clamp(t / kFadeInSeconds, 0.0f, 1.0f))));
    return 0;
}

}  // namespace VZR
