// VZ_UI_HudNetLeaderboard: the compact leaderboard of network play, shown while another player
// lines up: the hole being played, then one row per golfer, best first, with picture, name,
// score and the stroke he is on (or "Hole Out" with his strokes). Takes no input; the HUD
// decides when it is drawn (network play, the own player not on turn, the line-up phase).
//
// Reads the round through its view every draw. Main thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/widgets/VZ_UI_DlgOkCancel.h"

namespace VZR {

class VZ_BaseGameModeData;
class VZ_Golfer;
class VZ_Texture;

// What the panel shows, read when it is drawn.
struct VZ_NetLeaderboardView {
    const VZ_BaseGameModeData* round = nullptr;  // null: no rows
    const VZ_Golfer* current = nullptr;
    bool hasHole = false;  // the course has a current hole
    int holeNumber = 0;    // below 0: a practice area
    int practiceKind = 0;  // 1 driving, 2 chipping, 3 putting range
    int par = 0;
    float holeLength = 0.0f;  // metres, from the current golfer's tee (else the round's)
    std::function<bool(const VZ_Golfer&)> hasBall;
    std::function<bool(const VZ_Golfer&)> holedOut;
    std::function<float(const VZ_Golfer&)> distanceToPin;
    std::function<bool(const VZ_Golfer&)> onGreen;
    // The application's distance text (metres, formatter flags).
    std::function<std::u16string(float, int)> formatDistance;
    // The golfer's picture; null without one.
    std::function<VZ_Texture*(const VZ_Golfer&)> picture;
};

// True when a's score value is lower than b's.
bool CompareGolferScores(const VZ_Golfer* a, const VZ_Golfer* b, int scoring);

class VZ_UI_HudNetLeaderboard : public VZ_UI_DlgOkCancel {
public:
    static constexpr uint32_t kStyle = 320;
    static constexpr int kHoleText = 1000500;
    static constexpr int kParText = 1000499;
    static constexpr int kShotText = 1000498;
    static constexpr int kHoleOutText = 1000475;
    static constexpr int kLengthFlags = 3;
    static constexpr int kOnGreenFlags = 13;
    static constexpr int kOffGreenFlags = 17;
    static constexpr int kFont = 0;

    explicit VZ_UI_HudNetLeaderboard(VZ_NetLeaderboardView view);

    void SetView(VZ_NetLeaderboardView view) { m_xView = std::move(view); }
    // The round's golfers in its order, then stably sorted best first.
    void CollectRanking();
    // Sizes the panel for the ranking's texts.
    void FitSize();
    void VDraw(int active, int layer) override;
    int VUpdate() override { return 0; }

    const std::vector<const VZ_Golfer*>& GetRanking() const { return m_xRanking; }
    // The texts a row draws (for the size and for eyes): the name with the score, the stroke line.
    std::u16string NameLine(const VZ_Golfer& golfer) const;
    std::u16string StrokeLine(const VZ_Golfer& golfer) const;
    std::u16string HeaderLength() const;
    // The language text that names a practice area by its kind (1 driving, 2 chipping, 3
    // putting range; else "Hole").
    static DWORD PracticeAreaText(int kind);

private:
    bool OnPracticeArea() const { return m_xView.hasHole && m_xView.holeNumber < 0; }

    VZ_NetLeaderboardView m_xView;
    std::vector<const VZ_Golfer*> m_xRanking;
};

}  // namespace VZR
