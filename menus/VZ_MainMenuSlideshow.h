// VZ_MainMenuSlideshow: the timing and choices of the main menu's background slideshow. The
// pictures change on cue points of the menu music: 0.6 s before each cue the screen fades to
// black, the next picture comes in over 0.2 s, and it pans or zooms slowly until the next
// change. Pictures are drawn from a shuffle bag, so every picture is shown once before any is
// shown again. When the track starts over (its position falls below 20 s at the last cue) the
// cues start again.
//
// The music position and the time are given to every call (seconds; the time on any steady
// clock), so the slideshow runs the same on an injected position in a test. The pictures
// themselves (decoding, textures, drawing) belong to the menu dialog; this class only says when
// the next one is due and which one, and where its rectangle lies.
//
// Owned by the main-menu dialog. Main thread only.
#pragma once

#include <array>
#include <vector>

namespace VZR {

class VZ_MainMenuSlideshow {
public:
    static constexpr int kCueCount = 38;  // cues 0 .. 37, then the end mark
    static constexpr float kEndMark = -1.0f;
    static constexpr float kFadeOutSeconds = 0.6f;
    static constexpr float kFadeInSeconds = 0.2f;
    static constexpr float kFirstZoomSeconds = 10.6f;
    static constexpr float kRestartBelow = 20.0f;  // a position below this at the last cue: the track restarted
    static const std::array<float, kCueCount + 1> kCues;

    struct Rect {
        float u = 0.0f, v = 0.0f, w = 1.0f, h = 1.0f;
    };

    // Cue 0, fading in (the first picture comes in), both stamps now, the first zoom's time,
    // the full picture as start and end.
    void Reset(double now);
    // A bag of n pictures (0 .. n-1), none drawn yet.
    void FillBag(int count);
    int GetPictureCount() const { return m_iPictures; }

    // One frame's step; true when the next picture must be shown now (then ShowNext's choices
    // follow: the caller draws the picture from the bag and chooses its zoom).
    bool Update(float musicPosition, double now);
    // The next picture index from the bag, -1 when there are no pictures.
    int DrawFromBag();
    // Start and end rectangles for a picture of tw x th texels on a screen of aspect w / h.
    void ChooseZoom(float tw, float th, float aspect);

    // The picture's rectangle at this moment.
    Rect GetCurrentRect(double now) const;
    // Alpha 0 .. 255 of the black quad over the picture (0 when no fade runs).
    int GetBlackAlpha(double now) const;

    int GetCueIndex() const { return m_iCue; }
    bool IsFadingOut() const { return m_bFadingOut; }
    bool IsFadingIn() const { return m_bFadingIn; }
    float GetZoomSeconds() const { return m_fZoomSeconds; }
    float GetNextZoomSeconds() const { return m_fNextZoomSeconds; }
    const Rect& GetStart() const { return m_xStart; }
    const Rect& GetEnd() const { return m_xEnd; }

private:
    int m_iCue = 0;
    bool m_bFadingOut = false;
    bool m_bFadingIn = true;
    double m_dSwitch = 0.0;
    double m_dZoomStart = 0.0;
    float m_fZoomSeconds = kFirstZoomSeconds;
    float m_fNextZoomSeconds = 0.0f;
    Rect m_xStart, m_xEnd;

    // The shuffle bag: the pictures not yet drawn and those already shown; the two swap roles
    // when the first runs out.
    std::vector<int> m_aiBag[2];
    int m_iDrawFrom = 0;
    int m_iPictures = 0;
};

}  // namespace VZR
