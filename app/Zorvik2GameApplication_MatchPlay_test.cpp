// Match play with the horizontal mouse swing: the game started as a scripted run (fixed steps,
// input on the game clock, seeded random numbers) with a custom round of holes 1 and 2 in match
// play, "Player 1" swinging with the horizontal mouse against one computer golfer, on the sample
// course. Two holes are the shortest match with a standing between its holes: after the first
// the leader is dormie. The script acts only through input events at the platform boundary: it
// clicks through the fly-bys and the looks at the ball at rest; at the human's address it clicks
// on the golfer, moves the mouse right as far as the shot's power (the power the HUD's guide
// gives for the aim), pauses at the top and brings the mouse back left through the ball in a
// brisk, straight stroke. It reads the standing in the player panel at each golfer's turn, the
// leaderboard and both cards at the match's end.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/VZ_AppTestSupport.h"
#include "app/VZ_ScriptedPersonTestSupport.h"
#include "app/Zorvik2GameApplication.h"
#include "foundation/VZ_Language.h"
#include "foundation/VZ_Log.h"
#include "gameplay/Zorvik2GameModeController.h"
#include "golfphysics/VZ_GolfBall.h"
#include "play/golfer/VZ_Character.h"
#include "render/VZ_AnimationController.h"
#include "menus/Zorvik2GameStateMainMenu.h"
#include "play/hud/VZ_HUD.h"
#include "play/hud/VZ_HUDShow.h"
#include "play/hud/VZ_UI_HudLeaderboardDlg.h"
#include "play/hud/VZ_UI_HudPanels.h"
#include "play/hud/VZ_UI_HudScoresDlg.h"
#include "platform/VZPlatformText.h"
#include "platform/VZTestFolders.h"
#include "platform/input/VZPlatformSyntheticInput.h"
#include "render/VZ_Rendering.h"
#include "round/golfers/VZ_Golfer.h"
#include "round/setup/VZ_BaseGameModeData.h"

namespace VZR {
namespace {

using Platform::ToUtf16;
using Platform::ToUtf8;

constexpr int kHoles = 2;
constexpr int kMaxFrames = 60 * 60 * 12;  // twelve minutes of game time
constexpr int kFullBackswing = 512;       // mouse counts from the ball to the top
constexpr int kBackswingFrames = 16;
constexpr int kTopPause = 12;
constexpr int kDownswingFrames = 8;  // well inside the 0.16 s that keeps the backswing's power
constexpr int kFlightFrames = 90;

// One golfer's hole as the card holds it.
struct CardHole {
    int hole = 0;
    int strokes = 0;
    int points = 0;  // the match-play points the card shows
};

struct MatchRun {
    bool backAtMenu = false;
    int frames = 0;
    std::map<std::string, std::vector<CardHole>> cards;  // by golfer name, the last card shown
    std::vector<std::string> boardRows;                  // the last leaderboard: "place|name|score text"
    // The score text of the player panel at each golfer's first line-up on a hole.
    std::map<std::pair<int, std::string>, std::string> standing;
    std::map<std::pair<int, std::string>, int> seen;  // strokes struck and drops taken
    std::string swings;                               // each mouse swing: asked, power, spin, path
    float teeShot = 0.0f;                             // metres the human's first ball flew
    std::string human;
};

// The horizontal mouse swing as a player makes it with a right-handed golfer: a click on the
// golfer starts it; the mouse goes right as far as the power wanted (a full backswing is 512
// counts; the putter's counts are scaled by the putting mouse sensitivity), rests at the top,
// then comes back left past the ball within eight frames, level all the way.
class MouseSwinger {
public:
    explicit MouseSwinger(Zorvik2GameApplication& app) : m_xApp(app) {}

    // One frame of the human's turn at address; true on the frame that shows the top.
    bool Swing(const VZ_Golfer& golfer)
    {
        auto* hud = dynamic_cast<VZ_HUD*>(m_xApp.GetHUD());
        if (hud == nullptr) return false;
        const VZ_ShotMeter& meter = hud->GetMeter();
        const INT binding = GetGameOptions().m_xKeyBindings.m_aiKeys[kActionStartSwing];
        const int button = (binding >> 16) - 1;
        ++m_iFrames;
        switch (m_eStep) {
        case Step::Address: {
            if (!AppTest::WaistOnScreen(golfer, &m_iX, &m_iY) || m_iFrames < 30) return false;  // a moment to look
            // The power at the HUD's guide mark, as a share of the club's full swing.
            const bool putter = golfer.GetSelectedClubType() == VZ_Golfer::kClubPutter;
            const float power = meter.GetGuidePower();
            m_fSensitivity = putter ? hud->VGetPuttingSensitivity() : 1.0f;
            m_iCounts = std::max(6, static_cast<int>(std::lround(power * kFullBackswing * m_fSensitivity)));
            Platform::SendSyntheticMouseMotion(m_iX, m_iY, 0, 0);
            Platform::SendSyntheticMouseButton(button, true, m_iX, m_iY);
            Next(Step::Release);
            break;
        }
        case Step::Release:
            // The swing starts as the button comes up over the golfer.
            Platform::SendSyntheticMouseButton(button, false, m_iX, m_iY);
            Next(Step::Started);
            break;
        case Step::Started:
            // The click on the golfer takes the club in the frame it comes up: one it missed is
            // a fault, not clicked again.
            if (meter.IsMouseSwing()) Next(Step::Backswing);
            else if (m_iFrames == 30) ADD_FAILURE() << "the click on the golfer did not start the swing";
            break;
        case Step::Backswing: {
            const int step = std::min((m_iCounts + kBackswingFrames - 1) / kBackswingFrames, m_iCounts - m_iMoved);
            Move(step);
            if (m_iMoved == m_iCounts) Next(Step::Top);
            break;
        }
        case Step::Top:
            if (m_iFrames >= kTopPause) Next(Step::Downswing);
            return m_iFrames == kTopPause / 2;
        case Step::Downswing:
            if (!meter.IsMouseSwing()) Next(Step::Done);
            else Move(-((m_iCounts + kDownswingFrames - 2) / (kDownswingFrames - 1)));
            break;
        case Step::Done:
            break;
        }
        return false;
    }

    void Reset()
    {
        m_eStep = Step::Address;
        m_iFrames = 0;
        m_iMoved = 0;
    }
    // The backswing's length as the meter reads it: 0 at the ball, 1 at the top.
    float Backswing() const { return static_cast<float>(m_iCounts) / (kFullBackswing * m_fSensitivity); }
    float Tolerance() const { return 0.5f / (kFullBackswing * m_fSensitivity) + 1e-5f; }

private:
    enum class Step { Address, Release, Started, Backswing, Top, Downswing, Done };

    void Next(Step step)
    {
        m_eStep = step;
        m_iFrames = 0;
    }
    void Move(int dx)
    {
        m_iMoved += dx;
        const D3DSURFACE_DESC& screen = VZ_Rendering::GetBackBufferDesc();
        const int x = std::clamp(m_iX + m_iMoved, 0, static_cast<int>(screen.Width) - 1);
        Platform::SendSyntheticMouseMotion(x, m_iY, dx, 0);
    }

    Zorvik2GameApplication& m_xApp;
    Step m_eStep = Step::Address;
    int m_iFrames = 0;
    int m_iX = 0, m_iY = 0;
    int m_iCounts = 0, m_iMoved = 0;
    float m_fSensitivity = 1.0f;
};

// The player panel's hole number and the score text in brackets after the golfer's name.
bool ReadPlayerPanel(VZ_HUD& hud, int* hole, std::string* name, std::string* score)
{
    VZ_UI_HudPlayerInfo::Lines lines;
    hud.GetShow().playerInfo.BuildLines(&lines);
    if (!lines.hasHole || std::sscanf(ToUtf8(lines.hole).c_str(), "Hole %d", hole) != 1) return false;
    const std::string line = ToUtf8(lines.name);
    const size_t open = line.rfind(" ("), close = line.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open) return false;
    *name = line.substr(0, open);
    *score = line.substr(open + 2, close - open - 2);
    return true;
}

MatchRun PlayMatch(uint32_t seed)
{
    MatchRun run;
    TestSupport::ScopedTempFolder scratch("vz-app-matchplay");
    if (!scratch.IsMade()) return run;
    const std::string folder = scratch.Path();
    AppTest::LinkTree(VZ_GAME_DIR, folder, {"Sys"});
    if (!AppTest::SavePlayerOne(folder, 2)) return run;
    AppTest::OpenOwnLog(u"Match play", folder);
    bool started = false;
    std::unique_ptr<Zorvik2GameApplication> app = AppTest::StartScriptedRound(
        folder, "course=Sample Links;holes=1,2;players=1;computers=1;scoring=3", seed, started);
    if (!started) {
        CloseLogFile();
        return run;
    }
    // The last leaderboard's rows as drawn (place, name, the standing in brackets) and each
    // golfer's card.
    std::optional<AppTest::RoundDialogs> dialogs;
    AppTest::RoundDialogs& answers = dialogs.emplace();
    answers.onBoard = [&run](const VZ_UI_HudLeaderboardDlg& board) {
        run.boardRows.clear();
        for (const VZ_UI_HudLeaderboardDlg::Row& row : board.GetRows())
            run.boardRows.push_back(ToUtf8(VZ_UI_HudLeaderboardDlg::PlaceText(row.entry)) + "|" +
                                    ToUtf8(row.entry.Golfer->GetName()) + "|" +
                                    ToUtf8(board.ScoreText(*row.entry.Golfer)));
        AppTest::SaveFrontBuffer(*Zorvik2GameApplication::Get(), "matchplay_leaderboard.png");
    };
    answers.onCard = [&run, &answers](const VZ_UI_HudScoresDlg& card) {
        const VZ_Golfer& shown = *card.GetShownGolfer();
        std::vector<CardHole>& holes = run.cards[ToUtf8(shown.GetName())];
        for (const VZ_HoleScore& s : shown.HoleScores) holes.push_back({s.HoleNum, s.NumShots, s.MatchPlayPts});
        if (answers.shownCards.size() == 1)
            AppTest::SaveFrontBuffer(*Zorvik2GameApplication::Get(), "matchplay_scorecard.png");
    };

    Zorvik2GameModeController& round = app->GetRoundController();
    MouseSwinger swinger(*app);
    const D3DSURFACE_DESC& screen = VZ_Rendering::GetBackBufferDesc();
    const int cx = static_cast<int>(screen.Width / 2), cy = static_cast<int>(screen.Height / 2);
    bool begun = false;
    RoundPhase last = RoundPhase::Count;
    int phaseFrames = 0, hole = 0, teeShot = -1;
    std::string pendingFrame;
    std::set<std::string> savedFrames;
    VZ_Vector3 from{}, struckFrom{};
    float wanted = 0.0f;                      // the pin's distance at a putt on the green, 0 for other strokes
    float rise = 0.0f;                        // the cup's height above the ball at that putt
    float shortest = 0.0f, longest = 0.0f;    // the extremes of the guide's rolls at its power
    const VZ_Animation* swingClip = nullptr;  // the figure's clip early in a flight, and its time
    float swingTime = 0.0f;
    auto look = [&](const std::string& frame) {
        if (!savedFrames.count(frame) && pendingFrame.empty()) pendingFrame = frame;
    };
    auto click = [](int x, int y, bool down) {
        Platform::SendSyntheticMouseMotion(x, y, 0, 0);
        Platform::SendSyntheticMouseButton(0, down, x, y);
    };
    for (int frame = 0; frame < kMaxFrames; ++frame) {
        run.frames = frame;
        if (round.IsBegun()) {
            begun = true;
            if (answers.golfers == 0 && round.GetModeData() != nullptr)
                answers.golfers = round.GetModeData()->Players.size();
        }
        if (begun && !round.IsBegun() && app->GetStateMachine().GetTopState() == &g_xMainMenuState &&
            !app->GetStateMachine().IsFading()) {
            run.backAtMenu = true;
            break;
        }
        const RoundPhase phase = round.IsBegun() ? round.GetPhase() : RoundPhase::Count;
        const VZ_Golfer* golfer = round.IsBegun() ? round.GetCurrentGolfer() : nullptr;
        const bool human = golfer != nullptr && golfer->GetType() == VZ_Golfer::kTypeHuman;
        auto* hud = dynamic_cast<VZ_HUD*>(app->GetHUD());
        if (phase != last) {
            phaseFrames = 0;
            const std::string name = golfer != nullptr ? ToUtf8(golfer->GetName()) : "";
            if (phase == RoundPhase::Shot && golfer != nullptr) {
                ++run.seen[{hole, name}];
                if (human && hud != nullptr) {
                    const VZ_ShotMeter& meter = hud->GetMeter();
                    char line[200];
                    const float toPin = golfer->GetBall() != nullptr ? golfer->GetBall()->DistanceToPin() : 0.0f;
                    std::snprintf(line, sizeof line,
                                  "hole %d stroke %d club %d from %.1f m (full %.1f m, scale %.2f): backswing %.4f "
                                  "power %.4f spin %.4f path %.4f\n",
                                  hole, golfer->ShotsTaken, golfer->GetSelectedClubType(), toPin,
                                  hud->GetPredictedDistance(), hud->GetPowerScale(), swinger.Backswing(),
                                  meter.GetPower(), meter.GetSpin(), meter.GetSwingPath());
                    run.swings += line;
                    EXPECT_NEAR(meter.GetPower(), swinger.Backswing(), swinger.Tolerance()) << line;
                    EXPECT_EQ(meter.GetSpin(), 0.0f) << "a level stroke flies straight: " << line;
                    EXPECT_EQ(meter.GetSwingPath(), 0.0f) << line;
                    const VZ_GolfBall* ball = golfer->GetBall();
                    const bool putt =
                        golfer->GetSelectedClubType() == VZ_Golfer::kClubPutter && ball != nullptr && ball->IsOnGreen();
                    wanted = putt ? toPin : 0.0f;
                    shortest = hud->GetPuttRollShortest();
                    longest = hud->GetPuttRollLongest();
                    rise = ball != nullptr ? ball->HeightAbovePin() : 0.0f;
                    if (ball != nullptr) struckFrom = ball->GetPosition();
                    if (teeShot < 0 && golfer->GetBall() != nullptr) {
                        teeShot = frame;
                        from = golfer->GetBall()->GetPosition();
                    }
                }
            }
            if (phase == RoundPhase::DropBall && golfer != nullptr) ++run.seen[{hole, name}];
            if (phase == RoundPhase::EstablishBallPos && human && golfer->GetBall() != nullptr) {
                const VZ_Vector3 at = golfer->GetBall()->GetPosition();
                if (wanted > 0.0f && std::fabs(rise) < 0.3f) {
                    // A putt struck at the guide's mark rolls the pin's distance where the green
                    // is gentle. Up a steep one it may not: a putt of 11.7 m with the cup 0.59 m
                    // above rolled back off the green. The swinger aims at the pin and reads no
                    // break, so across a slope the ball finishes to the side of the pin: its roll
                    // is measured by its own length. Where that break carries some of the guide's
                    // rolls onto ground too steep to rest on, they stop short or run far past and
                    // no power rolls the pin's distance (Sample Links' second green, 8.5 m up a
                    // 4.6% face beside a 5.5% one: 6 m or 11.7 m): the putt then rolls as one of
                    // the guide's rolls did, between the shortest and the longest.
                    const float rolled = std::hypot(at.x - struckFrom.x, at.z - struckFrom.z);
                    const float tolerance = std::max(0.5f, 0.25f * wanted);
                    const std::string putt = "a putt from " + std::to_string(wanted) + " m (the cup " +
                                             std::to_string(rise) + " m above, the guide's rolls " +
                                             std::to_string(shortest) + " to " + std::to_string(longest) +
                                             " m) rolled " + std::to_string(rolled) + " m and stopped " +
                                             std::to_string(golfer->GetBall()->DistanceToPin()) + " m from the pin";
                    if (shortest < wanted - tolerance && longest > wanted + tolerance) {
                        EXPECT_GT(rolled, shortest - 0.5f) << putt;
                        EXPECT_LT(rolled, longest + 0.5f) << putt;
                    } else {
                        EXPECT_LT(std::fabs(rolled - wanted), tolerance) << putt;
                    }
                    run.swings += "  " + putt + "\n";
                }
                run.swings += "  at rest " + std::to_string(golfer->GetBall()->DistanceToPin()) + " m from the pin\n";
            }
            if (phase == RoundPhase::LineUpShot && golfer != nullptr && hud != nullptr) {
                std::string shownName, score;
                if (ReadPlayerPanel(*hud, &hole, &shownName, &score)) {
                    EXPECT_EQ(shownName, name);
                    run.standing.emplace(std::make_pair(hole, shownName), score);
                }
                if (human) run.human = name;
            }
            if (phase != RoundPhase::LineUpShot) swinger.Reset();
            last = phase;
        }
        ++phaseFrames;
        // Struck, the golfer swings on through the ball while it flies, not held at the strike.
        if (phase == RoundPhase::Shot && human && (phaseFrames == 5 || phaseFrames == 15)) {
            VZ_AnimationController& figure = VZ_Character::Of(*golfer)->GetController();
            const VZ_AnimationController::PlayState& now = figure.Current();
            if (phaseFrames == 5) {
                swingClip = now.pxAnimation;
                swingTime = now.fTime;
            } else if (now.pxAnimation == swingClip) {
                EXPECT_FALSE(now.bPaused) << "hole " << hole << " stroke " << golfer->ShotsTaken;
                EXPECT_GT(now.fTime, swingTime) << "hole " << hole << " stroke " << golfer->ShotsTaken;
            }
        }
        if (phase == RoundPhase::CourseFlyBy || phase == RoundPhase::HoleFlyBy ||
            phase == RoundPhase::ShowCourseOverhead) {
            if (frame % 20 == 10) click(cx, cy, true);
            if (frame % 20 == 11) click(cx, cy, false);
        } else if (phase == RoundPhase::LineUpShot && human) {
            // The standing on the second tee, in the player panel.
            if (phaseFrames == 25 && hole == 2 && golfer->ShotsTaken == 0) look("matchplay_standing.png");
            if (swinger.Swing(*golfer)) look("matchplay_backswing.png");
        } else if (phase == RoundPhase::EstablishBallPos || phase == RoundPhase::Reaction) {
            if (phaseFrames == 50) click(cx, cy, true);
            if (phaseFrames == 51) click(cx, cy, false);
        }
        if (teeShot >= 0 && frame == teeShot + kFlightFrames && round.GetModeData() != nullptr) {
            for (const auto& g : round.GetModeData()->Players)
                if (g->GetType() == VZ_Golfer::kTypeHuman && g->GetBall() != nullptr) {
                    const VZ_Vector3 at = g->GetBall()->GetPosition();
                    run.teeShot = std::hypot(at.x - from.x, at.z - from.z);
                }
        }
        // Only the frames looked at are drawn: the rules, input and the modal dialogs do not
        // depend on drawing (the dialogs draw themselves in their own loops).
        if (pendingFrame.empty()) app->SkipNextRender();
        app->RunFrame();
        if (!pendingFrame.empty()) {
            AppTest::SaveFrontBuffer(*app, pendingFrame);
            savedFrames.insert(pendingFrame);
            pendingFrame.clear();
        }
    }
    dialogs.reset();
    AppTest::StopApplication(app);
    CloseLogFile();
    return run;
}

// The standing as the game words it for a golfer d holes ahead (behind when negative), with
// "Dormie" for a leader who cannot lose with the holes left, current one included.
std::string Standing(int d, int holesLeft, bool over)
{
    std::string text = d == 0 ? "All Square" : std::to_string(std::abs(d)) + (d > 0 ? " Up" : " Down");
    if (!over && d > 0 && d >= holesLeft) text += " - Dormie";
    return text;
}

// A match of holes 1 and 2 played to its end with the mouse swing: every hole's result on the
// cards follows the strokes, the standing the panel shows before each hole follows the holes
// before it (dormie on the last tee for a leader), and the final leaderboard shows the result.
TEST(ScriptedMatch, AMouseSwingerPlaysAMatchAgainstTheComputerToItsEnd)
{
    const MatchRun run = PlayMatch(20261216u);
    std::string seen;
    for (const auto& [key, count] : run.seen)
        seen += "hole " + std::to_string(key.first) + " " + key.second + ": " + std::to_string(count) + "\n";
    ASSERT_TRUE(run.backAtMenu) << "after " << run.frames << " frames\n" << run.swings << seen;
    EXPECT_GT(run.teeShot, 30.0f) << "the human's tee shot is on its way\n" << run.swings;
    ASSERT_EQ(run.cards.size(), 2u) << "both cards were shown";
    ASSERT_FALSE(run.human.empty());
    std::string other;
    for (const auto& [name, holes] : run.cards)
        if (name != run.human) other = name;
    const std::vector<CardHole>& mine = run.cards.at(run.human);
    const std::vector<CardHole>& theirs = run.cards.at(other);
    ASSERT_EQ(mine.size(), theirs.size());

    auto shown = [&run](int hole, const std::string& name) {
        const auto it = run.standing.find({hole, name});
        return it != run.standing.end() ? it->second : std::string("(no turn seen)");
    };
    // Hole by hole: strokes within the limit and as seen (a conceded hole counts one stroke
    // more), points as the strokes give them, and the standing shown on each tee.
    int lead = 0;  // the human's holes up
    size_t played = 0;
    for (size_t i = 0; i < mine.size(); ++i) {
        const CardHole& a = mine[i];
        const CardHole& b = theirs[i];
        ASSERT_EQ(a.hole, static_cast<int>(i) + 1);
        ASSERT_EQ(b.hole, a.hole);
        for (const auto& [name, card] : {std::make_pair(run.human, a), std::make_pair(other, b)}) {
            EXPECT_LE(card.strokes, 12) << name << " hole " << card.hole;
            const int struck = run.seen.count({card.hole, name}) ? run.seen.at({card.hole, name}) : 0;
            EXPECT_GE(card.strokes, struck) << name << " hole " << card.hole;
            EXPECT_LE(card.strokes, struck + 1) << name << " hole " << card.hole;
        }
        const int won = a.strokes < b.strokes ? 1 : a.strokes > b.strokes ? -1 : 0;
        EXPECT_EQ(a.points, won) << "hole " << a.hole;
        EXPECT_EQ(b.points, -won) << "hole " << a.hole;
        const int holesLeft = kHoles - static_cast<int>(i);
        EXPECT_EQ(shown(a.hole, run.human), Standing(lead, holesLeft, false)) << "hole " << a.hole;
        EXPECT_EQ(shown(a.hole, other), Standing(-lead, holesLeft, false)) << "hole " << a.hole;
        lead += won;
        ++played;
        if (std::abs(lead) > kHoles - a.hole) break;  // decided
    }
    EXPECT_EQ(played, mine.size()) << "the match ends once decided and not before";

    // The final board: the leader first, or both level at "1="; the result in brackets.
    ASSERT_EQ(run.boardRows.size(), 2u);
    const std::string humanRow = "|" + run.human + "|" + Standing(lead, 0, true);
    const std::string otherRow = "|" + other + "|" + Standing(-lead, 0, true);
    if (lead == 0) {
        EXPECT_EQ(run.boardRows[0],
                  "1=" + (run.boardRows[0].find(run.human) != std::string::npos ? humanRow : otherRow));
        EXPECT_EQ(run.boardRows[1],
                  "1=" + (run.boardRows[1].find(run.human) != std::string::npos ? humanRow : otherRow));
    } else {
        EXPECT_EQ(run.boardRows[0], "1" + (lead > 0 ? humanRow : otherRow));
        EXPECT_EQ(run.boardRows[1], "2" + (lead > 0 ? otherRow : humanRow));
    }
    std::printf("%s%s", run.swings.c_str(), seen.c_str());
    for (const std::string& row : run.boardRows) std::printf("%s\n", row.c_str());
    for (const auto& [key, text] : run.standing)
        std::printf("hole %d %s: %s\n", key.first, key.second.c_str(), text.c_str());
    std::printf("(%d frames)\n", run.frames);
}

}  // namespace
}  // namespace VZR
