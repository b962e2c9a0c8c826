// Two panels of the HUD: the player information (course, hole with par and length, the golfer
// with score and stroke beside the picture) and the swing information that slides in at the
// bottom right after a human golfer's swing (club head speed with the power, ball speed).
// Members of the HUD; they take no input. Main thread only.
#pragma once

#include "ui/widgets/VZ_UI_DlgOkCancel.h"

namespace VZR {

class VZ_HUD;

class VZ_UI_HudPlayerInfo : public VZ_UI_DlgOkCancel {
public:
    explicit VZ_UI_HudPlayerInfo(VZ_HUD& hud);
    void VDraw(int active, int layer) override;
    int VUpdate() override { return 0; }
    // The width that fits the three lines, never below 175/1024 of the screen.
    void FitWidth();
    // The texts of the three lines as measured and drawn.
    struct Lines {
        WCHAR course[260] = {};
        WCHAR hole[128] = {};   // FitWidth's measure: "Hole 1 - Par 4 - 380 m"
        WCHAR area[64] = {};    // a practice area's name
        WCHAR name[260] = {};   // the golfer's name and, on a hole in a round, " (score)"
        WCHAR right[128] = {};  // "Practice", "Nearest To Pin", "Longest Drive", the skins value
        WCHAR shot[32] = {};    // " %d" of the stroke about to be played; empty when none
        bool practiceArea = false;
        bool hasHole = false;
        bool skins = false;
    };
    void BuildLines(Lines* out) const;
    // The player line FitWidth measures: the name with the score, then what line 3 shows of the
    // mode ("  Practice", " Shot 2", " Shot 1  Value: 1 Skin"); empty without a golfer.
    void PlayerLineMeasure(WCHAR* out, size_t capacity) const;

private:
    VZ_HUD& m_xHUD;
};

class VZ_UI_HudSwingInfo : public VZ_UI_DlgOkCancel {
public:
    enum State : int { kHidden = 0, kSlidingIn, kShown, kSlidingOut };
    static constexpr float kSlideIn = 0.75f, kHold = 3.0f, kSlideOut = 0.5f;

    explicit VZ_UI_HudSwingInfo(VZ_HUD& hud);
    void VDraw(int active, int layer) override;
    int VUpdate() override { return 0; }
    void Show();
    // Advances the slide by dt seconds toward the left edge `target` on a screen `screenWidth`.
    void UpdateSlide(float dt, float target, float screenWidth);
    void FormatClubHeadText(WCHAR* out, size_t capacity) const;
    float GetClubHeadTextWidth() const;
    void FormatBallSpeedText(WCHAR* out, size_t capacity) const;
    int GetState() const { return m_iState; }
    float GetSlideX() const { return m_fSlideX; }

private:
    VZ_HUD& m_xHUD;
    float m_fHoldTime = 0.0f;
    int m_iState = kHidden;
    float m_fSlideTime = 0.0f;
    float m_fSlideX = 0.0f;
};

}  // namespace VZR
